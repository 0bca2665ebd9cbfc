#pragma once

#include "widgets/cloud_history/cloud_history_mobile_page.h"

class BattCollectCloudDataController;
class BattStatisticsMobileView;
class HistoryCellChart;
class QFrame;

// The phone's cloud history of the D8 battery-pack collector: the template
// with the pack's four statistics tabs, the cell chart in the chart segment
// while the cell tab is chosen (not in full screen), and the "loading" card
// over the page while a tab switch pauses.
class BattCollectCloudDataMobilePage : public CloudHistoryMobilePage
{
    Q_OBJECT
public:
    explicit BattCollectCloudDataMobilePage(
        const DeviceModel& device, QWidget* parent = nullptr, const PageServices& services = {});
    ~BattCollectCloudDataMobilePage() override;

    BattCollectCloudDataController& battController() const;
    BattStatisticsMobileView* battStatistics() const { return m_statistics; }
    HistoryCellChart* cellChart() const { return m_cellChart; }
    QWidget* loadingOverlay() const { return m_loading; }

protected:
    QWidget* chartView() const override;
    void resizeEvent(QResizeEvent* e) override;

private:
    void followSwitch();

    BattStatisticsMobileView* m_statistics = nullptr;
    HistoryCellChart* m_cellChart = nullptr;
    QWidget* m_loading = nullptr;
};
