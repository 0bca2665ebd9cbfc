// A new user's main road through the real application (its start-up and
// pages, driven in this process by clicks and key presses) against the demo
// stack: a real Mosquitto broker, the service stand-in and the device
// simulator, each a separate process, all on free loopback ports.
#include "road_walker.h"

#include "controllers/device_controller.h"
#include "controllers/page_services.h"
#include "controllers/panel/families/multimeter/multimeter_panel_logic.h"
#include "controllers/panel/pwm/pwm_controller.h"
#include "controllers/panel/signal_source/signal_source_controller.h"
#include "controllers/panel/template/measuring_panel_base.h"
#include "controllers/panel/template/panel_commands.h"
#include "models/dc_measurements.h"
#include "platform/broadcast.h"
#include "platform/registry.h"
#include "services/image_service.h"
#include "services/mqtt_message_service.h"
#include "services/storage_service.h"
#include "support/broker_fixture.h"
#include "support/coro.h"
#include "support/fake_service_fixture.h"
#include "support/service_process.h"
#include "support/simulator_process.h"
#include "views/desktop/panels/bus_terminal/can_panel_desktop_page.h"
#include "views/desktop/panels/multimeter/multimeter_colorscreen_panel_desktop_page.h"
#include "views/desktop/panels/multimeter/multimeter_family.h"
#include "views/desktop/panels/multimeter/multimeter_gear_dialog.h"
#include "views/desktop/panels/multimeter/multimeter_pwm_tab.h"
#include "views/desktop/panels/multimeter/multimeter_signal_source_tab.h"
#include "views/desktop/panels/multimeter/multimeter_tab_parts.h"
#include "views/desktop/panels/temperature/temperature_collect_family.h"
#include "views/desktop/panels/temperature/temperature_collect_measurement_cards.h"
#include "views/desktop/panels/transmitter/d9_transmitter_measure_offset_page.h"
#include "widgets/panel/measurement_card.h"
#include "widgets/panel/measuring_panel_view.h"
#include "widgets/panel/other_settings_page.h"
#include "widgets/panel/panel_family.h"
#include "widgets/panel/reading_table_model.h"
#include "widgets/panel/zero_confirm_dialog.h"
#include "widgets/toast_layer.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QUuid>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>

