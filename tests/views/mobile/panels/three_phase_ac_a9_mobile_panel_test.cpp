// The A9's phone panel at 375 × 812 against real peers: readings and answers
// through a Mosquitto broker from a device client, the service stand-in for
// the daily energy, the device simulator for the commands' answers. The
// buffer's bound and the debounce on an injected clock, the card tabs and
// the energy views, the hint bubble on its own clock, the charts' time axes,
// the 34-column list, the control guard and the energy reset's reply,
// time-out and late reply.
#include "views/desktop/panels/panel_test_helpers.h"

#include "controllers/panel/template/measuring_panel_base.h"
#include "controllers/panel/template/redraw_throttle.h"
#include "models/ac_measurements.h"
#include "platform/registry.h"
#include "platform/screen_util.h"
#include "support/fake_service_fixture.h"
#include "support/limit_channel.h"
#include "support/live_peers.h"
#include "support/simulator_process.h"
#include "support/toast_recorder.h"
#include "translations/app_translations.h"
#include "views/mobile/mobile_page_set.h"
#include "views/mobile/panels/ac_shared/current_transformer_mobile_page.h"
#include "views/mobile/panels/three_phase_ac/three_phase_ac_a9_collect_panel_mobile_page.h"
#include "widgets/chart/time_series_chart.h"
#include "widgets/panel/command_confirm_dialog.h"
#include "widgets/panel/mobile_other_settings_page.h"
#include "widgets/panel/mobile_panel_cards.h"
#include "widgets/panel/mobile_panel_chart.h"
#include "widgets/panel/mobile_panel_list.h"
#include "widgets/panel/mobile_panel_view.h"
#include "widgets/panel/reading_table_model.h"
#include "widgets/speech_bubble.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <memory>

namespace three_phase_ac_a9_mobile_panel_test
{

using namespace paneltest;
using testsupport::limitChannel;
using testsupport::waitUntil;

namespace
{

const QString kA9 = QStringLiteral("A9A1000001");

// The clock a test drives: it fires the one armed call when told to.
class StepClock : public RedrawThrottle::Clock
{
public:
    qint64 nowMs() override { return now; }
    void arm(int delayMs, std::function<void()> fire) override
    {
        m_fire = std::move(fire);
        delay = delayMs;
        ++arms;
    }
    void cancel() override { m_fire = nullptr; }
    bool armed() const override { return bool(m_fire); }
    void fire()
    {
        auto f = std::move(m_fire);
        m_fire = nullptr;
        if (f)
            f();
    }
    qint64 now = 0;
    int delay = 0;
    int arms = 0;

private:
    std::function<void()> m_fire;
};

ThreePhaseACFields fields(int acav = 2300)
{
    ThreePhaseACFields f;
    f.acav = acav, f.acbv = 2310, f.accv = 2320;
    f.acac = 1500, f.acbc = 1600, f.accc = 1700;
    f.acayggl = 3450, f.acbyggl = 3600, f.accyggl = 3700, f.aczyggl = 10750;
    f.acawggl = 100, f.acbwggl = 110, f.accwggl = 120, f.aczwggl = 330;
    f.acae = 990, f.acbe = 980, f.acce = 970;
    f.acaygdl = 12345, f.acbygdl = 250, f.accygdl = 1, f.acygzdl = 12596;
    f.acawgdl = 200, f.acbwgdl = 30, f.accwgdl = 4, f.acwgzdl = 234;
    f.acpl = 5000;
    f.acnc = 12345;
    f.acwda = 455, f.acwdb = std::nullopt, f.acwdc = 251;
    return f;
}

// The A9's 0x0F05 frame: the counters, each phase's energies and values,
// the frequency, the neutral current and three signed temperatures (0xFFFF:
// no sensor).
QByteArray a9Payload(const ThreePhaseACFields& f)
{
    QByteArray b;
    const auto u4 = [&b](qint64 v) {
        for (int s = 24; s >= 0; s -= 8)
            b.append(char((quint32(v) >> s) & 0xFF));
    };
    const auto u2 = [&b](qint64 v) {
        b.append(char((v >> 8) & 0xFF));
        b.append(char(v & 0xFF));
    };
    u4(f.acygzdl), u4(f.acwgzdl), u4(f.aczyggl), u4(f.aczwggl);
    const auto phase = [&](qint64 e, qint64 re, qint64 v, qint64 c, qint64 p, qint64 q, qint64 pf) {
        u4(e), u4(re), u2(v), u4(c), u4(p), u4(q), u2(pf);
    };
    phase(f.acaygdl, f.acawgdl, f.acav, f.acac, f.acayggl, f.acawggl, f.acae);
    phase(f.acbygdl, f.acbwgdl, f.acbv, f.acbc, f.acbyggl, f.acbwggl, f.acbe);
    phase(f.accygdl, f.accwgdl, f.accv, f.accc, f.accyggl, f.accwggl, f.acce);
    u2(f.acpl);
    u4(f.acnc);
    for (const std::optional<qint64>& t : { f.acwda, f.acwdb, f.acwdc }) {
        b.append(char(t && *t < 0 ? 1 : 0));
        u2(t ? std::abs(*t) : 0xFFFF);
    }
    return b;
}

DeviceModel a9Device(QList<ExceedLimitChannel> limits = {}, bool shared = false, bool allowControl = false)
{
    DeviceModel d = testsupport::deviceWithLimits(kA9, nullptr, std::move(limits));
    d.deviceName = QStringLiteral("Plant A9");
    d.isShared = shared;
    d.allowControl = allowControl;
    return d;
}

class A9MobilePanel : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Registry::resetInstance();
        AppTranslations::setLocale(QLocale(QStringLiteral("en_US")));
        ScreenUtil::setScreenSize(QSize(375, 812));
    }
    void TearDown() override { Registry::resetInstance(); }

