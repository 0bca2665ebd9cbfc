#pragma once

#include <QWidget>

class SignalSourceController;

// The signal-source tab of the colour-screen multimeter: a 450-wide control
// card (top bar, status, the output buttons, voltage and current cards that
// move by 0.1 only) beside the regulation history of this visit. A view over
// the page's SignalSourceController, which the page feeds with the device's
// reports.
class MultimeterSignalSourceTab : public QWidget
{
    Q_OBJECT
public:
    explicit MultimeterSignalSourceTab(SignalSourceController& controller, QWidget* parent = nullptr);

    SignalSourceController& controller() const { return m_controller; }

private:
    SignalSourceController& m_controller;
};