namespace main_road_test
{

using testsupport::runTask;
using testsupport::waitUntil;

namespace
{

const QString kSeed = QStringLiteral(CORVANE_TEST_SOURCE_DIR "/tools/seed/demo_seed.json");

// A missing or malformed file makes the parser throw, which ends the set-up with a failure rather
// than with an empty seed.
nlohmann::json readSeed()
{
    std::ifstream in(kSeed.toStdString());
    return nlohmann::json::parse(in);
}

// Holds the surroundings of one road: the temporary folder, the three helper processes and the
// walker that drives the application. Each test gets its own set, so accounts, marks and settings
// do not carry over from one test to the next.
class MainRoad : public ::testing::Test
{
protected:
    // The order matters. The environment and the prepared settings must be in place before the
    // application starts, and the simulator comes last because it needs the broker's port. The
    // application itself starts later, through the walker.
    void SetUp() override
    {
        const nlohmann::json seed = readSeed();
        const auto& account = seed.at("accounts").at(0);
        phone = QString::fromStdString(account.at("phone").get<std::string>());
        password = QString::fromStdString(account.at("password").get<std::string>());
        // The simulator signs in to the broker as a user of its own, apart from the account's
        // phone number.
        const QString simUser = QString::fromStdString(seed.at("simulator").at("user").get<std::string>());
        const QString simPassword
            = QString::fromStdString(seed.at("simulator").at("password").get<std::string>());

        // The application's own stores, private to this test: a settings file
        // in test mode and a keychain service name of its own.
        storageOptions.settingsFile = dir.filePath(QStringLiteral("settings.ini"));
        // The keychain is not part of the temporary folder, so a fresh UUID keeps the entries of
        // different runs apart.
        storageOptions.keychainService
            = QStringLiteral("corvane-e2e-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
        // The same two values go into storageOptions and into the environment. That way the
        // application and readAfresh() look at the same stores.
        qputenv("CORVANE_SETTINGS_FILE", storageOptions.settingsFile.toUtf8());
        qputenv("CORVANE_KEYCHAIN_SERVICE", storageOptions.keychainService.toUtf8());
        documents = dir.filePath(QStringLiteral("documents"));
        qputenv("CORVANE_DOCUMENTS_DIR", documents.toUtf8());
        {
            // This service is gone at the end of the block, before the application opens the same
            // settings file.
            StorageService prepare(storageOptions);
            runTask(prepare.init());
            ASSERT_TRUE(runTask(prepare.saveTestMode(true)));
        }
        StorageService::resetInstance(); // the start-up makes its own from the environment
        Registry::resetInstance();

        // Both ends of the traffic need a broker user: the application with the account's phone
        // and password, and the simulator with its own.
        broker = std::make_unique<testsupport::BrokerFixture>(
            QList<testsupport::BrokerFixture::User> { { phone, password }, { simUser, simPassword } });
        ASSERT_TRUE(broker->start()) << broker->log().toStdString();
        ASSERT_TRUE(service.start(kSeed)) << service.output().toStdString();
        qputenv("CORVANE_WEB_HOST", QStringLiteral("127.0.0.1:%1").arg(service.port()).toUtf8());
        ASSERT_TRUE(simulator.start({ .port = quint16(broker->port()),
            .user = simUser,
            .password = simPassword,
            .seedFile = kSeed,
            .rate = 5 }))
            << simulator.output().toStdString();
    }
    // The walker goes first, while the registry and the storage it works with still exist. The
    // helper processes follow as members after this method. It also runs when the set-up failed
    // halfway, where resetting an empty pointer does nothing.
    void TearDown() override
    {
        walker.reset();
        reread.reset();
        Registry::resetInstance();
        StorageService::resetInstance();
    }
    // Hands back the fixture's own pointer, so the walker stays alive until TearDown. Without a
    // device id the walker picks the device itself, which for this seed is D4A1000001.
    std::unique_ptr<RoadWalker>& makeWalker(const QString& deviceId = {})
    {
        RoadWalker::Options o;
        o.deviceId = deviceId;
        o.phone = phone;
        o.password = password;
        o.serviceBaseUrl = service.baseUrl();
        o.brokerPort = broker->port();
        o.shotsDir = qEnvironmentVariable("CORVANE_E2E_SHOTS"); // empty: none
        walker = std::make_unique<RoadWalker>(o);
        return walker;
    }
    // The stores as a later start would find them (test-mode credentials).
    StorageService& readAfresh()
    {
        // A second service over the same stores does not see what the running instance merely
        // holds in memory. The returned reference is good until the next call or TearDown.
        reread = std::make_unique<StorageService>(storageOptions);
        runTask(reread->init());
        reread->setTestModeCredentials(true);
        return *reread;
    }
    // Exports the panel's readings: the lines of the file after its byte-order
    // mark, at least a header and a reading.
    void exportLines(RoadWalker& w, QList<QByteArray>& lines)
    {
        // The ASSERT macros need a function without a return value, hence the list as a parameter.
        // They leave only this function, so callers wrap the call in ASSERT_NO_FATAL_FAILURE to
        // stop as well.
        ASSERT_TRUE(w.exportCsv()) << w.error().toStdString();
        QFile csv(w.exportedFile());
        ASSERT_TRUE(csv.open(QIODevice::ReadOnly)) << w.exportedFile().toStdString();
        // Skips the three bytes EF BB BF. Since the text ends in a line feed, the split adds an
        // empty last piece: a header and one reading give three pieces, the least accepted below.
        lines = csv.readAll().mid(3).split('\n');
        ASSERT_GE(lines.size(), 3);
    }
    std::vector<nlohmann::json> requestsTo(const std::string& path)
    {
        std::vector<nlohmann::json> out;
        for (const auto& r : service.requests())
            if (r.value("path", "") == path)
                out.push_back(r);
        return out;
    }

    // Declared first and so destroyed last, after the processes and stores that use files in it.
    QTemporaryDir dir;
    StorageService::Options storageOptions;
    QString documents;
    QString phone;
    QString password;
    // A pointer because the broker's users are known only after the seed has been read.
    std::unique_ptr<testsupport::BrokerFixture> broker;
    testsupport::ServiceProcess service;
    testsupport::SimulatorProcess simulator;
    std::unique_ptr<RoadWalker> walker;
    std::unique_ptr<StorageService> reread;
};

}

TEST_F(MainRoad, SignInLiveHomeDcPanelIntervalMarkCsvAndSignOut)
{
    // The steps build on each other: start, splash, sign-in, home, panel. Each returns false on
    // failure and leaves the reason in error(), so the test stops at the first that fails.
    RoadWalker& w = *makeWalker();

    ASSERT_TRUE(w.start()) << w.error().toStdString();
    ASSERT_TRUE(w.passSplash()) << w.error().toStdString();

    // Sign-in through the click captcha: the stand-in took the clicked points.
    ASSERT_TRUE(w.signIn()) << w.error().toStdString() << service.output().toStdString();
    const auto logins = requestsTo("/user/login/v2");
    // A fatal check, because the lines below index the first entry. It also shows that one sign-in
    // sent one request.
    ASSERT_EQ(logins.size(), 1u);
    EXPECT_EQ(logins[0].value("status", 0), 200);
    EXPECT_EQ(logins[0]["json"]["PhoneNumber"], phone.toStdString());
    EXPECT_EQ(logins[0]["json"]["dots"].size(), 3u);
    EXPECT_NE(logins[0]["json"]["PassWord"], password.toStdString())
        << "the password never travels in the clear";
    // Taken only now, because the set-up reset the instance and the application's start-up made a
    // new one.
    StorageService& storage = StorageService::instance();
    EXPECT_TRUE(storage.getToken().has_value());
    EXPECT_EQ(storage.getUserPhone().value_or(QString()), phone);
    EXPECT_TRUE(storage.getLoginStatus());
    // Reads through a new service, so a token held only in the memory of the running one would not
    // pass.
    EXPECT_TRUE(readAfresh().getToken().has_value()) << "the token is in the credential store";
    // The sign-in toast is shown and goes again (2 s plus its fades).
    auto* toasts = dynamic_cast<ToastLayer*>(ToastUtil::sink());
    // The cast also proves that the real application's toast layer is installed and not a test
    // recorder.
    ASSERT_NE(toasts, nullptr);
    EXPECT_TRUE(
        testsupport::waitUntil([&] { return toasts->currentToastText().isEmpty(); }, std::chrono::seconds(6)))
        << "still showing: " << toasts->currentToastText().toStdString();

    // Home: every card of the account, a DC collector's with a reading from the simulator.
    ASSERT_TRUE(w.seeLiveHome()) << w.error().toStdString() << simulator.output().toStdString();
    EXPECT_EQ(w.deviceId(), QStringLiteral("D4A1000001")) << "the first online DC collector of the seed";
    auto* mqtt = Registry::instance().find<MqttMessageService>();
    ASSERT_NE(mqtt, nullptr);
    EXPECT_TRUE(mqtt->isConnected());

    ASSERT_TRUE(w.openPanel()) << w.error().toStdString();
    MeasuringPanelView* panel = w.panel();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->core().device()->deviceId, w.deviceId());

