#pragma once

#include "controllers/panel/pwm_controller.h"

#include <QHash>
#include <QWidget>

#include <memory>

class DeviceRx;
class MultimeterTabSliderCard;
class MultimeterTabStatusBar;
class MultimeterTabTopBar;
class QPushButton;

// The PWM tab of the colour-screen multimeter: a 450-wide control card (top
// bar, status, all-min / all-max / query / save, the frequency card and a
// duty card per channel) beside the word "PWM". A view over the page's
// PwmController, which the page feeds with the device's "pwmParams".
class MultimeterPwmTab : public QWidget
{
    Q_OBJECT
public:
    explicit MultimeterPwmTab(PwmController& controller, QWidget* parent = nullptr);
    ~MultimeterPwmTab() override;

    PwmController& controller() const { return m_controller; }

    MultimeterTabTopBar* topBar() const { return m_topBar; }
    MultimeterTabStatusBar* statusBar() const { return m_status; }
    // "all_min", "all_max", "query_params", "save_params".
    QPushButton* toolButton(const QString& key) const { return m_tools.value(key); }
    MultimeterTabSliderCard* card(PwmController::Output o) const;

private:
    MultimeterTabSliderCard* buildCard(PwmController::Output o, QWidget* parent);
    void refresh();
    void refreshStatus();

    PwmController& m_controller;
    std::shared_ptr<DeviceRx> m_deviceRx;
    MultimeterTabTopBar* m_topBar = nullptr;
    MultimeterTabStatusBar* m_status = nullptr;
    QHash<QString, QPushButton*> m_tools;
    MultimeterTabSliderCard* m_cards[3] = {};
};
