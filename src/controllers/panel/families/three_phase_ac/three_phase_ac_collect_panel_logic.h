#pragma once

#include "controllers/panel/template/panel_core_family.h"
#include "controllers/panel/template/panel_limits.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

struct DeviceFamily;
struct ExceedLimitV2;
struct PanelCardArea;
struct PanelCardCell;
struct PanelCoreFamily;
class MeasuringPanelBase;
class ThreePhaseACMeasurement;

// The logic half of the measuring-panel descriptors of the three-phase AC
// collectors: the A8, and the A9, which adds the neutral current and one
// temperature per phase. Voltage, current and active power (and the A9's
// temperatures) are one chart quantity each, a series per phase; the list,
// clipboard, note lines, sign body and CSV carry every value of the reading.
namespace ThreePhaseACCollect
{

enum class Model { A8, A9 };

const PanelCoreFamily& coreFamily(Model model);
// The family's entry in the catalogue: its scales, limit channels and rules.
const DeviceFamily& catalogueFamily(Model model);

// The values of a reading in display units (raw × the catalogue's step:
// V 0.1, A 0.001, W and var 0.1, PF 0.001, kWh and kvarh 0.01, Hz 0.01,
// ℃ 0.1), by the catalogue's quantity key ("phase_a_voltage",
// "total_active_energy", "phase_b_temperature", ...). None: the reading does
// not carry it (an A9 phase without a temperature sensor).
std::optional<double> value(const ThreePhaseACMeasurement& m, const QString& key);

// The quantities the cards hold against the alarm limits, in this order: per
// phase voltage, current and active power, then the total active power; the
// A9 adds the neutral current and the three temperatures.
const QStringList& limitKeys(Model model);

// The limit state of each key of limitKeys(model). A stored channel belongs to
// a quantity by its exact name only: the voltages, currents and powers by
// their label in the interface language or their fixed Chinese name ("A相电压",
// "总有功功率"), the A9's neutral current and temperatures by their Chinese
// name alone ("零线电流", "B相温度"), so a channel renamed in another language
// is not theirs. The last matching channel wins. Raw limits are µV, nA, mW and
// m℃; a value equal to a limit breaks nothing. On the phone the neutral
// current's channel also counts by its label in the interface language.
QList<PanelLimitState> limitStates(Model model, const std::optional<ExceedLimitV2>& limits,
    const ThreePhaseACMeasurement* reading, PanelPlatform platform = PanelPlatform::Desktop);

// The phone's card views under their three-way switch, and the periods of
// the energy view, which its swap button steps through in this order.
enum MobileView { ElectricalView, PowerView, EnergyView };
enum EnergyPeriod { MeterTotals, Yesterday, Today };
constexpr int kEnergyPeriods = 3;
QStringList mobileViewTabs();

// The A8's phone cards: the view chosen (another number: the electrical)
// and, in the energy view, the period.
//   electrical  per phase a voltage and a current card badged with the
//               phase letter, their limits in the value's format without a
//               unit ("disabled" for one switched off), then the frequency
//               beside a blank; without a reading the empty cards
//   power       a heading bar, a bar per phase (active power against the
//               phase's power limits, reactive power, power factor), the total
//   energy      a heading bar with the swap button, a bar per phase and the
//               total: active "… kWh", reactive "… kVarh" ("--" when unknown)
PanelCardArea mobileCards(const MeasuringPanelBase& core, int view, int energyPeriod);
// The pieces the A9's phone cards share: the three rows of phase cards, the
// frequency bar, and the power and energy views' bars.
// The phone's phase cards and small cards, in design height units; the
// phase card's value in design font units.
inline constexpr int kPhaseCardHeight = 100;
inline constexpr int kPhaseValueSize = 22;
inline constexpr int kSmallCardHeight = 36;
QList<QList<PanelCardCell>> mobilePhaseRows(const MeasuringPanelBase& core, Model model);
PanelCardCell mobileFrequencyCell(const MeasuringPanelBase& core);
QList<QList<PanelCardCell>> mobilePowerRows(const MeasuringPanelBase& core, Model model);
QList<QList<PanelCardCell>> mobileEnergyRows(const MeasuringPanelBase& core, int energyPeriod);

}
