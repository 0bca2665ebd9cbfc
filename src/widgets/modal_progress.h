#pragma once

#include <QPointer>
#include <QString>

class QDialog;
class QWidget;

// A small modal "…" over a window while a request runs: frameless, so a
// click outside or a close button cannot end it; only close() does. The
// window may go away meanwhile, and the dialog with it.
class ModalProgress
{
public:
    ModalProgress(QWidget* window, const QString& objectName);
    ~ModalProgress();
    ModalProgress(const ModalProgress&) = delete;
    ModalProgress& operator=(const ModalProgress&) = delete;
    // Closes and deletes the dialog when it still stands; safe to call twice.
    void close();

private:
    QPointer<QDialog> m_dialog;
};
