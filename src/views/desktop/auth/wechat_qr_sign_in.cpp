/*
 * Runs one sign-in attempt as a chain of coroutines: the QR request yields an address and a scene
 * id, the dialog opens on the address, and a timer then sends a poll for the scene on its ticks.
 * The answers share m_run, m_sceneId and m_dialog, and a poll is acted on only while the m_run it
 * was sent with is still current. A decisive answer stops the timer, closes the dialog and either
 * completes the sign-in or routes to phone binding. Code after a co_await checks a QPointer to
 * this object first, because the page may have gone meanwhile.
 */
#include "views/desktop/auth/wechat_qr_sign_in.h"
#include "widgets/dialog_host.h"

#include "controllers/auth_controller.h"
#include "platform/result.h"
#include "platform/router.h"
#include "platform/toast_util.h"
#include "translations/app_translations.h"
#include "views/desktop/auth/wechat_qr_sign_in_view.h"
#include "widgets/auth/account_form_fields.h"

#include <QDebug>
#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

#include <nlohmann/json.hpp>

namespace
{

// Read when a run starts, so a changed interval applies to the next run and not to a timer already
// going.
std::chrono::milliseconds& tickInterval()
{
    static std::chrono::milliseconds interval { 2000 };
    return interval;
}

// An absent key, a value that is not a string and a body that is not an object all give an empty
// string, so callers need test only isEmpty().
QString textOf(const nlohmann::json& j, const char* key)
{
    if (j.is_object() && j.contains(key) && j[key].is_string())
        return QString::fromStdString(j[key].get<std::string>());
    return {};
}

// A missing or non-integer code becomes -1, which the callers treat like any other nonzero code.
int codeOf(const nlohmann::json& j)
{
    if (j.is_object() && j.contains("code") && j["code"].is_number_integer())
        return j["code"].get<int>();
    return -1;
}

}

void WechatQrSignIn::setTickInterval(std::chrono::milliseconds interval)
{
    tickInterval() = interval;
}

WechatQrSignIn::WechatQrSignIn(QWidget* page, AuthController* auth)
    : QObject(page)
    , m_page(page)
    , m_auth(auth)
{
}

WechatQrSignIn* WechatQrSignIn::of(QWidget* page, AuthController* auth)
{
    // Once an instance exists it is returned as it is, and the auth passed here is not used.
    if (auto* existing = page->findChild<WechatQrSignIn*>(QString(), Qt::FindDirectChildrenOnly))
        return existing;
    return new WechatQrSignIn(page, auth);
}

WechatQrSignIn::~WechatQrSignIn()
{
    _stopPolling();
    // The dialog is a child of the page, not of this object, so it has to be deleted here; the
    // QPointer is null if it has already gone.
    if (m_dialog)
        delete m_dialog.data();
}

QCoro::Task<void> WechatQrSignIn::_showWechatQrcodeDialog()
{
    QPointer<WechatQrSignIn> self(this);
    // While the new request is pending, ticks of an earlier run find no scene and send nothing.
    m_sceneId.clear();
    const QString failure = QStringLiteral("获取登录链接失败");
    QPointer<AuthController> auth = m_auth;
    if (!auth) {
        ToastUtil::showError(failure);
        co_return;
    }
    const Result<nlohmann::json> reply = co_await auth->getWechatQrcode();
    if (!self)
        co_return;
    if (!reply.ok()) {
        ToastUtil::showError(failure + QStringLiteral(": ") + reply.error());
        co_return;
    }
    const nlohmann::json& body = reply.value();
    if (codeOf(body) != 0) {
        const QString msg = textOf(body, "msg");
        ToastUtil::showError(msg.isEmpty() ? failure : msg);
        co_return;
    }
    // Without "data" this is null, both fields below read as empty, and the missing-field message
    // is shown.
    const nlohmann::json data = body.is_object() && body.contains("data") ? body["data"] : nlohmann::json();
    const QString address = textOf(data, "qrcodeUrl");
    const QString scene = textOf(data, "sceneId");
    if (address.isEmpty() || scene.isEmpty()) {
        ToastUtil::showError(
            failure + QStringLiteral(": ") + QStringLiteral("应答缺少 qrcodeUrl 或 sceneId"));
        co_return;
    }
    const QUrl url(address);
    // The embedded view shows only a page fetched over TLS.
    if (!url.isValid() || url.scheme() != QLatin1String("https")) {
        ToastUtil::showError(failure + QStringLiteral(": ") + QStringLiteral("登录链接不是 https 地址"));
        co_return;
    }
    // The scene is set before polling starts, because onTick() sends nothing for an empty one.
    m_sceneId = scene;
    openDialog(url);
    _startPollingForBrowserLogin();
}

