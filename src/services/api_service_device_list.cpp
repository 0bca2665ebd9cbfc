// The device list: every entry read with DeviceModel's cloud reader.
#include "services/api_service_p.h"

#include "models/device_model.h"
#include "platform/json_depth.h"
#include "platform/toast_util.h"
#include "translations/app_translations.h"

#include <QDebug>
#include <QPointer>

QCoro::Task<std::optional<QList<DeviceModel>>> ApiService::getDeviceListV2()
{
    const QString failure = QStringLiteral("获取设备列表v2失败: ");
    QPointer<ApiService> self(this);
    const ApiResult r = co_await get(QStringLiteral("/v2/bind/query"));
    if (!self)
        co_return std::nullopt;
    if (!r.ok()) {
        qDebug().noquote() << failure + r.error();
        co_return std::nullopt;
    }
    const nlohmann::json& body = r.value();
    qDebug().noquote() << QStringLiteral("获取设备列表 response 长度: ")
            + QString::number(QString::fromStdString(body.dump()).size());
    const auto code = body.find("code");
    if (code == body.end() || !code->is_number_integer() || code->get<int>() != 0)
        co_return std::nullopt;
    ToastUtil::showInfo(tr_("device_list_updated"));
    try {
        nlohmann::json data = body.value("data", nlohmann::json());
        if (data.is_string())
            data = jsondepth::parse<nlohmann::json>(data.get<std::string>());
        if (!data.is_array())
            throw std::runtime_error("data 不是列表");
        QList<DeviceModel> devices;
        for (const auto& element : data) {
            if (!element.is_object())
                throw std::runtime_error("列表元素不是对象");
            devices.append(DeviceModel::fromJsonV2(element));
        }
        co_return devices;
    } catch (const std::exception& e) {
        qDebug().noquote() << failure + QString::fromUtf8(e.what());
    }
    co_return std::nullopt;
}
