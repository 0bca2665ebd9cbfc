#pragma once

#include "controllers/panel/template/chart_data_point.h"

#include <QColor>
#include <QDateTime>
#include <QLineF>
#include <QList>
#include <QPointF>
#include <QString>
#include <QWidget>

#include <QCoro/QCoroTask>

#include <functional>
#include <memory>
#include <optional>
#include <utility>

struct ChartPrepareInput;
struct ChartPrepared;
struct ChartLinesInput;
class QGraphicsItem;

// One line of a chart: its legend entry, colour and points, oldest first. A
// point flagged absent, or whose value is not finite, is no point: the
// neighbours join across it, and the value axis and trackball pass it over.
struct ChartSeries {
    QString name;
    QColor color;
    QList<ChartDataPoint> points;
};

// What a chart shows at one time: a group of series on one value axis (three
// phases and a total, two channels, measured and converted).
struct ChartQuantity {
    QString label; // the selector's entry
    QList<ChartSeries> series;
};

// How a family's chart looks and behaves; the defaults are the live panels'.
struct ChartOptions {
    // Spline: natural spline through the points; MonotonicSpline: a curve
    // that never overshoots between two readings (history pages); Straight.
    enum class Curve { Spline, MonotonicSpline, Straight } curve = Curve::Spline;
    // A series of more present points than this is drawn straight whatever
    // the curve; 0: every series follows the curve.
    int curveMaxPoints = 0;
    // Automatic: the data's range padded by valuePadding of the span on both
    // sides, rounded to nice numbers; a zero span is widened by the larger of
    // 0.5 and 2 % of the value. MultiplesOf8: bounds rounded out to multiples
    // of 8 (at least 8 apart) with 8 intervals. MultiplesOf8Centred: the same,
    // but values all on one multiple of 8 run from it − 8 to it + 8 (the
    // line stays in the middle of the plot rather than on its floor).
    enum class ValueAxis { Automatic, MultiplesOf8, MultiplesOf8Centred } valueAxis = ValueAxis::Automatic;
    double valuePadding = 0.05;
    // The value axis's bounds from the drawn points' lowest and highest
    // value, kept as they are (labels at a round step inside them); before
    // valueAxis. Empty: valueAxis decides.
    std::function<std::pair<double, double>(double lo, double hi)> valueRange;
    // printf-style format of the value labels ("%.1f ℃"); empty: automatic.
    QString valueLabelFormat;
    // Without a valueLabelFormat: the unit after every value label, with as
    // many decimals as the step between two labels needs ("2600 mV").
    QString valueUnit;
    // Without a valueLabelFormat or a valueUnit: bare numbers with as many
    // decimals as the step between two labels needs ("24", "2.5").
    bool bareValueLabels = false;
    // Each value label as this text of its tick (raw ticks labelled "1.00 kΩ",
    // which no printf format can scale); before valueLabelFormat and
    // valueUnit. The trackball's values too, unless formatValue is given.
    std::function<QString(double)> valueLabel;
    // Requested: the range handed over with the data, mended as
    // computeXRange says (live panels). DataDriven: from the earliest to the
    // latest point, as computeDataXRange says (history pages). Short: the
    // requested range as computeShortXRange says (no guard against a clock
    // far ahead).
    enum class TimeRange { Requested, DataDriven, Short } timeRange = TimeRange::Requested;
    // DataDriven only: a clock far behind the device's (points at or after
    // now + 24 h) does not stretch the axis into the future.
    bool timeGuard = true;
    // A time axis too short for two whole steps of its label pattern (a
    // few readings a second apart) is labelled at its two ends instead, each
    // label inside the plot (milliseconds when both ends share a second).
    bool labelShortAxisEnds = false;
    // Automatic: seconds while the visible span is short; DateWithoutSeconds:
    // "MM-dd HH:mm" at every zoom; ByUnit: by the span between two labels
    // (years "yyyy", months "yyyy-MM", days "MM-dd", anything shorter "HH:mm",
    // with "MM-dd " in front when the axis spans several days; never seconds).
    // ByUnitWithSeconds: as ByUnit, and "HH:mm:ss" once two labels are less
    // than a minute apart, "HH:mm:ss.zzz" below a second (the phone's).
    // Whatever the rule, labels stand at whole steps of the pattern's finest
    // field (a second, a minute, a day, ...), no two alike, every one inside
    // the plot.
    enum class TimeLabels {
        Automatic,
        DateWithoutSeconds,
        ByUnit,
        ByUnitWithSeconds
    } timeLabels
        = TimeLabels::Automatic;
    // Title of the value axis (empty: none); the History tooltip names the
    // value by it.
    QString valueTitle;
    // Panel: the time, then one line per series with its name and unit.
    // History: "<valueTitle>: <value>" and "Time: <time>" (seconds, with the
    // date when the axis spans several days); without a title the
    // "value_time_tooltip" text. FirstLabel: "<label of the first point of
    // the list>: <value>" ("value" when that label is empty) and
    // "Time: HH:mm:ss" (a multimeter names its gear so). ValuesThenDate: the
    // Panel's value lines, then "Time: yyyy-MM-dd HH:mm:ss". HistoryGrouped:
    // the History tooltip's time line first, then the Panel's value lines
    // (several series of a history chart at one position).
    enum class Tooltip {
        Panel,
        History,
        FirstLabel,
        ValuesThenDate,
        HistoryGrouped
    } tooltip
        = Tooltip::Panel;
    // The words before the time in the History and HistoryGrouped tooltips
    // (none: the translated "time" and ": ").
    QString timeLead;
    // Whether the trackball stays after the pointer has left the plot.
    bool trackballSticky = true;
    // The trackball's line 1 px in the theme's text colour, the chart's own
    // plain line (a desktop history chart); else blue at 60 %, 1.5 px.
    bool trackballPlainLine = false;
    // The deepest zoom: the visible span never shrinks below the whole ÷ this.
    double maxZoom = 10;
    // Each new data shows its newest this many ms, anchored at the end,
    // while the whole is longer (a live chart that scrolls on with its
    // data; the older part is a pan away); 0: the whole.
    qint64 trailingSpanMs = 0;
    // A valueRange's labels at a round step near its span ÷ this.
    int valueIntervals = 4;
    // Wheel: the plain wheel zooms. Pinch: a pinch zooms (Ctrl+wheel by
    // mouse), and the plain wheel is left to the page around the chart.
    enum class ZoomInput { Wheel, Pinch } zoomInput = ZoomInput::Wheel;
    // Series of many points (oldest first): the line draws of the visible
    // range, per time column of the plot's width, the column's first,
    // lowest, highest and last point and every marked one, thinned again at
    // every zoom, pan and resize; the trackball reaches every point.
    bool thinToWidth = false;
    // The chart draws its lines itself, as one image of the plot, instead of
    // through Qt Charts' line series (which stroke each line twice on every
    // axis change): dozens of series of thousands of points (a pack's cells)
    // then redraw within a frame. The look is the same 2 px lines.
    bool ownLines = false;
    // Zoom and drag act on the value axis as well, by the same factor as on
    // the time axis (the wheel around the pointer, zoomBy around its anchors).
    bool zoomValueAxis = false;
    // The trackball shows once a visible series holds this many points.
    int trackballMinPoints = 2;
    // The value lines of a panel trackball: the first this many series that
    // have a point near the pointer; 0: every series.
    int trackballMaxLines = 0;
    // Trackball value text; empty: exactly valueDecimals decimals, or with a
    // negative valueDecimals 3 decimals below 10, 2 below 100, else 1.
    std::function<QString(double)> formatValue;
    int valueDecimals = -1;
    QString unit; // after the trackball values, with a space
    bool legend = true;
    // A line of this width round the plot area, in the axis lines' grey; 0: none.
    double plotBorderWidth = 0;
    // A chart without a ground of its own on the card that holds it: drawn
    // on the card's colour (else on the page's).
    bool onCard = false;
    int legendPx = 10; // the legend's names
    // The share of the widget's height the plot takes at its top, the rest
    // left empty below it; never less than the widget's least height.
    double heightShare = 1.0;
    // The legend above the plot, centred (else under it).
    bool legendAtTop = false;
    // The room between the chart's edges and its axes on every side; -1:
    // the chart's own 4 at the sides and 5 above and below.
    int chartMargin = -1;
    // The trackball tooltip's 1 px border, and the room between it and the text.
    QColor tooltipBorder = QColor(0xFF2196F3);
    int tooltipInset = 8;
    // A click on a legend entry hides its series (and shows it again).
    bool legendClickHides = false;
    // A row of the quantities' labels above the chart when there are several.
    bool showSelector = false;
    // A new chart's lines (and their marks) draw in from the left edge of the
    // plot over this long, at an even pace: when data follows an empty chart,
    // when another quantity is chosen and on startEntryAnimation. 0: none.
    int entryAnimationMs = 0;
    // The trackball's whole text instead of the tooltip rule: from the time
    // of the first series' nearest point and, per visible series with a
    // point near the pointer, its index among the drawn series and value.
    std::function<QString(const QDateTime& time, const QList<std::pair<int, double>>& values, bool multiDay)>
        trackballText = {};
    // That text is rich text (HTML): rows that carry a mark of their own colour.
    bool trackballRichText = false;
    // A Panel tooltip's time line at medium weight (500) over its value rows
    // in bold, the phone's read-out.
    bool trackballTimeMedium = false;
    // The key of the text a chart without a point shows; empty: "no_data".
    QString emptyKey;
};

