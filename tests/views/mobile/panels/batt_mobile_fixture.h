// The battery pack's phone panel tests' fixture: its device, limits and
// readings, and the panel at 375 × 812 offscreen without peers.
#pragma once

#include "views/desktop/panels/panel_test_helpers.h"

#include "controllers/panel/template/measuring_panel_base.h"
#include "models/dc_measurements.h"
#include "models/exceed_limit.h"
#include "platform/orientation.h"
#include "platform/screen_util.h"
#include "support/batt_pack_fixture.h"
#include "support/limit_channel.h"
#include "views/mobile/panels/battery_pack/batt_collect_panel_mobile_page.h"

#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace batt_mobile_fixture
{

using namespace paneltest;
using testsupport::limitChannel;

inline const QString kId = testsupport::kBattPackId;

// Raw units: cells in millivolts, total and current in hundredths, temperatures in tenths, so 5280
// is 52.80 V, 150 is 1.500 A and 253 is 25.3 °C. The list may hold more cells than cellCount says.
inline MeasurementPtr pack(qint64 cellCount, QList<qint64> cells, qint64 total = 5280, qint64 current = 150,
    qint64 temp1 = 253, qint64 temp2 = BatteryVoltageFields::kNoSensor)
{
    return testsupport::battPackReading(
        cellCount, cells, total, current, temp1, temp2, QDateTime::currentDateTime());
}

inline QList<qint64> cells(int n, qint64 mv = 3300)
{
    return QList<qint64>(n, mv);
}

inline DeviceModel device(QList<ExceedLimitChannel> channels = {})
{
    return testsupport::battPackDevice(true, std::move(channels));
}

// Limits: a pack of 48-60 V, cells up to 3.65 V, a current up to 10 A.
inline QList<ExceedLimitChannel> limits()
{
    // Voltage limits are given in millionths of a volt, so 3650000 is 3.65 V, and the current in
    // thousand-millionths of an ampere.
    return { limitChannel(QStringLiteral("总电压"), true, 60000000, true, 48000000, 1),
        limitChannel(QStringLiteral("单串电压"), true, 3650000, false, 0, 1),
        limitChannel(QStringLiteral("电流"), true, 10000000000, false, 0, 5) };
}

// The point is in the widget's own coordinates.
inline void touch(QWidget* w, QPoint at)
{
    QTest::mousePress(w, Qt::LeftButton, {}, at);
    QTest::mouseRelease(w, Qt::LeftButton, {}, at);
}

class BattMobilePanel : public OfflinePanelTest
{
protected:
    void SetUp() override
    {
        OfflinePanelTest::SetUp();
        ScreenUtil::setScreenSize(QSize(375, 812));
        // The orientation lock is shared by the process, so a test that enters full screen would
        // pass its lock on without this reset.
        Orientation::resetForTesting();
    }
    void TearDown() override
    {
        Orientation::resetForTesting();
        OfflinePanelTest::TearDown();
    }
    // Without an argument the device has no limits, so tests about alarms must pass
    // device(limits()).
    std::unique_ptr<BattCollectPanelMobilePage> open(const DeviceModel& d = device())
    {
        auto page = std::make_unique<BattCollectPanelMobilePage>(d, nullptr, PageServices::fromRegistry());
        page->resize(375, 812);
        page->show();
        // Waits until the window is exposed, so that sizes and positions read afterwards come from
        // a shown page.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(page.get()));
        return page;
    }
    // A reading taken and drawn at once.
    static void take(BattCollectPanelMobilePage& page, const MeasurementPtr& m)
    {
        page.core()->acceptReading(m);
        // acceptReading alone leaves the drawing to the throttle; emitting the signal here spares
        // the test that pause.
        emit page.core()->redraw();
    }

    RecordingRouter router;
};

}
