#include "controllers/share_accept_flow.h"

#include "controllers/device_controller.h"
#include "platform/json_summary.h"
#include "services/api_service.h"

#include <QDebug>

#include <nlohmann/json.hpp>

#include <limits>

namespace
{

// The answer's "code" read leniently: an integer as it is, a text holding an
// integer as that integer, anything else none.
std::optional<int> answerCodeOf(const nlohmann::json& answer)
{
    const auto it = answer.find("code");
    if (it == answer.end())
        return std::nullopt;
    if (it->is_number_integer()) {
        const auto v = it->get<long long>();
        if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max())
            return std::nullopt;
        return int(v);
    }
    if (!it->is_string())
        return std::nullopt;
    bool ok = false;
    const int v = QString::fromStdString(it->get<std::string>()).trimmed().toInt(&ok);
    return ok ? std::optional<int>(v) : std::nullopt;
}

// The service's reason: "message", else "msg" (absent or null skipped). A
// reason that is not text makes the answer unreadable (the error); an empty
// text says nothing and the next key is tried.
std::optional<QString> reasonOf(const nlohmann::json& answer, QString* error)
{
    for (const char* key : { "message", "msg" }) {
        const auto it = answer.find(key);
        if (it == answer.end() || it->is_null())
            continue;
        if (!it->is_string()) {
            *error = QStringLiteral("\"%1\" of the answer is not text").arg(QLatin1String(key));
            return std::nullopt;
        }
        const QString text = QString::fromStdString(it->get<std::string>());
        if (!text.isEmpty())
            return text;
    }
    return std::nullopt;
}

// The id a share's home card is made for: the answer's data (an object's
// "deviceId", or a non-empty text), else the id of the share text.
QString cardIdOf(const nlohmann::json& answer, const QString& fallback)
{
    const auto data = answer.find("data");
    if (data == answer.end())
        return fallback;
    if (data->is_object()) {
        const auto d = data->find("deviceId");
        if (d != data->end() && !d->is_null())
            return d->is_string() ? QString::fromStdString(d->get<std::string>())
                                  : QString::fromStdString(d->dump());
    } else if (data->is_string() && !data->get<std::string>().empty()) {
        return QString::fromStdString(data->get<std::string>());
    }
    return fallback;
}

}

ShareAcceptFlow::ShareAcceptFlow(ApiService& api, QPointer<DeviceController> devices)
    : m_api(api)
    , m_devices(std::move(devices))
{
}

QCoro::Task<ShareAcceptVerdict> ShareAcceptFlow::accept(QString shareText, Sent sent) const
{
    const QString deviceIdOfText = shareText.section(QLatin1Char(','), 0, 0).trimmed();
    // Each call awaited on its own: a wait inside a conditional expression
    // is miscompiled by some compilers.
    ApiResult r;
    if (sent == Sent::AsShareToken)
        r = co_await m_api.acceptDeviceShare(std::nullopt, shareText);
    else
        r = co_await m_api.acceptDeviceShare(shareText);
    ShareAcceptVerdict v;
    if (!r) {
        v.error = r.error();
        co_return v;
    }
    const nlohmann::json& answer = r.value();
    v.summary = jsonlog::summary(answer);
    v.code = answerCodeOf(answer);
    if (v.code == 0) {
        v.kind = ShareAcceptVerdict::Kind::Accepted;
        v.cardId = cardIdOf(answer, deviceIdOfText);
        co_return v;
    }
    v.reason = reasonOf(answer, &v.error);
    v.kind = v.error.isEmpty() ? ShareAcceptVerdict::Kind::Refused : ShareAcceptVerdict::Kind::Failed;
    co_return v;
}

QCoro::Task<void> ShareAcceptFlow::settle(ShareAcceptVerdict verdict, bool addCard) const
{
    // The flow may go with its page during the reload: only locals after it.
    const QPointer<DeviceController> devices = m_devices;
    if (verdict.kind != ShareAcceptVerdict::Kind::Accepted || !devices)
        co_return;
    co_await devices->refreshDevices();
    if (!addCard || !devices || verdict.cardId.isEmpty())
        co_return;
    const Result<bool> added = co_await devices->addToHomeCards(verdict.cardId);
    if (!added)
        qDebug().noquote() << QStringLiteral("添加首页卡片失败: ") + added.error();
}
