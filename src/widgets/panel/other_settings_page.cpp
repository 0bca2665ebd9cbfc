#include "widgets/panel/other_settings_page.h"

#include "controllers/panel/template/panel_settings_model.h"
#include "services/mqtt_message_service.h"
#include "translations/app_translations.h"
#include "widgets/app_theme.h"
#include "widgets/panel/sub_page_bar.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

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
    for (const PanelSettingsRow& row : m_model->rows()) {
        if (row.kind == PanelSettingsRow::Kind::Switch)
            addSwitch(list, row.key);
        else
            addArrow(list, row.key);
    }
    list->addStretch(1);
    scroll->setWidget(body);
    column->addWidget(scroll, 1);
    connect(m_model, &PanelSettingsModel::settingsChanged, this, &OtherSettingsPage::syncSwitches);
}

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

void OtherSettingsPage::addArrow(QVBoxLayout* list, const QString& key)
{
    auto* row = new QPushButton(tr_(key) + QStringLiteral("   ›"), this);
    row->setObjectName(QStringLiteral("entry_") + key);
    row->setFlat(true);
    row->setStyleSheet(QStringLiteral("text-align: left; font-size: 16px; padding: 10px 0;"));
    connect(row, &QPushButton::clicked, this, [this, key] { activate(key); });
    list->addWidget(row);
}

void OtherSettingsPage::addSwitch(QVBoxLayout* list, const QString& key)
{
    auto* row = new QWidget(this);
    auto* h = new QHBoxLayout(row);
    h->setContentsMargins(0, 6, 0, 6);
    auto* label = new QLabel(tr_(key), row);
    label->setStyleSheet(QStringLiteral("font-size: 16px;"));
    h->addWidget(label, 1);
    auto* box = new QCheckBox(row);
    box->setObjectName(QStringLiteral("switch_") + key);
    box->setChecked(m_model->switchState(key));
    connect(box, &QCheckBox::clicked, this, [this, key](bool on) { toggle(key, on); });
    h->addWidget(box);
    list->addWidget(row);
    m_switches.insert(key, box);
}

void OtherSettingsPage::activate(const QString& key)
{
    if (m_model->isSwitch(key)) {
        toggle(key, !switchState(key));
        return;
    }
    if (!m_model->useEntry(key))
        return;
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
    for (auto it = m_switches.begin(); it != m_switches.end(); ++it) {
        QSignalBlocker block(it.value());
        it.value()->setChecked(m_model->switchState(it.key()));
    }
}

void OtherSettingsPage::toggle(const QString& key, bool on)
{
    m_model->toggle(key, on);
}
