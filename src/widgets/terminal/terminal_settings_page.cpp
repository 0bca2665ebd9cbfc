#include "widgets/terminal/terminal_settings_page.h"

#include "platform/router.h"
#include "translations/app_translations.h"
#include "widgets/app_theme.h"
#include "widgets/icons.h"
#include "widgets/page_app_bar.h"
#include "widgets/panel/sub_page_bar.h"

#include <QDialog>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TerminalSettingsPage::TerminalSettingsPage(DeviceModel device, bool controlDenied, QWidget* parent)
    : QWidget(parent)
    , m_device(std::move(device))
    , m_controlDenied(controlDenied)
{
    // As the live panels' other-settings page: the bar spans the page, the
    // entries keep a 16 px margin.
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    auto* bar = static_cast<PageAppBar*>(
        makeSubPageBar(tr_("other_settings"), this, [this] { closeSubPage(this); }));
    bar->centreTitle();
    column->addWidget(bar);
    m_list = new QVBoxLayout();
    m_list->setContentsMargins(16, 16, 16, 16);
    column->addLayout(m_list);
    column->addStretch(1);
}

void TerminalSettingsPage::activate(const QString& key)
{
    if (const auto it = m_actions.constFind(key); it != m_actions.cend() && *it)
        (*it)();
}

void TerminalSettingsPage::addEntry(const QString& key, std::function<void()> action, const QString& value)
{
    if (!m_keys.isEmpty()) {
        auto* line = new QFrame(this);
        line->setFrameShape(QFrame::HLine);
        line->setFrameShadow(QFrame::Plain);
        line->setStyleSheet(QStringLiteral("color: rgba(128, 128, 128, 60);"));
        m_list->addWidget(line);
    }
    // The whole row answers a tap: the entry's name at the left, its current
    // value (if any) and the arrow at the right end.
    auto* row = new QPushButton(this);
    row->setObjectName(QStringLiteral("entry_") + key);
    row->setFlat(true);
    row->setMinimumHeight(44);
    row->setStyleSheet(QStringLiteral("QPushButton { border: none; background: transparent; }"));
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 10, 0, 10);
    auto* name = new QLabel(tr_(key), row);
    name->setObjectName(QStringLiteral("name"));
    auto* shown = new QLabel(row);
    shown->setObjectName(QStringLiteral("value"));
    for (QLabel* l : { name, shown }) {
        QFont f = l->font();
        f.setPixelSize(16);
        l->setFont(f);
        l->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    auto* arrow = new QLabel(row);
    arrow->setObjectName(QStringLiteral("arrow"));
    arrow->setPixmap(
        Icons::icon(Icons::Kind::ArrowForward, AppThemeExtension::current().textColor, 16).pixmap(16, 16));
    arrow->setAttribute(Qt::WA_TransparentForMouseEvents);
    line->addWidget(name);
    line->addStretch(1);
    line->addWidget(shown);
    line->addSpacing(8);
    line->addWidget(arrow);
    connect(row, &QPushButton::clicked, this, [this, key] { activate(key); });
    m_list->addWidget(row);
    m_keys << key;
    m_actions.insert(key, std::move(action));
    m_entries.insert(key, row);
    setEntryValue(key, value);
}

void TerminalSettingsPage::setEntryValue(const QString& key, const QString& value)
{
    if (QWidget* row = m_entries.value(key))
        if (auto* shown = row->findChild<QLabel*>(QStringLiteral("value")))
            shown->setText(value);
}

QWidget* TerminalSettingsPage::entry(const QString& key) const
{
    return m_entries.value(key);
}

void TerminalSettingsPage::addFirmwareEntry(std::function<bool()> guard)
{
    addEntry(QStringLiteral("firmware_update"), [this, guard] {
        if (guard && !guard())
            return;
        const QVariantMap arg { { QStringLiteral("deviceId"), m_device.deviceId },
            { QStringLiteral("deviceName"), m_device.deviceName },
            { QStringLiteral("deviceVersion"), m_device.deviceVersion.value_or(QString()) } };
        Router::toNamed(QStringLiteral("/ota_upgrade"), arg);
    });
}

QDialog* TerminalSettingsPage::makeDialog(
    const QString& objectName, const QString& titleKey, QVBoxLayout** column)
{
    auto* dialog = new QDialog(this);
    dialog->setObjectName(objectName);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowTitle(tr_(titleKey));
    auto* c = new QVBoxLayout(dialog);
    auto* title = new QLabel(tr_(titleKey), dialog);
    title->setStyleSheet(QStringLiteral("font-weight: bold; font-size: 16px;"));
    c->addWidget(title);
    *column = c;
    return dialog;
}

void TerminalSettingsPage::addConfirmButtons(
    QDialog* dialog, QVBoxLayout* column, std::function<bool()> onConfirm)
{
    auto* buttons = new QHBoxLayout();
    buttons->addStretch(1);
    auto* cancel = new QPushButton(tr_("cancel"), dialog);
    cancel->setObjectName(QStringLiteral("cancel"));
    auto* ok = new QPushButton(tr_("confirm"), dialog);
    ok->setObjectName(QStringLiteral("confirm"));
    buttons->addWidget(cancel);
    buttons->addWidget(ok);
    column->addLayout(buttons);
    QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    QObject::connect(ok, &QPushButton::clicked, dialog, [dialog, onConfirm] {
        if (!onConfirm || onConfirm())
            dialog->accept();
    });
}