    // The sampling interval: the device answers the command, and a later query
    // of the device reports the new interval.
    QList<QVariantMap> replies;
    // Subscribed before the change is made; otherwise the device's reply could pass before anyone
    // listened. The replies are captured by reference and are declared first for that reason.
    Subscription listen = PanelCommands::listenParameters(
        PageServices::fromRegistry().mqtt, w.deviceId(), [&](const QVariantMap& m) { replies << m; });
    ASSERT_TRUE(w.changeSamplingInterval()) << w.error().toStdString();
    const double interval = w.samplingIntervalSet();
    EXPECT_NE(interval, w.samplingIntervalBefore());
    // Looks through all replies, since others may arrive on the same stream before or after the
    // one wanted.
    const auto confirmed = [&] {
        for (const QVariantMap& m : replies)
            if (PanelCommands::isSuccess(m, QStringLiteral("setAcquisitionFrequencyResult")))
                return true;
        return false;
    };
    // Needs no waiting: the interval step returns only when its sheet has closed, and that happens
    // on this reply.
    EXPECT_TRUE(confirmed()) << "the sheet closed on the device's own reply";
    EXPECT_TRUE(panel->statusText().contains(QString::number(interval, 'f', 1)))
        << panel->statusText().toStdString();
    // Empties the list so that what is found next answers the query and is not left from the
    // change.
    replies.clear();
    PanelCommands::send(w.deviceId(), 0x0A03, {});
    // The device reports the interval in tenths, so 0.5 is expected as 5. Rounding keeps a product
    // that is slightly off in binary from being cut to the number below.
    EXPECT_TRUE(waitUntil([&] {
        for (const QVariantMap& m : replies)
            if (m.value("type") == QStringLiteral("acquisitionFrequency")
                && m.value("frequency").toLongLong() == qint64(std::llround(interval * 10)))
                return true;
        return false;
    })) << "the device reports the interval it was set to";
    // The rest of the road needs no replies, and the list stops growing here.
    listen.cancel();

