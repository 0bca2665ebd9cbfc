#pragma once

struct PanelFamily;
class DCVoltageCurrentMeasurement;

// The measuring-panel descriptor of the DC collectors D4, D5 and D6.
namespace DCCollect
{

const PanelFamily& family();

// Display values of a reading: V = µV / 10^6, mA = nA / 10^6, A = nA / 10^9.
double volts(const DCVoltageCurrentMeasurement& m);
double milliamps(const DCVoltageCurrentMeasurement& m);
double amps(const DCVoltageCurrentMeasurement& m);

}
