#pragma once

#include <QString>

#include <optional>

struct DeviceFamily;
struct PanelCoreFamily;

// The logic half of the measuring-panel descriptors of the temperature
// collectors: E6 (temperature and relative humidity) and E5 (two temperature
// probes). Both report signed thousandths (of ℃, of %RH) and show one
// decimal; a value outside its valid range (temperature −2000 … 2000 ℃,
// humidity 0 … 100 %, bounds included) is a sensor that is not connected:
// "--" on a card, "disconnected" in the list, the clipboard and the CSV, no
// point on the chart.
namespace TemperatureCollect
{

const PanelCoreFamily& tempHumidityCoreFamily(); // E6
const PanelCoreFamily& twoChannelCoreFamily(); // E5
// The families' entries in the catalogue: scales, ranges, limit channels.
const DeviceFamily& tempHumidityCatalogue();
const DeviceFamily& twoChannelCatalogue();

// The one-decimal text of a value: the decimal nearest to the exact value,
// an exact tie away from zero (21.25 → "21.3", −21.25 → "−21.3").
QString oneDecimal(double value);

// Where a chart value's range test looks: at the value as reported (E6: a
// humidity of 100.001 % gives no point) or at the value rounded to one
// decimal (E5: −2000.04 ℃ rounds to −2000.0 and is drawn).
enum class RangeTest { Unrounded, Rounded };

// A chart point's value: display value rounded to one decimal, or none when
// it lies outside [min, max] by the given test.
std::optional<double> chartValue(double display, double min, double max, RangeTest test);

}
