/*
 * Holds the state behind a settings page: a row list built once from the family, and a working
 * copy of the device settings that the switches change. A switch move goes from toggle through
 * apply, which checks the row and the guard, to saveAndNotify, which replaces the copy, signals
 * the view, starts the save and informs the panel. Entries take the shorter way through useEntry.
 * Rows are found by their text key throughout, so a key shared by two rows would reach just the
 * first.
 */
#include "controllers/panel/template/panel_settings_model.h"

#include "controllers/panel/template/panel_commands.h"
#include "platform/router.h"
#include "platform/toast_util.h"
#include "services/storage_service.h"
#include "translations/app_translations.h"

#include <optional>

// m_settings reads m_args, not the moved-from parameter, which works because m_args is declared
// before it; keep that order in the class.
PanelSettingsModel::PanelSettingsModel(const PanelCoreFamily& family, Args args, QObject* parent)
    : QObject(parent)
    , m_family(family)
    , m_args(std::move(args))
    , m_settings(m_args.settings)
    , m_rows(rowsFor(family, m_args.deviceId))
{
    // Answers to commands sent without a wait, toasted only while the page
    // is open: the subscription ends with the model.
    if (!m_family.settingsReplyToasts.isEmpty()) {
        // The callback captures its own copy of the list and so needs neither the model nor the
        // family when an answer arrives.
        const QList<PanelReplyToast> toasts = m_family.settingsReplyToasts;
        m_replies
            = PanelCommands::listenParameters(m_args.mqtt, m_args.deviceId, [toasts](const QVariantMap& m) {
                  for (const PanelReplyToast& t : toasts)
                      if (PanelCommands::isSuccess(m, t.type))
                          ToastUtil::showSuccess(tr_(t.toastKey));
              });
    }
}

QList<PanelSettingsRow> PanelSettingsModel::rowsFor(const PanelCoreFamily& family, const QString& deviceId)
{
    // A row without a warning key of its own falls back to the family's.
    auto warning = [&family](const QString& own) { return own.isEmpty() ? family.guardToastKey : own; };
    QList<PanelSettingsRow> rows;
    for (const PanelSettingsItem& item : family.settingsItems)
        if (!item.shown || item.shown(deviceId))
            rows << PanelSettingsRow { item.textKey, PanelSettingsRow::Kind::Entry, item.guarded,
                warning(item.guardToastKey) };
    const PanelSettingsRow::Kind toggle = PanelSettingsRow::Kind::Switch;
    rows << PanelSettingsRow { family.markWithoutNoteKey, toggle, false, warning({}) };
    rows << PanelSettingsRow { QString::fromLatin1(kListMarkedOnlyKey), toggle, false, warning({}) };
    for (const PanelDisplaySwitch& d : family.displaySwitches)
        rows << PanelSettingsRow { d.textKey, toggle, true, warning({}) };
    rows << PanelSettingsRow { QString::fromLatin1(kFirmwareKey), PanelSettingsRow::Kind::Entry, true,
        warning({}) };
    return rows;
}

QStringList PanelSettingsModel::keys() const
{
    QStringList out;
    for (const PanelSettingsRow& r : m_rows)
        out << r.key;
    return out;
}

// The pointer aims into m_rows, which is filled in the constructor and not changed afterwards, so
// it stays valid as long as the model. An unknown key gives null.
const PanelSettingsRow* PanelSettingsModel::row(const QString& key) const
{
    for (const PanelSettingsRow& r : m_rows)
        if (r.key == key)
            return &r;
    return nullptr;
}

bool PanelSettingsModel::isSwitch(const QString& key) const
{
    const PanelSettingsRow* r = row(key);
    return r && r->kind == PanelSettingsRow::Kind::Switch;
}

