#pragma once

#include "controllers/page_services.h"

#include <QWidget>

// Route "/measurement_panel" on the desktop: shows the live panel of the
// device's model as its whole content, or the "device_info_error" page when
// the route came without a device. It keeps nothing but the device, and hands
// the panel the services the route's factory gave it.
class MeasurementPanelDesktopPage : public QWidget
{
    Q_OBJECT
public:
    explicit MeasurementPanelDesktopPage(PageServices services, QWidget* parent = nullptr);
    QWidget* content() const { return m_content; }
    // Class name of the panel shown ("DeviceArgumentErrorPage" without a device).
    QString panelName() const { return m_panelName; }

private:
    QWidget* m_content = nullptr;
    QString m_panelName;
};