    // A mark reaches the stand-in with its note.
    ASSERT_TRUE(w.markReading()) << w.error().toStdString();
    std::vector<nlohmann::json> signs;
    // The mark is posted by the application in its own time, so the request list is fetched again
    // until it has an entry. The assignment keeps that last list for the checks below.
    ASSERT_TRUE(waitUntil([&] { return !(signs = requestsTo("/v2/dccj/sign")).empty(); }))
        << service.output().toStdString();
    EXPECT_EQ(signs[0].value("status", 0), 200);
    EXPECT_EQ(signs[0].value("auth_account", ""), phone.toStdString());
    // Searches the whole body as text, so the check does not depend on the key that carries the
    // note.
    EXPECT_NE(signs[0]["json"].dump().find("demo mark"), std::string::npos) << signs[0].dump();

    // The CSV file on disk: byte-order mark, header, one row per reading, the mark among them.
    const int readings = int(panel->core().measurements().size());
    // The readings were counted just before. The simulator goes on sending, so the file may hold
    // more rows than counted but not fewer, and the row check below uses "at least".
    ASSERT_TRUE(w.exportCsv()) << w.error().toStdString();
    const QString file = w.exportedFile();
    EXPECT_TRUE(file.startsWith(documents + QStringLiteral("/csv_files/") + w.deviceId() + QLatin1Char('/')))
        << file.toStdString();
    QFile csv(file);
    ASSERT_TRUE(csv.open(QIODevice::ReadOnly)) << file.toStdString();
    const QByteArray bytes = csv.readAll();
    // Fatal, because the next line cuts off three bytes without looking at them.
    ASSERT_TRUE(bytes.startsWith("\xEF\xBB\xBF"));
    QList<QByteArray> lines = bytes.mid(3).split('\n');
    ASSERT_FALSE(lines.isEmpty());
    EXPECT_TRUE(lines.last().isEmpty()) << "every line ends in a line feed";
    // Takes off the empty piece after the last line feed, so that the count below is of real
    // lines: the header and the rows.
    lines.removeLast();
    ASSERT_GE(lines.size(), 1 + readings) << "the header and every reading of the moment of saving";
    int marked = 0;
    // Starts at 1 to pass over the header. The note is the last column, so a marked row ends with
    // it, and exactly one row may do so.
    for (qsizetype i = 1; i < lines.size(); ++i) {
        EXPECT_TRUE(lines[i].contains(w.deviceId().toUtf8())) << lines[i].toStdString();
        marked += lines[i].endsWith(",demo mark") ? 1 : 0;
    }
    EXPECT_EQ(marked, 1);

    // Sign-out: the sign-in page, the stores and the device list cleared, the broker left.
    ASSERT_TRUE(w.signOut()) << w.error().toStdString();
    // The values are read first from the running service and at the end once more through a new
    // one, which shows that the stores themselves were cleared.
    EXPECT_FALSE(storage.getToken().has_value());
    EXPECT_FALSE(storage.getToken2().has_value());
    EXPECT_FALSE(storage.getUserPhone().has_value());
    EXPECT_FALSE(storage.getUserPassword().has_value());
    EXPECT_FALSE(storage.getLoginStatus());
    EXPECT_TRUE(storage.getDeviceList().isEmpty());
    EXPECT_TRUE(Registry::instance().find<DeviceController>()->getDevicesForView().isEmpty());
    // The connection may end a moment after the sign-out step returns, so this is waited for.
    EXPECT_TRUE(waitUntil([&] { return !mqtt->isConnected(); }));
    EXPECT_FALSE(readAfresh().getToken().has_value()) << "gone from the credential store itself";
}

TEST_F(MainRoad, TheTransmitterFromHomeMarkedExportedZeroedAndOffset)
{
    // Named to the walker explicitly, because left to itself it would open the DC collector.
    const QString id = QStringLiteral("D9A1000001");
    RoadWalker& w = *makeWalker(id);
    ASSERT_TRUE(w.start()) << w.error().toStdString();
    ASSERT_TRUE(w.passSplash()) << w.error().toStdString();
    ASSERT_TRUE(w.signIn()) << w.error().toStdString() << service.output().toStdString();
    ASSERT_TRUE(w.seeLiveHome()) << w.error().toStdString() << simulator.output().toStdString();
    ASSERT_TRUE(w.openPanel()) << w.error().toStdString();
    MeasuringPanelView* panel = w.panel();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->objectName(), QStringLiteral("measuringPanelView"));
    EXPECT_EQ(panel->core().family().name, QStringLiteral("DC transmitter"));