void WechatQrSignIn::openDialog(const QUrl& url)
{
    closeDialog();
    auto* dlg = new QDialog(m_page);
    dlg->setObjectName(QStringLiteral("wechatQrDialog"));
    dlg->setAttribute(Qt::WA_DeleteOnClose);
    dlg->setModal(true);
    DialogHost::setClosesOnOutsideTap(dlg, false);
    dlg->setWindowTitle(tr_("wechat_login"));
    auto* col = new QVBoxLayout(dlg);
    auto* titleRow = new QHBoxLayout();
    auto* mark = new QLabel(dlg);
    mark->setObjectName(QStringLiteral("wechatMark"));
    mark->setFixedSize(20, 20);
    mark->setPixmap(AccountForm::BusyButton::leadPixmap(
        AccountForm::BusyButton::Lead::Wechat, QColor::fromRgba(0xFF07C160), 20));
    titleRow->addWidget(mark);
    titleRow->addSpacing(8);
    auto* title = new QLabel(tr_("wechat_login"), dlg);
    title->setStyleSheet(QStringLiteral("font-size: 18px; font-weight: 500;"));
    titleRow->addWidget(title);
    titleRow->addStretch(1);
    col->addLayout(titleRow);
    auto* view = new WechatQrPageView(url, dlg);
    view->setObjectName(QStringLiteral("wechatQrView"));
    view->setFixedSize(350, 500);
    col->addWidget(view);
    auto* actions = new QHBoxLayout();
    actions->addStretch(1);
    auto* cancel = new QPushButton(tr_("cancel"), dlg);
    cancel->setObjectName(QStringLiteral("wechatCancel"));
    connect(cancel, &QPushButton::clicked, dlg, &QDialog::reject);
    actions->addWidget(cancel);
    col->addLayout(actions);
    // However the dialog closes, its polling ends with it.
    connect(dlg, &QDialog::finished, this, [this, dlg] {
        // False when closeDialog() has cleared m_dialog or a newer dialog has replaced this one; a
        // late finish must not stop a run that belongs to another dialog.
        if (m_dialog == dlg)
            _stopPolling();
    });
    m_dialog = dlg;
    dlg->open();
}

void WechatQrSignIn::closeDialog()
{
    if (m_dialog) {
        QDialog* dlg = m_dialog;
        // Cleared before close(), which emits finished() at once; the handler set in openDialog()
        // then sees a different dialog and leaves polling alone.
        m_dialog = nullptr;
        dlg->close();
    }
}

void WechatQrSignIn::_startPollingForBrowserLogin()
{
    _stopPolling();
    m_ticks = 0;
    m_timer = new QTimer(this);
    m_timer->setInterval(tickInterval());
    connect(m_timer, &QTimer::timeout, this, &WechatQrSignIn::onTick);
    m_timer->start();
}

void WechatQrSignIn::_stopPolling()
{
    ++m_run; // answers of the run that ends are ignored from now on
    // With no timer there is no run to report, so pollingStopped() comes once per run even if this
    // is called repeatedly.
    if (!m_timer)
        return;
    m_timer->stop();
    // Deferred, because onTick() can get here from within this timer's own timeout signal.
    m_timer->deleteLater();
    m_timer = nullptr;
    emit pollingStopped();
}

