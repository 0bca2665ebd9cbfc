/*
 * Finds which limits a device's last measurement breaks and turns the breaches into hint texts for
 * its card. _computeExceedInfos() picks the comparison by device type; the multimeter compares by
 * itself, the other families go through evaluate(). Of the hint builders, _buildExceedHints()
 * takes entries with a place on the card and leaves cells, neutral current and phase temperatures
 * to the other two. The Chinese channel names in the entries link these steps: lookups, skip lists
 * and anchorNames() compare them literally, so a name has to change everywhere at once.
 */
#include "views/desktop/home/device_card_exceed.h"

#include "controllers/multimeter_nolcd_set_exceed_limits_controller.h"
#include "models/device_model.h"
#include "models/device_settings.h"
#include "models/measurements.h"
#include "services/storage_service.h"
#include "translations/app_translations.h"
#include "utils/dc_format_util.h"
#include "utils/multi_channel_dc_format_util.h"
#include "utils/single_phase_ac_format_util.h"

#include <cmath>

namespace
{

// Pairs a reading with the scale of its limit. The raw limit is divisor times larger than the
// shown value; display decides whether it is scaled down before the comparison or compared as it
// stands.
struct Compare {
    // Has to match display: in shown units when that is true, in the limit's raw scale when it is
    // false.
    double m = 0;
    double divisor = 1;
    bool display = true; // compare in display units, else raw
    QString channel, label, unit;
};

// Matches a name against fixed names, the key and the key's current text.
bool nameMatches(const QString& name, const QStringList& fixed, const QString& key)
{
    return fixed.contains(name) || name == key || name == tr_(key);
}

// Rows are tried in order and the first match wins. A name with no match comes back unchanged, so
// callers pass over unknown channels simply by comparing with the keys.
QString normalize(const QString& name, const QList<QPair<QString, QString>>& table)
{
    for (const auto& [fixed, key] : table)
        if (nameMatches(name, { fixed }, key))
            return key;
    return name;
}

// Appends the entry of one channel when it breaks a limit.
void evaluate(QList<ExceedInfo>& out, const ExceedLimitChannel& ch, const Compare& c)
{
    // In display mode a raw upper limit of 12000000 with divisor 1e6 becomes 12, and a reading of
    // 12.5 breaks it. In raw mode 12500000 is compared with 12000000 directly, and the entry still
    // reports 12.
    const double upper = double(ch.exceedUpperValue);
    const double lower = double(ch.exceedLowerValue);
    const double u = c.display ? upper / c.divisor : upper;
    const double l = c.display ? lower / c.divisor : lower;
    // A limit counts only with its own switch on, and a reading equal to the limit doesn't break
    // it.
    const bool up = ch.exceedUpperB && c.m > u;
    const bool low = ch.exceedLowerB && c.m < l;
    if (!up && !low)
        return;
    ExceedInfo e;
    e.channel = c.channel;
    e.label = c.label;
    e.unit = c.unit;
    e.isUpperExceeded = up;
    e.isLowerExceeded = low;
    // If a reading breaks both limits, possible when the lower one is set above the upper, the
    // upper is reported; the hint builders make the same choice.
    e.limitValue = (up ? upper : lower) / c.divisor;
    out.append(e);
}

bool isModel(const QString& code, std::initializer_list<const char*> codes)
{
    for (const char* c : codes)
        if (code == QLatin1String(c))
            return true;
    return false;
}

void multiDc(QList<ExceedInfo>& out, const ExceedLimitV2& limits, const MultiChannelDCMeasurement& r)
{
    // Readings and limits have different scales, so both are brought to display units. For
    // voltage, 12500 / 1000 = 12.5 is set against 12000000 / 1e6 = 12; for power, 2550 / 100 =
    // 25.5 against 25000 / 1e3 = 25.
    for (const auto& ch : limits.channels) {
        const QString n = DeviceCardExceed::_normalizeMultiDcChannelName(ch.channelName);
        Compare c;
        if (n == "voltage1")
            c = { r.dcv1Value / 1000.0, 1e6, true, "电压1", "第一路电压", "V" };
        else if (n == "current1")
            c = { r.dci1Value / 1000.0, 1e9, true, "电流1", "第一路电流", "A" };
        else if (n == "power1")
            c = { r.dcp1Value / 100.0, 1e3, true, "功率1", "第一路功率", "W" };
        else if (n == "voltage2")
            c = { r.dcv2Value / 1000.0, 1e6, true, "电压2", "第二路电压", "V" };
        else if (n == "current2")
            c = { r.dci2Value / 1000.0, 1e9, true, "电流2", "第二路电流", "A" };
        else if (n == "power2")
            c = { r.dcp2Value / 100.0, 1e3, true, "功率2", "第二路功率", "W" };
        else
            continue;
        evaluate(out, ch, c);
    }
}

void battery(QList<ExceedInfo>& out, const ExceedLimitV2& limits, const BatteryVoltageMeasurement& r)
{
    for (const auto& ch : limits.channels) {
        const QString n = DeviceCardExceed::_normalizeBattChannelName(ch.channelName);
        if (n == "total_voltage") {
            evaluate(out, ch, { r.totalVoltageRaw / 100.0, 1e6, true, "总电压", "总电压", "V" });
        } else if (n == "current") {
            evaluate(out, ch, { r.currentRaw / 100.0, 1e9, true, "电流", "电流", "A" });
        } else if (n == "single_cell_voltage") {
            const QList<double> cells = r.cellVoltages();
            // Bounded by the list as well as by the reported count: a count of 16 with 12 values
            // stops at 12 instead of reading past the end.
            const int count = int(std::min<qint64>(r.cellCount, cells.size()));
            for (int i = 0; i < count; ++i) {
                // evaluate() returns nothing, so growth of the list is the sign that this cell
                // broke a limit. The new entry then gets the cell's number, counted from 1, and
                // its reading.
                const int before = out.size();
                evaluate(out, ch, { cells[i], 1e6, true, "单串电压", "单串电压", "V" });
                if (out.size() > before) {
                    out.last().cellIndex = i + 1;
                    out.last().currentValue = cells[i];
                }
            }
        }
    }
}

void multimeter(QList<ExceedInfo>& out, const ExceedLimitV2& limits, const MultimeterNoLcdMeasurement& r)
{
    for (const auto& ch : limits.channels) {
        if (ch.exceedFun != r.gear)
            continue;
        // Compared with the raw limits unscaled. evaluate() doesn't fit here because the way back
        // to display units depends on the gear, not on a fixed divisor. A NaN reading would raise
        // nothing, as both comparisons are false for it.
        const double m = r.numericValueForLimit();
        const bool up = ch.exceedUpperB && m > double(ch.exceedUpperValue);
        const bool low = ch.exceedLowerB && m < double(ch.exceedLowerValue);
        if (up || low) {
            ExceedInfo e;
            e.channel = ch.channelName;
            e.label = r.gearDisplayName();
            e.isUpperExceeded = up;
            e.isLowerExceeded = low;
            const qint64 raw = up ? ch.exceedUpperValue : ch.exceedLowerValue;
            e.limitValue = MultimeterNolcdSetExceedLimitsController::rawLimitToDisplay(raw, ch.exceedFun);
            out.append(e);
        }
        return; // only the first channel of the current gear counts
    }
}

void dcVoltageCurrent(
    QList<ExceedInfo>& out, const ExceedLimitV2& limits, const DCVoltageCurrentMeasurement& r)
{
    // These readings already have the scale of the limits and are compared raw: 20500000
    // mA-channel units over a limit of 20000000 are reported with a limit of 20 mA.
    for (const auto& ch : limits.channels) {
        const QString n = DeviceCardExceed::_normalizeDcChannelName(ch.channelName);
        if (n == "voltage")
            evaluate(out, ch, { double(r.dcvValue), 1e6, false, "电压", "电压", "V" });
        else if (n == "current_ma")
            evaluate(out, ch, { double(r.dcmaValue), 1e6, false, "电流mA", "电流mA", "mA" });
        else if (n == "current_a")
            evaluate(out, ch, { double(r.dcaValue), 1e9, false, "电流A", "电流A", "A" });
    }
}

void transmitter(QList<ExceedInfo>& out, const ExceedLimitV2& limits, const TransmitterMeasurement& r)
{
    // Channels 0 and 2 are checked as voltage, the others as current, so a reading meets one kind
    // of limit.
    const bool voltage = r.channel == 0 || r.channel == 2;
    const QString wanted = voltage ? "voltage" : "current_ma";
    for (const auto& ch : limits.channels) {
        if (DeviceCardExceed::_normalizeDcChannelName(ch.channelName) != wanted)
            continue;
        // Current comes 1000 times smaller than its limits and is scaled up: 20500 becomes
        // 20500000 against 20000000, shown as 20 mA. Voltage is compared as it is.
        if (voltage)
            evaluate(out, ch, { double(r.measuredValue), 1e6, false, "电压", "电压", "V" });
        else
            evaluate(out, ch, { r.measuredValue * 1000.0, 1e6, false, "电流mA", "电流mA", "mA" });
        break;
    }
    if (r.channel != 0 && r.channel != 1)
        return;
    for (const auto& ch : limits.channels) {
        if (DeviceCardExceed::_normalizeDcChannelName(ch.channelName) != "converted_value")
            continue;
        // Scaled up to match the limits: 55.5 becomes 55500000, set against a limit of, say,
        // 55000000. The empty unit leaves the hint with a bare number.
        evaluate(out, ch, { r.convertedValue() * 1e6, 1e6, false, "转换值", "转换值", "" });
        break;
    }
}

void threePhase(QList<ExceedInfo>& out, const ExceedLimitV2& limits, const ThreePhaseACMeasurement& r)
{
    for (const auto& ch : limits.channels) {
        const QString& n = ch.channelName;
        std::optional<double> m;
        QString unit;
        // The factors below turn raw readings into display units: 2305 * 0.1 = 230.5 V for a
        // voltage, 1500 * 0.001 = 1.5 A for a current.
        const std::pair<const char*, qint64> volts[]
            = { { "A相电压", r.acav }, { "B相电压", r.acbv }, { "C相电压", r.accv } };
        const std::pair<const char*, qint64> amps[]
            = { { "A相电流", r.acac }, { "B相电流", r.acbc }, { "C相电流", r.accc }, { "零线电流", r.acnc } };
        const std::pair<const char*, qint64> watts[]
            = { { "A相功率", r.acayggl }, { "B相功率", r.acbyggl }, { "C相功率", r.accyggl } };
        const std::pair<const char*, std::optional<qint64>> temps[]
            = { { "A相温度", r.acwda }, { "B相温度", r.acwdb }, { "C相温度", r.acwdc } };
        bool known = false;
        for (const auto& [name, v] : volts)
            if (n == QString::fromUtf8(name))
                m = v * 0.1, unit = "V", known = true;
        for (const auto& [name, v] : amps)
            if (n == QString::fromUtf8(name))
                m = v * 0.001, unit = "A", known = true;
        for (const auto& [name, v] : watts)
            if (n == QString::fromUtf8(name))
                m = v * 0.1, unit = "W", known = true;
        for (const auto& [name, v] : temps)
            if (n == QString::fromUtf8(name)) {
                known = true;
                unit = "℃";
                if (v)
                    m = *v * 0.1;
            }
        // A temperature may be absent though its name is known. Taking it as 0 could break a lower
        // limit without any measurement, so the channel is skipped.
        if (!known || !m)
            continue;
        // The last two characters of the name choose the divisor: 1e6 for voltage, 1e9 for
        // current, 1e3 for both power and temperature. A raw voltage limit of 253000000 thus
        // becomes 253 V.
        const QString tail = n.right(2);
        const double d = tail == "电压" ? 1e6 : tail == "电流" ? 1e9 : 1e3;
        evaluate(out, ch, { *m, d, true, n, n, unit });
    }
}

void singlePhase(QList<ExceedInfo>& out, const ExceedLimitV2& limits, const SinglePhaseACMeasurement& r)
{
    for (const auto& ch : limits.channels) {
        // The key serves to choose the reading; the entry keeps the channel's name as configured,
        // and later steps normalise it again.
        const QString n = DeviceCardExceed::_normalizeSinglePhaseChannelName(ch.channelName);
        if (n == "voltage")
            evaluate(out, ch, { double(r.acvValue), 1e6, false, ch.channelName, "电压", "V" });
        else if (n == "current")
            evaluate(out, ch, { double(r.accValue), 1e9, false, ch.channelName, "电流", "A" });
        else if (n == "power")
            evaluate(out, ch, { double(r.acpValue), 1e3, false, ch.channelName, "功率", "W" });
    }
}

// Gives null for an empty pointer and for a measurement of another kind, so a record whose data
// don't fit its type code yields no entries.
template <class T> const T* as(const MeasurementPtr& m)
{
    return dynamic_cast<const T*>(m.get());
}

} // namespace

