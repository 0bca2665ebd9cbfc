/*
 * Turns a device's latest measurement into a CardSection, a tree of rows, cells, lines and styled
 * spans that describes the card without drawing it. _buildMeasurementSection bundles the device,
 * its limit entries, the palette and the offline flag into a Ctx and picks a builder by device
 * type. That builder downcasts the measurement, scales its raw integers into display units and
 * assembles cells, usually through _buildMeasurementItem or valueCell. Where a builder needs a
 * reading and finds none of its kind, it returns a grey placeholder. The text and anchor methods
 * then read the finished tree back.
 */
#include "views/desktop/home/device_card_section.h"

#include "app/app_theme.h"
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

const QColor kGrey600(0xFF757575);
const QColor kAmber700(0xFFFFA000);
const QColor kGreen(0xFF4CAF50);
const QColor kOrange(0xFFFF9800);

// Gives nullptr both when no measurement is held and when it is of another kind, so the callers
// need one check for the two cases. The pointer is borrowed from the device's measurement and must
// not outlive it.
template <class T> const T* as(const MeasurementPtr& m)
{
    return dynamic_cast<const T*>(m.get());
}

CardSpan span(QString text, QColor color, int size, int weight = QFont::Normal)
{
    return CardSpan { std::move(text), std::move(color), size, weight, CardGlyph::None };
}

CardLine line(QList<CardSpan> spans, Qt::Alignment align = Qt::AlignHCenter, int gapAbove = 0)
{
    CardLine l;
    l.spans = std::move(spans);
    l.align = align;
    l.gapAbove = gapAbove;
    return l;
}

// Wraps one cell as the sole row with no gap above it; itemsRow does the same for several cells
// side by side.
CardSection single(CardCell cell)
{
    CardSection s;
    s.rows.append(CardRow { { std::move(cell) }, 0 });
    return s;
}

CardSection greyText(const QString& key)
{
    CardCell c;
    c.lines.append(line({ span(tr_(key), kGrey600, 12) }));
    return single(c);
}

CardSection itemsRow(QList<CardCell> cells)
{
    CardSection s;
    s.rows.append(CardRow { std::move(cells), 0 });
    return s;
}

// Cells get an anchor only for channel names in this list, which keeps cellForAnchor limited to
// known targets. A channel outside it is still shown, just without an anchor.
bool anchorable(const QString& name)
{
    return DeviceCardExceed::anchorNames().contains(name);
}

// Offline is tested first, so a stale reading stays grey even if its limit entry says it was
// exceeded.
QColor valueColor(bool offline, bool exceeded, const CardPalette& p)
{
    return offline ? kGrey600 : exceeded ? kAmber700 : p.textColor;
}

// A compact value cell of the table-like sections (D7, A8/A9).
CardCell valueCell(const ExceedInfo& entry, bool offline, const QString& value, const QString& unit,
    int valueSize, int unitSize, const CardPalette& p)
{
    CardCell c;
    // The number takes the state colour, while the unit is grey in every state. The space before
    // the unit belongs to the span text, because spans are joined without a separator.
    c.lines.append(line({ span(value, valueColor(offline, entry.exceeded(), p), valueSize, QFont::DemiBold),
        span(" " + unit, kGrey600, unitSize) }));
    if (anchorable(entry.channel))
        c.anchor = entry.channel;
    return c;
}

// Returns nothing when the device is neither charging nor reporting a percentage, and the callers
// then leave the cell out instead of showing an empty one. Charging takes precedence over a known
// percentage, which is then not shown.
std::optional<CardCell> batteryIndicator(const DeviceModel& d, const QColor& color)
{
    if (!d.batteryPercent && !d.isCharging)
        return std::nullopt;
    CardCell c;
    // A fixed width with zero stretch leaves the rest of the row to the reading beside it.
    c.fixedWidth = 56;
    c.stretch = 0;
    CardSpan icon = span(QString(), color, 20);
    QString text;
    if (d.isCharging) {
        icon.glyph = CardGlyph::Charging;
        text = tr_("charging");
    } else {
        // The early return has already handled a missing percentage without charging, so a value
        // is present here and the fallback only satisfies the optional.
        const int p = d.batteryPercent.value_or(0);
        // The thresholds are checked from the top down and each is inclusive: 100 gives the full
        // glyph, 80 gives Battery5, 50 gives Battery3 and 24 gives Battery1. Reordering the tests
        // would make the lower ones swallow the higher.
        icon.glyph = p >= 100 ? CardGlyph::BatteryFull
            : p >= 75         ? CardGlyph::Battery5
            : p >= 50         ? CardGlyph::Battery3
            : p >= 25         ? CardGlyph::Battery2
                              : CardGlyph::Battery1;
        // Only the icon changes colour here; the percentage text keeps the colour passed in by the
        // caller.
        if (p < 25)
            icon.color = kOrange;
        text = QString::number(p) + "%";
    }
    c.lines.append(line({ icon }));
    c.lines.append(line({ span(text, color, 10) }, Qt::AlignHCenter, 2));
    return c;
}

