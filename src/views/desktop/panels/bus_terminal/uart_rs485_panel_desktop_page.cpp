/*
 * Puts together the serial terminal page around one UartTerminal, which holds the state that the
 * widgets show. User input goes from widget signals straight into the terminal, and refresh()
 * carries the terminal's state back to the switches, the two selectors and the period field. The
 * byte counts take their own path through m_countersRefresh. The build methods fill m_switches and
 * the widget pointers, so the constructor runs them before TerminalPageSync::startUart() and the
 * first refresh().
 */
#include "views/desktop/panels/bus_terminal/uart_rs485_panel_desktop_page.h"

#include "controllers/terminal/uart_terminal.h"
#include "translations/app_translations.h"
#include "utils/terminal_codec.h"
#include "views/desktop/cloud_records/cloud_serial_data_desktop_page.h"
#include "widgets/app_theme.h"
#include "widgets/panel/panel_top_bar.h"
#include "widgets/panel/sub_page_bar.h"
#include "widgets/panel/sub_page_stack.h"
#include "widgets/terminal/counter_label.h"
#include "widgets/terminal/send_list_dialog.h"
#include "widgets/terminal/send_lists.h"
#include "widgets/terminal/terminal_link.h"
#include "widgets/terminal/terminal_page_frame.h"
#include "widgets/terminal/terminal_page_sync.h"
#include "widgets/terminal/terminal_widgets.h"
#include "widgets/terminal/uart_receive_view.h"
#include "widgets/terminal/uart_rs485_settings_page.h"
#include "widgets/toggle_switch.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QToolButton>
#include <QVBoxLayout>

UartRs485PanelDesktopPage::UartRs485PanelDesktopPage(
    const DeviceModel& device, QWidget* parent, PageServices services)
    : QWidget(parent)
    , m_terminal(new UartTerminal(device, panelTerminalLink(services), this))
    , m_language(services.language)
{
    setObjectName(QStringLiteral("UartRs485PanelDesktopPage"));
    // The callback looks up m_stack when it is called, so it can be handed over here although
    // m_stack is set just below.
    const TerminalPageFrame frame
        = TerminalPageFrame::build(this, m_terminal->device(), services.mqtt, [this] { openCloudData(); });
    m_stack = frame.stack;
    m_topBar = frame.topBar;
    buildTopBar();
    QVBoxLayout* column = frame.column;
    column->addWidget(buildCounters());
    auto* main = new QHBoxLayout();
    main->setSpacing(10);
    main->addWidget(buildSendPanel());
    main->addWidget(buildReceivePanel(), 1);
    column->addLayout(main, 1);
    QWidget* root = m_topBar->parentWidget();
    auto* other = new QPushButton(QStringLiteral("⚙ ") + tr_("other_settings"), root);
    other->setObjectName(QStringLiteral("other_settings"));
    other->setMinimumHeight(40);
    connect(other, &QPushButton::clicked, this, &UartRs485PanelDesktopPage::openOtherSettings);
    m_buttons.insert(QStringLiteral("other_settings"), other);
    column->addWidget(other);

    // Has to follow the build methods: before them m_switches is empty and m_sendField is null.
    // The first callback redraws the controls at once, the second only asks m_countersRefresh for
    // an update at the frame tick.
    TerminalPageSync::startUart(
        *m_terminal, this, m_switches, m_sendField, [this] { refresh(); },
        [this] { m_countersRefresh.request(); });
    // Fills the widgets directly, so the page shows the terminal's state and counts from the start
    // and not after the first change.
    refresh();
    refreshCounters();
}

UartRs485PanelDesktopPage::~UartRs485PanelDesktopPage() = default;

