#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

class App;
class BattCollectMobileCards;
class CloudHistoryMobilePage;
class QWidget;
class MeasuringPanelBase;
class MeasuringPanelView;
class MobilePanelCards;
class MobilePanelPage;
class MobilePanelView;
class SubPageStack;
class QAbstractButton;

// Walks the main road of the real application in this process, the way a new
// user does: start-up, the splash, sign-in through the click captcha, the home
// cards, a DC collector panel (sampling interval, a mark, the CSV export) and
// sign-out. The mobile set's road: the trial sign-in, an alarm bubble, a panel
// and back, the device-list drawer, the scanner and back, the user menu and
// sign-out, then the password sign-in and a panel of each template family
// (a reading marked, the CSV saved and shared on the first) and the signal
// source's panel. It clicks and types on the real widgets, found
// by object name, and waits on conditions with a bound. The end-to-end test and the headless demo both walk
// with it, so the two cannot drift apart.
//
//   RoadWalker walker({.phone = "13800000001", .password = "demo123456", .shotsDir = "out/demo"});
//   if (!walker.walk()) qWarning() << walker.error();
//
// Each step returns false with error() set when its condition was not met in
// time; with a screenshot folder each step saves one PNG of the top-level
// window (and of the dialogs over it).
class RoadWalker
{
public:
    struct Options {
        QString phone;
        QString password;
        QString shotsDir; // empty: no screenshots
        // Empty: the client's own test-mode address and broker port.
        QString serviceBaseUrl;
        std::optional<int> brokerPort;
        QString deviceId; // the device to open; empty: the first DC collector on the home page
        QString markNote = QStringLiteral("demo mark");
        std::chrono::milliseconds bound = std::chrono::seconds(15);
    };

    explicit RoadWalker(Options options);
    ~RoadWalker();
    RoadWalker(const RoadWalker&) = delete;
    RoadWalker& operator=(const RoadWalker&) = delete;

    // Every step in order; stops at the first that fails.
    bool walk();

    // The steps.
    bool start(); // Startup::run, the splash page shown
    bool passSplash(); // the sign-in page replaces the splash
    bool signIn(); // phone, password, sign-in button, captcha clicks, "/home"
    bool trialSignIn(); // mobile set: trial sign-in, captcha clicks, the mobile "/home"
    bool readMobileBubble(); // mobile set: live cards, a tap on an "exceeded" chip shows its bubbles
    bool openMobilePanel(); // mobile set: a card's tap opens its panel, back returns to the home page
    bool openMobileDeviceList(); // mobile set: the left side button slides the device-list drawer in
    bool scanFromMobileDrawer(); // mobile set: the drawer's add-device opens the scanner (no camera: its
                                 // retry form), back
    bool openMobileTools(); // mobile set: each of the drawer's three tools opened, used once, back
    bool mobileSignOut(); // mobile set: the user-menu drawer, sign out, confirm: the mobile sign-in page
    // Mobile set, after signIn(): from the home page the panel of one device
    // of each template family (DC, multi-channel DC, D9, single voltage,
    // E6, D8), a reading marked, saved and shared on the first, every control
    // of the E6 and the D8 used, back home after each.
    bool walkMobileFamilyPanels();
    MobilePanelPage* openMobileFamilyPanel(const QString& pageClass); // null when it failed
    // Mobile set: the home card of the first online device whose panel is of the class, tapped.
    bool tapMobileCardOf(const QString& pageClass);
    // Mobile set: the G4's panel from its card, every button, a slider drag
    // and the step sheet, the history grown by what was sent, back home.
    bool walkMobileSignalSource();
    // Mobile set: the R5's panel from its card, relay 1 switched, a new
    // timer task's time picked and the table written to the device.
    bool walkMobileRelay();
    // Mobile set: the H4's panel, its gear sheet and a new gear; the H5's
    // panel through each of its five tabs, a PWM and an output step sent.
    bool walkMobileMultimeters();
    // Mobile set: from the D9's settings page its conversion rule page (a
    // 4-20 mA rule written to the device), back home; from the H4's the
    // stored conversion rule page (a range saved) and the firmware page with
    // the service's version, back home.
    bool walkMobileMaintenancePages();
    bool markAndShareOnMobile(MobilePanelPage* page); // mark, save dialog, share sheet
    // The panel's Cloud Data: its phone history page queried (on the first,
    // full screen, saved and shared too), then back to the panel.
    bool queryMobileHistory(MobilePanelPage* page, bool saveAndShare, bool deleteStored = false);
    // The DC panel's Device Alerts: a voltage limit typed on the phone's
    // limit page and saved, the page closing back to the panel.
    bool setMobileDcLimits(MobilePanelPage* page);
    // A panel's Device Alerts: its phone limit page, loaded, shot, and back.
    bool openMobileLimits(MobilePanelPage* page);
    // A family's own part of its phone history: the gear picked and queried,
    // the pack's cell tab and sheet.
    bool useMobileHistoryExtras(CloudHistoryMobilePage* history);
    // Every button, sheet and page of the E6's phone panel: pause, mark, the
    // sampling sheet confirmed by the device, the settings page, the limit
    // page, the file sheet, the save dialog, chart and list, to top, full
    // screen, the hide strip, cloud data, clear.
    bool useEveryControlOfTheE6(MobilePanelPage* page);
    // Mobile set: the A9's panel from the home page, every card tab and
    // energy period, a hint bubble, every button of the frame and the view
    // area, the sheets, the settings page with the transformer page and the
    // reset dialog; back home.
    bool walkMobileA9Panel();
    // Mobile set: the U4's serial terminal from its card (text sent and
    // echoed, the controls folded and open, the send-list sheet, the settings
    // page and back), then a CAN frame sent from the H5's CAN terminal and
    // echoed, back home.
    bool walkMobileBusTerminals();
    // Mobile set: a bus terminal's cloud button opens its record page (CAN or
    // serial), the last two hours queried and answered, shot, back to the terminal.
    bool openMobileRecordPage(QWidget* terminal, SubPageStack* stack, const QString& name);
    // Mobile set: each list page from its entry (the user menu, the device-list
    // drawer's group tool), one change on each, back home each time.
    bool walkMobileListPages();
    // Every button, sheet and page of the D8 phone panel: the hint of a cell
    // in alarm, the button strip, pause, mark, the sampling sheet, the other
    // settings with the series page (the count sent and taken), the view
    // area's toggle, to top, full screen, file sheet and save dialog, the
    // alarm limits and the cloud button, then clearing its data.
    bool useEveryBattControl(MobilePanelPage* page);
    bool mobileBackHome(); // the back gesture: the mobile home page
    bool seeLiveHome(); // home cards, the DC card with a reading received after sign-in
    bool openPanel(); // a tap on the DC card opens its live panel
    bool changeSamplingInterval(); // one slider step, confirmed by the device
    bool markReading(); // mark button, note, confirm: the newest reading is marked
    bool exportCsv(); // save button: the save dialog names the file
    bool backHome(); // the panel's way back: the home page
    bool signOut(); // back home, user menu, sign out, confirm: the sign-in page
    // The device whose panel the next seeLiveHome() and openPanel() take.
    void chooseDevice(const QString& deviceId) { m_options.deviceId = deviceId; }
    void close(); // the application object and its controllers go

