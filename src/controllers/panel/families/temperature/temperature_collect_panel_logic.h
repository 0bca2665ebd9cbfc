#pragma once

#include "controllers/panel/template/panel_core_family.h"

#include <QList>
#include <QString>

#include <optional>

struct DeviceFamily;
struct PanelCardArea;
struct PanelCardText;
class MeasuringPanelBase;

// The logic half of the measuring-panel descriptors of the temperature
// collectors: E6 (temperature and relative humidity) and E5 (two temperature
// probes). Both report signed thousandths (of ℃, of %RH) and show one
// decimal; a value outside its valid range (temperature −2000 … 2000 ℃,
// humidity 0 … 100 %, bounds included) is a sensor that is not connected:
// "--" on a card, "disconnected" in the list, the clipboard and the CSV, no
// point on the chart.
namespace TemperatureCollect
{

// E6; the phone's charts test the range on the rounded value.
const PanelCoreFamily& tempHumidityCoreFamily(PanelPlatform platform = PanelPlatform::Desktop);
// E5, one descriptor for both page sets.
const PanelCoreFamily& twoChannelCoreFamily(PanelPlatform platform = PanelPlatform::Desktop);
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

// The two cards' texts, channel 1 first, of the panel's newest reading: the
// value with one decimal ("--" off its range or without a reading), its
// unit, the limit lines (one decimal and the unit, or the text of a limit
// that is off: the E5 desktop's fixed "关闭", else "disabled") and whether
// the value breaks them (an out-of-range value still counts).
QList<PanelCardText> cardTexts(const MeasuringPanelBase& core, PanelPlatform platform);
// The phone's card area: one row of the two cards, badged "1" and "2"; a
// value off its range, or no reading, gives its card as the label over
// "disconnected".
PanelCardArea mobileCards(const MeasuringPanelBase& core);

}
