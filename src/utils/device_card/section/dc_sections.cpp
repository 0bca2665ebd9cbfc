/*
 * Lays out the value sections of the DC collectors, the battery pack and the transmitter. Each
 * section casts the last measurement to its own record type and shows "no_measurement" if it is
 * absent or of another type. Values and units then come from the family's catalogue entry through
 * Ctx, while the Chinese labels serve as lookup keys for alarm entries and are translated when the
 * cell is built. The multi-channel section forms a table with a header; the others put their cells
 * in a single row.
 */
#include "utils/device_card/section/card_section_parts.h"

#include "models/device_model.h"
#include "models/device_settings.h"
#include "models/measurements.h"
#include "translations/app_translations.h"
#include "utils/dc_format_util.h"
#include "utils/families/family_catalogue.h"
#include "utils/multi_channel_dc_format_util.h"

#include <algorithm>

namespace CardSectionParts
{

CardSection dcVoltageCurrentSection(const Ctx& c)
{
    auto* r = recordAs<DCVoltageCurrentMeasurement>(c.d.lastMeasurement);
    if (!r)
        return greyText("no_measurement");
    const DeviceSettings& s = c.settings;
    // Never an empty section: with nothing chosen the voltage shows.
    const bool showV = s.showVoltage || (!s.showVoltage && !s.showCurrentMa && !s.showCurrentA);
    // Counts the cells to come, so a lone one is drawn larger. With only showCurrentMa set, showV
    // is false, count is 1 and delta is 3.
    const int count = int(showV) + int(s.showCurrentMa) + int(s.showCurrentA);
    const int delta = count == 1 ? 3 : 0;
    QList<CardCell> cells;
    // The label finds the alarm entry and the translation, the quantity finds value and unit in
    // the catalogue. The two must name the same channel, or a value would show another one's
    // alarm.
    auto item = [&](const QString& label, const QString& quantity) {
        const QString unit = c.unit(quantity);
        auto e = DeviceCardExceed::_getExceedInfo(c.entries, label, label, unit);
        cells.append(DeviceCardSection::_buildMeasurementItem(
            e, c.offline, label, unit, c.shownOr0(quantity, *r), delta, formatDcValue));
    };
    if (showV)
        item("电压", "voltage");
    if (s.showCurrentMa)
        item("电流mA", "current_ma");
    if (s.showCurrentA)
        item("电流A", "current_a");
    return itemsRow(cells);
}

namespace
{

// Header and channel rows all begin with this cell; its fixed width keeps the columns below their
// heads.
CardCell multiChannelDcTitle(const QString& text, const CardColor& color, Qt::Alignment align)
{
    CardCell cell;
    cell.fixedWidth = 44;
    cell.stretch = 0;
    cell.lines.append(line({ span(text, color, 12) }, align));
    return cell;
}

// One channel's row: voltage, current and power with their own units.
CardRow multiChannelDcRow(
    const Ctx& c, const MultiChannelDCMeasurement& r, int channel, const CardColor& head)
{
    // The number completes the catalogue and translation keys: channel 2 reads "voltage_2" and is
    // titled by "channel_2".
    const QString n = QString::number(channel);
    // Any channel other than 1 counts as the second; multiChannelDcSection passes just 1 and 2.
    const QString prefix = channel == 1 ? QStringLiteral("第一路") : QStringLiteral("第二路");
    CardRow row;
    row.gapAbove = 4;
    row.cells.append(multiChannelDcTitle(tr_("channel_" + n), head, Qt::AlignRight));
    // The voltage formatter gives the number alone, so the catalogue unit is added to make a pair.
    // The current and power formatters return number and unit together.
    const QStringList volts
        = { formatMultiChannelDCVoltage(c.shownOr0("voltage_" + n, r)), c.unit("voltage_" + n) };
    const QStringList amps = formatMultiChannelDCCurrent(c.shownOr0("current_" + n, r));
    const QStringList watts = formatMultiChannelDCPower(c.shownOr0("power_" + n, r));
    const std::tuple<const char*, const char*, QStringList, QString> cells[] = {
        { "电压", "voltage_", volts, c.unit("voltage_" + n) },
        { "电流", "current_", amps, c.unit("current_" + n) },
        { "功率", "power_", watts, c.unit("power_" + n) },
    };
    for (const auto& [name, key, text, unit] : cells) {
        const QString quantity = QString::fromUtf8(name);
        // The alarm is looked up with the catalogue unit, but the cell draws the unit that came
        // with the formatted text. For the current of channel 2 the names are "电流2" and "第二路电流".
        const auto e = DeviceCardExceed::_getExceedInfo(c.entries, quantity + n, prefix + quantity, unit);
        row.cells.append(valueCell(e, c.offline, text.value(0), text.value(1), 14, 11));
    }
    return row;
}

} // namespace

CardSection multiChannelDcSection(const Ctx& c)
{
    auto* r = recordAs<MultiChannelDCMeasurement>(c.d.lastMeasurement);
    if (!r)
        return greyText("no_measurement");
    const CardColor head = c.offline ? kGrey600 : CardColor::accent();
    CardSection s;
    CardRow header;
    // A blank title fills the corner, so the header has four cells like the rows below it.
    header.cells.append(multiChannelDcTitle(QString(), head, Qt::AlignHCenter));
    for (const char* k : { "voltage", "current", "power" }) {
        CardCell h;
        h.lines.append(line({ span(tr_(k), head, 12) }));
        header.cells.append(h);
    }
    s.rows.append(header);
    s.rows.append(multiChannelDcRow(c, *r, 1, head));
    s.rows.append(multiChannelDcRow(c, *r, 2, head));
    return s;
}

// The row has four cells whatever the record holds: a missing voltage or current reads as zero, a
// missing temperature as disconnected.
CardSection batteryPackSection(const Ctx& c)
{
    auto* r = recordAs<BatteryVoltageMeasurement>(c.d.lastMeasurement);
    if (!r)
        return greyText("no_measurement");
    QList<CardCell> cells;
    for (const auto& [label, quantity] :
        { std::pair { "总电压", "total_voltage" }, std::pair { "电流", "current" } }) {
        const QString text = QString::fromUtf8(label);
        cells.append(DeviceCardSection::_buildMeasurementItem(
            DeviceCardExceed::_getExceedInfo(c.entries, text, text, c.unit(quantity)), c.offline, text,
            c.unit(quantity), c.shownOr0(quantity, *r)));
    }
    int n = 1;
    for (const char* label : { "温度1", "温度2" }) {
        // n ties the label to its key: "温度1" goes with "temperature_1".
        const QString quantity = QStringLiteral("temperature_%1").arg(n);
        const FamilyQuantity* q = c.family.quantity(quantity);
        const std::optional<double> v = q ? q->display(*r) : std::nullopt;
        // v is tested first because it is empty whenever q is null; the other order would
        // dereference a null q.
        if (!v || !q->isValid(*v)) {
            cells.append(DeviceCardSection::_buildDisconnectedItem(label));
        } else {
            // The pack's temperatures have no limits: never an alarm entry.
            ExceedInfo e;
            e.channel = QString("temp%1").arg(n);
            e.label = label;
            e.unit = q->unit;
            cells.append(DeviceCardSection::_buildMeasurementItem(e, c.offline, label, q->unit, *v));
        }
        // Must run after both branches, or a disconnected first sensor would make the second label
        // read the first sensor's value.
        ++n;
    }
    return itemsRow(cells);
}

CardSection transmitterSection(const Ctx& c)
{
    auto* r = recordAs<TransmitterMeasurement>(c.d.lastMeasurement);
    if (!r)
        return greyText("no_measurement");
    const std::optional<double> converted = c.shown("converted_value", *r);
    // Without a converted value the input is the only cell and is drawn larger.
    const int delta = converted ? 0 : 3;
    QList<CardCell> cells;
    // The input measures either a voltage or a current.
    const bool voltage = c.shown("voltage", *r).has_value();
    // Current is the fallback: a record with neither input shows a current of zero.
    const QString label = voltage ? QStringLiteral("电压") : QStringLiteral("电流mA");
    const QString quantity = voltage ? QStringLiteral("voltage") : QStringLiteral("current_ma");
    auto e = DeviceCardExceed::_getExceedInfo(c.entries, label, label, c.unit(quantity));
    cells.append(DeviceCardSection::_buildMeasurementItem(
        e, c.offline, label, c.unit(quantity), c.shownOr0(quantity, *r), delta, formatDcValue));
    if (converted) {
        // The frame carries the decimals as one byte; beyond 20 the fixed
        // form is meaningless, so it is shown with the most the form allows.
        const int decimals = int(std::clamp<qint64>(r->decimals, 0, 20));
        // The unit of the converted value comes from the record, not from the catalogue, for both
        // the lookup and the drawing.
        auto ce = DeviceCardExceed::_getExceedInfo(c.entries, "转换值", "转换值", r->unit);
        // With 3 decimals, 12.5 reads "12.500". A negative count has been raised to 0 by the
        // clamp.
        cells.append(DeviceCardSection::_buildMeasurementItem(ce, c.offline, "转换值", r->unit, *converted, 0,
            [decimals](double v) { return QString::number(v, 'f', decimals); }));
    }
    return itemsRow(cells);
}

}
