#pragma once

#include "utils/qr_code_prompts.h"

#include <QPointer>

class ConfirmDialog;
class QDialog;
class QWidget;

// The QR code handler's dialogs over a page: the add-device and share
// confirmations (modal; a click beside them does not close them) and the
// modal progress ring shown while the service answers.
class QrCodePromptDialogs : public QrCodePrompts
{
    Q_OBJECT
public:
    // parent: the page the dialogs sit on; it also owns this object.
    explicit QrCodePromptDialogs(QWidget* parent);
    ~QrCodePromptDialogs() override;

    QCoro::Task<bool> confirmAddDevice(QString deviceId) override;
    QCoro::Task<bool> confirmShare(QString deviceId) override;
    void showProgress() override;
    void closeProgress() override;

    // What is on screen (tests).
    ConfirmDialog* openDialog() const;
    QDialog* progressDialog() const;

private:
    QCoro::Task<bool> ask(ConfirmDialog* dialog);

    QPointer<QWidget> m_parent;
    QPointer<ConfirmDialog> m_dialog;
    QPointer<QDialog> m_progress;
};
