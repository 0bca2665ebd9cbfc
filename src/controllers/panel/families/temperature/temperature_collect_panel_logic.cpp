#include "controllers/panel/families/temperature/temperature_collect_panel_logic.h"

#include "controllers/panel/template/panel_chart_model.h"
#include "controllers/panel/template/panel_core_family.h"
#include "controllers/panel/template/panel_csv.h"
#include "controllers/panel/template/panel_sign.h"
#include "models/device_model.h"
#include "models/temperature_measurements.h"
#include "translations/app_translations.h"
#include "utils/families/family_catalogue.h"

#include <QDateTime>

#include <nlohmann/json.hpp>

#include <array>
#include <charconv>
#include <cmath>

namespace TemperatureCollect
{

const DeviceFamily& tempHumidityCatalogue()
{
    return FamilyCatalogue::forModel(QStringLiteral("E6"));
}

const DeviceFamily& twoChannelCatalogue()
{
    return FamilyCatalogue::forModel(QStringLiteral("E5"));
}

QString oneDecimal(double value)
{
    return QString::number(value, 'f', 1);
}

namespace
{

// The value of oneDecimal(value)'s text, without the text: a chart cache
// rounds thousands of values per redraw. Well away from a half, the product
// by ten cannot round across one: its nearest integer, divided by ten, is the
// nearest number to that decimal. An exact tie at one decimal is a quarter
// (x.25, x.75): the text takes it away from zero, std::to_chars to even.
double oneDecimalValue(double value)
{
    if (!(std::abs(value) < 0x1p44))
        return oneDecimal(value).toDouble();
    if (value == 0)
        return 0.0; // the text of −0 is "0.0"
    const double tenths = value * 10;
    if (std::abs(value) < 1e6 && std::abs(tenths - std::floor(tenths) - 0.5) > 1e-6)
        return std::round(tenths) / 10;
    const double quarters = value * 4;
    if (quarters == std::floor(quarters) && std::fmod(quarters, 2) != 0)
        return std::round(value * 10) / 10;
    std::array<char, 64> text {};
    const auto written
        = std::to_chars(text.data(), text.data() + text.size(), value, std::chars_format::fixed, 1);
    double parsed = 0;
    std::from_chars(text.data(), written.ptr, parsed);
    return parsed;
}

}

std::optional<double> chartValue(double display, double min, double max, RangeTest test)
{
    if (!std::isfinite(display))
        return std::nullopt;
    if (test == RangeTest::Unrounded) {
        if (display < min || display > max)
            return std::nullopt;
        return oneDecimalValue(display);
    }
    const double rounded = std::round(display * 10) / 10; // halves away from zero
    if (rounded < min || rounded > max)
        return std::nullopt;
    return rounded;
}

namespace
{

// One quantity of a temperature family as its panel reads it. The catalogue
// lives as long as the process: its entries can be kept.
struct TemperatureQuantity {
    const FamilyQuantity* q;

