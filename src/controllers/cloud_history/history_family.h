#pragma once

#include "controllers/cloud_history/history_cell_group.h"
#include "controllers/cloud_history/history_energy.h"
#include "controllers/cloud_history/history_records.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <nlohmann/json_fwd.hpp>

#include <functional>
#include <optional>
#include <utility>
#include <vector>

class DeviceModel;

// What one device family changes in the cloud-history template. The
// controller, the page and its sections read everything family-specific from
// here; a family is this descriptor plus, at most, a row-mapper hook.

// One value column of the period answer, and the series it feeds.
struct HistoryValueColumn {
    QString name = {}; // column name in the answer ("dcv_value")
    QStringList fallbacks = {}; // other names the service has used for it
    double divisor = 1; // display value = cell ÷ divisor
    // Instead of the divisor: display value = cell × factor. The two differ in
    // the last bit (10075 × 0.001 rounds to 10.08, 10075 ÷ 1000 to 10.07).
    std::optional<double> factor = std::nullopt;
    // Required: the query cannot be read without it (see missingColumn), and a
    // row without a cell for it, or with a null one, is skipped.
    // Optional: a missing column, a row too short for it or a null cell gives
    // missingValue (none: no point); the row is kept.
    // Expected: the service always sends it; a missing column, or a row that
    // ends before it, makes the answer unreadable ("query_failed").
    enum class Need { Required, Optional, Expected } need = Need::Required;
    std::optional<double> missingValue = std::nullopt;
    // A null cell: by the need (a required column skips the row, an optional
    // one gives missingValue), read as 0, or no value (no point).
    enum class NullCell { ByNeed, Zero, NoValue } nullCell = NullCell::ByNeed;
    // A row holding a cell of this column that is not null writes this and
    // the raw cell to the readings' log, whether or not the row is then kept
    // (empty: nothing).
    QString logLead = {};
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
    // The texts of this series that depend on the result (a multimeter's
    // function scales and names the unit): statistics, the chart's value
    // labels and trackball, and the table's cells. Replaces format.
    std::function<QString(double, const HistoryResultContext&)> text = {};
    // The label of its points, and so the axis title, for a result (none:
    // seriesLabel); a row's own seriesLabels entry still comes first.
    std::function<QString(const HistoryResultContext&)> labelOf = {};
    // The rows carry the decimals of this series' values: its statistics take
    // those of the last row of the answer that has a value for it.
    bool rowDecimals = false;
    // Points and statistics take the value as its fixed-point text of this
    // many decimals reads back (ties away from zero: 23.25 plots as 23.3);
    // the rows, the table and the CSV keep it whole. None: as it is.
    std::optional<int> pointDecimals = std::nullopt;
    // The value axis's labels of this series' chart ("%.1f ℃"; empty: the
    // chart's own).
    QString axisLabelFormat = {};
    // After each of the statistics card's figures (" ℃"; the texts stay bare).
    QString statisticsSuffix = {};
    // The chart's unit is the unit of the newest row's reading of this
    // series (HistoryRow::seriesUnits), where the rows name their own; the
    // statistics of such a series, which mixes units, stay bare numbers.
    bool statisticsRowUnit = false;

    // The value as its points and statistics take it.
    double pointValue(double v) const;
    // A value's text for a result: text, else format, else formatDcValue.
    QString valueText(double v, const HistoryResultContext& result) const;

    // A display value that means the reading has none (no point).
    std::optional<double> noneValue = std::nullopt;
    // Whether a row must reach this column to be read. One that need not (an
    // optional column), yet lies past a row's end, makes the answer unreadable.
    bool countsTowardRowLength = true;
};

