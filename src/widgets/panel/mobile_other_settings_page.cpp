/*
 * Lays a panel's other settings over its parent widget and passes what the user does there to a
 * PanelSettingsModel. The model's arguments are gathered from the panel once, at construction;
 * after that, changed settings reach the panel through a callback. Taps and switch moves go to the
 * model, and its settingsChanged() signal brings the buttons back in line, so the state is read
 * from the model and not from the buttons.
 */
#include "widgets/panel/mobile_other_settings_page.h"

#include "controllers/panel/template/measuring_panel_base.h"
#include "controllers/panel/template/panel_settings_model.h"
#include "services/mqtt_message_service.h"
#include "translations/app_translations.h"
#include "widgets/page_app_bar.h"
#include "widgets/panel/settings_list.h"

#include <QEvent>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <functional>

namespace
{

PanelSettingsModel::Args argsOf(MeasuringPanelBase& core, const PageServices& services)
{
    PanelSettingsModel::Args args;
    args.settings = core.settings();
    if (core.device()) {
        // Without a device these three fields keep their defaults; a device that has no version
        // gives an empty string.
        args.deviceId = core.device()->deviceId;
        args.deviceName = core.device()->deviceName;
        args.deviceVersion = core.device()->deviceVersion.value_or(QString());
    }
    args.isControlRestricted = core.controlRestricted();
    args.storage = services.storage;
    args.mqtt = services.mqtt;
    // The panel takes each stored change while it is open, stores it as its
    // own and redraws; a closed panel takes nothing.
    QPointer<MeasuringPanelBase> panel(&core);
    args.onSettingsChanged = [panel](const DeviceSettings& s) {
        // The QPointer turns null when the panel is deleted, so a call after that returns here
        // instead of using a dangling reference.
        if (!panel || panel->isClosed())
            return;
        // saveSettings() takes no argument, so the panel has to hold the new settings before it is
        // called.
        panel->setSettings(s);
        panel->saveSettings();
    };
    return args;
}

}

MobileOtherSettingsPage::MobileOtherSettingsPage(
    MeasuringPanelBase& core, PageServices services, QWidget* parent)
    : QWidget(parent)
    , m_core(&core)
    , m_model(new PanelSettingsModel(core.family(), argsOf(core, services), this))
{
    setObjectName(QStringLiteral("mobileOtherSettingsPage"));
    setAttribute(Qt::WA_StyledBackground);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // The arrow and a back step close this page; the panel stays beneath it.
    PageAppBar* bar = makeSettingsBar(tr_("other_settings"), this, [this] { emit backRequested(); });
    bar->handleBackKeysOf(this);
    column->addWidget(bar);
    // m_buttons is handed over here and is what syncSwitches() walks, so the list has to be built
    // before the first sync below.
    column->addWidget(makeSettingsList(m_model->rows(), this,
                          { .activate = [this](const QString& key) { activate(key); },
                              .toggle = [this](const QString& key, bool on) { toggle(key, on); } },
                          m_buttons),
        1);

    connect(m_model, &PanelSettingsModel::settingsChanged, this, &MobileOtherSettingsPage::syncSwitches);
    syncSwitches();
}

void MobileOtherSettingsPage::open()
{
    if (QWidget* over = parentWidget()) {
        setGeometry(over->rect());
        over->installEventFilter(this);
    }
    // The page deletes itself only after open() has run. deleteLater() waits for the event loop,
    // so the app bar, a child of this page, is not destroyed inside its own signal; the unique
    // connection keeps a second open() from adding another.
    connect(this, &MobileOtherSettingsPage::backRequested, this, &QObject::deleteLater, Qt::UniqueConnection);
    show();
    raise();
}

bool MobileOtherSettingsPage::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        setGeometry(parentWidget()->rect());
    // The resize is only observed, not consumed, so the parent still handles it.
    return QWidget::eventFilter(watched, event);
}

QStringList MobileOtherSettingsPage::entryKeys() const
{
    return m_model->keys();
}

void MobileOtherSettingsPage::activate(const QString& key)
{
    if (m_model->isSwitch(key)) {
        toggle(key, !m_model->switchState(key));
        return;
    }
    // The firmware entry is the model's own; a family entry opens the page
    // set's page for it.
    if (m_model->useEntry(key) && key != QLatin1String(PanelSettingsModel::kFirmwareKey))
        emit entryChosen(key);
}

void MobileOtherSettingsPage::toggle(const QString& key, bool on)
{
    m_model->toggle(key, on);
}

bool MobileOtherSettingsPage::switchState(const QString& key) const
{
    return m_model->switchState(key);
}

void MobileOtherSettingsPage::syncSwitches()
{
    for (auto it = m_buttons.cbegin(); it != m_buttons.cend(); ++it) {
        if (!m_model->isSwitch(it.key()))
            continue;
        // setChecked() emits toggled() when the state changes; blocked, a sync cannot come back as
        // a user's toggle.
        const QSignalBlocker block(it.value());
        it.value()->setChecked(m_model->switchState(it.key()));
    }
}