    // The mark reaches the stand-in in the transmitter's body.
    ASSERT_TRUE(w.markReading()) << w.error().toStdString();
    std::vector<nlohmann::json> signs;
    // The transmitter posts its marks to a path of its own, so an entry here already tells that
    // the right body was chosen.
    ASSERT_TRUE(waitUntil([&] { return !(signs = requestsTo("/v2/dccj/d9/sign")).empty(); }))
        << service.output().toStdString();
    EXPECT_EQ(signs[0].value("status", 0), 200);
    EXPECT_EQ(signs[0]["json"]["sign"], "demo mark");
    EXPECT_EQ(signs[0]["json"]["device_id"], id.toStdString());

    QList<QByteArray> lines;
    ASSERT_NO_FATAL_FAILURE(exportLines(w, lines));
    // Nine header cells, both unit cells the untranslated key.
    EXPECT_EQ(lines[0].split(',').size(), 9) << lines[0].toStdString();
    EXPECT_EQ(lines[0].split(',').value(4), "unit") << lines[0].toStdString();
    int marked = 0;
    // The export is read after the mark was made, so its note must stand in exactly one line.
    for (const QByteArray& line : lines)
        marked += line.endsWith(",demo mark") ? 1 : 0;
    EXPECT_EQ(marked, 1);

    // Zero, through the other settings and the device's answer.
    panel->openOtherSettings();
    // The cast gives null when another page, or none, is open. The fatal check then stops the test
    // before the page is used.
    auto* settings = qobject_cast<OtherSettingsPage*>(panel->currentSubPage());
    ASSERT_NE(settings, nullptr);
    settings->activate(QStringLiteral("measurement_zero"));
    ZeroConfirmDialog* zero = nullptr;
    // The dialog is a window of its own and not a child of the page, so it is looked for among the
    // top-level widgets until it is visible.
    ASSERT_TRUE(waitUntil([&] {
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (auto* d = qobject_cast<ZeroConfirmDialog*>(widget); d && d->isVisible())
                zero = d;
        return zero != nullptr;
    }));
    // A QPointer turns null when its object is deleted. The dialog may hide or be deleted after
    // the answer, and the wait below accepts both without touching a dead object.
    QPointer<ZeroConfirmDialog> open(zero);
    zero->confirmButton()->click();
    ASSERT_TRUE(waitUntil([&] { return !open || !open->isVisible(); })) << "the device's answer closes it";

    // An offset written and acknowledged: the page closes on the answer.
    settings->activate(QStringLiteral("set_measure_offset"));
    // Guarded in the same way, since the page may be deleted when it closes.
    QPointer<D9TransmitterMeasureOffsetPage> offsets
        = qobject_cast<D9TransmitterMeasureOffsetPage*>(panel->currentSubPage());
    ASSERT_FALSE(offsets.isNull());
    // A text in the row means the device's present offset has arrived. Only then is a new value
    // entered, so that this answer cannot come after it.
    ASSERT_TRUE(waitUntil([&] { return !offsets->text(D9TransmitterMeasureOffsetPage::Voltage).isEmpty(); }))
        << "the device answered the offset query";
    offsets->setRow(D9TransmitterMeasureOffsetPage::Voltage, true, QStringLiteral("0.25"));
    offsets->onConfirm();
    // Closed means either deleted or no longer the panel's current page. The order of the two
    // tests keeps the pointer from being compared after deletion.
    ASSERT_TRUE(waitUntil([&] { return !offsets || panel->currentSubPage() != offsets.data(); }));
}

