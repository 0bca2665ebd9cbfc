/*
 * Turns a device's last measurement and alarm limits into alarm entries, and those into the texts
 * and anchors of hint bubbles. _computeExceedInfos lets the device's family judge the limits and
 * makes one ExceedInfo per hit; the hint builders then read that list and each keep the entries
 * meant for them, told apart by the channel names in cellListNames and channelListNames. Which
 * names, labels and units exist comes from the family catalogue. The name lists are built on first
 * use and kept for the life of the program, so they reflect the catalogue as it was then.
 */
#include "utils/device_card/device_card_exceed.h"

#include "models/device_model.h"
#include "models/device_settings.h"
#include "models/measurements.h"
#include "translations/app_translations.h"
#include "utils/dc_format_util.h"
#include "utils/families/family_catalogue.h"
#include "utils/multi_channel_dc_format_util.h"
#include "utils/single_phase_ac_format_util.h"

namespace
{

// The limit text of a bubble, in the family's decimal rule; the second
// member tells whether the text already ends with the unit.
std::pair<QString, bool> exceedLimitText(const DeviceFamily& family, const ExceedInfo& e)
{
    switch (family.limitRule) {
    case DecimalRule::DcValue:
        return { formatDecimalRule(e.limitValue), false };
    case DecimalRule::SinglePhaseAc:
        return { formatSinglePhaseACLimitValue(e.unit, e.limitValue), true };
    case DecimalRule::MultiChannelDc:
        return { formatMultiChannelDCLimitValue(e.unit, e.limitValue), true };
    case DecimalRule::Fixed:
        break;
    }
    // Volts and amperes get two decimals and other units one, with trailing zeros cut: 12.50 V
    // gives "12.5" and 60.0 % gives "60". The unit is left for the caller to append.
    return { DeviceCardExceed::_formatExceedValue(e.limitValue, (e.unit == "V" || e.unit == "A") ? 2 : 1),
        false };
}

// The anchor a bubble points at: one value cell for the families that read
// one function at a time, the family's quantity label for the families whose
// entries keep the stored name, else the entry's own channel.
QString exceedAnchor(const DeviceFamily& family, const ExceedInfo& e)
{
    // Tested before the stored-name rule, so a family with both flags still points at its single
    // value cell.
    if (family.activeFunction)
        return QStringLiteral("H4_value");
    if (family.exceeded.keepStoredName) {
        const LimitChannel* c = family.channelByStoredName(e.channel);
        // A stored name the family does not know stays as it is; _buildExceedHints then drops the
        // bubble unless that name happens to be an anchor.
        return c ? c->cardLabel : e.channel;
    }
    return e.channel;
}

// Values the view settings of a D4–D6 card hide have no anchor on screen.
bool hiddenByViewSettings(const DeviceFamily& family, const DeviceSettings& s, const ExceedInfo& e)
{
    if (family.id != QLatin1String("dc"))
        return false;
    const auto hidden = [&](const char* key, bool shown) {
        const LimitChannel* c = family.channelByKey(QString::fromLatin1(key));
        // True only when the setting is off, the family has the channel and the entry belongs to
        // it. The comparison uses the catalogue name, so it relies on this family's entries
        // carrying that name.
        return !shown && c && e.channel == c->name;
    };
    return hidden("voltage", s.showVoltage) || hidden("current_ma", s.showCurrentMa)
        || hidden("current_a", s.showCurrentA);
}

// The card's value cells of the families that read one exceed function at a
// time (the multimeters' gear) are one anchor.
const QString kActiveFunctionAnchor = QStringLiteral("H4_value");

// A cell's voltage is read to the millivolt: value and limit get its three
// decimals, and more while the two would still read alike (a limit set finer
// than a millivolt), so that a crossed limit never looks merely reached.
std::pair<QString, QString> cellVoltageTexts(double measured, double limit)
{
    int decimals = 3;
    QString m = DeviceCardExceed::_formatExceedValue(measured, decimals);
    QString l = DeviceCardExceed::_formatExceedValue(limit, decimals);
    // Texts are compared after their zeros are trimmed: 3.6504 against 3.65 reads "3.65" twice at
    // three decimals, then "3.6504" and "3.65" at four, which ends the loop. Six decimals is the
    // ceiling, so values closer than that can still read alike.
    while (m == l && decimals < 6) {
        ++decimals;
        m = DeviceCardExceed::_formatExceedValue(measured, decimals);
        l = DeviceCardExceed::_formatExceedValue(limit, decimals);
    }
    return { m, l };
}

// Gathers names over the whole catalogue, not one family. A name shared by several families is
// kept once, at the place where it first occurs.
QStringList listedNames(CardHint hint)
{
    QStringList out;
    for (const DeviceFamily& f : FamilyCatalogue::families())
        for (const LimitChannel& c : f.limitChannels)
            if (c.cardHint == hint && !out.contains(c.name))
                out.append(c.name);
    return out;
}

} // namespace