// Holds references to the arguments of _buildMeasurementSection, so it is valid only during that
// call. Builders must copy what they need into the section and not store a Ctx or a pointer to it.
struct Ctx {
    const DeviceModel& d;
    const QList<ExceedInfo>& entries;
    const CardPalette& p;
    bool offline;
    QColor sectionColor() const { return offline ? kGrey600 : p.textColor; }
    QColor titleColor() const { return offline ? kGrey600 : p.accentColor; }
};

CardSection singleVoltage(const Ctx& c)
{
    auto* r = as<SingleVoltageMeasurement>(c.d.lastMeasurement);
    if (!r)
        return greyText("no_measurement");
    auto e = DeviceCardExceed::_getExceedInfo(c.entries, "电压", "电压", "V");
    // The raw value is in thousandths of a volt, so 12345 becomes 12.345. The delta of 3 enlarges
    // the value from 18 to 21 and the label from 12 to 15, as this is the only item on the card.
    return single(DeviceCardSection::_buildMeasurementItem(
        e, c.offline, "电压", "V", r->voltageValue / 1000.0, c.p, 3, formatDcValue));
}

CardSection dcVoltageCurrent(const Ctx& c)
{
    auto* r = as<DCVoltageCurrentMeasurement>(c.d.lastMeasurement);
    if (!r)
        return greyText("no_measurement");
    const DeviceSettings s = StorageService::instance().getDeviceSettingsOrDefault(c.d.deviceId);
    // Voltage is forced on when all three settings are off, so the section always has at least one
    // cell.
    const bool showV = s.showVoltage || (!s.showVoltage && !s.showCurrentMa && !s.showCurrentA);
    const int count = int(showV) + int(s.showCurrentMa) + int(s.showCurrentA);
    // A lone item has the row to itself and gets larger text; two or three items use the base size
    // so that they fit side by side.
    const int delta = count == 1 ? 3 : 0;
    QList<CardCell> cells;
    // The key serves as limit key, label and item label at once. The lambda appends to cells by
    // reference, so the order of the calls below is the order on the card.
    auto item = [&](const QString& key, const QString& unit, double value) {
        auto e = DeviceCardExceed::_getExceedInfo(c.entries, key, key, unit);
        cells.append(DeviceCardSection::_buildMeasurementItem(
            e, c.offline, key, unit, value, c.p, delta, formatDcValue));
    };
    if (showV)
        item("电压", "V", r->dcvValue / 1e6);
    // The two current ranges use different raw scales: 12500000 becomes 12.5 mA here, while the
    // ampere range divides by 1e9, so 1500000000 becomes 1.5 A. Swapping the divisors would shift
    // the reading by a factor of a thousand.
    if (s.showCurrentMa)
        item("电流mA", "mA", r->dcmaValue / 1e6);
    if (s.showCurrentA)
        item("电流A", "A", r->dcaValue / 1e9);
    return itemsRow(cells);
}

CardSection multiChannelDc(const Ctx& c)
{
    auto* r = as<MultiChannelDCMeasurement>(c.d.lastMeasurement);
    if (!r)
        return greyText("no_measurement");
    const QColor head = c.offline ? kGrey600 : c.p.accentColor;
    CardSection s;
    CardRow header;
    CardCell corner;
    // The empty corner has the same fixed width and zero stretch as the channel titles below,
    // which keeps the three headings above their value columns. Change both widths together.
    corner.fixedWidth = 44;
    corner.stretch = 0;
    corner.lines.append(line({ span(QString(), head, 12) }));
    header.cells.append(corner);
    for (const char* k : { "voltage", "current", "power" }) {
        CardCell h;
        h.lines.append(line({ span(tr_(k), head, 12) }));
        header.cells.append(h);
    }
    s.rows.append(header);
    // One table row: the raw voltage, current and power, then the keys used for the limit lookup
    // (kv, ki, kw) and the matching labels (lv, li, lw).
    struct Ch {
        const char* title;
        qint64 v, i, w;
        const char *kv, *ki, *kw, *lv, *li, *lw;
    };
    const Ch chans[] = { { "channel_1", r->dcv1Value, r->dci1Value, r->dcp1Value, "电压1", "电流1", "功率1",
                             "第一路电压", "第一路电流", "第一路功率" },
        { "channel_2", r->dcv2Value, r->dci2Value, r->dcp2Value, "电压2", "电流2", "功率2", "第二路电压",
            "第二路电流", "第二路功率" } };
    for (const Ch& ch : chans) {
        CardRow row;
        row.gapAbove = 4;
        CardCell title;
        title.fixedWidth = 44;
        title.stretch = 0;
        title.lines.append(line({ span(tr_(ch.title), head, 12) }, Qt::AlignRight));
        row.cells.append(title);
        // Both formatters return the number and its unit as a list, so the unit shown can follow
        // the magnitude. Reading them with value() yields an empty string instead of failing if an
        // element is absent.
        const QStringList cur = formatMultiChannelDCCurrent(ch.i / 1000.0);
        const QStringList pow = formatMultiChannelDCPower(ch.w / 100.0);
        row.cells.append(valueCell(DeviceCardExceed::_getExceedInfo(c.entries, ch.kv, ch.lv, "V"), c.offline,
            formatMultiChannelDCVoltage(ch.v / 1000.0), "V", 14, 11, c.p));
        // The limit lookup uses the fixed unit A, while the cell shows the unit chosen by the
        // formatter. The power cell separates W from its shown unit in the same way.
        row.cells.append(valueCell(DeviceCardExceed::_getExceedInfo(c.entries, ch.ki, ch.li, "A"), c.offline,
            cur.value(0), cur.value(1), 14, 11, c.p));
        row.cells.append(valueCell(DeviceCardExceed::_getExceedInfo(c.entries, ch.kw, ch.lw, "W"), c.offline,
            pow.value(0), pow.value(1), 14, 11, c.p));
        s.rows.append(row);
    }
    return s;
}