TEST_F(MainRoad, TemperaturePanelsOpenFromHomeFollowTheDeviceSetTheIntervalMarkAndExport)
{
    RoadWalker& w = *makeWalker();
    // The steps are joined with &&, so a failed one keeps the later ones from running and error()
    // still tells about it.
    ASSERT_TRUE(w.start() && w.passSplash() && w.signIn()) << w.error().toStdString();
    // One round of the test: the device to open, the family its panel must have and the path its
    // marks are posted to.
    struct Road {
        const char* device;
        const PanelFamily* family;
        std::string signPath;
    };
    const Road roads[] {
        { "E6A1000001", &TemperatureCollect::tempHumidityFamily(), "/v2/tandh/sign" },
        { "E5A1000001", &TemperatureCollect::twoChannelFamily(), "/v2/temp2/sign" },
    };
    for (const Road& r : roads) {
        SCOPED_TRACE(r.device);
        // The walker goes on with the same signed-in application; only the device to look for on
        // the home page changes.
        w.chooseDevice(QString::fromLatin1(r.device));
        ASSERT_TRUE(w.seeLiveHome()) << w.error().toStdString();
        ASSERT_TRUE(w.openPanel()) << w.error().toStdString();
        MeasuringPanelView* panel = w.panel();
        // Compares addresses: a family is one shared object, so the panel must use the very same
        // one and not an equal copy.
        ASSERT_EQ(&panel->family(), r.family);
        auto* cards = panel->findChild<TemperatureCollectMeasurementCards*>();
        ASSERT_NE(cards, nullptr);
        // "--" stands where there is no value yet. The wait ends with the first value that came
        // from the simulator.
        EXPECT_TRUE(waitUntil([&] { return cards->card(0)->valueText(0) != "--"; }));
        ASSERT_TRUE(w.changeSamplingInterval()) << w.error().toStdString();
        ASSERT_TRUE(w.markReading()) << w.error().toStdString();
        std::vector<nlohmann::json> signs;
        // The two devices have different paths, so an entry cannot be left over from the round
        // before.
        ASSERT_TRUE(waitUntil([&] { return !(signs = requestsTo(r.signPath)).empty(); }))
            << service.output().toStdString();
        EXPECT_EQ(signs.back().value("status", 0), 200);
        EXPECT_EQ(signs.back()["json"].value("sign", ""), "demo mark");
        QList<QByteArray> lines;
        ASSERT_NO_FATAL_FAILURE(exportLines(w, lines));
        // The expected header comes from the family itself, which ties the file's columns to the
        // panel that was opened.
        EXPECT_EQ(lines[0], r.family->csvHeader({}).join(QLatin1Char(',')).toUtf8())
            << "the family's columns";
        EXPECT_TRUE(lines[1].contains(r.device));
        // The next round looks for its device on the home page and has to start from there.
        ASSERT_TRUE(w.backHome()) << w.error().toStdString();
    }
}

