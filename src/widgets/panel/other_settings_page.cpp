/*
 * Shows a settings model as a bar over a list of rows and passes what the user does on to that
 * model by row key. The model holds the settings; the page keeps only the row controls, which are
 * filled in while the list is built. When the model reports a change, the switches are set again
 * from its state. Rows that are not switches run the family's own action, once the model lets the
 * entry be used.
 */
#include "widgets/panel/other_settings_page.h"

#include "controllers/panel/template/panel_settings_model.h"
#include "services/mqtt_message_service.h"
#include "translations/app_translations.h"
#include "widgets/page_app_bar.h"
#include "widgets/panel/settings_list.h"

#include <QAbstractButton>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QVBoxLayout>

// `family` is kept by reference and must outlive the page. The model is built from `m_args`, not
// from `args`, which has been moved from by then; this relies on `m_args` being declared before
// `m_model`.
OtherSettingsPage::OtherSettingsPage(const PanelFamily& family, Args args, QWidget* parent)
    : QWidget(parent)
    , m_family(family)
    , m_args(std::move(args))
    , m_model(new PanelSettingsModel(family,
          { .settings = m_args.settings,
              .deviceId = m_args.device.deviceId,
              .deviceName = m_args.device.deviceName,
              .deviceVersion = m_args.device.deviceVersion.value_or(QString()),
              .isControlRestricted = m_args.isControlRestricted,
              .storage = m_args.services.storage,
              .mqtt = m_args.services.mqtt,
              .onSettingsChanged = m_args.onSettingsChanged },
          this))
{
    setObjectName(QStringLiteral("otherSettingsPage"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // The close callback is optional, and calling an empty std::function throws, hence the test.
    column->addWidget(makeSettingsBar(tr_("other_settings"), this, [this] {
        emit backRequested();
        if (m_args.close)
            m_args.close();
    }));
    column->addWidget(makeSettingsList(m_model->rows(), this,
                          { .activate = [this](const QString& key) { activate(key); },
                              .toggle = [this](const QString& key, bool on) { toggle(key, on); } },
                          m_controls),
        1);
    connect(m_model, &PanelSettingsModel::settingsChanged, this, &OtherSettingsPage::syncSwitches);
    // The connection covers later changes only, so the first state is put in by hand, after the
    // list has filled `m_controls`.
    syncSwitches();
}

// `m_args.settings` is only the starting value and is not updated here; the model has the current
// one.
const DeviceSettings& OtherSettingsPage::settings() const
{
    return m_model->settings();
}

QStringList OtherSettingsPage::entryKeys() const
{
    return m_model->keys();
}

void OtherSettingsPage::pushPage(QWidget* page)
{
    if (m_args.pushPage)
        m_args.pushPage(page);
}

void OtherSettingsPage::activate(const QString& key)
{
    if (m_model->isSwitch(key)) {
        // Flips the model's state, not what the control happens to show.
        toggle(key, !switchState(key));
        return;
    }
    if (!m_model->useEntry(key))
        return;
    // The loop does not stop at the first match, so entries sharing a key would all run; one
    // without an action is passed over.
    for (const PanelSettingsEntry& e : m_family.settingsEntries)
        if (e.textKey == key && e.activate)
            e.activate(*this);
}

bool OtherSettingsPage::switchState(const QString& key) const
{
    return m_model->switchState(key);
}

void OtherSettingsPage::syncSwitches()
{
    for (auto it = m_controls.cbegin(); it != m_controls.cend(); ++it) {
        if (!m_model->isSwitch(it.key()))
            continue;
        // setChecked emits toggled when the state changes; blocked, this refresh cannot pass for a
        // move by the user.
        const QSignalBlocker block(it.value());
        it.value()->setChecked(m_model->switchState(it.key()));
    }
}

void OtherSettingsPage::toggle(const QString& key, bool on)
{
    m_model->toggle(key, on);
}
