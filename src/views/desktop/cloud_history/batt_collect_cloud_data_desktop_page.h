#pragma once

#include "widgets/cloud_history/cloud_history_desktop_page.h"

class BattCollectCloudDataController;
class HistoryBattStatisticsCard;
class HistoryCellChart;
class HistoryVisibleCellsCard;
class QBoxLayout;
class QButtonGroup;
class QStackedLayout;

// The cloud history of the battery-pack collector (D8): the template's page
// with a narrower query card, the visible-cell card beside it, the pack's
// statistics, and a chart of the pack voltage, the current or the visible
// cells. Its live panel opens it over itself.
class BattCollectCloudDataDesktopPage : public CloudHistoryDesktopPage
{
    Q_OBJECT
public:
    explicit BattCollectCloudDataDesktopPage(
        const DeviceModel& device, QWidget* parent = nullptr, const PageServices& services = {});

    BattCollectCloudDataController& battController() const;
    HistoryVisibleCellsCard* visibleCellsCard() const { return m_visible; }
    HistoryBattStatisticsCard* battStatistics() const { return m_battStatistics; }
    HistoryCellChart* cellChart() const { return m_cellChart; }
    // Total voltage, current, cells.
    QButtonGroup* chartToggle() const { return m_toggle; }
    void selectChart(int index);

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    QWidget* buildChartCard();
    // Below this width the visible cells lie in a strip under the query card
    // and the statistics, which take the cards' place.
    static constexpr int kNarrow = 1180;
    static constexpr int kQueryWidth = 400;
    static constexpr int kStatisticsWide = 1440;
    // The cards' places and forms for the page's width and the figures shown.
    void fitCards();
    void placeCards(bool narrow);
    void placeStatistics(bool below);

    HistoryVisibleCellsCard* m_visible = nullptr;
    HistoryBattStatisticsCard* m_battStatistics = nullptr;
    HistoryCellChart* m_cellChart = nullptr;
    QButtonGroup* m_toggle = nullptr;
    QStackedLayout* m_charts = nullptr;
    QBoxLayout* m_second = nullptr;
    QBoxLayout* m_strip = nullptr;
    QBoxLayout* m_below = nullptr;
    bool m_narrow = false;
    bool m_statisticsBelow = false;
};
