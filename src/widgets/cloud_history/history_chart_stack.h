#pragma once

#include "controllers/cloud_history/history_chart_model.h"
#include "controllers/cloud_history/history_family.h"

#include <QDateTime>
#include <QList>
#include <QScrollArea>

class CloudHistoryController;
class QLabel;
class QStackedLayout;
class QStackedWidget;
class QVBoxLayout;
class TimeSeriesChart;

// The phone's chart segment for a family that stacks its charts
// (HistoryMobileSetup::stack): one chart per entry, top to bottom, each of
// its share of the view's height (or its fixed height), all drawn from one
// HistoryChartModel stack at once. Each chart zooms, pans and holds its
// trackball on its own; a stack that shares its time axis hands every chart
// the same bounds, so their times stand one above the other. Nothing to draw
// in any chart: one "no_data" for the whole view; a chart without points of
// its own: its "no_data" box in its place.
class HistoryChartStack : public QScrollArea
{
    Q_OBJECT
public:
    explicit HistoryChartStack(CloudHistoryController& controller, QWidget* parent = nullptr);

    int chartCount() const { return int(m_charts.size()); }
    TimeSeriesChart* chart(int index) const;
    // The box of a chart (its height is the chart's share).
    QWidget* chartBox(int index) const;
    // Whether a chart shows its empty box rather than its lines.
    bool chartShowsNoData(int index) const;
    QLabel* chartNoDataLabel(int index) const;
    // The whole view's "no_data", shown while no chart has a point.
    bool showsNoData() const;

    // Draws the stack again (HistoryChartModel::refresh).
    void refresh(bool force = true);
    HistoryChartModel& model() const { return *m_model; }

    // The time axis of one chart of the stack under its rule: from the
    // stack's earliest and latest reading and the chart's own ones, at now.
    static std::pair<QDateTime, QDateTime> axisRange(HistoryStackChart::XRange rule,
        const QDateTime& stackEarliest, const QDateTime& stackLatest, const QDateTime& ownEarliest,
        const QDateTime& ownLatest, const QDateTime& now);

protected:
    void resizeEvent(QResizeEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    struct Chart {
        QWidget* box = nullptr;
        QStackedLayout* layers = nullptr;
        QLabel* noData = nullptr;
        TimeSeriesChart* chart = nullptr;
        int optionsSeries = -1; // the series the chart's options were set for
        HistoryResultContext optionsResult; // and the result
    };
    void show(const HistoryChartModel::StackFrame& stack);
    void showChart(Chart& chart, const HistoryStackChart& setup, const HistoryChartModel::Frame& frame,
        const HistoryChartModel::StackFrame& stack, const QDateTime& now);
    void layOut();

    CloudHistoryController& m_controller;
    HistoryChartModel* m_model = nullptr;
    QStackedWidget* m_pages = nullptr; // the charts, or the whole view's "no_data"
    QWidget* m_column = nullptr;
    QLabel* m_noData = nullptr;
    QList<Chart> m_charts;
};
