// Each family's desktop and mobile panel rules (buffer bound and trim rule,
// redraw pace, list length) against the figures of the family table the
// pages are built to.
#include "controllers/panel/families/battery_pack/batt_collect_panel_logic.h"
#include "controllers/panel/families/dc/dc_collect_panel_logic.h"
#include "controllers/panel/families/multi_channel_dc/multi_channel_dc_collect_panel_logic.h"
#include "controllers/panel/families/multimeter/multimeter_panel_logic.h"
#include "controllers/panel/families/single_phase_ac/single_phase_ac_collect_panel_logic.h"
#include "controllers/panel/families/single_voltage/single_voltage_collect_panel_logic.h"
#include "controllers/panel/families/temperature/temperature_collect_panel_logic.h"
#include "controllers/panel/families/three_phase_ac/three_phase_ac_collect_panel_logic.h"
#include "controllers/panel/families/transmitter/d9_transmitter_panel_logic.h"
#include "controllers/panel/template/measuring_panel_base.h"
#include "controllers/panel/template/panel_chart_model.h"
#include "controllers/panel/template/panel_core_family.h"
#include "controllers/panel/template/redraw_throttle.h"

#include <gtest/gtest.h>

#include <string>

namespace panel_platform_rules_test
{

namespace
{

using Overflow = PanelBufferPolicy::Overflow;
using Pace = PanelRedrawPace::Kind;

PanelPlatformRules rules(Overflow overflow, int max, int keep, Pace pace, int ms, int list,
    const QString& empty = QStringLiteral("no_measurement_data"), PanelFrameTexts frame = {})
{
    PanelPlatformRules r { overflow, max, keep, PanelRedrawPace { pace, ms }, list, empty };
    r.frame = frame;
    return r;
}

// The desktop: above 2000 the newest 1500, at most one redraw a second, 100 rows.
PanelPlatformRules desktop(int list = 100)
{
    return rules(Overflow::Trim, 2000, 1500, Pace::Throttle, 1000, list);
}
// The mobile page: above 1000 the oldest go, 100 ms debounce, 200 rows, "1.0 S",
// the daily-energy query's checks logged.
PanelPlatformRules mobile()
{
    PanelPlatformRules r = rules(Overflow::DropOldest, 1000, 1000, Pace::Debounce, 100, 200,
        QStringLiteral("no_data"), PanelFrameTexts::mobileDefaults());
    r.listMinWidth = 750;
    r.logsDailyEnergyChecks = true;
    return r;
}

// "1.0S" on the phone, and for the D7 the share-expiry line without its colon.
PanelPlatformRules mobileUnspaced(const QString& expiryKey = QStringLiteral("share_expires"))
{
    PanelPlatformRules r = mobile();
    r.frame.intervalUnitSpaced = false;
    r.frame.shareExpiryKey = expiryKey;
    return r;
}

// The single-voltage phone: its chart's value axis on multiples of 8 V in
// eight steps, its points in tenths of a volt and the newest minute in view, an
// area 400 high, every list column fixed in a list at least 800 wide with
// the voltage headed "voltage", the reported interval logged.
PanelPlatformRules svMobile()
{
    PanelPlatformRules r = mobileUnspaced();
    r.chartValueAxis = &SingleVoltageCollect::mobileValueAxis;
    r.chartValueIntervals = 8;
    r.chartPointStep = 0.1;
    r.chartTrailingSeconds = 60;
    r.viewAreaHeight = 400;
    r.listMinWidth = 800;
    r.listColumnWidths = { { "time", 65 }, { "voltage_v", 80 }, { "device_id", 95 }, { "device_name", 140 },
        { "remarks", 200 } };
    r.listHeaderKeys = { { "voltage_v", "voltage" } };
    r.logsIntervalReport = true;
    r.samplingTimeoutKey = QStringLiteral("operation_timeout");
    return r;
}

// The D7 phone list: every column fixed in a list at least 1200 wide, its
// own empty text, note header and label, voltages with their unit; its
// charts on the automatic value range; its file texts and save dialog.
PanelPlatformRules d7Mobile()
{
    PanelPlatformRules r = mobileUnspaced(QStringLiteral("share_expire_date"));
    r.listEmptyKey = QStringLiteral("no_data_ellipsis");
    r.listColumnWidths = { { "time", 65 }, { "V1(V)", 80 }, { "I1(A)", 80 }, { "P1(W)", 90 }, { "V2(V)", 80 },
        { "I2(A)", 80 }, { "P2(W)", 90 }, { "device_id", 95 }, { "device_name", 140 }, { "remarks", 200 } };
    r.listMinWidth = 1200;
    r.listHeaderKeys = { { "remarks", "remark_info" } };
    r.listCellSuffixes = { { "V1(V)", " V" }, { "V2(V)", " V" } };
    r.copyToastKey = QStringLiteral("record_copied");
    r.copyNoteKey = QStringLiteral("remark_info");
    r.markNoteKey = QStringLiteral("remark_info");
    r.chartValueWindow = false;
    r.logsIntervalReport = true;
    // Its three charts 8 apart.
    r.chartGap = 8;
    // Its file texts, its failed save's key and its save dialog's box.
    r.fileTexts = PanelFileTexts::colonTexts();
    r.exportFailKey = QStringLiteral("save_fail");
    r.saveDialogDesktopBox = true;
    return r;
}

// The D9 phone list: the time, both values and the id fixed; a reported
// interval goes to the debug log in the current language.
PanelPlatformRules d9Mobile()
{
    PanelPlatformRules r = mobile();
    r.listColumnWidths
        = { { "time", 60 }, { "measured_value", 85 }, { "converted_value", 85 }, { "device_id", 85 } };
    r.intervalLogKey = QStringLiteral("received_acquisition_frequency");
    return r;
}

// The DC phone list's fixed widths (the device's name and the note share the
// rest); a reported interval logged in the current language.
PanelPlatformRules dcMobile()
{
    PanelPlatformRules r = mobile();
    r.listColumnWidths = { { "time", 60 }, { "voltage", 70 }, { "current_ma", 70 }, { "current_a", 70 },
        { "power_ma_mw", 120 }, { "power_a_w", 110 }, { "device_id", 85 } };
    r.intervalLogKey = QStringLiteral("received_acquisition_frequency");
    return r;
}

// The three-phase phone list: the desktop's columns and widths, as wide a
// table (the A9's at least 3400), "no_measurement_data"; each day's reactive
// energy too; the charts on their automatic range in straight segments, the
// A9's drawn per pixel column and its temperatures keeping their place
// without a sensor; the clear toast; the frame's and area's sizes.
PanelPlatformRules threePhaseMobile(ThreePhaseACCollect::Model model)
{
    const bool a9 = model == ThreePhaseACCollect::Model::A9;
    PanelPlatformRules r = mobile();
    r.listEmptyKey = QStringLiteral("no_measurement_data");
    r.listMinWidth = a9 ? 3400 : 3000;
    const PanelCoreFamily& f = ThreePhaseACCollect::coreFamily(model);
    for (const PanelListColumn& c : f.listColumns(DeviceSettings(), {}, nullptr))
        r.listColumnWidths.insert(c.key, int(c.relativeWidth));
    r.chartValueWindow = false;
    r.chartStraightLines = true;
    r.chartTooltipInset = 3;
    // Their charts 8 apart.
    r.chartGap = 8;
    r.chartKeepsEmpty = a9;
    r.chartThinsToWidth = a9;
    r.dailyEnergyCounterKeys = { "acygzdl_daily_energy", "acaygdl_daily_energy", "acbygdl_daily_energy",
        "accygdl_daily_energy", "acwgzdl_daily_energy", "acawgdl_daily_energy", "acbwgdl_daily_energy",
        "accwgdl_daily_energy" };
    r.clearToastKey = QStringLiteral("local_data_cleared");
    r.logsIntervalReport = true;
    // The A8's buttons 16 apart; the A9's area of four charts 1100 high,
    // each chart at least 200.
    r.buttonRowGap = a9 ? 8 : 16;
    // Their lists' cells wrap in their columns, the header kept in the
    // language it was made in until new settings come back.
    r.listCellsWrap = true;
    r.listHeaderKept = true;
    if (a9) {
        r.viewAreaHeight = 1100;
        r.chartMinHeight = 200;
    }
    return r;
}

// The three-phase desktop lists keep their header as their phone lists do.
PanelPlatformRules threePhaseDesktop()
{
    PanelPlatformRules r = desktop(50);
    r.listHeaderKept = true;
    return r;
}

// The D8 phone: every column fixed (32 cells) in a list at least 3000 wide,
// three charts of straight segments on the automatic range, the temperature
// chart kept for its "no_data", the current in red, a legend under each
// chart, full screen left in portrait; the buttons 16 apart down in columns
// as wide as themselves, the interval written as the desktop's ("1.0s").
PanelPlatformRules d8Mobile()
{
    PanelPlatformRules r = mobile();
    r.listColumnWidths
        = { { "time", 65 }, { "total_voltage_v", 80 }, { "current_a", 80 }, { "temperature1_c", 80 },
              { "temperature2_c", 80 }, { "device_id", 95 }, { "device_name", 140 }, { "remarks", 200 } };
    for (int n = 1; n <= 32; ++n)
        r.listColumnWidths.insert(QStringLiteral("cell_%1").arg(n, 2, 10, QLatin1Char('0')), 52);
    r.listMinWidth = 3000;
    r.chartValueWindow = false;
    r.chartStraightLines = true;
    r.chartKeepsEmpty = true;
    r.chartThinsToWidth = true;
    r.chartSeriesArgb = { { "current", 0xFFF44336 } };
    r.chartLegend = true;
    r.fullscreenExitKeepsPortrait = true;
    r.chartGap = 8;
    r.buttonRowGap = 16;
    r.buttonColumnsHug = true;
    r.frame.intervalUnitKey = QStringLiteral("seconds_unit");
    r.frame.intervalUnitSpaced = false;
    return r;
}

// The A6/A7 phone: every list column fixed, its cells bare numbers, the
// copied line labelled with the note's "remarks", and the sampling sheet's
// time-out toast "operation_timeout".
PanelPlatformRules a6Mobile()
{
    PanelPlatformRules r = mobile();
    r.listColumnWidths = { { "time", 65 }, { "voltage", 80 }, { "current", 80 }, { "active_power", 100 },
        { "apparent_power", 100 }, { "power_factor", 90 }, { "frequency", 70 }, { "energy", 90 },
        { "device_id", 95 }, { "device_name", 140 }, { "remarks", 200 } };
    r.copyLabelled = true;
    r.copyNoteKey = QStringLiteral("remarks");
    r.samplingTimeoutKey = QStringLiteral("operation_timeout");
    r.chartEmptyKey = QStringLiteral("no_measurement_data");
    r.chartNoPointsKey = QStringLiteral("no_measurement_data");
    r.listMinWidth = 1800;
    r.frame.intervalUnitText = QStringLiteral("s");
    r.frame.intervalUnitSpaced = false;
    r.logsIntervalReport = true;
    r.buttonPanelFoot = 20;
    r.buttonColumnsHug = true;
    return r;
}

// The temperature phones: "1.0S" and the reported interval logged, charts
// on multiples of 8 at 8 intervals with one decimal, a legend, the trackball's time first
// and "no_data" in place of a quantity without points, a list at least 800
// wide, their own CSV header words and clear toasts; the E6 saves failing
// without a reason, the E5 with both channels in one lower chart under the
// channels' labels.
PanelPlatformRules temperatureMobile()
{
    PanelPlatformRules r = mobileUnspaced();
    r.logsIntervalReport = true;
    r.chartTimeFirst = true;
    r.chartKeepsEmpty = true;
    r.chartValueIntervals = 8;
    return r;
}

PanelPlatformRules e6Mobile()
{
    PanelPlatformRules r = temperatureMobile();
    r.chartValueAxis = &PanelChartModel::multiplesOf8;
    r.listMinWidth = 800;
    r.chartLegend = true;
    r.csvHeaderKeys = { { "is_marked", "marked" }, { "device_remarks", "remarks" } };
    r.clearToastKey = QStringLiteral("clear_local_data");
    r.exportFailReason = false;
    return r;
}

PanelPlatformRules e5Mobile()
{
    PanelPlatformRules r = temperatureMobile();
    r.chartValueAxis = &PanelChartModel::multiplesOf8;
    r.chartsCombined = true;
    r.listMinWidth = 800;
    r.chartLegend = true;
    r.viewAreaHeight = 400;
    r.csvHeaderKeys = { { "device_remarks", "mark_content" } };
    r.clearToastKey = QStringLiteral("local_data_cleared");
    r.listHeaderKeys = { { "temperature1_c", "temperature_1" }, { "temperature2_c", "temperature_2" } };
    r.listHeaderSuffixes = { { "temperature1_c", "(℃)" }, { "temperature2_c", "(℃)" } };
    r.copyNoteKey = QStringLiteral("remarks");
    return r;
}

struct Row {
    const char* families;
    const PanelCoreFamily& family;
    PanelPlatformRules desktop;
    PanelPlatformRules mobile;
};

std::string describe(const PanelPlatformRules& r)
{
    return (r.overflow == Overflow::Trim ? "trim " : "drop-oldest ") + std::to_string(r.bufferMax) + '/'
        + std::to_string(r.bufferKeep) + (r.redraw.kind == Pace::Throttle ? " throttle " : " debounce ")
        + std::to_string(r.redraw.ms) + " ms, list " + std::to_string(r.listRowLimit) + ' '
        + r.listEmptyKey.toStdString() + ", " + std::to_string(r.listColumnWidths.size()) + " fixed widths, "
        + (r.frame.intervalUnitSpaced ? "\"1.0 " : "\"1.0") + r.frame.intervalUnitKey.toStdString() + "\", "
        + r.frame.shareExpiryKey.toStdString();
}

// Only the bound matters for a buffer that drops its oldest entries.
bool sameRules(PanelPlatformRules a, PanelPlatformRules b)
{
    if (a.overflow == Overflow::DropOldest)
        a.bufferKeep = b.bufferKeep;
    return a == b;
}

}

// The multimeters' phone frame: the battery item; the interval "1.0 s"
// (H4, "seconds_suffix") or "1.0S" (H5, "seconds" without a blank).
PanelFrameTexts multimeterFrame(bool h4)
{
    PanelFrameTexts t = PanelFrameTexts::mobileDefaults();
    t.battery = true;
    if (h4)
        t.intervalTemplateKey = QStringLiteral("seconds_suffix");
    else
        t.intervalUnitSpaced = false;
    return t;
}

// The multimeters' phone: a redraw 150 ms after the last reading but a
// second at most after the first, every list column fixed in a list at
// least 800 wide, no share-expiry line, the charts 100 … 800 high with their
// empty text in 14 units, a chart kept without points and 10 round its
// axes, file rows ending in icons; the H4's empty chart names the gear, its
// empty list says "No data...", its file texts are its own.
PanelPlatformRules multimeterMobile(bool h4)
{
    PanelPlatformRules r = rules(Overflow::DropOldest, 2000, 2000, Pace::Debounce, 150, 200,
        QStringLiteral("no_data"), multimeterFrame(h4));
    r.logsDailyEnergyChecks = true;
    r.listMinWidth = 800;
    r.listColumnWidths = { { "time", 65 }, { "measurement_gear", 80 }, { "gear", 80 },
        { "measured_value", 90 }, { "device_id", 95 }, { "device_name", 100 }, { "remarks", 120 } };
    r.frame.shareExpiryKey.clear();
    r.redraw.maxWaitMs = 1000;
    r.chartMinHeight = 100;
    r.chartMaxHeight = 800;
    r.chartEmptyTextSize = 14;
    r.chartKeepsEmpty = true;
    r.chartMargin = 10;
    r.fileRowIcons = true;
    if (h4) {
        r.chartEmptyKey = QStringLiteral("no_data_current_gear");
        r.chartNoPointsKey = QStringLiteral("no_data_gear");
        r.listEmptyKey = QStringLiteral("chart_no_data");
        r.fileTexts = PanelFileTexts::colonTexts();
    }
    return r;
}

TEST(PanelPlatformRules, EachFamilysDesktopAndMobileFiguresMatchTheFamilyTable)
{
    const QList<Row> table {
        { "D4/D5/D6", DCCollect::coreFamily(), desktop(), dcMobile() },
        { "D3", SingleVoltageCollect::coreFamily(QStringLiteral("D3")), desktop(), svMobile() },
        { "A3", SingleVoltageCollect::coreFamily(QStringLiteral("A3")), desktop(), svMobile() },
        { "D7", MultiChannelDCCollect::coreFamily(), desktop(), d7Mobile() },
        { "D8", BattCollect::coreFamily(), desktop(), d8Mobile() },
        { "D9", D9Transmitter::coreFamily(), desktop(), d9Mobile() },
        { "A6/A7", SinglePhaseACCollect::coreFamily(), desktop(), a6Mobile() },
        { "A8", ThreePhaseACCollect::coreFamily(ThreePhaseACCollect::Model::A8), threePhaseDesktop(),
            threePhaseMobile(ThreePhaseACCollect::Model::A8) },
        { "A9", ThreePhaseACCollect::coreFamily(ThreePhaseACCollect::Model::A9), threePhaseDesktop(),
            threePhaseMobile(ThreePhaseACCollect::Model::A9) },
        { "E6", TemperatureCollect::tempHumidityCoreFamily(), desktop(), e6Mobile() },
        { "E5", TemperatureCollect::twoChannelCoreFamily(), desktop(), e5Mobile() },
        { "H4", Multimeter::coreFamily(Multimeter::Model::NoLcd), desktop(), multimeterMobile(true) },
        { "H5", Multimeter::coreFamily(Multimeter::Model::ColourScreen),
            rules(Overflow::DropOldest, 2000, 2000, Pace::Throttle, 1000, 200, QStringLiteral("no_data")),
            multimeterMobile(false) },
    };
    for (const Row& row : table) {
        SCOPED_TRACE(row.families);
        const PanelPlatformRules d = row.family.rules(PanelPlatform::Desktop);
        const PanelPlatformRules m = row.family.rules(PanelPlatform::Mobile);
        EXPECT_TRUE(sameRules(d, row.desktop)) << describe(d) << " vs " << describe(row.desktop);
        EXPECT_TRUE(sameRules(m, row.mobile)) << describe(m) << " vs " << describe(row.mobile);
    }
}

// The desktop core takes its bound and pace from the desktop rules.
TEST(PanelPlatformRules, TheDesktopCoreRunsOnItsRules)
{
    PanelCoreFamily family = DCCollect::coreFamily();
    family.setDesktopRules(rules(Overflow::DropOldest, 30, 0, Pace::Throttle, 250, 7));
    EXPECT_EQ(family.listRowLimit, 7);
    MeasuringPanelBase core(family, std::nullopt);
    EXPECT_EQ(core.throttle().intervalMs(), 250);
    EXPECT_TRUE(
        family.rules(PanelPlatform::Desktop) == rules(Overflow::DropOldest, 30, 0, Pace::Throttle, 250, 7));
}

}