// How the chart of a family is shown on the desktop.
struct HistoryChartSetup {
    // ChannelToggle: one series at a time, chosen by a segmented toggle (the
    // statistics keep a selected-channel copy); Legend: every series with a legend.
    enum class Header { ChannelToggle, Legend } header = Header::ChannelToggle;
    int toggleFontPx = 13; // ChannelToggle: the segments' label size
    // ChannelToggle, desktop: the segments on one row in a strip beside the
    // title that scrolls sideways under a bar always shown (false: more than
    // four wrap onto further rows).
    bool toggleStrip = false;
    // The desktop chart has no ground of its own: the section's card shows
    // through it (false: it stands on the page's colour).
    bool transparentGround = false;
    int legendPx = 10; // the desktop chart's legend names
    // The desktop chart's line round its plot area, in the axis grey (0: none).
    double plotBorderWidth = 0;
    // The room between a chart's edges and its axes, desktop and phone (-1:
    // the chart's own).
    int chartMargin = -1;
    QString legendKey; // Legend: the text beside the dot ("voltage_v")
    // Legend: the text beside the dot for the headers' context (none: the
    // translated legendKey).
    std::function<QString(const HistoryResultContext&)> legendText = {};
    // Automatic, or rounded out to multiples of 8 with 8 intervals.
    enum class ValueAxis { Automatic, MultiplesOf8 } valueAxis = ValueAxis::Automatic;
    // Whether the time axis ignores points at or after now + 24 h (the guard).
    bool xRangeGuard = true;
    // The short rule instead: the axis spans the points' bounds, one point (or
    // equal bounds) from now − 60 s to it, or to now when it is older.
    bool shortTimeRange = false;
    double maxZoom = 10; // the deepest zoom: the whole range ÷ this
    int entryAnimationMs = 0; // a new chart's lines draw in over this long
    // A click on a legend entry hides its series (and shows it again).
    bool legendClickHides = false;
    // Marked readings drawn as dots of their own.
    bool markedDots = true;
    // A tab of several series writes their unit on the value axis's labels.
    bool valueUnitOnAxis = false;
    // The desktop toggle's icons by tab, the energy tab's included, where a
    // family gives its own (none, or past its end: a bolt, then waves).
    QStringList toggleIcons = {};
    // A lone series' axis title and tooltip name it by its translated toggle
    // key rather than its points' fixed label.
    bool titleByToggleKey = false;
    // The tooltip's border in the colour of the series it shows (none: the
    // chart's own).
    bool tooltipBorderBySeries = false;
};

// One chart of the phone's chart stack: the series it draws together on one
// value axis, its height and how it reads.
struct HistoryStackChart {
    QList<int> series; // value columns (plotted ones), drawn in this order
    // Their names in the legend and the tooltip, one per series: translation
    // keys, or texts that stay as they are in every language ("A相"); none,
    // or an empty one: the column's seriesLabel.
    QStringList seriesNames = {};
    // Their colours, one per series (none: the column's).
    QList<quint32> colours = {};
    // The value axis's title: the label of the first drawn series' points
    // ("电压"), a translated key ("total_voltage_label"), or none.
    enum class Title { None, ByPoints, ByKey } title = Title::None;
    QString titleKey = {};
    // Its height: this share of the view's height, or, with no share, this
    // many design units (the stack then scrolls when it is taller than the view).
    double heightShare = 0;
    int height = 0;
    // Automatic, or rounded out to multiples of 8 with 8 intervals.
    HistoryChartSetup::ValueAxis valueAxis = HistoryChartSetup::ValueAxis::Automatic;
    // The time axis. Shared: every chart of the stack from the stack's
    // earliest to its latest reading, the template's guard against a clock
    // far ahead mending it (one instant: now − 60 s to it; every reading
    // ahead and the latest a day or more: the chart's own). SharedAsIs: the
    // stack's bounds as they are (equal ones ± 60 s). Own: the chart's own
    // points by the short rule (one instant: now − 60 s to it).
    enum class XRange { Shared, SharedAsIs, Own } xRange = XRange::Shared;
    // The deepest zoom (none: the family's chart's).
    std::optional<double> maxZoom = std::nullopt;
    // A legend of the drawn series under the plot; a tap on an entry hides
    // its series (and shows it again) where legendClickHides says so.
    bool legend = false;
    bool legendClickHides = false;
    // PerPoint: "<title>: <value>" and the time; Grouped: the time, then a
    // line per series at the position (several series are always grouped).
    enum class Tooltip { PerPoint, Grouped } tooltip = Tooltip::PerPoint;
    // The tooltip's border in the chart's first colour (none: the chart's blue).
    bool tooltipBorderBySeries = false;
    // After each tooltip value, the translation of this key ("unit_c"; none:
    // the value text as the column writes it).
    QString unitKey = {};
    // The tooltip's values with this many decimals (-1: as the column writes
    // them), and fixed words before its time, the same in every language
    // (none: the translated "time" label).
    int decimals = -1;
    QString timeLead = {};
    // Whether the chart names its unit, after its title or on each label of
    // an untitled axis (false: the title and the labels bare, the tooltip
    // alone naming the unit).
    bool namesUnit = true;
    // A grouped tooltip's time line at weight 500 over its bold values (false:
    // every line bold), and the room inside its box (0: the chart's own).
    bool timeMedium = false;
    int tooltipInset = 0;
    // Marked readings drawn as dots on the first this many series (-1: all).
    int dotSeries = -1;
    // The tooltip writes the value by the DC rule (formatDcValue) and the
    // value axis labels its own numbers, whatever texts the column writes
    // elsewhere (a converted value's record decimals).
    bool dcValueTexts = false;
    // A chart without points says so by its first series' name before
    // "no_data" ("Temperature" "No data"), rather than "no_data" alone.
    bool emptyNamesSeries = false;
};

