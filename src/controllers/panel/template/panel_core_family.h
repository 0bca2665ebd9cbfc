#pragma once

#include "controllers/panel/template/chart_data_point.h"
#include "controllers/panel/template/marked_measurement.h"
#include "controllers/panel/template/panel_daily_energy.h"
#include "controllers/panel/template/panel_file_texts.h"
#include "controllers/panel/template/sampling_command.h"
#include "models/device_settings.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

#include <nlohmann/json_fwd.hpp>

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class DeviceModel;
class MeasurementModel;
class MeasuringPanelBase;

// What one device family changes in the logic of the measuring-panel
// template: the quantities it reads, how its buffer, marking and chart
// sampling behave, what it asks of the device and how its list, clipboard,
// CSV and sign body look. No widgets: the view half (cards, pages, the
// sampling sheet) extends this in the widget layer, and the live core reads
// only this half.

// One plotted series of a quantity, in the quantity's display unit. A reading
// without the value (a channel the device did not report) has no point.
struct PanelSeries {
    QString key; // translation key of its legend entry
    quint32 argb = 0xFF2196F3; // colour 0xAARRGGBB
    std::function<std::optional<double>(const MeasurementModel&)> value;
    // Fixed text after the translated key ("Temp" + "A"), in every language.
    QString keySuffix = {};

    QString label() const;
};

// One quantity: one series (value and colour of its own) or a group of them
// (three phases and a total, two channels, measured and converted).
struct PanelQuantity {
    QString key; // translation key of its label ("voltage")
    QString unit; // "V"
    quint32 argb = 0xFF2196F3; // colour of its single series
    std::function<double(const MeasurementModel&)> value; // single series
    // Whether the view settings show it; empty: always shown.
    std::function<bool(const DeviceSettings&)> shown;
    // A group; empty: the quantity is the one series above.
    QList<PanelSeries> group;

    // The series of the quantity, the single one expressed as a group of one.
    QList<PanelSeries> series() const;
};

// How a chart tells its values: the unit after them and the trackball's
// text of one value (the unit included); decimals: exactly so many, -1: 3
// below 10, 2 below 100, else 1. A text function stands before decimals.
struct PanelChartValues {
    QString unit;
    int decimals = -1;
    std::function<QString(double)> text = {};
    // The value axis in another unit than the values (the reading's own,
    // "V" for values in mV): each label reads value × axisScale, then
    // axisUnit. Empty: the labels carry `unit`.
    QString axisUnit = {};
    double axisScale = 1;
    // The value axis labelled with bare numbers, without `unit`.
    bool bareAxisLabels = false;
};

// One column of the measurement list.
struct PanelListColumn {
    QString key; // translation key of the header
    double relativeWidth; // small 0.67, medium 1, large 1.2
    std::function<QString(const MarkedMeasurement&, const DeviceModel*)> cell;
    // Fixed text after the translated header ("(℃)"), in every language.
    QString headerSuffix = {};
    // The header as made with the column, in place of the key's text (a
    // header with a number in it: "C07"); the key then only names the column.
    QString headerText = {};
    // Logical pixels. When every column has one, the list keeps these widths
    // and scrolls sideways instead of sharing its width by relativeWidth.
    int fixedWidth = 0;
    // Cells in a smaller type than the rest of the row (many narrow columns of alike numbers).
    bool smallerType = false;
};

// The columns every measurement list ends with: the device's id and name, then the note.
QList<PanelListColumn> deviceListColumns();
// Whether a list column is one of those (by its key): the columns a list too
// narrow for all its columns cuts first, whatever family it is of.
bool isDeviceListColumn(const PanelListColumn& column);

// One column of the CSV export. The template writes the frame (byte-order
// mark, the header, one line per entry oldest first, line feeds); a family
// gives only its columns.
struct PanelCsvColumn {
    QString key; // translation key of the header
    QString headerSuffix = {}; // fixed text after the translated header ("(V)")
    // The header made at export, in place of the key's text ("C07").
    std::function<QString()> headerText = {};
    // The cell's text. Empty: the column only names in the header a field the
    // cell before it already writes.
    std::function<QString(const MarkedMeasurement&, const DeviceModel&)> cell;
    // Through the CSV rule (a text a user or a device chose: a comma in it
    // must not shift the columns); numbers and fixed texts go as they are.
    bool quoted = false;
    // Whether the export has the column, by its entries (oldest first); a
    // column a device rule picks. Empty: always.
    std::function<bool(const std::vector<MarkedMeasurement>&)> when = {};
};

