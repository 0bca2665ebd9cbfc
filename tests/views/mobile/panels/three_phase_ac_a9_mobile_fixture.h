// The A9's phone panel tests' fixture: the A9 at 375 × 812 with its peers (a
// device client or the device simulator on a real broker, the service
// stand-in), its readings and frames, the redraw pace on a clock the test
// steps, and the toasts recorded.
#pragma once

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
#include "views/mobile/panels/three_phase_ac/three_phase_ac_a9_collect_panel_mobile_page.h"
#include "widgets/panel/mobile_panel_cards.h"
#include "widgets/panel/mobile_panel_chart.h"
#include "widgets/panel/mobile_panel_list.h"
#include "widgets/panel/mobile_panel_view.h"

#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <memory>

namespace three_phase_ac_a9_mobile_fixture
{

using namespace paneltest;
using testsupport::waitUntil;

inline const QString kA9 = QStringLiteral("A9A1000001");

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

inline ThreePhaseACFields fields(int acav = 2300)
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
inline QByteArray a9Payload(const ThreePhaseACFields& f)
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

inline DeviceModel a9Device(
    QList<ExceedLimitChannel> limits = {}, bool shared = false, bool allowControl = false)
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

inline void tap(QWidget* w, QPoint at = {})
{
    ASSERT_NE(w, nullptr);
    QTest::mouseClick(w, Qt::LeftButton, {}, at.isNull() ? w->rect().center() : at);
}

} // namespace three_phase_ac_a9_mobile_fixture
