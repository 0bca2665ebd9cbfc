// The page's share texts: the clipboard check when the page is first shown
// and on every return to the foreground, its dialog, and the acceptance.
#include "views/mobile/home/home_mobile_page.h"

#include "controllers/device_controller.h"
#include "controllers/qr_code_handler.h"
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

#include <nlohmann/json.hpp>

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
    const QString deviceIdOfText = text.section(QLatin1Char(','), 0, 0).trimmed();
    qDebug() << "开始处理分享口令, 设备:" << deviceIdOfText;
    const QPointer<DeviceController> devices = m_devices;
    ModalProgress progress(window(), "shareProgress");
    const ApiResult r = co_await ApiService::instance().acceptDeviceShare(text);
    progress.close();
    if (!r.ok()) {
        qDebug() << "接受分享异常:" << r.error();
        ToastUtil::showTitledSnackbar(
            ToastUtil::Kind::Error, tr_("error"), tr_("accept_share_failed").replace("{error}", r.error()));
        co_return;
    }
    const nlohmann::json& body = r.value();
    const ShareAcceptAnswer answer = readShareAcceptAnswer(body);
    if (!answer.code) {
        qDebug() << "接受分享异常: invalid response";
        ToastUtil::showTitledSnackbar(ToastUtil::Kind::Error, tr_("error"),
            tr_("accept_share_failed").replace("{error}", QStringLiteral("invalid response")));
        co_return;
    }
    qDebug() << "接受分享响应 code:" << *answer.code;
    if (*answer.code != 0) {
        ToastUtil::showTitledSnackbar(ToastUtil::Kind::Warning, tr_("tips"),
            QRCodeHandler::getShareAcceptErrorMessage(int(*answer.code), answer.reason));
        co_return;
    }
    ToastUtil::showTitledSnackbar(ToastUtil::Kind::Success, tr_("success"), tr_("accept_share_success"));
    if (!devices)
        co_return;
    co_await devices->refreshDevices();
    QString id;
    const auto data = body.find("data");
    if (data != body.end() && data->is_object()) {
        const auto it = data->find("deviceId");
        if (it != data->end() && it->is_string())
            id = QString::fromStdString(it->get<std::string>());
    } else if (data != body.end() && data->is_string()) {
        id = QString::fromStdString(data->get<std::string>());
    }
    if (id.isEmpty())
        id = deviceIdOfText;
    if (!id.isEmpty() && devices)
        co_await devices->addToHomeCards(id);
}
