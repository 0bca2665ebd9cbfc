#include "controllers/panel/families/battery_pack/batt_collect_panel_logic.h"
#include "controllers/panel/template/measuring_panel_base.h"
#include "models/dc_measurements.h"
#include "models/device_model.h"
#include "translations/app_translations.h"

namespace BattCollect
{

namespace
{

QString fixed(double v, int decimals)
{
    return QString::number(v, 'f', decimals);
}

QString twoDigits(int n)
{
    return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}

// The desktop's limit lines: one decimal and the unit, "关闭" for a limit off.
PanelCardText desktopValue(const QString& value, const QString& unit, const BattLimitLines& limits,
    const std::optional<BattExceedItem>& alarm)
{
    const PanelCardFormat format = PanelCardModel::fixedUnit(unit, [](double v) { return fixed(v, 1); });
    const QString off = PanelCardModel::desktopLimitOff();
    return PanelCardText { value, unit, PanelCardModel::limitText(limits.upper, format, off),
        PanelCardModel::limitText(limits.lower, format, off), alarm && alarm->isUpper,
        alarm && !alarm->isUpper };
}

QString label(const char* key, PanelPlatform platform)
{
    return tr_(key) + (platform == PanelPlatform::Mobile ? QStringLiteral(": ") : QStringLiteral("："));
}

// A line, in alarm with its hint when an item is given.
BattLine line(const char* key, PanelPlatform platform, const QString& value,
    const std::optional<BattExceedItem>& alarm = std::nullopt)
{
    BattLine l;
    l.label = label(key, platform);
    l.value = value;
    if (alarm) {
        l.alarm = true;
        l.hint = exceedHintText(*alarm);
    }
    return l;
}

}

QString exceedHintText(const BattExceedItem& item)
{
    return trParams(
        item.isUpper ? QStringLiteral("exceed_upper_limit") : QStringLiteral("exceed_lower_limit"),
        { { QStringLiteral("limit"), fixed(item.limit, 2) + item.unit } });
}

QString cellHintText(const BattExceedItem& item)
{
    return trParams(QStringLiteral("cell_voltage_exceed"),
               { { QStringLiteral("index"), QString::number(item.cellIndex.value_or(0)) },
                   { QStringLiteral("measured"), fixed(item.value, 2) + QLatin1Char('V') } })
        + QLatin1Char(' ') + exceedHintText(item);
}

BattCards cards(const MeasuringPanelBase& core, PanelPlatform platform)
{
    BattCards c;
    const MeasurementPtr current = core.currentReading();
    const BatteryVoltageMeasurement* m = battery(current.get());
    if (!m || !core.device())
        return c;
    c.hasReading = true;
    const bool phone = platform == PanelPlatform::Mobile;
    const DeviceModel record = limitRecord(*core.device());
    const BattAlarmView alarms = alarmView(computeBattExceedInfos(record, m));

    const QString volts = fixed(double(m->totalVoltageRaw) / 100.0, 2);
    const QString amps = fixed(double(m->currentRaw) / 100.0, phone ? 3 : 2);
    const QString dash = QStringLiteral("--");
    const BattLimitLines none;
    c.values[BattCards::TotalVoltage] = desktopValue(volts, QStringLiteral("V"),
        limitLines(record.exceedLimitV2, BattQuantity::TotalVoltage), alarms.totalVoltage);
    c.values[BattCards::Current] = desktopValue(
        amps, QStringLiteral("A"), limitLines(record.exceedLimitV2, BattQuantity::Current), alarms.current);
    c.values[BattCards::Temperature1]
        = desktopValue(temperatureText(m->temp1Raw).value_or(dash), QStringLiteral("°C"), none, std::nullopt);
    c.values[BattCards::Temperature2]
        = desktopValue(temperatureText(m->temp2Raw).value_or(dash), QStringLiteral("°C"), none, std::nullopt);

    const int live = liveCells(*m);
    const QList<double> cells = m->cellVoltages();
    for (int i = 0; i < 32; ++i) {
        BattTile& t = c.tiles[size_t(i)];
        t.live = i < live;
        const auto item = t.live ? alarms.cells.constFind(i + 1) : alarms.cells.cend();
        t.alarm = item != alarms.cells.cend();
        if (t.alarm && phone)
            t.hint = cellHintText(*item);
        t.number = twoDigits(i + 1) + (phone ? QStringLiteral(": ") : QString());
        // The phone shows every tile's voltage, the desktop only the live ones'.
        const bool shown = phone || t.live;
        t.value = shown && i < cells.size() ? formatVoltage(cells[i]) : dash;
        t.unit = shown ? QStringLiteral("V") : QString();
    }

    const CellStatistics s = cellStatistics(*m);
    const QString unit = phone ? QStringLiteral(" V") : QStringLiteral("V");
    const QString count = QString::number(s.count);
    if (phone) {
        auto temperature = [](qint64 raw) {
            const std::optional<QString> t = temperatureText(raw);
            return t ? *t + QStringLiteral(" °C") : tr_("disconnected");
        };
        c.packLines = { line("cell_count", platform, count),
            line("total_voltage", platform, volts + QStringLiteral(" V"), alarms.totalVoltage),
            line("current", platform, amps + QStringLiteral(" A"), alarms.current),
            line("temperature1", platform, temperature(m->temp1Raw)),
            line("temperature2", platform, temperature(m->temp2Raw)) };
    } else {
        c.statistics << line("cell_count", platform, count);
    }
    c.statistics << line("max_voltage", platform, formatVoltage(s.max) + unit)
                 << line("max_voltage_cell", platform, QString::number(s.maxCell))
                 << line("min_voltage", platform, formatVoltage(s.min) + unit)
                 << line("min_voltage_cell", platform, QString::number(s.minCell))
                 << line("voltage_diff", platform, fixed(s.diff, 3) + unit);
    return c;
}

}