    // The device client answers (readings and replies come from the test);
    // with `simulator` the device simulator plays the A9 instead.
    void startPeers(bool simulator = false)
    {
        testsupport::LivePeers::Options o;
        o.fakeService = true;
        o.devices = { kA9 };
        o.deviceClient = true;
        if (simulator)
            o.simulatorRate = 2;
        ASSERT_TRUE(peers.start(o)) << peers.error();
    }
    std::unique_ptr<ThreePhaseACA9CollectPanelMobilePage> open(const DeviceModel& device)
    {
        auto page = std::make_unique<ThreePhaseACA9CollectPanelMobilePage>(
            device, nullptr, PageServices::fromRegistry());
        page->resize(375, 812);
        page->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(page.get()));
        return page;
    }
    // The page's redraw pace on a clock the test steps.
    StepClock* stepRedraws(ThreePhaseACA9CollectPanelMobilePage& page)
    {
        auto owner = std::make_unique<StepClock>();
        StepClock* clock = owner.get();
        page.core()->throttle().setClock(std::move(owner));
        return clock;
    }
    static MobilePanelCards* cards(ThreePhaseACA9CollectPanelMobilePage& page)
    {
        return qobject_cast<MobilePanelCards*>(page.view()->cards());
    }
    void take(ThreePhaseACA9CollectPanelMobilePage& page, const ThreePhaseACFields& f, StepClock* clock)
    {
        page.core()->acceptReading(
            std::make_shared<ThreePhaseACMeasurement>(kA9, QDateTime::currentDateTime(), f));
        clock->fire();
    }
    // The commands that reached the device, the test's own markers left out.
    qsizetype deviceCommands() const
    {
        qsizetype n = 0;
        for (const testsupport::LivePeers::Command& c : peers.commandsTo(kA9))
            n += c.code != testsupport::LivePeers::kMarkerCommand;
        return n;
    }
    bool toastShown(const QString& text, std::chrono::milliseconds bound = std::chrono::seconds(8))
    {
        return waitUntil([&] { return toasts.texts().contains(text); }, bound);
    }

    testsupport::LivePeers peers;
    testsupport::ToastRecorder toasts;
};

void tap(QWidget* w, QPoint at = {})
{
    ASSERT_NE(w, nullptr);
    QTest::mouseClick(w, Qt::LeftButton, {}, at.isNull() ? w->rect().center() : at);
}

}

