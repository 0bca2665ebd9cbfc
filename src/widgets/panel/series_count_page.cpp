#include "widgets/panel/series_count_page.h"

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

QString withCount(const char* key, int count)
{
    return trParams(QString::fromLatin1(key), { { QStringLiteral("count"), QString::number(count) } });
}

}

SeriesCountPage::SeriesCountPage(
    QString deviceId, const SeriesCountPageLook& look, QWidget* parent, PageServices services)
    : QWidget(parent)
    , m_model(new SeriesCountModel(std::move(deviceId), this))
{
    setObjectName(look.objectName);
    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(0, 0, 0, 0);
    page->addWidget(makeSubPageBar(tr_("set_series_count"), this, [this] { closeSubPage(this); }));
    auto* content = new QWidget(this);
    auto* rows = new QVBoxLayout(content);
    rows->setContentsMargins(look.margin, look.margin, look.margin, look.margin);
    rows->setSpacing(0);
    m_title = new QLabel(content);
    m_title->setObjectName(QStringLiteral("seriesTitle"));
    m_title->setStyleSheet(QStringLiteral("font-size: %1px; font-weight: bold;").arg(look.titlePixels));
    rows->addWidget(m_title);
    rows->addSpacing(look.titleGap);
    m_slider = new QSlider(Qt::Horizontal, content);
    m_slider->setObjectName(QStringLiteral("seriesSlider"));
    m_slider->setRange(SeriesCountModel::kMin, SeriesCountModel::kMax);
    m_slider->setPageStep(1);
    if (look.sliderHeight > 0)
        m_slider->setMinimumHeight(look.sliderHeight);
    connect(m_slider, &QSlider::valueChanged, this, [this](int v) { onSeriesChanged(v); });
    rows->addWidget(m_slider);
    m_sliderLabel = new QLabel(content);
    m_sliderLabel->setObjectName(QStringLiteral("seriesSliderLabel"));
    m_sliderLabel->setAlignment(Qt::AlignCenter);
    rows->addWidget(m_sliderLabel);
    rows->addSpacing(look.buttonGap);
    m_confirm = new QPushButton(content);
    m_confirm->setObjectName(QStringLiteral("seriesConfirm"));
    m_confirm->setFixedHeight(look.buttonHeight);
    if (!look.buttonStyle.isEmpty())
        m_confirm->setStyleSheet(look.buttonStyle);
    connect(m_confirm, &QPushButton::clicked, this, [this] { onConfirm(); });
    rows->addWidget(m_confirm);
    rows->addStretch(1);
    page->addWidget(content, 1);

    connect(m_model, &SeriesCountModel::changed, this, &SeriesCountPage::refresh);
    connect(m_model, &SeriesCountModel::savingChanged, this, &SeriesCountPage::refresh);
    connect(m_model, &SeriesCountModel::succeeded, this, [this] { closeSubPage(this); });
    // Listening before the query leaves: the answer cannot slip past.
    m_model->listen(services.mqtt);
    refresh();
    m_model->open();
}

SeriesCountPage::~SeriesCountPage() = default;

int SeriesCountPage::seriesCount() const
{
    return m_model->count();
}

bool SeriesCountPage::isWaiting() const
{
    return m_model->isSaving();
}

QString SeriesCountPage::titleText() const
{
    return m_title->text();
}

QString SeriesCountPage::sliderText() const
{
    return m_sliderLabel->text();
}

void SeriesCountPage::onSeriesChanged(double value)
{
    m_model->setSliderValue(value);
}

void SeriesCountPage::onConfirm()
{
    m_model->confirm();
}

void SeriesCountPage::refresh()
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
