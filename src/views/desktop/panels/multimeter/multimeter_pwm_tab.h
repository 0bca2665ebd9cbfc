#pragma once

#include <QWidget>

class PwmController;

// The PWM tab of the colour-screen multimeter: a 450-wide control card (top
// bar, status, all-min / all-max / query / save, the frequency card and a
// duty card per channel) beside the word "PWM". A view over the page's
// PwmController, which the page feeds with the device's "pwmParams".
class MultimeterPwmTab : public QWidget
{
    Q_OBJECT
public:
    explicit MultimeterPwmTab(PwmController& controller, QWidget* parent = nullptr);

    PwmController& controller() const { return m_controller; }

private:
    PwmController& m_controller;
};