// How the phone's history page lays a family out (sizes in design units of
// the 375 × 812 screen). The page, its controls and its sections are the
// template's; only these differ by family.
struct HistoryMobileSetup {
    // The fourth row: the display controls over the chart or the list.
    int fourthRowHeight = 600;
    // Spread: the five controls evenly across the bar. Grouped: the files and
    // save at the left, the chart/list toggle in the middle, back to the top
    // and full screen at the right (as the full-screen bar always is).
    enum class Controls { Spread, Grouped } controls = Controls::Spread;
    // The normal bar's chart/list toggle: its labels' size and each
    // segment's least width (0: as wide as its label).
    int toggleTextPt = 12;
    int toggleMinWidth = 0;
    // The daily record chart: its height, and how far a column's count
    // stands above the column's top.
    int dailyChartHeight = 100;
    int dailyLabelLift = 10;
    // The days spread over the screen less 24 units when they would take
    // less (otherwise 50 units a day, a few days at the strip's left).
    bool dailySpansScreen = false;
    // The device information's five lines: their one size, in design units.
    int infoPt = 12;
    // The fixed words before the file's name in the line that the save
    // dialog's share sends, the same in every language (none: the
    // translated share line). The file sheet keeps the translated one.
    QString savedShareLead = {};
    // The fixed words before the error of a failed share from the save
    // dialog (none: the translated "share_failed").
    QString savedShareFailedLead = {};
    // The chart segment as a stack of charts, top to bottom, all of them
    // drawn at once (none: the template's one chart with its tabs), and the
    // space between two of them.
    QList<HistoryStackChart> stack = {};
    int stackGap = 0;
    // The space above and below each chart's card, in design units.
    int stackCardMargin = 5;

    // The record list of the phone: no header line of its own (the control
    // bar carries its actions), fixed widths in design units by column of
    // the family's table (none: the columns' own widths), 8 units between
    // columns and at either edge, nothing cut with an ellipsis. Below
    // minimumWidth it scrolls sideways, the last column taking what the
    // others leave of it.
    struct Table {
        QList<int> widths = {};
        int minimumWidth = 1100;
        std::pair<double, double> stripes { 0.10, 0.20 };
        // The last column's header key where the phone names it otherwise.
        QString lastKey = {};
        // The list's panel without a margin, at least minimumWidth wide and
        // scrolled sideways as a whole, at the left; otherwise 16 units in,
        // the table scrolling sideways inside it.
        bool bare = false;
    };
    Table table = {};