// One member of the sign body between "device_id" and the note's "sign". A
// null value stands for a value the reading does not have.
struct PanelSignField {
    std::string key;
    std::function<nlohmann::ordered_json(const MeasurementModel&)> value;
};

// One value of the clipboard line of a tapped row (its label and unit
// included: "V1:12.000V").
struct PanelCopyField {
    std::function<QString(const MarkedMeasurement&)> text;
    // Only while the view settings show it; empty: always.
    std::function<bool(const DeviceSettings&)> shown = {};
    // Only when the reading has the value; empty: always.
    std::function<bool(const MarkedMeasurement&)> has = {};
    // Only while the list shows the column of this key; empty: always.
    QString listColumn = {};
    // A platform's labelled line (PanelPlatformRules::copyLabelled): the key
    // of the label before the value ("Voltage:230.1V"), and the text of a
    // value the row lacks ("--Hz"; empty: the value is left out).
    QString labelKey = {};
    QString missingText = {};
    // The phone's text where it differs from the desktop's; empty: `text`.
    std::function<QString(const MarkedMeasurement&)> mobileText = {};
};

// The clipboard line: the reading's time, the device, the values joined by
// commas, then the note after its label:
//   "12:00:01,Kitchen[A6A1000001],230.0V,…,备注:note"
// With deviceLast the device follows the values, labelled:
//   "…,1.500kVarh,Device ID:A8A0000001,Device Name:Kitchen,Remarks:note".
// No name without the device; the id is the reading's.
struct PanelCopyLine {
    QString timeFormat = QStringLiteral("HH:mm:ss");
    // None: a tapped row copies nothing.
    QList<PanelCopyField> fields;
    bool deviceLast = false;
    // Translation key of the note's label; empty: the fixed "备注" in every language.
    QString noteKey = {};
};

struct PanelCommand {
    int code = 0;
    QList<int> payload;
};

// How the buffer stays bounded. Trim: above `max` entries the newest `keep`
// remain in one step (the chart cache is stale then). DropOldest: above `max`
// the oldest entries go one by one, so `max` remain.
struct PanelBufferPolicy {
    enum class Overflow { Trim, DropOldest };
    Overflow overflow = Overflow::Trim;
    int max = 2000;
    int keep = 1500;
    // A key of the reading whose change empties the buffer before the reading
    // is taken, resets the chart's zoom and redraws at once (a multimeter's
    // gear: values of two gears are not one series). The first reading after
    // opening or clearing only sets it; clearing forgets it. Empty: none.
    std::function<QVariant(const MeasurementModel&)> resetKey;
};

// The pages a family's live panel is shown on.
enum class PanelPlatform { Desktop, Mobile };

// How a page paces its redraws after readings. Throttle: at most one redraw
// per `ms`, at once when that long has passed since the last one, with a
// trailing redraw (RedrawThrottle); Debounce: one redraw `ms` after the last
// reading of a burst, and, with a maxWaitMs, no later than that after the
// burst's first (readings closer than `ms` forever would otherwise leave the
// page unpainted for as long as they keep coming).
struct PanelRedrawPace {
    enum class Kind { Throttle, Debounce };
    Kind kind = Kind::Throttle;
    int ms = 1000;
    int maxWaitMs = 0; // Debounce only; 0: none

    bool operator==(const PanelRedrawPace&) const = default;
};

