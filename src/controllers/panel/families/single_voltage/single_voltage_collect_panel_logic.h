#pragma once

#include <QList>
#include <QString>
#include <QVariant>

#include <optional>
#include <utility>

struct DeviceFamily;
struct ExceedLimitV2;
struct PanelCardArea;
struct PanelCoreFamily;
class MeasurementModel;
class MeasuringPanelBase;

// The logic half of the measuring-panel descriptor of the single-voltage
// collectors: D3 (DC) and A3 (AC) share one panel and one record, a signed
// voltage in millivolts (display: V = mV / 1000). What differs is chosen by
// the exact model code, A3 against every other code:
//
//   item                       A3                    any other code (D3)
//   card and chart title       "ac_voltage"          "dc_voltage"
//   status-row category        "category_ac_collect" "category_dc_collect"
//   mark endpoint              "/v2/a3/sign"         "/v2/d3/sign"
//
// The panel also carries the device's power-outage reporting: a switch and a
// threshold of 1-5 whole volts, read with the query 0x1203 (answer
// "outageParams"), cached per device under "outage_params_<id>" and written by
// the outage settings page with 0x1201 [FF, FF, switch, volts].
namespace SingleVoltageCollect
{

// The descriptor for a model code: A3's for "A3", D3's for any other code.
const PanelCoreFamily& coreFamily(const QString& modelCode);
bool isAc(const QString& modelCode);
// "ac_voltage" / "dc_voltage".
QString voltageTitleKey(const QString& modelCode);
// The family's entry in the catalogue (D3 and A3 share scales and channels).
const DeviceFamily& catalogueFamily();

// The reading's voltage in volts (NaN for a record of another class).
double volts(const MeasurementModel& m);

// The card's limits in volts and whether the value breaks them. The channel
// is the first stored one named exactly as the translated "voltage", "电压"
// or "voltage"; its raw values are µV for both models. A limit that is off,
// or without such a channel, is absent; a value equal to a limit is inside.
struct VoltageLimits {
    std::optional<double> upper;
    std::optional<double> lower;
    bool over = false;
    bool under = false;
};
// The phone's card passes the raw key over (rawKey false): only the
// translated name and "电压" name its channel there.
VoltageLimits evaluateLimits(
    const std::optional<ExceedLimitV2>& limits, std::optional<double> value, bool rawKey = true);

// ---- power-outage reporting ----

// The panel's outage fields: absent = unknown. The raw switch byte reads 0
// off, 1 on, anything else unknown; the voltage byte 1-5 volts, anything
// else (0xFF included) unknown.
struct OutageState {
    std::optional<bool> on;
    std::optional<int> volts;
    // A refresh the user asked for awaits its answer (one success toast then).
    bool refreshPending = false;
};
OutageState outageState(const MeasuringPanelBase& core);
std::optional<bool> outageSwitchFromRaw(int raw);
std::optional<int> outageVoltageFromRaw(int raw);

// The card lines: "outage_report_switch" with "unknown", "relay_on" or
// "relay_off"; "outage_voltage_value" with "<n>V" or "unknown".
QString outageSwitchText(const OutageState& state);
QString outageVoltageText(const OutageState& state);

// The phone's card area: the voltage card (enlarged; without a reading the
// empty card under the voltage title) and the outage row's two texts, led
// by its refresh button.
PanelCardArea mobileCards(const MeasuringPanelBase& core);
// The phone chart's value axis over values from lo to hi: out to the
// multiples of 8 around them, and 8 further both ways when both ends fall on
// one multiple of 8 (all values 0 V or 8 V), so that the axis keeps a span.
std::pair<double, double> mobileValueAxis(double lo, double hi);

// Applies the cached raw values, when any (the step after the open commands).
void loadOutageParamsFromCache(MeasuringPanelBase& core);
// Marks a refresh as pending and sends the query 0x1203 (nothing without a device).
void requestOutageParams(MeasuringPanelBase& core);
// The panel's "outageParams" handler: both members must be integers; they are
// cached (not awaited) and applied; a pending refresh ends with the success
// toast "已获取断电上报参数". True when the page changed.
bool applyOutageParams(const QVariantMap& message, MeasuringPanelBase& core);

// The outage settings page: the typed threshold (one of "1" … "5"), the
// voltage a report sets on the page (none for a missing or 255 value, others
// clamped to 1-5) and the write command's payload.
std::optional<int> parseOutageVoltage(const QString& text);
std::optional<int> outagePageVoltage(const QVariant& reported);
QList<int> outagePayload(bool on, int volts);

// An integer member of a parameter message (none for a real, a text or absent).
std::optional<int> integerMember(const QVariantMap& message, const QString& key);

}
