#pragma once

#include <QString>
#include <QStringList>

struct DeviceFamily;
struct PanelCardArea;
class MeasuringPanelBase;
struct PanelCoreFamily;
class MultiChannelDCMeasurement;

// The logic half of the measuring-panel descriptor of the two-channel DC
// collector D7: both channels' voltage, current and power as one chart per
// quantity, the energy counters, the daily energy, list, clipboard, note
// lines, sign body and CSV.
namespace MultiChannelDCCollect
{

const PanelCoreFamily& coreFamily();
// The family's entry in the catalogue: its scales, limit channels and rules.
const DeviceFamily& catalogueFamily();

// Display values of one channel (1 or 2) by the catalogue's scales:
// V = mV / 1000, A = mA / 1000, W = 0.01 W / 100, kWh = Wh / 1000.
double volts(const MultiChannelDCMeasurement& m, int channel);
double amps(const MultiChannelDCMeasurement& m, int channel);
double watts(const MultiChannelDCMeasurement& m, int channel);
double forwardKwh(const MultiChannelDCMeasurement& m, int channel);
double reverseKwh(const MultiChannelDCMeasurement& m, int channel);

// "1.500 kA": the number and unit of a current or power, joined by `glue`.
QString currentText(double amperes, const QString& glue = QStringLiteral(" "));
QString powerText(double watts, const QString& glue = QStringLiteral(" "));

// The phone's card tabs: electrical values, power, energy.
enum MobileCardTab { ElectricalTab = 0, PowerTab = 1, EnergyTab = 2 };
// The phone's cards under its tab switch (any other tab: the electrical
// values): both channels' voltage and current, their power, or their
// forward and reverse energy with today's and yesterday's. The voltage and
// current limits also take a channel stored under the raw key ("voltage_1"),
// which the desktop's cards pass over; power limits do not. A limit that is
// off reads "close"; a quantity without a reading has its empty card, an
// energy value not known reads "unknown".
PanelCardArea mobileCards(const MeasuringPanelBase& core, int tab);

}