const QStringList& DeviceCardExceed::anchorNames()
{
    static const QStringList names = [] {
        QStringList out;
        for (const DeviceFamily& f : FamilyCatalogue::families()) {
            if (f.activeFunction) {
                if (!out.contains(kActiveFunctionAnchor))
                    out.append(kActiveFunctionAnchor);
                // The channels of such a family add no names of their own, because exceedAnchor
                // sends every one of its entries to the shared value cell.
                continue;
            }
            for (const LimitChannel& c : f.limitChannels) {
                // Has to make the same choice between card label and name as exceedAnchor. If the
                // two differ, _buildExceedHints does not find the anchor in this list and shows no
                // bubble.
                const QString anchor = f.exceeded.keepStoredName ? c.cardLabel : c.name;
                if (c.cardHint == CardHint::Anchored && !out.contains(anchor))
                    out.append(anchor);
            }
        }
        // The battery pack's temperature cells, which no limit channel bounds.
        out << QStringLiteral("电池温度1") << QStringLiteral("电池温度2");
        return out;
    }();
    return names;
}

const QStringList& DeviceCardExceed::cellListNames()
{
    static const QStringList names = listedNames(CardHint::CellList);
    return names;
}

const QStringList& DeviceCardExceed::channelListNames()
{
    static const QStringList names = listedNames(CardHint::ChannelList);
    return names;
}

QStringList DeviceCardExceed::anchoredCardLabels(const QStringList& units)
{
    // Depends on the units passed in, so unlike the name lists it is built anew at each call.
    // Labels come in catalogue order without duplicates.
    QStringList out;
    for (const DeviceFamily& f : FamilyCatalogue::families()) {
        if (f.activeFunction)
            continue;
        for (const LimitChannel& c : f.limitChannels)
            if (c.cardHint == CardHint::Anchored && units.contains(c.unit) && !out.contains(c.cardLabel))
                out.append(c.cardLabel);
    }
    return out;
}

QList<ExceedInfo> DeviceCardExceed::_computeExceedInfos(const DeviceModel& device)
{
    QList<ExceedInfo> out;
    if (!device.deviceOnline || !device.lastMeasurement || !device.exceedLimitV2)
        return out;
    const DeviceFamily& family = FamilyCatalogue::forModel(device.deviceType);
    for (const ChannelExceed& hit : family.evaluate(*device.lastMeasurement, *device.exceedLimitV2)) {
        ExceedInfo e;
        // Families that keep stored names are identified by the name in the limit record, the
        // others by the catalogue name. Later lookups by channel depend on which of the two is set
        // here.
        e.channel = family.exceeded.keepStoredName ? hit.stored->channelName : hit.channel->name;
        e.label = hit.channel->cardLabel;
        // The unit stays empty when the family has no such quantity.
        if (const FamilyQuantity* q = family.quantity(hit.channel->quantity))
            e.unit = q->unit;
        e.isUpperExceeded = hit.verdict.upper;
        e.isLowerExceeded = hit.verdict.lower;
        // Decides which limit the entry reports when both are crossed. With a lower limit of 6, an
        // upper limit of 4 and a reading of 5, the entry carries 6, but 4 in a family with an
        // active function. The two flags above still record both crossings.
        e.lowerCarried = hit.verdict.lower && !(hit.verdict.upper && family.activeFunction);
        e.limitValue = e.lowerCarried ? hit.verdict.lowerValue : hit.verdict.upperValue;
        e.cellIndex = hit.cellIndex;
        e.currentValue = hit.cellValue;
        out.append(e);
    }
    return out;
}

ExceedInfo DeviceCardExceed::_getExceedInfo(
    const QList<ExceedInfo>& entries, const QString& anchor, const QString& label, const QString& unit)
{
    // The first matching entry wins. Without a match the caller gets a fresh entry with both flags
    // false, so a cell can be built from the result without first asking whether an alarm exists.
    for (const auto& e : entries)
        if (e.channel == anchor)
            return e;
    ExceedInfo e;
    e.channel = anchor;
    e.label = label;
    e.unit = unit;
    return e;
}

