#pragma once

#include <QPointer>
#include <QWidget>

class BottomSheet;
class QLabel;
class QPushButton;
class QSlider;
class SignalSourceController;

// The phone's step sheet of the signal source: a bottom sheet as high as its
// content over a host page, with a slider over 0.1..5 in 49 divisions that
// changes only the sheet's own value (starting at the controller's step) and
// one "complete_settings" button. The controller refuses what it must (the
// control guard, a value out of range, a frame the link did not take) with
// its toast and the sheet stays; once the step left, the sheet closes.
// Dismissed, the sheet's value is dropped. The G4's sheet names the step's
// units ("Step: 0.1 V/mA"); the colour-screen multimeter's reads "Set Step:
// 0.1" over a bare number.
class SignalSourceStepMobileSheet : public QWidget
{
    Q_OBJECT
public:
    enum class Words { WithUnits, Bare };
    SignalSourceStepMobileSheet(
        SignalSourceController& controller, QWidget* host, Words words = Words::WithUnits);

    void open();
    void close();
    bool isOpen() const;

    double value() const { return m_value; }
    // The value confirm would send; the slider follows within its range.
    void setValue(double value);
    void confirm();

    // A step with its units, one decimal: "2.5 V/mA".
    static QString stepText(double value);

    QLabel* title() const { return m_title; }
    QLabel* valueLabel() const { return m_valueLabel; }
    QSlider* slider() const { return m_slider; }
    QPushButton* confirmButton() const { return m_confirm; }

signals:
    void closed();

private:
    void refresh();

    SignalSourceController& m_controller;
    QPointer<QWidget> m_host;
    QPointer<BottomSheet> m_sheet;
    double m_value;
    Words m_words;
    QLabel* m_title = nullptr;
    QSlider* m_slider = nullptr;
    QLabel* m_valueLabel = nullptr;
    QPushButton* m_confirm = nullptr;
};