CardSection batteryPack(const Ctx& c)
{
    auto* r = as<BatteryVoltageMeasurement>(c.d.lastMeasurement);
    if (!r)
        return greyText("no_measurement");
    QList<CardCell> cells;
    cells.append(DeviceCardSection::_buildMeasurementItem(
        DeviceCardExceed::_getExceedInfo(c.entries, "总电压", "总电压", "V"), c.offline, "总电压", "V",
        r->totalVoltageRaw / 100.0, c.p));
    cells.append(DeviceCardSection::_buildMeasurementItem(
        DeviceCardExceed::_getExceedInfo(c.entries, "电流", "电流", "A"), c.offline, "电流", "A",
        r->currentRaw / 100.0, c.p));
    // Raw temperatures are in tenths of a degree, so 253 is shown as 25.3 °C.
    const std::pair<const char*, qint64> temps[] = { { "温度1", r->temp1Raw }, { "温度2", r->temp2Raw } };
    int n = 1;
    for (const auto& [label, raw] : temps) {
        const double v = raw / 10.0;
        // A sensor counts as unplugged if it sends the marker value or a temperature outside -100
        // to 500 °C. The limits themselves still pass: raw 5000 is shown as 500, raw 5001 as
        // disconnected.
        if (raw == BatteryVoltageFields::kNoSensor || v < -100 || v > 500) {
            cells.append(DeviceCardSection::_buildDisconnectedItem(label));
        } else {
            // The entry is filled in by hand for the temperatures instead of being looked up in
            // c.entries, so it carries only a channel, a label and a unit.
            ExceedInfo e;
            e.channel = QString("temp%1").arg(n);
            e.label = label;
            e.unit = "°C";
            cells.append(DeviceCardSection::_buildMeasurementItem(e, c.offline, label, "°C", v, c.p));
        }
        // Counts disconnected sensors too, so the second sensor stays temp2 even when the first
        // one is missing.
        ++n;
    }
    return itemsRow(cells);
}

CardSection transmitterSection(const Ctx& c)
{
    auto* r = as<TransmitterMeasurement>(c.d.lastMeasurement);
    if (!r)
        return greyText("no_measurement");
    // The channel number encodes two choices: 0 is voltage with a converted value, 1 is current
    // with a converted value, 2 is voltage alone, and any other number is current alone. A lone
    // item gets the larger text through delta.
    const bool voltage = r->channel == 0 || r->channel == 2;
    const bool converted = r->channel == 0 || r->channel == 1;
    const int delta = converted ? 0 : 3;
    QList<CardCell> cells;
    if (voltage) {
        auto e = DeviceCardExceed::_getExceedInfo(c.entries, "电压", "电压", "V");
        cells.append(DeviceCardSection::_buildMeasurementItem(
            e, c.offline, "电压", "V", r->measuredValue / 1e6, c.p, delta, formatDcValue));
    } else {
        auto e = DeviceCardExceed::_getExceedInfo(c.entries, "电流mA", "电流mA", "mA");
        // Current is scaled by a thousand and voltage by a million, so raw 4000 reads 4 mA and raw
        // 5000000 reads 5 V.
        cells.append(DeviceCardSection::_buildMeasurementItem(
            e, c.offline, "电流mA", "mA", r->measuredValue / 1000.0, c.p, delta, formatDcValue));
    }
    if (converted) {
        // The frame carries the decimals as one byte; beyond 20 the fixed
        // form is meaningless, so it is shown with the most the form allows.
        const int decimals = int(std::clamp<qint64>(r->decimals, 0, 20));
        auto e = DeviceCardExceed::_getExceedInfo(c.entries, "转换值", "转换值", r->unit);
        // The unit comes from the measurement, not from a constant. The lambda captures decimals
        // by value, so it does not depend on the local variable.
        cells.append(DeviceCardSection::_buildMeasurementItem(e, c.offline, "转换值", r->unit,
            r->convertedValue(), c.p, 0, [decimals](double v) { return QString::number(v, 'f', decimals); }));
    }
    return itemsRow(cells);
}

