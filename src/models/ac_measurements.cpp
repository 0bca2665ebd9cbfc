/*
 * Converts the AC records to and from JSON. Each toJson begins with the shared members from
 * baseJson and appends its own keys; each fromJson starts from a default record, lets readBase
 * fill the shared members and then reads the same keys. The three-phase record does this through
 * two key tables, so its writer and both of its readers use one list of names. _fromCloudJson is
 * the exception to readBase: its id and time come in as arguments.
 */
#include "models/ac_measurements.h"

#include "models/json_reader.h"

#include <nlohmann/json.hpp>

namespace jr = json_reader;

namespace
{

// An empty value becomes an explicit null, so the key is present in the written object either way.
nlohmann::ordered_json optional(const std::optional<qint64>& v)
{
    return v ? nlohmann::ordered_json(*v) : nlohmann::ordered_json(nullptr);
}

}

nlohmann::ordered_json ACVoltageCurrentPowerMeasurement::toJson() const
{
    auto j = baseJson();
    j["voltage"] = voltage;
    j["current"] = current;
    j["power"] = power;
    j["frequency"] = frequency;
    return j;
}

ACVoltageCurrentPowerMeasurement ACVoltageCurrentPowerMeasurement::fromJson(const nlohmann::json& map)
{
    ACVoltageCurrentPowerMeasurement m;
    m.readBase(map);
    m.voltage = jr::real(map, "voltage");
    m.current = jr::real(map, "current");
    m.power = jr::real(map, "power");
    m.frequency = jr::real(map, "frequency");
    return m;
}

nlohmann::ordered_json SinglePhaseACMeasurement::toJson() const
{
    auto j = baseJson();
    j["acv_value"] = acvValue;
    j["acc_value"] = accValue;
    j["acp_value"] = acpValue;
    j["acs_value"] = acsValue;
    j["accos_value"] = accosValue;
    j["ace_value"] = aceValue;
    j["freq_value"] = optional(freqValue);
    return j;
}

SinglePhaseACMeasurement SinglePhaseACMeasurement::fromJson(const nlohmann::json& map)
{
    SinglePhaseACMeasurement m;
    m.readBase(map);
    m.acvValue = jr::integer(map, "acv_value");
    m.accValue = jr::integer(map, "acc_value");
    m.acpValue = jr::integer(map, "acp_value");
    m.acsValue = jr::integer(map, "acs_value");
    m.accosValue = jr::integer(map, "accos_value");
    m.aceValue = jr::integer(map, "ace_value");
    // A missing frequency stays empty here instead of turning into 0, and toJson writes it back as
    // null.
    m.freqValue = jr::optInteger(map, "freq_value");
    return m;
}

namespace
{

// The 27 integer fields in declaration and cache order.
struct ThreePhaseKey {
    const char* key;
    // Pointer to member: one row serves every record, since record.*field reads or assigns that
    // member of the record at hand.
    qint64 ThreePhaseACFields::*field;
};

// A new integer field needs a row here, or it is neither written nor read and stays 0.
// ordered_json keeps insertion order, so moving a row also moves its key in the output.
const ThreePhaseKey kThreePhaseKeys[] = {
    { "acygzdl", &ThreePhaseACFields::acygzdl },
    { "acwgzdl", &ThreePhaseACFields::acwgzdl },
    { "aczyggl", &ThreePhaseACFields::aczyggl },
    { "aczwggl", &ThreePhaseACFields::aczwggl },
    { "acav", &ThreePhaseACFields::acav },
    { "acac", &ThreePhaseACFields::acac },
    { "acayggl", &ThreePhaseACFields::acayggl },
    { "acawggl", &ThreePhaseACFields::acawggl },
    { "acae", &ThreePhaseACFields::acae },
    { "acaygdl", &ThreePhaseACFields::acaygdl },
    { "acawgdl", &ThreePhaseACFields::acawgdl },
    { "acbv", &ThreePhaseACFields::acbv },
    { "acbc", &ThreePhaseACFields::acbc },
    { "acbyggl", &ThreePhaseACFields::acbyggl },
    { "acbwggl", &ThreePhaseACFields::acbwggl },
    { "acbe", &ThreePhaseACFields::acbe },
    { "acbygdl", &ThreePhaseACFields::acbygdl },
    { "acbwgdl", &ThreePhaseACFields::acbwgdl },
    { "accv", &ThreePhaseACFields::accv },
    { "accc", &ThreePhaseACFields::accc },
    { "accyggl", &ThreePhaseACFields::accyggl },
    { "accwggl", &ThreePhaseACFields::accwggl },
    { "acce", &ThreePhaseACFields::acce },
    { "accygdl", &ThreePhaseACFields::accygdl },
    { "accwgdl", &ThreePhaseACFields::accwgdl },
    { "acpl", &ThreePhaseACFields::acpl },
    { "acnc", &ThreePhaseACFields::acnc },
};

// The temperatures need a table of their own because a pointer to a qint64 member cannot point to
// an optional one.
const struct {
    const char* key;
    std::optional<qint64> ThreePhaseACFields::*field;
} kThreePhaseTemperatures[] = {
    { "acwda", &ThreePhaseACFields::acwda },
    { "acwdb", &ThreePhaseACFields::acwdb },
    { "acwdc", &ThreePhaseACFields::acwdc },
};

}

nlohmann::ordered_json ThreePhaseACMeasurement::toJson() const
{
    auto j = baseJson();
    for (const auto& k : kThreePhaseKeys)
        j[k.key] = this->*k.field;
    // Runs second, so the temperature keys follow all the integer keys in the output.
    for (const auto& k : kThreePhaseTemperatures)
        j[k.key] = optional(this->*k.field);
    return j;
}

ThreePhaseACMeasurement ThreePhaseACMeasurement::fromJson(const nlohmann::json& map)
{
    ThreePhaseACMeasurement m;
    m.readBase(map);
    for (const auto& k : kThreePhaseKeys)
        m.*k.field = jr::integer(map, k.key);
    for (const auto& k : kThreePhaseTemperatures)
        m.*k.field = jr::optTruncated(map, k.key);
    return m;
}

// The id and time are taken by value and moved into the record, so a caller that passes
// temporaries pays for no extra string copy.
ThreePhaseACMeasurement ThreePhaseACMeasurement::_fromCloudJson(
    const nlohmann::json& map, QString deviceId, QDateTime timestamp)
{
    ThreePhaseACMeasurement m;
    m.deviceId = std::move(deviceId);
    m.timestamp = std::move(timestamp);
    // Takes fractions where fromJson asks for integers: a service value of 2301.7 is stored as
    // 2301.
    for (const auto& k : kThreePhaseKeys)
        m.*k.field = jr::truncated(map, k.key);
    for (const auto& k : kThreePhaseTemperatures)
        m.*k.field = jr::optTruncated(map, k.key);
    return m;
}
