#pragma once

#include "controllers/cloud_history/history_records.h"
#include "controllers/panel/template/chart_data_point.h"

#include <QFrame>
#include <QList>

#include <QCoro/QCoroTask>

#include <utility>

class CloudHistoryController;
class HistoryEnergyChart;
class QButtonGroup;
class QHBoxLayout;
class QLabel;
class QScrollArea;
class QStackedLayout;
class TimeSeriesChart;

// The points a history chart draws of a series (newest first), oldest first
// and thinned to `columns` time columns: each column keeps its first, lowest,
// highest and last point, and every marked point stays. A series of at most
// 4 × columns points is drawn whole.
QList<ChartDataPoint> thinHistoryPoints(const QList<CloudDataPoint>& newestFirst, int columns);

// The waveform card of a desktop history page: the title and, by the
// family, a channel toggle (one series at a time) or a legend, over the
// chart of the last query's readings. A channel switch starts the chart
// afresh (full range, no zoom).
class HistoryWaveformSection : public QFrame
{
    Q_OBJECT
public:
    explicit HistoryWaveformSection(CloudHistoryController& controller, QWidget* parent = nullptr);

    TimeSeriesChart* chart() const { return m_chart; }
    QButtonGroup* channelToggle() const { return m_toggle; }
    bool showsNoData() const;
    // The legend beside the dot (none under a channel toggle).
    QLabel* legend() const { return m_legend; }
    // The column chart of the energy tab shown last (the first before any;
    // none without an energy tab).
    HistoryEnergyChart* energyChart() const { return m_energyChart; }
    // A family of more than five tabs: the strip they scroll in (none otherwise).
    QScrollArea* tabStrip() const { return m_strip; }
    bool showsEnergy() const;
    // The series index drawn now (the first of a tab of several).
    int shownSeries() const;
    // Every series drawn now, in order.
    QList<int> shownTabSeries() const;

    // Draws the shown series again; without force only when the query's
    // lists changed since the last drawing. A long series is thinned on the
    // thread pool and drawn when that is done (the last drawing asked for
    // wins); a short one at once.
    void refresh(bool force = true);

private:
    // The constructor's steps: the header (the channel toggle or the legend),
    // then the chart under it.
    QWidget* buildHeader();
    void addChannelToggle(QHBoxLayout* headerRow, QWidget* header);
    QWidget* buildBody();
    struct Drawing;
    static Drawing drawingOf(const QList<CloudDataPoint>& newestFirst);
    QCoro::Task<void> prepareOffThread(QList<int> series);
    void show(const QList<int>& series, const QList<Drawing>& drawings);
    void showEnergyTab();

    CloudHistoryController& m_controller;
    QButtonGroup* m_toggle = nullptr;
    QStackedLayout* m_stack = nullptr;
    QWidget* m_noData = nullptr;
    TimeSeriesChart* m_chart = nullptr;
    HistoryEnergyChart* m_energyChart = nullptr;
    QList<std::pair<int, HistoryEnergyChart*>> m_energyCharts; // by tab
    QScrollArea* m_strip = nullptr;
    std::pair<qint64, size_t> m_shown { -1, 0 };
    quint64 m_drawing = 0; // renewed by every drawing asked for
    int m_optionsSeries = -1; // the series the chart's options were set for
    HistoryResultContext m_optionsResult; // and the result
    QLabel* m_legend = nullptr; // a legend whose text follows the headers' context
};
