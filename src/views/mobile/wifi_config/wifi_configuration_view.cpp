/*
 * Builds the phone page that sends Wi-Fi settings to a device over Bluetooth. The view holds no
 * state of the connection: the fields and buttons pass input to the controller, and the
 * controller's changed signal makes refresh() read everything back. The controller is initialised
 * before the widgets are built on it and told it is ready only once the event loop runs. On
 * destruction it is not simply deleted but handed over, so that a connected device can be let go.
 */
#include "views/mobile/wifi_config/wifi_configuration_view.h"

#include "controllers/tools/wifi_configuration_controller.h"
#include "platform/router.h"
#include "platform/screen_util.h"
#include "translations/app_translations.h"
#include "views/mobile/auth/mobile_account_parts.h"
#include "views/mobile/ble_tool/ble_tool_fields.h"
#include "views/mobile/ble_tool/ble_tool_parts.h"

#include <QBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

#include <cmath>

WifiConfigurationView::WifiConfigurationView(QWidget* parent)
    : WifiConfigurationView(std::make_unique<WifiConfigurationController>(), parent)
{
}

// Takes ownership of the controller. A null one is replaced by a fresh default, so the rest of the
// class can use m_controller without a check.
WifiConfigurationView::WifiConfigurationView(
    std::unique_ptr<WifiConfigurationController> controller, QWidget* parent)
    : QWidget(parent)
    , m_controller(controller ? std::move(controller) : std::make_unique<WifiConfigurationController>())
{
    setObjectName(QStringLiteral("WifiConfigurationView"));
    // A tap on the bare page gives it the focus and so takes it from a text field, the same effect
    // as closeKeyboard().
    setFocusPolicy(Qt::ClickFocus);
    m_controller->onInit();
    WifiConfigurationController* c = m_controller.get();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    const MobileAccount::ScrollColumn page = MobileAccount::addScrollColumn(this, layout);
    QVBoxLayout* column = page.column;
    // Design units are scaled to the screen and then rounded, as layout margins are whole pixels.
    const int side = int(std::lround(ScreenUtil::w(16)));
    column->setContentsMargins(
        side, int(std::lround(ScreenUtil::h(16))), side, int(std::lround(ScreenUtil::h(24))));
    column->setSpacing(int(std::lround(ScreenUtil::h(8))));

    BleToolParts::addText(column, page.content, tr_("bluetooth_networking"), 20, true, "title")
        ->setAlignment(Qt::AlignCenter);
    BleToolParts::addText(
        column, page.content, tr_("bluetooth_networking_instructions"), 13, false, "instructions");
    BleToolParts::addAdapterNote(c, column, page.content);
    m_list = new BleToolParts::DeviceList(c, 130, QString(), page.content);
    // The hook lets the list put the keyboard away before it handles a tap; the action row below
    // gets the same one.
    m_list->setBeforeTap([this] { closeKeyboard(); });
    column->addWidget(m_list);
    m_actions = new BleToolParts::ActionRow(c, page.content);
    m_actions->setBeforeTap([this] { closeKeyboard(); });
    column->addWidget(m_actions);
    m_status = BleToolParts::addText(column, page.content, QString(), 13, false, "statusLine");

    m_name = BleToolParts::addFieldRow(
        column, page.content, tr_("wifi_name_label"), tr_("enter_wifi_name"), "wifiName");
    m_password = BleToolParts::addFieldRow(
        column, page.content, tr_("wifi_password_label"), tr_("enter_wifi_password"), "wifiPassword");
    // The password is never shown as it is typed.
    m_password->setEchoMode(QLineEdit::Password);
    // Each edit goes straight to the controller, so the button handlers below pass no text: the
    // controller already has the latest name and password.
    connect(m_name, &QLineEdit::textChanged, c, &WifiConfigurationController::setWifiName);
    connect(m_password, &QLineEdit::textChanged, c, &WifiConfigurationController::setWifiPassword);

    m_connectWifi = BleToolParts::wideButton(tr_("connect_wifi"), "connectWifiButton", page.content);
    m_queryWifi = BleToolParts::wideButton(tr_("query_wifi"), "queryWifiButton", page.content);
    m_back = BleToolParts::wideButton(tr_("back_to_home"), "backToHomeButton", page.content);
    for (QPushButton* b : { m_connectWifi, m_queryWifi, m_back })
        column->addWidget(b);
    // Takes up the spare height, so the rows stay together at the top on a tall screen.
    column->addStretch(1);
    connect(m_connectWifi, &QPushButton::clicked, this, [this] {
        closeKeyboard();
        m_controller->setWifiConfig();
    });
    connect(m_queryWifi, &QPushButton::clicked, this, [this] {
        closeKeyboard();
        m_controller->getWifiConfig();
    });
    connect(m_back, &QPushButton::clicked, this, [this] {
        closeKeyboard();
        Router::back();
    });

    BleToolParts::addSearchCover(c, this);
    // Connected after the list, the action row and the status line exist, since refresh() uses all
    // three without a check.
    connect(c, &BleToolController::changed, this, &WifiConfigurationView::refresh);
    // The signal reports only later changes, so the first state is drawn by hand.
    refresh();
    // The zero timer runs after the constructor has returned to the event loop. It is dropped if
    // the view goes first, and the guarded pointer covers a controller that is gone by then.
    QPointer<WifiConfigurationController> ready(c);
    QTimer::singleShot(0, this, [ready] {
        if (ready)
            ready->onReady();
    });
}

WifiConfigurationView::~WifiConfigurationView()
{
    // A connected device is let go; the controller stays until that ends,
    // and the page that is going draws nothing more.
    QObject::disconnect(m_controller.get(), nullptr, this, nullptr);
    // m_controller gives up its pointer here and is null afterwards, so the member's own
    // destructor deletes nothing and the controller has a single owner throughout. The disconnect
    // has to come first: a change signalled while the device is let go would otherwise call
    // refresh() on a half-destroyed view.
    BleToolController::release(std::unique_ptr<BleToolController>(m_controller.release()));
}

void WifiConfigurationView::closeKeyboard()
{
    // Moving the focus to the page takes it away from the name or password field, and the
    // on-screen keyboard follows the focus.
    setFocus(Qt::OtherFocusReason);
}

// Reads the whole state anew instead of tracking what changed, so calling it more often than
// needed does no harm. The name and password fields are left out, which keeps the user's typing
// untouched.
void WifiConfigurationView::refresh()
{
    m_list->refresh();
    m_actions->refresh();
    m_status->setText(m_controller->statusText());
}