void WechatQrSignIn::onTick()
{
    ++m_ticks;
    // With the 2000 ms period, ticks 1 to 149 may poll, the last of them at 298 s, and tick 150 at
    // 300 s only ends the run.
    if (m_ticks >= kLastTick) {
        // The run ends silently; the dialog stays until the user cancels it.
        _stopPolling();
        return;
    }
    if (m_sceneId.isEmpty())
        return;
    emit pollSent(m_ticks);
    poll(m_run, m_sceneId);
}

// Both arguments are taken by value, so the coroutine keeps the run and scene it was sent for
// while m_run and m_sceneId move on.
QCoro::Task<void> WechatQrSignIn::poll(quint64 run, QString scene)
{
    QPointer<WechatQrSignIn> self(this);
    QPointer<AuthController> auth = m_auth;
    if (!auth)
        co_return;
    const Result<nlohmann::json> reply = co_await auth->pollWechatQrcode(scene);
    if (!self)
        co_return;
    // For example, ticks 5 and 6 are both waiting in run 3. The answer to 5 says login_success and
    // _stopPolling() makes m_run 4, so the answer to 6, still carrying 3, is dropped here.
    if (run != m_run) {
        // Its run has ended, or an overlapping poll has already decided.
        emit staleReplyDropped();
        co_return;
    }
    if (!reply.ok()) {
        // A failed poll is only logged; the timer goes on and the next tick asks again.
        qDebug().noquote() << QStringLiteral("轮询出错: ") + reply.error();
        co_return;
    }
    const nlohmann::json& body = reply.value();
    if (codeOf(body) != 0)
        co_return;
    // Anything but an object becomes an empty one, whose empty status matches neither branch, so
    // polling continues.
    const nlohmann::json data
        = body.contains("data") && body["data"].is_object() ? body["data"] : nlohmann::json::object();
    const QString status = textOf(data, "status");
    if (status == QLatin1String("login_success")) {
        // Stopped before the await below, so no tick can send another poll while the sign-in is
        // being completed.
        _stopPolling();
        closeDialog();
        ToastUtil::showSuccess(QStringLiteral("登录成功"));
        co_await _handleWechatLoginSuccess(data);
    } else if (status == QLatin1String("need_bind_phone")) {
        _stopPolling();
        closeDialog();
        AuthController* auth = m_auth;
        if (!auth)
            co_return;
        // Stored before the route opens, so the values are already in the controller when the
        // binding page comes up.
        auth->setWechatTempToken(textOf(data, "wechatTempToken"));
        auth->setWechatNickName(textOf(data, "nickName"));
        auth->setWechatAvatarUrl(textOf(data, "avatarUrl"));
        Router::toNamed(QStringLiteral("/wechat_bind_phone"));
    }
}

QCoro::Task<void> WechatQrSignIn::_handleWechatLoginSuccess(nlohmann::json data)
{
    QPointer<WechatQrSignIn> self(this);
    QPointer<AuthController> auth = m_auth;
    if (!auth) {
        ToastUtil::showError(tr_("login_failed"));
        co_return;
    }
    // Stores both tokens, the phone number and the signed-in state, then runs
    // the post-sign-in sequence; a failure of either keeps the user on the
    // sign-in form with its reason.
    const Result<QString> phone = co_await auth->completeWechatQrSignIn(std::move(data));
    if (!self)
        co_return;
    if (!phone) {
        qDebug().noquote() << QStringLiteral("轮询出错: ") + phone.error();
        ToastUtil::showError(tr_("login_failed") + QStringLiteral(": ") + phone.error());
        co_return;
    }
    ToastUtil::showSuccess(tr_("login_success"));
    Router::offAllNamed(QStringLiteral("/home"));
}

QDialog* WechatQrSignIn::dialog() const
{
    return m_dialog;
}