    // The family's own statistics card: the count and a row of tabs over the
    // selected tab's table (HistoryStatisticsRows::table), the energy tabs'
    // column chart under their table (none: the shared card).
    struct Statistics {
        // The header's width: the count's share and the tabs' share.
        int countShare = 2;
        int tabsShare = 3;
        // Each tab's width in design units (none: equal shares).
        QList<int> tabWidths = {};
        // Fixed tab texts by tab, the same in every language (an empty or
        // missing one: the tab's translated key).
        QStringList tabTexts = {};
        // A quantity tab's row labels by the series' place in it ("1", "2";
        // "A", "B", "C", "N"); none: a lone series' table, no label column.
        QStringList rowLabels = {};
        // Fixed texts of the energy table's headers (none: "start_energy",
        // "end_energy", "accumulated").
        QStringList energyHeaders = {};
        // The label column against a value column: quantity and energy tables.
        double labelShare = 0.35;
        double energyLabelShare = 0.8;
        // The energy chart: design units per entry, and its height.
        int energyEntryWidth = 200;
        int energyChartHeight = 120;
        // Its columns' share of their slot, their texts' size in design
        // units (0: the size the desktop's columns take), and the opacity of
        // the theme's text colour its categories take (0: as dark as they
        // need to read).
        double energyColumnShare = 0.6;
        int energyLabelPt = 0;
        double energyCategoryOpacity = 0;
        // Whether the energy table's figures carry their unit (false: the
        // bare number, the tab naming the unit).
        bool energyUnits = true;
        // Whether the quantity tables' figures carry their series' unit
        // (false: the numbers as the controller forms them).
        bool figureUnits = true;
        // The energy chart's column labels as whole numbers (false: as the
        // table's figures), and whether its value axis is drawn.
        bool energyWholeLabels = false;
        bool energyValueAxis = true;
        // The one quantity tab's series are the card's tabs, chosen on the
        // card alone: the chart keeps drawing all of them.
        bool seriesTabs = false;
        // The count is the number of points of the selected tab's series
        // (false: the family's count, as the desktop's card has it).
        bool countsSelectedSeries = false;
        // A figure's size, the size of the time under it and the space
        // between the two, in design units.
        int figurePt = 12;
        int timePt = 9;
        int timeGap = 0;
    };
    std::optional<Statistics> statistics = std::nullopt;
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
    // Where the cell or header follows the result (a multimeter's function)
    // rather than the device: these instead of cell and header. The header
    // takes the headers' context (CloudHistoryController::headerContext).
    std::function<QString(const HistoryRow&, const HistoryResultContext&)> resultCell = {};
    std::function<QString(const HistoryResultContext&)> resultHeader = {};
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
    QByteArray disconnected; // a reading of a probe that is not connected
    HistoryResultContext result; // of the rows written
};

struct HistoryCsvColumn {
    std::function<QString()> header;
    // Appends the row's cell as UTF-8, quoted by the CSV rule where it needs it.
    std::function<void(QByteArray&, const HistoryRow&, const HistoryCsvContext&)> write;
    // Whether this device's file has the column (none: every device's does).
    std::function<bool(const DeviceModel&)> keep = {};
    // A header that names the result's option (its function, its unit):
    // this instead of header.
    std::function<QString(const HistoryResultContext&)> resultHeader = {};
};

// A choice that every query and e-mail sends along (a multimeter's measuring
// function): the query card's first row. Picking one queries nothing; the
// shown result keeps the option its query sent.
struct HistoryQueryOption {
    struct Entry {
        int code = 0;
        QString label; // shown as it stands, in every language
    };
    QString labelKey = QStringLiteral("gear_colon");
    QList<Entry> entries;
    int initial = 1;
};

