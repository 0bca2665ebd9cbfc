#pragma once

#include "views/mobile/panels/mobile_panel_page.h"

#include <QList>
#include <QPointer>

class H5TabsModel;
class MultimeterGearMobileSheet;
class MultimeterPwmMobileTab;
class QPushButton;
class QScrollArea;
class QStackedWidget;
class SignalSourcePanelMobilePage;

// The phone's live panel of the colour-screen multimeter H5: a strip of the
// five function titles (translated once, with the page) over the body of the
// tab shown. The tabs, their commands and the routing of the device's
// streams are H5TabsModel's; this page only shows them.
//   0 multimeter      the template's page with the H5 core, titled
//                     "color_multimeter", the round "shift_gear" button
//   1 UART/RS485      the bus bodies, made each time their tab is shown
//   2 CAN
//   3 signal source   the G4's phone page over the model's controller
//   4 PWM             MultimeterPwmMobileTab over the model's controller
class MultimeterColorscreenPanelMobilePage : public MobilePanelPage
{
    Q_OBJECT
public:
    MultimeterColorscreenPanelMobilePage(
        const DeviceModel& device, QWidget* parent, const PageServices& services);
    ~MultimeterColorscreenPanelMobilePage() override;

    H5TabsModel& tabs() const { return *m_tabs; }
    QPushButton* tabButton(int tab) const { return m_titles.value(tab); }
    // The body shown (the bus body itself on tabs 1 and 2).
    QWidget* currentBody() const;
    SignalSourcePanelMobilePage* signalSourceTab() const { return m_signalTab; }
    MultimeterPwmMobileTab* pwmTab() const { return m_pwmTab; }
    // The gear button's sheet; null when the guard refuses.
    MultimeterGearMobileSheet* openGearSheet();

protected:
    void changeEvent(QEvent* e) override;
    void openEntry(const QString& key) override;
    void settingsClosed() override;

private:
    void showTab(int tab);
    void styleTitles();

    H5TabsModel* m_tabs = nullptr;
    QList<QPushButton*> m_titles;
    QScrollArea* m_strip = nullptr;
    QStackedWidget* m_bodies = nullptr;
    QList<QWidget*> m_busSlots;
    QPointer<QWidget> m_busBody;
    SignalSourcePanelMobilePage* m_signalTab = nullptr;
    MultimeterPwmMobileTab* m_pwmTab = nullptr;
};
