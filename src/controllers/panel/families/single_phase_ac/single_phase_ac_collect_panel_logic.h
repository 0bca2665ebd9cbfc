#pragma once

#include <QString>
#include <QStringList>

#include <optional>

#include <QList>

struct DeviceFamily;
struct PanelCardArea;
struct PanelCardText;
struct PanelCoreFamily;
class MeasuringPanelBase;
class SinglePhaseACMeasurement;

// The logic half of the measuring-panel descriptor of the single-phase AC
// collectors A6 and A7: voltage, current and active power charted, the seven
// values listed with the frequency column while the newest row has one, the
// daily energy, the clipboard line, note lines, sign body and CSV.
namespace SinglePhaseACCollect
{

const PanelCoreFamily& coreFamily();
// The family's entry in the catalogue: its scales and limit channels.
const DeviceFamily& catalogueFamily();

// Display values by the catalogue's scales: V = µV / 1e6, A = nA / 1e9,
// W and VA = mW / 1000, PF = thousandths / 1000, kWh = Wh / 1000, Hz = 0.01 Hz / 100.
double volts(const SinglePhaseACMeasurement& m);
double amps(const SinglePhaseACMeasurement& m);
double watts(const SinglePhaseACMeasurement& m);
double voltAmperes(const SinglePhaseACMeasurement& m);
double powerFactor(const SinglePhaseACMeasurement& m);
double kilowattHours(const SinglePhaseACMeasurement& m);
std::optional<double> hertz(const SinglePhaseACMeasurement& m);

// The cards of voltage, current and active power, in this order, at the
// reading the panel shows: each number in the unit its size takes
// ("1.500" "kA" from 1000 A), "--" in "V", "A" and "W" without a reading,
// each limit in the unit its own size takes, or `off` for a limit switched
// off, and whether it is broken.
QList<PanelCardText> valueCardTexts(const MeasuringPanelBase& core, const QString& off);

// The phone's six cards in three rows: voltage | current, active power |
// energy (today, yesterday, total; "unknown" for a day the service has not
// given, "KWh" at its foot), then two small ones: apparent power | power
// factor with two decimals, and the frequency beside it when the reading
// has one. Without a reading every card is empty ("no_measurement_data").
PanelCardArea mobileCards(const MeasuringPanelBase& core);

}
