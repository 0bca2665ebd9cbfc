#pragma once

#include "controllers/page_services.h"
#include "models/device_model.h"
#include "platform/broadcast.h"

#include <QList>
#include <QPointer>
#include <QVariantMap>
#include <QWidget>

class H5TabsModel;
class MeasuringPanelView;
class PwmController;
class QPushButton;
class QStackedWidget;
class SignalSourceController;

// The live panel of the colour-screen multimeter (H5): a tab bar of the
// meter's five functions over the body of the tab shown.
//   0 multimeter      the measuring-panel template with the H5 descriptor
//                     (its buffer, pause and marks live as long as the page)
//   1 UART/RS485      a UartRs485PanelDesktopPage, made each time the tab is
//   2 CAN             shown (CanPanelDesktopPage), closed when another is chosen
//   3 signal source   views over controllers that live with the page, fed
//   4 PWM             here with the device's reports and "pwmParams"
//
// A tab the user chooses puts the device into its function, 0x0801
// [FF, FF, f] with f = 1, 15, 17, 18, 19, then queries it (tab 0: 0x0803 and
// 0x0806; 0x0C03, 0x0D03, 0x0907, 0x0E07); a device shared without the
// control right refuses ("device_share_permission_denied") and the bar stays.
// The "currentFunction" of the device's hardware report (0-4 = the tab, any
// other value the multimeter) moves the page after the next frame and sends
// nothing. Opening sends nothing.
class MultimeterColorscreenPanelDesktopPage : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kTabCount = 5;

    explicit MultimeterColorscreenPanelDesktopPage(
        const DeviceModel& device, QWidget* parent, PageServices services);
    ~MultimeterColorscreenPanelDesktopPage() override;

    // The function byte of 0x0801 that a tab selects.
    static int functionByte(int tab);
    // The tab of a reported "currentFunction".
    static int tabForFunction(qint64 function);

    int currentTabIndex() const;
    QPushButton* tabButton(int tab) const { return m_titles.value(tab); }
    // The body shown (the bus page itself on tabs 1 and 2).
    QWidget* currentBody() const;
    MeasuringPanelView* multimeterPanel() const { return m_multimeter; }
    SignalSourceController& signalSource() const;
    PwmController& pwm() const;

    // A tap on a title: acts when it names another tab.
    void selectTab(int tab);
    // A reported function: the tab follows after the next frame.
    void switchToTabByFunctionCode(qint64 function);

private:
    void showTab(int tab);
    void styleTitles();

    PageServices m_services; // handed to the tabs and terminals it builds later
    QList<QPushButton*> m_titles;
    QStackedWidget* m_bodies = nullptr;
    MeasuringPanelView* m_multimeter = nullptr;
    QList<QWidget*> m_busSlots; // tabs 1 and 2: a bus page only while shown
    QPointer<QWidget> m_busPage;
    H5TabsModel* m_tabs = nullptr;
};