bool PanelSettingsModel::switchState(const QString& key) const
{
    if (!isSwitch(key))
        return false;
    if (key == m_family.markWithoutNoteKey)
        return m_settings.markWithoutNote;
    if (key == QLatin1String(kListMarkedOnlyKey))
        return m_settings.listOnlyMarked;
    for (const PanelDisplaySwitch& d : m_family.displaySwitches)
        if (d.textKey == key)
            return !d.shows(m_settings);
    return false;
}

bool PanelSettingsModel::guard(const PanelSettingsRow& row) const
{
    if (row.guarded && m_args.isControlRestricted) {
        ToastUtil::showWarning(tr_(row.guardToastKey));
        return false;
    }
    return true;
}

QVariantMap PanelSettingsModel::firmwareArgument() const
{
    return { { QStringLiteral("deviceId"), m_args.deviceId },
        { QStringLiteral("deviceName"), m_args.deviceName },
        { QStringLiteral("deviceVersion"), m_args.deviceVersion } };
}

bool PanelSettingsModel::useEntry(const QString& key)
{
    const PanelSettingsRow* r = row(key);
    // The guard comes last because it shows a toast: an unknown key or a switch's key is refused
    // silently.
    if (!r || r->kind != PanelSettingsRow::Kind::Entry || !guard(*r))
        return false;
    if (key == QLatin1String(kFirmwareKey))
        Router::toNamed(QStringLiteral("/ota_upgrade"), firmwareArgument());
    return true;
}

bool PanelSettingsModel::toggle(const QString& key, bool on)
{
    // An accepted change has already emitted settingsChanged inside saveAndNotify, so the signal
    // below is for refusals.
    if (apply(key, on))
        return true;
    emit settingsChanged(); // the view moves the refused switch back
    return false;
}

bool PanelSettingsModel::apply(const QString& key, bool on)
{
    const PanelSettingsRow* r = row(key);
    if (!r || r->kind != PanelSettingsRow::Kind::Switch || !guard(*r))
        return false;
    if (key == m_family.markWithoutNoteKey) {
        saveAndNotify(m_settings.copyWith({ .markWithoutNote = on }));
        return true;
    }
    if (key == QLatin1String(kListMarkedOnlyKey)) {
        saveAndNotify(m_settings.copyWith({ .listOnlyMarked = on }));
        return true;
    }
    for (const PanelDisplaySwitch& d : m_family.displaySwitches) {
        if (d.textKey != key)
            continue;
        const bool show = !on;
        // Only hiding can be refused. With two display switches and the first quantity already
        // hidden, switching the second on finds no other shown quantity, so the toast appears and
        // m_settings stays as it was.
        if (!show) {
            bool another = false;
            for (const PanelDisplaySwitch& other : m_family.displaySwitches)
                if (other.textKey != key && other.shows(m_settings))
                    another = true;
            if (!another) {
                ToastUtil::showError(tr_(d.refusalToastKey));
                return false;
            }
        }
        // withShow starts from the current settings, so earlier switch changes are carried along.
        saveAndNotify(d.withShow(m_settings, show));
        return true;
    }
    return false;
}

// A QCoro task starts running when called, so everything up to the co_await is done before apply
// returns, and switchState already answers from the new settings. The callers drop the task; the
// coroutine still runs to its end.
QCoro::Task<void> PanelSettingsModel::saveAndNotify(DeviceSettings next)
{
    m_settings = std::move(next);
    emit settingsChanged();
    const QString id = m_args.deviceId;
    auto notify = m_args.onSettingsChanged;
    // From the notify call on, only locals of the coroutine are used, so the model may be
    // destroyed by the callback or while the save is still running.
    const DeviceSettings stored = m_settings;
    // The store reads the new settings back as soon as the save is asked
    // for, so the panel is told at once; the disk has them when it is over.
    std::optional<QCoro::Task<bool>> saving;
    if (StorageService* storage = m_args.storage)
        saving.emplace(storage->saveDeviceSettings(id, stored));
    if (notify)
        notify(stored);
    if (saving)
        co_await std::move(*saving);
}
