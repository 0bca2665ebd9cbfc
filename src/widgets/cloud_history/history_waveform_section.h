#pragma once

#include "controllers/cloud_history/history_chart_model.h"

#include <QFrame>
#include <QList>

#include <utility>

class CloudHistoryController;
class HistoryEnergyChart;
class QButtonGroup;
class QHBoxLayout;
class QLabel;
class QScrollArea;
class QStackedLayout;
class TimeSeriesChart;
struct ChartOptions;
struct HistoryFamily;

// The waveform card of a desktop history page: the title and, by the
// family, a channel toggle (one series at a time) or a legend, over the
// chart of the last query's readings (HistoryChartModel's frames). A channel
// switch starts the chart afresh (full range, no zoom).
class HistoryWaveformSection : public QFrame
{
    Q_OBJECT
public:
    // Phone: the chart in its touch form (a pinch zooms, seconds on the
    // time axis), the tabs in a strip that scrolls sideways.
    enum class Form { Desktop, Phone };
    // The desktop chart's least height, px: its plot keeps at least 140 px
    // between the time axis and the legend.
    static constexpr int kDesktopChartLeastHeight = 240;
    explicit HistoryWaveformSection(
        CloudHistoryController& controller, QWidget* parent = nullptr, Form form = Form::Desktop);

    // The options of a family's history chart: every reading held, drawn
    // thinned to the chart's width, the family's curve, axes and zoom limit.
    static ChartOptions chartOptions(const HistoryFamily& family);

    TimeSeriesChart* chart() const { return m_chart; }
    QButtonGroup* channelToggle() const { return m_toggle; }
    bool showsNoData() const;
    // The legend beside the dot (none under a channel toggle).
    QLabel* legend() const { return m_legend; }
    // The column chart of the energy tab shown last (the first before any;
    // none without an energy tab).
    HistoryEnergyChart* energyChart() const { return m_energyChart; }
    // On a phone, more than two tabs: the strip they scroll in (none otherwise).
    QScrollArea* tabStrip() const { return m_strip; }
    bool showsEnergy() const;
    // The series index drawn now (the first of a tab of several).
    int shownSeries() const;
    // Every series drawn now, in order.
    QList<int> shownTabSeries() const;

    // Draws the shown series again (HistoryChartModel::refresh).
    void refresh(bool force = true);
    HistoryChartModel& model() const { return *m_model; }

private:
    // The constructor's steps: the header (the channel toggle or the legend),
    // then the chart under it.
    QWidget* buildHeader();
    void addChannelToggle(QHBoxLayout* headerRow, QWidget* header, QLabel* title);
    QWidget* buildBody();
    void syncToggle();
    void show(const HistoryChartModel::Frame& frame);

    CloudHistoryController& m_controller;
    HistoryChartModel* m_model = nullptr;
    Form m_form = Form::Desktop;
    QButtonGroup* m_toggle = nullptr;
    QStackedLayout* m_stack = nullptr;
    QWidget* m_noData = nullptr;
    TimeSeriesChart* m_chart = nullptr;
    HistoryEnergyChart* m_energyChart = nullptr;
    QList<std::pair<int, HistoryEnergyChart*>> m_energyCharts; // by tab
    QScrollArea* m_strip = nullptr;
    int m_optionsSeries = -1; // the series the chart's options were set for
    HistoryResultContext m_optionsResult; // and the result
    QLabel* m_legend = nullptr; // a legend whose text follows the headers' context
};
