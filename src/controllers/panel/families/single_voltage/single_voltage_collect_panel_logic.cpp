#include "controllers/panel/families/single_voltage/single_voltage_collect_panel_logic.h"

#include "controllers/panel/template/measuring_panel_base.h"
#include "controllers/panel/template/panel_core_family.h"
#include "controllers/panel/template/panel_csv.h"
#include "models/dc_measurements.h"
#include "models/device_model.h"
#include "models/exceed_limit.h"
#include "platform/registry.h"
#include "platform/toast_util.h"
#include "services/mqtt_message_service.h"
#include "services/storage_service.h"
#include "translations/app_translations.h"
#include "utils/dc_format_util.h"
#include "utils/families/family_catalogue.h"

#include <QDateTime>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>

namespace SingleVoltageCollect
{

namespace
{

const QString kAc = QStringLiteral("A3");
// The family state's members (MeasuringPanelBase::familyState).
const QString kSwitch = QStringLiteral("outageSwitch");
const QString kVoltage = QStringLiteral("outageVoltage");
const QString kPending = QStringLiteral("outageRefreshPending");
// The success toast of a refresh is a fixed text, the same in every language.
const QString kRefreshedToast = QStringLiteral("已获取断电上报参数");

const SingleVoltageMeasurement* sv(const MeasurementModel& m)
{
    return dynamic_cast<const SingleVoltageMeasurement*>(&m);
}

QString timeOf(const MarkedMeasurement& e)
{
    return e.measurement->timestamp.toString(QStringLiteral("HH:mm:ss"));
}

QList<PanelListColumn> listColumns()
{
    return QList<PanelListColumn> {
        PanelListColumn { QStringLiteral("time"), 0.67,
            [](const MarkedMeasurement& e, const DeviceModel*) { return timeOf(e); } },
        PanelListColumn { QStringLiteral("voltage_v"), 1.0,
            [](const MarkedMeasurement& e, const DeviceModel*) {
                return formatDcValue(volts(*e.measurement));
            } },
    }
    + deviceListColumns();
}

// The interval shares 0x1201 with the outage values: [t hi, t lo, FF, FF],
// t 10-60000; the device answers "setParamResult".
SamplingCommand samplingCommand()
{
    SamplingCommand s;
    s.command = 0x1201;
    s.trailingFF = 2;
    s.replyTypes = { QStringLiteral("setParamResult"), QStringLiteral("setAcquisitionFrequencyResult") };
    return s;
}

PanelCoreFamily makeCoreFamily(bool ac)
{
    PanelCoreFamily f;
    f.name
        = ac ? QStringLiteral("AC single-voltage collector") : QStringLiteral("DC single-voltage collector");
    f.modelCodes = { ac ? kAc : QStringLiteral("D3") };
    f.categoryKey = ac ? QStringLiteral("category_ac_collect") : QStringLiteral("category_dc_collect");
    // The phone's interval item without a blank: "1.0S".
    f.mobile.frame.intervalUnitSpaced = false;
    // The phone's chart puts its value axis on multiples of 8 V, labelled in
    // eight steps; its points are the volts to the nearest 0.1 V, its
    // trackball reads them with one decimal and no unit, and it scrolls on
    // with the newest minute in view.
    f.mobile.chartValueAxis = &mobileValueAxis;
    f.mobile.chartValueIntervals = 8;
    f.mobile.chartPointStep = 0.1;
    f.mobile.chartTrailingSeconds = 60;
    f.chartValues = [](int, const std::vector<MarkedMeasurement>&) {
        return PanelChartValues { QStringLiteral("V"), 1,
            [](double v) { return QString::number(v, 'f', 1); } };
    };
    // The phone's area is 400 high; its list at least 800 wide at fixed
    // widths, the voltage headed "voltage".
    f.mobile.viewAreaHeight = 400;
    f.mobile.logsIntervalReport = true;
    // The phone's sampling sheet times out with its own words.
    f.mobile.samplingTimeoutKey = QStringLiteral("operation_timeout");
    f.mobile.listMinWidth = 800;
    f.mobile.listColumnWidths = { { QStringLiteral("time"), 65 }, { QStringLiteral("voltage_v"), 80 },
        { QStringLiteral("device_id"), 95 }, { QStringLiteral("device_name"), 140 },
        { QStringLiteral("remarks"), 200 } };
    f.mobile.listHeaderKeys = { { QStringLiteral("voltage_v"), QStringLiteral("voltage") } };
    f.accepts = [](const MeasurementModel& m) { return sv(m) != nullptr; };
    f.quantities = { PanelQuantity { QStringLiteral("voltage"), QStringLiteral("V"), 0xFF2196F3,
        [](const MeasurementModel& m) { return volts(m); }, {}, {} } };
    // The parameter query (its answer carries the interval and the outage
    // values), then 0x1206, whose answer the panel does not use.
    f.openCommands = { PanelCommand { 0x1203, {} }, PanelCommand { 0x1206, {} } };
    f.parameterHandlers = { PanelParameterHandler { QStringLiteral("outageParams"), applyOutageParams } };
    f.afterOpen = loadOutageParamsFromCache;
    f.listColumns = [](const DeviceSettings&, const std::vector<MarkedMeasurement>&,
                        const MeasuringPanelBase*) { return listColumns(); };
    f.copyLine.fields
        = { { [](const MarkedMeasurement& e) { return formatDcValue(volts(*e.measurement)); } } };
    f.limitsRoute = QStringLiteral("/set_exceed_limits");
    f.signEndpoint = ac ? QStringLiteral("/v2/a3/sign") : QStringLiteral("/v2/d3/sign");
    // The raw millivolts, not the volts shown.
    f.signFields = { { "voltage", [](const MeasurementModel& m) {
                          const SingleVoltageMeasurement* r = sv(m);
                          return r ? nlohmann::ordered_json(r->voltageValue) : nlohmann::ordered_json();
                      } } };
    // One line whatever the view settings say.
    f.markDialogLines = [](const MeasurementModel& m, const DeviceSettings&) {
        return QStringList { tr_("voltage") + QStringLiteral(": ") + formatDcValue(volts(m))
            + QStringLiteral(" V") };
    };
    f.csvColumns = { PanelCsv::time(), PanelCsv::number("voltage", QStringLiteral("(V)"), volts, 3),
        PanelCsv::deviceId(), PanelCsv::deviceName(), PanelCsv::marked(), PanelCsv::note() };
    f.sampling = samplingCommand();
    f.settingsItems = { PanelSettingsItem { QStringLiteral("set_outage_report") } };
    return f;
}

}

bool isAc(const QString& modelCode)
{
    return modelCode == kAc;
}

const PanelCoreFamily& coreFamily(const QString& modelCode)
{
    static const PanelCoreFamily ac = makeCoreFamily(true);
    static const PanelCoreFamily dc = makeCoreFamily(false);
    return isAc(modelCode) ? ac : dc;
}

QString voltageTitleKey(const QString& modelCode)
{
    return isAc(modelCode) ? QStringLiteral("ac_voltage") : QStringLiteral("dc_voltage");
}

const DeviceFamily& catalogueFamily()
{
    return FamilyCatalogue::forModel(QStringLiteral("D3"));
}

double volts(const MeasurementModel& m)
{
    // The catalogue lives as long as the process: its entry can be kept.
    static const FamilyQuantity* q = catalogueFamily().quantity(QStringLiteral("voltage"));
    return q->display(m).value_or(qQNaN());
}

VoltageLimits evaluateLimits(
    const std::optional<ExceedLimitV2>& limits, std::optional<double> value, bool rawKey)
{
    VoltageLimits out;
    if (!limits)
        return out;
    const LimitChannel& channel = catalogueFamily().limitChannels.first();
    const QString translated = tr_(channel.key);
    const auto named
        = std::find_if(limits->channels.begin(), limits->channels.end(), [&](const ExceedLimitChannel& c) {
              return c.channelName == translated || c.channelName == channel.name
                  || (rawKey && c.channelName == channel.key);
          });
    if (named == limits->channels.end())
        return out;
    const double factor = catalogueFamily().factor(channel.exceedFun); // µV per V
    if (named->exceedUpperB)
        out.upper = double(named->exceedUpperValue) / factor;
    if (named->exceedLowerB)
        out.lower = double(named->exceedLowerValue) / factor;
    if (value) {
        out.over = out.upper && *value > *out.upper;
        out.under = out.lower && *value < *out.lower;
    }
    return out;
}

// ---- power-outage reporting ----

std::optional<int> integerMember(const QVariantMap& message, const QString& key)
{
    const QVariant v = message.value(key);
    switch (v.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::UChar:
    case QMetaType::Char:
    case QMetaType::SChar: {
        bool ok = false;
        const int i = v.toInt(&ok);
        return ok ? std::optional<int>(i) : std::nullopt;
    }
    default:
        return std::nullopt;
    }
}

std::optional<bool> outageSwitchFromRaw(int raw)
{
    if (raw == 0)
        return false;
    if (raw == 1)
        return true;
    return std::nullopt;
}

std::optional<int> outageVoltageFromRaw(int raw)
{
    return raw >= 1 && raw <= 5 ? std::optional<int>(raw) : std::nullopt;
}

OutageState outageState(const MeasuringPanelBase& core)
{
    const QVariantMap& s = core.familyState();
    OutageState out;
    if (const QVariant v = s.value(kSwitch); v.isValid())
        out.on = v.toBool();
    if (const QVariant v = s.value(kVoltage); v.isValid())
        out.volts = v.toInt();
    out.refreshPending = s.value(kPending).toBool();
    return out;
}

namespace
{

void applyRaw(MeasuringPanelBase& core, int rawSwitch, int rawVoltage)
{
    QVariantMap& s = core.familyState();
    const std::optional<bool> on = outageSwitchFromRaw(rawSwitch);
    const std::optional<int> v = outageVoltageFromRaw(rawVoltage);
    if (on)
        s.insert(kSwitch, *on);
    else
        s.remove(kSwitch);
    if (v)
        s.insert(kVoltage, *v);
    else
        s.remove(kVoltage);
}

}

QString outageSwitchText(const OutageState& state)
{
    const QString status = !state.on ? tr_("unknown") : tr_(*state.on ? "relay_on" : "relay_off");
    return trParams(QStringLiteral("outage_report_switch"), { { QStringLiteral("status"), status } });
}

QString outageVoltageText(const OutageState& state)
{
    const QString value = state.volts ? QString::number(*state.volts) + QLatin1Char('V') : tr_("unknown");
    return trParams(QStringLiteral("outage_voltage_value"), { { QStringLiteral("value"), value } });
}

void loadOutageParamsFromCache(MeasuringPanelBase& core)
{
    if (!core.device() || core.isClosed())
        return;
    const std::optional<OutageParams> cached
        = StorageService::instance().getOutageParamsCache(core.device()->deviceId);
    if (!cached)
        return;
    applyRaw(core, cached->outageSwitch, cached->outageVoltage);
    emit core.stateChanged();
}

void requestOutageParams(MeasuringPanelBase& core)
{
    if (!core.device() || core.isClosed())
        return;
    core.familyState().insert(kPending, true);
    if (auto* mqtt = Registry::instance().find<MqttMessageService>())
        mqtt->dataCombine(core.device()->deviceId, 0x1203, QList<int>(), 0);
}

bool applyOutageParams(const QVariantMap& message, MeasuringPanelBase& core)
{
    const std::optional<int> rawSwitch = integerMember(message, kSwitch);
    const std::optional<int> rawVoltage = integerMember(message, kVoltage);
    if (!rawSwitch || !rawVoltage)
        return false;
    if (core.device())
        StorageService::instance().saveOutageParamsCache(core.device()->deviceId, *rawSwitch, *rawVoltage);
    const bool wasPending = core.familyState().value(kPending).toBool();
    applyRaw(core, *rawSwitch, *rawVoltage);
    core.familyState().remove(kPending);
    if (wasPending)
        ToastUtil::showSuccess(kRefreshedToast);
    return true;
}

std::optional<int> parseOutageVoltage(const QString& text)
{
    bool ok = false;
    const int v = text.trimmed().toInt(&ok);
    return ok && v >= 1 && v <= 5 ? std::optional<int>(v) : std::nullopt;
}

std::optional<int> outagePageVoltage(const QVariant& reported)
{
    QVariantMap m { { kVoltage, reported } };
    const std::optional<int> v = integerMember(m, kVoltage);
    if (!v || *v == 255)
        return std::nullopt;
    return std::clamp(*v, 1, 5);
}

QList<int> outagePayload(bool on, int volts)
{
    return { 0xFF, 0xFF, on ? 1 : 0, volts };
}

}
