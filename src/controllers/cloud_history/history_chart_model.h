#pragma once

#include "controllers/cloud_history/history_energy.h"
#include "controllers/cloud_history/history_records.h"
#include "controllers/panel/template/chart_data_point.h"

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>

#include <QCoro/QCoroTask>

#include <functional>
#include <optional>
#include <utility>
#include <vector>

class CloudHistoryController;
struct HistoryFamily;

// The points a history chart draws of a series (newest first), oldest first
// and thinned to `columns` time columns: each column keeps its first, lowest,
// highest and last point, and every marked point stays. A series of at most
// 4 × columns points is drawn whole.
QList<ChartDataPoint> thinHistoryPoints(const QList<CloudDataPoint>& newestFirst, int columns);

// The waveform chart of a history page without its widgets: which series the
// selected tab draws, their points (long series prepared off the window's
// thread), how the value axis and trackball read them, and when the energy
// tab's columns show instead. A desktop section and a phone page bind alike:
// each draws the frame this hands it on frameChanged() and starts its chart
// afresh (full range, no zoom) on windowReset().
//
//   family                    series drawn
//   channel toggle            the selected tab's (one, or several together)
//   legend                    the first tab's, or the first series
//   energy tab selected       none: the energy columns, or "no data"
//
// The time axis: from the earliest point (the guard as the family says), or
// under the short rule over the drawn points' bounds (the frame's start and
// end; one point: now − 60 s to it).
class HistoryChartModel : public QObject
{
    Q_OBJECT
public:
    // One drawn series: its name (legend, tooltip), colour and points,
    // oldest first.
    struct Series {
        QString name;
        quint32 argb = 0;
        QList<ChartDataPoint> points;
    };
    // What the chart is given for one series: every point, oldest first (the
    // chart thins what it shows of them to its width at every zoom and pan),
    // and the label the value axis names.
    struct Drawing {
        QString label;
        // The unit of the newest reading, where the rows name their own
        // (HistoryValueColumn::statisticsRowUnit); none: the column's.
        QString unit;
        QList<ChartDataPoint> points; // empty: the series has no point
    };
    // How the value axis and the trackball read what is drawn.
    struct Axis {
        int series = -1; // the first drawn series (a value column)
        // One series: its points' label (or its translated toggle key, as the
        // family says). Several: none (the legend names each).
        QString title;
        QString labelFormat; // printf-style ("%.1f ℃"); empty: the chart's own
        QString unit; // after each label of an untitled axis of several series
        std::optional<quint32> tooltipBorder; // none: the chart's own
        QString timeLead; // before the tooltip's time (none: the translated label)
        bool legend = false; // the chart's own legend (several series under a toggle)
        bool grouped = false; // one tooltip line per series at a position
        // The trackball's value text, and (for a series whose texts follow
        // the result) the value labels' (none: the chart's own).
        std::function<QString(double)> formatValue;
        std::function<QString(double)> valueLabel;
        HistoryResultContext result; // of the rows drawn
    };
    struct Frame {
        enum class Shows { NoData, Chart, Energy } shows = Shows::NoData;
        QList<int> series; // the value columns the tab draws, in order
        QList<Series> lines; // those with points, in that order
        Axis axis;
        // The short time rule: the drawn points' bounds (invalid otherwise).
        QDateTime start;
        QDateTime end;
        // The energy tab selected (-1: none), and its own series of the
        // last energy result (Shows::Energy only).
        int energyTab = -1;
        HistoryEnergyResult energy;
    };

    // A series of more rows than this is prepared on the thread pool: the
    // pass over it takes longer than a frame. Fewer are drawn at once.
    static constexpr size_t inlineRows = 20000;
    // A series prepared there is thinned first to this many time columns
    // (each keeping its first, lowest, highest and last reading): a grid far
    // finer than any plot, so the chart's own thinning of the visible range
    // keeps every extreme down to a deep zoom, while the window's thread is
    // handed tens of thousands of points instead of millions.
    static constexpr int preparedColumns = 16384;

    // The phone's chart stack (HistoryMobileSetup::stack): a frame per chart,
    // drawn at once, and the bounds of every reading the stack draws.
    struct StackFrame {
        QList<Frame> charts; // one per chart of the stack, in its order
        QDateTime earliest; // invalid when no chart has a point
        QDateTime latest;
        bool isEmpty() const { return !earliest.isValid(); }
    };
    // Tabs: the selected tab's frame (frame()). Stack: the family's stack
    // (stack()); the tabs and the energy tab leave it alone.
    enum class Role { Tabs, Stack };

    explicit HistoryChartModel(
        CloudHistoryController& controller, QObject* parent = nullptr, Role role = Role::Tabs);
    ~HistoryChartModel() override;

    // The frame drawn last (NoData before any).
    const Frame& frame() const { return m_frame; }
    // The stack drawn last (every chart NoData before any).
    const StackFrame& stack() const { return m_stack; }
    // The series the selected tab draws (the first tab's under a legend).
    QList<int> shownTabSeries() const;
    // Draws again; without force only when the query's lists changed since
    // the last drawing. A long series is prepared on the thread pool and its
    // frame follows when that is done (the last drawing asked for wins); a
    // short one, and the energy tab, at once.
    void refresh(bool force = true);

    static Drawing drawingOf(const QList<CloudDataPoint>& newestFirst);
    // The unit the rows (newest first) give a series' newest reading, for a
    // column whose rows name their own; empty otherwise.
    static QString rowUnitOf(
        const HistoryFamily& family, const std::vector<HistoryRow>& newestFirst, int series);
    // The frame of a tab's series drawn from these drawings (one per series).
    static Frame frameOf(const HistoryFamily& family, int selectedTab, const QList<int>& series,
        const QList<Drawing>& drawings, const HistoryResultContext& result);
    // The stack's frames from the drawings of its series (drawings[i] of
    // series[i], the union of the charts' series).
    static StackFrame stackFrameOf(const HistoryFamily& family, const QList<int>& series,
        const QList<Drawing>& drawings, const HistoryResultContext& result);
    // The energy tab's frame: its columns while the box is ticked and the
    // last energy query found some, else NoData.
    static Frame energyFrameOf(
        const HistoryFamily& family, int tab, bool energyByTime, const HistoryEnergyResult& energy);
    // The energy query whose series the chart of an energy tab shows.
    static HistoryEnergyQuery energyQueryOf(const HistoryFamily& family, int tab);

signals:
    // The frame, or (in the stack's role) the stack, was drawn anew.
    void frameChanged();
    // The selected tab changed: zoom, pan and trackball go back to the whole.
    void windowReset();

private:
    QCoro::Task<void> prepareOffThread(QList<int> series);
    void setFrame(Frame frame);
    // The series drawn now: the selected tab's, or every series of the stack.
    QList<int> drawnSeries() const;
    void show(const QList<int>& series, const QList<Drawing>& drawings);

    CloudHistoryController& m_controller;
    Role m_role = Role::Tabs;
    Frame m_frame;
    StackFrame m_stack;
    std::pair<qint64, size_t> m_shown { -1, 0 };
    quint64 m_drawing = 0; // renewed by every drawing asked for
};
