#pragma once

#include "widgets/cloud_history/history_style.h"

#include <QList>
#include <QPointer>
#include <QString>

#include <QCoro/QCoroTask>

#include <functional>

class CloudHistoryController;
class HistoryDeleteDialog;
class HistoryEmailDialog;
class HistoryQuickRangeDialog;
class QDialog;
class QWidget;
struct HistoryExportResult;

// The operations every history page runs on its controller, desktop and
// phone alike: the quick-range, e-mail and deletion dialogs over the page's
// window, and the save and download, whose written file goes to the page's
// own dialog (`saved`) while anything else is a toast. The dialogs it opened
// are deleted with it: a page keeps it until its controller goes.
class HistoryPageActions
{
public:
    HistoryPageActions(
        CloudHistoryController& controller, QWidget* page, std::function<void(const QString& path)> saved);
    ~HistoryPageActions();
    HistoryPageActions(const HistoryPageActions&) = delete;
    HistoryPageActions& operator=(const HistoryPageActions&) = delete;

    // The phone page's dialogs take the phone's form.
    void setDialogForm(HistoryDialogForm form) { m_form = form; }
    // Each opener returns the dialog it opened (none when a check refused it).
    HistoryQuickRangeDialog* showQuickDateTimeDialog();
    HistoryEmailDialog* showSendEmailDialog();
    HistoryDeleteDialog* showDeleteDialog();
    QCoro::Task<void> saveToFile();
    QCoro::Task<void> downloadFile();
    // A dialog of the page that works on the controller: deleted with this.
    void keep(QDialog* dialog);

private:
    void show(const HistoryExportResult& result);

    CloudHistoryController& m_controller;
    QPointer<QWidget> m_page;
    std::function<void(const QString& path)> m_saved;
    QList<QPointer<QDialog>> m_dialogs;
    HistoryDialogForm m_form = HistoryDialogForm::Desktop;
};
