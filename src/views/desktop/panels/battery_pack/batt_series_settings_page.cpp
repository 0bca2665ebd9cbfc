#include "views/desktop/panels/battery_pack/batt_series_settings_page.h"

#include "controllers/panel/template/panel_commands.h"
#include "platform/toast_util.h"
#include "services/device_command_request.h"
#include "services/mqtt_message_service.h"
#include "translations/app_translations.h"
#include "widgets/panel/sub_page_bar.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSlider>
#include <QVBoxLayout>

#include <cmath>

namespace
{

constexpr int kMinSeries = 1;
constexpr int kMaxSeries = 32;

QString countText(const char* key, int count)
{
    return trParams(QString::fromLatin1(key), { { QStringLiteral("count"), QString::number(count) } });
}

}

BattSeriesSettingsPage::BattSeriesSettingsPage(QString deviceId, QWidget* parent, PageServices services)
    : QWidget(parent)
    , m_deviceId(std::move(deviceId))
    , m_request(new DeviceCommandRequest(m_deviceId, this))
{
    setObjectName(QStringLiteral("BattSeriesSettingsPage"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(makeSubPageBar(tr_("set_series_count"), this, [this] { closeSubPage(this); }));
    auto* body = new QWidget(this);
    auto* list = new QVBoxLayout(body);
    list->setContentsMargins(16, 16, 16, 16);
    list->setSpacing(0);
    m_title = new QLabel(body);
    m_title->setObjectName(QStringLiteral("seriesTitle"));
    m_title->setStyleSheet(QStringLiteral("font-size: 16px; font-weight: bold;"));
    list->addWidget(m_title);
    list->addSpacing(16);
    m_slider = new QSlider(Qt::Horizontal, body);
    m_slider->setObjectName(QStringLiteral("seriesSlider"));
    m_slider->setRange(kMinSeries, kMaxSeries);
    m_slider->setPageStep(1);
    connect(m_slider, &QSlider::valueChanged, this, [this](int v) { onSeriesChanged(v); });
    list->addWidget(m_slider);
    m_sliderLabel = new QLabel(body);
    m_sliderLabel->setObjectName(QStringLiteral("seriesSliderLabel"));
    m_sliderLabel->setAlignment(Qt::AlignCenter);
    list->addWidget(m_sliderLabel);
    list->addSpacing(24);
    m_confirm = new QPushButton(body);
    m_confirm->setObjectName(QStringLiteral("seriesConfirm"));
    m_confirm->setFixedHeight(44);
    connect(m_confirm, &QPushButton::clicked, this, [this] { onConfirm(); });
    list->addWidget(m_confirm);
    list->addStretch(1);
    column->addWidget(body, 1);

    connect(m_request, &DeviceCommandRequest::finished, this,
        [this](DeviceCommandRequest::Verdict verdict, const QVariantMap&) {
            m_waiting = false;
            if (verdict == DeviceCommandRequest::Verdict::Success) {
                // The battery pack's confirmation is this fixed text in every language.
                ToastUtil::showSuccess(QStringLiteral("设置成功"));
                closeSubPage(this);
                return;
            }
            refresh();
            showCommandFailure(verdict, tr_("set_timeout"));
        });
    // Listening before the query leaves: the answer cannot slip past.
    QPointer<BattSeriesSettingsPage> self(this);
    m_messages = PanelCommands::listenParameters(services.mqtt, m_deviceId, [self](const QVariantMap& m) {
        if (self)
            self->onMessage(m);
    });
    refresh();
    PanelCommands::send(m_deviceId, 0x1003, {});
}

BattSeriesSettingsPage::~BattSeriesSettingsPage()
{
    m_messages.cancel();
    m_request->cancel();
}

QString BattSeriesSettingsPage::titleText() const
{
    return m_title->text();
}

void BattSeriesSettingsPage::onMessage(const QVariantMap& message)
{
    if (message.value(QStringLiteral("type")).toString() != QLatin1String("seriesCount"))
        return;
    bool ok = false;
    const int series = message.value(QStringLiteral("series"), 0).toInt(&ok);
    if (!ok || series < kMinSeries || series > kMaxSeries)
        return;
    m_count = series;
    refresh();
}

void BattSeriesSettingsPage::onSeriesChanged(double value)
{
    const int count = std::isfinite(value) ? int(std::lround(value)) : kMinSeries;
    m_count = std::clamp(count, kMinSeries, kMaxSeries);
    refresh();
}

void BattSeriesSettingsPage::onConfirm()
{
    if (m_waiting)
        return;
    if (m_count < kMinSeries || m_count > kMaxSeries) {
        ToastUtil::showError(tr_("series_count_range"));
        return;
    }
    m_waiting = true;
    refresh();
    m_request->send(0x1001, { 0xFF, 0xFF, m_count }, { QStringLiteral("setAcquisitionFrequencyResult") },
        { .refusal = DeviceCommandRequest::Refusal::KeepsWaiting });
}

void BattSeriesSettingsPage::refresh()
{
    m_title->setText(countText("current_series_count", m_count));
    m_sliderLabel->setText(countText("series_count_label", m_count));
    {
        const QSignalBlocker block(m_slider);
        m_slider->setValue(m_count);
    }
    m_slider->setEnabled(!m_waiting);
    m_confirm->setEnabled(!m_waiting);
    m_confirm->setText(tr_(m_waiting ? "setting_progress" : "confirm"));
}
