#pragma once

#include <QDialog>

class CloudHistoryController;
class QLabel;
class QPushButton;
class QTimer;

// The confirmation before a device's stored history is deleted: its confirm
// works only after a countdown of 5 seconds (a press before that says to
// wait). Confirm then closes the dialog and starts the deletion; every way
// out stops the countdown.
class HistoryDeleteDialog : public QDialog
{
    Q_OBJECT
public:
    HistoryDeleteDialog(CloudHistoryController& controller, QWidget* parent = nullptr);
    ~HistoryDeleteDialog() override;

    int remainingSeconds() const { return m_remaining; }
    bool isReady() const { return m_ready; }
    QString countdownText() const;
    QPushButton* confirmButton() const { return m_confirm; }
    QPushButton* cancelButton() const { return m_cancel; }
    QTimer* countdownTimer() const { return m_timer; }

    // One second of the countdown (the timer's tick; tests drive it).
    void tick();
    void confirm();

protected:
    void done(int result) override;

private:
    void refreshCountdown();

    CloudHistoryController& m_controller;
    int m_remaining = 5;
    bool m_ready = false;
    QTimer* m_timer;
    QLabel* m_countdown;
    QPushButton* m_confirm;
    QPushButton* m_cancel;
};