// A time-series chart on Qt Charts: the selected quantity's series against a
// date-time axis, marked points as green dots with a blue rim on a series of
// their own, zoom and pan along the time axis (wheel and drag; the value axis
// too when the options say so), and a trackball that a click pins at the
// clicked time. A click on a drawn point also reports that point. The owner thins and hands
// over the points; the chart keeps its zoom, selection and hidden series
// across updates. Choosing another quantity resets zoom, pan and trackball.
class TimeSeriesChart : public QWidget
{
    Q_OBJECT
public:
    struct XRange {
        QDateTime min;
        QDateTime max;
    };
    struct YRange {
        double min = 0;
        double max = 1;
        int tickCount = 5; // 0: the axis chooses
    };

    explicit TimeSeriesChart(QWidget* parent = nullptr);
    explicit TimeSeriesChart(ChartOptions options, QWidget* parent = nullptr);
    ~TimeSeriesChart() override;

    void setOptions(ChartOptions options);
    const ChartOptions& options() const;
    // Where the lines are drawn, inside the axes, in the chart's coordinates.
    QRectF plotArea() const;
    // The phone's form, kept over every later setOptions: a pinch zooms
    // (Ctrl+wheel by mouse), the time labels reach seconds and milliseconds,
    // and the trackball shows from two points and stays after the touch.
    void setTouchForm(bool on);
    bool hasTouchForm() const;