// Toast texts of the e-mail export by result code.
struct HistoryEmailTexts {
    QString sentKey = QStringLiteral("sent_to_email_check"); // 0
    QString emptyRangeKey = QStringLiteral("no_data_in_time_range"); // 5026
    QString exportFailedKey = QStringLiteral("export_data_failed"); // 5027
    QString sendingKey = QStringLiteral("exporting"); // while the request is under way
    // A request that got no answer writes "请求错误: " and the error.
    bool logRequestError = true;
};

// The energy tab after the quantity tabs: the oldest and newest counter
// readings of the query's rows and their difference, per counter column.
struct HistoryEnergyTab {
    QString labelKey = QStringLiteral("energy"); // the tab's text
    QList<int> counters; // value columns (HistoryRow::values) of the counters
    int decimals = 3;
    QString unit = QStringLiteral("kWh");
    // The desktop statistics' figures as bare numbers (false: each with the
    // unit after a blank).
    bool bareFigures = false;
    QString figureUnit() const { return bareFigures ? QString() : unit; }
    quint32 argb = 0xFF06A713;
    // The series of the energy query this tab's chart shows (none: all).
    QList<int> chartSeries = {};
    // The names of the counters in the statistics (none: the query's legend
    // keys), one per counter.
    QStringList counterKeys = {};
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
    // The first this many series are also taken together: the tab's pooled
    // statistics (the three phases; 0: none).
    int pooled = 0;
    // The statistics table's row of the pooled figures, by this translation
    // key ("total_short"; none: no such row).
    QString pooledKey = {};
    // The statistics table's row labels, the same in every language ("A相");
    // none, or an empty one: the translated series key.
    QStringList rowLabels = {};
    // An energy tab among the quantity tabs: its counters and chart, and no
    // series of its own.
    std::optional<HistoryEnergyTab> energy = std::nullopt;
};

struct HistoryFamily {
    QString name; // for diagnostics
    QStringList modelCodes;

    QString timeColumn = QStringLiteral("time");
    QString signColumn = QStringLiteral("sign");
    QList<HistoryValueColumn> values;
    // A required column (time, sign or a value) absent from the answer: the
    // query fails, finds nothing, or reads every row as skipped (a success
    // with no rows).
    enum class MissingColumn { QueryFailed, NoDataFound, NoRows } missingColumn = MissingColumn::QueryFailed;
    // Rows shorter than this are skipped; 0: a row needs more cells than the
    // highest column position.
    int minCells = 0;
    // ReachRequired: a row must reach every required column, else it is
    // skipped. ReachSign: a row is skipped only when it ends before the sign;
    // a required or expected cell past its end makes the answer unreadable,
    // an optional one gives its missingValue; a null or unreadable time skips
    // the row after its cells were read (quietly). MinCells: a row of fewer
    // than minCells cells is skipped; one that ends before the time or a
    // required column makes the answer unreadable; the sign is read only
    // where the row reaches it.
    enum class RowRule { ReachRequired, ReachSign, MinCells } rowRule = RowRule::ReachRequired;
    // The query card's option (none: no such row) and the further parameters
    // of the period query and the e-mail export for the option picked, sent
    // after "DeviceId" (and "DeviceName") before the range.
    std::optional<HistoryQueryOption> queryOption = std::nullopt;
    std::function<QList<std::pair<QString, QString>>(int option)> extraQueryParams;
    // A reading of the first value column that is an overload under the
    // query's option (none: no reading is).
    std::function<bool(double raw, int option)> overRange = {};
    // Reads a row's values itself, where a cell decides how the others read
    // (a transmitter's channel picks the divisor): the answer must name every
    // one of rowColumns (else as missingColumn says), a row that does not
    // reach them all is skipped, and the mapper gets their positions in that
    // order. It fills values (and may fill a row's labels, units, decimals);
    // false skips the row; a cell of the wrong kind throws JsonFormatError.
    // The time and the sign stay the template's.
    QStringList rowColumns = {};
    std::function<bool(const nlohmann::json& row, const std::vector<int>& at, HistoryRow& out)> rowMapper
        = {};

    // The energy tab and the energy-by-time-range query that the query card's
    // "energy_by_time" box runs after each history query (none: neither).
    std::optional<HistoryEnergyTab> energyTab;
    std::optional<HistoryEnergyQuery> energyQuery;

