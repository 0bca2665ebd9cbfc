#pragma once

#include "controllers/page_services.h"
#include "controllers/panel/pwm/pwm_controller.h"
#include "widgets/panel/mobile_header_look.h"

#include <QHash>
#include <QWidget>

#include <memory>

class DeviceRx;
class QAbstractButton;
class QFrame;
class QGridLayout;
class QLabel;
class QSlider;

// The colour-screen multimeter's PWM tab on the phone, a view of the page's
// PwmController: one scrolling column on the header gradient with the way
// back and the device's name over "PWM", the link over "pwm_signal_source",
// the three actions, "save_params" on its own row, and the frequency and the
// two duty cards (their heading, ±1 buttons and a slider that sends once per
// release).
class MultimeterPwmMobileTab : public QWidget
{
    Q_OBJECT
public:
    MultimeterPwmMobileTab(PwmController& controller, QWidget* parent, const PageServices& services);
    ~MultimeterPwmMobileTab() override;

    // "all_min", "all_max", "query_params", "save_params", "return_to_home",
    // and each card's "-"/"+" as "<card>-" / "<card>+" (card: frequency,
    // duty1, duty2).
    QAbstractButton* button(const QString& key) const { return m_buttons.value(key); }
    QSlider* slider(PwmController::Output o) const;
    QString headingText(PwmController::Output o) const;
    QString statusText() const;

protected:
    void changeEvent(QEvent* e) override;

private:
    QFrame* buildStatusBand(QWidget* parent);
    QGridLayout* buildActions();
    QWidget* buildCard(PwmController::Output o, QWidget* parent);
    void applyTheme();
    void refresh();

    PwmController& m_controller;
    PageServices m_services;
    std::shared_ptr<DeviceRx> m_deviceRx;
    QFrame* m_column = nullptr;
    MobileHeaderLook::Identity m_identity;
    QLabel* m_linkGlyph = nullptr;
    QLabel* m_linkText = nullptr;
    QLabel* m_headings[3] = {};
    QSlider* m_sliders[3] = {};
    QHash<QString, QAbstractButton*> m_buttons;
};