// Both multimeters from the home page: a gear change the device follows, the
// interval, a mark at the stand-in and the export; on the colour-screen meter
// also its tabs, the signal source and the PWM driven on the simulated device.
TEST_F(MainRoad, TheMultimetersFromHomeShiftGearMarkExportAndDriveTheirFunctions)
{
    RoadWalker& w = *makeWalker();
    ASSERT_TRUE(w.start() && w.passSplash() && w.signIn()) << w.error().toStdString();
    auto* mqtt = Registry::instance().find<MqttMessageService>();
    ASSERT_NE(mqtt, nullptr);
    // A gear not yet in use; the dialog names it, the device switches to it.
    const int gear = 4;
    // Both models share one sign-in. The steps up to the export are the same; the tabs follow for
    // the colour-screen model only.
    for (const Multimeter::Model model : { Multimeter::Model::NoLcd, Multimeter::Model::ColourScreen }) {
        const bool h5 = model == Multimeter::Model::ColourScreen;
        const QString id = h5 ? QStringLiteral("H5A1000001") : QStringLiteral("H4A1000001");
        SCOPED_TRACE(id.toStdString());
        w.chooseDevice(id);
        ASSERT_TRUE(w.seeLiveHome()) << w.error().toStdString();
        ASSERT_TRUE(w.openPanel()) << w.error().toStdString();
        MeasuringPanelView* panel = w.panel();
        ASSERT_EQ(&panel->family(), &Multimeter::family(model));

        // The two panels offer the gear change through buttons of different names.
        auto* gearButton
            = panel->findChild<QPushButton*>(h5 ? QStringLiteral("shiftGear") : QStringLiteral("gearTile"));
        ASSERT_NE(gearButton, nullptr);
        gearButton->click();
        MultimeterGearDialog* dialog = nullptr;
        ASSERT_TRUE(waitUntil([&] {
            // The assignment inside the condition leaves the visible dialog in the variable when
            // the search succeeds. A hidden one is passed over.
            for (QWidget* t : QApplication::topLevelWidgets())
                if ((dialog = qobject_cast<MultimeterGearDialog*>(t)) && dialog->isVisible())
                    return true;
            return false;
        }));
        ASSERT_NE(dialog->gearButton(gear), nullptr);
        // The dialog only sends the choice. The change is believed when the panel's core reports
        // the gear, which is waited for next.
        dialog->gearButton(gear)->click();
        EXPECT_TRUE(waitUntil([&] { return Multimeter::currentGear(panel->core()) == gear; }))
            << "the device did not follow the gear";

        ASSERT_TRUE(w.changeSamplingInterval()) << w.error().toStdString();
        ASSERT_TRUE(w.markReading()) << w.error().toStdString();
        std::vector<nlohmann::json> signs;
        // Both meters post to the same path, so in the second round the list already holds the
        // first meter's mark. The wait therefore looks at the device id of the last entry and not
        // just for any entry.
        ASSERT_TRUE(waitUntil([&] {
            signs = requestsTo("/v2/multimeter/sign");
            return !signs.empty() && signs.back()["json"].value("device_id", "") == id.toStdString();
        })) << service.output().toStdString();
        EXPECT_EQ(signs.back().value("status", 0), 200);
        EXPECT_EQ(signs.back()["json"].value("sign", ""), "demo mark");
        QList<QByteArray> lines;
        ASSERT_NO_FATAL_FAILURE(exportLines(w, lines));
        EXPECT_EQ(lines[0], panel->family().csvHeader({}).join(QLatin1Char(',')).toUtf8());
        EXPECT_TRUE(lines[1].contains(id.toUtf8()));

        if (h5) {
            MultimeterColorscreenPanelDesktopPage* page = nullptr;
            // Climbs from the panel through its parents until the page that holds the tabs is
            // found. The loop ends with null if no such page is above it.
            for (QWidget* p = panel; p && !page; p = p->parentWidget())
                page = qobject_cast<MultimeterColorscreenPanelDesktopPage*>(p);
            ASSERT_NE(page, nullptr);
            // Counted before the tabs are changed, for the comparison after the way back.
            const size_t buffered = panel->core().measurements().size();

            // The CAN tab puts the device into its CAN function; its page comes and goes with the tab.
            page->tabButton(2)->click();
            // The body is fetched anew on each try, because it changes with the tab. The cast is
            // null as long as another body is shown.
            ASSERT_TRUE(waitUntil([&] {
                auto* can = qobject_cast<CanPanelDesktopPage*>(page->currentBody());
                return can && can->isVisible();
            }));

            // The signal source: the device reports its output, then a step of 0.1 V.
            std::optional<qint64> reported;
            // Listens before the tab is opened, since the report comes in answer to the query the
            // tab sends. The stream carries other kinds of readings too, and the cast leaves them
            // out.
            Subscription reports = mqtt->getDeviceStream(id)->listen([&](const MeasurementPtr& r) {
                if (auto* s = dynamic_cast<const DCSignalSourceMeasurement*>(r.get()))
                    reported = s->voltageRaw;
            });
            page->tabButton(3)->click();
            ASSERT_EQ(page->currentTabIndex(), 3);
            ASSERT_TRUE(waitUntil([&] { return reported.has_value(); })) << "no report at the tab's query";
            auto* signal = qobject_cast<MultimeterSignalSourceTab*>(page->currentBody());
            ASSERT_NE(signal, nullptr);
            SignalSourceController& source = page->signalSource();
            // The step must be possible from whatever output the device reported: one up, or one
            // down when it already stands at the maximum. A click on plus at the limit would have
            // nothing to change.
            const bool up = source.voltageTenths() < SignalSourceController::kMaxVoltageTenths;
            (up ? signal->card(SignalSourceController::Quantity::Voltage)->plusButton()
                : signal->card(SignalSourceController::Quantity::Voltage)->minusButton())
                ->click();
            // Read after the click, so this is the value the controller has set, in the same
            // tenths the device reports.
            const int wanted = source.voltageTenths();
            EXPECT_TRUE(waitUntil([&] { return reported == wanted; }))
                << "the device did not take " << wanted;
            // One click makes one entry, so the device's report of the new value was not counted
            // as another step.
            EXPECT_EQ(source.historyCount(), 1);

            // The PWM: one hertz more, read back from the device.
            std::optional<int> frequency;
            // Parameters come on a stream of their own, apart from the readings. Again the
            // listener is there before the tab sends its query.
            Subscription params = mqtt->getParameterStream(id)->listen([&](const QVariantMap& m) {
                if (m.value(QStringLiteral("type")) == QLatin1String("pwmParams"))
                    frequency = m.value(QStringLiteral("frequency")).toInt();
            });
            page->tabButton(4)->click();
            ASSERT_TRUE(waitUntil([&] { return frequency.has_value(); }))
                << "no PWM settings at the tab's query";
            auto* pwmTab = qobject_cast<MultimeterPwmTab*>(page->currentBody());
            ASSERT_NE(pwmTab, nullptr);
            // Read once the device's settings have arrived, so that the step starts from the
            // reported frequency.
            const int before = page->pwm().frequency();
            pwmTab->card(PwmController::Output::Frequency)->plusButton()->click();
            // Forgets what was reported before the step. The value compared below must come from a
            // later reply, which the query button asks for.
            frequency.reset();
            pwmTab->toolButton(QStringLiteral("query_params"))->click();
            EXPECT_TRUE(waitUntil([&] { return frequency == before + 1; }))
                << "the device did not take " << before + 1 << " Hz";

            // Back on the multimeter tab, the readings are still there.
            page->tabButton(0)->click();
            ASSERT_TRUE(waitUntil([&] { return panel->isVisible(); }));
            // Asks for at least one reading if there were any before, and not for the same number:
            // min(buffered, 1) is 1 for a filled buffer and 0 for an empty one.
            EXPECT_GE(panel->core().measurements().size(), std::min<size_t>(buffered, 1));
        }
        ASSERT_TRUE(w.backHome()) << w.error().toStdString();
    }
}

