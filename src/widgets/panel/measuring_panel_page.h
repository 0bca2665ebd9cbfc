#pragma once

#include "controllers/page_services.h"

#include <QWidget>

class DeviceModel;
class MeasuringPanelView;
struct PanelFamily;

// The page of one measuring-panel family: the template's panel built from
// the family's descriptor for the device and the services its factory hands
// over. A family page is a subclass named as the family's page that only
// names its descriptor; the route argument was read once, by the route page.
class MeasuringPanelPage : public QWidget
{
    Q_OBJECT
public:
    MeasuringPanelPage(const PanelFamily& family, const DeviceModel& device, const QString& pageName,
        QWidget* parent, PageServices services);
    MeasuringPanelView* panel() const { return m_panel; }

private:
    MeasuringPanelView* m_panel = nullptr;
};
