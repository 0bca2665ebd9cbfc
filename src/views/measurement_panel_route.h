#pragma once

#include "controllers/page_services.h"

#include <QWidget>

class PageSet;

// Route "/measurement_panel" of one page set: shows the live panel of the
// device's model from that set as its whole content, or the
// "device_info_error" page when the route came without a device. It keeps
// nothing but the device, and hands the panel the services the route's
// factory gave it.
class MeasurementPanelRoute : public QWidget
{
    Q_OBJECT
public:
    QWidget* content() const { return m_content; }
    // Class name of the panel shown ("DeviceArgumentErrorPage" without a device).
    QString panelName() const { return m_panelName; }

protected:
    MeasurementPanelRoute(const PageSet& pages, const PageServices& services, QWidget* parent);

private:
    QWidget* m_content = nullptr;
    QString m_panelName;
};
