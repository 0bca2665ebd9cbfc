#include "widgets/cloud_history/cloud_history_page_base.h"

#include "controllers/cloud_history/cloud_history_controller.h"
#include "controllers/cloud_history/history_export_flow.h"
#include "widgets/cloud_history/history_daily_chart.h"
#include "widgets/cloud_history/history_page_actions.h"
#include "widgets/elided_label.h"

#include <QLabel>

CloudHistoryPageBase::CloudHistoryPageBase(
    std::unique_ptr<CloudHistoryController> controller, QWidget* parent)
    : QWidget(parent)
    , m_controller(std::move(controller))
    , m_actions(std::make_unique<HistoryPageActions>(
          *m_controller, this, [this](const QString& path) { showSavedFile(path); }))
{
}

CloudHistoryPageBase::~CloudHistoryPageBase()
{
    // The page's dialogs work on its controller: they go first.
    m_actions.reset();
    // Loads still under way end against a controller that is gone; nothing
    // of this page is touched afterwards.
    m_controller->disconnect(this);
}

const DeviceModel& CloudHistoryPageBase::device() const
{
    return m_controller->deviceModel();
}

void CloudHistoryPageBase::followControllerAndStart()
{
    CloudHistoryController* c = m_controller.get();
    connect(c, &CloudHistoryController::storageTermChanged, this, &CloudHistoryPageBase::refreshInfo);
    connect(c, &CloudHistoryController::totalRecordsChanged, this, &CloudHistoryPageBase::refreshInfo);
    connect(c, &CloudHistoryController::storedPeriodChanged, this, &CloudHistoryPageBase::refreshInfo);
    connect(c, &CloudHistoryController::dailyStatsVersionChanged, this, [this] { refreshDaily(); });
    refreshInfo();
    refreshDaily();
    m_controller->onInit();
}

void CloudHistoryPageBase::refreshInfo()
{
    const HistoryStoredSummary summary = HistoryExportFlow::summaryOf(*m_controller);
    m_term->setText(summary.storageTerm);
    m_total->setText(summary.total);
    static_cast<ElidedLabel*>(m_period)->setFullText(summary.period);
}

void CloudHistoryPageBase::refreshDaily()
{
    m_dailyChart->setStats(m_controller->dailyStats());
}

HistoryQuickRangeDialog* CloudHistoryPageBase::showQuickDateTimeDialog()
{
    return m_actions->showQuickDateTimeDialog();
}

HistoryEmailDialog* CloudHistoryPageBase::showSendEmailDialog()
{
    return m_actions->showSendEmailDialog();
}

HistoryDeleteDialog* CloudHistoryPageBase::showDeleteDialog()
{
    return m_actions->showDeleteDialog();
}

QCoro::Task<void> CloudHistoryPageBase::saveToFile()
{
    return m_actions->saveToFile();
}

QCoro::Task<void> CloudHistoryPageBase::downloadFile()
{
    return m_actions->downloadFile();
}
