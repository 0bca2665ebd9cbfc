#pragma once

#include "controllers/panel/template/command_confirm_model.h"
#include "widgets/confirm_dialog.h"

#include <QColor>
#include <QString>

class QVBoxLayout;

// A confirm dialog that sends one command to a device (an energy reset, a
// counter reset): the title, the question, any controls of the family, and
// cancel and confirm. Confirm sends the frame; with reply types it waits for
// one of them with "success" exactly true (a refusal keeps the wait going),
// every button disabled meanwhile. Success closes the dialog with the success
// toast; a time-out shows its toast and the dialog stays for another try. A
// frame the live link does not take shows the not-sent toast and the dialog
// stays open (nothing reached the device), unless its setup waits such a
// frame out as a time-out. Closed before the verdict, the
// dialog shows nothing more. The dialog is a view on its CommandConfirmModel.
class CommandConfirmDialog : public ConfirmDialog
{
    Q_OBJECT
public:
    CommandConfirmDialog(QString deviceId, CommandConfirmSetup setup, QWidget* parent = nullptr);
    ~CommandConfirmDialog() override;

    // The family's own controls go here, between the question and the buttons.
    QVBoxLayout* content() const { return m_content; }
    bool isBusy() const { return m_model->isBusy(); }
    void onConfirm();

protected:
    // For a family model that adds its own state (the boxes of a reset).
    CommandConfirmDialog(CommandConfirmModel* model, QWidget* parent);
    CommandConfirmModel* model() const { return m_model; }
    // The colour of the ring the confirm button shows while busy (invalid:
    // the button's text colour).
    void setBusyRingColor(QColor color) { m_ringColor = color; }
    // The energy resets' look: the title at 18 and the question at 14, both
    // in the text colour, and two text actions, cancel in the text colour and
    // confirm (and its ring) in the accent colour.
    void useTextActions();

private:
    void showBusy(bool busy);

    CommandConfirmModel* m_model;
    QVBoxLayout* m_content;
    QColor m_ringColor;
};
