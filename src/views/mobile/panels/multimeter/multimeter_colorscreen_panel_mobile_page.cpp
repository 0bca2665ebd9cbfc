#include "views/mobile/panels/multimeter/multimeter_colorscreen_panel_mobile_page.h"

#include "controllers/panel/families/multimeter/h5_tabs_model.h"
#include "controllers/panel/families/multimeter/multimeter_panel_logic.h"
#include "controllers/panel/template/measuring_panel_base.h"
#include "models/device_model.h"
#include "platform/router.h"
#include "platform/screen_util.h"
#include "translations/app_translations.h"
#include "views/mobile/panels/multimeter/h5_bus_tabs.h"
#include "views/mobile/panels/multimeter/multimeter_mobile_parts.h"
#include "views/mobile/panels/multimeter/multimeter_pwm_mobile_tab.h"
#include "views/mobile/panels/signal_source/signal_source_panel_mobile_page.h"
#include "widgets/app_theme.h"
#include "widgets/panel/mobile_panel_view.h"
#include "widgets/panel/tab_title_strip.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

using Multimeter::Model;

MultimeterColorscreenPanelMobilePage::MultimeterColorscreenPanelMobilePage(
    const DeviceModel& device, QWidget* parent, const PageServices& services)
    : MobilePanelPage(Multimeter::coreFamily(Model::ColourScreen), device, services, parent)
{
    MultimeterMobileParts::setUp(*view(), Model::ColourScreen, this);
    view()->setTitleKey(QStringLiteral("color_multimeter"));
    m_tabs = new H5TabsModel(device, services.devices, this);
    m_tabs->followPause(*core());

    // The titles in a row that scrolls sideways when the phone is narrower.
    body()->removeWidget(view());
    const TabTitleStrip strip = buildTabTitleStrip(this, H5TabsModel::titleKeys(),
        { .titleHeight = ScreenUtil::hPx(40),
            .sideMargin = ScreenUtil::wPx(4),
            .spacing = 0,
            .barWhenNeeded = false,
            .pointingCursor = false },
        [this](int i) {
            // A refusal keeps the strip on the tab shown.
            if (!m_tabs->select(i))
                styleTitles();
        });
    m_titles = strip.buttons;
    m_strip = strip.strip;
    body()->addWidget(m_strip);

    m_bodies = new QStackedWidget(this);
    m_bodies->addWidget(view());
    for (int i = 1; i <= 2; ++i) {
        auto* slot = new QWidget(m_bodies);
        auto* slotColumn = new QVBoxLayout(slot);
        slotColumn->setContentsMargins(0, 0, 0, 0);
        m_bodies->addWidget(slot);
        m_busSlots.append(slot);
    }
    m_signalTab = new SignalSourcePanelMobilePage(m_tabs->signalSource(), m_bodies, services);
    m_bodies->addWidget(m_signalTab);
    m_pwmTab = new MultimeterPwmMobileTab(m_tabs->pwm(), m_bodies, services);
    m_bodies->addWidget(m_pwmTab);
    body()->addWidget(m_bodies, 1);

    connect(m_tabs, &H5TabsModel::currentChanged, this, &MultimeterColorscreenPanelMobilePage::showTab);
    styleTitles();
}

MultimeterColorscreenPanelMobilePage::~MultimeterColorscreenPanelMobilePage() = default;

QWidget* MultimeterColorscreenPanelMobilePage::currentBody() const
{
    if (m_tabs->current() == 1 || m_tabs->current() == 2)
        return m_busBody;
    return m_bodies->currentWidget();
}

MultimeterGearMobileSheet* MultimeterColorscreenPanelMobilePage::openGearSheet()
{
    return MultimeterMobileParts::openGearSheet(*core(), Model::ColourScreen, this);
}

void MultimeterColorscreenPanelMobilePage::showTab(int tab)
{
    // A bus body lives only while its tab is shown; the next visit makes a
    // new one, which asks for its own settings.
    delete m_busBody;
    if (tab == 1 || tab == 2) {
        QWidget* slot = m_busSlots[tab - 1];
        m_busBody = tab == 1 ? H5BusTabs::makeSerialBody(m_tabs->device(), slot, services())
                             : H5BusTabs::makeCanBody(m_tabs->device(), slot, services());
        slot->layout()->addWidget(m_busBody);
    }
    m_bodies->setCurrentIndex(tab);
    styleTitles();
    // The strip scrolls the title shown into view.
    m_strip->ensureWidgetVisible(m_titles[tab], 0, 0);
}

void MultimeterColorscreenPanelMobilePage::styleTitles()
{
    const AppThemeExtension& ext = AppThemeExtension::current();
    const QColor accent = readableOn(ext.accentColor, ext.cardBackgroundColor);
    // One ground under the whole strip, gaps between the titles included.
    m_strip->setStyleSheet(
        QStringLiteral("#tabStrip, #tabTitles { background: %1; }").arg(cssColor(ext.cardBackgroundColor)));
    for (int i = 0; i < m_titles.size(); ++i) {
        const bool shown = i == m_tabs->current();
        m_titles[i]->setProperty("selectedTab", shown);
        m_titles[i]->setStyleSheet(
            QStringLiteral("QPushButton { border: none; padding: 0 %1px; font-size: %2px; font-weight: %3;"
                           " color: %4; background: %5; border-bottom: 2px solid %6; }")
                .arg(ScreenUtil::wPx(10))
                .arg(ScreenUtil::spPx(shown ? 14 : 13))
                .arg(shown ? QStringLiteral("bold") : QStringLiteral("normal"))
                .arg(cssColor(shown ? accent : ext.textColor), cssColor(ext.cardBackgroundColor))
                .arg(shown ? cssColor(accent) : cssColor(ext.cardBackgroundColor)));
    }
}

void MultimeterColorscreenPanelMobilePage::changeEvent(QEvent* e)
{
    MobilePanelPage::changeEvent(e);
    // The titles keep the language they were made in; the theme follows.
    if (e->type() == QEvent::PaletteChange)
        styleTitles();
}

void MultimeterColorscreenPanelMobilePage::openEntry(const QString& key)
{
    if (key == QLatin1String("set_conversion_rules") && core()->device())
        Router::toNamed(QStringLiteral("/set_conversion_rules"), QVariant::fromValue(*core()->device()));
}

void MultimeterColorscreenPanelMobilePage::settingsClosed()
{
    Multimeter::reloadConversionLine(*core(), Model::ColourScreen);
}
