#pragma once

// Resistance (Ω) measured by a multimeter → temperature, for an NTC
// thermistor with B 3950 or 3435 (10 kΩ at 25 °C) and a PT100 (IEC 60751).
//
// The main functions give t in °C (0..100). The low-range functions cover the
// cold side and give the temperature counted from their table's cold end:
// NTC 3950 t + 50, NTC 3435 t + 55, PT100 t + 100. Every function returns −1
// for a resistance outside its table (both ends included) or NaN, and never a
// negative value otherwise. Inside a table the result is linear between rows.
class ConversionRulesUtil
{
public:
    static double _ntc3950ResToTemp(double ohms); // 667.6 … 32754.7
    static double _ntc3950ResToTempL(double ohms); // 32754.7 … 693073.6
    static double _ntc3435ResToTemp(double ohms); // 973 … 27280
    static double _ntc3435ResToTempL(double ohms); // 27280 … 437139
    static double _pt100ResToTemp(double ohms); // 100 … 138.5055
    static double _pt100ResToTempL(double ohms); // 60.256 … 100
};
