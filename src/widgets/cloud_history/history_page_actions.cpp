/*
 * Opens a history page's dialogs over the page's window and runs its save and download as
 * coroutines that end in a toast or in the page's saved callback. The dialogs work on the
 * controller, so each opener hands its dialog to keep(), and the destructor deletes those still
 * open.
 */
#include "widgets/cloud_history/history_page_actions.h"

#include "controllers/cloud_history/cloud_history_controller.h"
#include "controllers/cloud_history/history_delete_model.h"
#include "controllers/cloud_history/history_export_flow.h"
#include "platform/toast_util.h"
#include "widgets/cloud_history/history_delete_dialog.h"
#include "widgets/cloud_history/history_email_dialog.h"
#include "widgets/cloud_history/history_quick_range_dialog.h"

#include <QDialog>
#include <QWidget>

HistoryPageActions::HistoryPageActions(
    CloudHistoryController& controller, QWidget* page, std::function<void(const QString& path)> saved)
    : m_controller(controller)
    , m_page(page)
    , m_saved(std::move(saved))
{
}

HistoryPageActions::~HistoryPageActions()
{
    // A dialog closed earlier has deleted itself (WA_DeleteOnClose) and left its QPointer null;
    // deleting null does nothing.
    for (const QPointer<QDialog>& d : m_dialogs)
        delete d.data();
}

void HistoryPageActions::keep(QDialog* dialog)
{
    // Entries of dialogs already gone are dropped first, so the list does not grow with every
    // opening.
    m_dialogs.removeAll(nullptr);
    m_dialogs.append(dialog);
}

HistoryQuickRangeDialog* HistoryPageActions::showQuickDateTimeDialog()
{
    CloudHistoryController* c = &m_controller;
    QPointer<CloudHistoryController> guard(c);
    // now and lastRange use the plain pointer, which relies on the dialog going before the
    // controller does; setRange checks its guard.
    HistoryRangeTarget target {
        .now = [c] { return c->now(); },
        .setRange =
            [guard](const QDateTime& start, const QDateTime& end) {
                if (!guard)
                    return;
                guard->setStartTime(start);
                guard->setEndTime(end);
            },
        .lastRange = [c] { return c->getLastQueryTimeRange(); },
    };
    auto* dialog = new HistoryQuickRangeDialog(std::move(target), m_page->window(), m_form);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    keep(dialog);
    dialog->open();
    return dialog;
}

HistoryEmailDialog* HistoryPageActions::showSendEmailDialog()
{
    auto* dialog = new HistoryEmailDialog(m_controller, m_page->window(), m_form);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    keep(dialog);
    dialog->open();
    return dialog;
}

HistoryDeleteDialog* HistoryPageActions::showDeleteDialog()
{
    if (!HistoryDeleteModel::mayDelete(m_controller.deviceModel()))
        return nullptr;
    auto* dialog = new HistoryDeleteDialog(new HistoryDeleteModel(m_controller), m_page->window(), m_form);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    keep(dialog);
    dialog->open();
    return dialog;
}

QCoro::Task<void> HistoryPageActions::saveToFile()
{
    // The page (and this with it) may close while the file is written.
    QPointer<QWidget> page = m_page;
    const HistoryExportResult result = co_await HistoryExportFlow::save(m_controller);
    if (page)
        show(result);
}

QCoro::Task<void> HistoryPageActions::downloadFile()
{
    // A local copy lives in the coroutine's frame, so it can still be read after the await when
    // this object is gone.
    QPointer<QWidget> page = m_page;
    const HistoryExportResult result = co_await HistoryExportFlow::download(m_controller);
    if (page)
        show(result);
}

void HistoryPageActions::show(const HistoryExportResult& result)
{
    switch (result.outcome) {
    case HistoryExportResult::Outcome::NoData:
        ToastUtil::showInfo(result.toast);
        return;
    case HistoryExportResult::Outcome::Failed:
        // A failure without a text ends silently.
        if (!result.toast.isEmpty())
            ToastUtil::showError(result.toast);
        return;
    case HistoryExportResult::Outcome::Saved:
        // Called without a test, so the page must pass a callback: an empty std::function throws.
        m_saved(result.file.absoluteFilePath());
        return;
    }
}