CardSection singlePhase(const Ctx& c)
{
    auto* r = as<SinglePhaseACMeasurement>(c.d.lastMeasurement);
    if (!r)
        return greyText("no_measurement");
    // Formatted once up front because each call yields both the number and its unit, and the two
    // must come from the same scaling decision.
    const QStringList cur = formatSinglePhaseACCurrent(r->accValue / 1e9);
    const QStringList pow = formatSinglePhaseACPower(r->acpValue / 1000.0);
    QList<CardCell> cells;
    cells.append(DeviceCardSection::_buildMeasurementItem(
        DeviceCardExceed::_getExceedInfoSinglePhase(c.entries, "voltage", "电压", "V"), c.offline, "电压",
        "V", r->acvValue / 1e6, c.p, 0, formatSinglePhaseACVoltage));
    // The lambda ignores its argument and returns the text prepared above, which keeps the number
    // in step with cur.value(1) as its unit. Formatting the raw amperes here again could pair a
    // number with the wrong unit.
    cells.append(DeviceCardSection::_buildMeasurementItem(
        DeviceCardExceed::_getExceedInfoSinglePhase(c.entries, "current", "电流", "A"), c.offline, "电流",
        cur.value(1), r->accValue / 1e9, c.p, 0, [cur](double) { return cur.value(0); }));
    cells.append(DeviceCardSection::_buildMeasurementItem(
        DeviceCardExceed::_getExceedInfoSinglePhase(c.entries, "power", "功率", "W"), c.offline, "功率",
        pow.value(1), r->acpValue / 1000.0, c.p, 0, [pow](double) { return pow.value(0); }));
    CardSection s = itemsRow(cells);
    const QColor num = c.offline ? kGrey600 : c.p.textColor;
    QColor unit = num;
    // Units are dimmed to 70 percent only while online; offline text is already grey and stays
    // opaque.
    if (!c.offline)
        unit.setAlphaF(0.7);
    QList<CardSpan> bottom = { span(QString::number(r->aceValue / 1000.0, 'f', 3), num, 14, QFont::Bold),
        span(" kWh", unit, 12) };
    // Frequency is optional and in hundredths of a hertz, so 5000 is shown as 50.00. Without it
    // the energy span takes over the two trailing spaces, which keeps the same margin at the right
    // edge.
    if (r->freqValue) {
        bottom.append(span("      " + QString::number(*r->freqValue / 100.0, 'f', 2), num, 14, QFont::Bold));
        bottom.append(span(" Hz  ", unit, 12));
    } else {
        bottom.last().text += "  ";
    }
    CardCell bottomCell;
    bottomCell.lines.append(line(bottom, Qt::AlignRight));
    s.rows.append(CardRow { { bottomCell }, 10 });
    return s;
}

QStringList powerRule(double w)
{
    // The unit is chosen by absolute value, so reverse power scales too: -1500 gives -1.500 kW,
    // while 850 gives 850.0 W.
    if (std::fabs(w) >= 1000)
        return { QString::number(w / 1000, 'f', 3), "kW" };
    return { QString::number(w, 'f', 1), "W" };
}

QStringList currentRule(double a)
{
    const double m = std::fabs(a);
    // Decimals shrink as the current grows, to keep the text short: 12.3456 gives 12.346 A, 250
    // gives 250.00 A and 1500 gives 1.500 kA.
    if (m < 100)
        return { QString::number(a, 'f', 3), "A" };
    if (m < 1000)
        return { QString::number(a, 'f', 2), "A" };
    return { QString::number(a / 1000, 'f', 3), "kA" };
}

