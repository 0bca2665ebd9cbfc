/*
 * Turns readings into the spans, lines, cells and sections of a home card, and flattens finished
 * sections back to plain text. A section builder reads values through Ctx, gets the alarm entry
 * for a label, hands both to a cell builder and wraps the cells in a row. The cell builders share
 * one colour rule: offline grey comes before the amber of a crossed limit. A cell gets an anchor
 * only if its channel is a known anchor name, and cellForAnchor later finds it by that name.
 */
#include "utils/device_card/section/card_section_parts.h"

#include "models/device_model.h"
#include "translations/app_translations.h"
#include "utils/families/family_catalogue.h"

namespace CardSectionParts
{

// Gives none both when the family has no such quantity and when the record lacks a value, so a
// caller can't tell the two apart.
std::optional<double> Ctx::shown(const QString& quantity, const MeasurementModel& record) const
{
    const FamilyQuantity* q = family.quantity(quantity);
    return q ? q->display(record) : std::nullopt;
}

// A missing reading comes back as 0.0, just like a true zero. Use shown() where the difference
// matters, as transmitterSection does to tell its input kind.
double Ctx::shownOr0(const QString& quantity, const MeasurementModel& record) const
{
    return shown(quantity, record).value_or(0.0);
}

// An unknown quantity gives an empty unit, not an error.
QString Ctx::unit(const QString& quantity) const
{
    const FamilyQuantity* q = family.quantity(quantity);
    return q ? q->unit : QString();
}

// The glyph starts as None; batteryIndicator sets it on the returned span.
CardSpan span(QString text, CardColor color, int size, int weight)
{
    return CardSpan { std::move(text), std::move(color), size, weight, CardGlyph::None };
}

// Sets only spans, alignment and gap. Other fields such as elide keep their defaults until the
// caller changes them.
CardLine line(QList<CardSpan> spans, Qt::Alignment align, int gapAbove)
{
    CardLine l;
    l.spans = std::move(spans);
    l.align = align;
    l.gapAbove = gapAbove;
    return l;
}

CardSection single(CardCell cell)
{
    CardSection s;
    s.rows.append(CardRow { { std::move(cell) }, 0 });
    return s;
}

// Takes a translation key, not the text to show.
CardSection greyText(const QString& key)
{
    CardCell c;
    c.lines.append(line({ span(tr_(key), kGrey600, 12) }));
    return single(c);
}

// An empty list still gives one row, with no cells in it.
CardSection itemsRow(QList<CardCell> cells)
{
    CardSection s;
    s.rows.append(CardRow { std::move(cells), 0 });
    return s;
}

bool anchorable(const QString& name)
{
    return DeviceCardExceed::anchorNames().contains(name);
}

// Offline is tested first, so an old reading stays grey even if it had crossed a limit.
CardColor valueColor(bool offline, bool exceeded)
{
    return offline ? kGrey600 : exceeded ? kAmber700 : CardColor::text();
}

// Unlike _buildMeasurementItem, this has no arrow and no label line, and the unit stays grey even
// when the value turns amber.
CardCell valueCell(const ExceedInfo& entry, bool offline, const QString& value, const QString& unit,
    int valueSize, int unitSize)
{
    CardCell c;
    c.lines.append(line({ span(value, valueColor(offline, entry.exceeded()), valueSize, CardWeight::DemiBold),
        span(" " + unit, kGrey600, unitSize) }));
    if (anchorable(entry.channel))
        c.anchor = entry.channel;
    return c;
}

namespace
{

// The card label of the limit channel that bounds a quantity; the quantity's
// key when none does.
QString quantityLabel(const DeviceFamily& family, const FamilyQuantity& q)
{
    // The first match wins, so the order of limitChannels decides if two channels bound the same
    // quantity.
    for (const LimitChannel& channel : family.limitChannels)
        if (channel.quantity == q.key)
            return channel.cardLabel;
    return q.key;
}

} // namespace

CardSection quantitiesSection(const Ctx& c)
{
    const MeasurementModel* r = c.d.lastMeasurement.get();
    // The order of these tests matters: the record must exist before it is dereferenced, and
    // acceptsRecord must be set before it is called.
    if (!r || !c.family.acceptsRecord || !c.family.acceptsRecord(*r))
        return greyText("no_measurement");
    // A card of one value draws it larger.
    const int delta = c.family.quantities.size() == 1 ? 3 : 0;
    QList<CardCell> cells;
    for (const FamilyQuantity& q : c.family.quantities) {
        const QString label = quantityLabel(c.family, q);
        const std::optional<double> v = q.display(*r);
        // A value the quantity itself calls invalid is treated like a missing one. The cell keeps
        // its place in the row, so the other quantities don't move.
        if (!v || !q.isValid(*v)) {
            cells.append(DeviceCardSection::_buildDisconnectedItem(label));
            continue;
        }
        // The label is both the key of the alarm lookup and the text to translate. The formatter
        // holds q by reference, which is enough because it is called before this iteration ends.
        cells.append(DeviceCardSection::_buildMeasurementItem(
            DeviceCardExceed::_getExceedInfo(c.entries, label, label, q.unit), c.offline, label, q.unit, *v,
            delta, [&q](double value) { return q.format(value).value(0); }));
    }
    return itemsRow(cells);
}

// Gives none if the device reports neither a percentage nor charging; callers then leave the cell
// out. While charging, the percentage isn't shown even if it is known.
std::optional<CardCell> batteryIndicator(const DeviceModel& d, const CardColor& color)
{
    if (!d.batteryPercent && !d.isCharging)
        return std::nullopt;
    CardCell c;
    c.fixedWidth = 56;
    c.stretch = 0;
    CardSpan icon = span(QString(), color, 22);
    QString text;
    if (d.isCharging) {
        icon.glyph = CardGlyph::Charging;
        text = tr_("charging");
    } else {
        const int p = d.batteryPercent.value_or(0);
        // Tested from the top down, so each bound belongs to the higher step: 75 gives Battery5,
        // 74 gives Battery3 and 24 gives Battery1.
        icon.glyph = p >= 100 ? CardGlyph::BatteryFull
            : p >= 75         ? CardGlyph::Battery5
            : p >= 50         ? CardGlyph::Battery3
            : p >= 25         ? CardGlyph::Battery2
                              : CardGlyph::Battery1;
        // Same bound as the lowest glyph. Only the icon turns orange; the percentage keeps the
        // caller's colour.
        if (p < 25)
            icon.color = kOrange;
        text = QString::number(p) + "%";
    }
    c.lines.append(line({ icon }));
    // A glyph's line stands 2 taller than the glyph: the gap under the icon.
    c.lines.append(line({ span(text, color, 11) }, Qt::AlignHCenter));
    return c;
}

} // namespace CardSectionParts