// The route of an A9 opens this page; it asks the parameters and 0x0F06,
// both empty, and the service for today's and yesterday's energy, the
// reactive counters too.
TEST_F(A9MobilePanel, TheRouteOpensThePageWhichQueriesTheDeviceAndReadsBothDaysEnergies)
{
    startPeers();
    EXPECT_EQ(MobilePageSet::pages().resolve(PageKind::LivePanel, QStringLiteral("A9"))->pageClass,
        QStringLiteral("ThreePhaseACA9CollectPanelMobilePage"));
    auto page = open(a9Device());
    ASSERT_TRUE(waitUntil([&] { return peers.commandsTo(kA9).size() >= 2; }));
    const QList<testsupport::LivePeers::Command> sent = peers.commandsTo(kA9);
    EXPECT_EQ(sent[0].code, 0x0F03);
    EXPECT_TRUE(sent[0].payload.isEmpty());
    EXPECT_EQ(sent[1].code, 0x0F06);
    EXPECT_TRUE(sent[1].payload.isEmpty());
    MeasuringPanelBase& core = *page->core();
    ASSERT_TRUE(waitUntil([&] { return core.dailyEnergy().yesterday.has_value(); }));
    ASSERT_EQ(core.dailyEnergy().today->size(), 8);
    ASSERT_EQ(core.dailyEnergy().yesterday->size(), 8);
    // The active counters as the desktop reads them.
    EXPECT_NEAR(core.dailyEnergy().today->at(0), 11.53, 1e-9);
    EXPECT_NEAR(core.dailyEnergy().yesterday->at(1), 10.05, 1e-9);
}

// 1,001 frames through the broker: the oldest goes, nothing is redrawn
// during the burst, each reading moves the one pending redraw 100 ms on,
// and the one redraw after it shows the newest.
TEST_F(A9MobilePanel, TheThousandAndFirstReadingDropsTheOldestAndTheRedrawWaitsForAPause)
{
    startPeers();
    auto page = open(a9Device());
    StepClock* clock = stepRedraws(*page);
    QSignalSpy redrawn(page->view(), &MobilePanelView::redrawn);
    for (int i = 0; i < 1001; ++i)
        ASSERT_TRUE(peers.deliverToService(kA9, 0x0F05, a9Payload(fields(2000 + i))));
    MeasuringPanelBase& core = *page->core();
    ASSERT_TRUE(waitUntil([&] { return core.receivedCount() == 1001; }, std::chrono::seconds(20)));
    EXPECT_EQ(core.measurements().size(), 1000u);
    EXPECT_EQ(
        static_cast<const ThreePhaseACMeasurement&>(*core.measurements().front().measurement).acav, 2001);
    EXPECT_EQ(redrawn.size(), 0);
    EXPECT_EQ(clock->arms, 1001);
    EXPECT_EQ(clock->delay, 100);
    EXPECT_TRUE(clock->armed());
    clock->fire();
    EXPECT_EQ(redrawn.size(), 1);
    EXPECT_EQ(cards(*page)->card(0, 0)->valueText(), "300.0");
}

// The tabs show their cards; the energy header's tap cycles the counters,
// yesterday and today, and a fourth tap the counters again.
TEST_F(A9MobilePanel, TheTabsShowTheirCardsAndTheEnergyHeaderCyclesItsViews)
{
    startPeers();
    auto page = open(a9Device());
    StepClock* clock = stepRedraws(*page);
    take(*page, fields(), clock);
    MobilePanelCards* c = cards(*page);
    const QList<QAbstractButton*> tabs = c->tabButtons();
    ASSERT_EQ(tabs.size(), 3);
    EXPECT_EQ(tabs[0]->text(), "Basic");
    EXPECT_TRUE(tabs[0]->isChecked());
    EXPECT_EQ(c->rowCount(), 5);
    EXPECT_EQ(c->card(0, 0)->valueText(), "230.0");
    EXPECT_EQ(c->card(0, 0)->badgeText(), "A");
    EXPECT_EQ(c->card(3, 0)->barTexts(), QStringList({ "50.00 Hz" }));
    EXPECT_EQ(c->card(3, 1)->valueText(), "12.35");
    EXPECT_EQ(c->card(3, 1)->badgeText(), "N");
    EXPECT_EQ(c->card(4, 0)->lineTexts(), QStringList({ "45.5 ℃", "Not connected", "25.1 ℃" }));
    tap(tabs[1]);
    EXPECT_TRUE(tabs[1]->isChecked());
    EXPECT_EQ(c->card(1, 0)->barTexts(), QStringList({ "345.0 W", "10.00 Var", "0.990" }));
    tap(tabs[2]);
    struct View {
        QString title;
        QString phaseA;
    };
    const QList<View> views { { "Active Energy", "123.5 kWh" }, { "Yesterday Active", "10.1 kWh" },
        { "Today Active", "3.9 kWh" }, { "Active Energy", "123.5 kWh" } };
    MeasuringPanelBase& core = *page->core();
    ASSERT_TRUE(waitUntil([&] { return core.dailyEnergy().yesterday.has_value(); }));
    for (qsizetype i = 0; i < views.size(); ++i) {
        if (i > 0)
            tap(c->card(0, 0)->cycleButton());
        EXPECT_EQ(c->card(0, 0)->barTexts().value(0), views[i].title) << i;
        EXPECT_EQ(c->card(1, 0)->barTexts().value(0), views[i].phaseA) << i;
    }
    tap(tabs[0]);
    EXPECT_EQ(c->rowCount(), 5);
    EXPECT_EQ(c->card(1, 1)->valueText(), "1.600");
}

