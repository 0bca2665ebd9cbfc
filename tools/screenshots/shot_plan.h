#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>

class MeasuringPanelView;
class DeviceModel;
class MobilePanelPage;
class MobilePanelView;
struct MobilePanelShot;
class QDialog;
class App;
class DemoStack;
class ShotTaker;
class QWidget;

// The road the renderer takes through the application: sign in through the
// sign-in page and its click captcha, put every device on the home page, wait
// for live values, then every route of the route table in the light and the
// dark theme, the main dialogs of the home page and the live panel, and the
// sign-in and home pages in every language.
//
// Pictures: "<page>-<theme>.png" in English, "<page>-<theme>-<lang>.png" for
// the language series. Every wait has a bound; a page that does not reach its
// condition is still taken and named in problems().
class ShotPlan
{
public:
    ShotPlan(App& app, DemoStack& stack, ShotTaker& shots);

    // False when the road could not go on (sign-in failed, no live values).
    bool run();
    // The themes the road takes its pages in (both by default, light first):
    // one theme alone lets two runs of the road share the work.
    void setThemes(const QStringList& themes) { m_themes = themes; }
    // The language the pages are taken in (CORVANE_SHOTS_LANGUAGE, English
    // by default); the language series come back to it when they end.
    void setLanguageOfPages(const QString& language) { m_language = language; }
    QStringList problems() const { return m_problems; }

