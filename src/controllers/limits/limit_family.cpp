#include "controllers/limits/limit_family.h"

#include "models/exceed_limit.h"
#include "translations/app_translations.h"
#include "utils/families/family_catalogue.h"

#include <QLocale>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>

qint64 LimitFamily::factor(qint64 exceedFun) const
{
    return catalogue ? qint64(catalogue->limitPageFactor(exceedFun)) : qint64(1);
}

int LimitFamily::rowFor(const QList<ChannelConfig>& rows, const ExceedLimitChannel& stored) const
{
    if (!catalogue)
        return -1;
    const ChannelMatch match = catalogue->limitPageMatch;
    if (match == ChannelMatch::ExceedFunction && !admittedCodes.isEmpty()
        && !admittedCodes.contains(stored.exceedFun))
        return -1;
    QString storedKey;
    if (match == ChannelMatch::NormalisedName) {
        storedKey = catalogue->normalizeChannelName(stored.channelName);
        for (const LimitChannel& c : catalogue->limitChannels)
            if (c.pageNames.contains(stored.channelName))
                storedKey = c.key;
    }
    for (int i = 0; i < rows.size(); ++i) {
        switch (match) {
        case ChannelMatch::ExceedFunction:
            if (rows[i].exceedFun == stored.exceedFun)
                return i;
            break;
        case ChannelMatch::ExactName:
            if (rows[i].channelName == stored.channelName)
                return i;
            break;
        case ChannelMatch::NormalisedName:
            if (catalogue->normalizeChannelName(rows[i].channelName) == storedKey)
                return i;
            break;
        }
    }
    return -1;
}

QString LimitFamily::channelLabel(const QString& storedName) const
{
    if (labelRule == LimitLabelRule::RowTitle) {
        for (const LimitRow& row : rows)
            if (row.channelName == storedName)
                return tr_(row.titleKey);
        return tr_(storedName);
    }
    // A row's stored name is its catalogue channel's name.
    const LimitChannel* channel = catalogue ? catalogue->channelByExactName(storedName) : nullptr;
    return channel ? catalogue->channelLabelText(*channel, storedName) : storedName;
}

LimitFamily LimitFamily::fromCatalogue(const QString& id, const QString& modelCode)
{
    LimitFamily d;
    d.id = id;
    d.catalogue = &FamilyCatalogue::forModel(modelCode);
    for (const LimitChannel& c : d.catalogue->limitChannels)
        d.rows.append({ c.name, c.exceedFun, c.labelKey, c.unit, c.quantity });
    return d;
}

const LimitFamily& LimitFamily::dcCollect()
{
    static const LimitFamily f = fromCatalogue(QStringLiteral("dc_collect"), QStringLiteral("D4"));
    return f;
}

const LimitFamily& LimitFamily::singleVoltage()
{
    static const LimitFamily f = fromCatalogue(QStringLiteral("single_voltage"), QStringLiteral("D3"));
    return f;
}

const LimitFamily& LimitFamily::transmitter()
{
    static const LimitFamily f = fromCatalogue(QStringLiteral("transmitter"), QStringLiteral("D9"));
    return f;
}

namespace
{
LimitFamily gated(const QString& id, const QString& modelCode, QStringList gate, LimitGatePolicy policy)
{
    LimitFamily d = LimitFamily::fromCatalogue(id, modelCode);
    d.modelGate = std::move(gate);
    d.gatePolicy = policy;
    return d;
}

// The three-phase meters' rows as quantity groups, from the catalogue's
// channel keys ("phase_b_voltage" → voltage, chip "B"; "neutral_current" →
// neutral, chip "N"), in the order the groups first appear.
QList<LimitGroup> phaseGroups(const DeviceFamily& family)
{
    QList<LimitGroup> groups;
    static const QRegularExpression phase(QStringLiteral("^phase_([abc])_(.+)$"));
    for (int i = 0; i < family.limitChannels.size(); ++i) {
        const LimitChannel& c = family.limitChannels[i];
        const auto m = phase.match(c.key);
        const QString key = m.hasMatch() ? m.captured(2) : QStringLiteral("neutral");
        const QString chip = m.hasMatch() ? m.captured(1).toUpper() : QStringLiteral("N");
        auto it
            = std::find_if(groups.begin(), groups.end(), [&](const LimitGroup& g) { return g.key == key; });
        if (it == groups.end()) {
            groups.append({ key, m.hasMatch() ? key : c.labelKey, c.unit, {}, {}, 0 });
            it = groups.end() - 1;
        }
        it->channelNames << c.name;
        it->chipLabels << chip;
        it->minRows = i + 1;
    }
    return groups;
}

// After a load that brought channels, the shared texts show the first row of
// each code (phase A's with the family's rows): 2 voltage, 7 current, 14
// temperature, any other power. The neutral texts follow their row in the
// page's editors.
void syncPhaseTexts(
    const QList<qint64>& codes, const QList<ChannelConfig>& rows, QHash<QString, QString>& texts)
{
    if (rows.isEmpty())
        return;
    for (qint64 code : codes) {
        const auto at = std::find_if(
            rows.begin(), rows.end(), [code](const ChannelConfig& r) { return r.exceedFun == code; });
        const ChannelConfig& row = at != rows.end() ? *at : rows.first();
        const QString key = code == 2 ? QStringLiteral("voltage")
            : code == 7               ? QStringLiteral("current")
            : code == 14              ? QStringLiteral("temperature")
                                      : QStringLiteral("power");
        for (bool upper : { true, false }) {
            const auto it = texts.find(key + (upper ? QStringLiteral("_upper") : QStringLiteral("_lower")));
            if (it != texts.end())
                *it = limitValueText(upper ? row.upperValue : row.lowerValue);
        }
    }
}

LimitFamily threePhaseFamily(const QString& id, const QString& modelCode, QList<qint64> syncCodes)
{
    LimitFamily d = gated(id, modelCode, { modelCode }, LimitGatePolicy::NoRows);
    d.valueSource = LimitValueSource::Rows;
    d.groups = phaseGroups(*d.catalogue);
    d.postLoad = [syncCodes](QList<ChannelConfig>& rows, QHash<QString, QString>& texts, bool channelsCame) {
        if (channelsCame)
            syncPhaseTexts(syncCodes, rows, texts);
    };
    return d;
}
}