// The frame's texts that differ between the platforms and families: the
// interval item ("1.0s" on the desktop, "1.0 S" or "1.0S" on the phone),
// and the share-expiry line's key. Default: the desktop's.
struct PanelFrameTexts {
    // The unit after the interval with one decimal, and whether a blank
    // stands between them.
    QString intervalUnitKey = QStringLiteral("seconds_unit");
    bool intervalUnitSpaced = false;
    QString shareExpiryKey = QStringLiteral("share_expires"); // empty: no line
    // A unit in every language after the interval, in place of the key's ("s").
    QString intervalUnitText = {};
    // A key whose text holds "@value" for the number ("@value s"), in place
    // of the unit after it; empty: the unit above.
    QString intervalTemplateKey = {};
    // The status items include the battery (PanelStatusModel::battery).
    bool battery = false;

    // The phone's: "1.0 S".
    static PanelFrameTexts mobileDefaults() { return PanelFrameTexts { QStringLiteral("seconds"), true }; }

    bool operator==(const PanelFrameTexts&) const = default;
};

// What one platform's page changes in a family's live panel: the buffer's
// bound and trim rule (as PanelBufferPolicy: above bufferMax the newest
// bufferKeep remain, or the oldest go one by one), the redraw pace and the
// list's length, its text while it has no row, its columns' fixed widths
// and the frame's texts. Default: the desktop's.
struct PanelPlatformRules {
    PanelBufferPolicy::Overflow overflow = PanelBufferPolicy::Overflow::Trim;
    int bufferMax = 2000;
    int bufferKeep = 1500;
    PanelRedrawPace redraw;
    int listRowLimit = 100;
    QString listEmptyKey = QStringLiteral("no_measurement_data");
    // Widths in design units of list columns, by column key; the columns
    // without one share what the fixed ones leave. Empty: every column
    // takes its relative size.
    QHash<QString, int> listColumnWidths = {};
    // The list's least width in design units: a narrower list scrolls
    // sideways. 0: the list's own width.
    int listMinWidth = 0;
    // Header keys in place of a column's own, by column key ("remarks" shown
    // as "remark_info").
    QHash<QString, QString> listHeaderKeys = {};
    // Fixed text after a column's header in place of its own, by column key ("(℃)").
    QHash<QString, QString> listHeaderSuffixes = {};
    // Text after every cell of a column, by column key (" V").
    QHash<QString, QString> listCellSuffixes = {};
    // The header's texts are taken on the first refresh that lists rows and
    // kept, in the language of that moment, until the list is told to take
    // them anew (ReadingTableModel::retakeHeader).
    bool listHeaderKept = false;
    // The phone's cells break at their spaces within their columns' widths
    // (a time on two lines), every row two lines high; else each cell keeps
    // one line and its column widens to it.
    bool listCellsWrap = false;
    // A tapped row's toast and the note's label in its copied line; empty:
    // the family's.
    QString copyToastKey = {};
    QString copyNoteKey = {};
    // The copied values each after their label, a value the row lacks as its
    // missing text (see PanelCopyField).
    bool copyLabelled = false;
    // The charts of one quantity each take their own value window
    // (PanelChartModel::valueWindow); false: the chart's automatic range.
    bool chartValueWindow = true;
    // A family's own value axis over a chart's values from lo to hi, in
    // place of the window; none: as chartValueWindow says.
    std::pair<double, double> (*chartValueAxis)(double lo, double hi) = nullptr;
    // That axis labelled at a round step near its span ÷ this.
    int chartValueIntervals = 4;
    // The charts' points taken to the nearest multiple of this (0.1: the
    // nearest 0.1 V); 0: as read.
    double chartPointStep = 0;
    // The charts show the newest this many seconds, anchored at the end,
    // each time they are drawn; 0: the whole.
    int chartTrailingSeconds = 0;
    // Series colours of this platform's charts, by series key, in place of
    // the family's (0xAARRGGBB).
    QHash<QString, quint32> chartSeriesArgb = {};
    // Leaving full screen asks for portrait again instead of freeing every
    // orientation.
    bool fullscreenExitKeepsPortrait = false;
    // The phone file list's rows end in small share and delete icons, their
    // words as tooltips; false: filled buttons with their words.
    bool fileRowIcons = false;
    // The charts' room round their axes on every side; -1: the chart's own.
    int chartMargin = -1;
    // One chart of every shown quantity's series (the first quantity's
    // values and unit) in place of one chart each.
    bool chartsCombined = false;
    // Every chart names its series in a legend, one series or more; false:
    // only the charts of two or more.
    bool chartLegend = false;
    // The trackball's one label starts with the time, one series or more;
    // false: a chart of one series names its value first.
    bool chartTimeFirst = false;
    // Straight segments between the points, however many; false: a
    // monotonic curve from two points on.
    bool chartStraightLines = false;
    // The room between the trackball's border and its text; 0: the chart's own.
    int chartTooltipInset = 0;
    PanelFrameTexts frame = {};
    // Every quantity keeps its chart: one whose series have no point shows
    // "no_data" in its place, only series with points are drawn and a value
    // a reading lacks leaves no point. False: a quantity without points has
    // no chart.
    bool chartKeepsEmpty = false;
    // The charts draw their lines themselves, per pixel column of the plot
    // its first, lowest, highest and last point and every marked one (a
    // dozen series of a thousand points redraw within a frame).
    bool chartThinsToWidth = false;
    // The counters this page reads of each day of the family's daily
    // energy, in place of the family's (the phone's three-phase panels read
    // the reactive ones too); empty: the family's.
    QStringList dailyEnergyCounterKeys = {};
    // The success toast after the local data was cleared on this page, in
    // place of the family's; empty: the family's.
    QString clearToastKey = {};
    // The sampling sheet's time-out toast on this platform; empty: the
    // family's sampling command's.
    QString samplingTimeoutKey = {};
    // The charts' text while there is no reading (empty: "no_data"), and the
    // bounds of each chart's height in pixels (0: none above).
    QString chartEmptyKey = {};
    // One chart's text while the readings give it no point (empty: "no_data").
    QString chartNoPointsKey = {};
    // The phone's room between two charts' frames in design units.
    int chartGap = 0;
    int chartMinHeight = 80;
    int chartMaxHeight = 0;
    // That text's size in design units (0: 16 pixels).
    int chartEmptyTextSize = 0;
    // A reported interval writes "收到采样间隔: 1.5秒" to the debug log.
    bool logsIntervalReport = false;
    // The daily-energy query writes "设备ID不符合要求: " and the id for an id
    // it does not ask about, "获取电量数据失败: code=" and the code for an
    // answer of another code than 0.
    bool logsDailyEnergyChecks = false;
    // A reported interval writes this key's text, ": ", the interval and the
    // text of "seconds" to the debug log; empty: no such line.
    QString intervalLogKey = {};
    // The phone's file sheet and save dialog texts.
    PanelFileTexts fileTexts = {};
    // The save dialog's file box as the desktop's (12 inside, corners of 8,
    // the folder and the name at 13, the size line faded as the labels).
    bool saveDialogDesktopBox = false;
    // The note field's label of the mark dialog on this platform; empty: "remarks".
    QString markNoteKey = {};
    // The chart-or-list area's height in design units, its control row included.
    int viewAreaHeight = 700;
    // The gap between the button panel's rows in design units (its two
    // columns stand 8 apart).
    int buttonRowGap = 8;
    // The button panel's two columns are as wide as their buttons and stand
    // together in the middle, so the buttons themselves are 8 apart; false:
    // the columns share the width equally, each button centred in its own.
    bool buttonColumnsHug = false;
    // The empty space under the button panel in design units.
    int buttonPanelFoot = 8;
    // CSV header keys in place of a column's own, by column key ("is_marked"
    // written as "marked").
    QHash<QString, QString> csvHeaderKeys = {};
    // The error toast of an export that could not be built carries its
    // reason after ": "; false: the family's key alone.
    bool exportFailReason = true;
    // The key of the export's error toasts on this platform, a file that
    // could not be written or built; empty: "save_failed" for the one and
    // the family's key for the other.
    QString exportFailKey = {};

