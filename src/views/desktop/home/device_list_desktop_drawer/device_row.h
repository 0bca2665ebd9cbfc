#pragma once

#include "models/device_model.h"

#include <QWidget>

#include <functional>

class QPainter;

// One device row of the drawer's list, painted in one go: picture, name and id,
// status columns, group tag and address. A click opens the row menu.
class DeviceListRow : public QWidget
{
public:
    DeviceListRow(const DeviceModel& d, std::function<void()> onClick, QWidget* parent);

protected:
    void mouseReleaseEvent(QMouseEvent* e) override;
    void paintEvent(QPaintEvent*) override;

private:
    DeviceModel m_d;
    std::function<void()> m_onClick;
};

// The picture of a device in a square r, corners of radius 6, darkened by
// half-transparent black in the dark theme; a lettered tile while the picture
// file is absent.
void paintDeviceListPicture(QPainter& p, const QRectF& r, const QString& deviceId, bool dark);
