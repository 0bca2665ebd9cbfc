#pragma once

#include "controllers/terminal/bus_terminal.h"
#include "controllers/terminal/send_list_store.h"
#include "models/terminal_send_items.h"

#include <QDateTime>

#include <deque>

// One row of the CAN frame list; set when made, never changed.
struct CanDataItem {
    bool sent = false;
    QString direction; // the translated "receive" or "send"
    QDateTime time;
    QString frameTypeText;
    QString frameIdText; // 8 upper-case hex digits
    QString dataText; // upper-case pairs, single spaces

    // The clipboard line of the row: time, kind, ID and data, no direction.
    QString copyText() const;
};

// The CAN terminal of one device, without widgets: the bus rate and receive
// filter (the device's first report, the settings page's confirmed values,
// the filter fields), the frame list of at most 500 rows, newest first, the
// frame sending with its rules, cyclic sending and the device's two send lists.
class CanTerminal : public BusTerminal
{
    Q_OBJECT
public:
    static constexpr int kMaxFrames = 500;

    CanTerminal(DeviceModel device, TerminalLink link, QObject* parent = nullptr);
    // The guard's warning of this terminal, and its verdict for a settings
    // page over it.
    static QString guardToastKey();
    static bool settingsVerdict(bool controlDenied) { return controlVerdict(controlDenied, guardToastKey()); }

    int baudCode() const { return m_baudCode; }
    // A baud selector: guarded; takes the code, stores it and sends it.
    void selectBaudRate(int code);
    // The settings page's choice (it guards itself).
    void setCanBaudRate(int code);

    int rxFrameFormat() const { return m_rxFormat; }
    int rxFrameType() const { return m_rxType; }
    quint32 filterId() const { return m_filterId; }
    quint32 maskId() const { return m_maskId; }
    bool filterEnabled() const { return m_filterEnabled; }
    bool paramsReceived() const { return m_paramsReceived; }
    // The filter selectors: no change while the filter is on.
    void setRxFrameFormat(int format);
    void setRxFrameType(int type);
    // A filter-ID or mask field's text: 1-8 hex digits set the value; an
    // empty or other text keeps it. Nothing is sent.
    void editFilterId(const QString& text);
    void editMaskId(const QString& text);
    // The filter switch: guarded; takes the position and sends the filter.
    void switchFilter(bool on);
    // The settings page's confirmed filter, taken over and sent.
    void setFilter(quint32 filterId, quint32 mask, int format, int type, bool enabled);

    const std::deque<CanDataItem>& frames() const { return m_frames; }

    // Send side.
    QString frameIdText() const { return m_txId; }
    QString dataText() const { return m_txData; }
    void setFrameIdText(const QString& text) { m_txId = text; }
    void setDataText(const QString& text) { m_txData = text; }
    int txFrameFormat() const { return m_txFormat; }
    int txFrameType() const { return m_txType; }
    void setTxFrameFormat(int format);
    void setTxFrameType(int type);
    bool sendNow();
    // The fields' frame (0x0D07): the error toast of a bad ID or data, else
    // counted, shown as a sent row and recorded in the history.
    bool sendCanData();
    // A list row: guarded; loads the entry, then sends.
    bool sendFromList(const CanSendItem& item);
    // Loads an entry into the fields: its type label (in any of the three
    // languages) sets the format and type; the ID as it is, the data without blanks.
    void setCanDataFromItem(const CanSendItem& item);
    // "add_common": the entry of the fields as they stand.
    void addCurrentToCommon();
    void addToCommon(const CanSendItem& item);
    SendListStore<CanSendItem>& commonList() { return m_common; }
    SendListStore<CanSendItem>& historyList() { return m_history; }

    static QString frameTypeLabel(int format, int type);
    // The (format, type) of a stored label in any language; none when it names no kind.
    static std::optional<std::pair<int, int>> frameKindOf(const QString& label);
    static QList<CanSendItem> defaultCommonList();
    // The per-device keys; empty for an id that may not form a key.
    static QString commonListKey(const QString& deviceId);
    static QString historyListKey(const QString& deviceId);

signals:
    // `inserted` rows came in at the top, `removed` went from the end.
    void framesInserted(int inserted, int removed);
    void framesCleared();
    void fieldsChanged();
    // The device's first report was taken (the filter fields show its values).
    void paramsApplied();

protected:
    void loadStored(QSettings* prefs) override;
    void saveSettings() override;
    void handleParameter(const QVariantMap& message) override;
    void clearLocal() override;
    void sendTick() override { sendCanData(); }

private:
    void sendFilter();
    void insertFrame(CanDataItem item);

    int m_baudCode = 8;
    int m_rxFormat = 0;
    int m_rxType = 0;
    quint32 m_filterId = 0;
    quint32 m_maskId = 0;
    bool m_filterEnabled = false;
    bool m_paramsReceived = false;
    QString m_txId = QStringLiteral("000000AA");
    QString m_txData = QStringLiteral("00000000000000BB");
    int m_txFormat = 0;
    int m_txType = 0;
    std::deque<CanDataItem> m_frames;
    SendListStore<CanSendItem> m_common;
    SendListStore<CanSendItem> m_history;
};
