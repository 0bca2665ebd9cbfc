#pragma once

#include "controllers/page_services.h"
#include "controllers/panel/pwm/pwm_controller.h"

#include <QWidget>

#include <memory>

class DeviceRx;
class MultimeterTabControlCard;
class MultimeterTabSliderCard;
class QPushButton;

// The PWM tab of the colour-screen multimeter: a 450-wide control card (top
// bar, status, all-min / all-max / query / save, the frequency card and a
// duty card per channel) beside the word "PWM". A view over the page's
// PwmController, which the page feeds with the device's "pwmParams".
class MultimeterPwmTab : public QWidget
{
    Q_OBJECT
public:
    explicit MultimeterPwmTab(PwmController& controller, QWidget* parent, PageServices services);
    ~MultimeterPwmTab() override;

    PwmController& controller() const { return m_controller; }

    MultimeterTabControlCard* controlCard() const { return m_card; }
    // "all_min", "all_max", "query_params", "save_params".
    QPushButton* toolButton(const QString& key) const;
    MultimeterTabSliderCard* card(PwmController::Output o) const;

private:
    MultimeterTabSliderCard* buildCard(PwmController::Output o, QWidget* parent);
    void refresh();
    void refreshStatus();

    PwmController& m_controller;
    std::shared_ptr<DeviceRx> m_deviceRx;
    MultimeterTabControlCard* m_card = nullptr;
    MultimeterTabSliderCard* m_cards[3] = {};
};