// The values a hint may point at. Single cells, neutral current and phase temperatures are left
// out, as their hints go to the badge.
const QStringList& DeviceCardExceed::anchorNames()
{
    static const QStringList names = { "电压", "电流mA", "电流A", "功率", "电压1", "电流1", "功率1", "电压2",
        "电流2", "功率2", "A相电压", "A相电流", "A相功率", "B相电压", "B相电流", "B相功率", "C相电压",
        "C相电流", "C相功率", "温度1", "温度2", "温度", "湿度", "总电压", "电流", "电池温度1", "电池温度2",
        "转换值", "H4_value" };
    return names;
}

QList<ExceedInfo> DeviceCardExceed::_computeExceedInfos(const DeviceModel& device)
{
    QList<ExceedInfo> out;
    // An offline device raises nothing even if its last measurement is out of range. The code
    // below dereferences the measurement and the limits without asking again.
    if (!device.deviceOnline || !device.lastMeasurement || !device.exceedLimitV2)
        return out;
    const auto& limits = *device.exceedLimitV2;
    const auto& m = device.lastMeasurement;
    const QString& code = device.deviceType;
    if (code == "D7") {
        if (auto* r = as<MultiChannelDCMeasurement>(m))
            multiDc(out, limits, *r);
    } else if (code == "D8") {
        if (auto* r = as<BatteryVoltageMeasurement>(m))
            battery(out, limits, *r);
    } else if (isModel(code, { "D3", "A3" })) {
        if (auto* r = as<SingleVoltageMeasurement>(m))
            for (const auto& ch : limits.channels)
                if (ch.channelName == "电压")
                    evaluate(out, ch, { r->voltageValue / 1000.0, 1e6, true, ch.channelName, "电压", "V" });
    } else if (isModel(code, { "H4", "H5" })) {
        if (auto* r = as<MultimeterNoLcdMeasurement>(m))
            multimeter(out, limits, *r);
    } else if (isModel(code, { "D4", "D5", "D6" })) {
        if (auto* r = as<DCVoltageCurrentMeasurement>(m))
            dcVoltageCurrent(out, limits, *r);
    } else if (code == "D9") {
        if (auto* r = as<TransmitterMeasurement>(m))
            transmitter(out, limits, *r);
    } else if (isModel(code, { "A8", "A9" })) {
        if (auto* r = as<ThreePhaseACMeasurement>(m))
            threePhase(out, limits, *r);
    } else if (isModel(code, { "A6", "A7" })) {
        if (auto* r = as<SinglePhaseACMeasurement>(m))
            singlePhase(out, limits, *r);
    } else if (code == "E5") {
        if (auto* r = as<TwoChannelTemperatureMeasurement>(m))
            for (const auto& ch : limits.channels) {
                if (ch.channelName == "温度1")
                    evaluate(out, ch, { double(r->temp1), 1e3, false, ch.channelName, "温度1", "℃" });
                else if (ch.channelName == "温度2")
                    evaluate(out, ch, { double(r->temp2), 1e3, false, ch.channelName, "温度2", "℃" });
            }
    } else if (code == "E6") {
        if (auto* r = as<TemperatureHumidityMeasurement>(m))
            for (const auto& ch : limits.channels) {
                if (ch.channelName == "温度")
                    evaluate(out, ch, { double(r->tempValue), 1e3, false, ch.channelName, "温度", "℃" });
                else if (ch.channelName == "湿度")
                    evaluate(out, ch, { double(r->humidityValue), 1e3, false, ch.channelName, "湿度", "%" });
            }
    }
    return out;
}

