// The single-voltage panel against the device simulator on a real broker: the
// open commands and the outage values it answers, the sampling sheet's bytes
// with the reply and the time-out, the outage page's write, and the one query
// that leaving the other settings sends. A second broker client records what
// reaches the device.
#include "views/desktop/panels/panel_test_helpers.h"

#include "controllers/panel/families/single_voltage/single_voltage_collect_panel_logic.h"
#include "controllers/panel/template/measuring_panel_base.h"
#include "platform/registry.h"
#include "services/mqtt_message_service.h"
#include "support/coro.h"
#include "support/live_peers.h"
#include "support/toast_recorder.h"
#include "translations/app_translations.h"
#include "views/desktop/panels/measurement_panel_desktop_page.h"
#include "views/desktop/panels/single_voltage/single_voltage_collect_family.h"
#include "views/desktop/panels/single_voltage/single_voltage_collect_measurement_cards.h"
#include "views/desktop/panels/single_voltage/single_voltage_collect_panel_desktop_page.h"
#include "views/desktop/panels/single_voltage/single_voltage_outage_settings_page.h"
#include "widgets/panel/mark_note_dialog.h"
#include "widgets/panel/measuring_panel_view.h"
#include "widgets/panel/other_settings_page.h"
#include "widgets/panel/panel_family.h"
#include "widgets/panel/sampling_interval_sheet.h"
#include "widgets/toggle_switch.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolButton>

#include <gtest/gtest.h>

namespace single_voltage_panel_live_test
{

using namespace paneltest;
using testsupport::waitUntil;

namespace
{

// The first two characters of an id are its model code, "D3" or "A3", which picks the panel
// family. The same id also names the message stream, the recorded commands and the cached outage
// values, so a test has to use one id throughout.
const QString kPhone = QStringLiteral("13800000001");
const QString kD3 = QStringLiteral("D3A1000001");
const QString kA3 = QStringLiteral("A3A1000001");

using Command = testsupport::LivePeers::Command;

// Each test starts its own peers and then reads two growing logs: the commands that reached a
// device, and the toasts. Both fill asynchronously, so tests poll them with waitUntil instead of
// reading them right after an action.
class SingleVoltageLive : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The registry is emptied before the peers start because the tests build their
        // PageServices from it afterwards. A service left from an earlier test would otherwise be
        // picked up.
        Registry::resetInstance();
        AppTranslations::setLocale(QLocale(QStringLiteral("en_US")));
        testsupport::LivePeers::Options o;
        o.phone = kPhone;
        o.fakeService = true;
        o.devices = { kD3, kA3 };
        o.deviceClient = true;
        o.simulatorRate = 10;
        ASSERT_TRUE(peers.start(o)) << peers.error();
        // Until the service hears the simulator's D3.
        int seen = 0;
        // The listener writes to a local counter, so the handle is declared after it and destroyed
        // first. Only D3 is awaited here; a test on A3 has to wait for that device's own data. A
        // failed ASSERT in SetUp keeps the test body from running.
        Subscription s = peers.mqtt().getDeviceStream(kD3)->listen([&](const MeasurementPtr&) { ++seen; });
        ASSERT_TRUE(waitUntil([&] { return seen > 0; }));
    }
    void TearDown() override { Registry::resetInstance(); }

    // Filters a snapshot of the log and keeps its order, so index 0 is the first command with that
    // code since the peers started. Polling code has to call it again on each pass, because a
    // returned list does not grow.
    QList<Command> commandsOf(const QString& id, int code) const
    {
        QList<Command> out;
        for (const Command& c : peers.commandsTo(id))
            if (c.code == code)
                out << c;
        return out;
    }
    QList<int> codesSentTo(const QString& id) const
    {
        QList<int> out;
        for (const Command& c : peers.commandsTo(id))
            out << c.code;
        return out;
    }
    // Searches the whole recorded list, so an older toast with the same text satisfies it at once.
    // Clear toasts.toasts before the action when the text may have appeared already. It returns
    // false after the bound, and the caller has to assert on that.
    bool toastShown(const QString& text, std::chrono::milliseconds bound = std::chrono::seconds(8))
    {
        return waitUntil([&] { return toasts.texts().contains(text); }, bound);
    }
    // A failed ASSERT returns from this function only; the calling test is marked as failed but
    // runs on.
    void silence() { ASSERT_TRUE(simulator.control("silent all on")) << simulator.output().toStdString(); }

