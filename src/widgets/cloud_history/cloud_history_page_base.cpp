#include "widgets/cloud_history/cloud_history_page_base.h"

#include "controllers/cloud_history/cloud_history_controller.h"
#include "controllers/cloud_history/history_export_flow.h"
#include "platform/off_thread.h"
#include "widgets/cloud_history/history_daily_chart.h"
#include "widgets/cloud_history/history_page_actions.h"
#include "widgets/elided_label.h"

#include <QCoreApplication>
#include <QEvent>
#include <QLabel>

namespace
{

// Holds a window's paint back from the step of its loop that asked for it
// to a later one, after the loop has served its timers and input: new rows
// reach the table, the statistics and the chart in one step, and the
// window would otherwise paint them all right after it, before anything
// else, stalling once for both. The hold ends at the end of the next
// step's posted events (offthread::atEndOfNextStep); the paint asked for
// meanwhile comes in the step after.
// It belongs to the window, not to a page, so a page closed meanwhile
// leaves no window unpainted.
class PaintHold : public QObject
{
public:
    static void engage(QWidget* window)
    {
        if (!window)
            return;
        for (QObject* child : window->children())
            if (auto* hold = dynamic_cast<PaintHold*>(child); hold && !hold->m_done)
                return;
        new PaintHold(window);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        if (watched == m_window && e->type() == QEvent::UpdateRequest && !m_done) {
            m_held = true;
            return true;
        }
        return false;
    }

private:
    explicit PaintHold(QWidget* window)
        : QObject(window)
        , m_window(window)
    {
        window->installEventFilter(this);
        offthread::atEndOfNextStep(this, [this] { release(); });
    }

    void release()
    {
        m_done = true;
        m_window->removeEventFilter(this);
        // The window asks for no paint while one it asked for is pending.
        if (m_held)
            QCoreApplication::postEvent(m_window, new QEvent(QEvent::UpdateRequest), Qt::LowEventPriority);
        deleteLater();
    }

    QWidget* m_window;
    bool m_held = false;
    bool m_done = false;
};

}

CloudHistoryPageBase::CloudHistoryPageBase(
    std::unique_ptr<CloudHistoryController> controller, QWidget* parent)
    : QWidget(parent)
    , m_controller(std::move(controller))
    , m_actions(std::make_unique<HistoryPageActions>(
          *m_controller, this, [this](const QString& path) { showSavedFile(path); }))
{
    // The paint of new rows waits for a step after their commit. Connected
    // before the sections are, so it holds their first repaint too.
    connect(m_controller.get(), &CloudHistoryController::dataVersionChanged, this, [this] {
        if (isVisible())
            PaintHold::engage(window());
    });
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
