#pragma once

#include <QString>
#include <QStringList>

#include <optional>

struct DeviceFamily;
struct PanelCoreFamily;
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

}
