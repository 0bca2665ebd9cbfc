#pragma once

#include "controllers/page_services.h"
#include "models/device_model.h"
#include "utils/device_card/device_card_exceed.h"
#include "utils/device_card/device_card_section.h"
#include "widgets/frame_coalescer.h"

#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>

class DeviceRx;
class QMenu;
class QPainter;
class QToolButton;
class SpeechBubble;

// The live card of one device in the phone's home list, 180 units high: a
// header (connection, id and name, group chip and address, notices bell,
// menu button, time of the last data), the family's value band with alarm
// colours (the section model both cards share) and a footer with the share
// expiry and the "exceeded" chip. A tap on the chip shows the alarm bubbles
// for 5 s; a further tap keeps them 5 s from then. The bubbles stay inside
// the card, clear of one another, the header, the values and the chip; those
// that find no room there come with the next tap.
//
// The card only reads its device's reactive copy; a burst of updates
// rebuilds it once per frame through the shared coalescer.
class DeviceCardMobile : public QWidget, public FrameCoalescer::Client
{
    Q_OBJECT
public:
    // Follows the services' DeviceController.getDeviceRx(device id).
    DeviceCardMobile(const DeviceModel& device, PageServices services, std::function<void()> onTap,
        QWidget* parent = nullptr, FrameCoalescer* coalescer = nullptr);
    // Follows the given reactive copy (tests, benchmarks); its menu reaches no service.
    DeviceCardMobile(std::shared_ptr<DeviceRx> rx, std::function<void()> onTap, QWidget* parent = nullptr,
        FrameCoalescer* coalescer = nullptr);
    ~DeviceCardMobile() override;

    // Milliseconds of the bubbles' clock: a steady clock unless a test hands
    // in its own (and then runs hintClockTick itself).
    using Clock = std::function<qint64()>;
    void setClock(Clock clock);
    // What the bubbles' timer does when it fires: hides them once their time is up.
    void hintClockTick();

    // The widget the bubbles are children of (they may reach beyond the
    // card); the card's parent unless set.
    void setBubbleHost(QWidget* host);

    QString deviceId() const { return m_deviceId; }
    // What the card shows, as of its last build.
    const DeviceModel& record() const { return m_record; }
    const QList<ExceedInfo>& exceedInfos() const { return m_exceed; }
    const CardSection& section() const { return m_section; }
    int buildCount() const { return m_builds; }
    QColor headerColor() const;
    QString connectionText() const;
    QColor connectionColor() const;
    QString timeText() const; // the time chip; empty: no chip
    QString expiryText() const; // footer left; empty: nothing
    QString groupText() const;
    bool chipVisible() const;
    QWidget* chip() const;
    QToolButton* bellButton() const { return m_bell; }
    QToolButton* menuButton() const { return m_menu; }
    bool hintsShown() const { return m_showExceedHints; }
    QList<SpeechBubble*> bubbles() const;
    // Where the anchor's value lies in card coordinates (empty when none).
    QRect anchorRect(const QString& anchor) const;
    // The value band's lines as drawn, in card coordinates.
    QList<CardDrawnLine> drawnLines() const;

    // "MM-dd HH:mm:ss" of the time as it is given (no zone conversion).
    static QString _formatDateTime(const QDateTime& t);
    // The card menu's entries for a record: {value, translated text}.
    static QList<QPair<QString, QString>> _buildMenuItems(const DeviceModel& device);
    void _handleMenuSelection(const QString& value, const DeviceModel& device);
    void _toggleExceedHint(bool hasEntries);
    void rebuildNow() { build(); }

    static constexpr int kHeaderHeight = 45;
    static constexpr int kBandHeight = 110;
    static constexpr int kFooterHeight = 25;
    static constexpr int kHeight = kHeaderHeight + kBandHeight + kFooterHeight;
    static constexpr int kHintMs = 5000;

signals:
    void rebuilt();

protected:
    void paintEvent(QPaintEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;
    void contextMenuEvent(QContextMenuEvent*) override;
    void changeEvent(QEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    void moveEvent(QMoveEvent*) override;

private:
    void init(std::function<void()> onTap, FrameCoalescer* coalescer);
    void onFrame() override;
    void build();
    void paintHeader(QPainter& p, const QRectF& header) const;
    void paintFooter(QPainter& p) const;
    QRect bandRect() const;
    void placeChildren();
    void openMenu(const QPoint& globalPos);
    void openNotices();
    void refreshBubbles();
    void clearBubbles();
    QList<QRect> bubbleObstacles() const;

    QString m_deviceId;
    PageServices m_services;
    std::shared_ptr<DeviceRx> m_rx;
    std::function<void()> m_onTap;
    FrameCoalescer* m_coalescer = nullptr;
    Clock m_clock;
    QPointer<QWidget> m_bubbleHost;
    DeviceModel m_record;
    QList<ExceedInfo> m_exceed;
    CardSection m_section;
    int m_builds = 0;
    bool m_showExceedHints = false;
    qint64 m_hintsUntil = 0;
    // The bubbles shown start at this one of the card's list; with no room
    // for all, m_bubblesLeftOut wait for the next tap.
    int m_firstHint = 0;
    int m_hintsOnPage = 0;
    int m_bubblesLeftOut = 0;
    QTimer m_exceedHintTimer;
    QToolButton* m_bell = nullptr;
    QToolButton* m_menu = nullptr;
    class Chip;
    Chip* m_chip = nullptr;
    QList<QPointer<SpeechBubble>> m_bubbles;
};
