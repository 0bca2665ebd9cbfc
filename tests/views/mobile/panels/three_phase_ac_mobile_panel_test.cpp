// The A8's phone panel as real widgets on a 375 × 812 screen: readings
// through a real broker from a device client, the device simulator answering
// the energy reset, the service stand-in's daily energy. The switch's three
// views and the energy view's periods, where currents turn kA and powers kW,
// the "--" cells and the limit lines, the 1001st reading and the 100 ms
// debounce, three charts of three phases, the list and full screen, the
// energy reset's answer, time-out and late answer.
#include "views/desktop/panels/panel_test_helpers.h"

#include "controllers/panel/families/three_phase_ac/three_phase_ac_collect_panel_logic.h"
#include "controllers/panel/template/measuring_panel_base.h"
#include "controllers/panel/template/redraw_throttle.h"
#include "models/ac_measurements.h"
#include "platform/orientation.h"
#include "platform/registry.h"
#include "platform/screen_util.h"
#include "support/limit_channel.h"
#include "support/live_peers.h"
#include "support/manual_clock.h"
#include "support/toast_recorder.h"
#include "translations/app_translations.h"
#include "views/mobile/panels/ac_shared/current_transformer_mobile_page.h"
#include "views/mobile/panels/measurement_panel_mobile_page.h"
#include "views/mobile/panels/three_phase_ac/three_phase_ac_collect_panel_mobile_page.h"
#include "widgets/chart/time_series_chart.h"
#include "widgets/panel/command_confirm_dialog.h"
#include "widgets/panel/mark_note_dialog.h"
#include "widgets/panel/mobile_file_sheet.h"
#include "widgets/panel/mobile_other_settings_page.h"
#include "widgets/panel/mobile_panel_cards.h"
#include "widgets/panel/mobile_panel_chart.h"
#include "widgets/panel/mobile_panel_list.h"
#include "widgets/panel/mobile_panel_view.h"
#include "widgets/panel/mobile_save_dialog.h"
#include "widgets/panel/reading_table_model.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QFontMetrics>
#include <QHash>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace three_phase_ac_mobile_panel_test
{

using namespace paneltest;
using namespace ThreePhaseACCollect;
using testsupport::waitUntil;

namespace
{

const QString kA8 = QStringLiteral("A8A1000001");

void put(QByteArray& b, quint32 v, int size)
{
    for (int i = size - 1; i >= 0; --i)
        b.append(char((v >> (8 * i)) & 0xFF));
}

// An A8 measurement frame's payload: the counters, then per phase its two
// energies and voltage, current, active, reactive power and power factor,
// then the frequency.
struct Frame {
    quint32 volts = 2301; // 0.1 V, every phase
    quint32 amps = 1500; // mA, phase A; B and C 2000
    quint32 watts = 9999; // 0.1 W, phase A and the total
    QByteArray payload() const
    {
        QByteArray b;
        for (quint32 v : { 13596u, 234u, watts, 1485u, 12345u, 200u })
            put(b, v, 4);
        for (int p = 0; p < 3; ++p) {
            if (p > 0) {
                put(b, 1250, 4);
                put(b, 30, 4);
            }
            put(b, volts, 2);
            put(b, p == 0 ? amps : 2000, 4);
            put(b, p == 0 ? watts : 500, 4);
            put(b, 150, 4);
            put(b, 985, 2);
        }
        put(b, 5000, 2);
        return b;
    }
};

MeasurementPtr reading(qint64 volts)
{
    ThreePhaseACFields f;
    f.acav = volts;
    f.acpl = 5000;
    return std::make_shared<ThreePhaseACMeasurement>(kA8, QDateTime::currentDateTime(), f);
}

void tap(QAbstractButton* b)
{
    ASSERT_NE(b, nullptr);
    ASSERT_TRUE(b->isVisible());
    QTest::mouseClick(b, Qt::LeftButton);
}

// The ground (the commonest colour) and the ink (the one farthest from it)
// of a widget's place on a grab of the page.
std::pair<QColor, QColor> groundAndInk(const QImage& shot, const QWidget* page, const QWidget* w)
{
    const QRect box(w->mapTo(page, QPoint()), w->size());
    QHash<QRgb, int> count;
    for (int y = box.top(); y <= box.bottom(); ++y)
        for (int x = box.left(); x <= box.right(); ++x)
            ++count[shot.pixel(x, y)];
    QRgb ground = 0;
    int most = -1;
    for (auto it = count.cbegin(); it != count.cend(); ++it)
        if (it.value() > most)
            most = it.value(), ground = it.key();
    QRgb ink = ground;
    int far = -1;
    for (auto it = count.cbegin(); it != count.cend(); ++it) {
        const int d = std::abs(qRed(it.key()) - qRed(ground)) + std::abs(qGreen(it.key()) - qGreen(ground))
            + std::abs(qBlue(it.key()) - qBlue(ground));
        if (d > far)
            far = d, ink = it.key();
    }
    return { QColor(ground), QColor(ink) };
}

int distance(const QColor& a, const QColor& b)
{
    return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue());
}

class ThreePhaseACMobilePanel : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Registry::resetInstance();
        AppTranslations::setLocale(QLocale(QStringLiteral("en_US")));
        ScreenUtil::setScreenSize(QSize(375, 812));
        Orientation::resetForTesting();
    }
    void TearDown() override
    {
        Orientation::resetForTesting();
        Registry::resetInstance();
    }
    void startPeers(bool simulator = false, bool service = false)
    {
        testsupport::LivePeers::Options o;
        o.devices = { kA8 };
        o.deviceClient = true;
        o.fakeService = service;
        if (simulator)
            o.simulatorRate = 0.2;
        ASSERT_TRUE(peers.start(o)) << peers.error();
    }
    std::unique_ptr<ThreePhaseACCollectPanelMobilePage> open(const DeviceModel& device)
    {
        auto page = std::make_unique<ThreePhaseACCollectPanelMobilePage>(
            device, nullptr, PageServices::fromRegistry());
        page->resize(375, 812);
        page->show();
        return page;
    }
    static QString valueOf(const MobilePanelCard* card) { return card->valueText() + ' ' + card->unitText(); }

    testsupport::LivePeers peers;
    testsupport::ToastRecorder toasts;
    RecordingRouter router;
};

}