    // The statistics card shows the selected tab's figures in one row of
    // large cards (the energy tab its counters), not a row per series.
    bool statisticsByTab = false;
    // The desktop statistics' channel blocks titled after a line-chart icon
    // in their colour.
    bool statisticsBlockIcon = false;
    // The desktop statistics: a row per series of its (one) tab, its dot and
    // name before three compact cards of the controller's bare texts.
    bool statisticsChannelRows = false;
    // Every result of a save, an e-mail or a deletion clears the toasts
    // before it shows (the "saving" toast never stays beside a result).
    bool dismissToastsBeforeResults = false;
    // A deletion empties the energy-by-time-range result too.
    bool deletionEmptiesEnergy = false;
    // The record table's headings start at their columns' left, as the
    // cells do (else they are centred over them).
    bool tableHeadingsLeft = false;
    // The desktop statistics' large cards let a time go on in further lines
    // where the card is short of it (else it keeps to one, cut with "…").
    bool largeCardTimesWrap = false;
    // The desktop energy table's label chips span their cells, 12 in from
    // either side and 8 from the top and bottom, 4 above and below their
    // text (else each chip hugs its label, as in the phase table).
    bool energyChipsSpanCells = false;
    // Ticking the "energy_by_time" box selects the (first) energy tab at once.
    bool energyBoxSelectsTab = false;
    // Each history query with the box ticked ends on the energy tab; else the
    // tab stays the one the user picked.
    bool energyQuerySelectsTab = true;
    // The daily record chart on a date axis (HistoryDailyChart::setDateAxis).
    bool dailyDateAxis = false;

    // The quantity tabs (none: one per plotted series, in column order). A
    // chart under a legend draws the first tab's series together.
    QList<HistoryQuantityTab> tabs;
    // The count of the statistics: the rows of the query, or the points of
    // every series together (a row with two valid readings counts twice).
    enum class StatCount { Rows, PooledPoints } statCount = StatCount::Rows;

    HistoryChartSetup chart;
    HistoryMobileSetup mobile;
    QList<HistoryTableColumn> tableColumns;
    // Below this width the table scrolls sideways (0: the template's rule),
    // plus the width of each shown column that has a shownWhen rule.
    int tableMinimumWidth = 0;
    QList<HistoryCsvColumn> csvColumns;
    // A whole line's cells at once, where a device's file has every column
    // (none: column by column): the same text as the columns' writers, for a
    // family of many columns.
    std::function<void(QByteArray&, const HistoryRow&, const HistoryCsvContext&)> csvLine = {};
    HistoryEmailTexts email;

    bool owns(const QString& modelCode) const { return modelCodes.contains(modelCode); }
    // The (first) energy tab: after the quantity tabs, or the first of the
    // tabs that is one; -1 without one.
    int energyTabIndex() const
    {
        if (energyTab)
            return tabCount();
        for (int i = 0; i < int(tabs.size()); ++i)
            if (tabs[i].energy)
                return i;
        return -1;
    }
    // The energy tab at this index, or none.
    const HistoryEnergyTab* energyTabAt(int tab) const
    {
        if (energyTab && tab == tabCount())
            return &*energyTab;
        return tab >= 0 && tab < int(tabs.size()) && tabs[tab].energy ? &*tabs[tab].energy : nullptr;
    }
    bool hasEnergyTab() const { return energyTabIndex() >= 0; }
    // Every energy tab's counters in tab order: the controller's energy
    // statistics, one group each.
    QList<int> energyCounters() const
    {
        QList<int> out;
        for (int t = 0; t <= tabCount(); ++t)
            if (const HistoryEnergyTab* e = energyTabAt(t))
                out += e->counters;
        return out;
    }
    // Where the counters of an energy tab start in energyCounters().
    int energyCounterOffset(int tab) const
    {
        int n = 0;
        for (int t = 0; t < tab; ++t)
            if (const HistoryEnergyTab* e = energyTabAt(t))
                n += int(e->counters.size());
        return n;
    }
    // The quantity tabs before the energy tab (with the energy tabs among
    // them, when they are there).
    int tabCount() const { return tabs.isEmpty() ? seriesCount() : int(tabs.size()); }
    // The series a quantity tab draws (none for an energy tab or past the end).
    QList<int> tabSeries(int tab) const
    {
        if (tab < 0 || tab >= tabCount())
            return {};
        return tabs.isEmpty() ? QList<int> { tab } : tabs[tab].series;
    }
    // The statistics groups: one per series, then (when a tab pools its
    // series) one per tab, the pooled figures of that tab.
    bool poolsTabs() const
    {
        for (const HistoryQuantityTab& t : tabs)
            if (t.pooled > 0)
                return true;
        return false;
    }
    int statisticsGroupCount() const { return seriesCount() + (poolsTabs() ? tabCount() : 0); }
    // The plotted columns: values[0 .. seriesCount()).
    int seriesCount() const
    {
        int n = 0;
        while (n < values.size() && values[n].plotted)
            ++n;
        return n;
    }
    bool hasChannelToggle() const { return chart.header == HistoryChartSetup::Header::ChannelToggle; }

