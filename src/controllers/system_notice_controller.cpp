/*
 * Keeps the system notice list in step with the service and passes its count to the user menu. A
 * query replaces the whole list; a read mark is set locally before the service hears of it, while
 * a delete changes the list only after the service confirms it. activate handles a tap by taking
 * the link, marking the notice read and passing the link to the given opener. Positions are range
 * checked on entry, and after its waits a delete looks for the notice by id, since positions may
 * have shifted.
 */
#include "controllers/system_notice_controller.h"

#include "controllers/user_menu_controller.h"
#include "platform/off_thread.h"
#include "platform/registry.h"
#include "platform/toast_util.h"
#include "services/api_service.h"
#include "translations/app_translations.h"
#include "utils/api_answer.h"

#include <QDebug>
#include <QPointer>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <utility>

namespace
{
const QString kSystemNoticeId = QStringLiteral("Id");

QString systemNoticeMsg(const nlohmann::json& answer)
{
    // A missing or non-text "msg" gives an empty string, which the delete replaces with its own
    // text.
    const auto msg = answer.value("msg", nlohmann::json());
    return msg.is_string() ? QString::fromStdString(msg.get<std::string>()) : QString();
}
}

SystemNoticeController::SystemNoticeController(ApiService* api)
    : NoticeListModel(api)
{
}

QCoro::Task<void> SystemNoticeController::onReady()
{
    co_await querySystemNotices();
}

QCoro::Task<void> SystemNoticeController::querySystemNotices()
{
    QPointer<SystemNoticeController> self(this);
    setLoading(true);
    QCoro::Task<Fetched> fetching = fetchNotices(m_api, QStringLiteral("/systemnotice/query"), {});
    Fetched got = co_await fetching;
    if (!self)
        co_return;
    if (got.failed) {
        // Loading ends before queryFailed() goes out, because the page closes on that signal.
        setLoading(false);
        emit queryFailed();
        co_return;
    }
    // An answer with neither a failure nor a list leaves the old list and the menu count as they
    // were.
    if (got.notices) {
        // The list it replaces is freed on the pool, as it was read there.
        offthread::release(std::exchange(m_notices, std::move(*got.notices)));
        emit changed();
        // The menu controller may not be registered, so it is looked up at the time of use. It
        // gets the full list size, read notices included.
        if (auto* menu = Registry::instance().find<UserMenuController>())
            menu->updateSystemNoticeCount(int(m_notices.size()));
    }
    setLoading(false);
}

void SystemNoticeController::readSystemNotice(int position)
{
    if (position < 0 || position >= m_notices.size())
        return;
    QVariantMap& notice = *m_notices[position];
    const QVariant read = notice.value(QStringLiteral("Read"));
    // Only a real boolean true counts as read; a number 1 or the text "true" still sends the
    // request.
    if (read.typeId() == QMetaType::Bool && read.toBool())
        return;
    // Marked before the request goes out so the list redraws at once; a failed request does not
    // take the mark back.
    notice.insert(QStringLiteral("Read"), true);
    emit changed();
    const QString id = NoticeListUtil::textOf(notice, kSystemNoticeId);
    // Nobody awaits this coroutine, and it may outlast the page, so it uses no members. Its inputs
    // are parameters because those live in the coroutine's frame, whereas captures would die with
    // the temporary lambda. The service is held by reference and must outlive the request.
    [](ApiService& api, QString id) -> QCoro::Task<void> {
        const ApiService::Params fields { { QStringLiteral("Id"), id } };
        const ApiResult answer = co_await api.postFormData(QStringLiteral("/systemnotice/read"), fields);
        if (!answer.ok()) {
            qDebug().noquote() << QStringLiteral("请求错误: ") + answer.error();
            ToastUtil::showError(tr_("server_communication_failed_retry"));
        } else if (ApiAnswer::code(answer.value()) != 0) {
            // A refused read mark is only logged; the toast is kept for a failed request.
            qDebug().noquote() << QStringLiteral("标记已读失败: ") + systemNoticeMsg(answer.value());
        }
    }(m_api, id);
}

// The answer removes the notice with the id that was sent, wherever it stands
// by then: a refresh or another delete may have moved it, and an id already
// gone is ignored. The count still drops by one per confirmed delete.
QCoro::Task<void> SystemNoticeController::deleteSystemNotice(int position)
{
    QPointer<SystemNoticeController> self(this);
    if (position < 0 || position >= m_notices.size())
        co_return;
    // Copied before the confirmation wait, during which a refresh may put another notice at this
    // position.
    const QVariant id = m_notices[position]->value(kSystemNoticeId);
    const bool confirmed = co_await confirm(tr_("confirm_delete_notice"));
    if (!confirmed || !self)
        co_return;
    const ApiService::Params fields { { QStringLiteral("Id"), id.toString() } };
    const ApiResult answer = co_await m_api.postFormData(QStringLiteral("/systemnotice/delete"), fields);
    if (!self)
        co_return;
    if (!answer.ok()) {
        qDebug().noquote() << QStringLiteral("请求错误: ") + answer.error();
        ToastUtil::showError(tr_("server_communication_failed_retry"));
        co_return;
    }
    if (ApiAnswer::code(answer.value()) != 0) {
        const QString msg = systemNoticeMsg(answer.value());
        ToastUtil::showError(msg.isEmpty() ? tr_("delete_failed_plain") : msg);
        co_return;
    }
    // Compares the stored value, not the text that was sent, and removes every record with that
    // id.
    m_notices.removeIf([&id](const NoticeRecord& n) { return n->value(kSystemNoticeId) == id; });
    emit changed();
    // Counts down from the menu's own number, not from the list size: 3 becomes 2, and 0 stays.
    if (auto* menu = Registry::instance().find<UserMenuController>(); menu && menu->systemNoticeCount() > 0)
        menu->updateSystemNoticeCount(menu->systemNoticeCount() - 1);
}

QString SystemNoticeController::linkOf(const QVariantMap& notice)
{
    return NoticeListUtil::textOf(notice, QStringLiteral("Url")).trimmed();
}

bool SystemNoticeController::isOpenableLink(const QUrl& url)
{
    const QString scheme = url.scheme().toLower();
    // The host check also refuses an http or https address that names no server.
    return url.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https"))
        && !url.host().isEmpty();
}

void SystemNoticeController::_launchURL(const QString& link, const UrlOpener& open)
{
    // Strict mode rejects malformed text, where the default mode would try to repair it.
    const QUrl url(link, QUrl::StrictMode);
    if (!url.isValid())
        return;
    // The order keeps a refused address from ever reaching the opener; an empty opener counts as
    // not opened.
    const bool opened = isOpenableLink(url) && open && open(url);
    if (!opened)
        ToastUtil::showError(tr_("cannot_open_link"));
}

void SystemNoticeController::activate(int position, const UrlOpener& open)
{
    if (position < 0 || position >= m_notices.size())
        return;
    // The link is copied first, as readSystemNotice emits changed() and its listeners run before
    // the link is used.
    const QString link = linkOf(*m_notices[position]);
    // Returns early for a notice that is already read, yet the link below still opens.
    readSystemNotice(position);
    if (!link.isEmpty())
        _launchURL(link, open);
}
