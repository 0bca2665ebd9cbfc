#include "views/desktop/panels/relay/relay_panel_desktop_page.h"

#include "controllers/device_controller.h"
#include "controllers/language_controller.h"
#include "controllers/panel/relay/relay_panel_core.h"
#include "translations/app_translations.h"
#include "views/desktop/panels/relay/relay_timer_task_section.h"
#include "views/placeholder_page.h"
#include "widgets/app_theme.h"
#include "widgets/busy_ring.h"
#include "widgets/elided_label.h"
#include "widgets/panel/panel_card.h"
#include "widgets/panel/panel_top_bar.h"
#include "widgets/panel/share_expiry_label.h"
#include "widgets/relay/relay_dialogs.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace
{

const QColor kRelayAccent[2] = { QColor(0xFF2196F3), QColor(0xFF4CAF50) };
const QColor kRelayOffColor(0xFFF44336);
const QColor kRelayOnColor(0xFF4CAF50);

// A large switching button: filled while it matches the relay's state,
// outlined otherwise. The look follows a dynamic property, so a state change
// does not re-parse a style sheet.
QPushButton* relaySwitchButton(const QColor& color, QWidget* parent)
{
    auto* b = new QPushButton(parent);
    b->setMinimumHeight(40);
    b->setStyleSheet(QStringLiteral("QPushButton { border: 2px solid %1; border-radius: 8px; color: %1;"
                                    " background: transparent; font-size: 15px; font-weight: bold; }"
                                    " QPushButton[filled=\"true\"] { background: %1; color: white; }")
                         .arg(cssColor(color)));
    return b;
}

// Sets a dynamic property that the widget's style sheet selects on, and
// restyles the widget only when it changed.
void relaySetFlag(QWidget* w, const char* name, bool value)
{
    const QVariant now = w->property(name);
    if (now.isValid() && now.toBool() == value)
        return;
    w->setProperty(name, value);
    w->style()->unpolish(w);
    w->style()->polish(w);
}

}

RelayPanelDesktopPage::RelayPanelDesktopPage(
    std::optional<DeviceModel> device, QWidget* parent, PageServices services)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("RelayPanelDesktopPage"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    if (!device) {
        column->addWidget(new DeviceArgumentErrorPage(QStringLiteral("measurement_panel"), this));
        return;
    }
    m_core = new RelayPanelCore(std::move(device), this);
    column->setSpacing(8);

    m_topBar = new PanelTopBar(QString(), services.mqtt, this);
    // The status as the template's item: the link's icon above its text.
    m_topBar->setStackedItems(true);
    column->addWidget(m_topBar);
    auto* cards = new QHBoxLayout();
    cards->setContentsMargins(16, 0, 16, 0);
    cards->setSpacing(12);
    cards->addWidget(buildRelayCard(1), 1);
    cards->addWidget(buildRelayCard(2), 1);
    column->addLayout(cards);
    m_expiry = new ShareExpiryLabel(this);
    column->addWidget(m_expiry);

    auto* middle = new QHBoxLayout();
    middle->setContentsMargins(16, 0, 16, 0);
    m_tasks = new RelayTimerTaskSection(*m_core, services.language, this);
    middle->addWidget(m_tasks);
    column->addLayout(middle, 1);
    column->addWidget(buildButtonRow());

    if (DeviceController* devices = services.devices) {
        m_deviceRx = devices->getDeviceRx(m_core->device()->deviceId);
        // The status item follows the live online state, unlike the jog
        // buttons, which keep the state of the opening.
        connect(m_deviceRx.get(), &DeviceRx::changed, this, [this] { refreshTopBar(); });
    }
    connect(m_core, &RelayPanelCore::changed, this, [this] { refresh(); });
    m_core->start();
    refresh();
}

RelayPanelDesktopPage::~RelayPanelDesktopPage()
{
    if (m_core)
        m_core->close();
}

