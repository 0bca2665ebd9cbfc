/*
 * Lays out the PWM controls of one device and wires them to a PwmController. Button clicks and
 * slider moves go to the controller, and its changed signal comes back to refresh(), which redraws
 * the cards and the top bar from the controller's values. The online state has a second path: the
 * device's DeviceRx triggers refreshStatus() alone. The controller is held by reference, so it has
 * to live as long as the tab.
 */
#include "views/desktop/panels/multimeter/multimeter_pwm_tab.h"

#include "controllers/device_controller.h"
#include "controllers/device_rx.h"
#include "translations/app_translations.h"
#include "views/desktop/panels/multimeter/multimeter_tab_parts.h"
#include "views/desktop/panels/signal_source/signal_source_parts.h"
#include "widgets/app_theme.h"
#include "widgets/panel/panel_card.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QVBoxLayout>

using Output = PwmController::Output;

namespace
{

// The place of an output in m_cards: 0 for the frequency, 1 for Duty1, and 2 for what is left,
// Duty2. refresh() writes the same numbers out by hand, so the two must change together.
int pwmCardIndex(Output o)
{
    return o == Output::Frequency ? 0 : o == Output::Duty1 ? 1 : 2;
}

}

MultimeterPwmTab::MultimeterPwmTab(PwmController& controller, QWidget* parent, PageServices services)
    : QWidget(parent)
    , m_controller(controller)
{
    setObjectName(QStringLiteral("MultimeterPwmTab"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(12, 12, 12, 12);
    row->setSpacing(12);

    m_card = new MultimeterTabControlCard({}, services.mqtt, this);
    m_card->addToolRow({ { "all_min", "⬇", [this] { m_controller.setAll(false); } },
        { "all_max", "⬆", [this] { m_controller.setAll(true); } },
        { "query_params", "🔍", [this] { m_controller.queryParams(); } } });
    m_card->addToolRow({ { "save_params", "💾", [this] { m_controller.saveParams(); } } });
    // buildCard() also stores each card in m_cards. All three must exist before the refresh() that
    // ends the constructor, as it uses them without a check.
    for (Output o : { Output::Frequency, Output::Duty1, Output::Duty2 })
        m_card->addRow(buildCard(o, m_card));
    m_card->finish();
    row->addWidget(m_card);

    auto* word = new QLabel(QStringLiteral("PWM"), this);
    word->setObjectName(QStringLiteral("pwmWord"));
    word->setAlignment(Qt::AlignCenter);
    word->setStyleSheet(QStringLiteral("font-size: 96px; font-weight: bold; color: %1;")
                            .arg(cssColorAlpha(AppThemeExtension::current().textColor, 0.12)));
    row->addWidget(word, 1);

    connect(&m_controller, &PwmController::changed, this, &MultimeterPwmTab::refresh);
    const auto& device = m_controller.device();
    // Without a registry or a device m_deviceRx stays null, and refreshStatus() then reads the
    // controller's own device.
    if (DeviceController* devices = services.devices; devices && device) {
        m_deviceRx = devices->getDeviceRx(device->deviceId);
        connect(m_deviceRx.get(), &DeviceRx::changed, this, &MultimeterPwmTab::refreshStatus);
    }
    refresh();
}

MultimeterPwmTab::~MultimeterPwmTab() = default;

MultimeterTabSliderCard* MultimeterPwmTab::buildCard(Output o, QWidget* parent)
{
    const bool frequency = o == Output::Frequency;
    const QString name = frequency ? QStringLiteral("frequency")
        : o == Output::Duty1       ? QStringLiteral("duty1")
                                   : QStringLiteral("duty2");
    auto* card = new MultimeterTabSliderCard(name, frequency ? QStringLiteral("-1Hz") : QStringLiteral("-1%"),
        frequency ? QStringLiteral("+1Hz") : QStringLiteral("+1%"), PwmController::maxOf(o), parent);
    connect(card->minusButton(), &QPushButton::clicked, this, [this, o] { m_controller.nudge(o, -1); });
    connect(card->plusButton(), &QPushButton::clicked, this, [this, o] { m_controller.nudge(o, 1); });
    // The last callback redraws from the controller, so that title and thumb can be set back to
    // the value it holds.
    connectDragRelease(
        card->slider(), this, [this, o](int v) { return m_controller.drag(o, v); },
        [this, o](int v) { return m_controller.release(o, v); }, [this] { refresh(); });
    m_cards[pwmCardIndex(o)] = card;
    return card;
}

void MultimeterPwmTab::refresh()
{
    // showValue() moves the thumb with the slider's signals blocked, so this redraw does not reach
    // the controller as if the user had dragged.
    m_cards[0]->showValue(m_controller.valueText(Output::Frequency), m_controller.frequency());
    m_cards[1]->showValue(m_controller.valueText(Output::Duty1), m_controller.duty(1));
    m_cards[2]->showValue(m_controller.valueText(Output::Duty2), m_controller.duty(2));
    // Without a device the top bar keeps the texts it had.
    if (const auto& device = m_controller.device())
        m_card->topBar()->setDevice(*device, QStringLiteral("PWM"));
    refreshStatus();
}

// One item, Wi-Fi whatever the link, after the registry's copy of the device.
void MultimeterPwmTab::refreshStatus()
{
    const auto& device = m_controller.device();
    if (!device)
        return;
    m_card->statusBar()->setLink(false, (m_deviceRx ? m_deviceRx->value() : *device).deviceOnline);
}

MultimeterTabSliderCard* MultimeterPwmTab::card(Output o) const
{
    return m_cards[pwmCardIndex(o)];
}

QPushButton* MultimeterPwmTab::toolButton(const QString& key) const
{
    return m_card->toolButton(key);
}
