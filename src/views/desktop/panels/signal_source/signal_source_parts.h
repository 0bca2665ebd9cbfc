#pragma once

#include "controllers/panel/signal_source/signal_source_controller.h"
#include "widgets/panel/signal_source_view_parts.h"

#include <QDialog>

class QLabel;
class QSlider;
class QVBoxLayout;

// The step editor: a slider over 0.1..5 in 49 divisions that changes only
// the editor's own value, starting at the controller's step.
//   Sheet (G4): title "set_step_value", one "complete_settings" button; an
//     out-of-range value is the controller's to refuse (its info toast).
//   Dialog (multimeter tab): 400 wide, title "set_step" + ": " + value,
//     "cancel" and "confirm"; confirming a value outside 0.1..5 is ignored
//     and the dialog stays open.
// Either closes once the step was sent.
class SignalSourceStepDialog : public QDialog
{
public:
    enum class Style { Sheet, Dialog };
    static constexpr int kSheetHeight = 250;
    static constexpr int kDialogWidth = 400;

    SignalSourceStepDialog(SignalSourceController& controller, Style style, QWidget* parent);

    double value() const { return m_value; }
    // The value confirm would send; the slider follows within its range.
    void setValue(double value);
    QString titleText() const;
    void confirm();

private:
    void addButtons(QVBoxLayout* column);
    void refresh();

    SignalSourceController& m_controller;
    Style m_style;
    double m_value;
    QLabel* m_title = nullptr;
    QSlider* m_slider = nullptr;
    QLabel* m_valueLabel = nullptr;
};
