#include "controllers/device_network_info.h"

#include "services/api_service.h"

#include <nlohmann/json.hpp>

namespace
{

QString text(const nlohmann::json& data, const char* key)
{
    const auto it = data.find(key);
    return it != data.end() && it->is_string() ? QString::fromStdString(it->get<std::string>()) : QString();
}

}

QCoro::Task<std::optional<DeviceNetworkInfo::Report>> DeviceNetworkInfo::load(QString deviceId) const
{
    // Built before the wait: string literals inside a coroutine's awaited call trip GCC 12.
    const QString path = QString::fromLatin1("/v2/device/network-info");
    ApiService::Params query;
    query.append({ QString::fromLatin1("DeviceId"), deviceId });
    ApiService& api = m_api ? *m_api : ApiService::instance();
    auto request = api.get(path, query);
    const ApiResult answer = co_await request;
    if (!answer.ok())
        co_return std::nullopt;
    const nlohmann::json& body = answer.value();
    const auto code = body.find("code");
    const auto data = body.find("data");
    if (code == body.end() || !code->is_number_integer() || code->get<long long>() != 0 || data == body.end()
        || !data->is_object())
        co_return std::nullopt;
    Report report;
    report.updateTime = text(*data, "update_time");
    report.netType = text(*data, "net_type");
    static const char* const kKeys[] = { "mac", "ip", "imei", "iccid", "phone" };
    for (const char* key : kKeys)
        report.values.insert(QString::fromLatin1(key), text(*data, key));
    co_return report;
}
