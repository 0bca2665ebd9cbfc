#pragma once

#include "controllers/cloud_history/history_energy.h"
#include "controllers/cloud_history/history_records.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <utility>

class DeviceModel;

// What one device family changes in the cloud-history template. The
// controller, the page and its sections read everything family-specific from
// here; a family is this descriptor plus, at most, a row-mapper hook.

// One value column of the period answer, and the series it feeds.
struct HistoryValueColumn {
    QString name = {}; // column name in the answer ("dcv_value")
    QStringList fallbacks = {}; // other names the service has used for it
    double divisor = 1; // display value = cell ÷ divisor
    // Required: the query cannot be read without it (see missingColumn), and a
    // row without a cell for it, or with a null one, is skipped.
    // Optional: a missing column, a row too short for it or a null cell gives
    // missingValue (none: no point); the row is kept.
    enum class Need { Required, Optional } need = Need::Required;
    std::optional<double> missingValue = std::nullopt;
    // Values outside [validMin, validMax] give no point (none: no bound).
    std::optional<double> validMin = std::nullopt;
    std::optional<double> validMax = std::nullopt;

    // The series of this column.
    QString seriesLabel = {}; // fixed label of its points ("电压"), also the axis title
    QString toggleKey = {}; // translation key of its channel toggle or tab ("voltage")
    quint32 argb = 0xFF2196F3; // series colour
    QString unit = {}; // "V"
    // A chart series with its tab and statistics; the plotted columns come
    // first. Others (energy counters, VA, PF, Hz) feed only the table and CSV.
    bool plotted = true;
    // The statistics' texts of this series (none: the DC rule, formatDcValue).
    std::function<QString(double)> format = {};
};

// How the chart of a family is shown on the desktop.
struct HistoryChartSetup {
    // ChannelToggle: one series at a time, chosen by a segmented toggle (the
    // statistics keep a selected-channel copy); Legend: every series with a legend.
    enum class Header { ChannelToggle, Legend } header = Header::ChannelToggle;
    QString legendKey; // Legend: the text beside the dot ("voltage_v")
    // Automatic, or rounded out to multiples of 8 with 8 intervals.
    enum class ValueAxis { Automatic, MultiplesOf8 } valueAxis = ValueAxis::Automatic;
    // Whether the time axis ignores points at or after now + 24 h (the guard).
    bool xRangeGuard = true;
    // The short rule instead: the axis spans the points' bounds, one point (or
    // equal bounds) from now − 60 s to it, or to now when it is older.
    bool shortTimeRange = false;
    double maxZoom = 10; // the deepest zoom: the whole range ÷ this
    int entryAnimationMs = 0; // a new chart's lines draw in over this long
};

// One column of the record table.
struct HistoryTableColumn {
    QString key; // translation key of the header
    double relativeWidth = 1;
    std::function<QString(const HistoryRow&, const DeviceModel&)> cell;
    // Shown only while the newest row satisfies it (none: always shown).
    std::function<bool(const HistoryRow&)> shownWhen = {};
    // The header text (none: the translation of key).
    std::function<QString()> header = {};
};

// One column of the CSV file: its header (translated at the moment of saving)
// and its cell. Cells are written as given; a cell that may hold a comma,
// quote or line break quotes itself (CsvUtil).
// What every row of one export shares, encoded once: UTF-8, the device's
// texts already quoted by the CSV rule.
struct HistoryCsvContext {
    QByteArray deviceId;
    QByteArray deviceName;
    QByteArray yes; // a marked row
    QByteArray no;
};

struct HistoryCsvColumn {
    std::function<QString()> header;
    // Appends the row's cell as UTF-8, quoted by the CSV rule where it needs it.
    std::function<void(QByteArray&, const HistoryRow&, const HistoryCsvContext&)> write;
    // Whether this device's file has the column (none: every device's does).
    std::function<bool(const DeviceModel&)> keep = {};
};