QWidget* RelayPanelDesktopPage::buildRelayCard(int relay)
{
    const AppThemeExtension& ext = AppThemeExtension::current();
    const QColor accent = kRelayAccent[relay - 1];
    QFrame* frame = makePanelCard(this);
    auto* col = new QVBoxLayout(frame);
    col->setContentsMargins(16, 10, 16, 10);
    RelayCard& c = m_cards[relay - 1];
    auto* head = new QHBoxLayout();
    c.title = new QLabel(frame);
    c.title->setStyleSheet(QStringLiteral("font-size: 15px; color: %1;").arg(cssColor(ext.textColor)));
    head->addWidget(c.title);
    c.state = new QLabel(frame);
    c.state->setObjectName(QStringLiteral("relayState"));
    c.state->setStyleSheet(QStringLiteral("QLabel { font-size: 26px; font-weight: bold; color: grey; }"
                                          " QLabel[on=\"true\"] { color: %1; }")
                               .arg(cssColor(accent)));
    head->addWidget(c.state, 1);
    col->addLayout(head);

    auto* switches = new QHBoxLayout();
    c.off = relaySwitchButton(kRelayOffColor, frame);
    c.off->setObjectName(QStringLiteral("relayOff"));
    c.on = relaySwitchButton(kRelayOnColor, frame);
    c.on->setObjectName(QStringLiteral("relayOn"));
    // Only the button that differs from the state acts.
    connect(c.off, &QPushButton::clicked, this, [this, relay] {
        if (m_core->isRelayOn(relay))
            m_core->switchRelay(relay, false);
    });
    connect(c.on, &QPushButton::clicked, this, [this, relay] {
        if (!m_core->isRelayOn(relay))
            m_core->switchRelay(relay, true);
    });
    switches->addWidget(c.off);
    switches->addWidget(c.on);
    col->addLayout(switches);

    auto* jogRow = new QHBoxLayout();
    c.jog = new QPushButton(frame);
    c.jog->setObjectName(QStringLiteral("relayJog"));
    c.jog->setStyleSheet(QStringLiteral(
        "QPushButton { color: %1; background: transparent; border: 1px solid %1; border-radius: 8px;"
        " padding: 4px 12px; }"
        " QPushButton:disabled { color: grey; border-color: grey; }")
                             .arg(cssColor(accent)));
    connect(c.jog, &QPushButton::clicked, this, [this, relay] { m_core->jogRelay(relay); });
    jogRow->addWidget(c.jog);
    c.duration = new QLabel(frame);
    c.duration->setObjectName(QStringLiteral("jogDuration"));
    c.duration->setStyleSheet(QStringLiteral("color: %1;").arg(cssColorAlpha(ext.textColor, 0.7)));
    jogRow->addWidget(c.duration, 1);
    col->addLayout(jogRow);
    return frame;
}

QWidget* RelayPanelDesktopPage::buildButtonRow()
{
    const AppThemeExtension& ext = AppThemeExtension::current();
    QFrame* bar = makePanelCard(this);
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(16, 8, 16, 8);
    struct Entry {
        const char* key;
        const char* icon;
        std::function<void()> action;
    };
    const QList<Entry> entries {
        { "query_timer", "⌕", [this] { m_core->queryTimer(); } },
        { "set_timer", "➤", [this] { m_core->sendTimerTable(); } },
        { "set_jog_time", "⏱", [this] { openJogTimeDialog(); } },
        { "set_relay_init_state", "↺", [this] { openInitStateDialog(); } },
        { "firmware_update", "⟳", [this] { openFirmwareUpdate(); } },
    };
    for (const Entry& e : entries) {
        // A pill: the icon, or a turning ring while its request waits,
        // beside a centred label of at most two lines.
        auto* b = new QPushButton(bar);
        b->setObjectName(QString::fromLatin1(e.key));
        b->setFixedHeight(40);
        b->setStyleSheet(QStringLiteral("QPushButton { background: %1; border-radius: 20px; padding: 0px; }"
                                        " QLabel { color: %2; background: transparent; }")
                             .arg(cssColor(ext.buttonBackgroundColor), cssColor(ext.headerForegroundColor)));
        auto* inside = new QHBoxLayout(b);
        inside->setContentsMargins(12, 2, 12, 2);
        inside->setSpacing(6);
        inside->addStretch(1);
        auto* icon = new QLabel(QString::fromUtf8(e.icon), b);
        icon->setObjectName(QStringLiteral("actionIcon"));
        inside->addWidget(icon);
        // The ring keeps to the middle of its parent: a slot of its size.
        auto* slot = new QWidget(b);
        slot->setObjectName(QStringLiteral("actionRing"));
        slot->setFixedSize(14, 14);
        new BusyRing(14, ext.headerForegroundColor, slot);
        slot->hide();
        inside->addWidget(slot);
        auto* label = new ElidedLabel(b);
        label->setObjectName(QStringLiteral("actionLabel"));
        label->setMaximumLines(2);
        label->setAlignment(Qt::AlignCenter);
        inside->addWidget(label);
        inside->addStretch(1);
        for (QWidget* part : std::initializer_list<QWidget*> { icon, slot, label })
            part->setAttribute(Qt::WA_TransparentForMouseEvents);
        connect(b, &QPushButton::clicked, this, e.action);
        row->addWidget(b, 1);
        m_actions.insert(QString::fromLatin1(e.key), b);
    }
    return bar;
}