    // Replaces the data. rangeStart and rangeEnd bound the time axis under
    // TimeRange::Requested. No point in any series shows "no_data".
    void setQuantities(const QList<ChartQuantity>& quantities, const QDateTime& rangeStart = {},
        const QDateTime& rangeEnd = {});
    // One quantity made of these series.
    void setSeries(
        const QList<ChartSeries>& series, const QDateTime& rangeStart = {}, const QDateTime& rangeEnd = {});
    void selectQuantity(int index);
    int selectedQuantity() const;
    int quantityCount() const;

    // The axis bounds from the requested range, the data bounds and now:
    // a start not before the end or not before now + 24 h becomes now − 60 s;
    // an end that is not after that start or not before now + 24 h becomes now;
    // without a usable range the data bounds serve.
    static XRange computeXRange(QDateTime start, QDateTime end, const std::optional<QDateTime>& dataFirst,
        const std::optional<QDateTime>& dataLast, const QDateTime& now);
    // The short rule: a start not before the end becomes now − 60 s; the
    // axis runs from the start to the end, or to now when the end is not
    // after the start.
    static XRange computeShortXRange(QDateTime start, const QDateTime& end, const QDateTime& now);
    // The axis bounds of a history chart from the earliest and latest point
    // and now: from the earliest to the latest point in the ordinary case; a
    // single time, or an earliest point 24 h or more ahead of now, starts the
    // axis at now − 60 s; a latest point 24 h or more ahead ends it at now;
    // when that leaves nothing, the points' own bounds (equal ones ± 60 s).
    // Without the guard, the points' bounds (equal ones ± 60 s).
    static XRange computeDataXRange(
        const QDateTime& earliest, const QDateTime& latest, const QDateTime& now, bool guard = true);
    // The label pattern of the ByUnit rule for a span between two labels.
    static QString unitLabelFormat(qint64 labelStepMs, bool multiDay, bool withSeconds = false);
    // Label times (ms since the epoch) from minMs to maxMs: whole multiples,
    // in local time, of the smallest round step that is a whole number of
    // the pattern's finest field and at least minStepMs.
    static QList<qint64> timeTicks(qint64 minMs, qint64 maxMs, const QString& pattern, qint64 minStepMs);
    // The value axis for data from lo to hi (finite, lo ≤ hi) under the options.
    static YRange computeYRange(double lo, double hi, const ChartOptions& options);
    // The value axis's title: the options' title, followed by the values'
    // unit in brackets when the labels do not carry it and the title does
    // not name it ("Voltage (V)"; the unit alone without a title).
    static QString valueAxisTitle(const ChartOptions& options);
    QString valueAxisTitleText() const; // as drawn
    // The value labels a valueLabel function drew, bottom to top (empty
    // without one).
    QStringList valueAxisLabels() const;
    // The value axis's labels as the chart draws them, top to bottom (none
    // that it hides for want of room); placed: how many the axis laid out,
    // hidden ones included.
    QStringList shownValueLabels(int* placed = nullptr) const;
    // Of a value axis of this many intervals over a plot this high: a
    // label on every how many-th line so that two labels stand at least
    // this far apart (1, 2, 4, ... while that divides the intervals).
    static int valueLabelEvery(double plotHeight, int intervals, double labelSpacing);
    // The time labels drawn, left to right.
    QStringList timeAxisLabels() const;