    testsupport::ToastRecorder toasts;
    testsupport::LivePeers peers;
    // Bound to an object inside peers, so it has to stay declared after it: members are
    // initialised in declaration order.
    testsupport::SimulatorProcess& simulator = peers.simulator();
};

}

TEST_F(SingleVoltageLive, OpeningQueriesTheDeviceAndShowsItsIntervalAndOutageValues)
{
    RecordingRouter router;
    MeasuringPanelView view(SingleVoltageCollect::family(QStringLiteral("A3")), dcDevice(kA3), nullptr,
        PageServices::fromRegistry());
    // Waits for at least two commands and then compares only the first two, so the order of the
    // opening queries is fixed while later traffic does not matter.
    ASSERT_TRUE(waitUntil([&] { return codesSentTo(kA3).size() >= 2; }));
    EXPECT_EQ(codesSentTo(kA3).mid(0, 2), (QList<int> { 0x1203, 0x1206 }));
    EXPECT_TRUE(commandsOf(kA3, 0x1203)[0].payload.isEmpty());
    EXPECT_TRUE(commandsOf(kA3, 0x1206)[0].payload.isEmpty());

    // The simulator starts with reporting on below 3 V and a 1 s interval.
    auto* cards = view.findChild<SingleVoltageCollectMeasurementCards*>();
    ASSERT_TRUE(waitUntil([&] { return cards->outageVoltageLine() == "Outage voltage: 3V"; }));
    EXPECT_EQ(cards->outageSwitchLine(), "Outage report: ON");
    EXPECT_TRUE(view.core().samplingIntervalReceived());
    EXPECT_TRUE(view.statusText().contains(QStringLiteral("1.0s"))) << view.statusText().toStdString();
    // The answer nobody asked for is cached without a toast.
    EXPECT_FALSE(toasts.texts().contains("已获取断电上报参数"));
    // A panel shows these cached values when it opens, before the device has answered, so an
    // answer has to be written back even when nobody asked for it.
    const auto cached = peers.storage().storage().getOutageParamsCache(kA3);
    ASSERT_TRUE(cached.has_value());
    EXPECT_EQ(cached->outageSwitch, 1);
    EXPECT_EQ(cached->outageVoltage, 3);
    // AC readings in volts.
    ASSERT_TRUE(waitUntil([&] { return !view.core().measurements().empty(); }));
    EXPECT_GT(SingleVoltageCollect::volts(*view.core().measurements().back().measurement), 200.0);
}

