/*
 * Builds the phone page of a two-relay device and keeps its widgets in step with a RelayPanelCore.
 * The constructor builds the widgets mostly without texts, connects the change signals, styles the
 * page, starts the core and then fills it. From there data runs one way: a change in the core or
 * in the device's DeviceRx calls refresh(), which rewrites the texts, states and status row and
 * lets rebuildTasks() check the timer list. Taps go the other way, as requests to the core. The
 * builders must run before applyTheme() and refresh(), which use the widget pointers and the
 * m_buttons entries without null checks.
 */
#include "views/mobile/panels/relay/relay_panel_mobile_page.h"

#include "views/mobile/panels/relay/relay_panel_mobile_look.h"

#include "controllers/device_controller.h"
#include "controllers/device_rx.h"
#include "controllers/language_controller.h"
#include "controllers/panel/relay/relay_panel_core.h"
#include "platform/screen_util.h"
#include "translations/app_translations.h"
#include "widgets/app_theme.h"
#include "widgets/bottom_sheet.h"
#include "widgets/elided_label.h"
#include "widgets/icons.h"
#include "widgets/net_info_dialog.h"
#include "widgets/panel/mobile_sheet_style.h"
#include "widgets/panel/panel_card.h"
#include "widgets/relay/relay_dialogs.h"
#include "widgets/relay/relay_task_editing.h"
#include "widgets/toggle_switch.h"

#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QToolButton>
#include <QVBoxLayout>

QColor RelayMobileLook::cardColor()
{
    return AppTheme::currentIsDark() ? AppThemeExtension::current().cardBackgroundColor : QColor(Qt::white);
}

// The same grey in light and dark themes. Where small text must stay legible, applyTheme() passes
// it through readableOn() first.
QColor RelayMobileLook::muted()
{
    return QColor(0x9E, 0x9E, 0x9E);
}

// Sets no colour of its own: the "#relayDivider" rule in the page's style sheet paints it, so the
// line has to sit somewhere below the page. The parent owns it.
QFrame* RelayMobileLook::divider(QWidget* parent)
{
    auto* line = new QFrame(parent);
    line->setObjectName(QStringLiteral("relayDivider"));
    line->setFixedHeight(1);
    return line;
}

