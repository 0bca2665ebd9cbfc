/*
 * Describes the D9 transmitter to the generic measuring panel and supplies the logic behind its
 * cards and offset tool. The channel number of a reading decides through channelMode whether it
 * measures voltage or current and whether a converted value goes with it; texts, charts, CSV and
 * cards all derive from that. makeCoreFamily gathers these functions into one descriptor, which
 * coreFamily builds once. Before the first reading, the cards take their mode from the channel
 * that the "d9Params" handler stored in the core's family state. The offset functions at the end
 * convert between typed rows and the device's raw values.
 */
#include "controllers/panel/families/transmitter/d9_transmitter_panel_logic.h"

#include "controllers/panel/template/measuring_panel_base.h"
#include "controllers/panel/template/panel_core_family.h"
#include "controllers/panel/template/panel_csv.h"
#include "controllers/panel/template/panel_limits.h"
#include "controllers/panel/template/panel_offsets.h"
#include "controllers/panel/template/panel_sign.h"
#include "models/dc_measurements.h"
#include "models/device_model.h"
#include "translations/app_translations.h"
#include "utils/dc_format_util.h"
#include "utils/families/family_catalogue.h"

#include <QDateTime>

#include <algorithm>

#include <nlohmann/json.hpp>

namespace D9Transmitter
{

const DeviceFamily& catalogueFamily()
{
    return FamilyCatalogue::forModel(QStringLiteral("D9"));
}

ChannelMode channelMode(qint64 channel)
{
    // The lookup result is dereferenced unchecked, so the catalogue entry must keep both the
    // "voltage" and the "current_ma" quantity.
    const bool voltage = TransmitterFields::measuresVoltage(channel);
    // The measured quantity of the mode, with its scale and unit, is the catalogue's.
    const FamilyQuantity& q
        = *catalogueFamily().quantity(voltage ? QStringLiteral("voltage") : QStringLiteral("current_ma"));
    return ChannelMode { voltage, TransmitterFields::carriesConversion(channel), q.scale, q.unit, q.key };
}

// Scales the raw value by the given mode, not by the reading's own channel. The chart uses this to
// put all its points on one scale.
double measuredValue(const TransmitterMeasurement& m, qint64 mode)
{
    return double(m.measuredValue) / channelMode(mode).scale;
}

double measuredValue(const TransmitterMeasurement& m)
{
    return measuredValue(m, m.channel);
}

// In a mode without conversion the result is "--" whatever the converted fields hold, and
// convertedUnit is empty, so the two joined read "--" with no trailing space.
QString convertedText(const TransmitterMeasurement& m)
{
    return channelMode(m.channel).converts ? m.convertedValueDisplay() : QStringLiteral("--");
}

QString convertedUnit(const TransmitterMeasurement& m)
{
    return channelMode(m.channel).converts ? m.unit : QString();
}

QString convertedWithUnit(const TransmitterMeasurement& m)
{
    const QString unit = convertedUnit(m);
    return convertedText(m) + (unit.isEmpty() ? QString() : QLatin1Char(' ') + unit);
}

// A unit of "kPa" gives the translated name followed by "(kPa)"; without a unit the brackets are
// left out too.
QString convertedSeriesName(const QString& unit)
{
    return tr_("converted_value") + (unit.isEmpty() ? QString() : QLatin1Char('(') + unit + QLatin1Char(')'));
}

// Empty until a "d9Params" message has stored a channel. That differs from channel 0, which is a
// mode of its own.
std::optional<qint64> reportedChannel(const MeasuringPanelBase& core)
{
    const QVariant c = core.familyState().value(QStringLiteral("channel"));
    if (!c.isValid())
        return std::nullopt;
    return c.toLongLong();
}

namespace
{

// Checked cast: null for a null pointer or for another kind of reading.
const TransmitterMeasurement* transmitter(const MeasurementModel* m)
{
    return dynamic_cast<const TransmitterMeasurement*>(m);
}

// Unchecked cast: the caller must already know the type. The family's accepts rule tests it with
// transmitter(), and the descriptor's functions rely on that.
const TransmitterMeasurement& d9(const MeasurementModel& m)
{
    return static_cast<const TransmitterMeasurement&>(m);
}

// Looks at the stored type rather than at convertibility, so a text such as "3" or a
// floating-point number does not pass.
bool isWholeNumber(const QVariant& v)
{
    const int id = v.metaType().id();
    return id == QMetaType::Int || id == QMetaType::LongLong || id == QMetaType::UInt
        || id == QMetaType::ULongLong;
}

QString measuredWithUnit(const TransmitterMeasurement& m)
{
    return formatDcValue(measuredValue(m)) + QLatin1Char(' ') + channelMode(m.channel).unit;
}

// The columns take the device as a pointer that may be null, in which case the name cell is empty;
// a reading without a note gives an empty remark.
QList<PanelListColumn> listColumns()
{
    using E = const MarkedMeasurement&;
    using D = const DeviceModel*;
    return {
        PanelListColumn { QStringLiteral("time"), 0.67,
            [](E e, D) { return e.measurement->timestamp.toString(QStringLiteral("HH:mm:ss")); } },
        PanelListColumn { QStringLiteral("measured_value"), 1.0,
            [](E e, D) { return measuredWithUnit(d9(*e.measurement)); } },
        PanelListColumn { QStringLiteral("converted_value"), 1.0,
            [](E e, D) { return convertedWithUnit(d9(*e.measurement)); } },
        PanelListColumn { QStringLiteral("device_id"), 1.0, [](E e, D) { return e.measurement->deviceId; } },
        PanelListColumn {
            QStringLiteral("device_name"), 1.0, [](E, D d) { return d ? d->deviceName : QString(); } },
        PanelListColumn { QStringLiteral("remarks"), 1.2, [](E e, D) { return e.note.value_or(QString()); } },
    };
}

// Both series from the sampled entries: every measured point in the newest
// reading's unit, converted points only while that mode has a converted value.
QList<QList<ChartDataPoint>> chartSeries(
    const std::vector<MarkedMeasurement>& buffer, const QList<int>& positions)
{
    // The result has two lists even for an empty buffer, so both chart positions can be indexed.
    // The check must come before buffer.back(), which is undefined on an empty vector.
    QList<QList<ChartDataPoint>> out(2);
    if (buffer.empty())
        return out;
    const ChannelMode newest = channelMode(d9(*buffer.back().measurement).channel);
    const qint64 newestChannel = d9(*buffer.back().measurement).channel;
    const QString measuredName = tr_(newest.key);
    out[Measured].reserve(positions.size());
    if (newest.converts)
        out[Converted].reserve(positions.size());
    for (int i : positions) {
        const MarkedMeasurement& e = buffer[size_t(i)];
        const TransmitterMeasurement& r = d9(*e.measurement);
        out[Measured].append(
            ChartDataPoint { r.timestamp, measuredValue(r, newestChannel), measuredName, e.isMarked });
        // The newest reading alone decides this for the whole series: if its mode has no
        // conversion, the converted list stays empty even when older readings had one.
        if (newest.converts)
            out[Converted].append(
                ChartDataPoint { r.timestamp, r.convertedValue(), convertedSeriesName(r.unit), e.isMarked });
    }
    return out;
}

// The measured chart in the newest reading's unit with the DC decimal rule,
// the converted one in its unit with its decimals.
PanelChartValues chartValues(int quantity, const std::vector<MarkedMeasurement>& buffer)
{
    // The buffer may be empty here. The converted chart then has no unit and -1 for its decimals,
    // and the measured chart takes the unit of channel 0.
    const TransmitterMeasurement* newest
        = buffer.empty() ? nullptr : transmitter(buffer.back().measurement.get());
    if (quantity == Converted)
        return PanelChartValues { newest ? convertedUnit(*newest) : QString(),
            newest ? int(std::clamp<qint64>(newest->decimals, 0, 20)) : -1 };
    return PanelChartValues { channelMode(newest ? newest->channel : 0).unit };
}

// The CSV file's columns.
QList<PanelCsvColumn> csvColumns()
{
    // Every text the user or the device chose goes through the CSV rule: a
    // comma in a name, a unit or a note would shift the columns. "unit" has
    // no entry in the translation table: both headers read "unit".
    using E = const MarkedMeasurement&;
    using D = const DeviceModel&;
    // Built separately because this unit is text from the device and needs quoting; the measured
    // unit comes from the catalogue.
    PanelCsvColumn convertedUnitColumn
        = PanelCsv::plain("unit", [](E e, D) { return convertedUnit(d9(*e.measurement)); });
    convertedUnitColumn.quoted = true;
    return { PanelCsv::time(), PanelCsv::deviceId(), PanelCsv::deviceName(),
        PanelCsv::plain(
            "measured_value", [](E e, D) { return formatDcValue(measuredValue(d9(*e.measurement))); }),
        PanelCsv::plain("unit", [](E e, D) { return channelMode(d9(*e.measurement).channel).unit; }),
        PanelCsv::plain("converted_value", [](E e, D) { return convertedText(d9(*e.measurement)); }),
        convertedUnitColumn, PanelCsv::marked(), PanelCsv::note() };
}

PanelCoreFamily makeCoreFamily()
{
    PanelCoreFamily f;
    f.name = QStringLiteral("DC transmitter");
    f.modelCodes = { QStringLiteral("D9") };
    f.categoryKey = QStringLiteral("dc_collection");
    f.accepts = [](const MeasurementModel& m) { return transmitter(&m) != nullptr; };
    // The chart's two positions. Their points come from chartSeries; the
    // value functions serve callers that read one reading alone.
    f.quantities = {
        PanelQuantity { QStringLiteral("measured_value"), QString(), 0xFF2196F3,
            [](const MeasurementModel& m) { return measuredValue(d9(m)); }, {}, {} },
        PanelQuantity { QStringLiteral("converted_value"), QString(), 0xFFF44336,
            [](const MeasurementModel& m) { return d9(m).convertedValue(); }, {}, {} },
    };
    f.chartSeries = chartSeries;
    // Falls back to the measured chart when the converted one is selected but the buffer is empty
    // or the newest reading has no conversion, so that an empty chart is not shown.
    f.chartQuantity = [](int selected, const MeasuringPanelBase& core) {
        const auto& buffer = core.measurements();
        if (selected != Converted || buffer.empty())
            return int(Measured);
        return channelMode(d9(*buffer.back().measurement).channel).converts ? int(Converted) : int(Measured);
    };
    // The parameters first (interval and mode, "d9Params"), then 0x1306.
    f.openCommands = { PanelCommand { 0x1303, {} }, PanelCommand { 0x1306, {} } };
    f.intervalMessageType = QStringLiteral("d9Params");
    f.parameterHandlers = { PanelParameterHandler {
        QStringLiteral("d9Params"), [](const QVariantMap& message, MeasuringPanelBase& core) {
            const QVariant channel = message.value(QStringLiteral("channel"));
            // toLongLong() would turn a missing channel into 0, a mode in its own right, so
            // anything but a whole number is refused and the stored channel stays.
            if (!isWholeNumber(channel))
                return false;
            // reportedChannel reads this entry back under the same key.
            core.familyState().insert(QStringLiteral("channel"), channel.toLongLong());
            return true;
        } } };
    f.listColumns = [](const DeviceSettings&, const std::vector<MarkedMeasurement>&,
                        const MeasuringPanelBase*) { return listColumns(); };
    f.copyLine.fields = { { [](const MarkedMeasurement& e) { return measuredWithUnit(d9(*e.measurement)); } },
        { [](const MarkedMeasurement& e) { return convertedWithUnit(d9(*e.measurement)); } } };
    f.limitsRoute = QStringLiteral("/set_exceed_limits");
    f.signEndpoint = QStringLiteral("/v2/dccj/d9/sign");
    // The converted value with its sign, the unit as text.
    using F = TransmitterFields;
    f.signFields = { PanelSign::member<TransmitterMeasurement>("channel", &F::channel),
        PanelSign::member<TransmitterMeasurement>("meas_value", &F::measuredValue),
        { "convert_value",
            [](const MeasurementModel& m) {
                // The reading keeps magnitude and sign apart, and a sign of 1 means negative. The
                // raw number is sent unscaled, with its decimals as a separate field.
                const TransmitterMeasurement& r = d9(m);
                return nlohmann::ordered_json(
                    r.convertedSign == 1 ? -r.convertedRawValue : r.convertedRawValue);
            } },
        PanelSign::member<TransmitterMeasurement>("decimals", &F::decimals),
        { "unit",
            [](const MeasurementModel& m) { return nlohmann::ordered_json(d9(m).unit.toStdString()); } } };
    f.markDialogLines = [](const MeasurementModel& m, const DeviceSettings&) {
        const TransmitterMeasurement& r = d9(m);
        return QStringList { tr_("measured_value") + QStringLiteral(": ") + measuredWithUnit(r),
            tr_("converted_value") + QStringLiteral(": ") + convertedWithUnit(r) };
    };
    f.csvColumns = csvColumns();
    // 0x1301 [t hi, t lo, FF]: the mode byte stays as it is. Sent 0.2-6000 s;
    // slider 1-10 s by 0.5 s, whole seconds typed.
    f.sampling.command = 0x1301;
    f.sampling.trailingFF = 1;
    f.sampling.minTenths = 2;
    // The phone's list: the values and the id at fixed widths.
    f.mobile.intervalLogKey = QStringLiteral("received_acquisition_frequency");
    f.mobile.listColumnWidths = { { QStringLiteral("time"), 60 }, { QStringLiteral("measured_value"), 85 },
        { QStringLiteral("converted_value"), 85 }, { QStringLiteral("device_id"), 85 } };
    f.chartValues = chartValues;
    f.settingsItems = { PanelSettingsItem { QStringLiteral("set_conversion_rules") },
        PanelSettingsItem { QStringLiteral("measurement_zero") },
        PanelSettingsItem { QStringLiteral("set_measure_offset") } };
    return f;
}

}

const PanelCoreFamily& coreFamily()
{
    // Built on the first call and shared afterwards, so the returned reference stays valid for
    // later callers.
    static const PanelCoreFamily f = makeCoreFamily();
    return f;
}

// The current reading's channel wins over the one reported with the parameters; with neither, mode
// 0 gives the cards a title and unit.
qint64 cardMode(const MeasuringPanelBase& core)
{
    if (const TransmitterMeasurement* r = transmitter(core.currentReading().get()))
        return r->channel;
    return reportedChannel(core).value_or(0);
}

// Compares the number shown on the card, not the raw reading, so the colour always agrees with the
// text. A value equal to a limit raises nothing, and a text that is no number, such as "--",
// clears both flags.
void decideAlarm(Card& card)
{
    bool ok = false;
    const double v = card.valueText.toDouble(&ok);
    card.over = ok && card.upper && v > *card.upper;
    card.under = ok && card.lower && v < *card.lower;
}

std::array<Card, 2> cards(const MeasuringPanelBase& core)
{
    // Holding the pointer here keeps the reading alive while r is used.
    const MeasurementPtr reading = core.currentReading();
    const TransmitterMeasurement* r = transmitter(reading.get());
    const ChannelMode mode = channelMode(cardMode(core));
    // The reading is not handed over: the cards decide their alarm from their texts.
    const QList<PanelLimitState> limits = PanelLimits::evaluate(catalogueFamily(),
        { QStringLiteral("voltage"), QStringLiteral("current_ma"), QStringLiteral("converted_value") },
        core.device() ? core.device()->exceedLimitV2 : std::nullopt, nullptr, true, ChannelPick::First);
    // The index follows the key order passed to evaluate: 0 voltage, 1 current, 2 converted value.
    // Changing that list means changing these indices.
    const PanelLimitState& measuredLimits = limits[mode.voltage ? 0 : 1];

    Card measured { mode.key, r ? formatDcValue(measuredValue(*r)) : QStringLiteral("--"), mode.unit,
        measuredLimits.upper, measuredLimits.lower };
    Card converted { QStringLiteral("converted_value"), r ? convertedText(*r) : QStringLiteral("--"),
        r ? convertedUnit(*r) : QString(), limits[2].upper, limits[2].lower };
    // Must run after the texts and limits are filled in, since it reads both.
    decideAlarm(measured);
    decideAlarm(converted);
    return { measured, converted };
}

// Encodes five numbers per channel, voltage first: the sign (1 for negative), then the magnitude
// as four bytes, highest first. Both channels must be valid; the first bad one ends the work with
// its translated label as the error, so no partial data is returned.
Result<QList<int>> buildOffsetData(const OffsetChannel& voltage, const OffsetChannel& current)
{
    struct Setup {
        const OffsetChannel* channel;
        double scale;
        const char* labelKey;
    };
    // The scales turn V into µV and mA into µA, and must mirror the divisors in
    // offsetsFromMessage, or a value read from the device would be written back changed.
    const Setup setups[2] = { { &voltage, 1e6, "voltage_offset" }, { &current, 1e3, "current_ma_offset" } };
    QList<int> p;
    for (const Setup& s : setups) {
        const std::optional<quint32> m = PanelOffsets::magnitude(s.channel->text, s.scale);
        if (!m)
            return Result<QList<int>>::failure(tr_(s.labelKey));
        // A voltage of 1.5 V is 1500000, or 0x0016E360, and gives 0, 0, 22, 227, 96. A current of
        // 2.5 mA with the negative sign is 2500 and gives 1, 0, 0, 9, 196.
        p << (s.channel->negative ? 1 : 0) << int((*m >> 24) & 0xFF) << int((*m >> 16) & 0xFF)
          << int((*m >> 8) & 0xFF) << int(*m & 0xFF);
    }
    return Result<QList<int>>::success(p);
}

// The reverse of buildOffsetData: channel 0 is the voltage and channel 1 the current. A missing or
// short list gives no result, so the caller can keep its rows; further channels are ignored.
std::optional<std::array<OffsetChannel, 2>> offsetsFromMessage(const QVariantMap& message)
{
    const QVariantList channels = message.value(QStringLiteral("channels")).toList();
    if (channels.size() < 2)
        return std::nullopt;
    const QVariantMap v = channels[0].toMap();
    const QVariantMap c = channels[1].toMap();
    // A raw value of 1500000 becomes 1.5 V and 2500 becomes 2.5 mA. The sign goes into its own
    // field, and any sign other than 1 counts as positive.
    return std::array<OffsetChannel, 2> {
        OffsetChannel { v.value(QStringLiteral("sign")).toInt() == 1,
            PanelOffsets::formatValue(6, v.value(QStringLiteral("rawValue")).toDouble() / 1e6) },
        OffsetChannel { c.value(QStringLiteral("sign")).toInt() == 1,
            PanelOffsets::formatValue(3, c.value(QStringLiteral("rawValue")).toDouble() / 1e3) },
    };
}

}
