#pragma once

#include "controllers/panel/families/dc/dc_zero_model.h"
#include "controllers/panel/template/zero_model.h"

#include <QDialog>

class QPushButton;

// The zero and reset-zero dialog, a view of ZeroModel: the three
// instructions and "Cancel", "Confirm Zero" and "Reset Zero", all disabled
// while a command is outstanding; the model's success closes the dialog.
// Once closed, a reply or time-out that comes later shows nothing.
class ZeroConfirmDialog : public QDialog
{
    Q_OBJECT
public:
    using Commands = ZeroModel::Commands;
    static Commands dcCommands() { return DCCollect::kZeroCommands; }

    ZeroConfirmDialog(QString deviceId, Commands commands, QWidget* parent = nullptr);
    ~ZeroConfirmDialog() override;

    ZeroModel* model() const { return m_model; }
    bool isBusy() const { return m_model->isSaving(); }
    void onConfirmZero() { m_model->confirmZero(); }
    void onResetZero() { m_model->resetZero(); }

    QPushButton* confirmButton() const { return m_confirm; }
    QPushButton* resetButton() const { return m_reset; }

private:
    void refresh();

    ZeroModel* m_model;
    QPushButton* m_cancel;
    QPushButton* m_confirm;
    QPushButton* m_reset;
};