CardSection threePhase(const Ctx& c)
{
    auto* r = as<ThreePhaseACMeasurement>(c.d.lastMeasurement);
    if (!r)
        return greyText("no_measurement");
    struct Phase {
        const char* letter;
        QColor color;
        qint64 v, i, w;
    };
    const Phase phases[] = { { "A", QColor(0xFFF44336), r->acav, r->acac, r->acayggl },
        { "B", kAmber700, r->acbv, r->acbc, r->acbyggl },
        { "C", QColor(0xFF2196F3), r->accv, r->accc, r->accyggl } };
    const QColor val = c.offline ? kGrey600 : c.p.textColor;
    const QColor cap = c.offline ? kGrey600 : c.p.accentColor;
    CardSection s;
    int index = 0;
    for (const Phase& ph : phases) {
        CardRow row;
        row.gapAbove = index ? 2 : 0;
        CardCell letter;
        letter.fixedWidth = 28;
        letter.stretch = 0;
        letter.lines.append(line({ span(ph.letter, c.offline ? kGrey600 : ph.color, 14, QFont::Bold) }));
        row.cells.append(letter);
        const QString p = QString::fromLatin1(ph.letter);
        // Phase currents are in thousandths of an ampere and powers in tenths of a watt: 5250
        // becomes 5.250 A, and 15000 is 1500 W, shown as 1.500 kW.
        const QStringList amps = currentRule(ph.i * 0.001);
        const QStringList watts = powerRule(ph.w * 0.1);
        // Takes two units on purpose: unit goes to the limit lookup and stays V, A or W, while
        // shownUnit follows the rules above and may be kA or kW.
        auto cell
            = [&](const QString& key, const QString& unit, const QString& text, const QString& shownUnit) {
                  CardCell cc = valueCell(DeviceCardExceed::_getExceedInfo(c.entries, key, key, unit),
                      c.offline, text, shownUnit, 16, 10, c.p);
                  cc.stretch = 7;
                  return cc;
              };
        row.cells.append(cell(p + "相电压", "V", QString::number(ph.v * 0.1, 'f', 1), "V"));
        row.cells.append(cell(p + "相电流", "A", amps[0], amps[1]));
        row.cells.append(cell(p + "相功率", "W", watts[0], watts[1]));
        // The last column holds the total power beside phase A and the frequency beside phase B.
        // Phase C gets an empty cell, which is still appended so that its value columns line up
        // with the rows above.
        CardCell right;
        right.stretch = 6;
        if (index == 0) {
            const QStringList total = powerRule(r->aczyggl * 0.1);
            right.lines.append(
                line({ span(total[0], val, 12, QFont::DemiBold), span(" " + total[1], kGrey600, 9) }));
            right.lines.append(line({ span(tr_("total_power"), cap, 9) }));
        } else if (index == 1) {
            right.lines.append(line({ span(QString::number(r->acpl * 0.01, 'f', 2), val, 12, QFont::DemiBold),
                span(" Hz", kGrey600, 9) }));
            right.lines.append(line({ span(tr_("frequency"), cap, 9) }));
        }
        row.cells.append(right);
        s.rows.append(row);
        ++index;
    }
    return s;
}

CardCell temperatureItem(const Ctx& c, const QString& label, const QString& key, const QString& unit,
    double value, double low, double high)
{
    // Both limits are inclusive. With the humidity range of 0 to 100, a reading of 100.0 is shown
    // and 100.1 counts as disconnected.
    if (value < low || value > high)
        return DeviceCardSection::_buildDisconnectedItem(label);
    return DeviceCardSection::_buildMeasurementItem(
        DeviceCardExceed::_getExceedInfo(c.entries, key, label, unit), c.offline, label, unit, value, c.p);
}

CardSection twoChannelTemperature(const Ctx& c)
{
    auto* r = as<TwoChannelTemperatureMeasurement>(c.d.lastMeasurement);
    if (!r)
        return greyText("no_measurement");
    return itemsRow({ temperatureItem(c, "温度1", "温度1", "℃", r->temp1 / 1000.0, -2000, 2000),
        temperatureItem(c, "温度2", "温度2", "℃", r->temp2 / 1000.0, -2000, 2000) });
}

CardSection temperatureHumidity(const Ctx& c)
{
    auto* r = as<TemperatureHumidityMeasurement>(c.d.lastMeasurement);
    if (!r)
        return greyText("no_measurement");
    return itemsRow({ temperatureItem(c, "温度", "温度", "℃", r->tempValue / 1000.0, -2000, 2000),
        temperatureItem(c, "湿度", "湿度", "%", r->humidityValue / 1000.0, 0, 100) });
}

CardSection multimeterSection(const Ctx& c)
{
    // Two kinds of measurement are accepted, and the one with a ready display string and gear name
    // is tried first. Without either, the placeholder is returned.
    if (auto* r = as<MultimeterNoLcdMeasurement>(c.d.lastMeasurement)) {
        // The limits are computed from the device here instead of being taken from c.entries, and
        // only the first entry decides the colour. The empty check must come before first().
        const auto infos = DeviceCardExceed::_computeExceedInfos(c.d);
        const bool exceeded = !infos.isEmpty() && infos.first().exceeded();
        CardCell reading;
        // A fixed anchor, set without the anchorable check. H5 devices in their default function
        // come through here as well and share it.
        reading.anchor = "H4_value";
        reading.lines.append(
            line({ span(r->displayValueString(), exceeded ? kAmber700 : c.sectionColor(), 20, QFont::Bold) },
                Qt::AlignHCenter, 12));
        reading.lines.append(line({ span(r->gearDisplayName(), c.titleColor(), 14) }, Qt::AlignHCenter, 12));
        QList<CardCell> cells { reading };
        if (auto b = batteryIndicator(c.d, c.sectionColor()))
            cells.append(*b);
        return itemsRow(cells);
    }
    if (auto* r = as<MultimeterMeasurement>(c.d.lastMeasurement)) {
        CardCell cell;
        cell.lines.append(line({ span(QString::number(r->measuredFun), c.sectionColor(), 16),
            span("  " + QString::number(r->measuredValue), c.sectionColor(), 18, QFont::Bold) }));
        return single(cell);
    }
    return greyText("no_measurement");
}

