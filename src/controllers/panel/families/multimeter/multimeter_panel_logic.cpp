/*
 * Builds the settings and callbacks that drive a measuring panel for the two multimeter models,
 * and does the arithmetic behind them: chart values, limit checks and the conversion line.
 * makeTraits() gathers what differs between the models, makeCoreFamily() turns it into callbacks,
 * and coreFamily() hands out one lasting object per model. The `accepts` callback admits
 * multimeter records alone, which is what lets the other callbacks cast without a check. Rules and
 * the finished line travel through the panel's familyState: loadConversionRules() stores the
 * rules, onReading combines them with a reading, and transformText() reads the result.
 */
#include "controllers/panel/families/multimeter/multimeter_panel_logic.h"

#include "controllers/panel/families/multimeter/multimeter_chart_units.h"
#include "controllers/panel/template/measuring_panel_base.h"
#include "controllers/panel/template/panel_csv.h"
#include "controllers/panel/template/panel_status_model.h"
#include "models/device_model.h"
#include "models/exceed_limit.h"
#include "models/multimeter_measurement.h"
#include "platform/toast_util.h"
#include "services/device_command_request.h"
#include "services/storage_service.h"
#include "translations/app_translations.h"
#include "utils/conversion_rules_util.h"
#include "utils/families/family_catalogue.h"

#include <QDateTime>
#include <QVariant>

#include <nlohmann/json.hpp>

#include <cmath>

