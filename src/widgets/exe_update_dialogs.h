#pragma once

#include "controllers/exe_update.h"

#include <QPointer>

class QDialog;
class QWidget;

// The self-update's dialogs (fixed Chinese texts) over the application's
// window. The application installs one at start-up with install().
class ExeUpdateDialogs : public ExeUpdate::Ui
{
public:
    // parent: the window the dialogs sit on; none means the active window.
    explicit ExeUpdateDialogs(QWidget* parent = nullptr);
    ~ExeUpdateDialogs() override;

    // Installs a process-wide instance as ExeUpdate's UI.
    static void install(QWidget* parent = nullptr);

    QCoro::Task<bool> showUpdateDialog(const ExeUpdateInfo& info) override;
    void showProgressDialog(ExeUpdateProgressController* controller) override;
    void closeProgressDialog() override;
    void showReadyDialog() override;
    void closeReadyDialog() override;
    void showFailure(const QString& title, const QString& message) override;

    // The dialogs on screen (tests).
    QDialog* updateDialog() const { return m_update; }
    QDialog* progressDialog() const { return m_progress; }
    QDialog* readyDialog() const { return m_ready; }
    QWidget* failureSnackbar() const { return m_snackbar; }

private:
    QWidget* host() const;

    QPointer<QWidget> m_parent;
    QPointer<QDialog> m_update;
    QPointer<QDialog> m_progress;
    QPointer<QDialog> m_ready;
    QPointer<QWidget> m_snackbar;
};