// The A9's widest temperatures (−25.3 ℃, no sensor, 100.0 ℃) on every tab:
// the page stays as wide as the phone and every control shown ends inside it.
TEST_F(A9MobilePanel, TheWidestTemperaturesKeepThePageInsideThePhone)
{
    startPeers();
    auto page = open(a9Device());
    StepClock* clock = stepRedraws(*page);
    ThreePhaseACFields f = fields();
    f.acwda = -253, f.acwdb = std::nullopt, f.acwdc = 1000;
    take(*page, f, clock);
    MobilePanelCards* c = cards(*page);
    EXPECT_EQ(c->card(4, 0)->lineTexts(), QStringList({ "-25.3 ℃", "Not connected", "100.0 ℃" }));
    for (QAbstractButton* tab : c->tabButtons()) {
        SCOPED_TRACE(tab->text().toStdString());
        tap(tab);
        QApplication::processEvents();
        EXPECT_LE(page->minimumSizeHint().width(), 375);
        EXPECT_EQ(page->width(), 375);
        auto* scroll = page->findChild<QScrollArea*>(QStringLiteral("mobilePanelScroll"));
        ASSERT_NE(scroll, nullptr);
        EXPECT_LE(scroll->widget()->width(), scroll->viewport()->width())
            << "the page's column is cut at its right";
        for (QWidget* w : page->findChildren<QWidget*>()) {
            if (!w->isVisibleTo(page.get()) || w->isWindow())
                continue;
            const int right = w->mapTo(page.get(), QPoint(w->width(), 0)).x();
            EXPECT_LE(right, 375) << w->metaObject()->className() << " " << w->objectName().toStdString();
            // A text cut short by its room is a text the user cannot read.
            if (auto* label = qobject_cast<QLabel*>(w); label && !label->wordWrap()
                && !label->text().isEmpty() && !label->text().contains(QLatin1Char('<')))
                EXPECT_LE(label->fontMetrics().size(0, label->text()).width(), label->contentsRect().width())
                    << label->text().toStdString() << " " << label->objectName().toStdString();
            if (auto* button = qobject_cast<QAbstractButton*>(w); button && !button->text().isEmpty())
                EXPECT_LE(button->sizeHint().width(), button->width()) << button->text().toStdString();
        }
    }
}