QString CardLine::text() const
{
    // A gap reads as one blank between the words around it.
    QString t;
    // The blank needs a gap, text before it and text in the span itself, so a span that is only a
    // glyph adds nothing.
    for (const auto& s : spans)
        t += (s.gapBefore > 0 && !t.isEmpty() && !s.text.isEmpty() ? QStringLiteral(" ") : QString())
            + s.text;
    return t;
}

// A line without text still counts: a battery cell at 80% reads as an empty line followed by
// "80%".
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

// Walks the rows directly because cells() returns copies, and a pointer into those would dangle.
// The result points into this section and holds only while its rows are unchanged; it is null if
// no cell has the anchor.
const CardCell* CardSection::cellForAnchor(const QString& anchor) const
{
    for (const auto& r : rows)
        for (const auto& c : r.cells)
            if (c.anchor == anchor)
                return &c;
    return nullptr;
}

// Row borders are lost here: cells of different rows are joined by the same " | ".
QString CardSection::text() const
{
    QStringList parts;
    for (const auto& c : cells())
        parts << c.text();
    return parts.join(" | ");
}

// Puts arrow, value and unit on one line and the translated label beneath. fontSizeDelta is added
// to every size: a delta of 3 draws the value at 21 and the unit and label at 15.
CardCell DeviceCardSection::_buildMeasurementItem(const ExceedInfo& entry, bool offline, const QString& label,
    const QString& unit, double value, int fontSizeDelta, const std::function<QString(double)>& formatValue)
{
    const bool exceeded = !offline && entry.exceeded();
    QList<CardSpan> row;
    // Any crossing that isn't flagged as upper gets the down arrow.
    if (exceeded)
        row.append(CardSectionParts::span(QString(entry.isUpperExceeded ? "↑" : "↓") + " ",
            CardSectionParts::kAmber700, 18 + fontSizeDelta));
    // Without a formatter the value gets one decimal: 12.34 reads "12.3".
    const QString text = formatValue ? formatValue(value) : QString::number(value, 'f', 1);
    row.append(CardSectionParts::span(
        text, CardSectionParts::valueColor(offline, exceeded), 18 + fontSizeDelta, CardWeight::Bold));
    // Follows the same order as valueColor but has its own shade in the normal state, so that
    // function can't be used here.
    const CardColor unitColor = offline ? CardSectionParts::kGrey600
        : exceeded                      ? CardSectionParts::kAmber700
                                        : CardColor::text(70);
    row.append(CardSectionParts::span(" " + unit, unitColor, 12 + fontSizeDelta, CardWeight::Medium));
    CardCell cell;
    cell.lines.append(CardSectionParts::line(row));
    cell.lines.append(CardSectionParts::line(
        { CardSectionParts::span(_translateMeasurementLabel(label),
            offline ? CardSectionParts::kGrey600 : CardColor::accent(), 12 + fontSizeDelta) },
        Qt::AlignHCenter, 2));
    if (CardSectionParts::anchorable(entry.channel))
        cell.anchor = entry.channel;
    return cell;
}

