/*
 * Builds the descriptors of the AC meters, which acFamilies returns as one list. A descriptor is
 * data plus readers: a quantity says how its raw count is taken from the record and scaled for
 * display, and a limit channel names, in its sixth entry, the key of the quantity it bounds. The
 * A8 and the A9 share one builder, which fills the common parts first and then appends the A9's
 * extras. The A3 comes from singleVoltage, which serves the DC side too.
 */
#include "models/ac_measurements.h"
#include "utils/families/family_parts.h"

namespace
{

// Also handed to singleVoltage, so that the A3 falls in the same category as the other AC meters.
const QString kAc = QStringLiteral("交流采集");

// One record class serves both models. A raw count divided by its scale is the displayed value: an
// acvValue of 230500000 is 230.5 V. Seven quantities are read, but only voltage, current and power
// have a limit channel.
DeviceFamily singlePhase()
{
    using R = SinglePhaseACMeasurement;
    DeviceFamily f;
    f.id = QStringLiteral("single_phase_ac");
    f.modelCodes = { "A6", "A7" };
    f.category = kAc;
    f.recordClass = QStringLiteral("SinglePhaseACMeasurement");
    f.acceptsRecord = FamilyParts::acceptsRecord<R>();
    // Members left out, such as rawToLimit, keep their defaults. The names have to follow the
    // declaration order of FamilyQuantity, as C++ demands of designated initialisers. The getter's
    // type stays open because each lambda has a type of its own.
    const auto q = [](const char* key, const char* field, double scale, const char* unit, DecimalRule rule,
                       int decimals, auto get) {
        return FamilyQuantity { .key = key,
            .field = field,
            .scale = scale,
            .unit = unit,
            .rule = rule,
            .decimals = decimals,
            .read = FamilyParts::reader<R>(get) };
    };
    f.quantities = {
        q("voltage", "acvValue", 1e6, "V", DecimalRule::SinglePhaseAc, 1,
            [](const R& r) { return r.acvValue; }),
        q("current", "accValue", 1e9, "A", DecimalRule::SinglePhaseAc, 3,
            [](const R& r) { return r.accValue; }),
        q("power", "acpValue", 1e3, "W", DecimalRule::SinglePhaseAc, 1,
            [](const R& r) { return r.acpValue; }),
        q("apparent_power", "acsValue", 1e3, "VA", DecimalRule::Fixed, 3,
            [](const R& r) { return r.acsValue; }),
        q("power_factor", "accosValue", 1e3, "", DecimalRule::Fixed, 3,
            [](const R& r) { return r.accosValue; }),
        q("energy", "aceValue", 1e3, "kWh", DecimalRule::Fixed, 3, [](const R& r) { return r.aceValue; }),
        // Older meters send no frequency.
        q("frequency", "freqValue", 100, "Hz", DecimalRule::Fixed, 2, [](const R& r) { return r.freqValue; }),
    };
    // Each code occurs once here, so the code alone is enough to tell which channel a stored limit
    // belongs to; limitPageMatch below builds on that.
    f.limitChannels = {
        { "电压", "voltage", 2, "V", "voltage", "voltage", "电压", {} },
        { "电流", "current", 7, "A", "current", "current", "电流", {} },
        { "功率", "power", 13, "W", "power", "power", "功率", {} },
    };
    // Covers the codes of the three rows above and has to be kept in step with them.
    f.scaledCodes = { 2, 7, 13 };
    f.limitPageMatch = ChannelMatch::ExceedFunction;
    f.channelLabel = ChannelLabel::LabelKey;
    f.limitRule = DecimalRule::SinglePhaseAc;
    // The voltage, current and power counts are already in µV, nA and mW, the units in which the
    // three-phase limits are stored under the same codes, so the raw counts can be compared
    // without a rawToLimit.
    f.exceeded = { .match = ChannelMatch::NormalisedName,
        .pick = ChannelPick::Every,
        .compareRaw = true,
        .keepStoredName = true };
    return f;
}

// One quantity of the three-phase record. The limits are stored in µV, nA,
// mW and m℃: rawToLimit takes a count there.
template <class Get>
FamilyQuantity threePhaseQuantity(
    QString key, const char* field, double scale, const char* unit, int decimals, Get get)
{
    const QString k = key;
    // The key's ending decides the factor. A voltage count of 2305 is 230.5 V, and 2305 × 10^5
    // gives 230500000 µV; a current count of 1500 is 1.5 A, and 1500 × 10^6 gives 1.5 × 10^9 nA.
    // Reactive power also ends in "_power" and gets 100, while energies, power factors and the
    // frequency keep 1. A new key with another ending gets 1 without any warning.
    const double toLimit = k.endsWith(QLatin1String("_voltage"))                           ? 1e5
        : k.endsWith(QLatin1String("_current"))                                            ? 1e6
        : k.endsWith(QLatin1String("_power")) || k.endsWith(QLatin1String("_temperature")) ? 100
                                                                                           : 1;
    // The decimal rule is not set, so these quantities keep the default rule and pass only their
    // decimal places.
    return FamilyQuantity { .key = std::move(key),
        .field = field,
        .scale = scale,
        .unit = unit,
        .decimals = decimals,
        .rawToLimit = toLimit,
        .read = FamilyParts::reader<ThreePhaseACMeasurement>(get) };
}

// What the A8 and the A9 both measure and bound.
void addThreePhaseParts(DeviceFamily& f)
{
    using R = ThreePhaseACMeasurement;
    // threePhaseQuantity is a template and cannot be bound to a short name directly; the wrapper
    // forwards the row and lets the getter's type be deduced.
    const auto q = [](auto&&... a) { return threePhaseQuantity(std::forward<decltype(a)>(a)...); };
    // Of these quantities only the voltage, current and active power of each phase have a limit
    // channel below; totals, energies, reactive powers, power factors and the frequency are read
    // but not bounded.
    f.quantities = {
        q("phase_a_voltage", "acav", 10, "V", 1, [](const R& r) { return r.acav; }),
        q("phase_b_voltage", "acbv", 10, "V", 1, [](const R& r) { return r.acbv; }),
        q("phase_c_voltage", "accv", 10, "V", 1, [](const R& r) { return r.accv; }),
        q("phase_a_current", "acac", 1000, "A", 3, [](const R& r) { return r.acac; }),
        q("phase_b_current", "acbc", 1000, "A", 3, [](const R& r) { return r.acbc; }),
        q("phase_c_current", "accc", 1000, "A", 3, [](const R& r) { return r.accc; }),
        q("phase_a_power", "acayggl", 10, "W", 1, [](const R& r) { return r.acayggl; }),
        q("phase_b_power", "acbyggl", 10, "W", 1, [](const R& r) { return r.acbyggl; }),
        q("phase_c_power", "accyggl", 10, "W", 1, [](const R& r) { return r.accyggl; }),
        q("total_power", "aczyggl", 10, "W", 1, [](const R& r) { return r.aczyggl; }),
        q("total_reactive_power", "aczwggl", 10, "var", 1, [](const R& r) { return r.aczwggl; }),
        q("total_active_energy", "acygzdl", 100, "kWh", 2, [](const R& r) { return r.acygzdl; }),
        q("total_reactive_energy", "acwgzdl", 100, "kvarh", 2, [](const R& r) { return r.acwgzdl; }),
        q("frequency", "acpl", 100, "Hz", 2, [](const R& r) { return r.acpl; }),
        q("phase_a_reactive_power", "acawggl", 10, "var", 1, [](const R& r) { return r.acawggl; }),
        q("phase_b_reactive_power", "acbwggl", 10, "var", 1, [](const R& r) { return r.acbwggl; }),
        q("phase_c_reactive_power", "accwggl", 10, "var", 1, [](const R& r) { return r.accwggl; }),
        q("phase_a_power_factor", "acae", 1000, "", 3, [](const R& r) { return r.acae; }),
        q("phase_b_power_factor", "acbe", 1000, "", 3, [](const R& r) { return r.acbe; }),
        q("phase_c_power_factor", "acce", 1000, "", 3, [](const R& r) { return r.acce; }),
        q("phase_a_active_energy", "acaygdl", 100, "kWh", 2, [](const R& r) { return r.acaygdl; }),
        q("phase_b_active_energy", "acbygdl", 100, "kWh", 2, [](const R& r) { return r.acbygdl; }),
        q("phase_c_active_energy", "accygdl", 100, "kWh", 2, [](const R& r) { return r.accygdl; }),
        q("phase_a_reactive_energy", "acawgdl", 100, "kvarh", 2, [](const R& r) { return r.acawgdl; }),
        q("phase_b_reactive_energy", "acbwgdl", 100, "kvarh", 2, [](const R& r) { return r.acbwgdl; }),
        q("phase_c_reactive_energy", "accwgdl", 100, "kvarh", 2, [](const R& r) { return r.accwgdl; }),
    };
    // The three phases share one code per kind (2, 7 or 13), so a code cannot tell them apart and
    // the channel name has to.
    f.limitChannels = {
        { "A相电压", "phase_a_voltage", 2, "V", "phase_a_voltage", "phase_a_voltage", "A相电压", {} },
        { "B相电压", "phase_b_voltage", 2, "V", "phase_b_voltage", "phase_b_voltage", "B相电压", {} },
        { "C相电压", "phase_c_voltage", 2, "V", "phase_c_voltage", "phase_c_voltage", "C相电压", {} },
        { "A相电流", "phase_a_current", 7, "A", "phase_a_current", "phase_a_current", "A相电流", {} },
        { "B相电流", "phase_b_current", 7, "A", "phase_b_current", "phase_b_current", "B相电流", {} },
        { "C相电流", "phase_c_current", 7, "A", "phase_c_current", "phase_c_current", "C相电流", {} },
        { "A相功率", "phase_a_power", 13, "W", "phase_a_power", "phase_a_power", "A相功率", {} },
        { "B相功率", "phase_b_power", 13, "W", "phase_b_power", "phase_b_power", "B相功率", {} },
        { "C相功率", "phase_c_power", 13, "W", "phase_c_power", "phase_c_power", "C相功率", {} },
    };
    f.scaledCodes = { 2, 7, 13 };
}

// The A9's neutral current and one temperature per phase.
void addA9Parts(DeviceFamily& f)
{
    using R = ThreePhaseACMeasurement;
    const auto q = [](auto&&... a) { return threePhaseQuantity(std::forward<decltype(a)>(a)...); };
    // The endings give the factors here as well: 10^6 for the neutral current and 100 for the
    // temperatures, so a count of 253 is 25.3 ℃ and 25300 m℃.
    f.quantities += {
        q("neutral_current", "acnc", 1000, "A", 3, [](const R& r) { return r.acnc; }),
        // A temperature the meter did not send is no value.
        q("phase_a_temperature", "acwda", 10, "℃", 1, [](const R& r) { return r.acwda; }),
        q("phase_b_temperature", "acwdb", 10, "℃", 1, [](const R& r) { return r.acwdb; }),
        q("phase_c_temperature", "acwdc", 10, "℃", 1, [](const R& r) { return r.acwdc; }),
    };
    f.limitChannels += {
        // Listed above the card's badge: the card has no value cell for them.
        { "零线电流", "neutral_current", 7, "A", "neutral_current", "neutral_current", "零线电流", {},
            CardHint::ChannelList },
        { "A相温度", "phase_a_temperature", 14, "℃", "phase_a_temperature", "phase_a_temperature", "A相温度",
            {}, CardHint::ChannelList },
        { "B相温度", "phase_b_temperature", 14, "℃", "phase_b_temperature", "phase_b_temperature", "B相温度",
            {}, CardHint::ChannelList },
        { "C相温度", "phase_c_temperature", 14, "℃", "phase_c_temperature", "phase_c_temperature", "C相温度",
            {}, CardHint::ChannelList },
    };
    // Only the temperatures bring a new code; the neutral current uses 7, which is in the list
    // already.
    f.scaledCodes << 14;
}

// The three-phase meters. The A9 adds the neutral current and one
// temperature per phase.
DeviceFamily threePhase(bool a9)
{
    DeviceFamily f;
    f.id = a9 ? QStringLiteral("three_phase_ac_a9") : QStringLiteral("three_phase_ac");
    f.modelCodes = { a9 ? "A9" : "A8" };
    f.category = kAc;
    // Both models share this class, so the class of a record does not tell an A8 from an A9; the
    // id and the model code do.
    f.recordClass = QStringLiteral("ThreePhaseACMeasurement");
    f.acceptsRecord = FamilyParts::acceptsRecord<ThreePhaseACMeasurement>();
    // Has to come first: it assigns the lists that addA9Parts extends, and in the other order the
    // A9's own parts would be overwritten.
    addThreePhaseParts(f);
    if (a9)
        addA9Parts(f);
    f.limitPageMatch = ChannelMatch::ExactName;
    f.limitPagePick = ChannelPick::Last;
    f.channelLabel = ChannelLabel::StoredName;
    // The readings are coarser than the limits (tenths of a volt against µV), so the raw numbers
    // are not comparable as they stand; rawToLimit bridges the two units.
    f.exceeded = { .match = ChannelMatch::ExactName, .pick = ChannelPick::Every, .compareRaw = false };
    return f;
}

} // namespace

namespace FamilyParts
{

QList<DeviceFamily> acFamilies()
{
    // The list is built afresh on each call. The A3's id becomes "single_voltage_a3".
    return { singleVoltage(QStringLiteral("A3"), kAc), singlePhase(), threePhase(false), threePhase(true) };
}

}
