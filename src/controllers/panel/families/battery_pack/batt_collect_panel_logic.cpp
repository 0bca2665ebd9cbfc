#include "controllers/panel/families/battery_pack/batt_collect_panel_logic.h"

#include "controllers/device_controller.h"
#include "controllers/panel/template/measuring_panel_base.h"
#include "controllers/panel/template/panel_core_family.h"
#include "controllers/panel/template/panel_csv.h"
#include "controllers/panel/template/panel_sign.h"
#include "models/dc_measurements.h"
#include "models/device_model.h"
#include "models/exceed_limit.h"
#include "platform/registry.h"
#include "translations/app_translations.h"
#include "utils/families/family_catalogue.h"

#include <QDateTime>

#include <nlohmann/json.hpp>

#include <cmath>

namespace BattCollect
{

QString formatVoltage(double volts)
{
    return QString::number(volts, 'f', std::abs(volts) >= 10 ? 2 : 3);
}

int liveCells(const BatteryVoltageMeasurement& m)
{
    return int(std::clamp<qint64>(m.cellCount, 0, std::min<qint64>(32, m.cellVoltageRaw.size())));
}

std::optional<QString> temperatureText(qint64 raw)
{
    if (raw == BatteryVoltageFields::kNoSensor)
        return std::nullopt;
    return QString::number(double(raw) / 10.0, 'f', 1);
}

CellStatistics cellStatistics(const BatteryVoltageMeasurement& m)
{
    CellStatistics s;
    s.count = int(m.cellCount);
    const int n = liveCells(m);
    if (n == 0)
        return s;
    const QList<double> cells = m.cellVoltages();
    s.max = s.min = cells[0];
    s.maxCell = s.minCell = 1;
    // Strict comparisons: a tie keeps the lower cell number.
    for (int i = 1; i < n; ++i) {
        if (cells[i] > s.max) {
            s.max = cells[i];
            s.maxCell = i + 1;
        }
        if (cells[i] < s.min) {
            s.min = cells[i];
            s.minCell = i + 1;
        }
    }
    s.diff = s.max - s.min;
    return s;
}

const BatteryVoltageMeasurement* battery(const MeasurementModel* m)
{
    return dynamic_cast<const BatteryVoltageMeasurement*>(m);
}

namespace
{

const DeviceFamily& catalogue()
{
    return FamilyCatalogue::forModel(QStringLiteral("D8"));
}

// The pack's limit channels, as the catalogue names them.
const LimitChannel& channel(const char* key)
{
    return *catalogue().channelByKey(QString::fromLatin1(key));
}

// A display value of the reading: raw / the catalogue's scale.
double displayed(const BatteryVoltageMeasurement& m, const LimitChannel& c)
{
    return catalogue().quantity(c.quantity)->display(m).value_or(qQNaN());
}

// Over or under one channel's limits (in the value's unit), equality never.
std::optional<BattExceedItem> exceed(const ExceedLimitChannel& stored, double value, const LimitChannel& c)
{
    const double factor = catalogue().factor(c.exceedFun);
    const double upper = double(stored.exceedUpperValue) / factor;
    const double lower = double(stored.exceedLowerValue) / factor;
    const bool over = stored.exceedUpperB && value > upper;
    const bool under = stored.exceedLowerB && value < lower;
    if (!over && !under)
        return std::nullopt;
    return BattExceedItem { c.name, over, under ? lower : upper, c.unit, std::nullopt, value };
}

}

QList<BattExceedItem> computeBattExceedInfos(
    const DeviceModel& limitRecord, const BatteryVoltageMeasurement* m)
{
    QList<BattExceedItem> out;
    if (!limitRecord.deviceOnline || !limitRecord.exceedLimitV2 || !m)
        return out;
    const LimitChannel& total = channel("total_voltage");
    const LimitChannel& cell = channel("single_cell_voltage");
    const LimitChannel& current = channel("current");
    for (const ExceedLimitChannel& c : limitRecord.exceedLimitV2->channels) {
        const QString key = catalogue().normalizeChannelName(c.channelName);
        if (key == total.key) {
            if (auto item = exceed(c, displayed(*m, total), total))
                out.append(*item);
        } else if (key == cell.key) {
            const QList<double> cells = m->cellVoltages();
            const int n = liveCells(*m);
            for (int i = 0; i < n; ++i) {
                if (auto item = exceed(c, cells[i], cell)) {
                    item->cellIndex = i + 1;
                    out.append(*item);
                }
            }
        } else if (key == current.key) {
            if (auto item = exceed(c, displayed(*m, current), current))
                out.append(*item);
        }
    }
    return out;
}

BattAlarmView alarmView(const QList<BattExceedItem>& items)
{
    BattAlarmView v;
    for (const BattExceedItem& item : items) {
        if (item.name == channel("total_voltage").name && !v.totalVoltage)
            v.totalVoltage = item;
        else if (item.name == channel("current").name && !v.current)
            v.current = item;
        else if (item.name == channel("single_cell_voltage").name && item.cellIndex)
            v.cells.insert(*item.cellIndex, item);
    }
    return v;
}

BattLimitLines limitLines(const std::optional<ExceedLimitV2>& limits, BattQuantity quantity)
{
    BattLimitLines lines;
    if (!limits || quantity == Temperatures)
        return lines;
    const LimitChannel& ch = quantity == TotalVoltage ? channel("total_voltage") : channel("current");
    const double factor = catalogue().factor(ch.exceedFun);
    // Only the stored Chinese name or the key count here, not their translations.
    for (const ExceedLimitChannel& c : limits->channels) {
        if (c.channelName != ch.key && c.channelName != ch.name)
            continue;
        lines.upper
            = c.exceedUpperB ? std::optional<double>(double(c.exceedUpperValue) / factor) : std::nullopt;
        lines.lower
            = c.exceedLowerB ? std::optional<double>(double(c.exceedLowerValue) / factor) : std::nullopt;
    }
    return lines;
}

DeviceModel limitRecord(const DeviceModel& device)
{
    if (auto* devices = Registry::instance().find<DeviceController>())
        for (const DeviceModel& d : devices->getDevicesForView())
            if (d.deviceId == device.deviceId)
                return d;
    return device;
}

namespace
{

const BatteryVoltageMeasurement& batt(const MeasurementModel& m)
{
    return static_cast<const BatteryVoltageMeasurement&>(m);
}

QString fixed(double v, int decimals)
{
    return QString::number(v, 'f', decimals);
}

QString temperatureOrDash(qint64 raw)
{
    return temperatureText(raw).value_or(QStringLiteral("--"));
}

// The decimals of the list's and the clipboard's voltages and current: the
// phone shows one more.
int listDecimals(PanelPlatform platform)
{
    return platform == PanelPlatform::Mobile ? 3 : 2;
}

// A cell's text in the list and the clipboard: its voltage while the cell is
// live in that reading, else "--".
QString cellText(const BatteryVoltageMeasurement& m, int cell, int decimals)
{
    return cell <= liveCells(m) ? fixed(m.cellVoltages()[cell - 1], decimals) : QStringLiteral("--");
}

QString twoDigits(int n)
{
    return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}

QString cellHeader(int n)
{
    return trParams(QStringLiteral("cell_number"), { { QStringLiteral("index"), twoDigits(n) } });
}

// The cell columns of the list: as many as the newest buffered reading has
// live cells when the columns are made, 32 when it reports none or too many.
int cellColumns(const std::vector<MarkedMeasurement>& rows, const MeasuringPanelBase* core)
{
    const MarkedMeasurement* newest = nullptr;
    if (core && !core->measurements().empty())
        newest = &core->measurements().back();
    else if (!rows.empty())
        newest = &rows.front();
    const qint64 n = newest ? batt(*newest->measurement).cellCount : 0;
    return n < 1 || n > 32 ? 32 : int(n);
}

// The list's widths, desktop pixels or the phone's design units: time, the
// four pack values, each cell, the device's id and name, the note.
struct ListWidths {
    int time, value, cell, id, name, note;
};

ListWidths listWidths(PanelPlatform platform)
{
    return platform == PanelPlatform::Mobile ? ListWidths { 65, 80, 52, 95, 140, 200 }
                                             : ListWidths { 70, 85, 55, 100, 120, 150 };
}

QString cellColumnKey(int n)
{
    return QStringLiteral("cell_") + twoDigits(n);
}

QList<PanelListColumn> listColumns(int cells, PanelPlatform platform)
{
    using E = const MarkedMeasurement&;
    using D = const DeviceModel*;
    const ListWidths w = listWidths(platform);
    const int d = listDecimals(platform);
    auto column = [](const char* key, int width, std::function<QString(E, D)> cell) {
        PanelListColumn c { QString::fromLatin1(key), 1.0, std::move(cell) };
        c.fixedWidth = width;
        return c;
    };
    QList<PanelListColumn> out {
        column("time", w.time,
            [](E e, D) { return e.measurement->timestamp.toString(QStringLiteral("HH:mm:ss")); }),
        column("total_voltage_v", w.value,
            [d](E e, D) { return fixed(double(batt(*e.measurement).totalVoltageRaw) / 100.0, d); }),
        column("current_a", w.value,
            [d](E e, D) { return fixed(double(batt(*e.measurement).currentRaw) / 100.0, d); }),
        column("temperature1_c", w.value,
            [](E e, D) { return temperatureOrDash(batt(*e.measurement).temp1Raw); }),
        column("temperature2_c", w.value,
            [](E e, D) { return temperatureOrDash(batt(*e.measurement).temp2Raw); }),
    };
    for (int n = 1; n <= cells; ++n) {
        PanelListColumn c
            = column("cell_number", w.cell, [n, d](E e, D) { return cellText(batt(*e.measurement), n, d); });
        c.key = cellColumnKey(n);
        c.headerText = cellHeader(n);
        c.smallerType = true;
        out.append(std::move(c));
    }
    out << column("device_id", w.id, [](E e, D) { return e.measurement->deviceId; })
        << column("device_name", w.name, [](E, D d) { return d ? d->deviceName : QString(); })
        << column("remarks", w.note, [](E e, D) { return e.note.value_or(QString()); });
    return out;
}

// The clipboard's values: the pack's and the live cells' with each
// platform's decimals, the temperatures with one.
QList<PanelCopyField> copyFields()
{
    using M = const BatteryVoltageMeasurement&;
    using Text = std::function<QString(M, int decimals)>;
    auto field = [](Text text) {
        PanelCopyField f { [text](const MarkedMeasurement& e) {
            return text(batt(*e.measurement), listDecimals(PanelPlatform::Desktop));
        } };
        f.mobileText = [text](const MarkedMeasurement& e) {
            return text(batt(*e.measurement), listDecimals(PanelPlatform::Mobile));
        };
        return f;
    };
    return { field([](M m, int d) {
                return QStringLiteral("总电压:") + fixed(double(m.totalVoltageRaw) / 100.0, d)
                    + QLatin1Char('V');
            }),
        field([](M m, int d) {
            return QStringLiteral("电流:") + fixed(double(m.currentRaw) / 100.0, d) + QLatin1Char('A');
        }),
        field([](M m, int) {
            return QStringLiteral("温度1:") + temperatureOrDash(m.temp1Raw) + QStringLiteral("°C");
        }),
        field([](M m, int) {
            return QStringLiteral("温度2:") + temperatureOrDash(m.temp2Raw) + QStringLiteral("°C");
        }),
        field([](M m, int d) {
            QStringList cells;
            const QList<double> volts = m.cellVoltages();
            for (int i = 0; i < liveCells(m); ++i)
                cells << fixed(volts[i], d);
            return QStringLiteral("单串电压:") + cells.join(QLatin1Char(',')) + QLatin1Char('V');
        }) };
}

// The phone's panel: every column at its own width (32 cells always), three
// charts of straight segments on the data's own range, the temperature
// chart kept to say "no_data" while no sensor is connected, the current in
// red, a legend under every chart, and full screen left in portrait.
PanelPlatformRules mobileRules()
{
    PanelPlatformRules r = PanelPlatformRules::mobileDefaults();
    const ListWidths w = listWidths(PanelPlatform::Mobile);
    r.listColumnWidths = { { QStringLiteral("time"), w.time }, { QStringLiteral("total_voltage_v"), w.value },
        { QStringLiteral("current_a"), w.value }, { QStringLiteral("temperature1_c"), w.value },
        { QStringLiteral("temperature2_c"), w.value }, { QStringLiteral("device_id"), w.id },
        { QStringLiteral("device_name"), w.name }, { QStringLiteral("remarks"), w.note } };
    for (int n = 1; n <= 32; ++n)
        r.listColumnWidths.insert(cellColumnKey(n), w.cell);
    r.listMinWidth = 3000;
    r.chartValueWindow = false;
    r.chartStraightLines = true;
    r.chartGap = 8;
    r.chartKeepsEmpty = true;
    r.chartThinsToWidth = true;
    r.chartSeriesArgb = { { QStringLiteral("current"), 0xFFF44336 } };
    r.chartLegend = true;
    r.fullscreenExitKeepsPortrait = true;
    // The buttons 16 apart down and 8 across; the interval item as the
    // desktop's ("1.0s").
    r.buttonRowGap = 16;
    r.buttonColumnsHug = true;
    r.frame.intervalUnitKey = QStringLiteral("seconds_unit");
    r.frame.intervalUnitSpaced = false;
    return r;
}

// The 32 cells (0 past the live ones), then the pack's raw counts.
QList<PanelSignField> signFields()
{
    QList<PanelSignField> out;
    for (int n = 1; n <= 32; ++n)
        out << PanelSignField { "djdy" + std::to_string(n), [n](const MeasurementModel& reading) {
                                   const BatteryVoltageMeasurement& m = batt(reading);
                                   const bool live = n <= m.cellCount && n <= m.cellVoltageRaw.size();
                                   return nlohmann::ordered_json(live ? m.cellVoltageRaw[n - 1] : qint64(0));
                               } };
    using F = BatteryVoltageFields;
    auto raw = [](const char* key, qint64 F::*field) {
        return PanelSign::member<BatteryVoltageMeasurement>(key, field);
    };
    return out << raw("zdy", &F::totalVoltageRaw) << raw("dianliu", &F::currentRaw)
               << raw("wendu1", &F::temp1Raw) << raw("wendu2", &F::temp2Raw);
}

QStringList markDialogLines(const MeasurementModel& reading)
{
    const BatteryVoltageMeasurement& m = batt(reading);
    auto line = [](const char* key, const QString& value, const char* unit) {
        return tr_(key) + QStringLiteral(": ") + value + QLatin1Char(' ') + QString::fromUtf8(unit);
    };
    QStringList out { line("total_voltage", fixed(double(m.totalVoltageRaw) / 100.0, 3), "V"),
        line("current", fixed(double(m.currentRaw) / 100.0, 3), "A"),
        line("temperature1", temperatureOrDash(m.temp1Raw), "°C"),
        line("temperature2", temperatureOrDash(m.temp2Raw), "°C"),
        trParams(QStringLiteral("cell_voltage_count"),
            { { QStringLiteral("count"), QString::number(m.cellCount) } }) };
    // The cells flow four to a line.
    const QList<double> volts = m.cellVoltages();
    const int n = int(std::clamp<qint64>(m.cellCount, 0, volts.size()));
    QStringList row;
    for (int i = 0; i < n; ++i) {
        row << trParams(QStringLiteral("cell_voltage_value"),
            { { QStringLiteral("index"), twoDigits(i + 1) },
                { QStringLiteral("value"), fixed(volts[i], 3) } });
        if (row.size() == 4 || i + 1 == n) {
            out << row.join(QStringLiteral("    "));
            row.clear();
        }
    }
    return out;
}

// The CSV's temperature: one decimal inside −100 … 500 ℃, else (and for a
// sensor that is not connected) the text of "disconnected".
QString csvTemperature(qint64 raw)
{
    if (raw == BatteryVoltageFields::kNoSensor)
        return tr_("disconnected");
    const double t = double(raw) / 10.0;
    return t >= -100 && t <= 500 ? fixed(t, 1) : tr_("disconnected");
}

QList<PanelCsvColumn> csvColumns()
{
    auto pack = [](const char* key, qint64 BatteryVoltageFields::*raw) {
        return PanelCsv::number(
            key, {}, [raw](const MeasurementModel& m) { return double(batt(m).*raw) / 100.0; }, 3);
    };
    auto temperature = [](const char* key, qint64 BatteryVoltageFields::*raw) {
        return PanelCsv::plain(key, [raw](const MarkedMeasurement& e, const DeviceModel&) {
            return csvTemperature(batt(*e.measurement).*raw);
        });
    };
    QList<PanelCsvColumn> c { PanelCsv::time(), PanelCsv::deviceId(), PanelCsv::deviceName(),
        pack("total_voltage_v", &BatteryVoltageFields::totalVoltageRaw),
        pack("total_current_a", &BatteryVoltageFields::currentRaw),
        temperature("temperature1_c", &BatteryVoltageFields::temp1Raw),
        temperature("temperature2_c", &BatteryVoltageFields::temp2Raw) };
    for (int n = 1; n <= 32; ++n) {
        PanelCsvColumn cell = PanelCsv::plain({}, [n](const MarkedMeasurement& e, const DeviceModel&) {
            const BatteryVoltageMeasurement& m = batt(*e.measurement);
            return n <= liveCells(m) ? fixed(m.cellVoltages()[n - 1], 3) : QStringLiteral("--");
        });
        cell.headerText = [n] { return cellHeader(n); };
        c << cell;
    }
    return c << PanelCsv::marked() << PanelCsv::note("remarks");
}

PanelQuantity quantity(const char* key, const char* unit, quint32 argb, QList<PanelSeries> series)
{
    PanelQuantity q;
    q.key = QString::fromLatin1(key);
    q.unit = QString::fromUtf8(unit);
    q.argb = argb;
    q.group = std::move(series);
    return q;
}

PanelSeries series(const char* key, quint32 argb,
    std::function<std::optional<double>(const BatteryVoltageMeasurement&)> value)
{
    return PanelSeries { QString::fromLatin1(key), argb,
        [value = std::move(value)](const MeasurementModel& m) { return value(batt(m)); } };
}

// A temperature point only from a connected sensor.
std::optional<double> chartTemperature(qint64 raw)
{
    if (raw == BatteryVoltageFields::kNoSensor)
        return std::nullopt;
    return double(raw) / 10.0;
}

// The interval shares 0x1001 with the series count: [t hi, t lo, FF],
// t 10-60000; slider 1-10 s by 0.5 s, whole seconds typed.
SamplingCommand samplingCommand()
{
    SamplingCommand s;
    s.command = 0x1001;
    s.trailingFF = 1;
    s.successToastKey = QStringLiteral("set_success");
    s.rangeToastKey = QStringLiteral("out_of_range_1_6000");
    // "s" beside the typed entry on both page sets.
    s.mobileUnitKey = QStringLiteral("seconds_unit");
    return s;
}

PanelCoreFamily makeCoreFamily()
{
    PanelCoreFamily f;
    f.name = QStringLiteral("battery-pack collector");
    f.modelCodes = { QStringLiteral("D8") };
    f.categoryKey = QStringLiteral("battery_collection");
    f.accepts = [](const MeasurementModel& m) { return battery(&m) != nullptr; };
    f.quantities = {
        quantity("total_voltage", "V", 0xFF2196F3,
            { series("total_voltage", 0xFF2196F3,
                [](const BatteryVoltageMeasurement& m) { return double(m.totalVoltageRaw) / 100.0; }) }),
        quantity("current", "A", 0xFFFF9800,
            { series("current", 0xFFFF9800,
                [](const BatteryVoltageMeasurement& m) { return double(m.currentRaw) / 100.0; }) }),
        quantity("temperature", "°C", 0xFFFF9800,
            { series("temperature1", 0xFFFF9800,
                  [](const BatteryVoltageMeasurement& m) { return chartTemperature(m.temp1Raw); }),
                series("temperature2", 0xFF4CAF50,
                    [](const BatteryVoltageMeasurement& m) { return chartTemperature(m.temp2Raw); }) }),
    };
    f.openCommands = { PanelCommand { 0x1003, {} }, PanelCommand { 0x1006, {} } };
    // The phone always lists 32 cells; the desktop as many as the pack had
    // when its list first showed rows.
    f.listColumns = [](const DeviceSettings&, const std::vector<MarkedMeasurement>& rows,
                        const MeasuringPanelBase* core) {
        const PanelPlatform platform = core ? core->platform() : PanelPlatform::Desktop;
        return listColumns(platform == PanelPlatform::Mobile ? 32 : cellColumns(rows, core), platform);
    };
    f.listColumnsKept = true;
    f.copyLine.fields = copyFields();
    f.limitsRoute = QStringLiteral("/set_exceed_limits");
    f.signEndpoint = QStringLiteral("/v2/batt-meas/sign");
    f.signFields = signFields();
    f.signIdFromReading = true;
    f.markDialogLines = [](const MeasurementModel& m, const DeviceSettings&) { return markDialogLines(m); };
    f.markDialogBoldLine = 4; // the cell count over the cells' lines
    f.marking.multiLineNote = true;
    f.csvColumns = csvColumns();
    f.sampling = samplingCommand();
    f.settingsItems = { PanelSettingsItem { QStringLiteral("set_series_count") } };
    f.markWithoutNoteKey = QStringLiteral("mark_without_remark");
    // Every chart's values with one decimal (the trackball's).
    f.chartValues = [](int, const std::vector<MarkedMeasurement>&) { return PanelChartValues { {}, 1 }; };
    f.mobile = mobileRules();
    return f;
}

}

const PanelCoreFamily& coreFamily()
{
    static const PanelCoreFamily f = makeCoreFamily();
    return f;
}

}
