#include "views/desktop/panels/dc_collect/device_setting_page.h"

#include "platform/toast_util.h"
#include "translations/app_translations.h"
#include "widgets/panel/panel_commands.h"
#include "widgets/panel/sub_page_bar.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

DeviceSettingPage::DeviceSettingPage(QString deviceId, const QString& objectName, const char* titleKey,
    const char* descriptionKey, QWidget* parent)
    : QWidget(parent)
    , m_deviceId(std::move(deviceId))
    , m_timeout(new QTimer(this))
{
    setObjectName(objectName);
    m_timeout->setSingleShot(true);
    connect(m_timeout, &QTimer::timeout, this, [this] {
        if (!m_saving)
            return;
        m_saving = false;
        refresh();
        ToastUtil::showError(tr_("set_timeout"));
    });
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(makeSubPageBar(tr_(titleKey), this, [this] { emit closeRequested(); }));
    m_body = new QWidget(this);
    auto* list = new QVBoxLayout(m_body);
    list->setContentsMargins(16, 16, 16, 16);
    auto* description = new QLabel(tr_(descriptionKey), m_body);
    description->setWordWrap(true);
    list->addWidget(description);
    m_content = new QVBoxLayout();
    m_content->setContentsMargins(0, 0, 0, 0);
    list->addLayout(m_content);
    auto* buttons = new QHBoxLayout();
    m_query = new QPushButton(tr_("query_params"), m_body);
    m_confirm = new QPushButton(tr_("complete_settings"), m_body);
    for (QPushButton* b : { m_query, m_confirm })
        b->setFixedSize(120, 36);
    buttons->addStretch(1);
    buttons->addWidget(m_query);
    buttons->addStretch(2);
    buttons->addWidget(m_confirm);
    buttons->addStretch(1);
    list->addLayout(buttons);
    list->addStretch(1);
    column->addWidget(m_body, 1);
    connect(m_query, &QPushButton::clicked, this, [this] { onQuery(); });
    connect(m_confirm, &QPushButton::clicked, this, [this] { onConfirm(); });
    // Back closes this page inside the panel's page stack.
    connect(this, &DeviceSettingPage::closeRequested, this, [this] { closeSubPage(this); });

    // Messages arrive in a later turn of the event loop, when the page is built.
    QPointer<DeviceSettingPage> self(this);
    m_reply = PanelCommands::listenParameters(m_deviceId, [self](const QVariantMap& m) {
        if (self)
            self->onMessage(m);
    });
}

DeviceSettingPage::~DeviceSettingPage()
{
    m_reply.cancel();
    m_timeout->stop();
}

void DeviceSettingPage::sendSetting(int command, const QList<int>& payload)
{
    if (m_saving)
        return;
    m_saving = true;
    refresh();
    m_timeout->stop();
    PanelCommands::send(m_deviceId, command, payload);
    m_timeout->start(PanelCommands::kReplyTimeoutMs);
}

bool DeviceSettingPage::acknowledge(const QVariantMap& message, const QString& ackType)
{
    if (!m_saving || !PanelCommands::isSuccess(message, ackType))
        return false;
    m_saving = false;
    m_timeout->stop();
    ToastUtil::showSuccess(tr_("settings_saved"));
    emit closeRequested();
    return true;
}

void DeviceSettingPage::refresh()
{
    m_query->setEnabled(!m_saving);
    m_confirm->setEnabled(!m_saving);
    m_confirm->setText(m_saving ? QStringLiteral("…") : tr_("complete_settings"));
    updateControls(m_saving);
}
