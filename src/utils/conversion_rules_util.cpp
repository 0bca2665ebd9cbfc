/*
 * Converts a resistance to a temperature by searching a table and interpolating between two
 * neighbouring rows. The thermistor tables are constants that fall as the temperature rises and go
 * through ntcRow(); the PT100 tables rise, are computed from a formula on first use and go through
 * ptRow(). Each public method only pairs one table with the matching search. Results count from
 * the first row of the table, so those of the low-range methods need their offset subtracted to
 * become °C.
 */
#include "utils/conversion_rules_util.h"

#include <array>
#include <cmath>
#include <cstddef>
#include <span>

namespace
{

// Resistance–temperature tables of 10 kΩ (25 °C) thermistors, 1 °C steps,
// rising temperature. The rows not given by the sensor data sheets were
// interpolated smoothly in ln R over 1/T through the given ones.
// NTC 3950, 0..100 °C
const double kNtc3950Main[101] = {
    32754.7,
    31124.3,
    29584.7,
    28130.2,
    26755.6,
    25456.2,
    24227.4,
    23065.0,
    21965.1,
    20923.9,
    19938.0,
    19004.1,
    18119.3,
    17280.8,
    16485.7,
    15731.7,
    15016.4,
    14337.6,
    13693.3,
    13081.6,
    12500.5,
    11948.5,
    11423.9,
    10925.2,
    10451.0,
    10000.0,
    9570.9,
    9162.6,
    8773.8,
    8403.7,
    8051.2,
    7715.4,
    7395.3,
    7090.3,
    6799.5,
    6522.1,
    6257.6,
    6005.1,
    5764.2,
    5534.2,
    5314.6,
    5104.9,
    4904.5,
    4713.0,
    4530.1,
    4355.1,
    4187.8,
    4027.9,
    3874.8,
    3728.4,
    3588.2,
    3454.0,
    3325.5,
    3202.5,
    3084.6,
    2971.7,
    2863.5,
    2759.7,
    2660.3,
    2564.9,
    2473.4,
    2385.7,
    2301.5,
    2220.7,
    2143.1,
    2068.6,
    1997.1,
    1928.4,
    1862.4,
    1799.0,
    1738.0,
    1679.5,
    1623.1,
    1569.0,
    1516.9,
    1466.8,
    1418.6,
    1372.2,
    1327.5,
    1284.6,
    1243.2,
    1203.3,
    1164.9,
    1128.0,
    1092.3,
    1058.0,
    1024.9,
    993.0,
    962.3,
    932.6,
    904.0,
    876.4,
    849.8,
    824.1,
    799.4,
    775.4,
    752.3,
    730.0,
    708.5,
    687.7,
    667.6,
};
// NTC 3950, -50..0 °C
const double kNtc3950Low[51] = {
    693073.6,
    644519.0,
    599707.0,
    558324.2,
    520085.2,
    484730.5,
    452023.3,
    421748.0,
    393708.0,
    367723.5,
    343630.6,
    321279.4,
    300532.7,
    281265.0,
    263361.6,
    246717.1,
    231235.1,
    216827.0,
    203411.6,
    190914.3,
    179266.6,
    168405.4,
    158272.7,
    148815.3,
    139983.9,
    131733.3,
    124021.8,
    116810.8,
    110065.0,
    103751.3,
    97839.7,
    92302.1,
    87112.5,
    82247.1,
    77683.7,
    73401.8,
    69382.3,
    65607.7,
    62061.6,
    58728.8,
    55595.3,
    52648.0,
    49874.7,
    47264.3,
    44806.2,
    42490.6,
    40308.6,
    38251.6,
    36311.7,
    34481.7,
    32754.7,
};
// NTC 3435, 0..100 °C
const double kNtc3435Main[101] = {
    27280.0,
    26140.0,
    25055.0,
    24020.0,
    23035.0,
    22095.0,
    21198.0,
    20342.0,
    19524.0,
    18744.0,
    17998.0,
    17285.0,
    16604.0,
    15952.0,
    15329.0,
    14733.0,
    14162.0,
    13615.0,
    13092.0,
    12592.0,
    12112.0,
    11653.0,
    11212.0,
    10791.0,
    10387.0,
    10000.0,
    9629.0,
    9274.0,
    8933.0,
    8607.0,
    8294.0,
    7994.0,
    7707.0,
    7432.0,
    7168.0,
    6915.0,
    6672.0,
    6440.0,
    6217.0,
    6004.0,
    5799.0,
    5602.0,
    5414.0,
    5234.0,
    5061.0,
    4895.0,
    4736.0,
    4583.0,
    4436.0,
    4296.0,
    4161.0,
    4032.0,
    3907.0,
    3788.0,
    3673.0,
    3563.0,
    3457.0,
    3355.0,
    3257.0,
    3163.0,
    3072.0,
    2985.0,
    2901.0,
    2820.0,
    2742.0,
    2666.0,
    2593.0,
    2523.0,
    2455.0,
    2389.0,
    2325.0,
    2263.0,
    2203.0,
    2145.0,
    2089.0,
    2034.0,
    1980.0,
    1928.0,
    1878.0,
    1828.0,
    1780.0,
    1733.0,
    1686.0,
    1641.0,
    1597.0,
    1553.0,
    1510.0,
    1468.0,
    1427.0,
    1386.0,
    1346.0,
    1307.0,
    1268.0,
    1229.0,
    1191.0,
    1154.0,
    1117.0,
    1080.0,
    1044.0,
    1008.0,
    973.0,
};
// NTC 3435, -55..0 °C
const double kNtc3435Low[56] = {
    437139.0,
    399040.0,
    367780.0,
    341663.0,
    319455.0,
    300252.0,
    283377.0,
    268325.0,
    254712.0,
    242247.0,
    230708.0,
    219929.0,
    209782.0,
    200171.0,
    191025.0,
    182290.0,
    173928.0,
    165910.0,
    158216.0,
    150829.0,
    143739.0,
    136938.0,
    130417.0,
    124173.0,
    118198.0,
    112488.0,
    107035.0,
    101836.0,
    96881.0,
    92166.0,
    87681.0,
    83420.0,
    79374.0,
    75534.0,
    71892.0,
    68440.0,
    65169.0,
    62070.0,
    59135.0,
    56355.0,
    53722.0,
    51229.0,
    48868.0,
    46631.0,
    44512.0,
    42504.0,
    40601.0,
    38796.0,
    37083.0,
    35459.0,
    33916.0,
    32451.0,
    31059.0,
    29736.0,
    28477.0,
    27280.0,
};

// PT100 by IEC 60751 (Callendar–Van Dusen, R0 = 100 Ω) in 0.1 °C steps:
// 0..100 °C written with 4 decimals, −100..0 °C with 3.
double pt100(double t)
{
    constexpr double A = 3.9083e-3, B = -5.775e-7, C = -4.183e-12;
    // The cubic term applies below 0 °C only. At t = −100 the sum is 1 − 0.39083 − 0.005775 −
    // 0.0008366, which gives about 60.2558 Ω; at t = 100 the formula without it gives 138.5055 Ω.
    const double c = t < 0 ? C * (t - 100) * t * t * t : 0.0;
    return 100.0 * (1 + A * t + B * t * t + c);
}

double rounded(double v, double scale)
{
    // The scale is a power of ten, one zero per decimal kept: 60.25584 with 1e3 becomes 60256 /
    // 1000 = 60.256. The rounded end rows are also the limits that ptRow() accepts.
    return std::round(v * scale) / scale;
}

const std::array<double, 1001>& pt100Main()
{
    // Built once, on the first call; the language makes this initialisation thread-safe, and the
    // table is only read afterwards.
    static const std::array<double, 1001> table = [] {
        std::array<double, 1001> t {};
        // Row i stands for i / 10 °C, and both ends are included, hence 1001 rows. Dividing the
        // counter anew each time avoids the drift of adding 0.1 repeatedly.
        for (int i = 0; i <= 1000; ++i)
            t[std::size_t(i)] = rounded(pt100(i / 10.0), 1e4);
        return t;
    }();
    return table;
}

const std::array<double, 1001>& pt100Low()
{
    static const std::array<double, 1001> table = [] {
        std::array<double, 1001> t {};
        // Row 0 is −100 °C and row 1000 is 0 °C. That last row is 100 Ω, also the first row of the
        // main table, so 100 Ω gives 0 there and 100 here.
        for (int i = 0; i <= 1000; ++i)
            t[std::size_t(i)] = rounded(pt100(i / 10.0 - 100.0), 1e3);
        return t;
    }();
    return table;
}

// Row index i (fractional) of x in a descending table, or −1 outside it.
double ntcRow(std::span<const double> t, double x)
{
    const std::size_t n = t.size();
    // NaN needs its own test, since both comparisons are false for it and it would reach the
    // search.
    if (std::isnan(x) || x > t[0] || x < t[n - 1])
        return -1;
    // The search below relies on x being strictly greater than t[hi], which the last row would
    // break.
    if (x == t[n - 1])
        return double(n - 1);
    // Find i with t[i] >= x > t[i + 1].
    std::size_t lo = 0, hi = n - 1;
    while (hi - lo > 1) {
        const std::size_t mid = (lo + hi) / 2;
        // Equality moves lo, so a resistance listed in the table gives a whole row number.
        if (t[mid] >= x)
            lo = mid;
        else
            hi = mid;
    }
    // Both differences are negative or the first is zero, so the fraction runs from 0 up to below
    // 1. For 10225.5 Ω in the main 3950 table, lo is 24 (10451.0) and the next row is 10000.0: 24
    // + (−225.5 / −451.0) = 24.5.
    return double(lo) + (x - t[lo]) / (t[lo + 1] - t[lo]);
}

// Temperature offset (0.1 °C rows) of x in an ascending table, or −1 outside it.
double ptRow(std::span<const double> t, double x)
{
    const std::size_t n = t.size();
    if (std::isnan(x) || x < t[0] || x > t[n - 1])
        return -1;
    if (x == t[n - 1])
        return 0.1 * double(n - 1);
    // Find i with t[i] <= x < t[i + 1].
    std::size_t lo = 0, hi = n - 1;
    // The mirror image of the search in ntcRow(): t[lo] <= x < t[hi] holds on every pass, until
    // the two rows are neighbours.
    while (hi - lo > 1) {
        const std::size_t mid = (lo + hi) / 2;
        if (t[mid] <= x)
            lo = mid;
        else
            hi = mid;
    }
    // Rows are 0.1 °C apart, so both the row number and the fraction are scaled. In the main
    // table, 100.01955 Ω lies midway between 100 and 100.0391 and gives 0.05.
    return 0.1 * double(lo) + 0.1 * (x - t[lo]) / (t[lo + 1] - t[lo]);
}

}

double ConversionRulesUtil::_ntc3950ResToTemp(double ohms)
{
    // Rows are 1 °C apart and start at 0 °C, so the row number is the temperature itself: 10000 Ω
    // gives 25.
    return ntcRow(kNtc3950Main, ohms);
}
double ConversionRulesUtil::_ntc3950ResToTempL(double ohms)
{
    // Row 0 is −50 °C: 484730.5 Ω gives 5, meaning −45 °C.
    return ntcRow(kNtc3950Low, ohms);
}
double ConversionRulesUtil::_ntc3435ResToTemp(double ohms)
{
    return ntcRow(kNtc3435Main, ohms);
}
double ConversionRulesUtil::_ntc3435ResToTempL(double ohms)
{
    // Row 0 is −55 °C: 300252 Ω gives 5, meaning −50 °C.
    return ntcRow(kNtc3435Low, ohms);
}
double ConversionRulesUtil::_pt100ResToTemp(double ohms)
{
    return ptRow(pt100Main(), ohms);
}
double ConversionRulesUtil::_pt100ResToTempL(double ohms)
{
    return ptRow(pt100Low(), ohms);
}
