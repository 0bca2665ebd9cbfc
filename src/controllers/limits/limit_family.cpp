/*
 * Builds the fixed descriptions of the limit pages, one per device family and page set, and
 * answers what a page asks of them: the factor of a code, the row of a stored channel, the rows of
 * a tab and the labels. Desktop builders start from a catalogue entry and change what differs.
 * Most phone builders take the desktop form and pass it through mobile(), so a change to a desktop
 * builder reaches its phone form unless that overrides it. The public accessors go through
 * family(), which builds a description at its first use and keeps it. Its maps are filled without
 * a lock, so calls belong on one thread.
 */
#include "controllers/limits/limit_family.h"

#include "models/exceed_limit.h"
#include "translations/app_translations.h"
#include "utils/families/exceed_function_code.h"
#include "utils/families/family_catalogue.h"

#include <QLocale>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>

// A non-empty scaledCodes replaces the catalogue's factors completely: with codes 1 to 14 listed,
// code 2 gets its ExceedFunctionCode factor and code 21 gets 1. Otherwise the catalogue decides,
// and without one nothing is scaled.
qint64 LimitFamily::factor(qint64 exceedFun) const
{
    if (!scaledCodes.isEmpty())
        return scaledCodes.contains(exceedFun) ? ExceedFunctionCode::factor(exceedFun) : qint64(1);
    return catalogue ? qint64(catalogue->limitPageFactor(exceedFun)) : qint64(1);
}

// Gives the position of the first row that fits the stored channel, -1 for none. The family's own
// match rule, when set, goes before the catalogue's.
int LimitFamily::rowFor(const QList<ChannelConfig>& rows, const ExceedLimitChannel& stored) const
{
    // This comes first because both the default rule and the name normalising below need the
    // catalogue.
    if (!catalogue)
        return -1;
    const ChannelMatch match = this->match.value_or(catalogue->limitPageMatch);
    // The admitted codes count only when rows are matched by code; under a name rule the list has
    // no effect, and an empty list admits every code.
    if (match == ChannelMatch::ExceedFunction && !admittedCodes.isEmpty()
        && !admittedCodes.contains(stored.exceedFun))
        return -1;
    QString storedKey;
    if (match == ChannelMatch::NormalisedName) {
        storedKey = catalogue->normalizeChannelName(stored.channelName);
        // A name listed in a channel's pageNames overrides the normaliser's answer. The loop does
        // not stop at a hit, so if two channels list the same name the later one decides.
        for (const LimitChannel& c : catalogue->limitChannels)
            if (c.pageNames.contains(stored.channelName))
                storedKey = c.key;
    }
    for (int i = 0; i < rows.size(); ++i) {
        switch (match) {
        case ChannelMatch::ExceedFunction:
            // Rows sharing a code cannot be told apart by this rule: stored channels of that code
            // all land on the first such row.
            if (rows[i].exceedFun == stored.exceedFun)
                return i;
            break;
        case ChannelMatch::ExactName:
            if (rows[i].channelName == stored.channelName)
                return i;
            break;
        case ChannelMatch::NormalisedName:
            // The row's name goes through the same normaliser, so both sides are compared as keys
            // and not as displayed names.
            if (catalogue->normalizeChannelName(rows[i].channelName) == storedKey)
                return i;
            break;
        }
    }
    return -1;
}

QString LimitFamily::channelLabel(const QString& storedName) const
{
    if (labelRule == LimitLabelRule::StoredName)
        return storedName;
    // The row with the stored name supplies the title key. A name that no row has is itself tried
    // as a translation key.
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
    // Only a pointer is kept, so the catalogue entry has to live as long as the family, which
    // family() keeps until the process ends.
    d.catalogue = &FamilyCatalogue::forModel(modelCode);
    // The rows take the catalogue's order, and the tabs made by placeTab address them by position,
    // so reordering the catalogue's channels moves what those tabs show.
    for (const LimitChannel& c : d.catalogue->limitChannels)
        d.rows.append({ c.name, c.exceedFun, c.labelKey, c.unit, c.quantity });
    return d;
}