// Common frame of the UART, CAN, signal and PWM views: two text lines with the optional battery
// beside them, and the title in its own row below both. It sets elide on both lines and overwrites
// the second line's gap, so callers need not set these.
CardSection shell(const Ctx& c, CardLine first, CardLine second, const QString& title)
{
    CardCell content;
    first.elide = second.elide = true;
    second.gapAbove = 4;
    content.lines = { first, second };
    QList<CardCell> cells { content };
    if (auto b = batteryIndicator(c.d, c.sectionColor()))
        cells.append(*b);
    CardSection s = itemsRow(cells);
    CardCell t;
    t.lines.append(line({ span(title, c.titleColor(), 14) }));
    s.rows.append(CardRow { { t }, 6 });
    return s;
}

// An unset counter is shown as 0, not as a dash.
QString integer(std::optional<qint64> v)
{
    return QString::number(v.value_or(0));
}

CardSection uartContent(const Ctx& c)
{
    const QColor col = c.sectionColor();
    // Serves both U4 devices and H5 devices in UART mode. The title depends on the prefix of the
    // device id, not on the device type.
    const QString title = c.d.deviceId.startsWith("U4") ? "UART/RS485/RS232" : "UART/RS485";
    return shell(c,
        line({ span(trParams("receive_value", { { "value", integer(c.d.h5UartRxCumulative) } }), col, 12) },
            Qt::AlignLeft),
        line({ span(trParams("baud_rate_value",
                        { { "value", DeviceCardSection::_h5UartBaudCodeToString(c.d.h5UartBaud) } }),
                 col, 12) },
            Qt::AlignLeft),
        title);
}

CardSection canContent(const Ctx& c)
{
    const QColor col = c.sectionColor();
    return shell(c,
        line({ span(trParams("receive_value", { { "value", integer(c.d.h5CanRxCumulative) } }), col, 12) },
            Qt::AlignLeft),
        line({ span(trParams("baud_rate_value",
                        { { "value", DeviceCardSection::_h5CanBaudCodeToString(c.d.h5CanBaudCode) } }),
                 col, 12) },
            Qt::AlignLeft),
        "CAN");
}

QString oneDecimalShortest(double v)
{
    // Rounding to tenths before formatting limits the text to one decimal: 3.26 becomes 3.3.
    return formatShortest(std::round(v * 10) / 10);
}

CardSection signalContent(const Ctx& c)
{
    // These zeros remain if the measurement is of another kind, so this view shows 0 V and 0 mA
    // where signalSource would show the placeholder.
    double v = 0, i = 0;
    if (auto* r = as<DCSignalSourceMeasurement>(c.d.lastMeasurement)) {
        v = r->voltageRaw / 10.0;
        i = r->currentMaRaw / 10.0;
    }
    const QColor col = c.sectionColor();
    return shell(c,
        line({ span(trParams("voltage_value", { { "value", oneDecimalShortest(v) }, { "unit", "V" } }), col,
                 12) },
            Qt::AlignLeft),
        line({ span(trParams("current_value", { { "value", oneDecimalShortest(i) }, { "unit", "mA" } }), col,
                 12) },
            Qt::AlignLeft),
        tr_("dc_signal_source"));
}

CardSection pwmContent(const Ctx& c)
{
    const QColor col = c.sectionColor();
    const QString duties = "CH1：" + QString::number(c.d.h5Pwm1Duty.value_or(0)) + "%    CH2："
        + QString::number(c.d.h5Pwm2Duty.value_or(0)) + "%";
    return shell(c,
        line({ span(trParams("frequency_value",
                        { { "value", QString::number(c.d.h5PwmFreq.value_or(0)) }, { "unit", "Hz" } }),
            col, 12) }),
        line({ span(duties, col, 12) }), "PWM");
}

CardSection h5Section(const Ctx& c)
{
    // An unset function counts as 0 and, like any unknown number, falls back to the multimeter
    // view.
    switch (c.d.h5CurrentFunction.value_or(0)) {
    case 1:
        return uartContent(c);
    case 2:
        return canContent(c);
    case 3:
        return signalContent(c);
    case 4:
        return pwmContent(c);
    default:
        return multimeterSection(c);
    }
}