    // The mobile page's unless a family says otherwise: above 1000 entries
    // the oldest go, a redraw 100 ms after the last reading, the newest 200
    // listed, "no_data" while none is, a list at least 750 wide, the interval
    // as "1.0 S", the daily-energy query's checks in the debug log.
    static PanelPlatformRules mobileDefaults()
    {
        PanelPlatformRules r { PanelBufferPolicy::Overflow::DropOldest, 1000, 1000,
            PanelRedrawPace { PanelRedrawPace::Kind::Debounce, 100 }, 200, QStringLiteral("no_data") };
        r.listMinWidth = 750;
        r.frame = PanelFrameTexts::mobileDefaults();
        r.logsDailyEnergyChecks = true;
        return r;
    }

    bool operator==(const PanelPlatformRules&) const = default;
};

// Which samples of the buffer the chart draws, at positions shared by every
// series of the family.
//  - up to maxPoints entries: all of them, oldest first;
//  - above: step = ceil(n / maxPoints) and the samples 0, step, 2·step, …
//    below n; padded: exactly maxPoints samples, the newest entry standing
//    in for every multiple past the end;
//  - fixedSlots: the series are lists of exactly as many slots as samples,
//    an absent value keeping its slot empty; otherwise absent values leave
//    no point and the lists are only as long as their points.
struct PanelThinning {
    int maxPoints = 500;
    bool padded = true;
    bool fixedSlots = false;
};