// Gives the anchor's first entry, or else a new one carrying just the names, so callers needn't
// handle a missing entry.
ExceedInfo DeviceCardExceed::_getExceedInfo(
    const QList<ExceedInfo>& entries, const QString& anchor, const QString& label, const QString& unit)
{
    for (const auto& e : entries)
        if (e.channel == anchor)
            return e;
    ExceedInfo e;
    e.channel = anchor;
    e.label = label;
    e.unit = unit;
    return e;
}

// Entries of this family keep the configured channel name, hence the normalising of each one. The
// caller gets a copy renamed to label; the list stays as it is.
ExceedInfo DeviceCardExceed::_getExceedInfoSinglePhase(
    const QList<ExceedInfo>& entries, const QString& normalized, const QString& label, const QString& unit)
{
    for (const auto& e : entries)
        if (_normalizeSinglePhaseChannelName(e.channel) == normalized) {
            ExceedInfo copy = e;
            copy.channel = label;
            return copy;
        }
    ExceedInfo e;
    e.channel = label;
    e.label = label;
    e.unit = unit;
    return e;
}

// Rounds first, then drops zeros: with two decimals 12.5 goes from 12.50 to 12.5, and 12 from
// 12.00 to 12. The test for a point protects whole numbers, since 100 without decimals would
// otherwise shrink to 1.
QString DeviceCardExceed::_formatExceedValue(double value, int decimals)
{
    QString text = QString::number(value, 'f', decimals);
    if (text.contains('.')) {
        while (text.endsWith('0'))
            text.chop(1);
        if (text.endsWith('.'))
            text.chop(1);
    }
    // A tiny negative such as -0.001 is rounded to -0.00 and trimmed to -0.
    if (text == "-0")
        text = "0";
    return text;
}