    static constexpr const char* kPanelDevice = "D4A1000001";
    static constexpr const char* kTransmitterDevice = "D9A1000001";
    static constexpr const char* kMultiChannelDevice = "D7A1000001";
    static constexpr const char* kSingleVoltageDevice = "D3A1000001";
    static constexpr const char* kTempHumidityDevice = "E6A1000001";
    static constexpr const char* kTwoChannelDevice = "E5A1000001";
    static constexpr const char* kThreePhaseDevice = "A8A1000001";
    static constexpr const char* kThreePhaseA9Device = "A9A1000001";
    static constexpr const char* kSinglePhaseDevice = "A6A1000001";
    static constexpr const char* kSinglePhaseCtDevice = "A7B1000001";
    static constexpr const char* kRelayDevice = "R5A1000001";
    static constexpr const char* kFallbackDevice = "X1A1000001"; // a model without a panel
    static constexpr const char* kSignalSourceDevice = "G4A1000001";
    static constexpr const char* kSerialDevice = "U4A1000001";
    static constexpr const char* kMultimeterDevice = "H5A1000001";
    static constexpr const char* kBatteryDevice = "D8B1000001";
    static constexpr const char* kNoLcdMultimeterDevice = "H4A1000001";

private:
    // The group CORVANE_SHOTS_ONLY names, in each theme; false when it names none.
    bool runGroup(const QString& only);
    // Every route of the route table, then the dialogs, the small list pages,
    // the limit pages and the captcha, in one theme.
    void captureEveryRoute(const QString& theme);
    // The live panels of every family, their tools, histories and records.
    void captureEveryPanel(const QString& theme);
    // The sign-in and home pages in every language and theme.
    void captureLanguageSeries();
    bool signIn();
    // The mobile page set's road (shot_plan_mobile.cpp): the splash, the
    // sign-in page (also in each language), the captcha, the account pages,
    // the binding page and a toast, in both themes, at the phone frame's size.
    bool runMobile();
    // The phone group CORVANE_SHOTS_ONLY names, in each theme; false when it names none.
    bool runMobileGroup(const QString& only);
    void captureMobileAuthPages(const QString& theme);
    // The phone's home: full, each family's card, bubbles, empty (shot_plan_mobile_home.cpp).
    void captureMobileHome(const QString& theme);
    bool fillHome();
    // The phone's home drawers, action sheet, device dialogs, scanner and
    // user menu (shot_plan_mobile_home_drawers.cpp).
    void captureMobileHomeDrawers(const QString& theme);
    void captureMobileDeviceDrawer(
        const DeviceModel& device, const DeviceModel& shared, const QString& theme);
    void captureMobileScanner(const QString& theme);
    void captureMobileUserMenus(const QString& theme);
    // The phone card's menu and its dialogs (shot_plan_mobile_card_menu.cpp).
    void captureMobileCardMenu(const QString& theme);
    void captureMobileTools(const QString& theme); // shot_plan_mobile_tools.cpp
    // The phone's live panels by the route (shot_plan_mobile_panels.cpp).
    void captureMobilePanels(const QString& theme);
    void captureMobilePanel(const MobilePanelShot& panel, const QString& theme);
    void captureMobileTemperatureLimits(const QString& theme);
    void captureMobilePanelArea(MobilePanelView* view, const QString& name);
    void captureMobileCardViews(MobilePanelPage* panel, const QString& prefix, const QString& theme);
    void captureMobileSignalSource(const QString& theme); // shot_plan_mobile_signal_source.cpp
    void captureMobileBusTerminals(const QString& theme); // shot_plan_mobile_bus.cpp
    bool captureMobileSerialTerminal(const QString& theme);
    void captureMobileCanTerminal(const QString& theme);
    void captureMobileRelay(const QString& theme); // shot_plan_mobile_relay.cpp
    void captureMobileMultimeter(const QString& theme); // shot_plan_mobile_multimeter.cpp
    void captureMobileRecords(const QString& theme); // shot_plan_mobile_records.cpp
    void captureMobileMaintenance(const QString& theme); // shot_plan_mobile_maintenance.cpp
    void captureMobileHistories(const QString& theme); // shot_plan_history_mobile.cpp
    void captureMobileHistory(const QString& id, const QString& family, const QString& theme);
    void captureMobileLimits(const QString& theme); // shot_plan_mobile_limits.cpp
    void captureMobileLists(const QString& theme); // shot_plan_mobile_lists.cpp
    void captureMobileGroupList(const QString& theme);
    void captureMobileShareLists(const QString& theme);
    void captureMobileNoticeLists(const QString& theme);
    void captureMobileHint(MobilePanelPage* panel, const QString& prefix, const QString& theme);
    // The D8 phone panel's hint bubble over a cell in alarm.
    void captureMobileBattHint(MobilePanelPage* panel, const QString& name);
    void captureMobilePanelSheets(MobilePanelPage* panel, const QString& prefix, const QString& theme,
        bool fileSheets, const QStringList& tools);
    void captureMobileDataSheets(
        MobilePanelPage* panel, const QString& prefix, const QString& theme, bool fileSheets);
    void captureMobileSettingsTools(
        MobilePanelPage* panel, const QString& prefix, const QString& theme, const QStringList& tools);
    bool pressMobilePanelButton(MobilePanelPage* panel, const QString& prefix, const QString& key);
    void capturePage(const QString& route, const QString& name);
    void captureSplash(const QString& name);
    void captureHome(const QString& name);
    void capturePanel(const QString& theme);
    void captureDcTools(const QString& theme); // shot_plan_dc_tools.cpp
    void captureMultiChannelPanel(const QString& theme); // shot_plan_d7.cpp
    void captureSingleVoltagePanel(const QString& theme); // shot_plan_d3.cpp
    void captureTransmitterPanel(const QString& theme); // shot_plan_d9.cpp
    void captureBatteryPanel(const QString& theme); // shot_plan_d8.cpp
    void captureBatteryHistory(MeasuringPanelView* panel, const QString& theme); // shot_plan_d8.cpp
    void captureTemperaturePanels(const QString& theme); // shot_plan_temperature.cpp
    void captureThreePhasePanels(const QString& theme); // shot_plan_three_phase.cpp
    void captureSinglePhasePanels(const QString& theme); // shot_plan_a6.cpp
    void captureRelayPanels(const QString& theme); // shot_plan_relay.cpp
    void captureSignalSourcePanel(const QString& theme); // shot_plan_signal_source.cpp
    void captureMultimeterPanel(const QString& theme); // shot_plan_h4.cpp
    void captureColourScreenMultimeterPanel(const QString& theme); // shot_plan_h5.cpp
    void captureHistoryPages(const QString& theme); // shot_plan_history.cpp
    MeasuringPanelView* captureDcHistoryPage(const QString& theme);
    void captureElectricHistories(MeasuringPanelView* panel, const QString& theme);
    void captureSensorHistories(MeasuringPanelView* panel, const QString& theme);
    void captureBusTerminals(const QString& theme); // shot_plan_bus.cpp
    void captureRecordPages(const QString& theme); // shot_plan_records.cpp
    void captureHomeDialogs(const QString& theme);
    void captureListDialogs(const QString& theme);
    void captureDialogs(const QString& theme); // shot_plan_dialogs.cpp: the two above and the others
    void captureListPagesSmall(const QString& theme);
    // Home with its share dialogs, and the account list pages with theirs.
    void captureAccountPages(const QString& theme);
    void captureHomePage(const QString& theme);
    void captureAuthPages(const QString& theme);
    void waitForLists();
    void waitForLimitLoad();
    void captureLimitPages(const QString& theme);
    void captureCaptcha(const QString& theme);
    void setTheme(const QString& theme);
    void setLanguage(const QString& language);
    bool open(const QString& route, const QVariant& argument = {});
    QVariant deviceArgument(const QString& id) const;
    void problem(const QString& text);
    static void closeDialogs();
    // Deletes what was closed and left for the event loop to delete.
    static void deleteClosed();
    // The device's live panel opened by its route and filled: the interval
    // reported, ten readings, six list rows and what `ready` adds. Without a
    // panel the problem is noted, the shot taken as it is and null returned.
    MeasuringPanelView* openLivePanel(const QString& deviceId, const QString& shotName,
        const std::function<bool(MeasuringPanelView&)>& ready = {});
    // The shown dialog of that object name, waited for; null after ten seconds.
    static QDialog* shownDialog(const QString& objectName);

    App& m_app;
    DemoStack& m_stack;
    ShotTaker& m_shots;
    QStringList m_problems;
    QStringList m_themes { QStringLiteral("light"), QStringLiteral("dark") };
    QString m_language = qEnvironmentVariable("CORVANE_SHOTS_LANGUAGE", QStringLiteral("en_US"));
};