CardSection signalSource(const Ctx& c)
{
    auto* r = as<DCSignalSourceMeasurement>(c.d.lastMeasurement);
    if (!r)
        return greyText("no_measurement");
    ExceedInfo ev;
    ev.channel = "voltage";
    ev.label = "电压";
    ev.unit = "V";
    ExceedInfo ei;
    ei.channel = "current_ma";
    ei.label = "电流";
    ei.unit = "mA";
    return itemsRow({ DeviceCardSection::_buildMeasurementItem(
                          ev, c.offline, "电压", "V", r->voltageRaw / 10.0, c.p),
        DeviceCardSection::_buildMeasurementItem(ei, c.offline, "电流", "mA", r->currentMaRaw / 10.0, c.p) });
}

CardSection relay(const Ctx& c)
{
    // Without a relay measurement the status stays 0, so both relays are shown as off instead of a
    // placeholder.
    qint64 status = 0;
    if (auto* r = as<RelayMeasurement>(c.d.lastMeasurement))
        status = r->relayStatus;
    QList<CardCell> cells;
    for (int bit = 0; bit < 2; ++bit) {
        // Bit 0 is relay 1 and bit 1 is relay 2: a status of 2 shows the first as off and the
        // second as on. Higher bits are ignored.
        const bool on = status & (1 << bit);
        const QColor col = c.offline ? kGrey600 : on ? kGreen : c.p.textColor;
        CardCell cell;
        cell.lines.append(line({ span(tr_(on ? "relay_on" : "relay_off"), col, 16, QFont::Bold) }));
        cell.lines.append(
            line({ span(tr_(bit == 0 ? "relay_1" : "relay_2"), c.titleColor(), 12) }, Qt::AlignHCenter, 4));
        cells.append(cell);
    }
    return itemsRow(cells);
}

} // namespace

// Spans are joined with nothing between them, so any spacing has to be part of the span text, as
// with the space before a unit.
QString CardLine::text() const
{
    QString t;
    for (const auto& s : spans)
        t += s.text;
    return t;
}

QString CardCell::text() const
{
    QStringList parts;
    for (const auto& l : lines)
        parts << l.text();
    return parts.join('\n');
}

QList<CardCell> CardSection::cells() const
{
    QList<CardCell> out;
    for (const auto& r : rows)
        out += r.cells;
    return out;
}

// Returns the first match, or nullptr. It walks rows directly because cells() returns copies, and
// a pointer into those would dangle. The result points into this section and is valid only while
// its rows are unchanged.
const CardCell* CardSection::cellForAnchor(const QString& anchor) const
{
    for (const auto& r : rows)
        for (const auto& c : r.cells)
            if (c.anchor == anchor)
                return &c;
    return nullptr;
}

// Flattens the cells in row order with " | " between them; row breaks are not marked, while lines
// within a cell stay separated by newlines.
QString CardSection::text() const
{
    QStringList parts;
    for (const auto& c : cells())
        parts << c.text();
    return parts.join(" | ");
}

CardPalette CardPalette::current()
{
    const auto& e = AppThemeExtension::current();
    return { e.textColor, e.accentColor };
}

// Device types are matched exactly. An unknown type gives "no_data", which differs from the
// "no_measurement" that builders return for a known type without a usable reading.
CardSection DeviceCardSection::_buildMeasurementSection(
    const DeviceModel& device, const QList<ExceedInfo>& entries, const CardPalette& palette)
{
    const Ctx c { device, entries, palette, !device.deviceOnline };
    const QString& code = device.deviceType;
    if (code == "H4")
        return multimeterSection(c);
    if (code == "H5")
        return h5Section(c);
    if (code == "D7")
        return multiChannelDc(c);
    if (code == "D3" || code == "A3")
        return singleVoltage(c);
    if (code == "D4" || code == "D5" || code == "D6")
        return dcVoltageCurrent(c);
    if (code == "D9")
        return transmitterSection(c);
    if (code == "D8")
        return batteryPack(c);
    if (code == "A6" || code == "A7")
        return singlePhase(c);
    if (code == "A8" || code == "A9")
        return threePhase(c);
    if (code == "E5")
        return twoChannelTemperature(c);
    if (code == "E6")
        return temperatureHumidity(c);
    if (code == "G4")
        return signalSource(c);
    if (code == "R5")
        return relay(c);
    if (code == "U4")
        return uartContent(c);
    return greyText("no_data");
}