// The route opens the page for an A8 and no placeholder.
TEST_F(ThreePhaseACMobilePanel, TheRouteOpensThePhonePanelOfAnA8)
{
    router.argument = QVariant::fromValue(dcDevice(kA8, QStringLiteral("Bench A8")));
    MeasurementPanelMobilePage route(PageServices {});
    EXPECT_EQ(route.panelName(), "ThreePhaseACCollectPanelMobilePage");
    auto* page = qobject_cast<ThreePhaseACCollectPanelMobilePage*>(route.content());
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->core()->platform(), PanelPlatform::Mobile);
}

// Readings through the broker: the current turns kA and the power kW at a
// thousand, each view shows its texts, and the limits read without a unit.
TEST_F(ThreePhaseACMobilePanel, TheViewsShowEachReadingAndSwitchToKiloAtAThousand)
{
    startPeers();
    const QList<ExceedLimitChannel> limits {
        testsupport::limitChannel(QStringLiteral("A相电流"), true, 2'000'000'000'000, false, 0),
        testsupport::limitChannel(QStringLiteral("A相功率"), true, 1'500'000, false, 0),
    };
    auto page = open(testsupport::deviceWithLimits(kA8, {}, limits));
    MobilePanelCards* cards = page->cards();
    ASSERT_NE(cards, nullptr);
    // Before any reading: the empty cards, and dashes with their units.
    EXPECT_EQ(cards->card(0, 0)->lineTexts(), (QStringList { "No data" }));
    EXPECT_EQ(cards->card(0, 0)->labelText(), "Phase A Voltage");
    tap(cards->tabButtons().value(PowerView));
    EXPECT_EQ(
        cards->card(1, 0)->barTexts(), (QStringList { "-- W", "↑ 1.500 kW", "Disabled", "-- Var", "--" }));
    EXPECT_EQ(cards->card(4, 0)->barTexts(), (QStringList { "-- W", "-- Var", "" }));

    struct Case {
        Frame frame;
        const char* current;
        const char* power;
        bool over; // the power above its 1500 W
    };
    const QList<Case> cases {
        { Frame { 2301, 999'900, 9'999 }, "999.9 A", "999.9 W", false },
        { Frame { 2301, 1'000'000, 10'000 }, "1.000 kA", "1.000 kW", false },
        { Frame { 99, 10'000'000, 100'000 }, "10.00 kA", "10.00 kW", true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.current);
        QSignalSpy redrawn(page->view(), &MobilePanelView::redrawn);
        ASSERT_TRUE(peers.reply(kA8, 0x0F05, c.frame.payload()));
        ASSERT_TRUE(redrawn.wait(3000));
        tap(cards->tabButtons().value(ElectricalView));
        EXPECT_EQ(valueOf(cards->card(0, 1)), QLatin1String(c.current));
        // A limit of 2000 A carries its unit: a bare "2.000" beside 999.9 A reads as one the value is over.
        EXPECT_EQ(cards->card(0, 1)->upperText(), "2.000 kA");
        EXPECT_EQ(cards->card(0, 1)->lowerText(), "Disabled");
        EXPECT_EQ(cards->card(0, 1)->badgeText(), "A");
        EXPECT_EQ(valueOf(cards->card(0, 0)), c.frame.volts == 99 ? "9.900 V" : "230.1 V");
        EXPECT_EQ(cards->card(3, 0)->barTexts(), (QStringList { "50.00 Hz" }));
        EXPECT_FALSE(cards->card(3, 1)->isVisible());
        tap(cards->tabButtons().value(PowerView));
        const QStringList phaseA = cards->card(1, 0)->barTexts();
        ASSERT_EQ(phaseA.size(), 5);
        EXPECT_EQ(phaseA[0], QLatin1String(c.power));
        EXPECT_EQ(cards->card(1, 0)->cell().columns[0].over, c.over);
        EXPECT_EQ(phaseA.mid(3), (QStringList { "15.00 Var", "0.985" }));
        EXPECT_EQ(cards->card(4, 0)->barTexts().value(0), QLatin1String(c.power));
        // With CORVANE_SHOTS_DIR set, the power view with its limit line is kept there to look at.
        if (const QString shots = qEnvironmentVariable("CORVANE_SHOTS_DIR"); !shots.isEmpty())
            page->grab().save(
                shots + QStringLiteral("/three_phase_ac_power_limits_%1.png").arg(c.frame.watts));
    }
    // Over its limit: the power lines' labels in one column of 60 under the
    // heading's empty one, the crossed side yellow, the other white at 70 %.
    const QImage shot = page->grab().toImage();
    QLabel *label = nullptr, *value = nullptr, *crossed = nullptr, *held = nullptr;
    for (QLabel* l : cards->card(1, 0)->findChildren<QLabel*>()) {
        if (l->text() == QLatin1String("Phase A"))
            label = l;
        else if (l->text() == QLatin1String("10.00 kW"))
            value = l;
        else if (l->text().startsWith(QStringLiteral("↑")))
            crossed = l;
        else if (l->text() == QLatin1String("Disabled"))
            held = l;
    }
    ASSERT_TRUE(label && value && crossed && held);
    EXPECT_EQ(label->width(), 60);
    QLabel* title = nullptr;
    for (QLabel* l : cards->card(0, 0)->findChildren<QLabel*>())
        if (l->text() == QLatin1String("Active"))
            title = l;
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->mapTo(page.get(), QPoint()).x(), value->mapTo(page.get(), QPoint()).x());
    const auto [crossedGround, crossedInk] = groundAndInk(shot, page.get(), crossed);
    EXPECT_LE(distance(crossedInk, QColor(0xFF, 0xEB, 0x3B)), 6) << crossedInk.name().toStdString();
    const auto [ground, ink] = groundAndInk(shot, page.get(), held);
    const auto faded = [](int under) { return int(std::lround(under + 0.7 * (255 - under))); };
    const QColor expected(faded(ground.red()), faded(ground.green()), faded(ground.blue()));
    EXPECT_LE(distance(ink, expected), 6)
        << ink.name().toStdString() << " for " << expected.name().toStdString();
}

// At 375 every view stays on the screen, the power view's limit line too
// (its lower part under the upper where the column is narrow), and each
// tab's word is whole in bold while it is the selected one.
TEST_F(ThreePhaseACMobilePanel, EveryViewKeepsToTheScreenAndTheSelectedTabsWordIsWhole)
{
    const QList<ExceedLimitChannel> limits {
        testsupport::limitChannel(QStringLiteral("A相功率"), true, 1'500'000, false, 0),
    };
    auto page = open(testsupport::deviceWithLimits(kA8, {}, limits));
    ThreePhaseACFields f;
    f.acayggl = 9999, f.acac = 1500000;
    page->core()->acceptReading(
        std::make_shared<ThreePhaseACMeasurement>(kA8, QDateTime::currentDateTime(), f));
    emit page->core()->throttle().redraw();
    MobilePanelCards* cards = page->cards();
    ASSERT_NE(cards, nullptr);
    for (int view : { ElectricalView, PowerView, EnergyView }) {
        SCOPED_TRACE(view);
        QAbstractButton* tab = cards->tabButtons().value(view);
        tap(tab);
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
        QStringList outside;
        for (const QLabel* l : page->findChildren<QLabel*>())
            if (l->isVisibleTo(page.get()) && !l->text().isEmpty()
                && l->mapTo(page.get(), QPoint(l->width(), 0)).x() > 375)
                outside << l->text();
        EXPECT_TRUE(outside.isEmpty()) << outside.join(" | ").toStdString();
        EXPECT_LE(page->view()->hideStrip()->width(), 375);
        QFont bold = tab->font();
        bold.setBold(true);
        const int normal = tab->fontMetrics().horizontalAdvance(tab->text());
        // Its padding beside the word, as unselected, and the word in bold.
        EXPECT_GE(tab->width(),
            tab->sizeHint().width() - normal + QFontMetrics(bold).horizontalAdvance(tab->text()))
            << tab->text().toStdString();
    }
    tap(cards->tabButtons().value(PowerView));
    EXPECT_EQ(cards->card(1, 0)->barTexts(),
        (QStringList { "999.9 W", "↑ 1.500 kW", "Disabled", "0.000 Var", "0.000" }));
}

// The stand-in's daily energy in the energy view: the swap button steps
// meter totals, yesterday, today and back to the totals.
TEST_F(ThreePhaseACMobilePanel, TheEnergySwapStepsThroughThePeriodsAndBack)
{
    startPeers(false, true);
    auto page = open(dcDevice(kA8, QStringLiteral("Bench A8")));
    ASSERT_TRUE(waitUntil([&] { return page->core()->dailyEnergy().yesterday.has_value(); }));
    MobilePanelCards* cards = page->cards();
    tap(cards->tabButtons().value(EnergyView));
    struct Step {
        const char* titles;
        const char* phaseB;
    };
    const QList<Step> steps {
        { "Active Energy|Reactive Energy", "-- kWh|-- kVarh" },
        { "Yesterday Active|Yesterday Reactive", "12.0 kWh|0.9 kVarh" },
        { "Today Active|Today Reactive", "4.0 kWh|0.3 kVarh" },
        { "Active Energy|Reactive Energy", "-- kWh|-- kVarh" },
    };
    for (qsizetype i = 0; i < steps.size(); ++i) {
        SCOPED_TRACE(i);
        if (i > 0)
            tap(cards->card(0, 0)->cycleButton());
        EXPECT_EQ(page->energyPeriod(), i % kEnergyPeriods);
        EXPECT_EQ(cards->card(0, 0)->barTexts().join('|'), QLatin1String(steps[i].titles));
        EXPECT_EQ(cards->card(2, 0)->barTexts().join('|'), QLatin1String(steps[i].phaseB));
    }
}

// 1001 readings 50 ms apart: the oldest goes, nothing redraws during the
// burst, one redraw 100 ms after the last, and the views show the newest.
TEST_F(ThreePhaseACMobilePanel, The1001stReadingDropsTheOldestAndTheBurstRedrawsOnceAfterItsLast)
{
    auto page = open(dcDevice(kA8, QStringLiteral("Bench A8")));
    MeasuringPanelBase* core = page->core();
    qint64 now = 100000;
    auto owner = std::make_unique<testsupport::ManualClock>(&now);
    testsupport::ManualClock* clock = owner.get();
    core->throttle().setClock(std::move(owner));
    QList<qint64> redraws;
    QObject::connect(page->view(), &MobilePanelView::redrawn, [&] { redraws << now - 100000; });
    for (int i = 0; i <= 1000; ++i) {
        clock->advanceTo(100000 + i * 50);
        core->acceptReading(reading(2000 + i));
    }
    ASSERT_EQ(core->measurements().size(), 1000u);
    const auto volts = [](const MarkedMeasurement& e) {
        return static_cast<const ThreePhaseACMeasurement&>(*e.measurement).acav;
    };
    EXPECT_EQ(volts(core->measurements().front()), 2001);
    EXPECT_EQ(volts(core->measurements().back()), 3000);
    EXPECT_TRUE(redraws.isEmpty());
    clock->advanceTo(100000 + 50000 + 99);
    EXPECT_TRUE(redraws.isEmpty());
    clock->advanceTo(100000 + 60000);
    EXPECT_EQ(redraws, (QList<qint64> { 50100 }));
    EXPECT_FALSE(core->throttle().hasPending());
    EXPECT_EQ(valueOf(page->cards()->card(0, 0)), "300.0 V");
    // Three charts of three phases, and the list's newest 200 rows.
    MobilePanelChart* chart = page->view()->chart();
    ASSERT_EQ(chart->charts().size(), 3);
    for (TimeSeriesChart* c : chart->charts()) {
        EXPECT_EQ(c->seriesCount(), 3);
        // Straight segments between the points, and the chart's own value range.
        EXPECT_EQ(c->options().curve, ChartOptions::Curve::Straight);
        EXPECT_FALSE(c->options().valueRange);
    }
    page->view()->selectView(1);
    EXPECT_EQ(page->view()->list()->model()->rowCount(), 200);
}

// The list, in the page and full screen, keeps the three-phase columns and
// the phone's empty text; leaving full screen keeps the list chosen.
TEST_F(ThreePhaseACMobilePanel, TheListShowsTheThreePhaseColumnsInThePageAndFullScreenAndEmptiesAtTheClear)
{
    auto page = open(dcDevice(kA8, QStringLiteral("Bench A8")));
    MobilePanelView* view = page->view();
    view->selectView(1);
    EXPECT_EQ(view->list()->emptyText()->text(), "No measurement data");
    page->core()->acceptReading(reading(2301));
    QSignalSpy redrawn(view, &MobilePanelView::redrawn);
    ASSERT_TRUE(redrawn.wait(3000));
    ReadingTableModel* model = view->list()->model();
    ASSERT_EQ(model->columnCount(), 30);
    EXPECT_EQ(model->headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(), "VA(V)");
    EXPECT_EQ(model->data(model->index(0, 1), Qt::DisplayRole).toString(), "230.1");
    EXPECT_EQ(model->copyToastKey(), "record_copied");
    tap(view->button(QStringLiteral("fullscreen")));
    EXPECT_TRUE(view->isFullscreen());
    EXPECT_TRUE(view->list()->isVisible());
    EXPECT_EQ(Orientation::current(), Orientation::Lock::Portrait);
    tap(view->button(QStringLiteral("exit_fullscreen@full")));
    EXPECT_EQ(Orientation::current(), Orientation::Lock::All);
    EXPECT_FALSE(view->isFullscreen());
    EXPECT_FALSE(view->showsWaveform());
    // Clearing empties the list at once, and the phone says so.
    toasts.toasts.clear();
    tap(view->button(QStringLiteral("clear_local_data")));
    EXPECT_EQ(model->rowCount(), 0);
    EXPECT_EQ(view->list()->emptyText()->text(), "No measurement data");
    EXPECT_TRUE(view->list()->emptyText()->isVisible());
    EXPECT_EQ(toasts.texts(), QStringList { "Local data cleared" });
}

// The phone list's header is made on the first drawing with rows and keeps
// that language after a switch until the other settings are handed back;
// its cells keep their columns' widths, the time on two lines in a row
// that holds both.
TEST_F(ThreePhaseACMobilePanel, TheListHeaderKeepsItsLanguageAndTheTimeWrapsWithinItsColumn)
{
    auto page = open(dcDevice(kA8, QStringLiteral("Bench A8")));
    MobilePanelView* view = page->view();
    view->selectView(1);
    const auto restore = qScopeGuard([] { AppTranslations::setLocale(QLocale(QStringLiteral("en_US"))); });
    ReadingTableModel* model = view->list()->model();
    const auto header
        = [&](int col) { return model->headerData(col, Qt::Horizontal, Qt::DisplayRole).toString(); };
    QSignalSpy redrawn(view, &MobilePanelView::redrawn);
    page->core()->acceptReading(reading(2301));
    ASSERT_TRUE(redrawn.wait(3000));
    ASSERT_EQ(model->rowCount(), 1);
    EXPECT_EQ(header(0), "Time");
    AppTranslations::setLocale(QLocale(QStringLiteral("zh_TW")));
    page->core()->acceptReading(reading(2302));
    ASSERT_TRUE(waitUntil([&] { return model->rowCount() == 2; }));
    EXPECT_EQ(header(0), "Time");
    EXPECT_EQ(header(29), "Remarks");

    // The time "yyyy-MM-dd HH:mm:ss" is wider than its column of 100: it
    // breaks at its blank, and the row is as high as its two lines.
    QTableView* table = view->list()->table();
    const QModelIndex time = model->index(0, 0);
    const QString text = time.data().toString();
    const QRect cell = table->visualRect(time);
    const QFontMetrics metrics(table->font());
    EXPECT_LT(cell.width(), metrics.horizontalAdvance(text)) << text.toStdString();
    EXPECT_TRUE(table->wordWrap());
    EXPECT_GE(cell.height(), 2 * metrics.lineSpacing()) << cell.height();

    tap(view->button(QStringLiteral("other_settings")));
    QPointer<MobileOtherSettingsPage> settings = page->findChild<MobileOtherSettingsPage*>();
    ASSERT_NE(settings, nullptr);
    QTest::keyClick(settings.data(), Qt::Key_Escape);
    QCoreApplication::processEvents();
    view->selectView(1);
    EXPECT_EQ(header(0), QString::fromUtf8("時間"));
    EXPECT_EQ(header(29), tr_("device_remarks"));
}

// The energy reset from the settings page: the simulator's answer closes it
// with the success toast; a silent meter leaves it with the time-out toast,
// and the answer that comes later still closes it as a success.
TEST_F(ThreePhaseACMobilePanel, TheEnergyResetTakesTheAnswerTheTimeOutAndTheLateAnswer)
{
    startPeers(true);
    auto page = open(dcDevice(kA8, QStringLiteral("Bench A8")));
    tap(page->view()->button(QStringLiteral("other_settings")));
    auto* settings = page->findChild<MobileOtherSettingsPage*>();
    ASSERT_NE(settings, nullptr);
    EXPECT_EQ(
        settings->entryKeys().mid(0, 2), (QStringList { "set_current_transformer", "reset_total_energy" }));
    const auto openReset = [&]() -> CommandConfirmDialog* {
        settings->rowButton(QStringLiteral("reset_total_energy"))->click();
        auto* dialog = page->findChild<CommandConfirmDialog*>(QStringLiteral("energyZeroConfirmDialog"));
        EXPECT_NE(dialog, nullptr);
        if (dialog) {
            EXPECT_TRUE(QTest::qWaitForWindowExposed(dialog));
        }
        return dialog;
    };
    struct Case {
        const char* name;
        bool silent;
    };
    for (const Case& c : { Case { "answered", false }, Case { "late", true } }) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(peers.simulator().control(
            QStringLiteral("silent %1 %2").arg(kA8, c.silent ? "on" : "off").toLatin1()));
        CommandConfirmDialog* dialog = openReset();
        ASSERT_NE(dialog, nullptr);
        EXPECT_LE(dialog->width(), 375);
        QSignalSpy accepted(dialog, &QDialog::accepted);
        toasts.toasts.clear();
        const qsizetype before = peers.payloadsTo(kA8, 0x0F07).size();
        auto* confirm = dialog->findChild<QPushButton*>(QStringLiteral("confirm"));
        tap(confirm);
        EXPECT_TRUE(dialog->isBusy());
        if (c.silent) {
            // The 5 s wait runs out: its toast, the dialog ready for another try.
            ASSERT_TRUE(waitUntil([&] { return !dialog->isBusy(); }, std::chrono::seconds(8)));
            EXPECT_EQ(toasts.texts(), QStringList { "Operation timeout, please retry" });
            EXPECT_EQ(accepted.size(), 0);
            EXPECT_TRUE(dialog->isVisible());
            // The meter's answer after the wait: still a success.
            ASSERT_TRUE(peers.reply(kA8, 0x0F08, QByteArray::fromHex("01")));
        }
        ASSERT_TRUE(waitUntil([&] { return accepted.size() == 1; }));
        EXPECT_TRUE(toasts.texts().contains("Energy reset successfully"));
        ASSERT_TRUE(peers.settle(kA8));
        const QList<QByteArray> sent = peers.payloadsTo(kA8, 0x0F07);
        ASSERT_EQ(sent.size(), before + 1);
        EXPECT_TRUE(sent.last().isEmpty());
        // The dialog ends with its close.
        ASSERT_TRUE(waitUntil([&] {
            return !page->findChild<CommandConfirmDialog*>(QStringLiteral("energyZeroConfirmDialog"));
        }));
    }
}

// The transformer entry opens the AC collectors' page with the A8's one
// selector, over the settings page.
TEST_F(ThreePhaseACMobilePanel, TheTransformerEntryOpensTheOneSelectorPage)
{
    auto page = open(dcDevice(kA8, QStringLiteral("Bench A8")));
    tap(page->view()->button(QStringLiteral("other_settings")));
    auto* settings = page->findChild<MobileOtherSettingsPage*>();
    ASSERT_NE(settings, nullptr);
    settings->rowButton(QStringLiteral("set_current_transformer"))->click();
    auto* ct = page->findChild<CurrentTransformerMobilePage*>();
    ASSERT_NE(ct, nullptr);
    EXPECT_TRUE(ct->isVisible());
    ASSERT_NE(ct->selector(0), nullptr);
    EXPECT_EQ(ct->selector(0)->count(), 19);
    EXPECT_EQ(ct->selector(1), nullptr);
}

} // namespace three_phase_ac_mobile_panel_test

namespace three_phase_ac_mobile_panel_test
{

namespace
{

template <typename Dialog> Dialog* shownDialog()
{
    Dialog* found = nullptr;
    testsupport::waitUntil([&] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* d = qobject_cast<Dialog*>(w); d && d->isVisible())
                found = d;
        return found != nullptr;
    });
    return found;
}

QPushButton* buttonWithText(QWidget* in, const QString& text)
{
    for (QPushButton* b : in->findChildren<QPushButton*>())
        if (b->text() == text && b->isVisible())
            return b;
    return nullptr;
}

}