TEST_F(SingleVoltageLive, SheetSendsTheIntervalWithTwoFFAndTheDevicesReplyClosesIt)
{
    // The payload is the interval in tenths of a second as two big-endian bytes, then two FF
    // bytes. 2.5 s gives 25 = 0019, and 6000 s gives 60000 = EA60, which still fits 16 bits. The
    // outage write uses the same code 0x1201 with the halves swapped: FF FF first, then its own
    // two bytes.
    const SamplingCommand& cmd = SingleVoltageCollect::family(QStringLiteral("D3")).sampling;
    struct Case {
        const char* name;
        bool manual;
        double slider;
        const char* typed;
        const char* payload; // empty: refused
    } cases[] = {
        { "slider at 2.5 s", false, 2.5, "", "0019FFFF" },
        { "typed 6000 s", true, 0, "6000", "EA60FFFF" },
        { "typed 1 s", true, 0, "1", "000AFFFF" },
        { "typed 6001 s", true, 0, "6001", "" },
        { "typed 0 s", true, 0, "0", "" },
        { "typed nothing", true, 0, "", "" },
    };
    // The command log runs on across the cases, so this counts the accepted ones and sent - 1 is
    // the index of the current case's command.
    int sent = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        toasts.toasts.clear();
        QList<double> handedBack;
        auto* sheet = new SamplingIntervalSheet(cmd, 1.0, kD3, [&](double s) { handedBack << s; });
        // The sheet may be gone once the reply has closed it. The guarded pointer then reads null
        // and the delete below does nothing; if the sheet still exists, the delete frees it.
        QPointer<SamplingIntervalSheet> guard(sheet);
        sheet->show();
        if (c.manual) {
            sheet->setManualInput(true);
            sheet->textField()->setText(QString::fromLatin1(c.typed));
            // The slot is called directly after setText, so the case does not depend on which
            // signal of the field the sheet listens to.
            sheet->onTextChanged(QString::fromLatin1(c.typed));
        } else {
            sheet->onSliderChanged(c.slider);
        }
        sheet->onConfirm();
        // An empty payload marks an input that has to be refused before anything is sent: 0, 6001
        // and an empty field share one toast, and the sheet does not start waiting for a reply.
        if (!*c.payload) {
            EXPECT_EQ(toasts.texts(), QStringList { "Out of range: 1-6000 seconds" });
            EXPECT_FALSE(sheet->isWaiting());
            delete guard.data();
            continue;
        }
        ++sent;
        ASSERT_TRUE(waitUntil([&] { return commandsOf(kD3, 0x1201).size() >= sent; }));
        EXPECT_EQ(commandsOf(kD3, 0x1201)[sent - 1].payload.toHex().toUpper(), QByteArray(c.payload));
        // The simulator answers "setParamResult".
        ASSERT_TRUE(toastShown("Settings saved successfully"));
        // The callback has to have run exactly once by the time the success toast is seen, since
        // nothing waits between the two.
        ASSERT_EQ(handedBack.size(), 1);
        delete guard.data();
    }

    // A device that stays silent lets the sheet time out with its own toast.
    silence();
    // With the simulator silent, no reply can end the wait, only the sheet's own time-out, which
    // has to fall within the 8 s that toastShown allows. The sheet can live on the stack here
    // because no reply closes it.
    SamplingIntervalSheet sheet(cmd, 1.0, kD3, {});
    sheet.show();
    toasts.toasts.clear();
    sheet.onConfirm();
    ASSERT_TRUE(toastShown("Set timeout, please retry"));
    EXPECT_FALSE(sheet.isWaiting());
}

