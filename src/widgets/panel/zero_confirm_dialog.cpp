#include "widgets/panel/zero_confirm_dialog.h"

#include "platform/toast_util.h"
#include "translations/app_translations.h"
#include "widgets/panel/panel_commands.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

ZeroConfirmDialog::ZeroConfirmDialog(QString deviceId, Commands commands, QWidget* parent)
    : QDialog(parent)
    , m_deviceId(std::move(deviceId))
    , m_commands(commands)
    , m_timeout(new QTimer(this))
{
    setObjectName(QStringLiteral("zeroConfirmDialog"));
    setModal(true);
    setWindowTitle(tr_("measurement_zero"));
    m_timeout->setSingleShot(true);
    connect(m_timeout, &QTimer::timeout, this, [this] {
        if (!m_busy)
            return;
        m_busy = false;
        refresh();
        ToastUtil::showError(tr_("operation_timeout"));
    });
    auto* column = new QVBoxLayout(this);
    auto* title = new QLabel(tr_("measurement_zero"), this);
    QFont f = title->font();
    f.setBold(true);
    title->setFont(f);
    column->addWidget(title);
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
    m_reply.cancel();
    m_timeout->stop();
}

void ZeroConfirmDialog::onConfirmZero()
{
    send(m_commands.zero, QStringLiteral("zeroConfirmResult"), QStringLiteral("zero_success"));
}

void ZeroConfirmDialog::onResetZero()
{
    send(m_commands.reset, QStringLiteral("zeroResetResult"), QStringLiteral("reset_zero_success"));
}

void ZeroConfirmDialog::send(int command, const QString& replyType, const QString& successKey)
{
    if (m_busy)
        return;
    m_busy = true;
    refresh();
    PanelCommands::send(m_deviceId, command, {});
    QPointer<ZeroConfirmDialog> self(this);
    m_reply.cancel();
    m_reply
        = PanelCommands::listenParameters(m_deviceId, [self, replyType, successKey](const QVariantMap& m) {
              if (!self || !PanelCommands::isSuccess(m, replyType))
                  return;
              self->m_reply.cancel();
              self->m_timeout->stop();
              ToastUtil::showSuccess(tr_(successKey));
              self->accept();
          });
    m_timeout->start(PanelCommands::kReplyTimeoutMs);
}

void ZeroConfirmDialog::refresh()
{
    for (QPushButton* b : { m_cancel, m_confirm, m_reset })
        b->setEnabled(!m_busy);
    m_confirm->setText(m_busy ? QStringLiteral("…") : tr_("confirm_zero"));
}
