/*
 * Answers two questions from one table of device families: how a reading is written, and which
 * stored limits it breaks. A model code leads through forModel() to a DeviceFamily, whose
 * quantities read, scale and format a record. evaluate() pairs each stored limit channel with a
 * family channel, follows that to a quantity, brings the reading into the unit the rule compares
 * in and hands both to check(). The tables are built on first use and then shared, so lookups
 * return pointers into them rather than copies.
 */
#include "utils/families/family_catalogue.h"

#include "models/exceed_limit.h"
#include "translations/app_translations.h"
#include "utils/dc_format_util.h"
#include "utils/families/family_parts.h"
#include "utils/multi_channel_dc_format_util.h"
#include "utils/single_phase_ac_format_util.h"

#include <algorithm>
#include <cmath>

// Empty both when the quantity has no single-value reader (one that only has readEach, for
// example) and when the record lacks the value.
std::optional<double> FamilyQuantity::display(const MeasurementModel& record) const
{
    if (!read)
        return std::nullopt;
    const std::optional<double> raw = read(record);
    if (!raw)
        return std::nullopt;
    return *raw / scale;
}

QStringList FamilyQuantity::format(double displayValue) const
{
    switch (rule) {
    case DecimalRule::DcValue:
        return { formatDcValue(displayValue), unit };
    case DecimalRule::MultiChannelDc:
        // The unit is matched exactly: only "A" and "W" go to formatters that supply the unit
        // along with the text. Any other unit takes the voltage rule and is returned as it stands.
        if (unit == QLatin1String("A"))
            return formatMultiChannelDCCurrent(displayValue);
        if (unit == QLatin1String("W"))
            return formatMultiChannelDCPower(displayValue);
        return { formatMultiChannelDCVoltage(displayValue), unit };
    case DecimalRule::SinglePhaseAc:
        if (unit == QLatin1String("A"))
            return formatSinglePhaseACCurrent(displayValue);
        if (unit == QLatin1String("W"))
            return formatSinglePhaseACPower(displayValue);
        return { formatSinglePhaseACVoltage(displayValue), unit };
    case DecimalRule::Fixed:
        break;
    }
    return { QString::number(displayValue, 'f', decimals), unit };
}

const FamilyQuantity* DeviceFamily::quantity(const QString& key) const
{
    for (const FamilyQuantity& q : quantities)
        if (q.key == key)
            return &q;
    return nullptr;
}

const MeasuringFunction* DeviceFamily::measuringFunction(qint64 code) const
{
    for (const MeasuringFunction& f : measuringFunctions)
        if (f.code == code)
            return &f;
    return nullptr;
}

QString MeasuringFunction::textOf(const MeasuringFunction* function, double raw)
{
    if (!function)
        return formatFixed(raw, 2);
    if (function->text == Text::Scaled)
        return formatDcValue(raw / function->divisor) + QLatin1Char(' ') + function->suffix;
    // The range is chosen by magnitude, so a negative reading gets the same unit as its positive
    // twin. For example 1,500,000 mΩ is not below 1e6 but is below 1e9, so it is divided by 1e6
    // and written as 1.50 kΩ. NaN fails each comparison and ends as "----".
    const double a = std::abs(raw);
    if (a < 1e6)
        return formatFixed(raw / 1e3, 2) + QStringLiteral(" Ω");
    if (a < 1e9)
        return formatFixed(raw / 1e6, 2) + QStringLiteral(" kΩ");
    if (a < 1e11)
        return formatFixed(raw / 1e9, 2) + QStringLiteral(" MΩ");
    return QStringLiteral("----");
}

bool MeasuringFunction::isOverload(const MeasuringFunction* function, double raw)
{
    // A double holds 2^32 − 1 exactly, so equality works once the fraction is cut off:
    // 4294967295.4 counts as well. Without a function the answer is false.
    return function && function->overRange && std::trunc(raw) == kOverload;
}

double DeviceFamily::factor(qint64 exceedFun) const
{
    return scaledCodes.contains(exceedFun) ? FamilyCatalogue::exceedFactor(exceedFun) : 1.0;
}

double DeviceFamily::limitPageFactor(qint64 exceedFun) const
{
    // A non-empty page list replaces scaledCodes instead of adding to it: a code found only in
    // scaledCodes then gets 1.
    if (limitPageScaledCodes.isEmpty())
        return factor(exceedFun);
    return limitPageScaledCodes.contains(exceedFun) ? FamilyCatalogue::exceedFactor(exceedFun) : 1.0;
}

