/*
 * Builds the colour-screen page as a row of titles over a stack with one body per tab, and keeps
 * both in step with the current tab held by H5TabsModel. A tapped title goes to selectTab, which
 * asks the model; when the model emits currentChanged, showTab swaps the body and styleTitles
 * repaints the row. The page keeps no tab number of its own, so titles and accessors read the
 * model. Stack index, title index and tab number must stay equal, as showTab passes the tab
 * straight to the stack.
 */
#include "views/desktop/panels/multimeter/multimeter_colorscreen_panel_desktop_page.h"

#include "controllers/panel/families/multimeter/h5_tabs_model.h"
#include "controllers/panel/template/measuring_panel_base.h"
#include "translations/app_translations.h"
#include "views/desktop/panels/bus_terminal/can_panel_desktop_page.h"
#include "views/desktop/panels/bus_terminal/uart_rs485_panel_desktop_page.h"
#include "views/desktop/panels/multimeter/multimeter_family.h"
#include "views/desktop/panels/multimeter/multimeter_pwm_tab.h"
#include "views/desktop/panels/multimeter/multimeter_signal_source_tab.h"
#include "widgets/app_theme.h"
#include "widgets/panel/measuring_panel_view.h"
#include "widgets/panel/panel_family.h"
#include "widgets/panel/tab_title_strip.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

MultimeterColorscreenPanelDesktopPage::MultimeterColorscreenPanelDesktopPage(
    const DeviceModel& device, QWidget* parent, PageServices services)
    : QWidget(parent)
    , m_services(services)
{
    setObjectName(QStringLiteral("MultimeterColorscreenPanelDesktopPage"));
    const AppThemeExtension& ext = AppThemeExtension::current();
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    // The titles, translated once with the page, in a row that scrolls
    // sideways when the window is narrower than they are.
    const TabTitleStrip strip
        = buildTabTitleStrip(this, H5TabsModel::titleKeys(), {}, [this](int i) { selectTab(i); });
    strip.titles->setStyleSheet(
        QStringLiteral("#tabTitles { background: %1; }").arg(cssColor(ext.cardBackgroundColor)));
    // Position in this list is the tab number; styleTitles compares it with the model's current
    // tab.
    m_titles = strip.buttons;
    column->addWidget(strip.strip);

    // The bodies change only by a tap on a title or by the device's report.
    m_bodies = new QStackedWidget(this);
    column->addWidget(m_bodies, 1);
    m_multimeter = new MeasuringPanelView(
        Multimeter::family(Multimeter::Model::ColourScreen), device, m_bodies, services);
    m_bodies->addWidget(m_multimeter);
    // The order of addWidget fixes the stack indexes: the multimeter is 0, these empty slots are 1
    // and 2, and the signal source and PWM bodies added below become 3 and 4. The slots hold the
    // places of the bus pages, so making or deleting one doesn't shift the later tabs.
    for (int i = 1; i <= 2; ++i) {
        auto* slot = new QWidget(m_bodies);
        auto* slotColumn = new QVBoxLayout(slot);
        slotColumn->setContentsMargins(0, 0, 0, 0);
        m_bodies->addWidget(slot);
        m_busSlots.append(slot);
    }
    m_tabs = new H5TabsModel(device, services.devices, this);
    m_bodies->addWidget(new MultimeterSignalSourceTab(m_tabs->signalSource(), m_bodies, services));
    m_bodies->addWidget(new MultimeterPwmTab(m_tabs->pwm(), m_bodies, services));
    // Needs both the measuring panel and the model, so it comes after the two are built.
    m_tabs->followPause(m_multimeter->core());
    connect(m_tabs, &H5TabsModel::currentChanged, this, &MultimeterColorscreenPanelDesktopPage::showTab);
    // Titles get their first look here, once m_tabs exists, since styleTitles reads the current
    // tab from it.
    styleTitles();
}

MultimeterColorscreenPanelDesktopPage::~MultimeterColorscreenPanelDesktopPage() = default;

int MultimeterColorscreenPanelDesktopPage::currentTabIndex() const
{
    return m_tabs->current();
}

SignalSourceController& MultimeterColorscreenPanelDesktopPage::signalSource() const
{
    return m_tabs->signalSource();
}

PwmController& MultimeterColorscreenPanelDesktopPage::pwm() const
{
    return m_tabs->pwm();
}

int MultimeterColorscreenPanelDesktopPage::functionByte(int tab)
{
    return H5TabsModel::functionByte(tab);
}

int MultimeterColorscreenPanelDesktopPage::tabForFunction(qint64 function)
{
    return H5TabsModel::tabForFunction(function);
}

// On tabs 1 and 2 the stack's own widget is just the slot, so the page inside it is returned
// instead.
QWidget* MultimeterColorscreenPanelDesktopPage::currentBody() const
{
    if (m_tabs->current() == 1 || m_tabs->current() == 2)
        return m_busPage;
    return m_bodies->currentWidget();
}

// Doesn't switch the body itself: showTab does that on the model's currentChanged.
void MultimeterColorscreenPanelDesktopPage::selectTab(int tab)
{
    // A refusal keeps the bar on the tab shown.
    if (!m_tabs->select(tab))
        styleTitles();
}

void MultimeterColorscreenPanelDesktopPage::switchToTabByFunctionCode(qint64 function)
{
    m_tabs->followFunction(function);
}

void MultimeterColorscreenPanelDesktopPage::showTab(int tab)
{
    // A bus page lives only while its tab is shown; the next visit makes a
    // new one, which sends its own query.
    delete m_busPage;
    // The delete has also cleared the QPointer, so m_busPage stays null on tabs 0, 3 and 4. Tab 1
    // uses slot 0 and tab 2 slot 1.
    if (tab == 1 || tab == 2) {
        QWidget* slot = m_busSlots[tab - 1];
        m_busPage = tab == 1
            ? static_cast<QWidget*>(new UartRs485PanelDesktopPage(m_tabs->device(), slot, m_services))
            : static_cast<QWidget*>(new CanPanelDesktopPage(m_tabs->device(), slot, m_services));
        slot->layout()->addWidget(m_busPage);
    }
    m_bodies->setCurrentIndex(tab);
    styleTitles();
}

// Repaints the whole row from the model, so it can be called at any time after construction. The
// titles not shown keep a transparent 2px underline, which takes the same room as the accent one.
void MultimeterColorscreenPanelDesktopPage::styleTitles()
{
    const AppThemeExtension& ext = AppThemeExtension::current();
    for (int i = 0; i < m_titles.size(); ++i) {
        const bool shown = i == m_tabs->current();
        m_titles[i]->setProperty("selectedTab", shown);
        m_titles[i]->setStyleSheet(
            QStringLiteral("QPushButton { border: none; padding: 0 14px; font-size: %1px; font-weight: %2; "
                           "color: %3; border-bottom: 2px solid %4; }")
                .arg(shown ? 14 : 13)
                .arg(shown ? QStringLiteral("bold") : QStringLiteral("normal"))
                .arg(shown ? cssColor(ext.accentColor) : cssColor(ext.textColor))
                .arg(shown ? cssColor(ext.accentColor) : QStringLiteral("transparent")));
    }
}
