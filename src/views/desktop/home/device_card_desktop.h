#pragma once

#include "controllers/page_services.h"
#include "models/device_model.h"
#include "utils/device_card/device_card_exceed.h"
#include "utils/device_card/device_card_section.h"
#include "widgets/frame_coalescer.h"

#include <QHash>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>

class DeviceRx;
class DeviceController;
class QToolButton;
class QMenu;
class QFont;
class QPainter;
class QRectF;
class SpeechBubble;

// The live card of one device on the desktop home page: header (connection,
// id, name, group, address, notices bell, menu button, age of the last data),
// the family's value section with alarm colours, and a footer with the share
// expiry and the "exceeded" badge whose tap shows the hint bubbles for 5 s.
//
// The card follows its device's reactive copy only. Updates are coalesced: a
// burst of new records marks the card dirty, and the shared frame timer
// rebuilds and repaints it at most once per frame.
class DeviceCardDesktop : public QWidget, public FrameCoalescer::Client
{
    Q_OBJECT
public:
    // Follows the handed-in DeviceController's getDeviceRx(id), and opens its
    // menu's dialogs on those services.
    DeviceCardDesktop(const DeviceModel& device, PageServices services, std::function<void()> onTap,
        QWidget* parent = nullptr, FrameCoalescer* coalescer = nullptr);
    // Follows the given reactive copy (benchmarks, tests without services);
    // its menu's actions reach no service.
    DeviceCardDesktop(std::shared_ptr<DeviceRx> rx, std::function<void()> onTap, QWidget* parent = nullptr,
        FrameCoalescer* coalescer = nullptr);
    ~DeviceCardDesktop() override;

    QString deviceId() const { return m_deviceId; }
    // What the card shows, as of its last build.
    // A card out of view defers its build until it is painted or read.
    const DeviceModel& record() const { return fresh().m_record; }
    const QList<ExceedInfo>& exceedInfos() const { return fresh().m_exceed; }
    const CardSection& section() const { return fresh().m_section; }
    int buildCount() const { return m_builds; }
    QColor headerColor() const;
    QString connectionText() const;
    QColor connectionColor() const;
    QString ageText() const;
    QString expiryText() const;
    bool badgeVisible() const;
    QWidget* badge() const;
    QToolButton* bellButton() const { return m_bell; }
    QToolButton* menuButton() const { return m_menu; }
    bool hintsShown() const { return m_showExceedHints; }
    QList<SpeechBubble*> bubbles() const;
    bool isHovered() const { return m_isHovered; }
    // Where the anchor's value item lies in card coordinates (empty when none).
    QRect anchorRect(const QString& anchor) const;

    // The card menu's entries for a record: {value, translated text}.
    static QList<QPair<QString, QString>> _buildMenuItems(const DeviceModel& device);
    void _handleMenuSelection(const QString& value, const DeviceModel& device);
    void _toggleExceedHint(bool hasEntries);
    // Rebuilds now instead of at the next frame.
    void rebuildNow() { build(); }

    static constexpr int kHeaderHeight = 60;
    static constexpr int kFooterHeight = 24;
    static constexpr int kHintMs = 5000;

signals:
    void rebuilt();

protected:
    void paintEvent(QPaintEvent*) override;
    void enterEvent(QEnterEvent*) override;
    void leaveEvent(QEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;
    void contextMenuEvent(QContextMenuEvent*) override;
    void changeEvent(QEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    void moveEvent(QMoveEvent*) override;

private:
    void init(std::function<void()> onTap, FrameCoalescer* coalescer);
    // The paint's steps: the card's frame, its header strip (connection,
    // title, group chip and address, age of the data) and the footer.
    void paintFrame(QPainter& p, const QRectF& frame) const;
    void paintHeader(QPainter& p, const QRectF& header, const QFont& small) const;
    void paintHeaderMiddle(QPainter& p, const QRectF& header) const;
    void paintAge(QPainter& p, const QRectF& header, const QFont& small) const;
    void paintFooter(QPainter& p, const QRectF& frame, const QFont& small) const;
    void onFrame() override;
    void build();
    const DeviceCardDesktop& fresh() const;
    void _showContextMenu(const QPoint& globalPos);
    void openMenu(QMenu* menu, const DeviceModel& device, const QPoint& globalPos);
    void refreshBubbles();
    void clearBubbles();
    QRect valueArea() const;
    void placeChildren();
    void openNotices();

    QString m_deviceId;
    PageServices m_services;
    std::shared_ptr<DeviceRx> m_rx;
    std::function<void()> m_onTap;
    FrameCoalescer* m_coalescer = nullptr;
    DeviceModel m_record;
    QList<ExceedInfo> m_exceed;
    CardSection m_section;
    int m_builds = 0;
    bool m_stale = false;
    bool m_isHovered = false;
    bool m_showExceedHints = false;
    QTimer m_exceedHintTimer;
    QToolButton* m_bell = nullptr;
    QToolButton* m_menu = nullptr;
    class Badge;
    Badge* m_badge = nullptr;
    QList<QPointer<SpeechBubble>> m_bubbles;
};
