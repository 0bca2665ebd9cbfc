#include "views/desktop/panels/multimeter/multimeter_pwm_tab.h"

#include "controllers/device_controller.h"
#include "controllers/device_rx.h"
#include "platform/registry.h"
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

int pwmCardIndex(Output o)
{
    return o == Output::Frequency ? 0 : o == Output::Duty1 ? 1 : 2;
}

}

MultimeterPwmTab::MultimeterPwmTab(PwmController& controller, QWidget* parent)
    : QWidget(parent)
    , m_controller(controller)
{
    setObjectName(QStringLiteral("MultimeterPwmTab"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(12, 12, 12, 12);
    row->setSpacing(12);

    QVBoxLayout* column = nullptr;
    QFrame* card = makeMultimeterTabCard(this, &column);
    m_topBar = new MultimeterTabTopBar(card);
    column->addWidget(m_topBar);
    m_status = new MultimeterTabStatusBar({}, card);
    column->addWidget(m_status);

    const auto tool = [this, card](const char* key, const char* icon, std::function<void()> action) {
        QPushButton* b = makeMultimeterTabToolButton(key, QString::fromUtf8(icon), std::move(action), card);
        m_tools.insert(QString::fromLatin1(key), b);
        return b;
    };
    column->addWidget(
        makeMultimeterTabToolRow({ tool("all_min", "⬇", [this] { m_controller.setAll(false); }),
                                     tool("all_max", "⬆", [this] { m_controller.setAll(true); }),
                                     tool("query_params", "🔍", [this] { m_controller.queryParams(); }) },
            card));
    column->addWidget(
        makeMultimeterTabToolRow({ tool("save_params", "💾", [this] { m_controller.saveParams(); }) }, card));
    for (Output o : { Output::Frequency, Output::Duty1, Output::Duty2 })
        column->addWidget(buildCard(o, card));
    column->addStretch(1);
    row->addWidget(card);

    auto* word = new QLabel(QStringLiteral("PWM"), this);
    word->setObjectName(QStringLiteral("pwmWord"));
    word->setAlignment(Qt::AlignCenter);
    word->setStyleSheet(QStringLiteral("font-size: 96px; font-weight: bold; color: %1;")
                            .arg(cssColorAlpha(AppThemeExtension::current().textColor, 0.12)));
    row->addWidget(word, 1);

    connect(&m_controller, &PwmController::changed, this, &MultimeterPwmTab::refresh);
    const auto& device = m_controller.device();
    if (auto* devices = Registry::instance().find<DeviceController>(); devices && device) {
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
    connectDragRelease(
        card->slider(), this, [this, o](int v) { return m_controller.drag(o, v); },
        [this, o](int v) { return m_controller.release(o, v); }, [this] { refresh(); });
    m_cards[pwmCardIndex(o)] = card;
    return card;
}

void MultimeterPwmTab::refresh()
{
    const int f = m_controller.frequency();
    m_cards[0]->showValue(
        trParams(QStringLiteral("frequency_hz_value"), { { QStringLiteral("value"), QString::number(f) } }),
        f);
    for (int channel : { 1, 2 }) {
        const int d = m_controller.duty(channel);
        m_cards[channel]->showValue(tr_(channel == 1 ? "first_channel" : "second_channel")
                + QStringLiteral(": ") + QString::number(d) + QLatin1Char('%'),
            d);
    }
    if (const auto& device = m_controller.device())
        m_topBar->setDevice(*device, QStringLiteral("PWM"));
    refreshStatus();
}

// One item, Wi-Fi whatever the link, after the registry's copy of the device.
void MultimeterPwmTab::refreshStatus()
{
    const auto& device = m_controller.device();
    if (!device)
        return;
    m_status->setLink(false, (m_deviceRx ? m_deviceRx->value() : *device).deviceOnline);
}

MultimeterTabSliderCard* MultimeterPwmTab::card(Output o) const
{
    return m_cards[pwmCardIndex(o)];
}