// Marking: whether readings are dropped while the note dialog is open and
// which entry the mark replaces: the newest when the mark completes, or the
// one shown in the dialog, found by identity (it may no longer be the newest
// when intake went on). An Identity target that left the buffer meanwhile (a
// new gear, a trim) changes no entry, but the mark still counts: "marked" and
// the upload of the reading shown follow.
struct PanelMarkPolicy {
    enum class Target { Newest, Identity };
    bool stopsIntake = true;
    Target target = Target::Newest;
    // "marked" as a success toast rather than an info toast.
    bool successToast = false;
    QString dialogTitleKey = QStringLiteral("mark_measurement");
    // The note may span lines (a field two lines high that takes line breaks).
    bool multiLineNote = false;
    // The dialog's lines in groups of this many (a channel's lines), 6 apart
    // within a group and 10 after each, in a column that scrolls; 0: one
    // small gap after every line.
    int lineGroup = 0;
    // The dialog's parts (title, lines, field, buttons) this far apart;
    // 0: a small gap after every line.
    int partGap = 0;
};

// A handler of one parameter-stream message type. It reads the message into
// the page's family state (free-form, one per open panel) and returns whether
// the page changed. The base reads the interval from the family's interval
// message itself.
struct PanelParameterHandler {
    QString type;
    std::function<bool(const QVariantMap& message, MeasuringPanelBase& core)> apply;
};

// A display switch of the other-settings page ("hide ..."): on while its
// quantity is hidden. Hiding the last shown quantity is refused with
// refusalToastKey.
struct PanelDisplaySwitch {
    QString textKey;
    QString refusalToastKey;
    std::function<bool(const DeviceSettings&)> shows;
    std::function<DeviceSettings(const DeviceSettings&, bool show)> withShow;
};

// A family entry at the top of the other-settings list (an arrow entry):
// its text, whether the control right guards it and on which devices it is
// shown. What it opens is the page set's.
struct PanelSettingsItem {
    QString textKey;
    bool guarded = true;
    std::function<bool(const QString& deviceId)> shown = {}; // empty: always
    // The warning of a guarded entry on a device shared without control
    // right, a key or a fixed text; empty: the family's guardToastKey.
    QString guardToastKey = {};
};

// A success toast of the other-settings page for a device message that
// arrives while the page is open (the answer to a command sent without a wait).
struct PanelReplyToast {
    QString type;
    QString toastKey;
};

struct PanelCoreFamily {
    QString name; // for diagnostics
    QStringList modelCodes; // the codes whose panel this is
    QString categoryKey; // status item text ("dc_collection")
    QString guardToastKey = QStringLiteral("device_share_permission_denied");

    // Reading rule: records of other classes are dropped.
    std::function<bool(const MeasurementModel&)> accepts;
    QList<PanelQuantity> quantities;
    QList<PanelCommand> openCommands;