// Has no anchor and takes no size delta, so it keeps the base sizes even as the only cell of a
// card.
CardCell DeviceCardSection::_buildDisconnectedItem(const QString& label)
{
    CardCell cell;
    cell.lines.append(CardSectionParts::line(
        { CardSectionParts::span(tr_("disconnected"), CardSectionParts::kGrey600, 18, CardWeight::Bold) }));
    // A word cut short says nothing: it is drawn as small as its cell needs.
    cell.lines.last().elide = false;
    cell.lines.append(CardSectionParts::line(
        { CardSectionParts::span(_translateMeasurementLabel(label), CardSectionParts::kGrey600, 12) },
        Qt::AlignHCenter, 2));
    return cell;
}

// The three lists are built on the first call and kept from then on. They are searched before the
// fixed labels below.
QString DeviceCardSection::_translateMeasurementLabel(const QString& label)
{
    // The value cells of the catalogue's channels, by the unit of their limits.
    static const QStringList voltage = DeviceCardExceed::anchoredCardLabels({ "V" });
    static const QStringList current = DeviceCardExceed::anchoredCardLabels({ "A", "mA" });
    static const QStringList power = DeviceCardExceed::anchoredCardLabels({ "W" });
    if (voltage.contains(label))
        return tr_("voltage");
    if (current.contains(label))
        return tr_("current");
    if (power.contains(label))
        return tr_("power");
    if (label == "温度")
        return tr_("temperature");
    if (label == "温度1" || label == "电池温度1")
        return tr_("temperature") + "1";
    if (label == "温度2" || label == "电池温度2")
        return tr_("temperature") + "2";
    if (label == "湿度")
        return tr_("humidity");
    // An unknown label is drawn as it came, which can be a bare quantity key from quantityLabel.
    return label;
}

QString DeviceCardSection::_h5UartBaudCodeToString(std::optional<int> code)
{
    static const char* texts[] = { "1200", "2400", "4800", "9600", "14400", "19200", "38400", "56000",
        "115200", "230400", "256000" };
    if (!code)
        return "-";
    // Codes start at 4, so code 8 is index 4, "14400". The upper bound must change together with
    // the table; a code outside it is shown as its number.
    if (*code >= 4 && *code <= 14)
        return texts[*code - 4];
    return QString::number(*code);
}

QString DeviceCardSection::_h5CanBaudCodeToString(std::optional<int> code)
{
    static const char* texts[] = { "16K", "20K", "25K", "50K", "100K", "125K", "250K", "500K", "800K", "1M" };
    if (!code)
        return "-";
    // Same offset as the UART table but one entry shorter: code 9 is index 5, "125K", and 13 is
    // the last.
    if (*code >= 4 && *code <= 13)
        return texts[*code - 4];
    return QString::number(*code);
}

// Shows the largest whole unit and drops the rest: 90 minutes read as 1 hour, 47 hours as 1 day.
// Days are spans of 24 hours, not calendar days. A time later than now gives zero or negative
// counts and ends as "just_now".
QString DeviceCardSection::_formatDateTime(const QDateTime& t, const QDateTime& now)
{
    const qint64 us = t.msecsTo(now) * 1000;
    const qint64 days = us / 86400000000LL;
    if (days > 0)
        return trParams("days_ago", { { "count", QString::number(days) } });
    const qint64 hours = us / 3600000000LL;
    if (hours > 0)
        return trParams("hours_ago", { { "count", QString::number(hours) } });
    const qint64 minutes = us / 60000000LL;
    if (minutes < 1)
        return tr_("just_now");
    return trParams("minutes_ago", { { "count", QString::number(minutes) } });
}