double DeviceFamily::rawLimitToDisplay(qint64 raw, qint64 exceedFun) const
{
    return double(raw) / factor(exceedFun);
}

qint64 DeviceFamily::displayLimitToRaw(double display, qint64 exceedFun) const
{
    // With a factor of 1e6, 12.3456789 becomes 12345678.9 and is stored as 12345678.
    const double raw = std::trunc(display * factor(exceedFun));
    // Infinity also gives 0 instead of saturating. NaN has to be caught here because std::clamp
    // would let it through, and converting it to an integer is undefined.
    if (!std::isfinite(raw))
        return 0;
    // Beyond what the service's integer holds the value saturates instead of
    // wrapping into a limit of the opposite sign.
    constexpr double kMax = 9.2e18;
    return qint64(std::clamp(raw, -kMax, kMax));
}

// The first channel in list order that matches wins. Translated texts are compared in the language
// current at the call, so a name stored under another language may come back unchanged.
QString DeviceFamily::normalizeChannelName(const QString& stored, bool withAliases) const
{
    for (const LimitChannel& c : limitChannels) {
        if (stored == c.name || stored == c.key || stored == tr_(c.key))
            return c.key;
        for (const QString& alias : c.aliases)
            if ((withAliases && stored == alias) || stored == tr_(alias))
                return c.key;
    }
    return stored;
}

const LimitChannel* DeviceFamily::channelByStoredName(const QString& stored) const
{
    return channelByKey(normalizeChannelName(stored));
}

const LimitChannel* DeviceFamily::channelByExactName(const QString& stored) const
{
    for (const LimitChannel& c : limitChannels)
        if (c.name == stored)
            return &c;
    return nullptr;
}

const LimitChannel* DeviceFamily::channelByFunction(qint64 exceedFun) const
{
    for (const LimitChannel& c : limitChannels)
        if (c.exceedFun == exceedFun)
            return &c;
    return nullptr;
}

const LimitChannel* DeviceFamily::channelByKey(const QString& key) const
{
    for (const LimitChannel& c : limitChannels)
        if (c.key == key)
            return &c;
    return nullptr;
}

const LimitChannel* DeviceFamily::pair(const ExceedLimitChannel& stored, ChannelMatch by) const
{
    switch (by) {
    case ChannelMatch::NormalisedName:
        return channelByStoredName(stored.channelName);
    case ChannelMatch::ExceedFunction:
        return channelByFunction(stored.exceedFun);
    case ChannelMatch::ExactName:
        break;
    }
    return channelByExactName(stored.channelName);
}

QString DeviceFamily::channelLabelText(const LimitChannel& channel, const QString& storedName) const
{
    switch (channelLabel) {
    case ChannelLabel::LabelKey:
        return tr_(channel.labelKey);
    case ChannelLabel::TranslatedStoredName:
        return tr_(storedName);
    case ChannelLabel::StoredName:
        break;
    }
    return storedName;
}

namespace
{

// Must be given the same compareRaw as the check() that follows, otherwise reading and limit end
// up in different units.
double familyMeasure(const FamilyQuantity& q, double raw, bool compareRaw)
{
    return compareRaw ? raw * q.rawToLimit : raw / q.scale;
}

} // namespace