    // The desktop page's buffer (its bound and trim rule are the desktop's
    // platform rules; see rules()).
    PanelBufferPolicy buffer;
    PanelMarkPolicy marking;
    // Desktop: at most one redraw per this many ms, with a trailing redraw.
    int redrawIntervalMs = 1000;
    PanelThinning thinning;
    // The chart's points, for a family whose points depend on more than their
    // own reading (the D9 scales every point by the newest reading's mode):
    // one list per series of every quantity, in the order of the quantities
    // and their series, from the buffer entries at `positions` (the thinned
    // sample, oldest first). Empty: each series' value function per entry.
    std::function<QList<QList<ChartDataPoint>>(
        const std::vector<MarkedMeasurement>& buffer, const QList<int>& positions)>
        chartSeries;
    // The quantity the chart draws when `selected` is chosen (a choice the
    // newest reading cannot show falls back to one it can). Empty: `selected`.
    std::function<int(int selected, const MeasuringPanelBase& core)> chartQuantity;
    // How a quantity's chart tells its values, by the buffer (the D9's unit
    // follows its newest reading). Empty, or an empty unit: the quantity's
    // unit; the DC decimal rule.
    std::function<PanelChartValues(int quantity, const std::vector<MarkedMeasurement>& buffer)> chartValues;

    // Parameter stream and the hooks of the page's life: after the open
    // commands went out (a request to the service, a cached parameter set),
    // after the local data was cleared, and when the page closes.
    // The message whose "frequency" (tenths of a second, an integer) is the
    // sampling interval the device reports.
    QString intervalMessageType = QStringLiteral("acquisitionFrequency");
    QList<PanelParameterHandler> parameterHandlers;
    std::function<void(MeasuringPanelBase&)> afterOpen;
    // Today's and yesterday's energy, asked once after the open commands.
    PanelDailyEnergy dailyEnergy;
    std::function<void(MeasuringPanelBase&)> onClear;
    std::function<void(MeasuringPanelBase&)> onClose;
    // Every accepted reading, once it is buffered and before the redraw
    // (a line the page derives from the newest reading).
    std::function<void(MeasuringPanelBase&, const MeasurementModel&)> onReading;
    // The success toast after the local data was cleared; empty: none.
    QString clearToastKey;

    // List: the newest rows up to the limit (the desktop's), newest first. The columns may
    // depend on the rows listed (newest first) and on the family state.
    int listRowLimit = 100;
    // Above 0: the columns' relative widths are their widths in pixels, the
    // table is at least this wide (wider when the list is) and scrolls
    // sideways; 0: the columns share the list's width.
    int listMinWidth = 0;
    // Each column first gets the room its header and cells need, the rest of
    // the width shared by the relative sizes; when the needs are more than
    // the width each column keeps its need and the list scrolls sideways, so
    // that every cell can be reached whole. With listFitsWidth a cell keeps
    // to one line, and the device's id, name and the note carry their whole
    // text as the tooltip.
    bool listFitsWidth = false;
    // The list's text while it has no row (an empty buffer, or nothing
    // marked while only marked rows are listed).
    QString listEmptyKey = QStringLiteral("no_measurement_data");
    QString copyToastKey = QStringLiteral("copied_to_clipboard");
    std::function<QList<PanelListColumn>(
        const DeviceSettings&, const std::vector<MarkedMeasurement>& rows, const MeasuringPanelBase*)>
        listColumns;
    // The columns made at the list's first refresh that shows rows stay for
    // the list's life, whatever later rows or settings would make.
    bool listColumnsKept = false;
    // The desktop list's header keeps the texts of its first refresh with
    // rows until new settings come from the other-settings page (see
    // PanelPlatformRules::listHeaderKept).
    bool listHeaderKept = false;
    PanelCopyLine copyLine;

    // "Device Alerts": the route the panel opens with its device (guarded by
    // the control right; a result `true` refreshes the device from the
    // registry). Empty: the panel offers no alarm limits.
    QString limitsRoute;
    // A family whose panel builds its own limit page pushes it under
    // limitsRoute instead of the route's page.
    std::function<QObject*()> limitsPage;
    // The debug line, followed by the error, when that refresh fails.
    QString refreshFailedLine = QStringLiteral("刷新设备信息失败: ");
    // The desktop page writes that line too; false: only the phone's does.
    bool refreshFailedLineOnDesktop = true;

