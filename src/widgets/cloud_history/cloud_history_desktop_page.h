#pragma once

#include "controllers/page_services.h"
#include "models/device_model.h"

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
class QLabel;
class QPushButton;

// The desktop cloud-history page of one device, the template of every
// family's history page: the top bar (back to the panel, the device, the
// daily record chart, the storage figures, deletion), the query card beside
// the statistics, and the waveform beside the record table. The family comes
// with the controller.
//
// The page owns its controller: it starts the controller's loads when it is
// made and deletes it with itself, so a page never shows another device's
// history and loads that outlive the page change nothing on screen.
class CloudHistoryDesktopPage : public QWidget
{
    Q_OBJECT
public:
    CloudHistoryDesktopPage(std::unique_ptr<CloudHistoryController> controller, QWidget* parent = nullptr,
        const PageServices& services = {});
    ~CloudHistoryDesktopPage() override;

    CloudHistoryController& controller() const { return *m_controller; }
    const DeviceModel& device() const;

    HistoryQueryCard* queryCard() const { return m_queryCard; }
    HistoryStatisticsCard* statisticsCard() const { return m_statistics; }
    HistoryWaveformSection* waveformSection() const { return m_waveform; }
    HistoryListSection* listSection() const { return m_list; }
    HistoryDailyChart* dailyChart() const { return m_dailyChart; }
    QPushButton* backButton() const { return m_back; }
    QPushButton* deleteButton() const { return m_delete; }
    QLabel* storageTermLabel() const { return m_term; }
    QLabel* totalLabel() const { return m_total; }
    QLabel* storedPeriodLabel() const { return m_period; }

    // The page's operations, as its buttons run them. Each dialog opener
    // returns the dialog it opened (none when a check refused it).
    HistoryQuickRangeDialog* showQuickDateTimeDialog();
    HistoryEmailDialog* showSendEmailDialog();
    HistoryDeleteDialog* showDeleteDialog();
    QCoro::Task<void> saveToFile();
    QCoro::Task<void> downloadFile();
    QCoro::Task<void> openLocalFile();

signals:
    // A file was written and its dialog shown.
    void fileSaved(const QString& path);

private:
    QWidget* buildTopBar();
    void showSaveSuccessDialog(const QString& path);
    void refreshInfo();
    void refreshDaily();

    std::unique_ptr<CloudHistoryController> m_controller;
    std::unique_ptr<HistoryPageActions> m_actions; // after the controller: goes first
    HistoryQueryCard* m_queryCard = nullptr;
    HistoryStatisticsCard* m_statistics = nullptr;
    HistoryWaveformSection* m_waveform = nullptr;
    HistoryListSection* m_list = nullptr;
    HistoryDailyChart* m_dailyChart = nullptr;
    QPushButton* m_back = nullptr;
    QPushButton* m_delete = nullptr;
    QLabel* m_term = nullptr;
    QLabel* m_total = nullptr;
    QLabel* m_period = nullptr;
};
