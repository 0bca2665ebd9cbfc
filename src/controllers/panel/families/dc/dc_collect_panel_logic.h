#pragma once

struct DeviceFamily;
struct PanelCardArea;
class MeasuringPanelBase;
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

// The phone's cards: the shown quantities (voltage also when no current is
// shown) with their limits, one enlarged card alone, two side by side with
// the power card under them, three as a grid of voltage and mA over power
// and A. The currents carry "1" and "2" when both are shown; without a
// reading each quantity has its empty card, and only three quantities keep
// an (empty) power card.
PanelCardArea mobileCards(const MeasuringPanelBase& core);

}
