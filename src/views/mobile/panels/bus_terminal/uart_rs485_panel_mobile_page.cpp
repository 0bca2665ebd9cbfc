#include "views/mobile/panels/bus_terminal/uart_rs485_panel_mobile_page.h"

#include "controllers/language_controller.h"
#include "controllers/terminal/uart_terminal.h"
#include "platform/screen_util.h"
#include "platform/toast_util.h"
#include "translations/app_translations.h"
#include "utils/terminal_codec.h"
#include "views/mobile/cloud_records/cloud_serial_data_mobile_page.h"
#include "widgets/app_theme.h"
#include "widgets/bottom_sheet.h"
#include "widgets/net_info_dialog.h"
#include "widgets/panel/sub_page_stack.h"
#include "widgets/terminal/counter_label.h"
#include "widgets/terminal/send_lists.h"
#include "widgets/terminal/terminal_link.h"
#include "widgets/terminal/terminal_page_sync.h"
#include "widgets/terminal/terminal_widgets.h"
#include "widgets/terminal/uart_receive_view.h"
#include "widgets/terminal/uart_rs485_settings_page.h"
#include "widgets/toggle_switch.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QToolButton>
#include <QVBoxLayout>

UartRs485PanelMobilePage::UartRs485PanelMobilePage(
    const DeviceModel& device, QWidget* parent, const PageServices& services)
    : MobileBusTerminalPage(
        device, services,
        [this](SubPageStack* stack) -> QWidget* {
            return new CloudSerialDataMobilePage(m_terminal->device(), m_services.language, stack);
        },
        parent)
    , m_terminal(new UartTerminal(device, panelTerminalLink(services), this))
{
    setObjectName(QStringLiteral("UartRs485PanelMobilePage"));
    m_function = new QComboBox(header().frame);
    m_function->setObjectName(QStringLiteral("serialFunction"));
    m_function->addItems({ QStringLiteral("UART"), QStringLiteral("RS485") });
    m_function->setVisible(m_terminal->hasFunctionSelector());
    connect(m_function, &QComboBox::textActivated, this, [this](const QString& f) {
        m_terminal->selectFunction(f);
        refresh();
    });
    m_baud = new QComboBox(header().frame);
    m_baud->setObjectName(QStringLiteral("baudRate"));
    for (const QString& rate : TerminalCodec::uartBaudRates())
        m_baud->addItem(rate + QStringLiteral(" bps"), rate);
    connect(m_baud, &QComboBox::activated, this, [this](int i) {
        m_terminal->selectBaudRate(m_baud->itemData(i).toString());
        refresh();
    });
    // Every connection but cellular shows the router (an unknown one too).
    const bool cellular = device.connectionType == ConnectionType::lte4g;
    m_network = MobileHeaderLook::iconOverTextButton(header().frame, QStringLiteral("networkItem"));
    m_network->setText(cellular ? QStringLiteral("IMEI ICCID") : QStringLiteral("MAC IP"));
    m_network->setProperty("cellular", cellular);
    connect(m_network, &QToolButton::clicked, this, [this] {
        const DeviceModel& d = m_terminal->device();
        showNetInfoDialog(window(), d.deviceId, d.deviceName, m_services.mqtt);
    });
    header().second->insertWidget(0, m_function);
    header().second->insertWidget(1, m_baud);
    header().second->insertWidget(2, m_network);

    addPanels([this](QWidget* content) { return buildControlPanel(content); },
        [this](QWidget* content) { return buildReceiveArea(content); });

    applyTheme();
    TerminalPageSync::startUart(
        *m_terminal, this, m_switches, m_sendField, [this] { refresh(); },
        [this] { m_countersRefresh.request(); });
    refresh();
    refreshCounters();
}

UartRs485PanelMobilePage::~UartRs485PanelMobilePage() = default;