QList<ExceedHint> DeviceCardExceed::_buildExceedHints(
    const QList<ExceedInfo>& entries, const DeviceModel& device)
{
    QList<ExceedHint> hints;
    const QString& code = device.deviceType;
    const bool dcvc = isModel(code, { "D4", "D5", "D6" });
    DeviceSettings settings;
    if (dcvc)
        settings = StorageService::instance().getDeviceSettingsOrDefault(device.deviceId);
    static const QStringList stacked = { "单串电压", "零线电流", "A相温度", "B相温度", "C相温度" };
    for (const auto& e : entries) {
        if (stacked.contains(e.channel))
            continue;
        // A value the user has switched off isn't to be pointed at, so its breach gets no hint
        // here.
        if (dcvc
            && ((e.channel == "电压" && !settings.showVoltage)
                || (e.channel == "电流mA" && !settings.showCurrentMa)
                || (e.channel == "电流A" && !settings.showCurrentA)))
            continue;
        QString limitText;
        // Two of the formatters take the unit along with the number; the flag keeps it from being
        // added a second time.
        bool unitIncluded = false;
        if (isModel(code, { "D3", "A3", "D4", "D5", "D6", "D9" })) {
            limitText = formatDecimalRule(e.limitValue);
        } else if (isModel(code, { "A6", "A7" })) {
            limitText = formatSinglePhaseACLimitValue(e.unit, e.limitValue);
            unitIncluded = true;
        } else if (code == "D7") {
            limitText = formatMultiChannelDCLimitValue(e.unit, e.limitValue);
            unitIncluded = true;
        } else {
            limitText = _formatExceedValue(e.limitValue, (e.unit == "V" || e.unit == "A") ? 2 : 1);
        }
        if (!unitIncluded)
            limitText += e.unit;
        const QString key = e.isUpperExceeded ? "exceed_upper_limit" : "exceed_lower_limit";
        QString anchor;
        if (isModel(code, { "H4", "H5" })) {
            anchor = "H4_value";
        } else if (isModel(code, { "A6", "A7" })) {
            const QString n = _normalizeSinglePhaseChannelName(e.channel);
            // Turns the key back into the anchor's fixed name, since the channel may have been
            // saved under its key or a translation.
            anchor = n == "voltage" ? "电压" : n == "current" ? "电流" : n == "power" ? "功率" : e.channel;
        } else {
            anchor = e.channel;
        }
        if (!anchorNames().contains(anchor))
            continue;
        hints.append({ trParams(key, { { "limit", limitText } }), anchor, 120, 0 });
    }
    return hints;
}

