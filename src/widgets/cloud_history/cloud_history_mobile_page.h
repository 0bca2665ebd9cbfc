#pragma once

#include "controllers/page_services.h"
#include "models/device_model.h"

#include <QList>
#include <QPointer>
#include <QWidget>

#include <QCoro/QCoroTask>

#include <memory>

class CloudHistoryController;
class HistoryDailyChart;
class HistoryDeleteDialog;
class HistoryEmailDialog;
class HistoryListSection;
class HistoryPageActions;
class HistoryQueryCard;
class HistoryQuickRangeDialog;
class HistoryStatisticsCard;
class HistoryWaveformSection;
class MobileFileSheet;
class MobileSaveDialog;
class QAbstractButton;
class QButtonGroup;
class QDialog;
class QLabel;
class QPushButton;
class QScrollArea;
class QStackedLayout;
class QStackedWidget;
class QVBoxLayout;

// The phone's cloud-history page of one device, the template of every
// family's phone history page: one vertical scroll of four rows (the top bar,
// daily record chart and device information on the page gradient; the query
// card; the statistics; the display controls over the chart or the record
// list, in a row as high as the family says), and a full-screen mode that
// shows only a 60 px bar of the same controls over the chosen view. The
// family comes with the controller.
//
// The page owns its controller, as the desktop page does: it starts the
// controller's loads when it is made and deletes it with itself, so another
// device's page never shows this one's data.
class CloudHistoryMobilePage : public QWidget
{
    Q_OBJECT
public:
    CloudHistoryMobilePage(std::unique_ptr<CloudHistoryController> controller, QWidget* parent = nullptr,
        const PageServices& services = {});
    ~CloudHistoryMobilePage() override;

    CloudHistoryController& controller() const { return *m_controller; }
    const DeviceModel& device() const;

    QScrollArea* pageScroll() const { return m_scroll; }
    HistoryQueryCard* queryCard() const { return m_queryCard; }
    HistoryStatisticsCard* statisticsCard() const { return m_statistics; }
    HistoryWaveformSection* waveformSection() const { return m_waveform; }
    HistoryListSection* listSection() const { return m_list; }
    HistoryDailyChart* dailyChart() const { return m_dailyChart; }
    QWidget* fourthRow() const { return m_fourthRow; }
    // The chart or the list, wherever it stands now.
    QStackedWidget* viewArea() const { return m_view; }
    QWidget* fullscreenBar() const { return m_fullBar; }
    QPushButton* backButton() const { return m_back; }
    QPushButton* deleteButton() const { return m_delete; }
    QLabel* deviceIdLabel() const { return m_id; }
    QLabel* deviceNameLabel() const { return m_name; }
    QLabel* storageTermLabel() const { return m_term; }
    QLabel* totalLabel() const { return m_total; }
    QLabel* storedPeriodLabel() const { return m_period; }
    // The dialog of the last save, while it is open.
    MobileSaveDialog* saveDialog() const;
    // A control of the normal bar or of the full-screen bar, by its tooltip
    // key ("file_list", "save_to_file", "quick_to_top", "fullscreen",
    // "exit_fullscreen") or a toggle segment ("waveform_chart",
    // "measurement_list_short").
    QAbstractButton* control(const QString& key, bool fullscreenBar = false) const;

    // The display state: 0 the chart, 1 the list; both bars show it.
    int displayModeIndex() const { return m_mode; }
    bool showWaveform() const { return m_mode == 0; }
    bool isFullscreen() const { return m_fullscreen; }

    // The page's operations, as its controls run them.
    void setDisplayMode(int index);
    void showFullscreen();
    void exitFullscreen();
    // The chart starts afresh (zoom and pan undone); the list scrolls to its
    // newest row over 300 ms; nothing without rows. The page stays put.
    void scrollToTop();
    MobileFileSheet* showFileList();
    QCoro::Task<void> saveToFile();
    QCoro::Task<void> downloadFile();
    HistoryQuickRangeDialog* showQuickDateTimeDialog();
    HistoryEmailDialog* showSendEmailDialog();
    HistoryDeleteDialog* showDeleteDialog();

protected:
    // What the chart segment shows now (the waveform section; a family may
    // show a chart of its own there, added to viewArea()).
    virtual QWidget* chartView() const;
    // Shows the view of the chosen segment again, after chartView() changed.
    void showChosenView();
    // The third row: the family's own statistics view instead of the card.
    void replaceStatistics(QWidget* view);

signals:
    // A file was written and its dialog (saveDialog()) shown.
    void fileSaved(const QString& path);
    // The chart was started afresh by scrollToTop.
    void chartRenewed();

private:
    QWidget* buildFirstRow();
    QWidget* buildTopBar(QWidget* parent);
    QWidget* buildDeviceInfo(QWidget* parent);
    QWidget* buildFourthRow();
    QWidget* buildControls(bool fullscreen, QWidget* parent);
    QWidget* buildFullscreenBody();
    void placeView();
    void syncToggles();
    void refreshInfo();
    void refreshDaily();
    void showSaveDialog(const QString& path);

    std::unique_ptr<CloudHistoryController> m_controller;
    std::unique_ptr<HistoryPageActions> m_actions; // after the controller: goes first
    QStackedLayout* m_modes = nullptr;
    QScrollArea* m_scroll = nullptr;
    QWidget* m_fullBody = nullptr;
    QWidget* m_fullBar = nullptr;
    QVBoxLayout* m_fullHost = nullptr;
    QWidget* m_fourthRow = nullptr;
    QVBoxLayout* m_rowHost = nullptr;
    QStackedWidget* m_view = nullptr;
    HistoryQueryCard* m_queryCard = nullptr;
    HistoryStatisticsCard* m_statistics = nullptr;
    HistoryWaveformSection* m_waveform = nullptr;
    HistoryListSection* m_list = nullptr;
    HistoryDailyChart* m_dailyChart = nullptr;
    QPushButton* m_back = nullptr;
    QPushButton* m_delete = nullptr;
    QLabel* m_id = nullptr;
    QLabel* m_name = nullptr;
    QLabel* m_term = nullptr;
    QLabel* m_total = nullptr;
    QLabel* m_period = nullptr;
    QButtonGroup* m_toggles[2] = { nullptr, nullptr }; // the normal bar's, the full-screen bar's
    QList<QAbstractButton*> m_controls[2];
    MobileFileSheet* m_files = nullptr;
    QPointer<QDialog> m_saveDialog;
    int m_mode = 0;
    bool m_fullscreen = false;
};