void UartRs485PanelDesktopPage::buildTopBar()
{
    m_topBar->setStatusItems({});
    m_topBar->showIdentityAsLine(true);
    auto* selectors = new QWidget(m_topBar);
    auto* row = new QHBoxLayout(selectors);
    row->setContentsMargins(0, 0, 0, 0);
    m_function = new QComboBox(selectors);
    m_function->setObjectName(QStringLiteral("serialFunction"));
    m_function->addItems({ QStringLiteral("UART"), QStringLiteral("RS485") });
    // The selector is created even when it stays hidden, because refresh() passes m_function on
    // either way.
    m_function->setVisible(m_terminal->hasFunctionSelector());
    // textActivated is sent for a choice by the user and not for a change made in code, so a
    // refresh that sets the selector does not call selectFunction() again.
    connect(m_function, &QComboBox::textActivated, this, [this](const QString& f) {
        m_terminal->selectFunction(f);
        refresh();
    });
    row->addWidget(m_function);
    m_baud = new QComboBox(selectors);
    m_baud->setObjectName(QStringLiteral("baudRate"));
    // The shown text and the stored value differ: a rate "9600" reads "9600 bps" in the list but
    // keeps "9600" as item data, and the handler below passes on the data.
    for (const QString& rate : TerminalCodec::uartBaudRates())
        m_baud->addItem(rate + QStringLiteral(" bps"), rate);
    connect(m_baud, &QComboBox::activated, this, [this](int i) {
        m_terminal->selectBaudRate(m_baud->itemData(i).toString());
        refresh();
    });
    row->addWidget(m_baud);
    m_topBar->addControl(selectors, true);
}

QWidget* UartRs485PanelDesktopPage::buildCounters()
{
    auto* w = new QWidget(this);
    auto* row = new QHBoxLayout(w);
    row->setContentsMargins(0, 0, 0, 0);
    // Builds one card and hands its label back through out, which is how m_tx and m_rx get set.
    // The key serves as both the object name and the translation key.
    auto counter = [&](const QString& icon, const QColor& color, const char* key, CounterLabel** out) {
        QFrame* card = TerminalWidgets::card(w);
        auto* r = new QHBoxLayout(card);
        auto* i = new QLabel(icon, card);
        i->setStyleSheet(QStringLiteral("color: %1; font-size: 22px;").arg(cssColor(color)));
        r->addWidget(i);
        *out = new CounterLabel(card);
        (*out)->label()->setObjectName(QString::fromLatin1(key));
        (*out)->label()->setStyleSheet(QStringLiteral("font-size: 22px; font-weight: bold;"));
        // It stands on the card's own colour: a new count repaints it alone.
        (*out)->followBackdrop([] { return AppThemeExtension::current().cardBackgroundColor; });
        r->addWidget(*out);
        r->addStretch(1);
        r->addWidget(new QLabel(tr_(key), card));
        row->addWidget(card, 1);
    };
    counter(QStringLiteral("⬆"), AppThemeExtension::current().primaryColor, "tx_count", &m_tx);
    counter(QStringLiteral("⬇"), QColor(0xFF4CAF50), "rx_count", &m_rx);
    return w;
}

QWidget* UartRs485PanelDesktopPage::buildSendPanel()
{
    QFrame* panel = TerminalWidgets::card(this);
    panel->setFixedWidth(340);
    auto* column = new QVBoxLayout(panel);
    column->addWidget(TerminalWidgets::header(QStringLiteral("➤"), tr_("send_control"), panel));
    m_sendField = new QPlainTextEdit(panel);
    m_sendField->setObjectName(QStringLiteral("sendField"));
    m_sendField->setPlaceholderText(tr_("hint_enter_tx_data"));
    // Room for four text lines and 12 pixels more: a line spacing of 16 gives 4 * 16 + 12 = 76.
    m_sendField->setFixedHeight(m_sendField->fontMetrics().lineSpacing() * 4 + 12);
    connect(m_sendField, &QPlainTextEdit::textChanged, this,
        [this] { m_terminal->setSendText(m_sendField->toPlainText()); });
    column->addWidget(m_sendField);
    // switchRow() hands the switch back through sw, which is used right after the call. One key
    // does three jobs: translation key, object name and the name under which optionSwitch() finds
    // the switch.
    auto addSwitch = [&](const char* key, std::function<void(bool)> onChange) {
        ToggleSwitch* sw = nullptr;
        column->addWidget(TerminalWidgets::switchRow(tr_(key), &sw, std::move(onChange), panel));
        sw->setObjectName(QString::fromLatin1(key));
        m_switches.insert(QString::fromLatin1(key), sw);
    };
    addSwitch("hex_send", [this](bool on) { m_terminal->setHexSend(on); });
    addSwitch("add_newline", [this](bool on) { m_terminal->setAddNewline(on); });
    addSwitch("cycle_send", [this](bool on) { m_terminal->setCycleSending(on); });
    column->addWidget(TerminalWidgets::periodRow(
        QStringLiteral("ms"), &m_period, [this](const QString& t) { m_terminal->editPeriod(t); }, panel));
    column->addWidget(TerminalWidgets::sendButtons(
        [this] { m_terminal->sendNow(); }, [this] { showSendListDialog(); }, m_buttons, panel));
    column->addStretch(1);
    return panel;
}

