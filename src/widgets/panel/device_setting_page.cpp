#include "widgets/panel/device_setting_page.h"

#include "controllers/panel/template/panel_commands.h"
#include "platform/toast_util.h"
#include "services/device_command_request.h"
#include "services/mqtt_message_service.h"
#include "translations/app_translations.h"
#include "widgets/panel/sub_page_bar.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

DeviceSettingPage::DeviceSettingPage(
    QString deviceId, DeviceSettingPageSetup setup, QWidget* parent, PageServices services)
    : QWidget(parent)
    , m_deviceId(std::move(deviceId))
    , m_setup(std::move(setup))
    , m_request(new DeviceCommandRequest(m_deviceId, this))
{
    setObjectName(m_setup.objectName);
    connect(m_request, &DeviceCommandRequest::finished, this,
        [this](DeviceCommandRequest::Verdict verdict, const QVariantMap&) {
            m_saving = false;
            if (verdict == DeviceCommandRequest::Verdict::Success) {
                ToastUtil::showSuccess(tr_(m_setup.successToastKey));
                emit closeRequested();
                return;
            }
            refresh();
            showCommandFailure(verdict, tr_(m_setup.timeoutToastKey));
        });
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(makeSubPageBar(tr_(m_setup.titleKey), this, [this] { emit closeRequested(); }));
    m_body = new QWidget(this);
    auto* list = new QVBoxLayout(m_body);
    list->setContentsMargins(16, 16, 16, 16);
    auto* description = new QLabel(tr_(m_setup.descriptionKey), m_body);
    description->setWordWrap(true);
    list->addWidget(description);
    m_content = new QVBoxLayout();
    m_content->setContentsMargins(0, 0, 0, 0);
    list->addLayout(m_content);
    auto* buttons = new QHBoxLayout();
    m_query = new QPushButton(tr_("query_params"), m_body);
    m_confirm = new QPushButton(tr_("complete_settings"), m_body);
    // The theme's button padding would cut "Complete Settings" in 120 px.
    for (QPushButton* b : { m_query, m_confirm }) {
        b->setFixedSize(120, 36);
        b->setStyleSheet(QStringLiteral("padding: 0px 4px;"));
    }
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
    m_messages = PanelCommands::listenParameters(services.mqtt, m_deviceId, [self](const QVariantMap& m) {
        if (self)
            self->onMessage(m);
    });
}

DeviceSettingPage::~DeviceSettingPage()
{
    m_messages.cancel();
    m_request->cancel();
}

void DeviceSettingPage::sendSetting(int command, const QList<int>& payload)
{
    if (m_saving)
        return;
    m_saving = true;
    refresh();
    m_request->send(
        command, payload, m_setup.replyTypes, { .refusal = DeviceCommandRequest::Refusal::KeepsWaiting });
}

void DeviceSettingPage::refresh()
{
    m_query->setEnabled(!m_saving);
    m_confirm->setEnabled(!m_saving);
    m_confirm->setText(m_saving ? QStringLiteral("…") : tr_("complete_settings"));
    updateControls(m_saving);
}
