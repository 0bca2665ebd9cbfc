#include "views/mobile/panels/battery_pack/batt_series_settings_mobile_page.h"

#include "controllers/panel/families/battery_pack/series_count_model.h"
#include "platform/screen_util.h"
#include "services/mqtt_message_service.h"
#include "translations/app_translations.h"
#include "widgets/panel/sub_page_bar.h"

#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QVBoxLayout>

#include <cmath>

namespace
{

int units(double u)
{
    return int(std::lround(ScreenUtil::w(u)));
}

QString withCount(const char* key, int count)
{
    return trParams(QString::fromLatin1(key), { { QStringLiteral("count"), QString::number(count) } });
}

}

BattSeriesSettingsMobilePage::BattSeriesSettingsMobilePage(
    QString deviceId, QWidget* parent, PageServices services)
    : QWidget(parent)
    , m_model(new SeriesCountModel(std::move(deviceId), this))
{
    setObjectName(QStringLiteral("BattSeriesSettingsMobilePage"));
    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(0, 0, 0, 0);
    page->addWidget(makeSubPageBar(tr_("set_series_count"), this, [this] { closeSubPage(this); }));
    auto* content = new QWidget(this);
    auto* rows = new QVBoxLayout(content);
    const int pad = units(16);
    rows->setContentsMargins(pad, pad, pad, pad);
    rows->setSpacing(0);
    m_title = new QLabel(content);
    m_title->setObjectName(QStringLiteral("seriesTitle"));
    m_title->setStyleSheet(
        QStringLiteral("font-size: %1px; font-weight: bold;").arg(int(std::lround(ScreenUtil::sp(16)))));
    rows->addWidget(m_title);
    rows->addSpacing(pad);
    m_slider = new QSlider(Qt::Horizontal, content);
    m_slider->setObjectName(QStringLiteral("seriesSlider"));
    m_slider->setRange(SeriesCountModel::kMin, SeriesCountModel::kMax);
    m_slider->setPageStep(1);
    m_slider->setMinimumHeight(units(36));
    connect(m_slider, &QSlider::valueChanged, m_model, [this](int v) { m_model->setSliderValue(v); });
    rows->addWidget(m_slider);
    m_sliderLabel = new QLabel(content);
    m_sliderLabel->setObjectName(QStringLiteral("seriesSliderLabel"));
    m_sliderLabel->setAlignment(Qt::AlignCenter);
    rows->addWidget(m_sliderLabel);
    rows->addSpacing(units(24));
    m_confirm = new QPushButton(content);
    m_confirm->setObjectName(QStringLiteral("seriesConfirm"));
    m_confirm->setFixedHeight(int(std::lround(ScreenUtil::h(44))));
    // The blue white text reads on, as the phone's other tools fill theirs.
    m_confirm->setStyleSheet(QStringLiteral("QPushButton { background: #1565C0; color: white; border: none;"
                                            " border-radius: %1px; font-size: %2px; }"
                                            " QPushButton:disabled { background: #616161; }")
                                 .arg(units(8))
                                 .arg(int(std::lround(ScreenUtil::sp(16)))));
    connect(m_confirm, &QPushButton::clicked, m_model, &SeriesCountModel::confirm);
    rows->addWidget(m_confirm);
    rows->addStretch(1);
    page->addWidget(content, 1);

    connect(m_model, &SeriesCountModel::changed, this, &BattSeriesSettingsMobilePage::refresh);
    connect(m_model, &SeriesCountModel::savingChanged, this, &BattSeriesSettingsMobilePage::refresh);
    connect(m_model, &SeriesCountModel::succeeded, this, [this] { closeSubPage(this); });
    // Listening before the query leaves: the answer cannot slip past.
    m_model->listen(services.mqtt);
    refresh();
    m_model->open();
}

BattSeriesSettingsMobilePage::~BattSeriesSettingsMobilePage() = default;

QString BattSeriesSettingsMobilePage::titleText() const
{
    return m_title->text();
}

QString BattSeriesSettingsMobilePage::sliderText() const
{
    return m_sliderLabel->text();
}

void BattSeriesSettingsMobilePage::refresh()
{
    const bool waiting = m_model->isSaving();
    m_title->setText(withCount("current_series_count", m_model->count()));
    m_sliderLabel->setText(withCount("series_count_label", m_model->count()));
    {
        const QSignalBlocker quiet(m_slider);
        m_slider->setValue(m_model->count());
    }
    m_slider->setEnabled(!waiting);
    m_confirm->setEnabled(!waiting);
    m_confirm->setText(tr_(waiting ? "setting_progress" : "confirm"));
}