QPushButton* RelayPanelDesktopPage::relayButton(int relay, const QString& key) const
{
    if (!m_core || relay < 1 || relay > 2)
        return nullptr;
    const RelayCard& c = m_cards[relay - 1];
    return key == QLatin1String("relay_off")  ? c.off
        : key == QLatin1String("relay_on")    ? c.on
        : key == QLatin1String("jog_control") ? c.jog
                                              : nullptr;
}

QString RelayPanelDesktopPage::relayStateText(int relay) const
{
    return m_core && relay >= 1 && relay <= 2 ? m_cards[relay - 1].state->text() : QString();
}

QString RelayPanelDesktopPage::jogDurationText(int relay) const
{
    return m_core && relay >= 1 && relay <= 2 ? m_cards[relay - 1].duration->text() : QString();
}

QString RelayPanelDesktopPage::expiryText() const
{
    return m_expiry ? m_expiry->text() : QString();
}

void RelayPanelDesktopPage::changeEvent(QEvent* e)
{
    QWidget::changeEvent(e);
    if (e->type() == QEvent::LanguageChange && m_core)
        refresh();
}

void RelayPanelDesktopPage::refresh()
{
    const DeviceModel& device = *m_core->device();
    m_topBar->setDevice(device);
    refreshTopBar();
    m_expiry->showFor(device);

    const QString seconds = QString::number(m_core->jogTime() / 10.0, 'f', 1);
    for (int relay = 1; relay <= 2; ++relay) {
        RelayCard& c = m_cards[relay - 1];
        const bool on = m_core->isRelayOn(relay);
        c.title->setText(
            trParams(QStringLiteral("relay_num"), { { QStringLiteral("num"), QString::number(relay) } }));
        // Fixed texts in every language.
        c.state->setText(on ? QStringLiteral("ON") : QStringLiteral("OFF"));
        relaySetFlag(c.state, "on", on);
        c.off->setText(tr_("relay_off"));
        c.on->setText(tr_("relay_on"));
        relaySetFlag(c.off, "filled", !on);
        relaySetFlag(c.on, "filled", on);
        c.jog->setText(QStringLiteral("⚡ ") + tr_("jog_control"));
        c.jog->setEnabled(m_core->wasOnlineAtOpen());
        c.duration->setText(
            trParams(QStringLiteral("jog_duration"), { { QStringLiteral("seconds"), seconds } }));
    }
    for (auto it = m_actions.cbegin(); it != m_actions.cend(); ++it) {
        const bool busy = it.key() == QLatin1String("query_timer") && m_core->isTimerBusy();
        it.value()->findChild<QLabel*>(QStringLiteral("actionIcon"))->setVisible(!busy);
        it.value()->findChild<QWidget*>(QStringLiteral("actionRing"))->setVisible(busy);
        it.value()->findChild<ElidedLabel*>(QStringLiteral("actionLabel"))->setFullText(tr_(it.key()));
        // While a timer query or write waits, the query button ignores taps.
        if (it.key() == QLatin1String("query_timer"))
            it.value()->setEnabled(!busy);
    }
    m_tasks->refresh();
}

void RelayPanelDesktopPage::refreshTopBar()
{
    const DeviceModel& rx = m_deviceRx ? m_deviceRx->value() : *m_core->device();
    PanelTopBar::Status status;
    status.connection = m_core->device()->connectionType;
    status.online = rx.deviceOnline;
    status.linkOnly = true;
    m_topBar->setStatus(status);
}

void RelayPanelDesktopPage::openJogTimeDialog()
{
    openRelayJogTimeDialog(*m_core, this, RelayDialogLook::desktop);
}

void RelayPanelDesktopPage::openInitStateDialog()
{
    openRelayInitStateDialog(*m_core, this, RelayDialogLook::desktop);
}

void RelayPanelDesktopPage::openFirmwareUpdate()
{
    m_core->openFirmwareUpdate();
}