// Toast texts of the e-mail export by result code.
struct HistoryEmailTexts {
    QString sentKey = QStringLiteral("sent_to_email_check"); // 0
    QString emptyRangeKey = QStringLiteral("no_data_in_time_range"); // 5026
    QString exportFailedKey = QStringLiteral("export_data_failed"); // 5027
};

// The energy tab after the quantity tabs: the oldest and newest counter
// readings of the query's rows and their difference, per counter column.
struct HistoryEnergyTab {
    QString labelKey = QStringLiteral("energy"); // the tab's text
    QList<int> counters; // value columns (HistoryRow::values) of the counters
    int decimals = 3;
    QString unit = QStringLiteral("kWh");
    quint32 argb = 0xFF06A713;
};

// A quantity tab of the chart and statistics: one series, or several drawn
// together on one value axis (the two channels of a collector).
struct HistoryQuantityTab {
    QString labelKey; // translation key of the tab ("voltage")
    QString icon; // before the text ("⚡ ")
    QList<int> series; // value columns (plotted ones), drawn in this order
    // Translation keys of the series' names in the legend, the tooltip and
    // the statistics ("channel_1_short"), one per series.
    QStringList seriesKeys;
};

struct HistoryFamily {
    QString name; // for diagnostics
    QStringList modelCodes;

    QString timeColumn = QStringLiteral("time");
    QString signColumn = QStringLiteral("sign");
    QList<HistoryValueColumn> values;
    // A required column (time, sign or a value) absent from the answer.
    enum class MissingColumn { QueryFailed, NoDataFound } missingColumn = MissingColumn::QueryFailed;
    // Rows shorter than this are skipped; 0: a row needs more cells than the
    // highest column position.
    int minCells = 0;
    // Further query parameters, sent after the template's own.
    std::function<QList<std::pair<QString, QString>>()> extraQueryParams;

    // The energy tab and the energy-by-time-range query that the query card's
    // "energy_by_time" box runs after each history query (none: neither).
    std::optional<HistoryEnergyTab> energyTab;
    std::optional<HistoryEnergyQuery> energyQuery;

    // The statistics card shows the selected tab's figures in one row of
    // large cards (the energy tab its counters), not a row per series.
    bool statisticsByTab = false;

    // The quantity tabs (none: one per plotted series, in column order).
    QList<HistoryQuantityTab> tabs;

    HistoryChartSetup chart;
    QList<HistoryTableColumn> tableColumns;
    // Below this width the table scrolls sideways (0: the template's rule),
    // plus the width of each shown column that has a shownWhen rule.
    int tableMinimumWidth = 0;
    QList<HistoryCsvColumn> csvColumns;
    HistoryEmailTexts email;

    bool owns(const QString& modelCode) const { return modelCodes.contains(modelCode); }
    // The tab of the energy, after the quantity tabs; -1 without one.
    int energyTabIndex() const { return energyTab ? tabCount() : -1; }
    // The quantity tabs before the energy tab.
    int tabCount() const { return tabs.isEmpty() ? seriesCount() : int(tabs.size()); }
    // The series a quantity tab draws (none for the energy tab or past the end).
    QList<int> tabSeries(int tab) const
    {
        if (tab < 0 || tab >= tabCount())
            return {};
        return tabs.isEmpty() ? QList<int> { tab } : tabs[tab].series;
    }
    // The plotted columns: values[0 .. seriesCount()).
    int seriesCount() const
    {
        int n = 0;
        while (n < values.size() && values[n].plotted)
            ++n;
        return n;
    }
    bool hasChannelToggle() const { return chart.header == HistoryChartSetup::Header::ChannelToggle; }
};

// The two families of the DC and single-voltage collectors.
const HistoryFamily& dcCollectHistoryFamily(); // D4, D5, D6
const HistoryFamily& singleVoltageHistoryFamily(); // D3, A3
const HistoryFamily& singlePhaseACHistoryFamily(); // A6, A7
const HistoryFamily& multiChannelDCHistoryFamily(); // D7
