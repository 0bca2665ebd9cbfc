#include "views/mobile/panels/temperature/temperature_set_exceed_limits_mobile_page.h"

#include "controllers/limits/limit_controller.h"
#include "controllers/limits/limit_family.h"
#include "platform/router.h"
#include "translations/app_translations.h"
#include "widgets/app_theme.h"
#include "widgets/limits/limit_channel_region.h"
#include "widgets/limits/limit_page_style.h"
#include "widgets/page_app_bar.h"
#include "widgets/panel/mobile_sheet_style.h"

#include <QEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

TemperatureSetExceedLimitsMobilePage::TemperatureSetExceedLimitsMobilePage(
    const LimitFamily& family, const QString& pageClass, QWidget* parent)
    : QWidget(parent)
    , m_controller(std::make_shared<LimitController>(family))
{
    setObjectName(pageClass);
    setAttribute(Qt::WA_StyledBackground);
    const QVariant argument = Router::arguments();
    if (argument.metaType() == QMetaType::fromType<DeviceModel>())
        m_device = argument.value<DeviceModel>();
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_bar = new PageAppBar(tr_("device_notification_settings"), true, this);
    m_bar->handleBackKeysOf(this);
    column->addWidget(m_bar);
    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* content = new QWidget(scroll);
    content->setObjectName(QStringLiteral("page"));
    auto* body = new QVBoxLayout(content);
    body->setContentsMargins(16, 16, 16, 16);
    body->setSpacing(16);
    m_channels = new LimitChannelCards(*m_controller, family.rows, { .perLine = 1 }, content);
    body->addWidget(m_channels);
    m_save = new QPushButton(tr_("complete_settings"), content);
    m_save->setObjectName(QStringLiteral("limitSaveButton"));
    m_save->setFixedHeight(44);
    body->addWidget(m_save);
    body->addStretch(1);
    scroll->setWidget(content);
    column->addWidget(scroll, 1);

    connect(m_save, &QPushButton::clicked, this, [c = m_controller] { c->saveSettings(); });
    connect(
        m_controller.get(), &LimitController::updated, this, &TemperatureSetExceedLimitsMobilePage::refresh);
    connect(m_controller.get(), &LimitController::channelsChanged, m_channels, &LimitChannelCards::refresh);
    // Started once this is the route's page, so that a start that closes the
    // page (no device) closes this one.
    QMetaObject::invokeMethod(
        this, [this] { m_controller->onInit(m_device); }, Qt::QueuedConnection);
    applyTheme();
    refresh();
}

void TemperatureSetExceedLimitsMobilePage::applyTheme()
{
    m_appliedTheme = int(AppTheme::currentIsDark());
    setStyleSheet(LimitPageStyle::styleSheet());
    // Filled in the blue white text reads on, as the phone's other tools.
    m_save->setStyleSheet(MobileSheetStyle::filledButton());
}

TemperatureSetExceedLimitsMobilePage::~TemperatureSetExceedLimitsMobilePage()
{
    m_controller->onClose();
}

void TemperatureSetExceedLimitsMobilePage::refresh()
{
    // Nothing may post the starting values over the stored ones before the
    // first load has ended, nor a second save run beside the first.
    const bool busy = m_controller->isBusy() || !m_controller->firstLoadEnded();
    m_save->setEnabled(!busy);
    m_save->setText(busy ? tr_("loading") : tr_("complete_settings"));
    m_channels->refresh();
}

void TemperatureSetExceedLimitsMobilePage::changeEvent(QEvent* e)
{
    if ((e->type() == QEvent::PaletteChange || e->type() == QEvent::StyleChange)
        && m_appliedTheme != int(AppTheme::currentIsDark()))
        applyTheme();
    if (e->type() == QEvent::LanguageChange) {
        m_bar->setTitle(tr_("device_notification_settings"));
        refresh();
    }
    QWidget::changeEvent(e);
}

TempHumiditySetExceedLimitsMobilePage::TempHumiditySetExceedLimitsMobilePage(QWidget* parent)
    : TemperatureSetExceedLimitsMobilePage(
        LimitFamily::temperatureHumidity(), QStringLiteral("TempHumiditySetExceedLimitsMobilePage"), parent)
{
}

TwoChannelTempSetExceedLimitsMobilePage::TwoChannelTempSetExceedLimitsMobilePage(QWidget* parent)
    : TemperatureSetExceedLimitsMobilePage(LimitFamily::twoChannelTemperature(),
        QStringLiteral("TwoChannelTempSetExceedLimitsMobilePage"), parent)
{
}
