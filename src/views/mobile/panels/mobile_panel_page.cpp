#include "views/mobile/panels/mobile_panel_page.h"

#include "controllers/panel/template/measuring_panel_base.h"
#include "models/device_model.h"
#include "translations/app_translations.h"
#include "widgets/page_app_bar.h"
#include "widgets/panel/mobile_panel_view.h"

#include <QEvent>
#include <QVBoxLayout>

MobilePanelPage::MobilePanelPage(
    const PanelCoreFamily& family, const DeviceModel& device, PageServices services, QWidget* parent)
    : QWidget(parent)
    , m_services(std::move(services))
    , m_core(new MeasuringPanelBase(family, device, PanelPlatform::Mobile, this))
{
    setObjectName(QStringLiteral("page"));
    setAttribute(Qt::WA_StyledBackground);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_bar = new PageAppBar(QString(), true, this);
    m_bar->handleBackKeysOf(this);
    column->addWidget(m_bar);
    // The area under the bar takes the rest of the page, filled or not.
    auto* area = new QWidget(this);
    area->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    m_body = new QVBoxLayout(area);
    m_body->setContentsMargins(0, 0, 0, 0);
    column->addWidget(area, 1);
    retitle();
    m_core->useDevices(m_services.devices);
    m_core->start();
    // The view's own top bar carries the back control and the device's name;
    // the page's bar stays for the back keys.
    m_view = new MobilePanelView(*m_core, m_services, area);
    m_bar->hide();
    m_body->addWidget(m_view);
    // The sheets and pages these open come with their own views.
    connect(m_view, &MobilePanelView::samplingAsked, this, [] {});
    connect(m_view, &MobilePanelView::settingsAsked, this, [] {});
    connect(m_view, &MobilePanelView::filesAsked, this, [] {});
    connect(m_view, &MobilePanelView::saveAsked, this, [] {});
    connect(m_view, &MobilePanelView::cloudDataAsked, this, [] {});
}

void MobilePanelPage::retitle()
{
    const QString name = m_core->device() ? m_core->device()->deviceName : QString();
    m_bar->setTitle(name.isEmpty() ? tr_("measurement_panel") : name);
}

void MobilePanelPage::changeEvent(QEvent* e)
{
    if (e->type() == QEvent::LanguageChange)
        retitle();
    QWidget::changeEvent(e);
}