// Each hint of the electrical tab (the neutral current, a phase's
// temperature) covers no text of the page (a value, a limit, a line, the
// status band's) and stays inside the window.
TEST_F(A9MobilePanel, AHintCoversNoValueOfTheCards)
{
    startPeers();
    auto page = open(a9Device({ limitChannel("零线电流", true, 10'000'000'000, false, 0),
        limitChannel("A相温度", true, 40'000, false, 0), limitChannel("C相温度", false, 0, true, 30'000),
        limitChannel("C相电流", true, 1'000'000'000, true, 500'000'000) }));
    StepClock* clock = stepRedraws(*page);
    take(*page, fields(), clock);
    MobilePanelCards* c = cards(*page);
    QCoreApplication::processEvents();
    const auto covered = [&](const QRect& bubble) {
        QStringList out;
        for (QLabel* l : page->findChildren<QLabel*>()) {
            if (!l->isVisibleTo(page.get()) || l->text().isEmpty()
                || qobject_cast<SpeechBubble*>(l->parent()))
                continue;
            if (QRect(l->mapTo(page.get(), QPoint(0, 0)), l->size()).intersects(bubble))
                out << l->text();
        }
        return out;
    };
    struct Case {
        const char* what;
        int row;
        int line; // -1: the card itself
    };
    for (const Case& k : { Case { "neutral", 3, -1 }, Case { "phase A", 4, 0 }, Case { "phase C", 4, 2 } }) {
        SCOPED_TRACE(k.what);
        MobilePanelCard* card = c->card(k.row, k.row == 3 ? 1 : 0);
        if (k.line < 0)
            tap(card);
        else
            tap(card, card->lineWidget(k.line)->geometry().center());
        ASSERT_NE(c->hint(), nullptr);
        const QRect painted = c->hint()->paintedRect();
        EXPECT_TRUE(covered(painted).isEmpty()) << covered(painted).join(" | ").toStdString();
        EXPECT_TRUE(page->rect().contains(painted));
        c->hideHint();
    }
}

// A tap on the neutral current beyond its limit shows the limit for 3 s on
// the bubble's clock, clear of the card and its value; a tap anywhere,
// a second hint or a new tab closes it; a value within its limits has none.
TEST_F(A9MobilePanel, TheHintBubbleStandsClearOfItsValueAndClosesAfterThreeSecondsOrATap)
{
    startPeers();
    auto page = open(a9Device({ limitChannel("零线电流", true, 10'000'000'000, false, 0),
        limitChannel("A相温度", true, 40'000, false, 0) }));
    StepClock* clock = stepRedraws(*page);
    take(*page, fields(), clock);
    MobilePanelCards* c = cards(*page);
    auto owner = std::make_unique<StepClock>();
    StepClock* hintClock = owner.get();
    c->setHintClock(std::move(owner));

    MobilePanelCard* neutral = c->card(3, 1);
    tap(neutral);
    SpeechBubble* bubble = c->hint();
    ASSERT_NE(bubble, nullptr);
    EXPECT_TRUE(bubble->isVisible());
    EXPECT_EQ(bubble->text(), "Above upper limit 10.00A");
    EXPECT_TRUE(hintClock->armed());
    EXPECT_EQ(hintClock->delay, MobilePanelCards::kHintMs);
    EXPECT_EQ(MobilePanelCards::kHintMs, 3000);
    // Clear of the card it names (and of every value: the case below),
    // inside the window.
    const QRect painted = bubble->paintedRect();
    const QRect card(neutral->mapTo(page.get(), QPoint(0, 0)), neutral->size());
    EXPECT_FALSE(painted.intersects(card)) << painted.bottom() << " " << card.top();
    EXPECT_TRUE(page->rect().contains(painted));
    hintClock->fire();
    EXPECT_EQ(c->hint(), nullptr);

    // A tap anywhere closes it, taking the tap.
    tap(neutral);
    ASSERT_NE(c->hint(), nullptr);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QWidget* layer = page->findChild<QWidget*>(QStringLiteral("hintLayer"));
    ASSERT_NE(layer, nullptr);
    tap(layer, QPoint(10, 700));
    EXPECT_EQ(c->hint(), nullptr);
    EXPECT_FALSE(hintClock->armed());

    // The temperature item opens its own; it replaces the first.
    tap(neutral);
    QWidget* item = c->card(4, 0)->lineWidget(0);
    ASSERT_NE(item, nullptr);
    const QPoint inCard = item->geometry().center();
    c->hideHint();
    tap(c->card(4, 0), inCard);
    ASSERT_NE(c->hint(), nullptr);
    EXPECT_EQ(c->hint()->text(), "Above upper limit 40.0℃");
    EXPECT_EQ(c->card(4, 0)->lineTexts().value(0), "↑ 45.5 ℃");
    tap(c->tabButtons()[1]);
    EXPECT_EQ(c->hint(), nullptr);

    // Within the limits: no hint. The phase C item has none either.
    tap(c->tabButtons()[0]);
    // The tab's new cards shown and laid out, as before any finger reaches them.
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    tap(c->card(4, 0), c->card(4, 0)->lineWidget(2)->geometry().center());
    EXPECT_EQ(c->hint(), nullptr);

    // Closed, and the page closed before the closed bubble is deleted:
    // nothing reaches the gone hint.
    tap(c->card(3, 1));
    ASSERT_NE(c->hint(), nullptr);
    QPointer<SpeechBubble> closed = c->hint();
    c->hideHint();
    page.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(closed.isNull());
}

// The axis runs over the drawn entries, guarded against a clock ahead or a
// single entry (the phone's four charts alike).
TEST_F(A9MobilePanel, TheChartsTimeAxisFollowsItsEntriesAndNow)
{
    startPeers();
    struct Case {
        const char* what;
        QList<qint64> agoSecs; // negative: ahead of now
        // Seconds before now of the axis ends; none: now.
        std::optional<qint64> fromAgo, toAgo;
    };
    const QList<Case> cases {
        { "one entry 10 s ago: from a minute ago to it", { 10 }, 60, 10 },
        { "one entry 5 min ago: the last minute", { 300 }, 60, std::nullopt },
        { "the newest more than a day ahead: from the oldest to now", { 600, -90000 }, 600, std::nullopt },
        { "two in the past: from the oldest to the newest", { 120, 30 }, 120, 30 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto page = open(a9Device());
        StepClock* clock = stepRedraws(*page);
        const QDateTime before = QDateTime::currentDateTime();
        for (qint64 ago : c.agoSecs)
            page->core()->acceptReading(
                std::make_shared<ThreePhaseACMeasurement>(kA9, before.addSecs(-ago), fields()));
        clock->fire();
        const QDateTime after = QDateTime::currentDateTime();
        const QList<TimeSeriesChart*>& charts = page->view()->chart()->charts();
        ASSERT_EQ(charts.size(), 4);
        for (TimeSeriesChart* chart : charts) {
            const auto within = [&](const QDateTime& t, const std::optional<qint64>& ago) {
                const qint64 back = ago.value_or(0);
                return t >= before.addSecs(-back).addMSecs(-1) && t <= after.addSecs(-back).addMSecs(1);
            };
            const bool entryEnd = c.toAgo && c.agoSecs.contains(*c.toAgo);
            EXPECT_TRUE(within(chart->axisMin(), c.fromAgo)) << chart->axisMin().toString().toStdString();
            if (entryEnd)
                EXPECT_EQ(chart->axisMax(), before.addSecs(-*c.toAgo));
            else
                EXPECT_TRUE(within(chart->axisMax(), c.toAgo)) << chart->axisMax().toString().toStdString();
        }
    }
}

// The area of four charts is 1100 high: each chart takes a quarter of
// what the control row leaves, its plot tall enough to read a line; the
// page scrolls to them.
TEST_F(A9MobilePanel, EachOfTheFourChartsIsReadable)
{
    startPeers();
    auto page = open(a9Device());
    StepClock* clock = stepRedraws(*page);
    for (int i = 0; i < 20; ++i)
        page->core()->acceptReading(std::make_shared<ThreePhaseACMeasurement>(
            kA9, QDateTime::currentDateTime().addSecs(i - 20), fields(2000 + i)));
    clock->fire();
    QCoreApplication::processEvents();
    QWidget* area = page->findChild<QWidget*>(QStringLiteral("mobileViewArea"));
    ASSERT_NE(area, nullptr);
    EXPECT_EQ(area->height(), 1100);
    const QList<TimeSeriesChart*>& charts = page->view()->chart()->charts();
    ASSERT_EQ(charts.size(), 4);
    for (TimeSeriesChart* chart : charts) {
        EXPECT_GE(chart->height(), 200);
        EXPECT_GE(chart->plotArea().height(), 100) << chart->objectName().toStdString();
    }
}

// 250 readings: the newest 200, newest first, in 34 columns; the
// temperature of a phase without its sensor reads "--".
TEST_F(A9MobilePanel, TheListShowsTheNewestTwoHundredInThirtyFourColumns)
{
    startPeers();
    auto page = open(a9Device());
    StepClock* clock = stepRedraws(*page);
    for (int i = 0; i < 250; ++i)
        page->core()->acceptReading(std::make_shared<ThreePhaseACMeasurement>(
            kA9, QDateTime::currentDateTime().addSecs(i - 250), fields(2000 + i)));
    clock->fire();
    page->view()->selectView(1);
    ReadingTableModel* model = page->view()->list()->model();
    ASSERT_EQ(model->columnCount(), 34);
    ASSERT_EQ(model->rowCount(), 200);
    QStringList headers;
    for (int col = 0; col < 34; ++col)
        headers << model->headerData(col, Qt::Horizontal, Qt::DisplayRole).toString();
    EXPECT_EQ(headers,
        QStringList({ "Time", "VA(V)", "VB(V)", "VC(V)", "IA(A)", "IB(A)", "IC(A)", "IN(A)", "PA(W)", "PB(W)",
            "PC(W)", "Ptotal(W)", "Qa(Var)", "Qb(Var)", "Qc(Var)", "Qtotal(Var)", "Freq(Hz)", "TempA(°C)",
            "TempB(°C)", "TempC(°C)", "PFa", "PFb", "PFc", "Ea(kWh)", "Eb(kWh)", "Ec(kWh)", "Etotal(kWh)",
            "Qa(kVarh)", "Qb(kVarh)", "Qc(kVarh)", "Qtotal(kVarh)", "Device ID", "Device Name", "Remarks" }));
    EXPECT_EQ(model->data(model->index(0, 1), Qt::DisplayRole).toString(), "224.9");
    EXPECT_EQ(model->data(model->index(199, 1), Qt::DisplayRole).toString(), "205.0");
    EXPECT_EQ(model->data(model->index(0, 7), Qt::DisplayRole).toString(), "12.35");
    EXPECT_EQ(model->data(model->index(0, 18), Qt::DisplayRole).toString(), "--");
    EXPECT_EQ(model->data(model->index(0, 32), Qt::DisplayRole).toString(), "Plant A9");
    // Each column at least its width: the list is far wider than the phone
    // and scrolls sideways.
    QTableView* table = page->view()->list()->table();
    const PanelPlatformRules& rules = page->core()->rules();
    int width = 0;
    for (int col = 0; col < 34; ++col) {
        const QString key = model->columns()[col].key;
        EXPECT_GE(table->columnWidth(col), rules.listColumnWidths.value(key)) << key.toStdString();
        width += table->columnWidth(col);
    }
    EXPECT_GT(width, 8 * table->viewport()->width());
}

// A device shared without the control right refuses the sheet, the alarm
// limits and the settings' device entries with the guard's toast and sends
// nothing; with the right they open.
TEST_F(A9MobilePanel, TheControlGuardHoldsUnlessControlIsAllowed)
{
    startPeers();
    const QString denied
        = QStringLiteral("This device share permission is uncontrollable, cannot perform this operation");
    struct Case {
        const char* what;
        bool shared, allowControl;
        bool refused;
    };
    for (const Case& c :
        { Case { "shared, no control", true, false, true }, Case { "shared with control", true, true, false },
            Case { "own device", false, false, false } }) {
        SCOPED_TRACE(c.what);
        auto page = open(a9Device({}, c.shared, c.allowControl));
        ASSERT_TRUE(peers.settle(kA9));
        const qsizetype sent = deviceCommands();
        toasts.toasts.clear();
        tap(page->view()->button(QStringLiteral("set_sampling_rate")));
        EXPECT_EQ(toasts.texts().contains(denied), c.refused);
        tap(page->view()->button(QStringLiteral("other_settings")));
        auto* settings = page->findChild<MobileOtherSettingsPage*>();
        ASSERT_NE(settings, nullptr);
        EXPECT_TRUE(settings->entryKeys().contains("set_current_transformer"));
        toasts.toasts.clear();
        settings->activate(QStringLiteral("reset_total_energy"));
        auto* dialog = page->findChild<CommandConfirmDialog*>(QStringLiteral("energyZeroConfirmDialog"));
        EXPECT_EQ(dialog == nullptr, c.refused);
        EXPECT_EQ(toasts.texts().contains(denied), c.refused);
        if (dialog)
            dialog->reject();
        ASSERT_TRUE(peers.settle(kA9));
        if (c.refused) {
            EXPECT_EQ(deviceCommands(), sent);
        }
    }
}

// The reset sends 0x0F07 without payload; the device's answer closes the
// dialog with its toast; a silent device leaves it open with the time-out's
// toast, and an answer that comes after it still counts.
TEST_F(A9MobilePanel, TheEnergyResetTakesTheAnswerTimesOutAndTakesALateAnswer)
{
    startPeers(true);
    auto page = open(a9Device());
    const auto openReset = [&]() -> CommandConfirmDialog* {
        tap(page->view()->button(QStringLiteral("other_settings")));
        auto* settings = page->findChild<MobileOtherSettingsPage*>();
        EXPECT_NE(settings, nullptr);
        if (!settings)
            return nullptr;
        settings->activate(QStringLiteral("reset_total_energy"));
        // The one open now (an earlier one may wait for its deletion).
        for (auto* d : page->findChildren<CommandConfirmDialog*>(QStringLiteral("energyZeroConfirmDialog")))
            if (d->isVisible())
                return d;
        return nullptr;
    };
    const QString success = QStringLiteral("Energy reset successfully");
    {
        QPointer<CommandConfirmDialog> dialog = openReset();
        ASSERT_NE(dialog, nullptr);
        QSignalSpy accepted(dialog.data(), &QDialog::accepted);
        tap(dialog->findChild<QPushButton*>(QStringLiteral("confirm")));
        ASSERT_TRUE(accepted.wait(8000));
        EXPECT_TRUE(toastShown(success));
        ASSERT_TRUE(peers.settle(kA9));
        const QList<QByteArray> sent = peers.payloadsTo(kA9, 0x0F07);
        ASSERT_EQ(sent.size(), 1);
        EXPECT_TRUE(sent[0].isEmpty());
    }
    toasts.toasts.clear();
    ASSERT_TRUE(peers.simulator().control("hold " + kA9.toLatin1()));
    QPointer<CommandConfirmDialog> dialog = openReset();
    ASSERT_NE(dialog, nullptr);
    QSignalSpy accepted(dialog.data(), &QDialog::accepted);
    tap(dialog->findChild<QPushButton*>(QStringLiteral("confirm")));
    EXPECT_TRUE(dialog->isBusy());
    ASSERT_TRUE(toastShown(QStringLiteral("Operation timeout, please retry")));
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_FALSE(dialog->isBusy());
    EXPECT_EQ(accepted.size(), 0);
    // The answer may be taken while the release line is still being
    // acknowledged: counted, not waited for as a signal still to come.
    ASSERT_TRUE(peers.simulator().control("release " + kA9.toLatin1()));
    ASSERT_TRUE(waitUntil([&] { return accepted.size() == 1; }, std::chrono::seconds(8)));
    EXPECT_TRUE(toastShown(success));
}

// The settings' transformer entry opens the page of both selectors: what is
// picked goes in one 0x0F01, the phase ratio in bytes 2-3 and the neutral
// one in 5-6; a ratio the device reports that no rating lists shows the
// first rating and goes back as it came.
TEST_F(A9MobilePanel, TheTransformerEntrySendsThePhaseAndTheNeutralRatio)
{
    startPeers(true);
    struct Case {
        const char* what;
        QString held; // the device's phase and neutral ratio
        QStringList shown;
        QList<int> picks; // empty: none
        QByteArray bytes;
    };
    const QList<Case> cases {
        { "800 A and 100 A picked", "300 25", { "1500A/5A", "50A/5A" }, { 160, 20 },
            QByteArray::fromHex("FFFF00A0FF0014") },
        { "10000 A for both", "10 10", { "50A/5A", "50A/5A" }, { 2000, 2000 },
            QByteArray::fromHex("FFFF07D0FF07D0") },
        { "unlisted ratios sent back", "250 25", { "50A/5A", "50A/5A" }, {},
            QByteArray::fromHex("FFFF00FAFF0019") },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(peers.simulator().control(("ratio " + kA9 + " " + c.held).toLatin1()));
        auto page = open(a9Device());
        tap(page->view()->button(QStringLiteral("other_settings")));
        auto* settings = page->findChild<MobileOtherSettingsPage*>();
        ASSERT_NE(settings, nullptr);
        toasts.toasts.clear();
        settings->activate(QStringLiteral("set_current_transformer"));
        auto* ct = page->findChild<CurrentTransformerMobilePage*>();
        ASSERT_NE(ct, nullptr);
        ASSERT_TRUE(toastShown(QStringLiteral("Received device response")));
        ASSERT_NE(ct->selector(1), nullptr);
        EXPECT_EQ(ct->selector(0)->currentText(), c.shown[0]);
        EXPECT_EQ(ct->selector(1)->currentText(), c.shown[1]);
        for (qsizetype i = 0; i < c.picks.size(); ++i) {
            QComboBox* list = ct->selector(int(i));
            const int at = list->findData(c.picks[i]);
            ASSERT_GE(at, 0);
            list->setCurrentIndex(at);
            emit list->activated(at);
        }
        const qsizetype before = peers.payloadsTo(kA9, 0x0F01).size();
        QSignalSpy closed(ct, &DeviceSettingPage::closeRequested);
        for (QPushButton* b : ct->findChildren<QPushButton*>())
            if (b->text() == tr_("complete_settings"))
                tap(b);
        ASSERT_TRUE(waitUntil([&] { return closed.size() == 1; }));
        EXPECT_TRUE(toastShown(QStringLiteral("Set Success")));
        ASSERT_TRUE(peers.settle(kA9));
        const QList<QByteArray> sent = peers.payloadsTo(kA9, 0x0F01);
        ASSERT_EQ(sent.size(), before + 1);
        EXPECT_EQ(QString::fromLatin1(sent.last().toHex()), QString::fromLatin1(c.bytes.toHex()));
    }
}

}