namespace
{

// Relay 1 is blue and relay 2 green, written as alpha, red, green, blue. QColor ignores the alpha
// byte of such a number, so both are opaque.
const QColor kRelayMobileAccent[2] = { QColor(0xFF2196F3), QColor(0xFF4CAF50) };

// Relays are numbered from 1 and the array from 0, so relay 2 reads entry 1. Anything but 1 or 2
// would read outside the array.
QColor relayAccent(int relay)
{
    return kRelayMobileAccent[relay - 1];
}

// The link picture, struck through while the device is offline.
QPixmap relayLinkPicture(bool cellular, bool online, const QColor& color, int size)
{
    QPixmap pm = MobileHeaderLook::picture(
        cellular ? MobileHeaderLook::Picture::Cellular : MobileHeaderLook::Picture::WiFi, color, size);
    if (!online) {
        QPainter p(&pm);
        p.setRenderHint(QPainter::Antialiasing);
        // Everything scales with the size: at 20 the stroke is 2 wide and runs from (3, 3) to (17,
        // 17), leaving room for the round caps inside the picture. The painter's scope ends with
        // this block, so it has let go of the pixmap before the pixmap is returned.
        p.setPen(QPen(color, size / 10.0, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(size * 0.15, size * 0.15), QPointF(size * 0.85, size * 0.85));
    }
    return pm;
}

// One entry of the status row, picture over text. The expanding width, with the equal stretch
// given by the caller, lets the entries share the row evenly; picture and text come later from
// refreshStatus().
QToolButton* relayStatusButton(QWidget* parent, const QString& name)
{
    auto* b = new QToolButton(parent);
    b->setObjectName(name);
    b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    b->setAutoRaise(true);
    b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    return b;
}

}

// The core is a child of the page, so Qt deletes it with the page. The order below matters: all
// widgets first, then the signals, then the styling, then the core's start and a first refresh.
RelayPanelMobilePage::RelayPanelMobilePage(
    const DeviceModel& device, QWidget* parent, const PageServices& services)
    : QWidget(parent)
    , m_core(new RelayPanelCore(device, this))
    , m_services(services)
{
    setObjectName(QStringLiteral("RelayPanelMobilePage"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    m_header = buildHeader(this);
    outer->addWidget(m_header);

    // The panel under the header, its top corners curved over the gradient.
    m_body = new QWidget(this);
    m_body->setObjectName(QStringLiteral("relayBody"));
    m_body->setAttribute(Qt::WA_StyledBackground);
    auto* bodyColumn = new QVBoxLayout(m_body);
    bodyColumn->setContentsMargins(0, ScreenUtil::hPx(8), 0, 0);
    m_scroll = new QScrollArea(m_body);
    m_scroll->setObjectName(QStringLiteral("relayScroll"));
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    // With no sideways scrolling, whatever is wider than the viewport would be cut off. That is
    // why the rows inside use the Ignored width policy, which lets buttons and boxes shrink below
    // their text.
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* content = new QWidget(m_scroll);
    content->setObjectName(QStringLiteral("relayContent"));
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(
        ScreenUtil::wPx(12), ScreenUtil::hPx(4), ScreenUtil::wPx(12), ScreenUtil::hPx(16));
    column->setSpacing(ScreenUtil::hPx(12));
    column->addWidget(buildControlCard(content));
    column->addWidget(buildFunctionButtons(content));
    column->addWidget(buildTimerHeader(content));
    // The box stays for the life of the page while rebuildTasks() replaces the rows in its layout.
    // Both must exist before the first refresh().
    m_listBox = new QWidget(content);
    m_listBox->setObjectName(QStringLiteral("relayTaskList"));
    m_listBox->setAttribute(Qt::WA_StyledBackground);
    m_list = new QVBoxLayout(m_listBox);
    m_list->setContentsMargins(
        ScreenUtil::wPx(4), ScreenUtil::hPx(4), ScreenUtil::wPx(4), ScreenUtil::hPx(4));
    m_list->setSpacing(0);
    column->addWidget(m_listBox);
    // Takes up the spare height, so a short list leaves the cards at the top instead of spreading
    // them out.
    column->addStretch(1);
    m_scroll->setWidget(content);
    bodyColumn->addWidget(m_scroll);
    outer->addWidget(m_body, 1);

    // Without a device controller m_deviceRx stays null, and liveOnline() falls back to the flag
    // in the core's own device model.
    if (DeviceController* devices = m_services.devices) {
        m_deviceRx = devices->getDeviceRx(device.deviceId);
        // Passing the page as context ends the connection when the page is destroyed, even if the
        // DeviceRx is still held elsewhere.
        connect(m_deviceRx.get(), &DeviceRx::changed, this, [this] { refresh(); });
    }
    // Connected before start(), so that a change reported while the core starts already reaches
    // the page. The widgets refresh() touches are all built by now.
    connect(m_core, &RelayPanelCore::changed, this, [this] { refresh(); });
    applyTheme();
    m_core->start();
    refresh();
}

RelayPanelMobilePage::~RelayPanelMobilePage()
{
    // Closes the core while the page's members still exist. The core itself is deleted later, by
    // the QObject base class, when those members are gone.
    m_core->close();
}

QWidget* RelayPanelMobilePage::buildHeader(QWidget* parent)
{
    auto* row = new QFrame(parent);
    row->setObjectName(QStringLiteral("mobileFirstRow"));
    auto* column = new QVBoxLayout(row);
    column->setContentsMargins(
        ScreenUtil::wPx(12), ScreenUtil::hPx(8), ScreenUtil::wPx(12), ScreenUtil::hPx(16));
    // Fills m_identity with the bar's widgets: applyTheme() later styles its back button and
    // refresh() writes its name and id.
    column->addWidget(MobileHeaderLook::buildTopBar(row, m_identity));
    m_buttons.insert(QStringLiteral("back_to_home"), m_identity.back);
    return row;
}

QWidget* RelayPanelMobilePage::buildControlCard(QWidget* parent)
{
    auto* card = new QFrame(parent);
    card->setObjectName(QStringLiteral("relayControlCard"));
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(
        ScreenUtil::wPx(12), ScreenUtil::hPx(6), ScreenUtil::wPx(12), ScreenUtil::hPx(6));
    column->setSpacing(ScreenUtil::hPx(6));
    column->addWidget(buildRelayRow(1, card));
    column->addWidget(RelayMobileLook::divider(card));
    column->addWidget(buildRelayRow(2, card));
    column->addWidget(RelayMobileLook::divider(card));
    column->addWidget(buildStatusRow(card));
    return card;
}

// Builds the row for relay 1 or 2 and stores its widgets in m_relays[relay - 1], where
// applyTheme(), refresh() and the accessors find them. Title, jog button and duration stay without
// text until refresh().
QWidget* RelayPanelMobilePage::buildRelayRow(int relay, QWidget* parent)
{
    auto* box = new QWidget(parent);
    box->setObjectName(QStringLiteral("relayRow%1").arg(relay));
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(ScreenUtil::wPx(8));
    RelayRow& r = m_relays[relay - 1];
    r.title = new QLabel(box);
    r.title->setObjectName(QStringLiteral("relayTitle"));
    row->addWidget(r.title);
    r.toggle = new ToggleSwitch(box);
    r.toggle->setObjectName(QStringLiteral("relaySwitch%1").arg(relay));
    // The switch shows what the device reports: a tap asks for the other
    // state and the switch stays until the device's report moves it.
    connect(r.toggle, &QAbstractButton::clicked, this, [this, relay](bool wanted) {
        {
            // A checkable button has already flipped by the time clicked arrives, so it is set
            // back to the reported state here, with its signals blocked so that toggled stays
            // silent. With relay 1 off, a tap gives wanted = true: the switch returns to off and
            // the core is asked for on. The inner scope lifts the blocking before the request goes
            // out.
            const QSignalBlocker block(m_relays[relay - 1].toggle);
            m_relays[relay - 1].toggle->setChecked(m_core->isRelayOn(relay));
        }
        // Sent after the switch is set back, so a request that is refused or lost leaves nothing
        // to undo. A later refresh() moves the switch once the core's state has changed.
        m_core->switchRelay(relay, wanted);
    });
    row->addWidget(r.toggle);
    row->addStretch(1);
    auto* jogColumn = new QVBoxLayout;
    jogColumn->setSpacing(ScreenUtil::hPx(2));
    r.jog = new QPushButton(box);
    r.jog->setObjectName(QStringLiteral("relayJog%1").arg(relay));
    r.jog->setCursor(Qt::PointingHandCursor);
    connect(r.jog, &QPushButton::clicked, this, [this, relay] { m_core->jogRelay(relay); });
    jogColumn->addWidget(r.jog, 0, Qt::AlignRight);
    r.duration = new QLabel(box);
    r.duration->setObjectName(QStringLiteral("jogDuration"));
    r.duration->setAlignment(Qt::AlignRight);
    jogColumn->addWidget(r.duration);
    row->addLayout(jogColumn);
    return box;
}

QWidget* RelayPanelMobilePage::buildStatusRow(QWidget* parent)
{
    auto* box = new QWidget(parent);
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(ScreenUtil::wPx(4));
    // The order is fixed: refreshStatus(), statusTexts() and networkItem() address these entries
    // by position 0, 1 and 2.
    const char* names[] = { "statusOnline", "statusConnection", "statusNetwork" };
    for (int i = 0; i < 3; ++i) {
        m_status[i].button = relayStatusButton(box, QString::fromLatin1(names[i]));
        row->addWidget(m_status[i].button, 1);
    }
    connect(m_status[2].button, &QToolButton::clicked, this, [this] {
        // The connection type is read at the tap, not when the row is built, so a type that
        // changed meanwhile is respected. Other types do nothing, and refreshStatus() gives the
        // entry a plain arrow cursor for them.
        const DeviceModel& d = *m_core->device();
        if (d.connectionType == ConnectionType::lte4g || d.connectionType == ConnectionType::wifi)
            showNetInfoDialog(window(), d.deviceId, d.deviceName, m_services.mqtt);
    });
    return box;
}

QWidget* RelayPanelMobilePage::buildFunctionButtons(QWidget* parent)
{
    auto* box = new QWidget(parent);
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(ScreenUtil::wPx(8));
    // The key serves as object name, as translation key and as the name in m_buttons, so changing
    // one means changing the lists in applyTheme() and refresh() too.
    const struct {
        const char* key;
        const char* glyph;
        std::function<void()> run;
    } entries[] = {
        { "query_timer", "⌕", [this] { m_core->queryTimer(); } },
        { "set_timer", "⏲", [this] { m_core->sendTimerTable(); } },
        { "other_settings", "⚙", [this] { showOtherSettingsSheet(); } },
    };
    for (const auto& e : entries) {
        auto* b = new QPushButton(box);
        const QString key = QString::fromLatin1(e.key);
        b->setObjectName(key);
        // Kept on the button because refresh() composes the text anew each time and needs the
        // picture back after the hourglass has replaced it.
        b->setProperty("glyph", QString::fromUtf8(e.glyph));
        b->setFixedHeight(ScreenUtil::hPx(40));
        // Ignoring the text's width, together with equal stretch, gives three equal columns
        // however long a translation is.
        b->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
        b->setCursor(Qt::PointingHandCursor);
        // connect() stores its own copy of the function, so the local table may go out of scope.
        connect(b, &QPushButton::clicked, this, e.run);
        m_buttons.insert(key, b);
        row->addWidget(b, 1);
    }
    return box;
}

// Sets colours, sizes and the back button. Nearly all other texts belong to refresh(), so a
// language change needs both methods. It uses the named buttons directly and can run again at any
// time after construction.
void RelayPanelMobilePage::applyTheme()
{
    const AppThemeExtension& ext = AppThemeExtension::current();
    const QColor card = RelayMobileLook::cardColor();
    const QColor page = AppTheme::current().scaffoldBackground;
    const QColor muted = RelayMobileLook::muted();
    m_header->setStyleSheet(MobileHeaderLook::firstRowSheet());
    auto* back = m_identity.back;
    // refresh() does not write this text, so it is translated again only when applyTheme() runs.
    back->setText(tr_("back_to_home"));
    back->setIcon(Icons::icon(Icons::Kind::ArrowBack, Qt::white, ScreenUtil::spPx(22)));
    back->setIconSize(QSize(ScreenUtil::spPx(22), ScreenUtil::spPx(22)));
    const int radius = ScreenUtil::hPx(16);
    // The placeholders are filled from the lowest number up: the first call takes %1 to %3, the
    // next three %4 to %6, then %7 to %9 together, and the last %10. A new value must therefore
    // join the chain at the place its number has. The page itself gets the gradient's start colour
    // (%8), which shows behind the body's curved corners.
    setStyleSheet(
        QStringLiteral(
            "#RelayPanelMobilePage { background: %8; }"
            " #relayBody { background: %1; border-top-left-radius: %4px; border-top-right-radius: %4px; }"
            " #relayContent { background: %1; }"
            " #relayControlCard, #relayTaskList { background: %2; border-radius: %5px; }"
            " #relayControlCard QLabel, #relayTaskList QLabel { color: %3; font-size: %6px; }"
            " #relayTitle { font-weight: bold; }"
            " #relayDivider { background: %7; }"
            " #jogDuration, #timerHint { color: @hint; font-size: %10px; }"
            " #noTimerTasks { color: %9; }"
            " #relayControlCard QToolButton { color: %3; font-size: %10px; border: none; }"
            " #relayControlCard QToolButton[dim=\"true\"] { color: %9; }"
            " #relayTaskList QComboBox { font-size: %10px; padding: 1px 2px; color: %3; background: %2;"
            " border: 1px solid %7; border-radius: 4px; }"
            " #relayTaskList QComboBox:disabled, #relayTaskList QLabel[dim=\"true\"],"
            " #relayTaskList QLabel:disabled { color: %9; }"
            " #taskMenu::menu-indicator { image: none; width: 0; }"
            " #taskTime { background: transparent; border: 1px solid %7; border-radius: 4px; }"
            " #taskTimeText, #taskTimeArrow { font-size: %10px; }"
            " #taskJog { font-size: %10px; }"
            " #taskMenu { border: none; font-size: %6px; font-weight: bold; background: transparent; }")
            .arg(cssColor(page), cssColor(card), cssColor(ext.textColor))
            .arg(radius)
            .arg(ScreenUtil::hPx(12))
            .arg(ScreenUtil::spPx(14))
            .arg(cssColorAlpha(ext.textColor, 0.15), cssColor(ext.gradientStartColor), cssColor(muted))
            .arg(ScreenUtil::spPx(12))
            // The hint and the jog's duration in the grey, as dark as they need to read.
            .replace(QStringLiteral("@hint"), cssColor(readableOn(muted, page))));
    for (int relay = 1; relay <= 2; ++relay) {
        const QColor accent = relayAccent(relay);
        // Each jog button carries its own sheet because the accent differs by relay. Disabled,
        // text and border both turn grey, so an offline device reads the same on both rows.
        m_relays[relay - 1].jog->setStyleSheet(
            QStringLiteral("QPushButton { color: %1; background: transparent; border: 1px solid %1;"
                           " border-radius: %3px; padding: 2px 8px; font-size: %4px; }"
                           " QPushButton:disabled { color: %2; border-color: %2; }")
                .arg(cssColor(accent), cssColor(muted))
                .arg(ScreenUtil::hPx(6))
                .arg(ScreenUtil::spPx(12)));
    }
    // The second part is appended after the shared button style, so its font size and disabled
    // background win over equal rules before it.
    for (const char* key : { "query_timer", "set_timer", "other_settings" })
        m_buttons.value(QString::fromLatin1(key))
            ->setStyleSheet(MobileSheetStyle::filledButton(false, QStringLiteral("2px 4px"))
                + QStringLiteral(" QPushButton { font-size: %1px; } QPushButton:disabled { background: %2; }")
                      .arg(ScreenUtil::spPx(12))
                      .arg(cssColor(QColor(0x75, 0x75, 0x75))));
    // The add button in the accent colour.
    const QColor addColor = ext.accentColor;
    // buildTimerHeader() registers this button. It has to have run, since value() returns null for
    // a missing key.
    m_buttons.value(QStringLiteral("add_timer"))
        ->setStyleSheet(QStringLiteral("QToolButton { color: %1; border: none; font-size: %2px; }")
                            .arg(cssColor(addColor))
                            .arg(ScreenUtil::spPx(12)));
}

// Prefers the flag the DeviceRx holds now over the one in the core's device model, so that
// switches and jog buttons react when the device goes offline while the page is open.
bool RelayPanelMobilePage::liveOnline() const
{
    return m_deviceRx ? m_deviceRx->value().deviceOnline : m_core->device()->deviceOnline;
}

// Brings the whole page in line with the core and the live online flag. It may run often and with
// nothing changed, so it sets widgets in place and leaves the task rows alone unless the list
// differs.
void RelayPanelMobilePage::refresh()
{
    const DeviceModel& device = *m_core->device();
    // The relay's header names the device only: no group or address line.
    m_identity.name->setFullText(device.deviceName);
    m_identity.id->setText(device.deviceId);
    const bool online = liveOnline();
    // The jog time counts tenths of a second: 5 gives "0.5" and 12 gives "1.2". QString::number()
    // uses a point whatever the system's locale is.
    const QString seconds = QString::number(m_core->jogTime() / 10.0, 'f', 1);
    for (int relay = 1; relay <= 2; ++relay) {
        RelayRow& r = m_relays[relay - 1];
        r.title->setText(
            trParams(QStringLiteral("relay_num"), { { QStringLiteral("num"), QString::number(relay) } }));
        {
            // Moving the switch to the reported state must not look like a user's action, so its
            // signals are held back for this one call.
            const QSignalBlocker block(r.toggle);
            r.toggle->setChecked(m_core->isRelayOn(relay));
        }
        // Only the switches and jog buttons depend on the online flag; the timer buttons below
        // stay usable offline as far as this page is concerned.
        r.toggle->setEnabled(online);
        r.jog->setText(QStringLiteral("⚡ ") + tr_("jog_control"));
        r.jog->setEnabled(online);
        r.duration->setText(
            trParams(QStringLiteral("jog_duration"), { { QStringLiteral("seconds"), seconds } }));
    }
    const bool busy = m_core->isTimerBusy();
    for (const char* key : { "query_timer", "set_timer", "other_settings" }) {
        QAbstractButton* b = m_buttons.value(QString::fromLatin1(key));
        // While the core is busy with the timers, the query button alone shows an hourglass and is
        // disabled. qstrcmp() compares the characters, as comparing the pointers of two literals
        // proves nothing.
        const bool spinning = busy && qstrcmp(key, "query_timer") == 0;
        b->setText(
            (spinning ? QStringLiteral("⏳") : b->property("glyph").toString()) + QLatin1Char(' ') + tr_(key));
        b->setToolTip(tr_(key));
        if (qstrcmp(key, "query_timer") == 0)
            b->setEnabled(!busy);
    }
    auto* add = static_cast<QToolButton*>(m_buttons.value(QStringLiteral("add_timer")));
    // The plus sign is a text line of its own above the word, since this button has no icon.
    add->setText(QStringLiteral("＋\n") + tr_("add_timer"));
    m_hint->setText(tr_("timer_task_hint"));
    refreshStatus();
    // Not forced: an unchanged list keeps its rows, so an ordinary refresh does not close a box or
    // menu the user has open.
    rebuildTasks();
}

// Fills the three status entries from the live online flag and the connection type. Pictures are
// drawn in the current text colour, so they have to be made again after a theme change; refresh()
// sees to that.
void RelayPanelMobilePage::refreshStatus()
{
    const DeviceModel& d = *m_core->device();
    const bool online = liveOnline();
    const bool cellular = d.connectionType == ConnectionType::lte4g;
    const QColor text = AppThemeExtension::current().textColor;
    const QColor muted = RelayMobileLook::muted();
    const int icon = ScreenUtil::spPx(20);
    auto show = [icon](QToolButton* b, const QPixmap& pm, const QString& label, bool dim) {
        b->setIcon(QIcon(pm));
        b->setIconSize(QSize(icon, icon));
        b->setText(label);
        // Qt does not re-evaluate a [dim="true"] selector when the property changes, so the button
        // is unpolished and polished again. An unset property reads as false, which means an entry
        // that was never dim skips this work.
        if (b->property("dim").toBool() != dim) {
            b->setProperty("dim", dim);
            b->style()->unpolish(b);
            b->style()->polish(b);
        }
    };
    show(m_status[0].button, relayLinkPicture(cellular, online, online ? text : muted, icon),
        tr_(online ? "online" : "offline"), !online);
    // This entry tells the type of connection and is never dimmed, even offline; the first entry
    // alone shows whether the device can be reached.
    const QString connection = d.connectionType == ConnectionType::wifi ? QStringLiteral("WIFI")
        : cellular                                                      ? QStringLiteral("4G")
                                                                        : QString::fromUtf8("未知");
    show(m_status[1].button,
        MobileHeaderLook::picture(d.connectionType == ConnectionType::wifi
                ? MobileHeaderLook::Picture::WiFi
                : MobileHeaderLook::Picture::Cellular,
            text, icon),
        connection, false);
    QToolButton* net = m_status[2].button;
    // The entry names what its dialog is about: the SIM's numbers on a cellular link, the
    // addresses on Wi-Fi. For other types it tells of the power supply and opens nothing.
    if (cellular) {
        show(net, MobileHeaderLook::picture(MobileHeaderLook::Picture::Sim, text, icon),
            QStringLiteral("IMEI ICCID"), false);
    } else if (d.connectionType == ConnectionType::wifi) {
        show(net, MobileHeaderLook::picture(MobileHeaderLook::Picture::Router, text, icon),
            QStringLiteral("MAC IP"), false);
    } else {
        show(net, MobileHeaderLook::picture(MobileHeaderLook::Picture::Power, text, icon),
            tr_("external_power"), false);
    }
    // The hand appears for exactly the two types the click handler in buildStatusRow() accepts;
    // keep both conditions alike.
    net->setCursor(
        cellular || d.connectionType == ConnectionType::wifi ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

void RelayPanelMobilePage::changeEvent(QEvent* e)
{
    QWidget::changeEvent(e);
    // Restyling changes the palette again: that change is this one's own.
    if ((e->type() == QEvent::LanguageChange || e->type() == QEvent::PaletteChange) && !m_theming) {
        // The flag covers applyTheme() alone. Without it, the palette change set off by the new
        // style sheet would come back here and style the page again, without end.
        m_theming = true;
        applyTheme();
        m_theming = false;
        refresh();
        // The refresh() above finds the tasks unchanged and keeps the rows, yet their menu texts
        // and menu button colours were fixed when they were built. Forcing the rebuild brings them
        // into the new language and theme.
        rebuildTasks(true);
    }
}

void RelayPanelMobilePage::mousePressEvent(QMouseEvent* e)
{
    // Presses arrive here when the child under the finger does not take them, which is how a tap
    // on empty space ends up at the page.
    if (QWidget* focused = focusWidget())
        focused->clearFocus();
    QWidget::mousePressEvent(e);
}

// Returns the label as shown, so it is only as recent as the last refresh(). The relay must be 1
// or 2.
QString RelayPanelMobilePage::jogDurationText(int relay) const
{
    return m_relays[relay - 1].duration->text();
}

QStringList RelayPanelMobilePage::statusTexts() const
{
    return { m_status[0].button->text(), m_status[1].button->text(), m_status[2].button->text() };
}

QString RelayPanelMobilePage::deviceNameText() const
{
    // The label may shorten a long name on screen; this gives the whole one.
    return m_identity.name->fullText();
}

// Builds the sheet anew on each opening, so its language, colours and sizes are current. While one
// is open, that one is returned and no second is stacked over it.
BottomSheet* RelayPanelMobilePage::showOtherSettingsSheet()
{
    if (m_sheet && m_sheet->isOpen())
        return m_sheet;
    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("relayOtherSettings"));
    const AppThemeExtension& ext = AppThemeExtension::current();
    // Placeholders again fill upwards: %1 and %2 the colours, %3 the font size, %4 and %5 the
    // paddings, %6 the divider.
    content->setStyleSheet(
        QStringLiteral("#relayOtherSettings { background: %1; }"
                       " QPushButton { text-align: left; border: none; background: transparent; color: %2;"
                       " font-size: %3px; padding: %4px %5px; }"
                       " #sheetDivider { background: %6; }")
            .arg(cssColor(RelayMobileLook::cardColor()), cssColor(ext.textColor))
            .arg(ScreenUtil::spPx(15))
            .arg(ScreenUtil::hPx(14))
            .arg(ScreenUtil::wPx(16))
            .arg(cssColorAlpha(ext.textColor, 0.15)));
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, ScreenUtil::hPx(12), 0, ScreenUtil::hPx(20));
    column->setSpacing(0);
    // Drops the pointers to the former sheet's buttons. The loop also relies on the empty map to
    // tell the first entry, which gets no line above it.
    m_sheetEntries.clear();
    const struct {
        const char* key;
        const char* glyph;
    } entries[] = { { "set_jog_time", "⏱" }, { "set_relay_init_state", "↺" }, { "firmware_update", "⟳" } };
    for (const auto& e : entries) {
        if (!m_sheetEntries.isEmpty()) {
            auto* line = new QFrame(content);
            line->setObjectName(QStringLiteral("sheetDivider"));
            line->setFixedHeight(1);
            column->addWidget(line);
        }
        const QString key = QString::fromLatin1(e.key);
        auto* b = new QPushButton(content);
        b->setObjectName(key);
        b->setCursor(Qt::PointingHandCursor);
        // The button has no text of its own: a label and an arrow at the far right lie on it in a
        // layout, which a plain button text could not do.
        auto* row = new QHBoxLayout(b);
        row->setContentsMargins(ScreenUtil::wPx(16), 0, ScreenUtil::wPx(16), 0);
        auto* label = new QLabel(QString::fromUtf8(e.glyph) + QStringLiteral("   ") + tr_(key), b);
        auto* arrow = new QLabel(QStringLiteral("›"), b);
        for (QLabel* l : { label, arrow }) {
            // Lets taps pass through the labels to the button underneath.
            l->setAttribute(Qt::WA_TransparentForMouseEvents);
            l->setStyleSheet(QStringLiteral("color: %1; font-size: %2px; background: transparent;")
                                 .arg(cssColor(ext.textColor))
                                 .arg(ScreenUtil::spPx(15)));
        }
        row->addWidget(label, 1);
        row->addWidget(arrow);
        // A push button takes its size hint from its own text, which is empty here, and not from
        // the labels laid on it. The minimum height keeps the row tall enough to tap.
        b->setMinimumHeight(ScreenUtil::hPx(52));
        connect(b, &QPushButton::clicked, this, [this, key] { runSheetEntry(key); });
        m_sheetEntries.insert(key, b);
        column->addWidget(b);
    }
    m_sheet = new BottomSheet(this, content);
    m_sheet->open();
    return m_sheet;
}

// Null when the sheet is closed or the key is unknown. Checking the sheet first matters, because
// the map keeps its pointers after closing.
QAbstractButton* RelayPanelMobilePage::sheetEntry(const QString& key) const
{
    return m_sheet && m_sheet->isOpen() ? m_sheetEntries.value(key) : nullptr;
}

// Closes the sheet before acting, so that a dialog does not open over it. A key outside these
// three closes the sheet and does nothing more.
void RelayPanelMobilePage::runSheetEntry(const QString& key)
{
    if (m_sheet)
        m_sheet->close();
    if (key == QLatin1String("set_jog_time"))
        openJogTimeDialog();
    else if (key == QLatin1String("set_relay_init_state"))
        openInitStateDialog();
    else if (key == QLatin1String("firmware_update"))
        openFirmwareUpdate();
}

void RelayPanelMobilePage::openJogTimeDialog()
{
    // Parented to the window and not to this page, with the phone look chosen from the shared
    // dialog code.
    openRelayJogTimeDialog(*m_core, window(), RelayDialogLook::phone);
}

void RelayPanelMobilePage::openInitStateDialog()
{
    openRelayInitStateDialog(*m_core, window(), RelayDialogLook::phone);
}

void RelayPanelMobilePage::openFirmwareUpdate()
{
    m_core->openFirmwareUpdate();
}
