#pragma once

struct DeviceFamily;
struct PanelCoreFamily;
class DCVoltageCurrentMeasurement;

// The logic half of the measuring-panel descriptor of the DC collectors D4,
// D5 and D6: quantities, list, clipboard, note lines, sign body and CSV.
namespace DCCollect
{

const PanelCoreFamily& coreFamily();
// The family's entry in the catalogue: its scales, limit channels and rules.
const DeviceFamily& catalogueFamily();

// Display values of a reading by the catalogue's scales: V = µV / 10^6,
// mA = nA / 10^6, A = nA / 10^9.
double volts(const DCVoltageCurrentMeasurement& m);
double milliamps(const DCVoltageCurrentMeasurement& m);
double amps(const DCVoltageCurrentMeasurement& m);

}