// What the phone does with a reading from the broker, as the user goes: the
// note dialog's four lines, the sign record posted with the note as typed,
// the saved file's bytes (a name holding a comma quoted as the note is, so
// that no field shifts), and the file sheet that lists the file and reopens without it
// once it is deleted.
TEST_F(ThreePhaseACMobilePanel, AMarkedReadingIsPostedSavedAndListedAsTheUserSeesIt)
{
    QTemporaryDir documents;
    qputenv("CORVANE_DOCUMENTS_DIR", documents.path().toUtf8());
    const auto reset = qScopeGuard([] { qunsetenv("CORVANE_DOCUMENTS_DIR"); });
    startPeers(false, true);
    auto page = open(dcDevice(kA8, QStringLiteral("Roof, east")));
    ASSERT_TRUE(peers.reply(kA8, 0x0F05, Frame {}.payload()));
    ASSERT_TRUE(waitUntil([&] { return !page->core()->measurements().empty(); }));

    tap(page->view()->button(QStringLiteral("mark_measurement")));
    MarkNoteDialog* note = shownDialog<MarkNoteDialog>();
    ASSERT_NE(note, nullptr);
    QStringList lines;
    for (int i = 0; i < 4; ++i)
        if (auto* l = note->findChild<QLabel*>(QStringLiteral("markLine%1").arg(i)))
            lines << l->text();
    EXPECT_EQ(lines,
        (QStringList { "Phase A - Voltage: 230.1 V  Current: 1.500 A",
            "Phase B - Voltage: 230.1 V  Current: 2.000 A", "Phase C - Voltage: 230.1 V  Current: 2.000 A",
            "Total Active Power: 999.9 W  Freq: 50.00 Hz" }))
        << lines.join('|').toStdString();
    ASSERT_NE(note->noteField(), nullptr);
    note->noteField()->setText(QStringLiteral(" left, \"hot\""));
    QPushButton* confirm = buttonWithText(note, tr_("confirm"));
    ASSERT_NE(confirm, nullptr);
    QTest::mouseClick(confirm, Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return peers.fake().lastRequest("/v2/accj-3ph/sign").has_value(); }));
    const auto sent = *peers.fake().lastRequest("/v2/accj-3ph/sign");
    ASSERT_EQ(sent.json.size(), 28u);
    EXPECT_EQ(sent.json.begin().key(), "device_id");
    EXPECT_EQ(sent.json["device_id"], kA8.toStdString());
    EXPECT_EQ(sent.json["acav"], 2301);
    EXPECT_EQ(sent.json["acpl"], 5000);
    EXPECT_EQ(sent.json["sign"], " left, \"hot\"");
    EXPECT_TRUE(toasts.texts().contains("Marked"));

    tap(page->view()->button(QStringLiteral("save_to_file")));
    MobileSaveDialog* saved = shownDialog<MobileSaveDialog>();
    ASSERT_NE(saved, nullptr);
    QFile file(saved->file().absoluteFilePath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    EXPECT_TRUE(bytes.startsWith("\xEF\xBB\xBFTime,VA(V),"));
    EXPECT_FALSE(bytes.mid(3).contains("\xEF\xBB\xBF"));
    EXPECT_FALSE(bytes.contains('\r'));
    EXPECT_TRUE(
        bytes.endsWith(",50.00,0.985,0.985,0.985,123.450,12.500,12.500,135.960,2.000,0.300,0.300,2.340,"
                       "A8A1000001,\"Roof, east\",Yes,\" left, \"\"hot\"\"\"\n"))
        << bytes.toStdString();
    const QString name = saved->file().fileName();
    const QString path = saved->file().absoluteFilePath();
    EXPECT_TRUE(name.startsWith(kA8 + QLatin1Char('_')) && name.endsWith(QLatin1String(".csv")))
        << name.toStdString();
    saved->close();

    emit page->view()->filesAsked();
    auto* sheet = page->findChild<MobileFileSheet*>();
    ASSERT_NE(sheet, nullptr);
    ASSERT_TRUE(waitUntil([&] { return sheet->state() == MobileFileSheet::State::Listed; }));
    EXPECT_EQ(sheet->listedNames(), QStringList { name });
    auto* remove = sheet->sheet()->findChild<QPushButton*>(QStringLiteral("deleteButton"));
    ASSERT_NE(remove, nullptr);
    toasts.toasts.clear();
    QTest::mouseClick(remove, Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return sheet->state() == MobileFileSheet::State::Empty; }));
    EXPECT_EQ(toasts.texts(), QStringList { "File deleted" });
    EXPECT_EQ(sheet->messageText(), "No files");
    EXPECT_FALSE(QFileInfo::exists(path));
    sheet->close();
}

}