namespace
{
// Only records the gate and its policy; no model is checked here. modelCode chooses the catalogue
// entry and need not be the only model admitted: single_voltage takes its rows from D3 and admits
// A3 as well.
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
        // Whatever lacks the phase prefix goes into the one "neutral" group, so a new channel
        // without it would join the neutral current under chip "N".
        const QString key = m.hasMatch() ? m.captured(2) : QStringLiteral("neutral");
        const QString chip = m.hasMatch() ? m.captured(1).toUpper() : QStringLiteral("N");
        auto it
            = std::find_if(groups.begin(), groups.end(), [&](const LimitGroup& g) { return g.key == key; });
        if (it == groups.end()) {
            // A phase group is labelled by its quantity key, the neutral group by its channel's
            // own label key. The unit is that of the group's first channel.
            groups.append({ key, m.hasMatch() ? key : c.labelKey, c.unit, {}, {}, 0 });
            // append may move the list's storage, so the iterator is taken anew before it is used
            // below.
            it = groups.end() - 1;
        }
        it->channelNames << c.name;
        it->chipLabels << chip;
        // i only grows, so the last write leaves the highest position of the group plus one: a
        // group whose last channel is at position 5 needs 6 rows. tabRows tests this before it
        // looks for names.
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
    // The fallback to rows.first() below needs at least one row.
    if (rows.isEmpty())
        return;
    for (qint64 code : codes) {
        const auto at = std::find_if(
            rows.begin(), rows.end(), [code](const ChannelConfig& r) { return r.exceedFun == code; });
        // A code that no row carries shows the first row's limits instead.
        const ChannelConfig& row = at != rows.end() ? *at : rows.first();
        const QString key = code == 2 ? QStringLiteral("voltage")
            : code == 7               ? QStringLiteral("current")
            : code == 14              ? QStringLiteral("temperature")
                                      : QStringLiteral("power");
        for (bool upper : { true, false }) {
            // Only texts that already exist are overwritten and none is added, so a page without
            // temperature texts is unaffected by code 14. A limit of 0 becomes an empty text.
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
    d.loadWithoutDeviceEnds = true;
    d.groups = phaseGroups(*d.catalogue);
    // The codes are captured by value because the family keeps this function long after the
    // builder has returned. A load that brought no channels leaves the texts as they were.
    d.postLoad = [syncCodes](QList<ChannelConfig>& rows, QHash<QString, QString>& texts, bool channelsCame) {
        if (channelsCame)
            syncPhaseTexts(syncCodes, rows, texts);
    };
    return d;
}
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

namespace
{
// Sets no gate of its own; the phone form built on it adds one of three models.
LimitFamily desktopDcCollect()
{
    return LimitFamily::fromCatalogue(QStringLiteral("dc_collect"), QStringLiteral("D4"));
}

// Rows only for its own models, on both page sets.
LimitFamily desktopSingleVoltage()
{
    return gated(QStringLiteral("single_voltage"), QStringLiteral("D3"),
        { QStringLiteral("D3"), QStringLiteral("A3") }, LimitGatePolicy::NoRows);
}

LimitFamily desktopTransmitter()
{
    return LimitFamily::fromCatalogue(QStringLiteral("transmitter"), QStringLiteral("D9"));
}

LimitFamily desktopBatteryPack()
{
    LimitFamily d = gated(QStringLiteral("battery_pack"), QStringLiteral("D8"), { QStringLiteral("D8") },
        LimitGatePolicy::ClosePage);
    // With this source a save takes the rows' numbers and does not read the limit texts.
    d.valueSource = LimitValueSource::Rows;
    // The desktop battery page writes its failed contact load in traditional Chinese.
    d.contactsFailureLog = QStringLiteral("加載聯繫人列表失敗: ");
    return d;
}

LimitFamily desktopMultiChannelDc()
{
    return gated(QStringLiteral("multi_channel_dc"), QStringLiteral("D7"), { QStringLiteral("D7") },
        LimitGatePolicy::NoRows);
}

LimitFamily desktopSinglePhaseAc()
{
    LimitFamily d = gated(QStringLiteral("single_phase_ac"), QStringLiteral("A6"),
        { QStringLiteral("A6"), QStringLiteral("A7") }, LimitGatePolicy::NoRows);
    // Where rows are matched by code, a stored channel with another code, say 14, finds no row and
    // is passed over.
    d.admittedCodes = { 2, 7, 13 };
    return d;
}

LimitFamily desktopColourScreen()
{
    LimitFamily d = titledRows(QStringLiteral("multimeter_colour_screen"), QStringLiteral("H5"));
    // Together with FirstStoredCode this makes a save post the one row at m_selectedGearIndex; the
    // choice by gear code belongs to the phone form.
    d.saveScope = LimitSaveScope::SelectedGear;
    d.gearSelection = LimitGearSelection::FirstStoredCode;
    return d;
}

LimitFamily desktopNoLcd()
{
    LimitFamily d = titledRows(QStringLiteral("multimeter_no_lcd"), QStringLiteral("H4"));
    // Not the same as FirstMatchedCode, the value saveSettings tests for when it picks a row by
    // code.
    d.gearSelection = LimitGearSelection::FirstMatched;
    return d;
}

LimitFamily desktopTwoChannelTemperature()
{
    LimitFamily d = titledRows(QStringLiteral("temperature_two_channel"), QStringLiteral("E5"));
    d.contactsFailureLog = QStringLiteral("Failed to load contacts: ");
    return d;
}

// The phone page of a family: its rows' values are what the live fields
// typed, and the section shows the three usual hint lines around the
// family's own tab hint.
LimitFamily mobile(LimitFamily d, const char* tabHint)
{
    d.pageSet = LimitPageSet::Mobile;
    d.valueSource = LimitValueSource::Rows;
    if (tabHint)
        d.hintKeys = { QStringLiteral("all_channels_enable_limits"), QString::fromLatin1(tabHint),
            QStringLiteral("switch_can_close_limit") };
    return d;
}

// A tab of one column over the row at its place.
LimitTab placeTab(const char* label, const char* tag, const char* unit, int position)
{
    LimitTabColumn column;
    column.tag = QString::fromLatin1(tag);
    column.unit = QString::fromUtf8(unit);
    column.position = position;
    return { QString::fromLatin1(label), { column } };
}

// The three-phase meters' tabs: one per quantity group, its rows by exact name.
QList<LimitTab> groupTabs(const QList<LimitGroup>& groups)
{
    QList<LimitTab> tabs;
    for (const LimitGroup& g : groups) {
        LimitTabColumn column;
        column.tag = g.key;
        column.unit = g.unit;
        column.rowNames = g.channelNames;
        column.chips = g.chipLabels;
        column.minRows = g.minRows;
        tabs.append(
            { g.key == QLatin1String("neutral") ? QStringLiteral("neutral_current") : g.key, { column } });
    }
    return tabs;
}

// The phone multimeters' gears: one row per gear, the gear's code and name.
struct Gear {
    qint64 code;
    const char* name; // the stored name, or the key of a translated one
    const char* unit;
};

LimitFamily mobileGears(
    const QString& id, const QString& modelCode, std::initializer_list<Gear> gears, bool translatedNames)
{
    LimitFamily d = mobile(gated(id, modelCode, { modelCode }, LimitGatePolicy::ClosePage), nullptr);
    // The catalogue's rows give way to the gear list, but the catalogue pointer stays: rowFor
    // finds nothing without it and factor would return 1.
    d.rows.clear();
    for (const Gear& g : gears) {
        const QString name = QString::fromUtf8(g.name);
        // The stored name is the translated text or the name as given, while the title key is the
        // untranslated name in both cases.
        d.rows.append({ translatedNames ? tr_(name) : name, g.code, name, QString::fromUtf8(g.unit), {} });
    }
    // Matching by code keeps the gears independent of their names, which may be translated.
    // Clearing the admitted codes lets every listed gear be found.
    d.match = ChannelMatch::ExceedFunction;
    d.admittedCodes.clear();
    d.labelRule = LimitLabelRule::StoredName;
    d.saveScope = LimitSaveScope::SelectedGear;
    d.gearSelection = LimitGearSelection::FirstMatchedCode;
    d.doughnutTooltip = false;
    return d;
}

LimitFamily mobileTemperature(LimitFamily d, const char* tabHint, std::initializer_list<LimitTab> tabs)
{
    d = mobile(std::move(d), tabHint);
    d.tabs = tabs;
    // Replaces the desktop form's RowTitle rule, so messages name a channel by its stored name.
    d.labelRule = LimitLabelRule::StoredName;
    d.fieldHint = QStringLiteral("0.00");
    d.doughnutLabels = LimitDoughnutLabels::Fixed;
    return d;
}

LimitFamily mobileDcCollect()
{
    LimitFamily d = mobile(desktopDcCollect(), "click_to_switch_channel_D4");
    d.modelGate = { QStringLiteral("D4"), QStringLiteral("D5"), QStringLiteral("D6") };
    // The codes stand in the order of the tabs below, whose positions 0, 1 and 2 must agree with
    // the order of the D4 catalogue rows.
    d.admittedCodes = { 1, 4, 5 };
    d.tabs = { placeTab("voltage", "voltage", "V", 0), placeTab("current_ma", "current_ma", "mA", 1),
        placeTab("current_a", "current_a", "A", 2) };
    d.doughnutLabels = LimitDoughnutLabels::Fixed;
    return d;
}

LimitFamily mobileTransmitter()
{
    LimitFamily d = mobile(desktopTransmitter(), "click_to_switch_channel_D9");
    d.modelGate = { QStringLiteral("D9") };
    d.admittedCodes = { 1, 4, 21 };
    // The converted value has an empty unit here, so this tab supplies none.
    d.tabs = { placeTab("voltage", "voltage", "V", 0), placeTab("current_ma", "current_ma", "mA", 1),
        placeTab("converted_value", "converted_value", "", 2) };
    d.doughnutLabels = LimitDoughnutLabels::Fixed;
    return d;
}

LimitFamily mobileSingleVoltage()
{
    LimitFamily d = mobile(desktopSingleVoltage(), nullptr);
    // mobile() got no tab hint, so this single line is the whole hint section.
    d.hintKeys = { QStringLiteral("single_voltage_channel_limits") };
    // The whole table: a code 2 voltage of 5000000 is 5.0 V here.
    for (qint64 code = 1; code <= 14; ++code)
        d.scaledCodes << code;
    d.labelRule = LimitLabelRule::StoredName;
    d.tabs = { placeTab("", "single_voltage", "V", 0) };
    return d;
}

LimitFamily mobileBatteryPack()
{
    LimitFamily d = mobile(desktopBatteryPack(), "click_to_switch_channel_D8");
    // Takes the default from a fresh LimitFamily, which undoes the wording the desktop form set.
    d.contactsFailureLog = LimitFamily {}.contactsFailureLog;
    d.tabMatch = LimitTabMatch::LabelElsePosition;
    const auto tab = [](const char* label, const char* tag, const char* unit, int position) {
        LimitTab t = placeTab(label, tag, unit, position);
        // The tab's label key doubles as the name key, so tabRows first looks for a row named by
        // its translation and uses the position only when there is none.
        t.columns.first().nameKey = t.labelKey;
        return t;
    };
    d.tabs = { tab("total_voltage", "total_voltage", "V", 0),
        tab("single_cell_voltage", "cell_voltage", "V", 1), tab("current", "current", "A", 2) };
    d.sizes.panel = 168;
    d.sizes.panelMargin = 8;
    d.sizes.rowGap = 2;
    return d;
}

// One column of the D7's quantity tabs: channel 1 or 2 of a quantity.
LimitTabColumn multiChannelColumn(
    const char* tag, const char* nameKey, const char* unit, int position, int side)
{
    LimitTabColumn c;
    c.tag = QString::fromLatin1(tag);
    c.nameKey = QString::fromLatin1(nameKey);
    c.unit = QString::fromLatin1(unit);
    c.position = position;
    c.upperLabelKey
        = side == 1 ? QStringLiteral("channel_1_upper_limit") : QStringLiteral("channel_2_upper_limit");
    c.lowerLabelKey
        = side == 1 ? QStringLiteral("channel_1_lower_limit") : QStringLiteral("channel_2_lower_limit");
    return c;
}

LimitFamily mobileMultiChannelDc()
{
    LimitFamily d = mobile(desktopMultiChannelDc(), "click_to_switch_channel_D7");
    d.tabMatch = LimitTabMatch::LabelElsePosition;
    const auto column = multiChannelColumn;
    // The positions expect channel 1's voltage, current and power at 0 to 2 and channel 2's at 3
    // to 5, so each tab pairs rows three apart, such as 0 and 3 for voltage.
    d.tabs = {
        { QStringLiteral("voltage"),
            { column("voltage1", "voltage_1", "V", 0, 1), column("voltage2", "voltage_2", "V", 3, 2) } },
        { QStringLiteral("current"),
            { column("current1", "current_1", "A", 1, 1), column("current2", "current_2", "A", 4, 2) } },
        { QStringLiteral("power"),
            { column("power1", "power_1", "W", 2, 1), column("power2", "power_2", "W", 5, 2) } }
    };
    return d;
}

LimitFamily mobileSinglePhaseAc()
{
    LimitFamily d = mobile(desktopSinglePhaseAc(), "click_to_switch_channel_A6");
    d.tabs = { placeTab("voltage", "voltage", "V", 0), placeTab("current", "current", "A", 1),
        placeTab("power", "power", "W", 2) };
    d.doughnutLabels = LimitDoughnutLabels::Fixed;
    return d;
}

LimitFamily desktopThreePhaseA8()
{
    // Code 13 has no text name of its own in syncPhaseTexts and so feeds the power texts; the A9
    // list adds 14 for temperature.
    return threePhaseFamily(QStringLiteral("three_phase_ac"), QStringLiteral("A8"), { 2, 7, 13 });
}

LimitFamily desktopThreePhaseA9()
{
    return threePhaseFamily(QStringLiteral("three_phase_ac_a9"), QStringLiteral("A9"), { 2, 7, 13, 14 });
}

LimitFamily mobileThreePhase(LimitFamily d)
{
    // Both three-phase meters share this hint key, the A9 included.
    d = mobile(std::move(d), "click_to_switch_channel_A8");
    d.tabMatch = LimitTabMatch::ExactName;
    // The groups were filled by the desktop builder, so the tabs cover exactly the quantities
    // found in that model's catalogue.
    d.tabs = groupTabs(d.groups);
    return d;
}

LimitFamily mobileThreePhaseA8()
{
    return mobileThreePhase(desktopThreePhaseA8());
}

LimitFamily mobileThreePhaseA9()
{
    LimitFamily d = mobileThreePhase(desktopThreePhaseA9());
    d.sizes.panel = 187;
    d.sizes.block = 275;
    d.sizes.dividerGap = 12;
    d.sizes.blockRadius = 8;
    // Three hint lines, the tabs and the panel of 187 within the block of 275.
    d.sizes.sectionPad = 6;
    d.sizes.hintGap = 0;
    d.sizes.headerGap = 5;
    return d;
}

LimitFamily mobileColourScreen()
{
    // The list sets the order of the rows, which is not that of the codes: code 10 comes sixth.
    // Gears are found by code, so the order can change without affecting load or save. The names
    // are stored literally, not translated.
    LimitFamily d = mobileGears(QStringLiteral("multimeter_colour_screen"), QStringLiteral("H5"),
        { { 1, "直流电压", "V" }, { 4, "直流电流mA", "mA" }, { 6, "交流电流mA", "mA" },
            { 8, "两线电阻", "Ω" }, { 12, "直流功率", "W" }, { 10, "二极管", "V" }, { 3, "直流电流uA", "uA" },
            { 2, "交流电压", "V" }, { 5, "直流电流A", "A" }, { 7, "交流电流A", "A" }, { 11, "蜂鸣器", "Ω" },
            { 13, "交流功率", "W" }, { 9, "四线电阻", "Ω" }, { 14, "温度", "°C" } },
        false);
    d.sizes.block = 260;
    return d;
}

LimitFamily mobileNoLcd()
{
    // Named in the language of the first phone H4 page of the process, for good.
    LimitFamily d = mobileGears(QStringLiteral("multimeter_no_lcd"), QStringLiteral("H4"),
        { { 1, "dc_voltage", "V" }, { 4, "dc_current_ma", "mA" }, { 6, "ac_current_ma", "mA" },
            { 8, "two_wire_resistance", "Ω" }, { 12, "dc_power", "W" }, { 10, "diode", "V" },
            { 2, "ac_voltage", "V" }, { 5, "dc_current_a", "A" }, { 7, "ac_current_a", "A" },
            { 11, "continuity", "Ω" }, { 13, "ac_power", "W" } },
        true);
    // Sets a translation key for the failed contact load, where other builders set a fixed log
    // text.
    d.contactsFailureKey = QStringLiteral("load_contacts_failed");
    return d;
}

LimitFamily desktopTemperatureHumidity()
{
    return titledRows(QStringLiteral("temperature_humidity"), QStringLiteral("E6"));
}

LimitFamily mobileTemperatureHumidity()
{
    return mobileTemperature(desktopTemperatureHumidity(), "click_to_switch_channel_E6",
        { placeTab("temperature", "temp", "℃", 0), placeTab("humidity", "humidity", "%", 1) });
}

LimitFamily mobileTwoChannelTemperature()
{
    return mobileTemperature(desktopTwoChannelTemperature(), "click_to_switch_channel_E5",
        { placeTab("temperature_1", "temperature1", "℃", 0),
            placeTab("temperature_2", "temperature2", "℃", 1) });
}

// Each family's two forms by its id; an id not listed is the two-channel
// temperature collector's.
struct FamilyForms {
    const char* id;
    LimitFamily (*desktop)();
    LimitFamily (*phone)();
};

constexpr FamilyForms kFamilyForms[] = {
    { "dc_collect", desktopDcCollect, mobileDcCollect },
    { "transmitter", desktopTransmitter, mobileTransmitter },
    { "single_voltage", desktopSingleVoltage, mobileSingleVoltage },
    { "battery_pack", desktopBatteryPack, mobileBatteryPack },
    { "multi_channel_dc", desktopMultiChannelDc, mobileMultiChannelDc },
    { "single_phase_ac", desktopSinglePhaseAc, mobileSinglePhaseAc },
    { "three_phase_ac", desktopThreePhaseA8, mobileThreePhaseA8 },
    { "three_phase_ac_a9", desktopThreePhaseA9, mobileThreePhaseA9 },
    { "multimeter_colour_screen", desktopColourScreen, mobileColourScreen },
    { "multimeter_no_lcd", desktopNoLcd, mobileNoLcd },
    { "temperature_humidity", desktopTemperatureHumidity, mobileTemperatureHumidity },
};

// A new family has to be entered in kFamilyForms under exactly the id its accessor passes; an id
// missing there gives the two-channel temperature page without any error.
LimitFamily build(const QString& id, LimitPageSet set)
{
    const bool phone = set == LimitPageSet::Mobile;
    for (const FamilyForms& forms : kFamilyForms) {
        if (id == QLatin1String(forms.id))
            return phone ? forms.phone() : forms.desktop();
    }
    return phone ? mobileTwoChannelTemperature() : desktopTwoChannelTemperature();
}

// Each family once per page set, built at its first use.
const LimitFamily& family(const char* id, LimitPageSet set)
{
    // Each page set has its own map, so the same id can hold a desktop and a phone form side by
    // side.
    if (set == LimitPageSet::Mobile) {
        static QHash<QString, const LimitFamily*> phone;
        const QString key = QString::fromLatin1(id);
        auto it = phone.find(key);
        // The map holds pointers and the families are never deleted, so a reference handed out,
        // such as the one a LimitController keeps, stays valid when the map grows.
        if (it == phone.end())
            it = phone.insert(key, new LimitFamily(build(key, set)));
        return **it;
    }
    static QHash<QString, const LimitFamily*> desktop;
    const QString key = QString::fromLatin1(id);
    auto it = desktop.find(key);
    if (it == desktop.end())
        it = desktop.insert(key, new LimitFamily(build(key, set)));
    return **it;
}
}

const LimitFamily& LimitFamily::dcCollect(Set set)
{
    return family("dc_collect", set);
}
const LimitFamily& LimitFamily::singleVoltage(Set set)
{
    return family("single_voltage", set);
}
const LimitFamily& LimitFamily::transmitter(Set set)
{
    return family("transmitter", set);
}
const LimitFamily& LimitFamily::batteryPack(Set set)
{
    return family("battery_pack", set);
}
const LimitFamily& LimitFamily::multiChannelDc(Set set)
{
    return family("multi_channel_dc", set);
}
const LimitFamily& LimitFamily::singlePhaseAc(Set set)
{
    return family("single_phase_ac", set);
}
const LimitFamily& LimitFamily::threePhase(Set set)
{
    return family("three_phase_ac", set);
}
const LimitFamily& LimitFamily::threePhaseA9(Set set)
{
    return family("three_phase_ac_a9", set);
}
const LimitFamily& LimitFamily::multimeterColourScreen(Set set)
{
    return family("multimeter_colour_screen", set);
}
const LimitFamily& LimitFamily::multimeterNoLcd(Set set)
{
    return family("multimeter_no_lcd", set);
}
const LimitFamily& LimitFamily::temperatureHumidity(Set set)
{
    return family("temperature_humidity", set);
}
const LimitFamily& LimitFamily::twoChannelTemperature(Set set)
{
    // This id is not in kFamilyForms; build() arrives at the family by running past the end of the
    // table.
    return family("temperature_two_channel", set);
}

QList<int> LimitFamily::tabRows(const LimitTabColumn& column, const QList<ChannelConfig>& rows) const
{
    // byPlace falls back to row 0, so an empty list has to be answered before it.
    if (rows.isEmpty())
        return {};
    // A position past the end shows the first row: position 2 with two rows gives row 0.
    const auto byPlace = [&] { return QList<int> { column.position < rows.size() ? column.position : 0 }; };
    switch (tabMatch) {
    case LimitTabMatch::Position:
        return byPlace();
    case LimitTabMatch::LabelElsePosition: {
        const QString name = tr_(column.nameKey);
        for (int i = 0; i < rows.size(); ++i)
            if (rows[i].channelName == name)
                return { i };
        return byPlace();
    }
    case LimitTabMatch::ExactName: {
        // With too few rows the tab gets none at all instead of part of its phases.
        if (rows.size() < column.minRows)
            return {};
        QList<int> found;
        // Looping over the names outside gives the rows in the column's order, whatever their
        // order in the table. A name without a row is skipped.
        for (const QString& name : column.rowNames)
            for (int i = 0; i < rows.size(); ++i)
                if (rows[i].channelName == name) {
                    found << i;
                    // Leaves only the inner loop, so a name occurring twice contributes its first
                    // row and the search goes on with the next name.
                    break;
                }
        return found;
    }
    }
    return {};
}

QString LimitFamily::doughnutLabel(bool sent) const
{
    // Fixed labels stay Chinese in every language; the other pages translate theirs.
    if (doughnutLabels == LimitDoughnutLabels::Fixed)
        return sent ? QStringLiteral("已发送") : QStringLiteral("剩余");
    return tr_(sent ? "sent" : "remaining");
}

QString limitValueText(double value)
{
    // A limit of 0 shows as an empty field, and limitSaveRaw reads an empty field back as 0, so
    // the value survives the round trip.
    if (value == 0)
        return QString();
    if (!std::isfinite(value))
        return QString::number(value);
    const double a = std::fabs(value);
    // Values from 1e-6 up to but not including 1e21 are written as plain decimals, those outside
    // in exponent form.
    if (a < 1e-6 || a >= 1e21) {
        // Qt pads the exponent to two digits ("1e-09"); the field shows "1e-9".
        QString s = QString::number(value, 'g', QLocale::FloatingPointShortest);
        static const QRegularExpression padded(QStringLiteral("e([+-])0+(\\d)"));
        // Only zeros right after the sign are dropped, so "1e-09" becomes "1e-9" while "1e-10" and
        // "1e+21" stay as they are.
        s.replace(padded, QStringLiteral("e\\1\\2"));
        if (!s.contains(QLatin1Char('e')))
            return s;
        if (!s.contains(QLatin1String("e-")) && !s.contains(QLatin1String("e+")))
            s.replace(QLatin1Char('e'), QLatin1String("e+"));
        return s;
    }
    // Shortest precision gives the fewest digits that read back as the same double: 1.005 stays
    // "1.005". A whole number comes without a point and gets one below, so 5 becomes "5.0".
    QString s = QString::number(value, 'f', QLocale::FloatingPointShortest);
    if (!s.contains(QLatin1Char('.')))
        s += QStringLiteral(".0");
    return s;
}
