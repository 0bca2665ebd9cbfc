#pragma once

#include "controllers/page_services.h"
#include "controllers/panel/template/panel_chart_model.h"
#include "controllers/panel/template/panel_series_cache.h"
#include "controllers/panel/template/panel_status_model.h"
#include "models/device_model.h"

#include <QPointer>
#include <QWidget>

#include <memory>
#include <optional>

struct PanelFamily;
class DeviceSettings;
class DeviceRx;
class MeasuringPanelBase;
class PanelCardsView;
class QButtonGroup;
class QDateTime;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QLayout;
class QPushButton;
class QScrollArea;
class QStackedLayout;
class QTableView;
class QTimer;
class PanelTopBar;
class SubPageStack;
class ReadingTableModel;
class TimeSeriesChart;
class ShareExpiryLabel;

// The desktop page of a measuring-panel template family: the frame (top bar
// with the status items, group and address, the family's cards, share
// expiry), the chart panel (a quantity toggle over one chart, or stacked or
// combined charts under a static legend, as the family's chart layout
// says), the measurement list and
// the row of eight buttons; sub-pages (other settings, device tools, cloud
// history) open over it inside the same page.
//
// Built once per family descriptor: a family page is this view with its
// descriptor; the descriptor's own views (cards, tool pages) plug in.
class MeasuringPanelView : public QWidget
{
    Q_OBJECT
public:
    MeasuringPanelView(
        const PanelFamily& family, std::optional<DeviceModel> device, QWidget* parent, PageServices services);
    ~MeasuringPanelView() override;

    MeasuringPanelBase& core() { return *m_core; }
    const PanelFamily& family() const { return m_family; }
    // What the page's factory handed in; the family's own views reach the services through it.
    const PageServices& services() const { return m_services; }
    // The first chart; the charts of a stacked layout, one per quantity,
    // or the one chart of the others.
    TimeSeriesChart* chart() const { return m_chart; }
    const QList<TimeSeriesChart*>& charts() const { return m_charts; }
    // The height each chart of a stacked or combined layout is given for an
    // area of that height (not finite or not positive: before it has one).
    static int chartHeightFor(double areaHeight, double heightFactor);
    ReadingTableModel* listModel() const { return m_listModel; }
    QTableView* listView() const { return m_listView; }
    // The text shown instead of the table while no row is listed.
    QLabel* listEmptyText() const { return m_listEmpty; }
    const PanelSeriesCache& chartCache() const { return m_chartModel->cache(); }
    // What the charts draw and which quantity: the view follows it.
    PanelChartModel& chartModel() const { return *m_chartModel; }
    // The button of the row by its label key ("save_to_file", ...).
    QPushButton* actionButton(const QString& key) const;
    PanelTopBar* topBar() const { return m_topBar; }
    QString statusText() const;
    QString expiryText() const;
    QString groupAddressText() const;

    int selectedChannel() const { return m_chartModel->selectedChannel(); }
    void selectChannel(int channel);
    // The quantity drawn: the selected one, or the first shown one when the
    // settings hide it.
    int effectiveChannel() const;
    QStringList toggleKeys() const;

    // Sub-pages over the panel.
    void pushPage(QWidget* page);
    void popPage();
    QWidget* currentSubPage() const;

    // The operations of the buttons.
    void markMeasurement();
    void saveToFile();
    void showFileList();
    void showAcquisitionFrequencySettings();
    void openOtherSettings();
    // The panel's settings callback of the other-settings page.
    void applySettings(const DeviceSettings& settings);

signals:
    void redrawn();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void layoutListColumns();
    QWidget* buildTopBar();
    void refreshTopBar(const DeviceModel& device);
    void refreshPauseButton();
    QWidget* buildThirdRow();
    QWidget* buildListPanel(QWidget* parent);
    QLayout* buildListHeader(QWidget* listPanel);
    void buildListView(QWidget* listPanel);
    QWidget* buildChartPanel(QWidget* parent);
    QWidget* buildChartColumn(QWidget* parent);
    void fitChartHeights();
    QWidget* buildButtonRow();
    void rebuildToggle();
    void onThrottledRedraw();
    void onStateChanged();
    void refreshFrame();
    void refreshChart();
    void drawChartColumn(const PanelChartModel::Frame& frame);
    void refreshList();

    const PanelFamily& m_family;
    PageServices m_services;
    MeasuringPanelBase* m_core;
    // The registry's copy of the device, which the status items read.
    std::shared_ptr<DeviceRx> m_deviceRx;
    PanelChartModel* m_chartModel;
    // What the frame's status items, share expiry and group line say.
    PanelStatusModel m_statusModel;
    int m_optionsChannel = -1; // the quantity whose chart options are set
    qint64 m_listReceivedCount = 0;

    SubPageStack* m_stack = nullptr;
    PanelCardsView* m_cards = nullptr;
    PanelTopBar* m_topBar = nullptr;
    int m_pausedShown = -1; // the pause state the pause button shows
    ShareExpiryLabel* m_expiry = nullptr;
    QHBoxLayout* m_toggleRow = nullptr;
    QButtonGroup* m_toggle = nullptr;
    QList<int> m_toggleChannels;
    TimeSeriesChart* m_chart = nullptr;
    QList<TimeSeriesChart*> m_charts;
    QScrollArea* m_chartScroll = nullptr;
    ReadingTableModel* m_listModel = nullptr;
    QTableView* m_listView = nullptr;
    QStackedLayout* m_listStack = nullptr;
    QLabel* m_listEmpty = nullptr;
    QTimer* m_listTimer = nullptr;
    QHash<QString, QPushButton*> m_buttons;
};