ExceedInfo DeviceCardExceed::_getExceedInfoSinglePhase(
    const QList<ExceedInfo>& entries, const QString& normalized, const QString& label, const QString& unit)
{
    for (const auto& e : entries)
        if (_normalizeSinglePhaseChannelName(e.channel) == normalized) {
            // Works on a copy, since the list is shared with the hint builders. The channel
            // becomes the caller's label, so the cell is known by that label whatever name the
            // entry was found under.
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

QString DeviceCardExceed::_formatExceedValue(double value, int decimals)
{
    QString text = QString::number(value, 'f', decimals);
    // Zeros are cut only behind a decimal point; without this test "100" at zero decimals would
    // shrink to "1". With two decimals 1.50 gives "1.5" and 2.00 gives "2".
    if (text.contains('.')) {
        while (text.endsWith('0'))
            text.chop(1);
        if (text.endsWith('.'))
            text.chop(1);
    }
    // A small negative value can round to nothing: -0.004 at two decimals is "-0.00", trimmed to
    // "-0", and shown as "0".
    if (text == "-0")
        text = "0";
    return text;
}

QList<ExceedHint> DeviceCardExceed::_buildExceedHints(
    const QList<ExceedInfo>& entries, const DeviceModel& device)
{
    return _buildExceedHints(entries, device, DeviceSettings {});
}

QList<ExceedHint> DeviceCardExceed::_buildExceedHints(
    const QList<ExceedInfo>& entries, const DeviceModel& device, const DeviceSettings& settings)
{
    QList<ExceedHint> hints;
    const DeviceFamily& family = FamilyCatalogue::forModel(device.deviceType);
    for (const auto& e : entries) {
        // Cell and channel-list entries have builders of their own that stack bubbles at the
        // badge; letting them through here could show the same alarm twice.
        if (cellListNames().contains(e.channel) || channelListNames().contains(e.channel)
            || hiddenByViewSettings(family, settings, e))
            continue;
        auto [limitText, unitIncluded] = exceedLimitText(family, e);
        if (!unitIncluded)
            limitText += e.unit;
        const QString anchor = exceedAnchor(family, e);
        // A bubble needs a value cell to point at, so an entry without a known anchor is left out
        // silently.
        if (!anchorNames().contains(anchor))
            continue;
        // The wording follows lowerCarried rather than isLowerExceeded, so that it names the same
        // limit as the number in the text even when both are crossed.
        const QString key = e.lowerCarried ? "exceed_lower_limit" : "exceed_upper_limit";
        hints.append({ trParams(key, { { "limit", limitText } }), anchor, 120, 0 });
    }
    return hints;
}

QList<ExceedHint> DeviceCardExceed::_buildCellVoltageExceedHints(const QList<ExceedInfo>& entries)
{
    QList<ExceedHint> hints;
    for (const auto& e : entries) {
        if (!cellListNames().contains(e.channel))
            continue;
        const QString key = e.lowerCarried ? "cell_voltage_exceed_lower" : "cell_voltage_exceed_upper";
        // An entry without a measured value reads as 0 V, and one without an index as cell 1.
        const auto [measured, limit] = cellVoltageTexts(e.currentValue.value_or(0), e.limitValue);
        const QString text = trParams(key,
            { { "index", QString::number(e.cellIndex.value_or(1)) }, { "measured", measured + "V" },
                { "limit", limit + "V" } });
        // The list size is read before the append, so the first bubble gets stack position 0, the
        // next 1. The empty anchor ties them to the badge.
        hints.append({ text, QString(), 200, int(hints.size()) });
    }
    return hints;
}

QList<ExceedHint> DeviceCardExceed::_buildA9ExceedHints(const QList<ExceedInfo>& entries)
{
    QList<ExceedHint> hints;
    for (const auto& e : entries) {
        if (!channelListNames().contains(e.channel))
            continue;
        const QString key = e.lowerCarried ? "exceed_lower_limit_channel" : "exceed_upper_limit_channel";
        // Only amperes get two decimals here; volts get one, unlike in exceedLimitText, so a limit
        // of 12.34 V reads "12.3V".
        const QString limit = _formatExceedValue(e.limitValue, e.unit == "A" ? 2 : 1) + e.unit;
        hints.append({ trParams(key, { { "channel", e.channel }, { "limit", limit } }), QString(), 200,
            int(hints.size()) });
    }
    return hints;
}

QString DeviceCardExceed::_normalizeDcChannelName(const QString& name)
{
    // The DC collectors' names, and the transmitter's converted value.
    const QString dc = FamilyCatalogue::forModel("D4").normalizeChannelName(name);
    // A name returned unchanged counts as not recognised by the first family and is offered to the
    // second. A name already in normal form also takes this path.
    return dc != name ? dc : FamilyCatalogue::forModel("D9").normalizeChannelName(name);
}

QString DeviceCardExceed::_normalizeSinglePhaseChannelName(const QString& name)
{
    // The model code only selects the family whose naming rules apply; the same holds for the two
    // methods below.
    return FamilyCatalogue::forModel("A6").normalizeChannelName(name);
}

QString DeviceCardExceed::_normalizeBattChannelName(const QString& name)
{
    return FamilyCatalogue::forModel("D8").normalizeChannelName(name);
}

QString DeviceCardExceed::_normalizeMultiDcChannelName(const QString& name)
{
    return FamilyCatalogue::forModel("D7").normalizeChannelName(name);
}