    // Marking: the body posted to the endpoint is {"device_id", the fields,
    // "sign": the note}.
    QString signEndpoint;
    QList<PanelSignField> signFields;
    // "device_id" is the reading's id rather than the panel's device.
    bool signIdFromReading = false;
    // The info toast of a mark the service refused, from its "message" (else
    // "msg"; none when both are absent). Empty: "mark_success_db_error" with
    // the reason, "write_failed" standing in for a missing one.
    std::function<QString(const std::optional<QString>& reason)> signRefusalToast;
    // The reading's lines in the note dialog, by the view settings.
    std::function<QStringList(const MeasurementModel&, const DeviceSettings&)> markDialogLines;
    // The line of those the dialog sets in bold (a heading over the lines
    // after it); -1: none.
    int markDialogBoldLine = -1;

    // CSV export (PanelCsv writes the file).
    QList<PanelCsvColumn> csvColumns;
    // The error toast of an export that could not be built: its text, ": "
    // and the reason.
    QString exportFailKey = QStringLiteral("save_failed");
    // The dialog after a save names the folder and the file only: no close
    // icon beside its title, no file-size line.
    bool briefSaveDialog = false;
    // The desktop dialog after a save in the text colour's tints: the title
    // at 18 bold, "storage_location" at 14 medium, the box 12 inside in the
    // text colour at 5 % with corners of 8, its labels and size line at 12
    // in the text colour at 70 %, the folder and the name at 13 (the name
    // medium), the open-folder button 16, white on the accent; without, the
    // template's accent-tinted box.
    bool textTintedSaveDialog = false;
    // Above 0: that dialog's content (its box and button) this wide, the
    // dialog its margins wider; 0: the whole dialog 400 wide.
    int saveDialogContentWidth = 0;

    // The sampling-interval sheet: its command, ranges, reply and texts.
    SamplingCommand sampling;
    // The interval status item; empty: "1.0s" once reported, else "unknown".
    std::function<QString(const MeasuringPanelBase& core)> intervalText;
    // The category status item's text; empty: the translated categoryKey
    // (a multimeter names its current gear there).
    std::function<QString(const MeasuringPanelBase& core)> categoryText;

    // Other-settings page: the family's entries (in this order, above the
    // template's), its display switches and the toasts of device answers
    // that arrive while it is open.
    QList<PanelSettingsItem> settingsItems;
    // The first marking switch's text.
    QString markWithoutNoteKey = QStringLiteral("mark_no_remark");
    QList<PanelDisplaySwitch> displaySwitches;
    QList<PanelReplyToast> settingsReplyToasts;

    // The mobile page's buffer, redraw pace and list; the desktop's are the
    // buffer, redrawIntervalMs, listRowLimit and listEmptyKey above.
    PanelPlatformRules mobile = PanelPlatformRules::mobileDefaults();

    bool owns(const QString& modelCode) const { return modelCodes.contains(modelCode); }

    // One platform's rules, read from the family's fields.
    PanelPlatformRules rules(PanelPlatform platform) const;
    // Sets the desktop's fields from its rules (the pace is always a throttle there).
    void setDesktopRules(const PanelPlatformRules& desktop);

    // The clipboard text of a tapped row (see PanelCopyLine); `columnKeys`
    // are the keys of the columns the list shows. The platform's rules may
    // name the note's label otherwise.
    QString copyText(const MarkedMeasurement& entry, const DeviceModel* device,
        const DeviceSettings& settings, const QStringList& columnKeys = {},
        PanelPlatform platform = PanelPlatform::Desktop) const;
    // The sign body of a marked reading (see signFields).
    nlohmann::ordered_json signBody(
        const QString& deviceId, const MeasurementModel& reading, const QString& note) const;
    // The translated header fields and one CSV line (no line end) of the
    // columns the exported entries (oldest first) have.
    QStringList csvHeader(
        const std::vector<MarkedMeasurement>& entries, PanelPlatform platform = PanelPlatform::Desktop) const;
    QString csvRow(const MarkedMeasurement& entry, const DeviceModel& device,
        const std::vector<MarkedMeasurement>& entries = {}) const;
};