    // Visible part of the time axis (fractions of the whole).
    double zoomFactor() const;
    double zoomPosition() const;
    // factor < 1 zooms in around the anchor (0..1 across the plot); with
    // zoomValueAxis the value axis too, around valueAnchor (0 at the bottom).
    void zoomBy(double factor, double anchor = 0.5, double valueAnchor = 0.5);
    // Moves the visible window by a fraction of the whole.
    void panBy(double fraction);
    void resetZoom();
    // Plays the lines' entry again, as for a new chart (nothing without an
    // entryAnimationMs).
    void startEntryAnimation();
    // How far the entry has drawn the lines across the plot: 0 to 1, 1 when
    // none plays.
    double entryProgress() const;
    // Visible part of the value axis (fraction of the whole, 1 unless
    // zoomValueAxis) and its bounds as drawn.
    double valueZoomFactor() const;
    double visibleValueMin() const;
    double visibleValueMax() const;

    // Series of the selected quantity, as drawn.
    int seriesCount() const;
    QString seriesName(int series) const;
    int pointCount(int series) const; // points drawn (absent ones left out)
    bool isSeriesVisible(int series) const;
    // What a click on the series' legend entry does (nothing unless the
    // options let a legend click hide).
    void clickLegendEntry(int series);
    // Shows the series a legend click hid.
    void showAllSeries();

