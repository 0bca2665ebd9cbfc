#include "views/desktop/panels/multimeter/multimeter_colorscreen_panel_desktop_page.h"

#include "controllers/panel/pwm/pwm_controller.h"
#include "controllers/panel/signal_source/signal_source_controller.h"
#include "controllers/panel/template/control_guard.h"
#include "controllers/panel/template/measuring_panel_base.h"
#include "controllers/panel/template/panel_commands.h"
#include "models/dc_measurements.h"
#include "platform/toast_util.h"
#include "translations/app_translations.h"
#include "views/desktop/panels/bus_terminal/can_panel_desktop_page.h"
#include "views/desktop/panels/bus_terminal/uart_rs485_panel_desktop_page.h"
#include "views/desktop/panels/multimeter/multimeter_family.h"
#include "views/desktop/panels/multimeter/multimeter_pwm_tab.h"
#include "views/desktop/panels/multimeter/multimeter_signal_source_tab.h"
#include "widgets/app_theme.h"
#include "widgets/panel/measuring_panel_view.h"
#include "widgets/panel/panel_family.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace
{

struct TabSpec {
    const char* titleKey;
    int functionByte;
    QList<int> queries;
};

const TabSpec kTabs[] = {
    { "category_multimeter", 1, { 0x0803, 0x0806 } },
    { "uart_rs485", 15, { 0x0C03 } },
    { "can", 17, { 0x0D03 } },
    { "dc_signal_source", 18, { SignalSourceController::kCmdQuery } },
    { "pwm", 19, { PwmController::kCmdQuery } },
};

constexpr int kSwitchCommand = 0x0801;

}

MultimeterColorscreenPanelDesktopPage::MultimeterColorscreenPanelDesktopPage(
    const DeviceModel& device, QWidget* parent, PageServices services)
    : QWidget(parent)
    , m_device(device)
    , m_services(services)
{
    setObjectName(QStringLiteral("MultimeterColorscreenPanelDesktopPage"));
    const AppThemeExtension& ext = AppThemeExtension::current();
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    // The titles, translated once with the page, in a row that scrolls
    // sideways when the window is narrower than they are.
    auto* strip = new QScrollArea(this);
    strip->setObjectName(QStringLiteral("tabStrip"));
    strip->setFrameShape(QFrame::NoFrame);
    strip->setWidgetResizable(true);
    strip->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    strip->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    auto* titles = new QWidget(strip);
    titles->setObjectName(QStringLiteral("tabTitles"));
    titles->setStyleSheet(
        QStringLiteral("#tabTitles { background: %1; }").arg(cssColor(ext.cardBackgroundColor)));
    auto* row = new QHBoxLayout(titles);
    row->setContentsMargins(8, 0, 8, 0);
    row->setSpacing(4);
    for (int i = 0; i < kTabCount; ++i) {
        auto* title = new QPushButton(tr_(kTabs[i].titleKey), titles);
        title->setObjectName(QStringLiteral("tab_") + QLatin1String(kTabs[i].titleKey));
        title->setFlat(true);
        title->setCursor(Qt::PointingHandCursor);
        title->setFixedHeight(40);
        connect(title, &QPushButton::clicked, this, [this, i] { selectTab(i); });
        row->addWidget(title);
        m_titles.append(title);
    }
    row->addStretch(1);
    strip->setWidget(titles);
    strip->setFixedHeight(titles->sizeHint().height());
    column->addWidget(strip);

    // The bodies change only by a tap on a title or by the device's report.
    m_bodies = new QStackedWidget(this);
    column->addWidget(m_bodies, 1);
    m_multimeter = new MeasuringPanelView(
        Multimeter::family(Multimeter::Model::ColourScreen), device, m_bodies, services);
    m_bodies->addWidget(m_multimeter);
    for (int i = 1; i <= 2; ++i) {
        auto* slot = new QWidget(m_bodies);
        auto* slotColumn = new QVBoxLayout(slot);
        slotColumn->setContentsMargins(0, 0, 0, 0);
        m_bodies->addWidget(slot);
        m_busSlots.append(slot);
    }
    m_signal = new SignalSourceController(device, SignalSourceController::h5TabOptions(), this);
    m_signal->start();
    m_bodies->addWidget(new MultimeterSignalSourceTab(*m_signal, m_bodies, services));
    m_pwm = new PwmController(device, this);
    m_bodies->addWidget(new MultimeterPwmTab(*m_pwm, m_bodies, services));

    // The signal source's reports stop while the multimeter is paused.
    MeasuringPanelBase& core = m_multimeter->core();
    connect(&core, &MeasuringPanelBase::stateChanged, m_signal,
        [this] { m_signal->setPaused(m_multimeter->core().isPaused()); });

    // The core reads the multimeter's own records and messages; the page
    // takes the rest: signal-source reports, the hardware and PWM messages.
    m_streams.listenMeasurements(device.deviceId, this, [this](const MeasurementPtr& r) { acceptRecord(r); });
    m_streams.listenParameters(device.deviceId, this, [this](const QVariantMap& m) { acceptParameter(m); });
    m_streams.listenDeviceUpdates(device.deviceId, this, [this](const DeviceModel& d, DeviceChanges what) {
        if (!(what & kDeviceReportChanges))
            return;
        m_device = d;
        m_signal->setDevice(d);
        m_pwm->setDevice(d);
    });
    styleTitles();
}