QList<ExceedHint> DeviceCardExceed::_buildCellVoltageExceedHints(const QList<ExceedInfo>& entries)
{
    QList<ExceedHint> hints;
    for (const auto& e : entries) {
        if (e.channel != "单串电压")
            continue;
        const QString key = e.isUpperExceeded ? "cell_voltage_exceed_upper" : "cell_voltage_exceed_lower";
        // Each broken cell gets its own hint, for example cell 4 measured at 3.71V against a limit
        // of 3.65V. battery() fills both optional fields, so the fallbacks don't come into play
        // for its entries.
        const QString text = trParams(key,
            { { "index", QString::number(e.cellIndex.value_or(1)) },
                { "measured", _formatExceedValue(e.currentValue.value_or(0)) + "V" },
                { "limit", _formatExceedValue(e.limitValue) + "V" } });
        // The size is taken before the append, so hints are numbered 0, 1, 2, which the card turns
        // into growing gaps. The empty anchor marks a bubble for the badge.
        hints.append({ text, QString(), 200, int(hints.size()) });
    }
    return hints;
}

QList<ExceedHint> DeviceCardExceed::_buildA9ExceedHints(const QList<ExceedInfo>& entries)
{
    static const QStringList names = { "零线电流", "A相温度", "B相温度", "C相温度" };
    QList<ExceedHint> hints;
    for (const auto& e : entries) {
        if (!names.contains(e.channel))
            continue;
        const QString key = e.isUpperExceeded ? "exceed_upper_limit_channel" : "exceed_lower_limit_channel";
        // Currents keep up to two decimals, temperatures one: 12.5 is written 12.5A and 60 as 60℃.
        const QString limit = _formatExceedValue(e.limitValue, e.unit == "A" ? 2 : 1) + e.unit;
        hints.append({ trParams(key, { { "channel", e.channel }, { "limit", limit } }), QString(), 200,
            int(hints.size()) });
    }
    return hints;
}

