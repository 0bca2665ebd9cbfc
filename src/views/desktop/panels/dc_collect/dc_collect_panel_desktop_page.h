#pragma once

#include <QWidget>

class MeasuringPanelView;

// The live panel of the DC collectors D4, D5 and D6. It takes its device from
// the route argument; without one it shows the "device_info_error" page.
class DCCollectPanelDesktopPage : public QWidget
{
    Q_OBJECT
public:
    explicit DCCollectPanelDesktopPage(QWidget* parent = nullptr);
    // None on the error page.
    MeasuringPanelView* panel() const { return m_panel; }

private:
    MeasuringPanelView* m_panel = nullptr;
};