TEST_F(SingleVoltageLive, OutagePageWritesItsValuesAndLeavingTheSettingsQueriesOnce)
{
    MeasuringPanelView view(SingleVoltageCollect::family(QStringLiteral("D3")), dcDevice(kD3), nullptr,
        PageServices::fromRegistry());
    auto* cards = view.findChild<SingleVoltageCollectMeasurementCards*>();
    // The answer to the opening query has to be in before the baseline is taken; otherwise a late
    // one could be mistaken for the answer to the outage page's query.
    ASSERT_TRUE(waitUntil([&] { return cards->outageVoltageLine() == "Outage voltage: 3V"; }));
    const int queriesAtOpen = int(commandsOf(kD3, 0x1203).size());

    view.openOtherSettings();
    auto* settings = qobject_cast<OtherSettingsPage*>(view.currentSubPage());
    ASSERT_NE(settings, nullptr);
    settings->activate(QStringLiteral("set_outage_report"));
    auto* page = qobject_cast<SingleVoltageOutageSettingsPage*>(view.currentSubPage());
    ASSERT_NE(page, nullptr);
    // Opening queries; the answer fills the page.
    ASSERT_TRUE(toastShown("Device parameters received"));
    EXPECT_TRUE(page->switchOn());
    EXPECT_EQ(page->voltageField()->text(), "3");
    EXPECT_FALSE(toasts.texts().contains("已获取断电上报参数")) << "the panel did not ask";

    page->voltageField()->setText(QStringLiteral("4"));
    toasts.toasts.clear();
    page->onConfirm();
    ASSERT_TRUE(waitUntil([&] { return !commandsOf(kD3, 0x1201).isEmpty(); }));
    // FF FF fills the interval half, 01 is the switch, still on from the device's answer, and 04
    // is the voltage in whole volts.
    EXPECT_EQ(commandsOf(kD3, 0x1201)[0].payload, QByteArray::fromHex("FFFF0104"));
    ASSERT_TRUE(toastShown("Settings saved successfully"));
    ASSERT_TRUE(waitUntil([&] { return view.currentSubPage() == settings; })) << "the page closed";

    // Leaving the settings sends exactly one query; its answer reaches the
    // card with the refresh toast.
    const int before = int(commandsOf(kD3, 0x1203).size());
    // One query more than at opening is the outage page's own, so neither the write nor the
    // closing of the page sent another. With 1 query at opening, the count is 2 here and 3 after
    // the settings are left.
    EXPECT_EQ(before, queriesAtOpen + 1);
    settings->findChild<QToolButton*>(QStringLiteral("subPageBack"))->click();
    ASSERT_TRUE(toastShown("已获取断电上报参数"));
    // The card showed 3V at the start; 4V is the value just written, read back through the query.
    EXPECT_EQ(cards->outageVoltageLine(), "Outage voltage: 4V");
    EXPECT_EQ(int(commandsOf(kD3, 0x1203).size()), before + 1);
    EXPECT_EQ(toasts.texts().count("已获取断电上报参数"), 1);
}

TEST_F(SingleVoltageLive, OutagePageTimesOutWhenTheDeviceIsSilent)
{
    // Silenced before the page exists, so no answer to a query can overwrite the switch and the
    // voltage set below.
    silence();
    SingleVoltageOutageSettingsPage page(kA3, nullptr, PageServices::fromRegistry());
    page.switchBox()->setChecked(true);
    page.voltageField()->setText(QStringLiteral("4"));
    page.onConfirm();
    EXPECT_TRUE(page.isSaving());
    page.onConfirm(); // ignored while sending
    ASSERT_TRUE(toastShown("Operation timeout, please retry"));
    EXPECT_FALSE(page.isSaving());
    // Exactly one command after two confirms shows that the second was dropped, not queued until
    // the time-out.
    ASSERT_EQ(commandsOf(kA3, 0x1201).size(), 1);
    EXPECT_EQ(commandsOf(kA3, 0x1201)[0].payload, QByteArray::fromHex("FFFF0104"));
}

