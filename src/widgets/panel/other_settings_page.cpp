#include "widgets/panel/other_settings_page.h"

#include "controllers/panel/template/panel_commands.h"
#include "platform/router.h"
#include "platform/toast_util.h"
#include "services/mqtt_message_service.h"
#include "services/storage_service.h"
#include "translations/app_translations.h"
#include "widgets/app_theme.h"
#include "widgets/panel/sub_page_bar.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>
#include <QVariantMap>

OtherSettingsPage::OtherSettingsPage(const PanelFamily& family, Args args, QWidget* parent)
    : QWidget(parent)
    , m_family(family)
    , m_args(std::move(args))
    , m_settings(m_args.settings)
{
    setObjectName(QStringLiteral("otherSettingsPage"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(makeSubPageBar(tr_("other_settings"), this, [this] {
        emit backRequested();
        if (m_args.close)
            m_args.close();
    }));
    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* body = new QWidget(scroll);
    auto* list = new QVBoxLayout(body);
    list->setContentsMargins(16, 16, 16, 16);

    for (const PanelSettingsEntry& e : m_family.settingsEntries) {
        if (e.shown && !e.shown(deviceId()))
            continue;
        const PanelSettingsEntry entry = e;
        addArrow(list, e.textKey, [this, entry] {
            if (!guard(entry.guarded, entry.guardToastKey))
                return;
            if (entry.activate)
                entry.activate(*this);
        });
    }
    addSwitch(list, m_family.markWithoutNoteKey, [](const DeviceSettings& s) { return s.markWithoutNote; });
    m_actions.insert(m_family.markWithoutNoteKey, [] {});
    addSwitch(list, QStringLiteral("list_show_marked_only"),
        [](const DeviceSettings& s) { return s.listOnlyMarked; });
    for (const PanelDisplaySwitch& d : m_family.displaySwitches)
        addSwitch(list, d.textKey, [d](const DeviceSettings& s) { return !d.shows(s); });
    addArrow(list, QStringLiteral("firmware_update"), [this] {
        if (!guard(true))
            return;
        QVariantMap arg { { QStringLiteral("deviceId"), deviceId() },
            { QStringLiteral("deviceName"), m_args.device.deviceName },
            { QStringLiteral("deviceVersion"), m_args.device.deviceVersion.value_or(QString()) } };
        Router::toNamed(QStringLiteral("/ota_upgrade"), arg);
    });
    list->addStretch(1);
    scroll->setWidget(body);
    column->addWidget(scroll, 1);

    // Answers to commands sent without a wait, toasted only while the page
    // is open: the subscription ends with it.
    if (!m_family.settingsReplyToasts.isEmpty()) {
        const QList<PanelReplyToast> toasts = m_family.settingsReplyToasts;
        m_replies = PanelCommands::listenParameters(
            m_args.services.mqtt, deviceId(), [toasts](const QVariantMap& m) {
                for (const PanelReplyToast& t : toasts)
                    if (PanelCommands::isSuccess(m, t.type))
                        ToastUtil::showSuccess(tr_(t.toastKey));
            });
    }
}

void OtherSettingsPage::pushPage(QWidget* page)
{
    if (m_args.pushPage)
        m_args.pushPage(page);
}

bool OtherSettingsPage::guard(bool guarded, const QString& text) const
{
    if (guarded && m_args.isControlRestricted) {
        ToastUtil::showWarning(tr_(text.isEmpty() ? m_family.guardToastKey : text));
        return false;
    }
    return true;
}

void OtherSettingsPage::addArrow(QVBoxLayout* list, const QString& key, std::function<void()> action)
{
    auto* row = new QPushButton(tr_(key) + QStringLiteral("   ›"), this);
    row->setObjectName(QStringLiteral("entry_") + key);
    row->setFlat(true);
    row->setStyleSheet(QStringLiteral("text-align: left; font-size: 16px; padding: 10px 0;"));
    connect(row, &QPushButton::clicked, this, [this, key] { activate(key); });
    list->addWidget(row);
    m_keys << key;
    m_actions.insert(key, std::move(action));
}

void OtherSettingsPage::addSwitch(
    QVBoxLayout* list, const QString& key, std::function<bool(const DeviceSettings&)> state)
{
    auto* row = new QWidget(this);
    auto* h = new QHBoxLayout(row);
    h->setContentsMargins(0, 6, 0, 6);
    auto* label = new QLabel(tr_(key), row);
    label->setStyleSheet(QStringLiteral("font-size: 16px;"));
    h->addWidget(label, 1);
    auto* box = new QCheckBox(row);
    box->setObjectName(QStringLiteral("switch_") + key);
    box->setChecked(state(m_settings));
    connect(box, &QCheckBox::clicked, this, [this, key](bool on) { toggle(key, on); });
    h->addWidget(box);
    list->addWidget(row);
    m_keys << key;
    m_switches.insert(key, box);
    m_switchStates.insert(key, std::move(state));
}

void OtherSettingsPage::activate(const QString& key)
{
    if (m_switches.contains(key)) {
        toggle(key, !switchState(key));
        return;
    }
    if (auto it = m_actions.find(key); it != m_actions.end() && *it)
        (*it)();
}

bool OtherSettingsPage::switchState(const QString& key) const
{
    auto it = m_switchStates.find(key);
    return it != m_switchStates.end() && (*it)(m_settings);
}

void OtherSettingsPage::syncSwitches()
{
    for (auto it = m_switches.begin(); it != m_switches.end(); ++it) {
        QSignalBlocker block(it.value());
        it.value()->setChecked(m_switchStates.value(it.key())(m_settings));
    }
}

void OtherSettingsPage::toggle(const QString& key, bool on)
{
    if (key == m_family.markWithoutNoteKey) {
        saveAndNotify(m_settings.copyWith({ .markWithoutNote = on }));
        return;
    }
    if (key == QLatin1String("list_show_marked_only")) {
        saveAndNotify(m_settings.copyWith({ .listOnlyMarked = on }));
        return;
    }
    for (const PanelDisplaySwitch& d : m_family.displaySwitches) {
        if (d.textKey != key)
            continue;
        if (!guard(true)) {
            syncSwitches();
            return;
        }
        const bool show = !on;
        if (!show) {
            bool another = false;
            for (const PanelDisplaySwitch& other : m_family.displaySwitches)
                if (other.textKey != key && other.shows(m_settings))
                    another = true;
            if (!another) {
                ToastUtil::showError(tr_(d.refusalToastKey));
                syncSwitches();
                return;
            }
        }
        saveAndNotify(d.withShow(m_settings, show));
        return;
    }
}

QCoro::Task<void> OtherSettingsPage::saveAndNotify(DeviceSettings next)
{
    m_settings = std::move(next);
    syncSwitches();
    QPointer<OtherSettingsPage> self(this);
    const QString id = deviceId();
    auto notify = m_args.onSettingsChanged;
    const DeviceSettings stored = m_settings;
    if (StorageService* storage = m_args.services.storage)
        co_await storage->saveDeviceSettings(id, stored);
    // The panel is told even when this page has closed meanwhile; it checks
    // for itself whether it is still shown.
    if (notify)
        notify(self ? self->m_settings : stored);
}
