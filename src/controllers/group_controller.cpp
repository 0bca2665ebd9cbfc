#include "controllers/group_controller.h"

#include "controllers/device_controller.h"
#include "models/device_model.h"
#include "models/json_reader.h"
#include "platform/json_summary.h"
#include "platform/toast_util.h"
#include "services/api_service.h"
#include "services/storage_service.h"
#include "translations/app_translations.h"

#include <QDebug>
#include <QPointer>

#include <nlohmann/json.hpp>

#include <vector>

namespace
{

int readGroupId(const nlohmann::json& j)
{
    const auto* v = json_reader::find(j, "GroupId");
    if (!v)
        throw JsonFormatError("group_id cannot be null");
    if (v->is_number_integer()) {
        const auto n = v->get<qint64>();
        if (n < std::numeric_limits<int>::min() || n > std::numeric_limits<int>::max())
            throw JsonFormatError("GroupId 超出范围: " + v->dump());
        return int(n);
    }
    // A text is parsed as it is; any other value by its text form, which for a
    // real ("12.0") or a flag does not read as a decimal integer.
    const QString text = v->is_string() ? QString::fromStdString(v->get<std::string>()).trimmed()
                                        : QString::fromStdString(v->dump());
    bool ok = false;
    const int n = text.toInt(&ok, 10);
    if (!ok)
        throw JsonFormatError("GroupId 不是整数: " + text.toStdString());
    return n;
}

QString requiredText(const nlohmann::json& j, const char* key)
{
    const auto* v = json_reader::find(j, key);
    if (!v || !v->is_string())
        throw JsonFormatError(std::string(key) + " 不是文本");
    return QString::fromStdString(v->get<std::string>());
}

QDateTime requiredTime(const nlohmann::json& j, const char* key)
{
    const auto t = json_reader::parseIsoTime(requiredText(j, key));
    if (!t)
        throw JsonFormatError(std::string(key) + " 不是 ISO-8601 时间");
    return *t;
}

int resultCode(const nlohmann::json& body)
{
    if (body.is_object()) {
        const auto it = body.find("code");
        if (it != body.end() && it->is_number_integer())
            return it->get<int>();
    }
    return -1;
}

// The refusal text of a group answer: its "msg", else the fixed text. A "msg"
// that is not text is a failure of the call (nullopt).
std::optional<QString> refusalText(const nlohmann::json& body, const char* fallback)
{
    const auto it = body.find("msg");
    if (it == body.end() || it->is_null())
        return QString::fromUtf8(fallback);
    if (!it->is_string())
        return std::nullopt;
    return QString::fromStdString(it->get<std::string>());
}

}

GroupModel GroupModel::fromJson(const nlohmann::json& j)
{
    if (!j.is_object())
        throw JsonFormatError("分组不是对象");
    GroupModel g;
    g.groupId = readGroupId(j);
    g.groupName = requiredText(j, "GroupName");
    g.createTime = requiredTime(j, "CreateTime");
    g.updateTime = requiredTime(j, "UpdateTime");
    g.deviceCount = int(json_reader::integer(j, "device_count", 0));
    return g;
}

nlohmann::ordered_json GroupModel::toJson() const
{
    nlohmann::ordered_json j;
    j["GroupId"] = groupId;
    j["GroupName"] = groupName.toStdString();
    j["CreateTime"] = json_reader::isoTime(createTime).toStdString();
    j["UpdateTime"] = json_reader::isoTime(updateTime).toStdString();
    j["device_count"] = deviceCount;
    return j;
}

GroupController::GroupController()
    : GroupController(ApiService::instance(), StorageService::instance())
{
}

GroupController::GroupController(ApiService& api, StorageService& storage)
    : m_api(api)
    , m_storage(storage)
{
}

void GroupController::onInit()
{
    _loadGroupsFromLocal();
    loadGroups(); // not awaited: registration returns while the service is asked
}

void GroupController::_loadGroupsFromLocal()
{
    const auto cached = m_storage.getGroupList();
    if (cached.empty())
        return;
    try {
        QList<GroupModel> groups;
        groups.reserve(qsizetype(cached.size()));
        for (const auto& element : cached)
            groups.append(GroupModel::fromJson(element));
        const auto count = groups.size();
        setGroups(std::move(groups));
        qDebug().noquote() << QStringLiteral("从本地加载分组列表: %1 个分组").arg(count);
    } catch (const std::exception& e) {
        qDebug().noquote() << "从本地加载分组列表失败: " + QString::fromUtf8(e.what());
    }
}