namespace Multimeter
{

namespace
{

// The checked cast, null for a record of another type. `accepts` relies on it, so it decides what
// may enter the buffer.
const MultimeterNoLcdMeasurement* reading(const MeasurementModel& m)
{
    return dynamic_cast<const MultimeterNoLcdMeasurement*>(&m);
}

// Unchecked, unlike reading(): valid for buffered entries because `accepts` has already turned
// away every other type. Do not use it on a record that has not passed that test.
const MultimeterNoLcdMeasurement& readingOf(const MarkedMeasurement& e)
{
    return static_cast<const MultimeterNoLcdMeasurement&>(*e.measurement);
}

// Keys into the panel's familyState. The first holds a ConversionRules value, the second the
// finished conversion line as text, empty when there is nothing to show.
const QString kRules = QStringLiteral("conversionRules");
const QString kTransform = QStringLiteral("transformStr");

// Both models' mobile page: above 2000 the oldest go, a redraw 150 ms after
// the last reading (a second after the first of an endless burst), the newest 200 listed at fixed widths in a
// list at least 800 wide, and no share-expiry line.
const PanelPlatformRules kMobileRules = [] {
    PanelPlatformRules r = PanelPlatformRules::mobileDefaults();
    r.bufferMax = r.bufferKeep = 2000;
    r.redraw.ms = 150;
    // Readings closer than that (a short interval, or a backlog delivered at
    // once on a busy phone) postpone the redraw for as long as they come:
    // the page is redrawn at least once a second all the same.
    r.redraw.maxWaitMs = 1000;
    r.listMinWidth = 800;
    r.listColumnWidths = { { QStringLiteral("time"), 65 }, { QStringLiteral("measurement_gear"), 80 },
        { QStringLiteral("gear"), 80 }, { QStringLiteral("measured_value"), 90 },
        { QStringLiteral("device_id"), 95 }, { QStringLiteral("device_name"), 100 },
        { QStringLiteral("remarks"), 120 } };
    r.frame.battery = true;
    r.frame.shareExpiryKey.clear();
    // Each chart 95 % of its room, held within 100 … 800.
    r.chartMinHeight = 100;
    r.chartMaxHeight = 800;
    // "No data" (H4: "No data (current gear)") in 14 units; readings that
    // give no point keep their chart, which says so itself.
    r.chartEmptyTextSize = 14;
    r.chartKeepsEmpty = true;
    r.fileRowIcons = true;
    r.chartMargin = 10;
    return r;
}();

// The H4's phone chart names the gear it waits for; its list, left empty
// by "list only marked", says "No data..." where the H5's says "No data".
const PanelPlatformRules kNoLcdMobileRules = [] {
    // Copies kMobileRules, so this constant has to stay below it: within one file such constants
    // are initialised from top to bottom.
    PanelPlatformRules r = kMobileRules;
    r.chartEmptyKey = QStringLiteral("no_data_current_gear");
    r.listEmptyKey = QStringLiteral("chart_no_data");
    // Readings that give no point (overloads in the resistance gears).
    r.chartNoPointsKey = QStringLiteral("no_data_gear");
    r.fileTexts = PanelFileTexts::colonTexts();
    return r;
}();

// Everything that differs between the two models as plain data. The chart divisor and chartUnit()
// must be changed together: a base value of 3 503 400 is plotted as 3.5 (V) with the H4's 1e6 and
// as 3503.4 (mV) with the H5's 1e3. The function runs while traits() initialises its statics, so
// it must not call traits() itself.
ModelTraits makeTraits(Model model)
{
    if (model == Model::NoLcd)
        return ModelTraits {
            .modelCode = QStringLiteral("H4"),
            .openCommands = { PanelCommand { 0x0806, {} }, PanelCommand { 0x0803, {} } },
            .desktop = PanelPlatformRules { PanelBufferPolicy::Overflow::Trim, 2000, 1500, {}, 100 },
            .mobile = kNoLcdMobileRules,
            .leftGears = { 1, 4, 6, 8, 12, 10 },
            .rightGears = { 2, 5, 7, 11, 13 },
            .offersZero = true,
            .phoneZeroKey = QStringLiteral("zero"),
            .phoneZeroTitleKey = QStringLiteral("confirm_zero"),
            .gearDialogTitleKey = QStringLiteral("gear"),
            .gearDialogWidth = 0,
            .chartDivisor = 1e6,
            .thinning = PanelThinning { 500, true, false },
            .listEmptyKey = QStringLiteral("no_measurement_data"),
            .guardToastKey = QStringLiteral("share_permission_not_controllable"),
            .paramResultToastKey = QStringLiteral("setting_success"),
            .clearToastKey = QStringLiteral("local_data_cleared"),
            .markDialogTitleKey = QStringLiteral("mark_measurement_value"),
            .sliderSteps = 98,
            .briefSaveDialog = false,
        };
    return ModelTraits {
        .modelCode = QStringLiteral("H5"),
        .openCommands = {},
        .desktop = PanelPlatformRules { PanelBufferPolicy::Overflow::DropOldest, 2000, 2000, {}, 200 },
        .mobile = kMobileRules,
        .leftGears = { 1, 3, 4, 6, 8, 9, 12, 10 },
        .rightGears = { 2, 5, 7, 11, 13, 14 },
        .offersZero = false,
        .phoneZeroKey = QStringLiteral("zero_confirm"),
        .phoneZeroTitleKey = QStringLiteral("zero_confirm_title"),
        .gearDialogTitleKey = QStringLiteral("shift_gear"),
        .gearDialogWidth = 500,
        .chartDivisor = 1e3,
        .thinning = PanelThinning { 2000, false, false },
        .listEmptyKey = QStringLiteral("no_data"),
        .guardToastKey = QStringLiteral("device_share_permission_denied"),
        .paramResultToastKey = QStringLiteral("set_success"),
        .clearToastKey = QStringLiteral("clear_local_data"),
        .markDialogTitleKey = QStringLiteral("mark_measurement"),
        .sliderSteps = 99,
        .briefSaveDialog = true,
    };
}

QString fixed(double v, int decimals)
{
    return QString::number(v, 'f', decimals);
}

// A temperature line: at or above 0 ℃ as it is, below in the minus form with
// the magnitude; a lookup that found nothing is out of range.
QString temperatureLine(double celsius, bool belowZero, const ConversionTexts& t)
{
    // The table lookups report a miss as a negative number, and the callers pass magnitudes, so a
    // negative value here never means a temperature below zero. That is told by `belowZero`, which
    // puts the minus sign in front: 20 with the flag set reads "-20.00".
    if (!std::isfinite(celsius) || celsius < 0)
        return t.outOfRange;
    return t.prefix + (belowZero ? QStringLiteral("-") : QString()) + fixed(celsius, 2) + t.degree;
}

// NTC: the main table for (low, mid], the cold table (mid, high) counted from
// its cold end `coldSpan` degrees below 0 ℃.
QString ntcLine(double ohms, double low, double mid, double high, double (*main)(double),
    double (*cold)(double), double coldSpan, const ConversionTexts& t)
{
    // The bounds `low` and `high` themselves are out of range, while `mid` belongs to the main
    // table, so no resistance is claimed by both tables.
    if (ohms > low && ohms <= mid)
        return temperatureLine(main(ohms), false, t);
    if (ohms > mid && ohms < high) {
        // The cold table counts upwards from its cold end: with a coldSpan of 50, an index of 30
        // means 50 - 30 = 20 degrees below zero. A miss must be caught before the subtraction,
        // since an index of -1 would otherwise turn into a plausible 51. An index beyond coldSpan
        // gives a negative magnitude, which temperatureLine() reports as out of range.
        const double index = cold(ohms);
        return index < 0 ? t.outOfRange : temperatureLine(coldSpan - index, true, t);
    }
    return t.outOfRange;
}

QString platinumLine(double r, const ConversionTexts& t)
{
    // Both bounds are still in range here, unlike those of ntcLine().
    if (r < 60.256 || r > 138.505)
        return t.outOfRange;
    if (r > 100)
        return temperatureLine(ConversionRulesUtil::_pt100ResToTemp(r), false, t);
    // At 100 Ω and below, the second table counts from 100 degrees below zero, so a result of 75
    // reads "-25.00". As in ntcLine(), the miss is tested before the subtraction, which would hide
    // it.
    const double above = ConversionRulesUtil::_pt100ResToTempL(r);
    return above < 0 ? t.outOfRange : temperatureLine(100 - above, true, t);
}

// The input span of one linear rule: the gear it applies to and the readings `lo` and `hi` that
// map to the two ends the user has set. The span is in the unit conversionLine() computes for that
// gear, V on gear 1 and mA on gear 4.
struct LinearRange {
    int rule;
    qint64 gear;
    double lo;
    double hi;
};
// The rule numbers must stay consecutive from 6, because conversionLine() finds the user's entry
// at index rule - 6 in an array of six.
constexpr LinearRange kLinear[] = {
    { 6, 1, 0, 5 },
    { 7, 1, 1, 5 },
    { 8, 1, 0, 10 },
    { 9, 4, 0, 10 },
    { 10, 4, 0, 20 },
    { 11, 4, 4, 20 },
};

QString timeOf(const MarkedMeasurement& e)
{
    return e.measurement->timestamp.toString(QStringLiteral("HH:mm:ss"));
}

// H5: time, gear, value and the note at fixed widths, the table at least
// 600 wide.
QList<PanelListColumn> colourScreenListColumns()
{
    // The phone list takes the first three of these columns by position, so a column inserted or
    // moved among them changes that list too.
    return QList<PanelListColumn> {
        PanelListColumn { QStringLiteral("time"), 0.67,
            [](const MarkedMeasurement& e, const DeviceModel*) { return timeOf(e); }, {}, {}, 100 },
        PanelListColumn { QStringLiteral("gear"), 0.67,
            [](const MarkedMeasurement& e, const DeviceModel*) { return readingOf(e).gearDisplayName(); }, {},
            {}, 80 },
        PanelListColumn { QStringLiteral("measured_value"), 1.0,
            [](const MarkedMeasurement& e, const DeviceModel*) { return readingOf(e).displayValueString(); },
            {}, {}, 120 },
        PanelListColumn { QStringLiteral("remarks"), 1.2,
            [](const MarkedMeasurement& e, const DeviceModel*) { return e.note.value_or(QString()); }, {}, {},
            300 },
    };
}

// The H5's phone list: its gear column, then the device's columns as the H4's.
QList<PanelListColumn> colourScreenPhoneListColumns()
{
    // mid(0, 3) leaves out the fourth column, the remarks at a width of 300, before the device's
    // columns are appended.
    return colourScreenListColumns().mid(0, 3) + deviceListColumns();
}

QList<PanelListColumn> listColumns()
{
    return QList<PanelListColumn> {
        PanelListColumn { QStringLiteral("time"), 0.67,
            [](const MarkedMeasurement& e, const DeviceModel*) { return timeOf(e); } },
        PanelListColumn { QStringLiteral("measurement_gear"), 0.67,
            [](const MarkedMeasurement& e, const DeviceModel*) { return readingOf(e).gearDisplayName(); } },
        PanelListColumn { QStringLiteral("measured_value"), 1.0,
            [](const MarkedMeasurement& e, const DeviceModel*) {
                return readingOf(e).displayValueString();
            } },
    }
    + deviceListColumns();
}

// The CSV: the names and the notes quoted by the CSV rule when they hold a
// comma, a quote or a line break, so that a comma never adds a field.
QList<PanelCsvColumn> csvColumns(Model model)
{
    const PanelCsvColumn gear = PanelCsv::plain("gear",
        [](const MarkedMeasurement& e, const DeviceModel&) { return readingOf(e).gearDisplayName(); });
    const PanelCsvColumn value = PanelCsv::plain("measured_value",
        [](const MarkedMeasurement& e, const DeviceModel&) { return readingOf(e).displayValueString(); });
    // The two models differ in field order as well as in header keys: the H4 writes the reading's
    // id and the device name before gear and value, the H5 after them. Anything that reads the
    // files by position depends on this.
    if (model == Model::NoLcd)
        return { PanelCsv::time(), PanelCsv::readingId(false), PanelCsv::deviceName(), gear, value,
            PanelCsv::marked(), PanelCsv::note() };
    return { PanelCsv::time(), gear, value, PanelCsv::readingId(false), PanelCsv::deviceName(),
        PanelCsv::marked("marked"), PanelCsv::note("remarks") };
}

// The reading as the service keeps a mark: the gear as decimal text and the
// magnitude with its sign, unscaled (the unit code is not sent).
QList<PanelSignField> signFields()
{
    // Hides the function of the same name above and casts without a check, so it must be given a
    // multimeter record. The field callbacks hold it by value because they outlive this call.
    auto reading = [](const MeasurementModel& m) -> const MultimeterNoLcdMeasurement& {
        return static_cast<const MultimeterNoLcdMeasurement&>(m);
    };
    return { { "measured_fun",
                 [reading](const MeasurementModel& m) {
                     return nlohmann::ordered_json(std::to_string(reading(m).gear));
                 } },
        { "measured_value", [reading](const MeasurementModel& m) {
             const auto& r = reading(m);
             // A `sign` of 1 means negative, as rawValue holds the magnitude alone: sign 1 with
             // 1234 is sent as -1234.
             return nlohmann::ordered_json(r.sign == 1 ? -r.rawValue : r.rawValue);
         } } };
}

// One series for the given buffer positions, which must be valid indices as they are not checked.
// Readings without a chart value are skipped, so the series may be shorter than `positions` or
// empty. The outer list still holds that one series.
QList<QList<ChartDataPoint>> chartPoints(
    double divisor, const std::vector<MarkedMeasurement>& buffer, const QList<int>& positions)
{
    QList<ChartDataPoint> points;
    points.reserve(positions.size());
    for (int i : positions) {
        const MarkedMeasurement& e = buffer[size_t(i)];
        const MultimeterNoLcdMeasurement& r = readingOf(e);
        if (const std::optional<double> v = chartValue(r, divisor))
            points.append(ChartDataPoint { r.timestamp, *v, r.gearDisplayName(), e.isMarked });
    }
    return { points };
}

bool succeeded(const QVariantMap& message, const char* type)
{
    return DeviceCommandRequest::isSuccess(message, { QString::fromLatin1(type) });
}

// The replies the panel reads: the parameters, and the toasts of a stored
// setting and a confirmed zero.
QList<PanelParameterHandler> parameterHandlers(const QString& resultToast)
{
    // The result handlers show a toast on success and stay silent otherwise. `resultToast` is
    // captured by value, because the handlers are kept after the referenced string may have gone.
    return {
        PanelParameterHandler { QStringLiteral("multimeterParams"),
            [](const QVariantMap& message, MeasuringPanelBase& core) {
                applyMultimeterParams(message, core);
                return false;
            } },
        PanelParameterHandler { QStringLiteral("setParamResult"),
            [resultToast](const QVariantMap& message, MeasuringPanelBase&) {
                if (succeeded(message, "setParamResult"))
                    ToastUtil::showSuccess(tr_(resultToast));
                return false;
            } },
        PanelParameterHandler { QStringLiteral("zeroConfirmResult"),
            [](const QVariantMap& message, MeasuringPanelBase&) {
                if (succeeded(message, "zeroConfirmResult"))
                    ToastUtil::showSuccess(tr_("zero_success"));
                return false;
            } },
    };
}

// The list, its copy line, marking, the sign request and the file export.
void setListAndExport(PanelCoreFamily& f, Model model, const ModelTraits& t)
{
    f.clearToastKey = t.clearToastKey;
    f.listEmptyKey = t.listEmptyKey;
    f.briefSaveDialog = t.briefSaveDialog;
    f.listColumns = [model](const DeviceSettings&, const std::vector<MarkedMeasurement>&,
                        const MeasuringPanelBase* core) {
        // The H4 has one list for both platforms. The H5 needs the panel to tell them apart and
        // falls back to the desktop columns when `core` is null.
        if (model == Model::NoLcd)
            return listColumns();
        return core && core->platform() == PanelPlatform::Mobile ? colourScreenPhoneListColumns()
                                                                 : colourScreenListColumns();
    };
    // Only the H4 list copies a tapped row.
    if (model == Model::NoLcd)
        f.copyLine.fields
            = { { [](const MarkedMeasurement& e) { return readingOf(e).displayValueString(); } } };
    f.limitsRoute = QStringLiteral("/set_exceed_limits");
    if (model == Model::NoLcd)
        f.refreshFailedLine = QStringLiteral("refresh_device_info_failed: ");
    f.refreshFailedLineOnDesktop = model == Model::NoLcd;
    f.signEndpoint = QStringLiteral("/v2/multimeter/sign");
    f.signFields = signFields();
    // The H4's translation holds a placeholder for the value, while the H5's line is put together
    // from the label, a colon and the value.
    f.markDialogLines = [model](const MeasurementModel& m, const DeviceSettings&) {
        const QString value = static_cast<const MultimeterNoLcdMeasurement&>(m).displayValueString();
        if (model == Model::NoLcd)
            return QStringList { trParams(
                QStringLiteral("measured_value_colon"), { { QStringLiteral("value"), value } }) };
        return QStringList { tr_("measured_value") + QStringLiteral(": ") + value };
    };
    f.csvColumns = csvColumns(model);
    f.exportFailKey = model == Model::NoLcd ? QStringLiteral("save_fail") : QStringLiteral("save_failed");
}

// 0x0801 [t hi, t lo, gear]: the gear of the readings shown (1 before the
// first one) goes with the interval. Slider 0.2-10 s by 0.1 s (H5: 99 steps),
// any decimals typed up to 60 s.
SamplingCommand samplingCommand(Model model)
{
    // The limits are counted in tenths of a second: 2 is 0.2 s, 100 is 10 s and 600 is 60 s. The
    // slider therefore covers only the lower part of what can be typed. The gear byte and the
    // range text are callbacks, so they follow the gear and the language at the moment they are
    // called rather than those at start-up. A change of the typed limits must also be made in the
    // "0.2-60" of the range text.
    const ModelTraits& t = traits(model);
    return SamplingCommand {
        .command = 0x0801,
        .trailingFF = 1,
        .payloadTail
        = [](const MeasuringPanelBase& core) { return QList<int> { gearByteForSampling(core) }; },
        .minTenths = 2,
        .maxTenths = 600,
        .sliderMinTenths = 2,
        .sliderMaxTenths = 100,
        .sliderSteps = t.sliderSteps,
        .typedDecimal = true,
        .typedAnyDecimals = true,
        .typedMinTenths = 2,
        .typedMaxTenths = 600,
        .sliderClampsToEnds = true,
        .replyTypes = { QStringLiteral("setParamResult") },
        .successToastKey = t.paramResultToastKey,
        .timeoutToastKey = QStringLiteral("operation_timeout"),
        .rangeToastKey = QStringLiteral("out_of_range_value"),
        .rangeToastText
        = [] { return tr_("out_of_range_value") + QStringLiteral(": 0.2-60") + tr_("seconds"); },
        .titleKey = QStringLiteral("set_acquisition_rate"),
        .unitKey = QStringLiteral("seconds"),
        .confirmSetsIntervalReceived = true,
        .dialogWidth = model == Model::ColourScreen ? 500 : 0,
        .cancelAndConfirm = model == Model::ColourScreen,
    };
}

// Assembles the callbacks for one model. They outlive this call, so they capture the model and the
// divisor by value. Since coreFamily() runs this while initialising its statics, nothing here may
// call coreFamily() directly; callbacks that run later may.
PanelCoreFamily makeCoreFamily(Model model)
{
    const ModelTraits& t = traits(model);
    PanelCoreFamily f;
    f.name = model == Model::NoLcd ? QStringLiteral("no-display multimeter")
                                   : QStringLiteral("colour-screen multimeter");
    f.modelCodes = { t.modelCode };
    f.categoryKey = QStringLiteral("category_multimeter");
    f.guardToastKey = t.guardToastKey;
    // The gate for the whole family: the unchecked casts in the callbacks below hold only because
    // a record that fails here is not accepted.
    f.accepts = [](const MeasurementModel& m) { return reading(m) != nullptr; };
    PanelQuantity value;
    value.key = QStringLiteral("measured_value");
    const double divisor = t.chartDivisor;
    // A quantity has to return a number, so a reading without a chart value, an overload in a
    // resistance gear, becomes NaN. chartPoints() leaves such a reading out instead.
    value.value = [divisor](const MeasurementModel& m) {
        return chartValue(static_cast<const MultimeterNoLcdMeasurement&>(m), divisor).value_or(qQNaN());
    };
    f.quantities = { value };
    f.openCommands = t.openCommands;
    f.setDesktopRules(t.desktop);
    // Replaces all the mobile rules, so the adjustments to the interval text have to come after
    // it.
    f.mobile = t.mobile;
    // The H4's phone names the interval "1.0 s"; the H5's "1.0S".
    if (model == Model::NoLcd)
        f.mobile.frame.intervalTemplateKey = QStringLiteral("seconds_suffix");
    else
        f.mobile.frame.intervalUnitSpaced = false;
    // Values of two gears are not one series.
    f.buffer.resetKey = [](const MeasurementModel& m) {
        return QVariant(static_cast<const MultimeterNoLcdMeasurement&>(m).gear);
    };
    f.marking = PanelMarkPolicy { .stopsIntake = false,
        .target = PanelMarkPolicy::Target::Identity,
        .successToast = true,
        .dialogTitleKey = t.markDialogTitleKey };
    f.thinning = t.thinning;
    f.chartSeries = [divisor](const std::vector<MarkedMeasurement>& buffer, const QList<int>& positions) {
        return chartPoints(divisor, buffer, positions);
    };
    // The phone's value axis reads in the unit the card shows the newest
    // reading in (3.5 V, not 3500 mV), the values staying in the gear's
    // chart unit.
    f.chartValues = [model](int, const std::vector<MarkedMeasurement>& buffer) {
        PanelChartValues v;
        v.decimals = 1;
        if (!buffer.empty()) {
            const MultimeterNoLcdMeasurement& newest = readingOf(buffer.back());
            // The chart's unit must be set first, since axisInCardUnit() compares against it. On
            // an H5 showing "3.5034 V" in gear 1 the unit is mV, the axis unit V and the scale
            // 0.001, so a point at 3503.4 is labelled 3.5. With an empty buffer no unit is set.
            v.unit = chartUnit(model, newest.gear);
            axisInCardUnit(v, newest.displayValueString());
        }
        return v;
    };
    f.intervalMessageType = QStringLiteral("multimeterParams");
    f.parameterHandlers = parameterHandlers(t.paramResultToastKey);
    f.afterOpen = [](MeasuringPanelBase& core) { loadConversionRules(core); };
    // Recomputes the conversion line for a reading and overwrites the previous one. Because an
    // empty result is stored as well, a line from an earlier gear or rule does not linger. The
    // H4's words follow the app's language, the H5's are fixed.
    f.onReading = [model](MeasuringPanelBase& core, const MeasurementModel& m) {
        const auto& r = static_cast<const MultimeterNoLcdMeasurement&>(m);
        const ConversionRules rules = conversionRules(core);
        const ConversionTexts texts
            = model == Model::NoLcd ? ConversionTexts::translated() : ConversionTexts::fixedChinese();
        core.familyState().insert(kTransform,
            conversionLine(rules.conversionCheck, rules.conversionList, r.gear, r.baseUnitValue(), texts));
    };
    setListAndExport(f, model, t);
    f.sampling = samplingCommand(model);
    // The gear of the newest reading names the category.
    f.categoryText = [](const MeasuringPanelBase& core) {
        const MeasurementPtr newest = core.currentReading();
        const auto* r = dynamic_cast<const MultimeterNoLcdMeasurement*>(newest.get());
        return r ? r->gearDisplayName() : QStringLiteral("--");
    };
    f.settingsItems = { PanelSettingsItem { QStringLiteral("set_conversion_rules") } };
    if (model != Model::NoLcd)
        f.markWithoutNoteKey = QStringLiteral("mark_without_remark");
    return f;
}

}

// The keys stand in the order of the gear codes, which start at 1: gear 4 is keys[3],
// "dc_current_ma". The range test guards the array access, and any other code gives an empty
// string.
QString gearLabelKey(qint64 gear)
{
    static const char* const keys[] = { "dc_voltage", "ac_voltage", "dc_current_ua", "dc_current_ma",
        "dc_current_a", "ac_current_ma", "ac_current_a", "two_wire_resistance", "four_wire_resistance",
        "diode", "continuity", "dc_power", "ac_power", "temperature" };
    return gear >= 1 && gear <= 14 ? QString::fromLatin1(keys[gear - 1]) : QString();
}

// Both sets are built on the first call and last as long as the program, so callers may keep the
// reference.
const ModelTraits& traits(Model model)
{
    static const ModelTraits noLcd = makeTraits(Model::NoLcd);
    static const ModelTraits colour = makeTraits(Model::ColourScreen);
    return model == Model::NoLcd ? noLcd : colour;
}

// The value to plot, or none for an overload in the gears 8, 9 and 11, where it would look like a
// real resistance. In the other gears an overload is plotted as 0. The result is rounded to one
// decimal: a base value of 250 000 with a divisor of 1e6 is 0.25 and becomes 0.3, and -250 000
// becomes -0.3.
std::optional<double> chartValue(const MultimeterNoLcdMeasurement& r, double divisor)
{
    const bool resistance = r.gear == 8 || r.gear == 9 || r.gear == 11;
    if (resistance && r.rawValue == MultimeterNoLcdMeasurement::kOverload)
        return std::nullopt;
    const qint64 base = r.baseUnitValue();
    const double v = base == MultimeterNoLcdMeasurement::kOverload ? 0.0 : double(base);
    return std::round(v / divisor * 10) / 10; // std::round: halves away from zero
}

// Without limits, or without a channel for the reading's gear, the result stays at its defaults:
// no limit set and none broken. If several channels name the gear, the first one counts.
GearLimits gearLimits(const MultimeterNoLcdMeasurement& r, const std::optional<ExceedLimitV2>& limits,
    const DeviceFamily& catalogue)
{
    GearLimits out;
    if (!limits)
        return out;
    const ExceedLimitChannel* channel = nullptr;
    for (const ExceedLimitChannel& c : limits->channels)
        if (c.exceedFun == r.gear) {
            channel = &c;
            break;
        }
    if (!channel)
        return out;
    // The unit comes from the catalogue, not from the stored limits. If no entry matches, it stays
    // empty and GearLimits::text() shows the bare number.
    for (const LimitChannel& c : catalogue.limitChannels)
        if (c.exceedFun == channel->exceedFun) {
            out.unit = c.unit;
            break;
        }
    // The comparison uses the stored raw limits, and rawLimitToDisplay() serves the shown text
    // alone, so its conversion cannot shift the threshold. A reading equal to a limit does not
    // break it. A limit that is switched off leaves both its value and its flag unset.
    const double value = r.numericValueForLimit();
    if (channel->exceedUpperB) {
        out.upper = catalogue.rawLimitToDisplay(channel->exceedUpperValue, channel->exceedFun);
        out.above = value > double(channel->exceedUpperValue);
    }
    if (channel->exceedLowerB) {
        out.lower = catalogue.rawLimitToDisplay(channel->exceedLowerValue, channel->exceedFun);
        out.below = value < double(channel->exceedLowerValue);
    }
    return out;
}

// An unset limit gives the caller's `off` text. A limit of 5 with the unit "V" reads "5.00 V".
QString GearLimits::text(const std::optional<double>& limit, const QString& off) const
{
    if (!limit)
        return off;
    const QString number = QString::number(*limit, 'f', 2);
    return unit.isEmpty() ? number : number + QLatin1Char(' ') + unit;
}

// Looked up on each call, so the texts follow a change of language. The three values fill the
// fields by position: prefix, degree, out-of-range text.
ConversionTexts ConversionTexts::translated()
{
    return { tr_("transform_value_colon"), tr_("celsius"), tr_("transform_value_out_of_range") };
}

ConversionTexts ConversionTexts::fixedChinese()
{
    return { QStringLiteral("转换值："), QStringLiteral("℃"), QStringLiteral("转换值：超出范围") };
}

// The converted value of a reading as one line, or an empty string when the rule is 0, does not
// apply to the gear or is unknown. Rules 6 to 11 scale a voltage or current linearly, rules 1 to 5
// look up a temperature from a resistance.
QString conversionLine(int rule, const std::array<ConversionLinearEntry, 6>& ranges, qint64 gear,
    qint64 baseValue, const ConversionTexts& t)
{
    if (rule == 0)
        return {};
    // An overload counts as 0, and 0 gives no line. That holds for every rule, so an input of 0 V
    // under a 0-5 V rule shows nothing rather than the lower end.
    const qint64 v = baseValue == MultimeterNoLcdMeasurement::kOverload ? 0 : baseValue;
    if (v == 0)
        return {};
    const double x = double(v) / 1e6; // V on gear 1, mA on gear 4, Ω on gears 8 and 9
    for (const LinearRange& range : kLinear) {
        if (range.rule != rule)
            continue;
        // The rule was found but belongs to another gear, and each rule occurs once in kLinear, so
        // searching on would be useless.
        if (range.gear != gear)
            return {};
        const ConversionLinearEntry& e = ranges[size_t(rule - 6)];
        // Rule 11 spans 4 to 20 mA. With data1 = 0 and data2 = 100, a reading of 12 mA gives 100 /
        // 16 * (12 - 4) + 0 = 50, shown as "50.000" and the unit. A reading outside the span is
        // extrapolated along the same line, not clamped.
        const double out = (e.data2 - e.data1) / (range.hi - range.lo) * (x - range.lo) + e.data1;
        return t.prefix + fixed(out, 3) + e.unit;
    }
    if (rule < 1 || rule > 5 || (gear != 8 && gear != 9))
        return {};
    switch (rule) {
    case 1:
        return ntcLine(x, 667.6, 32754.7, 693073.6, &ConversionRulesUtil::_ntc3950ResToTemp,
            &ConversionRulesUtil::_ntc3950ResToTempL, 50, t);
    case 2:
        return ntcLine(x, 973, 27280, 437139, &ConversionRulesUtil::_ntc3435ResToTemp,
            &ConversionRulesUtil::_ntc3435ResToTempL, 55, t);
    case 3:
        return platinumLine(x, t);
    // Rules 4 and 5 reuse the table of rule 3 by scaling the resistance down first: 240 Ω under
    // rule 4 and 1200 Ω under rule 5 are both looked up as 120 Ω. The range test in platinumLine()
    // applies to the scaled value.
    case 4:
        return platinumLine(x / 2, t);
    default:
        return platinumLine(x / 10, t);
    }
}

// Returns a copy, or default rules when none have been stored yet. A change to the copy takes
// effect only when it is inserted into familyState again.
ConversionRules conversionRules(const MeasuringPanelBase& core)
{
    const QVariant v = core.familyState().value(kRules);
    return v.canConvert<ConversionRules>() ? v.value<ConversionRules>() : ConversionRules {};
}

QString transformText(const MeasuringPanelBase& core)
{
    return core.familyState().value(kTransform).toString();
}

// Merges the device's stored rules into those the panel holds. Without a device, or when nothing
// usable is stored, the present rules stay as they are.
void loadConversionRules(MeasuringPanelBase& core)
{
    if (!core.device())
        return;
    const std::optional<nlohmann::json> stored
        = StorageService::instance().getConversionRules(core.device()->deviceId);
    if (!stored || !stored->is_object())
        return;
    ConversionRules rules = conversionRules(core);
    const ConversionRules read = ConversionRules::fromJson(*stored);
    rules.conversionCheck = read.conversionCheck;
    // The list is taken over only if it has at least six entries, and then entry by entry: if the
    // third is not an object, conversionList[2] keeps its present value while the others are
    // replaced. The selected rule above is taken over regardless.
    const auto list = stored->find("conversionList");
    if (list != stored->end() && list->is_array() && list->size() >= 6)
        for (size_t i = 0; i < 6; ++i)
            if ((*list)[i].is_object())
                rules.conversionList[i] = read.conversionList[i];
    core.familyState().insert(kRules, QVariant::fromValue(rules));
}

// To be called after the stored rules have changed. Running onReading again on the newest buffered
// reading updates the line without waiting for the device. The signal comes last, so that its
// listeners find the new line. With an empty buffer the line changes with the next reading.
void reloadConversionLine(MeasuringPanelBase& core, Model model)
{
    loadConversionRules(core);
    if (!core.measurements().empty() && coreFamily(model).onReading)
        coreFamily(model).onReading(core, *core.measurements().back().measurement);
    emit core.stateChanged();
}

// Supplies the device's own limits and the model's catalogue entry to the overload above. A panel
// without a device has no limits.
GearLimits gearLimits(const MultimeterNoLcdMeasurement& reading, const MeasuringPanelBase& core, Model model)
{
    return gearLimits(reading, core.device() ? core.device()->exceedLimitV2 : std::nullopt,
        FamilyCatalogue::forModel(traits(model).modelCode));
}

std::optional<qint64> currentGear(const MeasuringPanelBase& core)
{
    // The buffer only ever holds readings of one gear, and is empty exactly
    // when no gear is known yet (opening, clearing).
    if (core.measurements().empty())
        return std::nullopt;
    return readingOf(core.measurements().back()).gear;
}

// Reduced to the low byte because it is sent as one byte of the sampling command. With an empty
// buffer it is 1.
int gearByteForSampling(const MeasuringPanelBase& core)
{
    return int(currentGear(core).value_or(1) & 0xFF);
}

void applyMultimeterParams(const QVariantMap& message, MeasuringPanelBase& core)
{
    // An integer "frequency" is read by the template; a message without one
    // still reports an interval: the device's default of one second.
    if (!message.contains(QStringLiteral("frequency")))
        core.setSamplingInterval(1.0, true);
}

// Built once per model on first use and never changed afterwards, so what belongs to a single
// panel must live in its familyState, not here.
const PanelCoreFamily& coreFamily(Model model)
{
    static const PanelCoreFamily noLcd = makeCoreFamily(Model::NoLcd);
    static const PanelCoreFamily colour = makeCoreFamily(Model::ColourScreen);
    return model == Model::NoLcd ? noLcd : colour;
}

QString batteryIconName(std::optional<int> percent, bool charging)
{
    return PanelStatusModel::batteryIconName(percent, charging);
}

QString batteryGlyph(const QString& name)
{
    return PanelStatusModel::batteryGlyph(name);
}

}
