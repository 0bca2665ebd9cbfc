#include "views/desktop/panels/multimeter/multimeter_pwm_tab.h"

#include "controllers/panel/pwm_controller.h"

MultimeterPwmTab::MultimeterPwmTab(PwmController& controller, QWidget* parent)
    : QWidget(parent)
    , m_controller(controller)
{
}