QCoro::Task<void> GroupController::loadGroups()
{
    QPointer<GroupController> self(this);
    setLoading(true);
    const auto list = co_await m_api.getGroupList();
    if (!self)
        co_return;
    if (list) {
        qDebug().noquote() << "从服务器加载分组列表 groups: " + jsonlog::summary(*list);
        std::optional<QList<GroupModel>> groups;
        try {
            if (!list->is_array())
                throw JsonFormatError("分组列表不是列表");
            QList<GroupModel> read;
            for (const auto& element : *list)
                read.append(GroupModel::fromJson(element));
            groups = std::move(read);
        } catch (const std::exception& e) {
            qDebug().noquote() << "从服务器加载分组列表失败: " + QString::fromUtf8(e.what());
            if (m_groups.isEmpty())
                ToastUtil::showError(QStringLiteral("加载分组列表失败"));
        }
        if (groups) {
            setGroups(*groups);
            std::vector<nlohmann::json> cache;
            cache.reserve(size_t(groups->size()));
            for (const auto& g : *groups)
                cache.push_back(nlohmann::json(g.toJson()));
            co_await m_storage.saveGroupList(cache);
            if (!self)
                co_return;
        }
    }
    setLoading(false);
}

namespace
{

struct OperationTexts {
    const char* success;
    const char* failure;
};

}

// One group operation: its answer judged by "code", toasts as fixed texts.
static QCoro::Task<bool> judgeGroupAnswer(QPointer<GroupController> self,
    QCoro::Task<Result<nlohmann::json>> request, OperationTexts texts, bool reload)
{
    const ApiResult result = co_await std::move(request);
    if (!self)
        co_return false;
    std::optional<QString> failure;
    if (!result.ok()) {
        failure = result.error();
    } else if (resultCode(result.value()) == 0) {
        ToastUtil::showSuccess(QString::fromUtf8(texts.success));
        if (reload)
            co_await self->loadGroups();
        co_return true;
    } else if (const auto refusal = refusalText(result.value(), texts.failure)) {
        ToastUtil::showError(*refusal);
        co_return false;
    } else {
        failure = QStringLiteral("msg 不是文本");
    }
    qDebug().noquote() << QString::fromUtf8(texts.failure) + ": " + *failure;
    ToastUtil::showError(QString::fromUtf8(texts.failure));
    co_return false;
}

QCoro::Task<bool> GroupController::createGroup(QString name)
{
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty()) {
        ToastUtil::showError(QStringLiteral("分组名称不能为空"));
        co_return false;
    }
    co_return co_await judgeGroupAnswer(
        this, m_api.createGroup(trimmed), { "创建分组成功", "创建分组失败" }, true);
}

QCoro::Task<bool> GroupController::updateGroup(int groupId, QString name)
{
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty()) {
        ToastUtil::showError(QStringLiteral("分组名称不能为空"));
        co_return false;
    }
    co_return co_await judgeGroupAnswer(
        this, m_api.updateGroup(groupId, trimmed), { "更新分组成功", "更新分组失败" }, true);
}

QCoro::Task<bool> GroupController::deleteGroup(int groupId)
{
    co_return co_await judgeGroupAnswer(
        this, m_api.deleteGroup(groupId), { "删除分组成功", "删除分组失败" }, true);
}

QCoro::Task<bool> GroupController::assignDeviceToGroup(QString deviceId, std::optional<int> groupId)
{
    co_return co_await judgeGroupAnswer(
        this, m_api.assignDeviceToGroup(deviceId, groupId), { "分配设备成功", "分配设备失败" }, false);
}

QCoro::Task<bool> GroupController::assignAndRefresh(
    QString deviceId, std::optional<int> groupId, QPointer<DeviceController> devices, QPointer<QObject> shown)
{
    const bool ok = co_await assignDeviceToGroup(deviceId, groupId);
    if (ok && devices && shown)
        co_await devices->refreshDevices();
    co_return ok;
}

QList<DeviceModel> GroupController::groupDevices(const QList<DeviceModel>& devices, int groupId)
{
    QList<DeviceModel> out;
    for (const DeviceModel& d : devices)
        if (d.groupId && *d.groupId == groupId)
            out << d;
    return out;
}

QList<DeviceModel> GroupController::searchDevices(const QList<DeviceModel>& devices, const QString& search)
{
    const QString query = search.trimmed().toLower();
    if (query.isEmpty())
        return devices;
    QList<DeviceModel> out;
    for (const DeviceModel& d : devices)
        if (d.deviceName.toLower().contains(query) || d.deviceId.toLower().contains(query))
            out << d;
    return out;
}

std::optional<QString> GroupController::otherGroupName(const DeviceModel& device, int groupId) const
{
    if (!device.groupId || *device.groupId == groupId)
        return std::nullopt;
    if (device.groupName && !device.groupName->isEmpty())
        return *device.groupName;
    for (const GroupModel& g : m_groups)
        if (g.groupId == *device.groupId)
            return g.groupName;
    return tr_("unknown_group");
}

void GroupController::clearGroups()
{
    setGroups({});
}

void GroupController::setGroups(QList<GroupModel> groups)
{
    m_groups = std::move(groups);
    emit groupsChanged();
}

void GroupController::setLoading(bool loading)
{
    if (m_isLoading == loading)
        return;
    m_isLoading = loading;
    emit isLoadingChanged(loading);
}
