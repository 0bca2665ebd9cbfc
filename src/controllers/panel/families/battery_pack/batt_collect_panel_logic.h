#pragma once

#include "controllers/panel/template/panel_card_model.h"

#include <QList>
#include <QMap>
#include <QString>

#include <array>
#include <optional>

struct ExceedLimitV2;
class BatteryVoltageMeasurement;
class DeviceModel;
class MeasuringPanelBase;
class MeasurementModel;

// The logic half of the measuring-panel descriptor of the D8 battery-pack
// collector: pack voltage (raw 0.01 V), current (raw 0.01 A, signed), two
// temperatures (raw 0.1 ℃, 65535 for a sensor that is not connected) and up
// to 32 cell voltages (raw mV), of which the first cellCount (clamped to
// 0 … 32) are live cells.
namespace BattCollect
{

const PanelCoreFamily& coreFamily();

// The chart's quantities, in the order of the waveform's switch.
enum BattQuantity { TotalVoltage = 0, Current = 1, Temperatures = 2 };

// A cell or pack voltage: 2 decimals from 10 V on (by magnitude), else 3
// (9.995 → "9.995", 10 → "10.00").
QString formatVoltage(double volts);
// cellCount clamped to 0 … 32.
int liveCells(const BatteryVoltageMeasurement& m);
// A temperature in ℃ with one decimal; none for a sensor that is not connected.
std::optional<QString> temperatureText(qint64 raw);

// The live cells' statistics: the highest and lowest voltage with the number
// of the first (lowest-numbered) cell that has it, and their difference; all
// 0 without live cells.
struct CellStatistics {
    int count = 0;
    double max = 0;
    int maxCell = 0;
    double min = 0;
    int minCell = 0;
    double diff = 0;
};
CellStatistics cellStatistics(const BatteryVoltageMeasurement& m);

// One broken alarm limit. name is the fixed Chinese channel name ("总电压",
// "单串电压", "电流"); limit and value in V or A.
struct BattExceedItem {
    QString name;
    bool isUpper = false;
    double limit = 0;
    QString unit;
    std::optional<int> cellIndex; // single-cell items, 1-based
    double value = 0;
};

// The alarms of a reading against the limit record's limits: nothing unless
// the record is online and has limits. Each stored channel is named by the
// battery normaliser (its fixed Chinese name, key or current-language text);
// other names are passed over. Limits are raw / 10^6 (voltages) and / 10^9
// (current); a value equal to its limit raises nothing. In stored order; the
// cell limits apply to every live cell.
QList<BattExceedItem> computeBattExceedInfos(
    const DeviceModel& limitRecord, const BatteryVoltageMeasurement* m);

// What the cards show of the alarms: the first total-voltage and the first
// current item, and the single-cell items by cell (a later one for a cell
// replaces an earlier one).
struct BattAlarmView {
    std::optional<BattExceedItem> totalVoltage;
    std::optional<BattExceedItem> current;
    QMap<int, BattExceedItem> cells;
};
BattAlarmView alarmView(const QList<BattExceedItem>& items);

// The limit lines of the total-voltage and the current card, alarm or not,
// offline too: the channels named exactly "总电压" / "total_voltage" or
// "电流" / "current" (no other spelling), the last of several counting; a
// limit that is off is none ("关闭" on the card).
struct BattLimitLines {
    std::optional<double> upper;
    std::optional<double> lower;
};
BattLimitLines limitLines(const std::optional<ExceedLimitV2>& limits, BattQuantity quantity);

// The record that decides online state and limits: the registry's list record
// of the panel's device, else the panel's own record.
DeviceModel limitRecord(const DeviceModel& device);

// The reading the cards show: the newest buffered, else the device's last
// measurement when it is a battery reading.
const BatteryVoltageMeasurement* battery(const MeasurementModel* m);

// The phone's hint of an item: "exceed_upper_limit" or "exceed_lower_limit"
// with the limit to 2 decimals and its unit ("Above upper limit 3.65V").
QString exceedHintText(const BattExceedItem& item);
// The phone's hint of a cell: "cell_voltage_exceed" with the cell and its
// voltage, then the item's hint ("Cell 3: 3.70V Above upper limit 3.65V").
QString cellHintText(const BattExceedItem& item);

// One tile of the cell grid. Desktop: "07", "3.300", "V" for a live cell,
// "--" without a unit for the others; phone: "07: ", the voltage and "V" for
// every tile. A tile whose cell is in alarm carries the phone's hint.
struct BattTile {
    QString number;
    QString value;
    QString unit;
    bool live = false;
    bool alarm = false;
    QString hint;
};

// One line of the statistics or of the phone's pack values: the label with
// its colon ("：" desktop, ": " phone) and the value with its unit; a line
// in alarm carries the phone's hint.
struct BattLine {
    QString label;
    QString value;
    bool alarm = false;
    QString hint;
};

// The card area of one redraw, on a platform: without a battery reading
// only "no_data". The desktop's four value cards (total voltage,
// temperature 1, current, temperature 2) with their limit lines; the 32
// tiles; the six statistics (count, highest and its cell, lowest and its
// cell, difference); on the phone also the pack's lines (count, total
// voltage, current, both temperatures, "disconnected" for a sensor that is
// not connected), the phone's statistics being the five after the count.
struct BattCards {
    enum Card { TotalVoltage, Temperature1, Current, Temperature2 };
    bool hasReading = false;
    std::array<PanelCardText, 4> values;
    std::array<BattTile, 32> tiles;
    QList<BattLine> packLines;
    QList<BattLine> statistics;
};
BattCards cards(const MeasuringPanelBase& core, PanelPlatform platform);

}
