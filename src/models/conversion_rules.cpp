/*
 * Reads and writes the conversion chosen for a multimeter, and names its options. Reading starts
 * from a default object and overwrites only the members that have the expected type, so a
 * malformed preference falls back to defaults instead of throwing.
 */
#include "models/conversion_rules.h"

#include <QStringList>

#include <climits>

#include <nlohmann/json.hpp>

namespace
{

// The type is checked first because get<double> throws on a non-number. An integer 5 is accepted
// and read as 5.0.
double conversionNumber(const nlohmann::json& entry, const char* name)
{
    const auto it = entry.find(name);
    return it != entry.end() && it->is_number() ? it->get<double>() : 0.0;
}

} // namespace

ConversionRules ConversionRules::fromJson(const nlohmann::json& j)
{
    ConversionRules rules;
    if (!j.is_object())
        return rules;
    if (const auto it = j.find("conversionCheck"); it != j.end() && it->is_number_integer()) {
        const auto v = it->get<long long>();
        // Compared as a 64-bit value before narrowing: 3000000000 becomes 0 instead of wrapping to
        // some other index.
        rules.conversionCheck = v < INT_MIN || v > INT_MAX ? 0 : int(v);
    }
    const auto list = j.find("conversionList");
    if (list == j.end() || !list->is_array() || list->size() < rules.conversionList.size())
        return rules;
    for (size_t k = 0; k < rules.conversionList.size(); ++k) {
        const auto& e = (*list)[k];
        if (!e.is_object())
            continue;
        auto& entry = rules.conversionList[k];
        entry.data1 = conversionNumber(e, "Data1");
        entry.data2 = conversionNumber(e, "Data2");
        if (const auto u = e.find("Unit"); u != e.end() && u->is_string())
            entry.unit = QString::fromStdString(u->get<std::string>());
    }
    return rules;
}

nlohmann::json ConversionRules::toJson() const
{
    nlohmann::json list = nlohmann::json::array();
    // Each inner brace pair starts with a string, which makes nlohmann build an object and not an
    // array.
    for (const auto& e : conversionList)
        list.push_back(
            { { "Data1", double(e.data1) }, { "Data2", double(e.data2) }, { "Unit", e.unit.toStdString() } });
    return { { "conversionCheck", conversionCheck }, { "conversionList", list } };
}

QString ConversionRules::optionKey(int index)
{
    // The position is the stored index, so the order must not change: 3 gives "pt100" and 6, the
    // first linear range, gives "range_0_5v".
    static const QStringList keys { QStringLiteral("no_conversion"), QStringLiteral("ntc_3950"),
        QStringLiteral("ntc_3435"), QStringLiteral("pt100"), QStringLiteral("pt200"),
        QStringLiteral("pt1000"), QStringLiteral("range_0_5v"), QStringLiteral("range_1_5v"),
        QStringLiteral("range_0_10v"), QStringLiteral("range_0_10ma"), QStringLiteral("range_0_20ma"),
        QStringLiteral("range_4_20ma") };
    // fromJson keeps indexes outside the list, so they can arrive here; they give a null string.
    return index >= 0 && index < keys.size() ? keys[index] : QString();
}