    // An answer without the sign column is read, every reading unmarked.
    bool signOptional = false;
    // The channels after the value columns: HistoryRow::values[values.size()
    // .. values.size() + count) (none: no such group).
    std::optional<HistoryChannelGroup> channelGroup = std::nullopt;
    int channelCount() const { return channelGroup ? channelGroup->count : 0; }
    // The table's unmarked rows: the text colour at these opacities, on even
    // and odd positions.
    std::pair<double, double> tableStripes { 0.05, 0.10 };
    // The debug line's start when the contacts answer cannot be read.
    QString contactsFailureLog = QString::fromUtf8("加载联系人列表失败: ");
    // The debug lines' starts when the last query's range cannot be stored,
    // or read back.
    QString rangeSaveFailureLog = QString::fromUtf8("保存上次查询日期时间范围失败: ");
    QString rangeReadFailureLog = QString::fromUtf8("获取上次查询日期时间范围失败: ");
    // A row whose time does not read is skipped without a line.
    bool quietTimeFailures = false;
    // A deletion stamps the result's version as a query does, so that
    // whatever follows the results empties at once.
    bool deletionStampsResult = false;
};

// The two families of the DC and single-voltage collectors.
const HistoryFamily& dcCollectHistoryFamily(); // D4, D5, D6
const HistoryFamily& singleVoltageHistoryFamily(); // D3, A3
const HistoryFamily& singlePhaseACHistoryFamily(); // A6, A7
const HistoryFamily& multiChannelDCHistoryFamily(); // D7
// The three-phase collectors: the A8, or the A9 with its neutral current and
// phase temperatures.
const HistoryFamily& threePhaseHistoryFamily(bool a9);
// The temperature collectors: the E6 temperature/humidity one and the E5 of
// two temperature channels.
const HistoryFamily& tempHumidityHistoryFamily();
// The E6 family of the phone: its points and statistics take the readings as
// they came, not at one decimal.
const HistoryFamily& tempHumidityPhoneHistoryFamily();
const HistoryFamily& twoChannelTemperatureHistoryFamily();
// The E5 family of the phone: its list in narrower columns, the readings
// without their unit (the headers carry it), "disconnected" where a probe
// is out, striped more strongly.
const HistoryFamily& twoChannelTemperaturePhoneHistoryFamily();
// The battery-pack collector (D8): pack voltage, current, two temperatures
// and 32 cells.
const HistoryFamily& battCollectHistoryFamily();
// The multimeters: the colour-screen one (H5, 14 measuring functions) or the
// one without display (H4, 11).
const HistoryFamily& multimeterHistoryFamily(bool colourScreen);
// The transmitter (D9): measured and converted values.
const HistoryFamily& transmitterHistoryFamily();