MultimeterColorscreenPanelDesktopPage::~MultimeterColorscreenPanelDesktopPage()
{
    m_streams.release();
    m_signal->close();
}

int MultimeterColorscreenPanelDesktopPage::functionByte(int tab)
{
    return tab >= 0 && tab < kTabCount ? kTabs[tab].functionByte : kTabs[0].functionByte;
}

int MultimeterColorscreenPanelDesktopPage::tabForFunction(qint64 function)
{
    return function >= 1 && function < kTabCount ? int(function) : 0;
}

QWidget* MultimeterColorscreenPanelDesktopPage::currentBody() const
{
    if (m_current == 1 || m_current == 2)
        return m_busPage;
    return m_bodies->currentWidget();
}

void MultimeterColorscreenPanelDesktopPage::selectTab(int tab)
{
    if (tab < 0 || tab >= kTabCount || tab == m_current)
        return;
    // A device watched without the control right stays in its function: the
    // bar keeps the tab shown.
    if (!ControlGuard::check(m_device, QStringLiteral("device_share_permission_denied"))) {
        styleTitles();
        return;
    }
    // The device hears of the switch before a bus page made for the tab asks
    // for its own settings.
    sendTabMqttCommand(tab);
    showTab(tab);
}

void MultimeterColorscreenPanelDesktopPage::switchToTabByFunctionCode(qint64 function)
{
    const int target = tabForFunction(function);
    if (target == m_current)
        return;
    // After the next frame; a page closed meanwhile takes the timer with it.
    QTimer::singleShot(0, this, [this, target] {
        if (target != m_current)
            showTab(target);
    });
}

void MultimeterColorscreenPanelDesktopPage::sendTabMqttCommand(int tab)
{
    const QString& id = m_device.deviceId;
    PanelCommands::send(id, kSwitchCommand, { 0xFF, 0xFF, kTabs[tab].functionByte });
    for (int query : kTabs[tab].queries)
        PanelCommands::send(id, query, {});
}

void MultimeterColorscreenPanelDesktopPage::showTab(int tab)
{
    m_current = tab;
    // A bus page lives only while its tab is shown; the next visit makes a
    // new one, which sends its own query.
    delete m_busPage;
    if (tab == 1 || tab == 2) {
        QWidget* slot = m_busSlots[tab - 1];
        m_busPage = tab == 1
            ? static_cast<QWidget*>(new UartRs485PanelDesktopPage(m_device, slot, m_services))
            : static_cast<QWidget*>(new CanPanelDesktopPage(m_device, slot, m_services));
        slot->layout()->addWidget(m_busPage);
    }
    m_bodies->setCurrentIndex(tab);
    styleTitles();
}

void MultimeterColorscreenPanelDesktopPage::styleTitles()
{
    const AppThemeExtension& ext = AppThemeExtension::current();
    for (int i = 0; i < m_titles.size(); ++i) {
        const bool shown = i == m_current;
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

void MultimeterColorscreenPanelDesktopPage::acceptRecord(const MeasurementPtr& record)
{
    if (dynamic_cast<const DCSignalSourceMeasurement*>(record.get()))
        m_signal->acceptReport(record);
}

void MultimeterColorscreenPanelDesktopPage::acceptParameter(const QVariantMap& message)
{
    const QString type = message.value(QStringLiteral("type")).toString();
    if (type == QLatin1String("hardwareInfo")) {
        if (message.contains(QStringLiteral("currentFunction")))
            switchToTabByFunctionCode(message.value(QStringLiteral("currentFunction")).toLongLong());
    } else if (type == QLatin1String("pwmParams")) {
        m_pwm->applyParams(message);
    } else if (type == QLatin1String("setPwmResult")) {
        if (PanelCommands::isSuccess(message, type))
            ToastUtil::showSuccess(tr_("set_success"));
    }
}