    double value(const MeasurementModel& m) const { return q->display(m).value_or(qQNaN()); }
    bool valid(double v) const { return q->isValid(v); }
    // The list's, clipboard's and CSV's text: one decimal or "disconnected".
    QString text(const MeasurementModel& m) const
    {
        const double v = value(m);
        return valid(v) ? oneDecimal(v) : tr_("disconnected");
    }
    std::optional<qint64> raw(const MeasurementModel& m) const
    {
        const std::optional<double> r = q->read ? q->read(m) : std::nullopt;
        return r ? std::optional<qint64>(qint64(*r)) : std::nullopt;
    }
};

TemperatureQuantity quantityOf(const DeviceFamily& family, const char* key)
{
    const FamilyQuantity* q = family.quantity(QString::fromLatin1(key));
    Q_ASSERT(q);
    return TemperatureQuantity { q };
}

// The two quantities of a family, as the cards, list and CSV order them.
struct FamilyPair {
    const DeviceFamily& catalogue;
    TemperatureQuantity first;
    TemperatureQuantity second;
    RangeTest chartTest;
};

const FamilyPair& e6()
{
    static const FamilyPair p { tempHumidityCatalogue(), quantityOf(tempHumidityCatalogue(), "temperature"),
        quantityOf(tempHumidityCatalogue(), "humidity"), RangeTest::Unrounded };
    return p;
}

const FamilyPair& e5()
{
    static const FamilyPair p { twoChannelCatalogue(), quantityOf(twoChannelCatalogue(), "temperature_1"),
        quantityOf(twoChannelCatalogue(), "temperature_2"), RangeTest::Rounded };
    return p;
}

PanelQuantity chartQuantity(const TemperatureQuantity& tq, quint32 argb, RangeTest test)
{
    const FamilyQuantity* q = tq.q;
    PanelQuantity out;
    out.key = q->key;
    out.unit = q->unit;
    out.argb = argb;
    out.value = [tq](const MeasurementModel& m) { return tq.value(m); };
    // A group of one: its value may be absent (out of range, no point).
    out.group = { PanelSeries { q->key, argb, [q, test](const MeasurementModel& m) -> std::optional<double> {
                                   const std::optional<double> v = q->display(m);
                                   return v ? chartValue(*v, q->validMin, q->validMax, test) : std::nullopt;
                               } } };
    return out;
}

QString timeOf(const MarkedMeasurement& e)
{
    return e.measurement->timestamp.toString(QStringLiteral("HH:mm:ss"));
}

QList<PanelListColumn> listColumns(const FamilyPair& p, const QString& firstHeader,
    const QString& firstSuffix, const QString& secondHeader, const QString& secondSuffix)
{
    const TemperatureQuantity a = p.first, b = p.second;
    return QList<PanelListColumn> {
        PanelListColumn { QStringLiteral("time"), 0.67,
            [](const MarkedMeasurement& e, const DeviceModel*) { return timeOf(e); } },
        PanelListColumn { firstHeader, 1.0,
            [a](const MarkedMeasurement& e, const DeviceModel*) { return a.text(*e.measurement); },
            firstSuffix },
        PanelListColumn { secondHeader, 1.0,
            [b](const MarkedMeasurement& e, const DeviceModel*) { return b.text(*e.measurement); },
            secondSuffix },
    }
    + deviceListColumns();
}

// The two raw values, null for a value the reading does not have.
QList<PanelSignField> signFields(const FamilyPair& p, const char* firstKey, const char* secondKey)
{
    auto raw = [](const char* key, const TemperatureQuantity& q) {
        return PanelSignField { key,
            [&q](const MeasurementModel& m) { return PanelSign::orNull(q.raw(m)); } };
    };
    return { raw(firstKey, p.first), raw(secondKey, p.second) };
}

// Names and notes are quoted by the CSV rule when they hold a comma, a quote
// or a line break; the numbers and the fixed texts never need it.
QList<PanelCsvColumn> csvColumns(
    const FamilyPair& p, const char* firstKey, const char* secondKey, const char* secondSuffix)
{
    auto value = [](const char* key, const char* suffix, const TemperatureQuantity& q) {
        return PanelCsv::plain(
            key, [&q](const MarkedMeasurement& e, const DeviceModel&) { return q.text(*e.measurement); },
            QString::fromUtf8(suffix));
    };
    return { PanelCsv::time(), PanelCsv::deviceId(), PanelCsv::deviceName(), value(firstKey, "(℃)", p.first),
        value(secondKey, secondSuffix, p.second), PanelCsv::marked(), PanelCsv::note() };
}

// 0x0A01 [t hi, t lo], t 10-60000; the slider goes 1-10 s by whole seconds.
SamplingCommand samplingCommand()
{
    SamplingCommand s;
    s.command = 0x0A01;
    s.minTenths = 10;
    s.maxTenths = 60000;
    s.sliderMinTenths = 10;
    s.sliderMaxTenths = 100;
    s.sliderSteps = 9;
    s.typedMinTenths = 10;
    s.typedMaxTenths = 60000;
    return s;
}

constexpr quint32 kE6Colours[2] = { 0xFFFF9800, 0xFF2196F3 }; // orange, blue
constexpr quint32 kE5Colours[2] = { 0xFFFF6E40, 0xFF00BCD4 }; // deep-orange accent, cyan

void fillCommon(PanelCoreFamily& f, const FamilyPair& p, const quint32 (&argb)[2])
{
    f.modelCodes = p.catalogue.modelCodes;
    f.accepts = p.catalogue.acceptsRecord;
    f.quantities
        = { chartQuantity(p.first, argb[0], p.chartTest), chartQuantity(p.second, argb[1], p.chartTest) };
    f.openCommands = { PanelCommand { 0x0A03, {} }, PanelCommand { 0x0A06, {} } };
    f.sampling = samplingCommand();
    // The family's own limit page, pushed under the route's name by each page set.
    f.limitsRoute = QStringLiteral("/set_exceed_limits");
    // The phone: the interval as "1.0S" (the reported one written to the
    // debug log), each chart's values with one decimal on an axis of
    // multiples of 8, a legend and the trackball's time first, a list at
    // least 800 wide.
    PanelPlatformRules& m = f.mobile;
    m.frame.intervalUnitSpaced = false;
    m.logsIntervalReport = true;
    m.chartValueAxis = &PanelChartModel::multiplesOf8;
    m.chartValueIntervals = 8;
    m.listMinWidth = 800;
    m.chartLegend = true;
    m.chartTimeFirst = true;
    m.chartKeepsEmpty = true; // "no_data" where no temperature is in range
    // The trackball's values with one decimal, the unit straight after:
    // "21.3℃"; the value axis's labels bare numbers.
    QStringList units;
    for (const PanelQuantity& q : f.quantities)
        units << q.unit;
    f.chartValues = [units](int quantity, const std::vector<MarkedMeasurement>&) {
        PanelChartValues values { {}, 1,
            [unit = units.value(quantity)](double v) { return oneDecimal(v) + unit; } };
        values.bareAxisLabels = true; // the axis's own number labels
        return values;
    };
}

PanelCoreFamily makeTempHumidity()
{
    const FamilyPair& p = e6();
    PanelCoreFamily f;
    f.name = QStringLiteral("temperature and humidity collector");
    f.categoryKey = QStringLiteral("temp_humidity_collection");
    fillCommon(f, p, kE6Colours);
    f.mobile.csvHeaderKeys = { { QStringLiteral("is_marked"), QStringLiteral("marked") },
        { QStringLiteral("device_remarks"), QStringLiteral("remarks") } };
    f.mobile.clearToastKey = QStringLiteral("clear_local_data");
    // A failed save reads "Save failed" alone on the phone.
    f.mobile.exportFailReason = false;
    f.listColumns
        = [&p](const DeviceSettings&, const std::vector<MarkedMeasurement>&, const MeasuringPanelBase*) {
              return listColumns(p, QStringLiteral("temperature"), QStringLiteral("(℃)"),
                  QStringLiteral("humidity"), QStringLiteral("(%)"));
          };
    auto withUnit = [](const char* key, const TemperatureQuantity& q, const char* unitKey) {
        return PanelCopyField { [key, &q, unitKey](const MarkedMeasurement& e) {
            const double v = q.value(*e.measurement);
            return tr_(key) + QLatin1Char(':')
                + (q.valid(v) ? oneDecimal(v) + tr_(unitKey) : tr_("disconnected"));
        } };
    };
    f.copyLine.fields
        = { withUnit("temperature", p.first, "unit_c"), withUnit("humidity", p.second, "unit_percent") };
    f.copyLine.noteKey = QStringLiteral("remarks");
    f.signEndpoint = QStringLiteral("/v2/tandh/sign");
    f.signFields = signFields(p, "tandh1_value", "tandh2_value");
    f.markDialogLines = [&p](const MeasurementModel& m, const DeviceSettings&) {
        return QStringList {
            tr_("temperature") + QStringLiteral(": ") + oneDecimal(p.first.value(m)) + QLatin1Char(' ')
                + tr_("unit_c"),
            tr_("humidity") + QStringLiteral(": ") + oneDecimal(p.second.value(m)) + QLatin1Char(' ')
                + tr_("unit_percent"),
        };
    };
    f.csvColumns = csvColumns(p, "temperature", "humidity", "(%)");
    return f;
}

PanelCoreFamily makeTwoChannel()
{
    const FamilyPair& p = e5();
    PanelCoreFamily f;
    f.name = QStringLiteral("two-channel temperature collector");
    f.categoryKey = QStringLiteral("two_channel_temperature_collection");
    fillCommon(f, p, kE5Colours);
    PanelPlatformRules& m = f.mobile;
    m.csvHeaderKeys = { { QStringLiteral("device_remarks"), QStringLiteral("mark_content") } };
    m.clearToastKey = QStringLiteral("local_data_cleared");
    m.viewAreaHeight = 400;
    m.chartsCombined = true; // both channels in one chart
    // The phone's headers name the channels by their labels: "T1(℃)".
    m.listHeaderKeys = { { QStringLiteral("temperature1_c"), QStringLiteral("temperature_1") },
        { QStringLiteral("temperature2_c"), QStringLiteral("temperature_2") } };
    m.listHeaderSuffixes = { { QStringLiteral("temperature1_c"), QStringLiteral("(℃)") },
        { QStringLiteral("temperature2_c"), QStringLiteral("(℃)") } };
    m.copyNoteKey = QStringLiteral("remarks");
    f.listColumns = [&p](const DeviceSettings&, const std::vector<MarkedMeasurement>&,
                        const MeasuringPanelBase*) {
        return listColumns(p, QStringLiteral("temperature1_c"), {}, QStringLiteral("temperature2_c"), {});
    };
    // The desktop's "℃" follows a channel's text even when it says
    // "disconnected", and its remarks word is fixed in every language; the
    // phone copies the number itself, in range or not, after the translated
    // "remarks".
    auto channel = [](const char* key, const TemperatureQuantity& q) {
        PanelCopyField field { [key, &q](const MarkedMeasurement& e) {
            return tr_(key) + QLatin1Char(':') + q.text(*e.measurement) + QStringLiteral("℃");
        } };
        field.mobileText = [key, &q](const MarkedMeasurement& e) {
            return tr_(key) + QLatin1Char(':') + oneDecimal(q.value(*e.measurement)) + QStringLiteral("℃");
        };
        return field;
    };
    f.copyLine.fields = { channel("temperature_1", p.first), channel("temperature_2", p.second) };
    f.signEndpoint = QStringLiteral("/v2/temp2/sign");
    f.signFields = signFields(p, "temp1_value", "temp2_value");
    f.markDialogLines = [&p](const MeasurementModel& m, const DeviceSettings&) {
        return QStringList {
            tr_("temperature_1") + QStringLiteral(": ") + oneDecimal(p.first.value(m)) + QStringLiteral(" ℃"),
            tr_("temperature_2") + QStringLiteral(": ") + oneDecimal(p.second.value(m))
                + QStringLiteral(" ℃"),
        };
    };
    f.csvColumns = csvColumns(p, "temperature_1", "temperature_2", "(℃)");
    return f;
}

}

const PanelCoreFamily& tempHumidityCoreFamily(PanelPlatform platform)
{
    static const PanelCoreFamily desktop = makeTempHumidity();
    // The phone's charts judge the range on the value rounded to one decimal
    // (a humidity of 100.04 % is drawn as 100.0), as the E5's do everywhere.
    static const PanelCoreFamily phone = [] {
        PanelCoreFamily f = makeTempHumidity();
        const FamilyPair& p = e6();
        f.quantities = { chartQuantity(p.first, kE6Colours[0], RangeTest::Rounded),
            chartQuantity(p.second, kE6Colours[1], RangeTest::Rounded) };
        return f;
    }();
    return platform == PanelPlatform::Mobile ? phone : desktop;
}

const PanelCoreFamily& twoChannelCoreFamily(PanelPlatform)
{
    static const PanelCoreFamily f = makeTwoChannel();
    return f;
}

}