// The demo's walker as its own program, as scripts/demo runs it: the carousel
// comes over checked HTTPS from a web host of its own, and the program's exit
// closes those connections while the TLS backend is still there.
TEST_F(MainRoad, TheDemoWalkProgramTakesTheCarouselOverHttpsAndEndsWithoutATlsFailure)
{
    const QString packaged = QStringLiteral(CORVANE_TEST_SOURCE_DIR "/assets/images");
    testsupport::FakeServiceFixture web(
        { .tls = true, .installApiService = false, .imagesDir = packaged.toStdString() });
    // A copy of this process's environment, so the settings file, keychain name and documents
    // folder of the set-up reach the program. Only the web host is replaced, and only for the
    // program.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("CORVANE_WEB_HOST"), QStringLiteral("127.0.0.1:%1").arg(web.port()));
    // The server's certificate is its own, so the program must be told to accept it as an
    // authority for the HTTPS check to pass.
    env.insert(QStringLiteral("CORVANE_WEB_CA_FILE"), web.certificateFile());
    QProcess walk;
    walk.setProcessEnvironment(env);
    // One stream for both outputs, so that the failure messages and the search at the end see
    // everything the program wrote.
    walk.setProcessChannelMode(QProcess::MergedChannels);
    walk.start(QStringLiteral(CORVANE_TEST_BINARY_DIR "/tools/demo_walk/demo_walk"),
        { QStringLiteral("--phone"), phone, QStringLiteral("--password"), password,
            QStringLiteral("--service"), service.baseUrl(), QStringLiteral("--broker-port"),
            QString::number(broker->port()) });
    // Also false when the program could not be started at all, not only when the 90 seconds run
    // out.
    ASSERT_TRUE(walk.waitForFinished(90000));
    const std::string output = walk.readAll().toStdString();
    // Checked before the exit code, which has a meaning only after a normal exit and not after a
    // crash.
    ASSERT_EQ(walk.exitStatus(), QProcess::NormalExit) << output;
    EXPECT_EQ(walk.exitCode(), 0) << output;
    // The downloaded files must match the packaged ones byte for byte, which a cut-off download or
    // an error page saved as an image would not.
    for (const QString& name : ImageService::imageFileNames()) {
        QFile got(documents + QStringLiteral("/images/carousel/") + name);
        QFile want(packaged + QLatin1Char('/') + name);
        ASSERT_TRUE(got.open(QIODevice::ReadOnly)) << name.toStdString() << "\n" << output;
        ASSERT_TRUE(want.open(QIODevice::ReadOnly));
        EXPECT_EQ(got.readAll(), want.readAll()) << name.toStdString();
    }
    // The exit code can be 0 even if closing the connections went wrong, so the output is searched
    // as well. Any mention of the word fails the test.
    EXPECT_EQ(output.find("TLS"), std::string::npos) << output;
}

} // namespace main_road_test
