#pragma once

#include "models/device_model.h"

#include <QWidget>

#include <functional>

// One device row of the drawer's list, painted in one go: picture, name and id,
// status columns, group tag and address. A click opens the row menu.
class DeviceListRow : public QWidget
{
public:
    static constexpr int kHeight = 72;
    DeviceListRow(const DeviceModel& d, std::function<void()> onClick, QWidget* parent);

protected:
    void mouseReleaseEvent(QMouseEvent* e) override;
    void paintEvent(QPaintEvent*) override;

private:
    DeviceModel m_d;
    std::function<void()> m_onClick;
};