// The entries point into `limits` and into this family's limitChannels, so both must outlive the
// returned list, unmodified.
QList<ChannelExceed> DeviceFamily::evaluate(const MeasurementModel& record, const ExceedLimitV2& limits) const
{
    QList<ChannelExceed> out;
    if (!acceptsRecord || !acceptsRecord(record))
        return out;
    const std::optional<qint64> active = activeFunction ? activeFunction(record) : std::nullopt;
    QList<const LimitChannel*> examined;
    for (const ExceedLimitChannel& stored : limits.channels) {
        // When the family has an activeFunction but the record yields no code, all stored channels
        // are skipped and the result is empty.
        if (activeFunction && (!active || stored.exceedFun != *active))
            continue;
        const LimitChannel* c = pair(stored, exceeded.match);
        if (!c)
            continue;
        if (exceeded.pick == ChannelPick::First) {
            if (examined.contains(c))
                continue;
            // Marked before any limit is tested: a first stored channel that holds, or has its
            // limits disabled, still shuts out later duplicates.
            examined.append(c);
        }
        const FamilyQuantity* q = quantity(c->quantity);
        if (!q)
            continue;
        // The factor follows the family channel's code, not the stored one, which can differ when
        // pairing goes by name.
        const double divisor = factor(c->exceedFun);
        // readEach takes precedence over read. One stored channel can then yield several entries,
        // numbered by position in the returned list, with the cell value in display units even
        // when raw values are compared.
        if (q->readEach) {
            const QList<double> each = q->readEach(record);
            for (int i = 0; i < each.size(); ++i) {
                const LimitVerdict v = FamilyCatalogue::check(
                    stored, familyMeasure(*q, each[i], exceeded.compareRaw), divisor, exceeded.compareRaw);
                if (v.exceeded())
                    out.append({ c, &stored, v, i + 1, each[i] / q->scale });
            }
            continue;
        }
        const std::optional<double> raw = q->read ? q->read(record) : std::nullopt;
        if (!raw)
            continue;
        const LimitVerdict v = FamilyCatalogue::check(
            stored, familyMeasure(*q, *raw, exceeded.compareRaw), divisor, exceeded.compareRaw);
        if (v.exceeded())
            out.append({ c, &stored, v, std::nullopt, std::nullopt });
    }
    // Each entry's channel points into limitChannels, so subtracting the list's start gives its
    // index. The stable sort keeps the cells of one channel in their order.
    if (exceeded.pick == ChannelPick::First)
        std::stable_sort(out.begin(), out.end(), [this](const ChannelExceed& a, const ChannelExceed& b) {
            return a.channel - limitChannels.constData() < b.channel - limitChannels.constData();
        });
    return out;
}

LimitVerdict FamilyCatalogue::check(
    const ExceedLimitChannel& stored, double m, double divisor, bool compareRaw)
{
    const double upper = double(stored.exceedUpperValue);
    const double lower = double(stored.exceedLowerValue);
    LimitVerdict v;
    v.upper = stored.exceedUpperB && m > (compareRaw ? upper : upper / divisor);
    v.lower = stored.exceedLowerB && m < (compareRaw ? lower : lower / divisor);
    if (v.upper)
        v.upperValue = upper / divisor;
    if (v.lower)
        v.lowerValue = lower / divisor;
    // Both sides can break at once when the lower limit lies above the upper one.
    if (v.exceeded())
        v.limitValue = v.upper ? v.upperValue : v.lowerValue;
    return v;
}

// The result is never 0, so callers can divide by it.
double FamilyCatalogue::exceedFactor(qint64 exceedFun)
{
    switch (exceedFun) {
    case 1:
    case 2:
    case 4:
    case 8:
    case 9:
    case 10:
    case 11:
    case 21:
        return 1e6;
    case 3:
    case 5:
    case 6:
    case 7:
        return 1e9;
    case 12:
    case 13:
    case 14:
    case 20:
        return 1e3;
    default:
        return 1.0;
    }
}

const QList<DeviceFamily>& FamilyCatalogue::families()
{
    // Built once, on the first call, and constant until the program exits, so pointers from find()
    // may be kept. The order of the parts also decides which family wins if a code is listed
    // twice.
    static const QList<DeviceFamily> all = [] {
        QList<DeviceFamily> out;
        out += FamilyParts::multimeterFamilies();
        out += FamilyParts::signalSourceFamilies();
        out += FamilyParts::dcFamilies();
        out += FamilyParts::acFamilies();
        out += FamilyParts::temperatureFamilies();
        out += FamilyParts::switchAndSerialFamilies();
        return out;
    }();
    return all;
}

// Held apart from families(), which lets find() report an unlisted code as null while forModel()
// still has a family to return.
const DeviceFamily& FamilyCatalogue::fallback()
{
    static const DeviceFamily unknown = FamilyParts::fallbackFamily();
    return unknown;
}

const DeviceFamily* FamilyCatalogue::find(const QString& modelCode)
{
    for (const DeviceFamily& f : families())
        if (f.modelCodes.contains(modelCode))
            return &f;
    return nullptr;
}

const DeviceFamily& FamilyCatalogue::forModel(const QString& modelCode)
{
    const DeviceFamily* f = find(modelCode);
    return f ? *f : fallback();
}

QStringList FamilyCatalogue::modelCodes()
{
    QStringList out;
    for (const DeviceFamily& f : families())
        out += f.modelCodes;
    return out;
}
