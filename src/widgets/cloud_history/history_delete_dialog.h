#pragma once

#include "controllers/cloud_history/history_delete_model.h"
#include "widgets/cloud_history/history_style.h"

#include <QDialog>

class QLabel;
class QPushButton;
class QVBoxLayout;
class QTimer;

// The confirmation before a device's stored history is deleted: a view of its
// HistoryDeleteModel (the countdown, the wait toast, the deletion). Confirm
// closes the dialog once the model accepts; every way out stops the countdown.
class HistoryDeleteDialog : public QDialog
{
    Q_OBJECT
public:
    // Takes the model over. The desktop's is 500 px wide (nine tenths of a
    // narrower window), its question and countdown to the left; the phone's
    // nine tenths of the screen, its larger question and countdown centred.
    explicit HistoryDeleteDialog(HistoryDeleteModel* model, QWidget* parent = nullptr,
        HistoryDialogForm form = HistoryDialogForm::Desktop);
    // A countdown of its own for this opening, over the target with the texts.
    HistoryDeleteDialog(HistoryDeleteTarget target, HistoryDeleteTexts texts, QWidget* parent = nullptr,
        HistoryDialogForm form = HistoryDialogForm::Desktop);
    ~HistoryDeleteDialog() override;

    HistoryDeleteModel* model() const { return m_model; }
    int remainingSeconds() const;
    bool isReady() const;
    QString countdownText() const;
    QPushButton* confirmButton() const { return m_confirm; }
    QPushButton* cancelButton() const { return m_cancel; }
    QTimer* countdownTimer() const;

    // One second of the countdown (the timer's tick; tests drive it).
    void tick();
    void confirm();

protected:
    void done(int result) override;

private:
    void buildAlert(QVBoxLayout* column);
    // The Cancel and confirm row every form ends with, and the countdown it follows.
    void addButtons(
        QVBoxLayout* column, const QString& cancelStyle, const QString& confirmStyle, bool flatConfirm);
    void refreshCountdown();

    HistoryDeleteModel* m_model;
    bool m_phone;
    QLabel* m_question;
    QLabel* m_countdown;
    QPushButton* m_confirm;
    QPushButton* m_cancel;
};