    bool isEmpty() const;
    // The "no data" text's size and its inset on every side (14 and 0 at
    // first): a page without any reading says so larger than a chart whose
    // series are empty.
    void setEmptyLook(int pixelSize, int inset);
    int primaryPointCount() const { return pointCount(0); }
    QString primaryName() const { return seriesName(0); }
    int markedPointCount() const;
    QDateTime axisMin() const;
    QDateTime axisMax() const;
    QDateTime visibleMin() const;
    QDateTime visibleMax() const;
    YRange valueAxis() const;
    QString timeLabelFormat() const;
    // Whether the whole time axis spans more than one calendar day.
    bool isMultiDay() const;
    // The points the line of a series draws now (thinned, before smoothing).
    int drawnPointCount(int series) const;
    // The trackball pinned at the plot position x (widget coordinates);
    // hidden when no visible series has enough points.
    void showTrackballAt(qreal x);
    bool trackballVisible() const;
    // The trackball's text as it reads (a rich text's plain text, its lines
    // split by '\n').
    QString trackballText() const;
    // The shown trackball's box and its text, in the box's own coordinates.
    QRectF trackballBox() const;
    // The trackball's vertical line, in the plot area's coordinates.
    QLineF trackballLine() const;
    QRectF trackballTextRect() const;
    // The weight each line of the shown trackball is set in, top to bottom.
    QList<int> trackballLineWeights() const;
    // Where a drawn point of the selected quantity lies in the plot's view
    // (its viewport's coordinates); none for an absent or hidden one.
    std::optional<QPointF> pointPosition(int series, int index) const;
    // Whether an update or a redraw is being prepared on the pool (the chart
    // shows what it showed until it is committed).
    bool isPreparing() const;

signals:
    void quantitySelected(int index);
    // A click (not a drag) within a few pixels of a drawn point: its series
    // and its index in that series' list of points, the nearest one.
    void pointClicked(int series, int index);
    void seriesVisibilityChanged(int series, bool visible);
    // An update of the data, or a redraw of the lines for another window,
    // is drawn: at once when it is small, otherwise once the pool has
    // prepared it (a newer update drops an older one still preparing).
    void drawingCommitted();

protected:
    void wheelEvent(QWheelEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;
    void changeEvent(QEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    struct Impl;
    void rebuild();
    QCoro::Task<void> prepareOffThread(quint64 generation, ChartPrepareInput input);
    void commit(ChartPrepared&& prepared, const QDateTime& now);
    QCoro::Task<void> drawLinesOffThread(quint64 generation, quint64 linesGeneration, ChartLinesInput input);
    // The time columns a thinned line is drawn at.
    int lineColumns() const;
    void showEmpty();
    void applyMargins();
    // While "no data" shows, the plot behind it laid out at the chart's size.
    void layOutHiddenPlot();
    void applyHeightShare();
    void styleLines(const QList<ChartSeries>& series);
    void buildPlot();
    void buildTrackball();
    void buildEntry();
    void rebuildSelector();
    void ensureLines(qsizetype count);
    void applyRanges(double first, double last, double lo, double hi, const QDateTime& now);
    void applyAxes();
    void applyTimeLabels();
    void endTimeLabels(double width, const QString& pattern, QList<qint64>& times, QStringList& labels) const;
    // A value axis of the kind the options ask for: labelled by their
    // valueLabel function, or by the axis's own format.
    void ensureValueAxisKind();
    void applyValueLabels();
    // Fixed ticks labelled every so many lines, as the plot's height allows.
    void applyValueTicks();
    void drawLines();
    void placeLineLayer();
    void setLinePoints(qsizetype line, QList<QPointF> points);
    // After a zoom or pan: the axes, and the lines when they are thinned.
    void applyView();
    void applyTheme();
    void applyEntry();
    // The marks of the visible range thinned to the plot's columns, and shown
    // (as far as an entry has got).
    void thinMarks();
    void showMarks();
    void hideTrackball();
    // The trackball's text into its item (the rich one when the options say
    // so), which it returns.
    QGraphicsItem* setTrackballText(const QString& text, bool richText = false);
    void clickPointAt(const QPoint& viewportPos);
    std::unique_ptr<Impl> d;
};
