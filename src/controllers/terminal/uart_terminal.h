#pragma once

#include "controllers/terminal/bus_terminal.h"
#include "controllers/terminal/send_list_store.h"
#include "controllers/terminal/uart_rx_cache.h"
#include "models/terminal_send_items.h"

// The serial (UART/RS485) terminal of one device, without widgets: the port
// parameters the device reports, the received data with its bound and its
// display options, the send field's rules, cyclic sending and the two send
// lists. The options and lists are one set for every serial terminal.
//
// Received data reaches the view in two ways: chunkReceived() for each chunk
// the cache took (with how many of the oldest the bound pushed out; the view
// reads the chunk from the cache when it draws), and receiveReset() when the
// whole text must be drawn again (an option changed, or a clear).
// chunkAppended() carries the chunk's text too, rendered only while something
// listens to it.
class UartTerminal : public BusTerminal
{
    Q_OBJECT
public:
    UartTerminal(DeviceModel device, TerminalLink link, QObject* parent = nullptr);
    // The guard's warning of this terminal, and its verdict for a settings
    // page over it.
    static QString guardToastKey();
    static bool settingsVerdict(bool controlDenied) { return controlVerdict(controlDenied, guardToastKey()); }

    // The function selector is only for devices whose id does not start "U4"
    // (the multimeter's serial port can be UART or RS485).
    bool hasFunctionSelector() const;
    const QString& serialFunction() const { return m_function; }
    void selectFunction(const QString& function);

    const QString& baudRate() const { return m_baudRate; }
    int parity() const { return m_parity; }
    int stopBits() const { return m_stopBits; }
    int dataBits() const { return m_dataBits; }
    // The baud selector: guarded; takes the rate and sends the parameters.
    void selectBaudRate(const QString& rate);
    // The settings page's confirmed values, each sent on its own (0x0C01).
    void setBaudRate(const QString& rate);
    void setParity(int parity);
    void setStopBits(int stopBits);
    void setDataBits(int dataBits);

    // Display options; the first three redraw all received data and are stored.
    const UartRxOptions& rxOptions() const { return m_rxOptions; }
    void setHexReceive(bool on);
    void setShowTime(bool on);
    void setHexSpace(bool on);
    bool pauseDisplay() const { return m_pause; }
    void setPauseDisplay(bool on);
    const UartRxCache& cache() const { return m_cache; }
    // The whole receive text, as the view shows it.
    QString displayText() const { return m_cache.render(m_rxOptions); }

    // Send side.
    bool hexSend() const { return m_hexSend; }
    void setHexSend(bool on);
    bool addNewline() const { return m_addNewline; }
    void setAddNewline(bool on);
    const QString& sendText() const { return m_sendText; }
    void setSendText(const QString& text) { m_sendText = text; }
    // "send_now": guarded, then sendData().
    bool sendNow();
    // The field's bytes to the device (0x0C07): the toast of a refusal, else
    // counted and recorded in the history. True when sent.
    bool sendData();
    // A list row: guarded; the item goes into the field (hex mode follows the
    // item, not stored), then it is sent.
    bool sendFromList(const UartSendItem& item);
    SendListStore<UartSendItem>& commonList() { return m_common; }
    SendListStore<UartSendItem>& historyList() { return m_history; }
    // The history row's add button: into the common list unless present.
    void addToCommon(const UartSendItem& item);

    // The built-in common entries of a first start.
    static QList<UartSendItem> defaultCommonList();

signals:
    void chunkReceived(int droppedChunks);
    void chunkAppended(const QString& text, int droppedChunks);
    void receiveReset();
    void sendTextChanged(const QString& text);

protected:
    void loadStored(QSettings* prefs) override;
    void saveSettings() override;
    void handleParameter(const QVariantMap& message) override;
    void clearLocal() override;
    void sendTick() override { sendData(); }

private:
    void setSerialParams();
    void setRxOption(bool UartRxOptions::*field, bool on);

    QString m_function = QStringLiteral("UART");
    QString m_baudRate = QStringLiteral("9600");
    int m_parity = 0;
    int m_stopBits = 0;
    int m_dataBits = 3;
    bool m_hexSend = false;
    bool m_addNewline = false;
    bool m_pause = false;
    UartRxOptions m_rxOptions;
    UartRxCache m_cache;
    QString m_sendText;
    SendListStore<UartSendItem> m_common;
    SendListStore<UartSendItem> m_history;
};