// A name that is already a key maps to itself, so normalising twice does no harm.
QString DeviceCardExceed::_normalizeDcChannelName(const QString& name)
{
    return normalize(name,
        { { "电压", "voltage" }, { "电流mA", "current_ma" }, { "电流A", "current_a" },
            { "转换值", "converted_value" } });
}

QString DeviceCardExceed::_normalizeSinglePhaseChannelName(const QString& name)
{
    return normalize(name, { { "电压", "voltage" }, { "电流", "current" }, { "功率", "power" } });
}

QString DeviceCardExceed::_normalizeBattChannelName(const QString& name)
{
    return normalize(name,
        { { "总电压", "total_voltage" }, { "单串电压", "single_cell_voltage" }, { "电流", "current" } });
}

QString DeviceCardExceed::_normalizeMultiDcChannelName(const QString& name)
{
    struct Row {
        const char* fixed;
        const char* underscored;
        const char* plain;
    };
    static const Row rows[] = { { "电压1", "voltage_1", "voltage1" }, { "电流1", "current_1", "current1" },
        { "功率1", "power_1", "power1" }, { "电压2", "voltage_2", "voltage2" },
        { "电流2", "current_2", "current2" }, { "功率2", "power_2", "power2" } };
    // Both spellings of a key are accepted, voltage_1 and voltage1, and so are their translations.
    // The result is the plain spelling, the one multiDc() compares with.
    for (const Row& r : rows) {
        const QString u = QString::fromLatin1(r.underscored), p = QString::fromLatin1(r.plain);
        if (name == QString::fromUtf8(r.fixed) || name == u || name == p || name == tr_(u) || name == tr_(p))
            return p;
    }
    return name;
}
