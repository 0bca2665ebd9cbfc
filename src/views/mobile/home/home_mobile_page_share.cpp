// The page's share texts: the clipboard check when the page is first shown
// and on every return to the foreground, its dialog, and the acceptance.
#include "views/mobile/home/home_mobile_page.h"

#include "controllers/qr_code_handler.h"
#include "controllers/share_accept_flow.h"
#include "controllers/share_code_text.h"
#include "platform/toast_util.h"
#include "services/api_service.h"
#include "translations/app_translations.h"
#include "widgets/app_theme.h"
#include "widgets/confirm_dialog.h"
#include "widgets/modal_progress.h"

#include <QClipboard>
#include <QDebug>
#include <QGuiApplication>
#include <QPointer>

QCoro::Task<void> HomeMobilePage::checkClipboard()
{
    if (m_checkingClipboard)
        co_return;
    m_checkingClipboard = true;
    QPointer<HomeMobilePage> self(this);
    const auto done = [self] {
        if (!self)
            return;
        self->m_checkingClipboard = false;
        emit self->clipboardChecked();
    };
    const QClipboard* clipboard = QGuiApplication::clipboard();
    // Checked before anything else is done with it: a clipboard may hold
    // megabytes that are no share text.
    const ShareTextCheck check = checkShareText(clipboard ? clipboard->text() : QString());
    if (!check.ok || check.text == m_lastClipboardText) {
        done();
        co_return;
    }
    ConfirmDialog::Options o;
    o.title = tr_("share_code_detected");
    o.message = QString("%1<br><span style=\"color:%2\">%3</span>")
                    .arg(tr_("device_id_label").replace("{deviceId}", check.deviceId).toHtmlEscaped(),
                        cssColor(AppThemeExtension::current().accentColor),
                        tr_("share_code_clipboard_detected").toHtmlEscaped());
    o.confirmText = tr_("accept");
    o.cancelText = tr_("cancel");
    o.closeOnOutsideClick = false;
    // Over whatever page is on top.
    QWidget* over = window();
    const bool yes = co_await ConfirmDialog::ask(over, o);
    if (!self)
        co_return;
    // Answered either way: the same clipboard text is not offered again.
    m_lastClipboardText = check.text;
    done();
    if (!yes) {
        qDebug() << "用户取消接受分享口令";
        co_return;
    }
    // The share text grants the share: only the device id goes to the log.
    qDebug() << "用户同意接受分享口令, 设备:" << check.deviceId;
    co_await handleShareCode(check.text);
}

QCoro::Task<void> HomeMobilePage::handleShareCode(QString text)
{
    if (!m_services.api)
        co_return; // no service client handed in: nothing to send it through
    qDebug() << "开始处理分享口令, 设备:" << text.section(QLatin1Char(','), 0, 0).trimmed();
    const ShareAcceptFlow flow(*m_services.api, m_devices);
    ModalProgress progress(window(), "shareProgress");
    const ShareAcceptVerdict v = co_await flow.accept(text, ShareAcceptFlow::Sent::AsShareCode);
    progress.close();
    using Kind = ShareAcceptVerdict::Kind;
    if (v.kind == Kind::Accepted) {
        qDebug().noquote() << "接受分享响应:" << v.summary;
        ToastUtil::showTitledSnackbar(ToastUtil::Kind::Success, tr_("success"), tr_("accept_share_success"));
        co_await flow.settle(v, true);
    } else if (v.kind == Kind::Refused && v.code) {
        qDebug().noquote() << "接受分享响应:" << v.summary;
        ToastUtil::showTitledSnackbar(ToastUtil::Kind::Warning, tr_("tips"),
            QRCodeHandler::getShareAcceptErrorMessage(v.code, v.reason));
    } else {
        const QString error = v.kind == Kind::Failed ? v.error : QStringLiteral("invalid response");
        qDebug() << "接受分享异常:" << error;
        ToastUtil::showTitledSnackbar(
            ToastUtil::Kind::Error, tr_("error"), tr_("accept_share_failed").replace("{error}", error));
    }
}
