// Adding a shared device by its share text: the input dialog, the check of the
// text and the acceptance by the service.
#include "views/desktop/home/device_list_desktop_drawer.h"

#include "controllers/device_controller.h"
#include "controllers/group_controller.h"
#include "controllers/home_controller.h"
#include "controllers/qr_code_handler.h"
#include "controllers/share_accept_flow.h"
#include "controllers/share_code_text.h"
#include "platform/router.h"
#include "platform/toast_util.h"
#include "services/api_service.h"
#include "translations/app_translations.h"
#include "utils/device_type_mapping.h"
#include "views/desktop/home/device_actions.h"
#include "widgets/app_theme.h"
#include "widgets/confirm_dialog.h"
#include "widgets/home/home_icons.h"
#include "widgets/modal_progress.h"
#include "widgets/pull_to_refresh_area.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QDebug>
#include <QDialog>
#include <QEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QToolButton>

// Takes a share text through three steps: this dialog collects it, _validateAndHandleShareCode()
// checks it and asks for consent, and _handleShareCode() sends it and reports the answer. The last
// two are coroutines that wait for the user or the service without blocking the window. The drawer
// can go away during a wait, so guarded pointers are tested before it is used again. Each step
// ends the chain when its input is empty, malformed or declined.
void DeviceListDesktopDrawer::_showShareCodeInputDialog()
{
    auto* d = new QDialog(window());
    d->setObjectName("shareCodeInputDialog");
    d->setAttribute(Qt::WA_DeleteOnClose);
    QVBoxLayout* layout = ConfirmDialog::buildFrame(d, tr_("input_share_code"));
    auto* field = new QPlainTextEdit(d);
    field->setObjectName("field");
    field->setPlaceholderText(tr_("paste_share_code"));
    // Room for three lines plus 14 pixels: a line spacing of 16 gives a height of 62.
    field->setFixedHeight(field->fontMetrics().lineSpacing() * 3 + 14);
    field->setStyleSheet(QString("QPlainTextEdit { background: %1; border-radius: 8px; }")
                             .arg(cssColor(AppThemeExtension::current().inputBackgroundColor)));
    layout->addWidget(field);
    auto* row = new QHBoxLayout;
    row->addStretch();
    auto* cancel = new QPushButton(tr_("cancel"), d);
    cancel->setObjectName("cancel");
    auto* confirm = new QPushButton(tr_("confirm"), d);
    // The theme fills buttons with the accent colour and writes them in white:
    // an accent-coloured label would vanish into its own button.
    confirm->setObjectName("confirm");
    row->addWidget(cancel);
    row->addWidget(confirm);
    layout->addLayout(row);
    connect(cancel, &QPushButton::clicked, d, &QDialog::reject);
    // The dialog belongs to the window and not to the drawer, so it can still be open when the
    // drawer is gone.
    QPointer<DeviceListDesktopDrawer> self(this);
    connect(confirm, &QPushButton::clicked, d, [d, field, self] {
        // Trimming removes line breaks picked up while pasting and makes a text of blanks count as
        // empty.
        const QString text = field->toPlainText().trimmed();
        d->accept();
        if (text.isEmpty()) {
            ToastUtil::showWarning(tr_("please_input_share_code"));
            return;
        }
        if (self)
            self->_validateAndHandleShareCode(text);
    });
    d->open();
    // open() doesn't wait for the dialog to end, so the focus can still be set here and the user
    // can paste right away.
    field->setFocus();
}

// The text is taken by value because the coroutine frame has to own it while it is suspended. A
// text that fails the check never reaches the confirmation.
QCoro::Task<void> DeviceListDesktopDrawer::_validateAndHandleShareCode(QString text)
{
    const ShareTextCheck check = checkShareText(text);
    if (!check.ok) {
        ToastUtil::showWarning(tr_("share_code_format_error"));
        co_return;
    }
    // Taken before the wait and tested after it: the drawer may be destroyed while the question is
    // open, and then no member may be used.
    QPointer<DeviceListDesktopDrawer> self(this);
    ConfirmDialog::Options o;
    o.title = tr_("share_code_detected");
    // The message is rich text and the device id comes from pasted input, so the inserted strings
    // are escaped.
    o.message = QString("%1: %2<br><span style=\"color:%3\">%4</span>")
                    .arg(tr_("device_id").toHtmlEscaped(), check.deviceId.toHtmlEscaped(),
                        cssColor(AppThemeExtension::current().accentColor),
                        tr_("accept_share_confirm").toHtmlEscaped());
    o.confirmText = tr_("accept");
    o.cancelText = tr_("cancel");
    o.closeOnOutsideClick = false;
    const bool yes = co_await ConfirmDialog::ask(window(), o);
    if (!yes || !self)
        co_return;
    // Sends the text that the check returned, not the one that was typed.
    co_await _handleShareCode(check.text);
}

QCoro::Task<void> DeviceListDesktopDrawer::_handleShareCode(QString text)
{
    if (!m_services.api)
        co_return; // no service client handed in: nothing to send it through
    // The reload after the answer goes through the drawer's controller even
    // when the drawer closed meanwhile.
    const ShareAcceptFlow flow(*m_services.api, m_services.devices);
    ModalProgress progress(window(), "shareProgress");
    // After this wait nothing reads a member of the drawer. The flow, the progress window and the
    // text live in the coroutine frame, so the rest can run without it.
    const ShareAcceptVerdict v = co_await flow.accept(text, ShareAcceptFlow::Sent::AsShareCode);
    // Closed first, so no outcome is reported behind the progress window and settle() runs without
    // it.
    progress.close();
    using Kind = ShareAcceptVerdict::Kind;
    if (v.kind == Kind::Accepted) {
        ToastUtil::showSuccess(tr_("accept_share_success"));
        co_await flow.settle(v, false);
    } else if (v.kind == Kind::Refused && v.code) {
        // A refusal that carries a code gets the message belonging to that code.
        ToastUtil::showError(QRCodeHandler::getShareAcceptErrorMessage(v.code, v.reason));
    } else {
        // The remaining cases share one message. A failed call gives its own error text, and a
        // refusal without a code is reported as "invalid response".
        const QString reason = v.kind == Kind::Failed ? v.error : QStringLiteral("invalid response");
        ToastUtil::showError(trParams("accept_share_failed_with_reason", { { "reason", reason } }));
    }
}
