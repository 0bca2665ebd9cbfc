/*
 * Builds the panel descriptor of the two-channel DC collector and the display values behind it.
 * The value functions take a channel number and go through shown(), which finds the catalogue
 * entry and gives NaN when there is nothing to show. The builders for charts, list, copied line,
 * mark dialog and CSV repeat the same steps for channels 1 and 2, and makeCoreFamily() gathers
 * their results. coreFamily() keeps the finished descriptor. Only the sign body bypasses the
 * scales and takes the stored fields.
 */
#include "controllers/panel/families/multi_channel_dc/multi_channel_dc_collect_panel_logic.h"

#include "controllers/panel/template/panel_core_family.h"
#include "controllers/panel/template/panel_csv.h"
#include "controllers/panel/template/panel_sign.h"
#include "models/dc_measurements.h"
#include "models/device_model.h"
#include "translations/app_translations.h"
#include "utils/dc_format_util.h"
#include "utils/families/family_catalogue.h"
#include "utils/multi_channel_dc_format_util.h"

#include <QDateTime>

#include <nlohmann/json.hpp>

namespace MultiChannelDCCollect
{

const DeviceFamily& catalogueFamily()
{
    return FamilyCatalogue::forModel(QStringLiteral("D7"));
}

namespace
{

// The catalogue lives as long as the process: its entries can be kept.
double shown(const MultiChannelDCMeasurement& m, const char* key, int channel)
{
    // The channel number ends the catalogue key: "voltage" and 2 make "voltage_2".
    const QString k = QString::fromLatin1(key) + QLatin1Char('_') + QString::number(channel);
    const FamilyQuantity* q = catalogueFamily().quantity(k);
    // A key the catalogue lacks and a reading without the value both end as NaN, so callers have
    // one case to handle.
    return q ? q->display(m).value_or(qQNaN()) : qQNaN();
}

const MultiChannelDCMeasurement& d7(const MeasurementModel& m)
{
    // The cast is unchecked; readings must have passed the accepts test in makeCoreFamily().
    return static_cast<const MultiChannelDCMeasurement&>(m);
}

}

double volts(const MultiChannelDCMeasurement& m, int channel)
{
    // Channels count from 1, here and in the functions below, because the number goes into the
    // catalogue key as it is.
    return shown(m, "voltage", channel);
}
double amps(const MultiChannelDCMeasurement& m, int channel)
{
    return shown(m, "current", channel);
}
double watts(const MultiChannelDCMeasurement& m, int channel)
{
    return shown(m, "power", channel);
}
double forwardKwh(const MultiChannelDCMeasurement& m, int channel)
{
    // In this descriptor the energies feed the CSV columns, not the list, the copied line or the
    // mark dialog.
    return shown(m, "forward_energy", channel);
}
double reverseKwh(const MultiChannelDCMeasurement& m, int channel)
{
    return shown(m, "reverse_energy", channel);
}

QString currentText(double amperes, const QString& glue)
{
    // The formatter returns its text in parts, and glue is what stands between them. The copied
    // line passes an empty glue to write them without a gap.
    return formatMultiChannelDCCurrent(amperes).join(glue);
}

QString powerText(double w, const QString& glue)
{
    return formatMultiChannelDCPower(w).join(glue);
}

namespace
{

using ChannelValue = double (*)(const MultiChannelDCMeasurement&, int);

PanelQuantity twoChannels(const char* key, const char* unit, ChannelValue value, quint32 argb1, quint32 argb2)
{
    const QString k = QString::fromLatin1(key);
    // The reference capture is sound because series is called only inside this function. The inner
    // lambda stays in the descriptor, so it copies value and channel.
    auto series = [&](int channel, quint32 argb) {
        // The two arg calls fill the places in turn: channel 2 of "current" gives the label key
        // "channel2_current_label".
        return PanelSeries { QStringLiteral("channel%1_%2_label").arg(channel).arg(k), argb,
            [value, channel](
                const MeasurementModel& m) -> std::optional<double> { return value(d7(m), channel); } };
    };
    // The quantity has no value function or visibility test of its own, hence the two empty
    // places; its values come from the two series. It takes the first channel's colour.
    return PanelQuantity { k, QString::fromLatin1(unit), argb1, {}, {},
        { series(1, argb1), series(2, argb2) } };
}

QList<PanelListColumn> listColumns()
{
    using Cell = std::function<QString(const MultiChannelDCMeasurement&)>;
    // Lets the columns below be written as functions of the typed reading. f is copied because the
    // returned lambda outlives this call.
    auto value = [](Cell f) {
        return [f](const MarkedMeasurement& e, const DeviceModel*) { return f(d7(*e.measurement)); };
    };
    QList<PanelListColumn> c;
    c << PanelListColumn { QStringLiteral("time"), 0.67, [](const MarkedMeasurement& e, const DeviceModel*) {
                              return e.measurement->timestamp.toString(QStringLiteral("HH:mm:ss"));
                          } };
    for (int ch = 1; ch <= 2; ++ch) {
        const QString n = QString::number(ch);
        // These column names are also the keys of the widths and unit suffixes in
        // addMobileRules(), so both places must change together. ch is captured by copy; a
        // reference would dangle once the loop is over.
        c << PanelListColumn { QStringLiteral("V%1(V)").arg(n), 0.67,
            value([ch](const MultiChannelDCMeasurement& m) {
                return formatMultiChannelDCVoltage(volts(m, ch));
            }) };
        c << PanelListColumn { QStringLiteral("I%1(A)").arg(n), 0.67,
            value([ch](const MultiChannelDCMeasurement& m) { return currentText(amps(m, ch)); }) };
        c << PanelListColumn { QStringLiteral("P%1(W)").arg(n), 0.67,
            value([ch](const MultiChannelDCMeasurement& m) { return powerText(watts(m, ch)); }) };
    }
    c << PanelListColumn { QStringLiteral("device_id"), 0.67,
        [](const MarkedMeasurement& e, const DeviceModel*) { return e.measurement->deviceId; } };
    // The device may be null, which leaves the name empty.
    c << PanelListColumn { QStringLiteral("device_name"), 1.0,
        [](const MarkedMeasurement&, const DeviceModel* d) { return d ? d->deviceName : QString(); } };
    c << PanelListColumn { QStringLiteral("remarks"), 1.2,
        [](const MarkedMeasurement& e, const DeviceModel*) { return e.note.value_or(QString()); } };
    return c;
}

QList<PanelCopyField> copyFields()
{
    QList<PanelCopyField> out;
    // Each pass adds three fields, so the line runs V1, I1, P1, V2, I2, P2. The voltage gets its
    // unit here, while currents and powers are taken as their helpers write them.
    for (int ch = 1; ch <= 2; ++ch)
        out << PanelCopyField { [ch](const MarkedMeasurement& e) {
            return QStringLiteral("V%1:").arg(ch) + formatMultiChannelDCVoltage(volts(d7(*e.measurement), ch))
                + QLatin1Char('V');
        } } << PanelCopyField { [ch](const MarkedMeasurement& e) {
            return QStringLiteral("I%1:").arg(ch) + currentText(amps(d7(*e.measurement), ch), QString());
        } } << PanelCopyField { [ch](const MarkedMeasurement& e) {
            return QStringLiteral("P%1:").arg(ch) + powerText(watts(d7(*e.measurement), ch), QString());
        } };
    return out;
}

QList<PanelSignField> signFields()
{
    using F = MultiChannelDCFields;
    // Binds a key of the sign body to a stored integer field, so no display scale or rounding
    // enters it.
    auto raw = [](const char* key, qint64 F::*field) {
        return PanelSign::member<MultiChannelDCMeasurement>(key, field);
    };
    // The keys of the currents begin with dca while the fields begin with dci. The key is the name
    // the sign body uses, so renaming a field must not carry over to it.
    return { raw("dcv1", &F::dcv1Value), raw("dca1", &F::dci1Value), raw("dcp1", &F::dcp1Value),
        raw("forward1", &F::dce1ForwardValue), raw("reverse1", &F::dce1ReverseValue),
        raw("dcv2", &F::dcv2Value), raw("dca2", &F::dci2Value), raw("dcp2", &F::dcp2Value),
        raw("forward2", &F::dce2ForwardValue), raw("reverse2", &F::dce2ReverseValue) };
}

QStringList markLines(const MeasurementModel& record)
{
    const auto& m = d7(record);
    QStringList lines;
    // Each channel adds exactly three lines, voltage, current and power. The lineGroup of 3 in
    // makeCoreFamily() relies on this.
    for (int ch = 1; ch <= 2; ++ch) {
        const QString n = QString::number(ch);
        lines << tr_(QStringLiteral("channel%1_voltage_label").arg(n)) + QStringLiteral(": ")
                + formatMultiChannelDCVoltage(volts(m, ch)) + QStringLiteral(" V");
        lines << tr_(QStringLiteral("channel%1_current_label").arg(n)) + QStringLiteral(": ")
                + currentText(amps(m, ch));
        lines << tr_(QStringLiteral("channel%1_power_label").arg(n)) + QStringLiteral(": ")
                + powerText(watts(m, ch));
    }
    return lines;
}

// Values of 1000 A or W and more stay in A and W.
QList<PanelCsvColumn> csvColumns()
{
    // Three leading columns, five for each of the two channels and two at the end make 15.
    QList<PanelCsvColumn> c { PanelCsv::time(), PanelCsv::deviceId(), PanelCsv::deviceName() };
    for (int ch = 1; ch <= 2; ++ch) {
        // Builds the column's key from channel and quantity: channel 1 and "power" give
        // "csv_ch1_power". v and ch are copied into the inner lambda, which lives on in the
        // column.
        auto value = [ch](const char* q, double (*v)(const MultiChannelDCMeasurement&, int), int decimals) {
            return PanelCsv::number(
                QStringLiteral("csv_ch%1_%2").arg(ch).arg(QLatin1String(q)), {},
                [v, ch](const MeasurementModel& m) { return v(d7(m), ch); }, decimals);
        };
        // The energies have 3 fixed decimals, while voltage, current and power pass kDecimalRule
        // instead of a number.
        c << value("voltage", volts, PanelCsv::kDecimalRule) << value("current", amps, PanelCsv::kDecimalRule)
          << value("power", watts, PanelCsv::kDecimalRule) << value("forward_energy", forwardKwh, 3)
          << value("reverse_energy", reverseKwh, 3);
    }
    return c << PanelCsv::marked() << PanelCsv::note("mark_content");
}

SamplingCommand samplingCommand()
{
    SamplingCommand s;
    s.command = 0x1101;
    s.trailingFF = 8; // the ranges and shunts stay as they are
    // The limits are in tenths of a second: 10 to 60000 is 1 to 6000 s, the range named by the key
    // of the range toast.
    s.minTenths = 10;
    s.maxTenths = 60000;
    s.replyTypes = { QStringLiteral("setAcquisitionFrequencyResult") };
    s.successToastKey = QStringLiteral("setting_success");
    s.timeoutToastKey = QStringLiteral("operation_timeout");
    s.rangeToastKey = QStringLiteral("out_of_range_1_6000_seconds");
    s.unitKey = QStringLiteral("seconds_unit");
    s.sliderSteps = 9; // 1-10 s by 1 s
    // The translations are looked up each time the title is asked for, not once when the
    // descriptor is built. One decimal is always written, so 3 seconds read as 3.0.
    s.title = [](double seconds) {
        return tr_("set_sampling_rate") + QStringLiteral("：") + QString::number(seconds, 'f', 1)
            + tr_("seconds");
    };
    return s;
}

// The phone: every column at a fixed width (the list scrolls sideways), the
// voltages with their unit, its own note label and copy toast; charts on the
// chart's automatic value range, the trackball in A or kA, W or kW.
void addMobileRules(PanelCoreFamily& f)
{
    // A reference, so the changes land in f itself.
    PanelPlatformRules& m = f.mobile;
    m.listEmptyKey = QStringLiteral("no_data_ellipsis");
    m.listColumnWidths = { { QStringLiteral("time"), 65 }, { QStringLiteral("V1(V)"), 80 },
        { QStringLiteral("I1(A)"), 80 }, { QStringLiteral("P1(W)"), 90 }, { QStringLiteral("V2(V)"), 80 },
        { QStringLiteral("I2(A)"), 80 }, { QStringLiteral("P2(W)"), 90 }, { QStringLiteral("device_id"), 95 },
        { QStringLiteral("device_name"), 140 }, { QStringLiteral("remarks"), 200 } };
    // The fixed widths above add up to 1000, which is less than this minimum.
    m.listMinWidth = 1200;
    m.listHeaderKeys = { { QStringLiteral("remarks"), QStringLiteral("remark_info") } };
    // Only the voltage cells get a suffix, because listColumns() formats them without a unit.
    m.listCellSuffixes = { { QStringLiteral("V1(V)"), QStringLiteral(" V") },
        { QStringLiteral("V2(V)"), QStringLiteral(" V") } };
    m.copyToastKey = QStringLiteral("record_copied");
    m.copyNoteKey = QStringLiteral("remark_info");
    m.markNoteKey = QStringLiteral("remark_info");
    // The file sheet's and save dialog's failures in words of their own
    // before the error, "File shared successfully", "File deleted"; a save
    // that failed says "save_fail".
    m.fileTexts = PanelFileTexts::colonTexts();
    m.exportFailKey = QStringLiteral("save_fail");
    m.saveDialogDesktopBox = true;
    m.chartValueWindow = false;
    // quantity is the index into f.quantities: 0 voltage, 1 current, 2 power. The formatter picks
    // its text by the same index, so reordering the quantities means adapting it too.
    f.chartValues = [](int quantity, const std::vector<MarkedMeasurement>&) {
        return PanelChartValues { {}, -1,
            [quantity](double v) { return formatMultiChannelDCValueByChannel(quantity, v); } };
    };
}

PanelCoreFamily makeCoreFamily()
{
    PanelCoreFamily f;
    f.name = QStringLiteral("two-channel DC collector");
    f.modelCodes = { QStringLiteral("D7") };
    f.categoryKey = QStringLiteral("dc_collection");
    f.guardToastKey = QStringLiteral("share_permission_not_controllable");
    f.clearToastKey = QStringLiteral("local_data_cleared");
    // The phone's frame: "1.0S" and the share-expiry line without its colon.
    f.mobile.frame.intervalUnitSpaced = false;
    f.mobile.frame.shareExpiryKey = QStringLiteral("share_expire_date");
    // The phone writes each interval the device reports to the debug log.
    f.mobile.logsIntervalReport = true;
    // The phone's three charts stand 8 apart.
    f.mobile.chartGap = 8;
    // Guards the unchecked cast in d7(): readings of another type are turned away here.
    f.accepts = [](const MeasurementModel& m) {
        return dynamic_cast<const MultiChannelDCMeasurement*>(&m) != nullptr;
    };
    // The two colours belong to channel 1 and channel 2, in that order.
    f.quantities = {
        twoChannels("voltage", "V", volts, 0xFF2196F3, 0xFFFF9800),
        twoChannels("current", "A", amps, 0xFFE68021, 0xFFE91E63),
        twoChannels("power", "W", watts, 0xFF4D96B3, 0xFF34E961),
    };
    f.openCommands = { PanelCommand { 0x1103, {} }, PanelCommand { 0x0A03, {} } };
    f.thinning = PanelThinning { .maxPoints = 500, .padded = false, .fixedSlots = false };
    // The four names run forward then reverse for channel 1, then the same for channel 2, as in
    // the sign body and the CSV.
    f.dailyEnergy = PanelDailyEnergy { QStringLiteral("/v2/dccj-multi/daily-energy"), QStringLiteral("D7"),
        { QStringLiteral("forward1_energy"), QStringLiteral("reverse1_energy"),
            QStringLiteral("forward2_energy"), QStringLiteral("reverse2_energy") },
        1000 };
    f.listFitsWidth = true;
    // The columns are the same whatever the view settings say, so all three arguments are ignored.
    f.listColumns = [](const DeviceSettings&, const std::vector<MarkedMeasurement>&,
                        const MeasuringPanelBase*) { return listColumns(); };
    f.copyLine.fields = copyFields();
    f.copyLine.noteKey = QStringLiteral("remarks");
    f.limitsRoute = QStringLiteral("/set_exceed_limits");
    f.signEndpoint = QStringLiteral("/v2/dccj-multi/sign");
    f.signFields = signFields();
    // When no reason is given, the text ends after the colon.
    f.signRefusalToast = [](const std::optional<QString>& reason) {
        return tr_("mark_success_db_fail") + QStringLiteral(": ") + reason.value_or(QString());
    };
    f.markDialogLines = [](const MeasurementModel& m, const DeviceSettings&) { return markLines(m); };
    f.marking.lineGroup = 3; // a channel's voltage, current and power
    f.csvColumns = csvColumns();
    f.textTintedSaveDialog = true;
    f.sampling = samplingCommand();
    // Sets single fields of f.mobile and leaves the frame, log and chart gap given above as they
    // are. Replacing the whole object there would lose them.
    addMobileRules(f);
    f.settingsItems = { PanelSettingsItem { QStringLiteral("set_voltage_current_range") },
        PanelSettingsItem { QStringLiteral("reset_total_energy") } };
    // The device's answer to an energy reset, while the page is open.
    f.settingsReplyToasts
        = { { QStringLiteral("zeroConfirmResult"), QStringLiteral("zero_energy_success") } };
    return f;
}

}

const PanelCoreFamily& coreFamily()
{
    // Built on the first call and kept until the program ends, so callers may hold on to the
    // reference.
    static const PanelCoreFamily f = makeCoreFamily();
    return f;
}

}
