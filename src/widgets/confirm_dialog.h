#pragma once

#include <QDialog>

#include <QCoro/QCoroTask>

class QLabel;
class QPushButton;
class QVBoxLayout;

// A small modal question with a title, a message and two buttons. It never
// blocks in a nested loop: open it and await the answer.
class ConfirmDialog : public QDialog
{
    Q_OBJECT
public:
    struct Options {
        QString title;
        QString message;
        QString confirmText;
        QString cancelText; // empty: no cancel button
        bool destructive = false; // the confirm button in red
        bool closeOnOutsideClick = true;
        QColor messageColor = {}; // invalid: the text colour
        // Both buttons flat, their words in the accent colour (the confirm's
        // in red when destructive): the phone's form of the question.
        bool textButtons = false;
    };

    ConfirmDialog(Options options, QWidget* parent);

    // The frame every confirmation dialog shares: its width, margins and
    // spacing, and the title (when given) in bold at 16 px; returns the
    // dialog's column for the message and the buttons.
    static QVBoxLayout* buildFrame(QDialog* dialog, const QString& title);

    // Opens the dialog and completes with true for confirm, false otherwise.
    static QCoro::Task<bool> ask(QWidget* parent, Options options);

    QPushButton* confirmButton() const { return m_confirm; }
    QPushButton* cancelButton() const { return m_cancel; }

private:
    QPushButton* m_confirm;
    QPushButton* m_cancel;
};
