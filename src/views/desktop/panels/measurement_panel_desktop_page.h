#pragma once

#include <QWidget>

// Route "/measurement_panel" on the desktop: shows the live panel of the
// device's model as its whole content, or the "device_info_error" page when
// the route came without a device. It keeps nothing but the device.
class MeasurementPanelDesktopPage : public QWidget
{
    Q_OBJECT
public:
    explicit MeasurementPanelDesktopPage(QWidget* parent = nullptr);
    QWidget* content() const { return m_content; }
    // Class name of the panel shown ("DeviceArgumentErrorPage" without a device).
    QString panelName() const { return m_panelName; }

private:
    QWidget* m_content = nullptr;
    QString m_panelName;
};