const LimitFamily& LimitFamily::batteryPack()
{
    static const LimitFamily f = [] {
        LimitFamily d = gated(QStringLiteral("battery_pack"), QStringLiteral("D8"), { QStringLiteral("D8") },
            LimitGatePolicy::ClosePage);
        d.valueSource = LimitValueSource::Rows;
        return d;
    }();
    return f;
}

const LimitFamily& LimitFamily::multiChannelDc()
{
    static const LimitFamily f = gated(QStringLiteral("multi_channel_dc"), QStringLiteral("D7"),
        { QStringLiteral("D7") }, LimitGatePolicy::NoRows);
    return f;
}

const LimitFamily& LimitFamily::singlePhaseAc()
{
    static const LimitFamily f = [] {
        LimitFamily d = gated(QStringLiteral("single_phase_ac"), QStringLiteral("A6"),
            { QStringLiteral("A6"), QStringLiteral("A7") }, LimitGatePolicy::NoRows);
        d.admittedCodes = { 2, 7, 13 };
        return d;
    }();
    return f;
}

const LimitFamily& LimitFamily::threePhase()
{
    static const LimitFamily f
        = threePhaseFamily(QStringLiteral("three_phase_ac"), QStringLiteral("A8"), { 2, 7, 13 });
    return f;
}

const LimitFamily& LimitFamily::threePhaseA9()
{
    static const LimitFamily f
        = threePhaseFamily(QStringLiteral("three_phase_ac_a9"), QStringLiteral("A9"), { 2, 7, 13, 14 });
    return f;
}

namespace
{
// The gear and temperature pages: their own model only, rows named by their titles.
LimitFamily titledRows(const QString& id, const QString& modelCode)
{
    LimitFamily d = gated(id, modelCode, { modelCode }, LimitGatePolicy::NoRows);
    d.labelRule = LimitLabelRule::RowTitle;
    return d;
}
}

const LimitFamily& LimitFamily::multimeterColourScreen()
{
    static const LimitFamily f = [] {
        LimitFamily d = titledRows(QStringLiteral("multimeter_colour_screen"), QStringLiteral("H5"));
        d.saveScope = LimitSaveScope::SelectedGear;
        d.gearSelection = LimitGearSelection::FirstStoredCode;
        return d;
    }();
    return f;
}

const LimitFamily& LimitFamily::multimeterNoLcd()
{
    static const LimitFamily f = [] {
        LimitFamily d = titledRows(QStringLiteral("multimeter_no_lcd"), QStringLiteral("H4"));
        d.gearSelection = LimitGearSelection::FirstMatched;
        return d;
    }();
    return f;
}

const LimitFamily& LimitFamily::temperatureHumidity()
{
    static const LimitFamily f = titledRows(QStringLiteral("temperature_humidity"), QStringLiteral("E6"));
    return f;
}

const LimitFamily& LimitFamily::twoChannelTemperature()
{
    static const LimitFamily f = [] {
        LimitFamily d = titledRows(QStringLiteral("temperature_two_channel"), QStringLiteral("E5"));
        d.contactsFailureLog = QStringLiteral("Failed to load contacts: ");
        return d;
    }();
    return f;
}

QString limitValueText(double value)
{
    if (value == 0)
        return QString();
    if (!std::isfinite(value))
        return QString::number(value);
    const double a = std::fabs(value);
    if (a < 1e-6 || a >= 1e21) {
        // Qt pads the exponent to two digits ("1e-09"); the field shows "1e-9".
        QString s = QString::number(value, 'g', QLocale::FloatingPointShortest);
        static const QRegularExpression padded(QStringLiteral("e([+-])0+(\\d)"));
        s.replace(padded, QStringLiteral("e\\1\\2"));
        if (!s.contains(QLatin1Char('e')))
            return s;
        if (!s.contains(QLatin1String("e-")) && !s.contains(QLatin1String("e+")))
            s.replace(QLatin1Char('e'), QLatin1String("e+"));
        return s;
    }
    QString s = QString::number(value, 'f', QLocale::FloatingPointShortest);
    if (!s.contains(QLatin1Char('.')))
        s += QStringLiteral(".0");
    return s;
}