    QString error() const { return m_error; }
    App* app() const { return m_app.get(); }
    QWidget* currentPage() const;
    MeasuringPanelView* panel() const;
    QString deviceId() const { return m_deviceId; }
    QDateTime signedInAt() const { return m_signedInAt; }
    double samplingIntervalBefore() const { return m_intervalBefore; }
    double samplingIntervalSet() const { return m_intervalSet; }
    QString exportedFile() const { return m_exportedFile; }
    QString sharedFile() const { return m_sharedFile; } // where the mobile share put it
    QStringList mobilePanels() const { return m_mobilePanels; } // the devices whose family panel was walked
    QStringList shots() const { return m_shots; }

private:
    bool fail(const QString& what);
    bool confirmSignOut(QWidget* logout, const std::function<bool()>& landed, const QString& missed);
    // The A9 panel's steps (walkMobileA9Panel): the card tabs and energy
    // periods, a hint bubble, the view area, the frame's buttons, the sheets,
    // the device alerts, the settings page with its two tools.
    // The phone history's steps (queryMobileHistory): saved and shared, and
    // the stored readings deleted.
    bool saveAndShareMobileHistory(CloudHistoryMobilePage* history);
    bool deleteMobileHistory(CloudHistoryMobilePage* history);
    // The list pages' steps (walkMobileListPages): each page opened from its
    // entry, one change on it, and back home.
    template <class P> P* openMobileListPage(const QString& key, bool fromDeviceList);
    bool leaveMobileListPage(const QString& what);
    bool changeMobileContacts();
    bool changeMobileShares();
    bool removeMobileReceivedShare();
    bool readMobileNotices();
    bool addMobileGroup();
    // The D8 panel's steps (useEveryBattControl): a cell's hint, the strip,
    // pause, mark and sampling sheet, the series count, the view area, the
    // file sheet and save dialog, the alarm limits and the clearing.
    QAbstractButton* visibleD8Button(MobilePanelView* view, const char* key);
    bool pressD8Button(MobilePanelView* view, const char* key);
    bool showD8Hint(BattCollectMobileCards* cards);
    bool useD8Buttons(MobilePanelPage* page);
    bool setD8SeriesCount(MobilePanelPage* page);
    bool useD8ViewArea(MobilePanelPage* page);
    bool openD8FileSheets(MobilePanelPage* page);
    bool openD8LimitsAndClear(MobilePanelPage* page);
    // The E6 panel's steps (useEveryControlOfTheE6): its sampling sheet, its
    // settings and limit pages, its file sheet and save dialog, its view area.
    QAbstractButton* visibleE6Button(MobilePanelView* view, const char* key);
    bool pressE6Button(MobilePanelView* view, const char* key);
    bool useE6SamplingSheet(MobilePanelPage* page);
    bool useE6SettingsAndLimits(MobilePanelPage* page);
    bool useE6FileSheets(MobilePanelPage* page);
    bool useE6ViewArea(MobilePanelPage* page);
    bool pressA9Button(MobilePanelView* view, const QString& key);
    bool walkA9CardTabs(MobilePanelCards* cards);
    bool showA9Hint(MobilePanelPage* page, MobilePanelCards* cards);
    bool useA9ViewArea(MobilePanelView* view);
    bool useA9Frame(MobilePanelPage* page);
    bool openA9Sheets(MobilePanelPage* page);
    bool openA9Limits(MobilePanelView* view);
    bool openA9Settings(MobilePanelPage* page);
    // The three captcha clicks, each in sight, and the confirm button.
    bool passCaptcha();
    // The mark button, the note, confirm: a reading of the core marked with the note.
    bool markWith(QAbstractButton* button, const MeasuringPanelBase& core);
    template <class Pred> bool waitFor(Pred pred, const QString& what);
    void shot(const QString& name);

    Options m_options;
    std::unique_ptr<App> m_app;
    QString m_error;
    QString m_deviceId;
    QDateTime m_signedInAt;
    double m_intervalBefore = 0;
    double m_intervalSet = 0;
    QString m_exportedFile;
    QString m_sharedFile;
    QStringList m_mobilePanels;
    QStringList m_shots;
    int m_step = 0;
};
