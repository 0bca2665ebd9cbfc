#pragma once

#include <QString>

#include <nlohmann/json_fwd.hpp>

#include <array>

// One linear range of a multimeter's conversion: the physical values at the
// lower and upper end of the range, and the unit shown after the converted value.
struct ConversionLinearEntry {
    double data1 = 0;
    double data2 = 0;
    QString unit;

    bool operator==(const ConversionLinearEntry&) const = default;
};

// The sensor or transmitter range chosen for one multimeter, kept only on this
// computer (preference key "conversion_rules_<id>"). Index 0 converts nothing,
// 1-5 are the standard sensors, 6-11 the linear ranges whose entry is
// conversionList[index - 6]. All six linear entries are always kept, whichever
// index is chosen. An index outside 0-11, as read, is kept and written back.
struct ConversionRules {
    static constexpr int kOptionCount = 12;
    static constexpr int kFirstLinear = 6;

    int conversionCheck = 0;
    std::array<ConversionLinearEntry, 6> conversionList {};

    // Missing members read as their defaults; a list shorter than six is
    // ignored as a whole (its index is still taken); an element that is not
    // an object keeps its defaults; elements past the sixth are ignored.
    // Anything but an object gives the defaults.
    static ConversionRules fromJson(const nlohmann::json& j);
    // {"conversionCheck", "conversionList": six {"Data1", "Data2", "Unit"}},
    // the two numbers always written as reals (0 as 0.0).
    nlohmann::json toJson() const;

    static bool isLinear(int index) { return index >= kFirstLinear && index < kOptionCount; }
    // The translation key of option 0-11 ("no_conversion", ..., "range_4_20ma").
    static QString optionKey(int index);

    bool operator==(const ConversionRules&) const = default;
};