QWidget* UartRs485PanelDesktopPage::buildReceivePanel()
{
    QFrame* panel = TerminalWidgets::card(this);
    auto* column = new QVBoxLayout(panel);
    QWidget* head = TerminalWidgets::header(QStringLiteral("⬇"), tr_("receive_display"), panel);
    QPushButton* clear
        = TerminalWidgets::clearReceiveButton([this] { m_terminal->clearReceive(); }, m_buttons, head);
    // An icon button: its name is its tooltip.
    clear->setText(QString());
    clear->setToolTip(tr_("clear_receive"));
    clear->setFlat(true);
    head->layout()->addWidget(clear);
    column->addWidget(head);
    auto* grid = new QGridLayout();
    // Works like the helper in buildSendPanel(), with a grid cell in place of the next row. Both
    // add to the one m_switches map, so a key must be unique across the two panels.
    auto addSwitch = [&](const char* key, int r, int c, std::function<void(bool)> onChange) {
        ToggleSwitch* sw = nullptr;
        grid->addWidget(TerminalWidgets::switchRow(tr_(key), &sw, std::move(onChange), panel), r, c);
        sw->setObjectName(QString::fromLatin1(key));
        m_switches.insert(QString::fromLatin1(key), sw);
    };
    addSwitch("hex_receive", 0, 0, [this](bool on) { m_terminal->setHexReceive(on); });
    addSwitch("show_time", 1, 0, [this](bool on) { m_terminal->setShowTime(on); });
    addSwitch("hex_space", 0, 1, [this](bool on) { m_terminal->setHexSpace(on); });
    addSwitch("pause_display", 1, 1, [this](bool on) { m_terminal->setPauseDisplay(on); });
    column->addLayout(grid);
    // The view is built on the terminal itself, and refresh() has no part in its content.
    m_receive = new UartReceiveView(*m_terminal, panel);
    column->addWidget(m_receive, 1);
    return panel;
}

void UartRs485PanelDesktopPage::refresh()
{
    TerminalPageSync::showUart(*m_terminal, m_switches, m_function, m_baud, m_period);
}

// Writes plain byte counts without scaling, so 1536 bytes read "1536 B".
void UartRs485PanelDesktopPage::refreshCounters()
{
    m_tx->setText(QString::number(m_terminal->txCount()) + QStringLiteral(" B"));
    m_rx->setText(QString::number(m_terminal->rxCount()) + QStringLiteral(" B"));
}

// Returns null for a key that was not added, since QHash::value() falls back to a default value.
ToggleSwitch* UartRs485PanelDesktopPage::optionSwitch(const QString& key) const
{
    return m_switches.value(key);
}

QPushButton* UartRs485PanelDesktopPage::button(const QString& key) const
{
    return m_buttons.value(key);
}

// The labels are updated at the frame tick and may lag behind the terminal, so now() comes before
// the text is read. m_countersRefresh is mutable so that this const method can use it.
QString UartRs485PanelDesktopPage::txText() const
{
    m_countersRefresh.now();
    return m_tx->text();
}

QString UartRs485PanelDesktopPage::rxText() const
{
    m_countersRefresh.now();
    return m_rx->text();
}

void UartRs485PanelDesktopPage::openOtherSettings()
{
    m_stack->pushPage(UartRs485SettingsPage::forTerminal(*m_terminal, m_stack));
}

// m_language is a QPointer, so if the language controller is destroyed before this call, the new
// page gets null and not a dangling pointer.
void UartRs485PanelDesktopPage::openCloudData()
{
    m_stack->pushPage(new CloudSerialDataDesktopPage(m_terminal->device(), m_language, m_stack));
}

// open() returns at once, so the caller gets the dialog while it is still up. Closing it deletes
// it, and the returned pointer must not be used after that.
SendListDialog* UartRs485PanelDesktopPage::showSendListDialog()
{
    auto* dialog = new SendListDialog(SendLists::uart(*m_terminal), this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->open();
    return dialog;
}
