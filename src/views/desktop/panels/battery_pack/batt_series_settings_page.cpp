#include "views/desktop/panels/battery_pack/batt_series_settings_page.h"

#include "controllers/panel/families/battery_pack/series_count_model.h"
#include "services/mqtt_message_service.h"
#include "translations/app_translations.h"
#include "widgets/panel/sub_page_bar.h"

#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QVBoxLayout>

namespace
{

QString countText(const char* key, int count)
{
    return trParams(QString::fromLatin1(key), { { QStringLiteral("count"), QString::number(count) } });
}

}

BattSeriesSettingsPage::BattSeriesSettingsPage(QString deviceId, QWidget* parent, PageServices services)
    : QWidget(parent)
    , m_model(new SeriesCountModel(std::move(deviceId), this))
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
    m_slider->setRange(SeriesCountModel::kMin, SeriesCountModel::kMax);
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

    connect(m_model, &SeriesCountModel::changed, this, &BattSeriesSettingsPage::refresh);
    connect(m_model, &SeriesCountModel::savingChanged, this, &BattSeriesSettingsPage::refresh);
    connect(m_model, &SeriesCountModel::succeeded, this, [this] { closeSubPage(this); });
    // Listening before the query leaves: the answer cannot slip past.
    m_model->listen(services.mqtt);
    refresh();
    m_model->open();
}

BattSeriesSettingsPage::~BattSeriesSettingsPage() = default;

int BattSeriesSettingsPage::seriesCount() const
{
    return m_model->count();
}

bool BattSeriesSettingsPage::isWaiting() const
{
    return m_model->isSaving();
}

QString BattSeriesSettingsPage::titleText() const
{
    return m_title->text();
}

void BattSeriesSettingsPage::onSeriesChanged(double value)
{
    m_model->setSliderValue(value);
}

void BattSeriesSettingsPage::onConfirm()
{
    m_model->confirm();
}

void BattSeriesSettingsPage::refresh()
{
    const bool waiting = m_model->isSaving();
    m_title->setText(countText("current_series_count", m_model->count()));
    m_sliderLabel->setText(countText("series_count_label", m_model->count()));
    {
        const QSignalBlocker block(m_slider);
        m_slider->setValue(m_model->count());
    }
    m_slider->setEnabled(!waiting);
    m_confirm->setEnabled(!waiting);
    m_confirm->setText(tr_(waiting ? "setting_progress" : "confirm"));
}
