#pragma once

#include "models/device_model.h"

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

// What the cloud-history page of either page set is made of and does alike:
// it owns its controller (it starts the controller's loads when it is made and
// deletes it with itself, so a page never shows another device's history and
// loads that outlive the page change nothing on screen), its sections, the
// stored-data figures, and the dialogs and saves its controls run.
class CloudHistoryPageBase : public QWidget
{
    Q_OBJECT
public:
    ~CloudHistoryPageBase() override;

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

    // The page's operations, as its controls run them. Each dialog opener
    // returns the dialog it opened (none when a check refused it).
    HistoryQuickRangeDialog* showQuickDateTimeDialog();
    HistoryEmailDialog* showSendEmailDialog();
    HistoryDeleteDialog* showDeleteDialog();
    QCoro::Task<void> saveToFile();
    QCoro::Task<void> downloadFile();

signals:
    // A file was written and its dialog shown.
    void fileSaved(const QString& path);

protected:
    CloudHistoryPageBase(std::unique_ptr<CloudHistoryController> controller, QWidget* parent);

    // Shows the file a save or a download wrote, in the page set's dialog.
    virtual void showSavedFile(const QString& path) = 0;
    // The stored-data figures and the daily chart follow the controller from
    // now on; the page's sections and labels stand by then. Starts the loads.
    void followControllerAndStart();
    virtual void refreshDaily();
    HistoryPageActions& actions() const { return *m_actions; }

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
    QLabel* m_period = nullptr; // an ElidedLabel

private:
    void refreshInfo();
};