QWidget* UartRs485PanelMobilePage::buildControlPanel(QWidget* parent)
{
    m_controls = new QWidget(parent);
    m_controls->setObjectName(QStringLiteral("controlPanel"));
    auto* column = new QVBoxLayout(m_controls);
    column->setContentsMargins(
        ScreenUtil::wPx(10), ScreenUtil::hPx(8), ScreenUtil::wPx(10), ScreenUtil::hPx(8));
    column->setSpacing(ScreenUtil::hPx(6));
    m_sendField = new QPlainTextEdit(m_controls);
    m_sendField->setObjectName(QStringLiteral("sendField"));
    m_sendField->setPlaceholderText(tr_("hint_enter_tx_data"));
    m_sendField->setFixedHeight(m_sendField->fontMetrics().lineSpacing() * 3 + 12);
    connect(m_sendField, &QPlainTextEdit::textChanged, this,
        [this] { m_terminal->setSendText(m_sendField->toPlainText()); });
    column->addWidget(m_sendField);

    auto* switches = new QVBoxLayout;
    switches->setSpacing(ScreenUtil::hPx(2));
    switches->addWidget(MobileTerminalParts::switchRow(
        "hex_send", [this](bool on) { m_terminal->setHexSend(on); }, m_switches, m_controls));
    switches->addWidget(MobileTerminalParts::switchRow(
        "add_newline", [this](bool on) { m_terminal->setAddNewline(on); }, m_switches, m_controls));
    switches->addWidget(MobileTerminalParts::switchRow(
        "cycle_send", [this](bool on) { m_terminal->setCycleSending(on); }, m_switches, m_controls));
    switches->addWidget(TerminalWidgets::periodRow(
        QStringLiteral("ms"), &m_period, [this](const QString& t) { m_terminal->editPeriod(t); },
        m_controls));
    column->addLayout(MobileTerminalParts::actionsRow(
        switches, [this] { m_terminal->sendNow(); }, [this] { showSendListBottomSheet(); },
        [this] { openOtherSettings(); }, &m_baudLabel, m_buttons, m_controls));
    return m_controls;
}

QWidget* UartRs485PanelMobilePage::buildReceiveArea(QWidget* parent)
{
    QVBoxLayout* column = nullptr;
    QWidget* area = MobileTerminalParts::receiveArea(parent, kReceiveAreaHeight, &column);
    auto* options = new QGridLayout;
    options->setVerticalSpacing(ScreenUtil::hPx(2));
    options->addWidget(
        MobileTerminalParts::switchRow(
            "hex_receive", [this](bool on) { m_terminal->setHexReceive(on); }, m_switches, area),
        0, 0);
    options->addWidget(MobileTerminalParts::switchRow(
                           "show_time", [this](bool on) { m_terminal->setShowTime(on); }, m_switches, area),
        1, 0);
    options->addWidget(
        MobileTerminalParts::switchRow(
            "pause_display", [this](bool on) { m_terminal->setPauseDisplay(on); }, m_switches, area),
        2, 0);
    options->addWidget(MobileTerminalParts::switchRow(
                           "hex_space", [this](bool on) { m_terminal->setHexSpace(on); }, m_switches, area),
        0, 1, Qt::AlignRight);
    options->addWidget(
        MobileTerminalParts::clearButton([this] { m_terminal->clearReceive(); }, m_buttons, area), 1, 1);
    column->addLayout(options);
    m_receive = new UartReceiveView(*m_terminal, area);
    m_receive->setObjectName(QStringLiteral("receiveBox"));
    column->addWidget(m_receive, 1);
    return area;
}

void UartRs485PanelMobilePage::applyTheme()
{
    MobileTerminalParts::applyHeaderTheme(header(), "back");
    const QColor white(Qt::white);
    const int icon = ScreenUtil::spPx(18);
    const bool cellular = m_network->property("cellular").toBool();
    m_network->setIcon(QIcon(MobileHeaderLook::picture(
        cellular ? MobileHeaderLook::Picture::Sim : MobileHeaderLook::Picture::Router, white, icon)));
    m_network->setIconSize(QSize(icon, icon));
    // The receive area's "Clear Receive" in the header's colour, white on it.
    setStyleSheet(MobileTerminalParts::bodySheet()
        + QStringLiteral(" QPushButton#clear_receive { background: %1; color: white; }")
              .arg(cssColor(AppThemeExtension::current().headerBackgroundColor)));
}

void UartRs485PanelMobilePage::changeEvent(QEvent* e)
{
    QWidget::changeEvent(e);
    if (e->type() == QEvent::LanguageChange || e->type() == QEvent::PaletteChange) {
        applyTheme();
        refresh();
        refreshCounters();
    }
}

void UartRs485PanelMobilePage::refresh()
{
    const UartTerminal& t = *m_terminal;
    TerminalPageSync::showUart(t, m_switches, m_function, m_baud, m_period);
    m_baudLabel->setText(t.baudRate());
    showControlPanel();
}

void UartRs485PanelMobilePage::refreshCounters()
{
    header().counters->setText(tr_("tx_count") + QStringLiteral(": ") + QString::number(m_terminal->txCount())
        + QStringLiteral(" B\n") + tr_("rx_count") + QStringLiteral(": ")
        + QString::number(m_terminal->rxCount()) + QStringLiteral(" B"));
}

QString UartRs485PanelMobilePage::countersText() const
{
    m_countersRefresh.now();
    return header().counters->text();
}

void UartRs485PanelMobilePage::openOtherSettings()
{
    stack()->pushPage(
        UartRs485SettingsPage::forTerminal(*m_terminal, stack(), UartRs485SettingsPage::Parities::Five));
}

BottomSheet* UartRs485PanelMobilePage::showSendListBottomSheet()
{
    return SendLists::openSheet(window(), SendLists::uart(*m_terminal));
}