TEST_F(SingleVoltageLive, TheRouteOpensTheD3PanelWhoseMarkReachesTheStandInAndWhoseExportIsSaved)
{
    QTemporaryDir documents;
    qputenv("CORVANE_DOCUMENTS_DIR", documents.path().toUtf8());
    RecordingRouter router;
    // The page takes its device from the router's argument, which therefore has to be set before
    // the page is built. The comma in the name forces quoting in the exported file, as does the
    // one in the note further down.
    router.argument = QVariant::fromValue(dcDevice(kD3, QStringLiteral("Pump, west")));
    MeasurementPanelDesktopPage page(PageServices::fromRegistry());
    auto* d3 = qobject_cast<SingleVoltageCollectPanelDesktopPage*>(page.content());
    ASSERT_NE(d3, nullptr);
    MeasuringPanelView* view = d3->panel();
    // At least two readings are needed so that an unmarked one remains for the marked-only export
    // to leave out.
    ASSERT_TRUE(waitUntil([&] { return view->core().measurements().size() >= 2; }));

    view->actionButton(QStringLiteral("mark_measurement"))->click();
    MarkNoteDialog* dialog = nullptr;
    // The dialog is a top-level window, so it is searched for among the application's windows.
    // This works only because click() returns while the dialog is still open.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* d = qobject_cast<MarkNoteDialog*>(w); d && d->isVisible())
            dialog = d;
    ASSERT_NE(dialog, nullptr);
    const qsizetype shown = view->core().measurements().size();
    const auto* target
        = dynamic_cast<const SingleVoltageMeasurement*>(view->core().measurements().back().measurement.get());
    ASSERT_NE(target, nullptr);
    // Copied now, while the dialog holds the buffer still, because both the request and the
    // exported row are compared with it later.
    const qint64 millivolts = target->voltageValue;
    // Readings arriving while the note dialog is open are dropped.
    int arrived = 0;
    // This second listener proves that readings kept coming. Without it, an unchanged buffer size
    // could just mean that the device sent nothing.
    Subscription counting
        = peers.mqtt().getDeviceStream(kD3)->listen([&](const MeasurementPtr&) { ++arrived; });
    ASSERT_TRUE(waitUntil([&] { return arrived >= 2; }));
    EXPECT_EQ(view->core().measurements().size(), size_t(shown));
    dialog->noteField()->setText(QStringLiteral("door, open"));
    dialog->findChild<QPushButton*>(QStringLiteral("confirmButton"))->click();
    ASSERT_TRUE(toastShown("Marked"));
    ASSERT_TRUE(waitUntil([&] { return peers.fake().lastRequest("/v2/d3/sign").has_value(); }));
    // Comparing the dumped text also fixes the order of the keys and shows that the voltage goes
    // out as a whole number of millivolts, such as 12345, not 12.345.
    EXPECT_EQ(peers.fake().lastRequest("/v2/d3/sign")->json.dump(),
        QStringLiteral(R"({"device_id":"D3A1000001","voltage":%1,"sign":"door, open"})")
            .arg(millivolts)
            .toStdString());
    EXPECT_EQ(peers.fake().lastRequest("/v2/d3/sign")->status, 200);

    // Only the marked entry is exported while the list shows marked ones only.
    view->core().setSettings(view->core().settings().copyWith({ .listOnlyMarked = true }));
    view->actionButton(QStringLiteral("save_to_file"))->click();
    const QDir folder(documents.filePath(QStringLiteral("csv_files/") + kD3));
    ASSERT_TRUE(waitUntil([&] { return folder.entryList({ QStringLiteral("*.csv") }).size() == 1; }));
    QFile csv(folder.filePath(folder.entryList({ QStringLiteral("*.csv") }).first()));
    ASSERT_TRUE(csv.open(QIODevice::ReadOnly));
    const QByteArray bytes = csv.readAll();
    EXPECT_TRUE(bytes.startsWith("\xEF\xBB\xBF")) << "a byte-order mark";
    const QStringList lines = QString::fromUtf8(bytes.mid(3)).split(QLatin1Char('\n'));
    ASSERT_EQ(lines.size(), 3); // header, the marked row, the empty rest after the last line feed
    EXPECT_EQ(lines[0], QStringLiteral("Time,Voltage(V),Device ID,Device Name,Is marked,Remarks"));
    // Only the end of the row is compared, since it starts with a time. The file has three
    // decimals whatever the size of the value: 12345 mV becomes 12.345 and 5000 mV becomes 5.000.
    EXPECT_TRUE(lines[1].endsWith(QStringLiteral(",%1,D3A1000001,\"Pump, west\",Yes,\"door, open\"")
                                      .arg(QString::number(double(millivolts) / 1000, 'f', 3))))
        << lines[1].toStdString();
    // The variable belongs to the whole process, so later tests would otherwise inherit a folder
    // that is removed with this test.
    qunsetenv("CORVANE_DOCUMENTS_DIR");
}

} // namespace single_voltage_panel_live_test
