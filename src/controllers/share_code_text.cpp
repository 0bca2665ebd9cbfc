#include "controllers/share_code_text.h"

#include <QStringList>

#include <nlohmann/json.hpp>

ShareTextCheck checkShareText(const QString& input)
{
    ShareTextCheck r;
    if (input.size() > kMaxShareTextLength)
        return r;
    r.text = input.trimmed();
    if (!r.text.contains("TARN-")
        || !r.text.contains(QStringLiteral("复制后在CorvaneAPP打开即可获取分享设备")))
        return r;
    const QStringList parts = r.text.split(',');
    if (parts.size() < 2)
        return r;
    r.shareCode = parts[1].trimmed();
    r.deviceId = parts[0].trimmed();
    r.ok = r.shareCode.startsWith("TARN-") && !r.deviceId.isEmpty();
    return r;
}

ShareAcceptAnswer readShareAcceptAnswer(const nlohmann::json& body)
{
    ShareAcceptAnswer a;
    const auto code = body.find("code");
    if (code != body.end() && code->is_number_integer())
        a.code = code->get<long long>();
    for (const char* key : { "message", "msg" }) {
        const auto it = body.find(key);
        if (it != body.end() && it->is_string()) {
            a.reason = QString::fromStdString(it->get<std::string>());
            break;
        }
    }
    return a;
}
