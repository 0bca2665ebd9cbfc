#pragma once

#include <QDateTime>
#include <QList>
#include <QMetaType>
#include <QObject>
#include <QPointer>
#include <QString>

#include <QCoro/QCoroTask>
#include <nlohmann/json_fwd.hpp>

#include <optional>

class ApiService;
class DeviceController;
class DeviceModel;
class StorageService;

// One device group of the account, as the service and the "group_list" cache
// hold it.
struct GroupModel {
    int groupId = 0;
    QString groupName;
    QDateTime createTime;
    QDateTime updateTime;
    int deviceCount = 0;

    // "GroupId": an integer, or a text holding a decimal integer (absent, null
    // or anything unparsable is an error); "GroupName" text; "CreateTime" and
    // "UpdateTime" ISO-8601 texts; "device_count" an integer, absent or null 0.
    // Throws JsonFormatError on the first field that does not read.
    static GroupModel fromJson(const nlohmann::json& j);
    // The five entries in the order above; times as yyyy-MM-ddTHH:mm:ss.zzz with
    // "Z" for a UTC time.
    nlohmann::ordered_json toJson() const;

    bool operator==(const GroupModel&) const = default;
};
Q_DECLARE_METATYPE(GroupModel)

// The account's group list for the whole application: the cached list at start,
// then the service's; the group operations with their fixed toasts. Registered
// once at start-up; sign-in reloads it, sign-out empties it.
class GroupController : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QList<GroupModel> groups READ groups NOTIFY groupsChanged)
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY isLoadingChanged)
public:
    // Takes the ApiService and StorageService instances installed at that moment.
    GroupController();
    GroupController(ApiService& api, StorageService& storage);

    // Loads the cached groups, then starts loadGroups() without waiting.
    void onInit();
    void onClose() { }

    const QList<GroupModel>& groups() const { return m_groups; }
    bool isLoading() const { return m_isLoading; }

    // Never fails. A failed or refused request keeps the groups as they are; a
    // list with an unreadable element too (and toasts "加载分组列表失败" only
    // while no group is held). Overlapping calls: the last answer decides.
    QCoro::Task<void> loadGroups();

    // True when the service confirmed; never fails to the caller.
    QCoro::Task<bool> createGroup(QString name);
    QCoro::Task<bool> updateGroup(int groupId, QString name);
    QCoro::Task<bool> deleteGroup(int groupId);
    // No group id: the device leaves its group. The caller reloads the devices.
    QCoro::Task<bool> assignDeviceToGroup(QString deviceId, std::optional<int> groupId);

    // An assignment as the group pages make it: on success, and while `shown`
    // (the page or sheet that asked) still lives, the device registry reloads
    // so that its devices carry the new group id. The group list is not
    // reloaded. True when the service confirmed the assignment.
    QCoro::Task<bool> assignAndRefresh(QString deviceId, std::optional<int> groupId,
        QPointer<DeviceController> devices, QPointer<QObject> shown);

    // The devices of a group, in registry order: a snapshot of `devices`.
    static QList<DeviceModel> groupDevices(const QList<DeviceModel>& devices, int groupId);
    // The phone's device search: the query trimmed and lower-cased; empty lets
    // every device through, otherwise a device stays when its lower-cased name
    // or id contains it. Registry order.
    static QList<DeviceModel> searchDevices(const QList<DeviceModel>& devices, const QString& search);
    // For a device in another group than `groupId` (its group id set and
    // different), the name to show: its own group name when set and not
    // empty, else the name of that group in the list, else "unknown_group".
    // None for a device in this group or in none.
    std::optional<QString> otherGroupName(const DeviceModel& device, int groupId) const;

    // Sign-out: empties the list (the cache is cleared by the sign-out itself).
    void clearGroups();

    void _loadGroupsFromLocal();

signals:
    void groupsChanged();
    void isLoadingChanged(bool loading);

private:
    void setGroups(QList<GroupModel> groups);
    void setLoading(bool loading);

    ApiService& m_api;
    StorageService& m_storage;
    QList<GroupModel> m_groups;
    bool m_isLoading = false;
};
