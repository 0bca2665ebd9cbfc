#include "widgets/panel/zero_confirm_dialog.h"

#include "platform/toast_util.h"
#include "services/device_command_request.h"
#include "translations/app_translations.h"
#include "widgets/confirm_dialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

ZeroConfirmDialog::ZeroConfirmDialog(QString deviceId, Commands commands, QWidget* parent)
    : QDialog(parent)
    , m_deviceId(std::move(deviceId))
    , m_commands(commands)
    , m_request(new DeviceCommandRequest(m_deviceId, this))
{
    setObjectName(QStringLiteral("zeroConfirmDialog"));
    setModal(true);
    setWindowTitle(tr_("measurement_zero"));
    connect(m_request, &DeviceCommandRequest::finished, this,
        [this](DeviceCommandRequest::Verdict verdict, const QVariantMap&) {
            if (verdict == DeviceCommandRequest::Verdict::Success) {
                succeed();
                return;
            }
            m_busy = false;
            refresh();
            showCommandFailure(verdict, tr_("operation_timeout"));
        });
    connect(m_request, &DeviceCommandRequest::lateSuccess, this, &ZeroConfirmDialog::succeed);
    // Once closed, a reply or time-out that comes later shows nothing.
    connect(this, &QDialog::finished, m_request, &DeviceCommandRequest::cancel);
    // The look of the other confirmation dialogs.
    QVBoxLayout* column = ConfirmDialog::buildFrame(this, tr_("measurement_zero"));
    for (const char* key : { "zero_instruction_1", "zero_instruction_2", "zero_instruction_3" }) {
        auto* p = new QLabel(tr_(key), this);
        p->setWordWrap(true);
        column->addWidget(p);
    }
    auto* buttons = new QHBoxLayout();
    buttons->addStretch(1);
    m_cancel = new QPushButton(tr_("cancel"), this);
    m_confirm = new QPushButton(tr_("confirm_zero"), this);
    m_confirm->setObjectName(QStringLiteral("confirmZero"));
    m_reset = new QPushButton(tr_("reset_zero"), this);
    m_reset->setObjectName(QStringLiteral("resetZero"));
    for (QPushButton* b : { m_cancel, m_confirm, m_reset })
        buttons->addWidget(b);
    column->addLayout(buttons);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_confirm, &QPushButton::clicked, this, &ZeroConfirmDialog::onConfirmZero);
    connect(m_reset, &QPushButton::clicked, this, &ZeroConfirmDialog::onResetZero);
}

ZeroConfirmDialog::~ZeroConfirmDialog()
{
    m_request->cancel();
}

void ZeroConfirmDialog::onConfirmZero()
{
    send(m_commands.zero, QStringLiteral("zeroConfirmResult"), "zero_success");
}

void ZeroConfirmDialog::onResetZero()
{
    send(m_commands.reset, QStringLiteral("zeroResetResult"), "reset_zero_success");
}

void ZeroConfirmDialog::send(int command, const QString& replyType, const char* successKey)
{
    if (m_busy)
        return;
    m_busy = true;
    m_successKey = successKey;
    refresh();
    // A new command drops the late listener of the previous one.
    m_request->cancel();
    m_request->send(command, {}, { replyType },
        { .lateReply = DeviceCommandRequest::LateReply::Accept,
            .refusal = DeviceCommandRequest::Refusal::KeepsWaiting });
}

void ZeroConfirmDialog::succeed()
{
    ToastUtil::showSuccess(tr_(m_successKey));
    accept();
}

void ZeroConfirmDialog::refresh()
{
    for (QPushButton* b : { m_cancel, m_confirm, m_reset })
        b->setEnabled(!m_busy);
    m_confirm->setText(m_busy ? QStringLiteral("…") : tr_("confirm_zero"));
}
