#pragma once

#include "controllers/page_services.h"
#include "models/device_model.h"
#include "widgets/device_card/device_card_base.h"

#include <QWidget>

#include <functional>
#include <memory>

class DeviceRx;
class QFont;
class QPainter;
class QRectF;

// The live card of one device on the desktop home page: header (connection,
// id, name, group, address, notices bell, menu button, age of the last data),
// the family's value section with alarm colours, and a footer with the share
// expiry and the "exceeded" badge whose tap shows the hint bubbles for 5 s.
//
// The card follows its device's reactive copy only. Updates are coalesced: a
// burst of new records marks the card dirty, and the shared frame timer
// rebuilds and repaints it at most once per frame. A card out of view defers
// its build until it is painted or read.
class DeviceCardDesktop : public DeviceCardBase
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

    QString ageText() const;
    bool badgeVisible() const { return chipVisible(); }
    QWidget* badge() const { return chip(); }
    bool isHovered() const { return m_isHovered; }
    // Where the anchor's value item lies in card coordinates (empty when none).
    QRect anchorRect(const QString& anchor) const;

    static constexpr int kHeaderHeight = 60;
    static constexpr int kFooterHeight = 24;

protected:
    void paintEvent(QPaintEvent*) override;
    void enterEvent(QEnterEvent*) override;
    void leaveEvent(QEvent*) override;
    void resizeEvent(QResizeEvent*) override;

private:
    // The paint's steps: the card's frame, its header strip (connection,
    // title, group chip and address, age of the data) and the footer.
    void paintFrame(QPainter& p, const QRectF& frame) const;
    void paintHeader(QPainter& p, const QRectF& header, const QFont& small) const;
    void paintHeaderMiddle(QPainter& p, const QRectF& header) const;
    void paintAge(QPainter& p, const QRectF& header, const QFont& small) const;
    void paintFooter(QPainter& p, const QRectF& frame, const QFont& small) const;
    void placeChildren() override;
    void refreshBubbles() override;
    DeviceModel menuRecord(bool fromButton) const override;
    QRect valueArea() const;

    bool m_isHovered = false;
};