CardCell DeviceCardSection::_buildMeasurementItem(const ExceedInfo& entry, bool offline, const QString& label,
    const QString& unit, double value, const CardPalette& palette, int fontSizeDelta,
    const std::function<QString(double)>& formatValue)
{
    // Offline cancels the exceeded state, which removes both the arrow and the amber colour below.
    const bool exceeded = !offline && entry.exceeded();
    QList<CardSpan> row;
    // Anything exceeded that is not above the upper limit gets the down arrow. The arrow goes in
    // first so that it stands before the number.
    if (exceeded)
        row.append(span(QString(entry.isUpperExceeded ? "↑" : "↓") + " ", kAmber700, 18 + fontSizeDelta));
    // An empty formatter is allowed and means one fixed decimal, so 25.34 is shown as 25.3.
    const QString text = formatValue ? formatValue(value) : QString::number(value, 'f', 1);
    row.append(span(text, valueColor(offline, exceeded, palette), 18 + fontSizeDelta, QFont::Bold));
    QColor unitColor = offline ? kGrey600 : exceeded ? kAmber700 : palette.textColor;
    if (!offline && !exceeded)
        unitColor.setAlphaF(0.7);
    row.append(span(" " + unit, unitColor, 12 + fontSizeDelta, QFont::Medium));
    CardCell cell;
    cell.lines.append(line(row));
    // Only the visible label is translated; the anchor below uses the channel name, so it does not
    // change with the language.
    cell.lines.append(line({ span(_translateMeasurementLabel(label), offline ? kGrey600 : palette.accentColor,
                               12 + fontSizeDelta) },
        Qt::AlignHCenter, 2));
    if (anchorable(entry.channel))
        cell.anchor = entry.channel;
    return cell;
}

// Uses the same text sizes and label gap as a measurement item without a size delta, so it lines
// up with its neighbours. It sets no anchor.
CardCell DeviceCardSection::_buildDisconnectedItem(const QString& label)
{
    CardCell cell;
    cell.lines.append(line({ span(tr_("disconnected"), kGrey600, 18, QFont::Bold) }));
    cell.lines.append(line({ span(_translateMeasurementLabel(label), kGrey600, 12) }, Qt::AlignHCenter, 2));
    return cell;
}

// Channel and phase labels collapse to the plain quantity: "第二路电压" and "B相电压" both give the word
// for voltage. A label without an entry, such as "转换值", is returned unchanged.
QString DeviceCardSection::_translateMeasurementLabel(const QString& label)
{
    static const QStringList voltage
        = { "电压", "第一路电压", "第二路电压", "A相电压", "B相电压", "C相电压", "总电压" };
    static const QStringList current
        = { "电流", "第一路电流", "第二路电流", "A相电流", "B相电流", "C相电流", "电流mA", "电流A" };
    static const QStringList power = { "功率", "第一路功率", "第二路功率", "A相功率", "B相功率", "C相功率" };
    if (voltage.contains(label))
        return tr_("voltage");
    if (current.contains(label))
        return tr_("current");
    if (power.contains(label))
        return tr_("power");
    if (label == "温度")
        return tr_("temperature");
    // The number is added back after translation, since two temperature items on one card would
    // otherwise look alike.
    if (label == "温度1" || label == "电池温度1")
        return tr_("temperature") + "1";
    if (label == "温度2" || label == "电池温度2")
        return tr_("temperature") + "2";
    if (label == "湿度")
        return tr_("humidity");
    return label;
}

QString DeviceCardSection::_h5UartBaudCodeToString(std::optional<int> code)
{
    static const char* texts[] = { "1200", "2400", "4800", "9600", "14400", "19200", "38400", "56000",
        "115200", "230400", "256000" };
    if (!code)
        return "-";
    // Codes start at 4, so 4 is index 0 (1200) and 12 is index 8 (115200). The upper bound of 14
    // matches the last of the eleven texts and must move with the table; other codes are shown as
    // plain numbers.
    if (*code >= 4 && *code <= 14)
        return texts[*code - 4];
    return QString::number(*code);
}

QString DeviceCardSection::_h5CanBaudCodeToString(std::optional<int> code)
{
    static const char* texts[] = { "16K", "20K", "25K", "50K", "100K", "125K", "250K", "500K", "800K", "1M" };
    if (!code)
        return "-";
    // Uses the same offset of 4 but a shorter table, so the last code is 13: code 11 gives 500K,
    // while 14 is shown as the number 14.
    if (*code >= 4 && *code <= 13)
        return texts[*code - 4];
    return QString::number(*code);
}

QString DeviceCardSection::_formatDateTime(const QDateTime& t, const QDateTime& now)
{
    // Scaled to microseconds to match the divisors below. Units are tried from largest to smallest
    // and truncated, so 25 hours gives 1 day and 90 minutes gives 1 hour.
    const qint64 us = t.msecsTo(now) * 1000;
    const qint64 days = us / 86400000000LL;
    if (days > 0)
        return trParams("days_ago", { { "count", QString::number(days) } });
    const qint64 hours = us / 3600000000LL;
    if (hours > 0)
        return trParams("hours_ago", { { "count", QString::number(hours) } });
    const qint64 minutes = us / 60000000LL;
    // Catches anything under a full minute, including a time later than now, whose difference is
    // negative and fails the two checks above.
    if (minutes < 1)
        return tr_("just_now");
    return trParams("minutes_ago", { { "count", QString::number(minutes) } });
}
