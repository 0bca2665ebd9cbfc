#pragma once

#include "controllers/page_services.h"
#include "models/device_model.h"
#include "models/device_settings.h"
#include "utils/device_card/device_card_exceed.h"
#include "utils/device_card/device_card_section.h"
#include "widgets/device_card/card_chip.h"
#include "widgets/frame_coalescer.h"

#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>

class DeviceCardActions;
class DeviceRx;
class QMenu;
class QPainter;
class QToolButton;
class SpeechBubble;

// What both page sets' home cards share: the card follows its device's
// reactive copy only, and a burst of updates rebuilds it once per frame
// through the shared coalescer. It holds the record as of its last build with
// its alarm list and value section, the notices bell and the menu button, the
// footer's "exceeded" chip, and the alarm bubbles, shown for 5 s on the
// bubbles' clock from a tap on the chip. Its menu opens the page set's own
// dialogs (DeviceCardActions). Each page set's card paints its own geometry
// and places its buttons, chip and bubbles.
class DeviceCardBase : public QWidget, public FrameCoalescer::Client
{
    Q_OBJECT
public:
    // What differs between the page sets beyond their geometry.
    struct Look {
        const char* objectName;
        QSize minimumSize;
        bool hover = false; // hover events and the pointing hand
        DeviceCardActions& (*actions)(); // the page set's dialogs
        QColor onlineText; // the header's texts and icons of a device online
        int buttonSize = 0; // the bell and the menu button, square
        CardChip::Look chip;
        // Cards out of view (a thousand live ones in a grid) only note that
        // they are stale and build when painted or read.
        bool deferOutOfView = false;
        int menuIconSize = 0; // 0: a menu of texts only
    };

    ~DeviceCardBase() override;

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
    const DeviceModel& record() const { return fresh().m_record; }
    const QList<ExceedInfo>& exceedInfos() const { return fresh().m_exceed; }
    const CardSection& section() const { return fresh().m_section; }
    int buildCount() const { return m_builds; }
    QColor headerColor() const;
    QString connectionText() const;
    QColor connectionColor() const;
    QString expiryText() const; // footer left; empty: nothing
    QString groupText() const;
    bool chipVisible() const;
    QWidget* chip() const;
    QToolButton* bellButton() const { return m_bell; }
    QToolButton* menuButton() const { return m_menu; }
    bool hintsShown() const { return m_showExceedHints; }
    QList<SpeechBubble*> bubbles() const;

    // The card menu's entries for a record: {value, translated text}.
    static QList<QPair<QString, QString>> _buildMenuItems(const DeviceModel& device);
    void _handleMenuSelection(const QString& value, const DeviceModel& device);
    void _toggleExceedHint(bool hasEntries);
    // Rebuilds now instead of at the next frame.
    void rebuildNow() { build(); }

    static constexpr int kHintMs = 5000;

signals:
    void rebuilt();

protected:
    // Follows the services' DeviceController.getDeviceRx(device id), and
    // opens its menu's dialogs on those services.
    DeviceCardBase(const DeviceModel& device, PageServices services, const Look& look,
        std::function<void()> onTap, QWidget* parent, FrameCoalescer* coalescer);
    // Follows the given reactive copy (tests, benchmarks); its menu reaches no service.
    DeviceCardBase(std::shared_ptr<DeviceRx> rx, const Look& look, std::function<void()> onTap,
        QWidget* parent, FrameCoalescer* coalescer);

    // Takes the newest record; a page set's card calls it once at the end of
    // its constructor, when its geometry is in place.
    void build();
    const DeviceCardBase& fresh() const;
    bool isStale() const { return m_stale; }

    // The page set's geometry: where the buttons and the chip lie, and the
    // bubbles laid out anew for the newest alarm list (none while hidden).
    virtual void placeChildren() = 0;
    virtual void refreshBubbles() = 0;
    // The record a menu opened from the button or from a right click offers
    // its entries for: the reactive copy's newest.
    virtual DeviceModel menuRecord(bool fromButton) const;
    // Where the menu opens for a click at `at`.
    virtual QPoint menuPosition(QMenu& menu, QPoint at) const;

    // The view settings the value section is built by: D4–D6 read the
    // device's stored ones, every other family (and a card without
    // services) the defaults.
    DeviceSettings viewSettings() const;
    // The header's texts and icons: the look's colour online, `offline` else.
    QColor headerTextColor(const QColor& offline) const;
    // The age chip's background by its tone.
    QColor ageChipColor() const;
    // The header band with its rounded top corners.
    void paintHeaderBand(QPainter& p, const QRectF& header) const;
    QWidget* bubbleHost() const;
    void addBubble(SpeechBubble* bubble);
    void clearBubbles();

    void mouseReleaseEvent(QMouseEvent*) override;
    void contextMenuEvent(QContextMenuEvent*) override;
    void changeEvent(QEvent*) override;
    void moveEvent(QMoveEvent*) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

    const PageServices& services() const { return m_services; }

    DeviceModel m_record;
    QList<ExceedInfo> m_exceed;
    CardSection m_section;
    bool m_showExceedHints = false;
    std::shared_ptr<DeviceRx> m_rx;
    CardChip* m_chip = nullptr;

private:
    void init(std::function<void()> onTap, FrameCoalescer* coalescer);
    void onFrame() override;
    void openMenu(const DeviceModel& device, const QPoint& globalPos);
    void openNotices();

    QString m_deviceId;
    PageServices m_services;
    Look m_look;
    std::function<void()> m_onTap;
    FrameCoalescer* m_coalescer = nullptr;
    Clock m_clock;
    QPointer<QWidget> m_bubbleHost;
    int m_builds = 0;
    bool m_stale = false;
    qint64 m_hintsUntil = 0;
    QTimer m_exceedHintTimer;
    QToolButton* m_bell = nullptr;
    QToolButton* m_menu = nullptr;
    QList<QPointer<SpeechBubble>> m_bubbles;
};
