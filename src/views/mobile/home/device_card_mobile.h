#pragma once

#include "controllers/page_services.h"
#include "models/device_model.h"
#include "widgets/device_card/device_card_base.h"

#include <QWidget>

#include <functional>
#include <memory>

class DeviceRx;
class QPainter;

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
class DeviceCardMobile : public DeviceCardBase
{
    Q_OBJECT
public:
    // Follows the services' DeviceController.getDeviceRx(device id).
    DeviceCardMobile(const DeviceModel& device, PageServices services, std::function<void()> onTap,
        QWidget* parent = nullptr, FrameCoalescer* coalescer = nullptr);
    // Follows the given reactive copy (tests, benchmarks); its menu reaches no service.
    DeviceCardMobile(std::shared_ptr<DeviceRx> rx, std::function<void()> onTap, QWidget* parent = nullptr,
        FrameCoalescer* coalescer = nullptr);

    QString timeText() const; // the time chip; empty: no chip
    // Where the anchor's value lies in card coordinates (empty when none).
    QRect anchorRect(const QString& anchor) const;
    // The value band's lines as drawn, in card coordinates.
    QList<CardDrawnLine> drawnLines() const;
    // Everything the card shows that nothing may stand over, in card
    // coordinates: the header, every value and label, the chip, the share
    // expiry and the alarm bubbles in view.
    QList<QRect> shownAreas() const;

    // "MM-dd HH:mm:ss" of the time as it is given (no zone conversion).
    static QString _formatDateTime(const QDateTime& t);

    static constexpr int kHeaderHeight = 45;
    static constexpr int kBandHeight = 110;
    static constexpr int kFooterHeight = 25;
    static constexpr int kHeight = kHeaderHeight + kBandHeight + kFooterHeight;

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;

private:
    void paintHeader(QPainter& p, const QRectF& header) const;
    void paintFooter(QPainter& p) const;
    QRect bandRect() const;
    void placeChildren() override;
    void refreshBubbles() override;
    QPoint menuPosition(QMenu& menu, QPoint at) const override;
    QList<QRect> bubbleObstacles() const;
};
