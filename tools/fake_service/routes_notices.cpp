// Device notices and system notices, kept per account.
#include "fake_service.h"
#include "routes.h"

#include <algorithm>
#include <set>

namespace fake
{

namespace
{
// The ids of a JSON body's "Ids" list (integers), or of its single "Id".
std::set<long long> bodyIds(const nlohmann::ordered_json& body, bool* ok)
{
    // A set, so an id listed twice counts once. When an element is bad, the ids read before it are
    // still returned, so callers must test ok before using them.
    std::set<long long> ids;
    *ok = body.is_object();
    if (!*ok)
        return ids;
    // "Ids" wins when both keys are present. An empty list is accepted and gives an empty set,
    // which matches no notice.
    if (body.contains("Ids")) {
        *ok = body["Ids"].is_array();
        // A value that is not an array is swapped for an empty one, so the loop is skipped and ok
        // stays false.
        for (const auto& id : *ok ? body["Ids"] : nlohmann::ordered_json::array()) {
            if (!id.is_number_integer()) {
                *ok = false;
                break;
            }
            ids.insert(id.get<long long>());
        }
    } else if (body.contains("Id") && body["Id"].is_number_integer()) {
        ids.insert(body["Id"].get<long long>());
    } else {
        *ok = false;
    }
    return ids;
}

// The type test comes before the conversion, so a notice whose Id is missing or not an integer
// matches nothing.
bool noticeIdIn(const nlohmann::ordered_json& notice, const std::set<long long>& ids)
{
    return notice.contains("Id") && notice["Id"].is_number_integer()
        && ids.count(notice["Id"].get<long long>());
}

// A system notice by the form's "Id" text; nullptr when none matches.
nlohmann::ordered_json* systemNotice(Call& c)
{
    // Ids are compared as JSON text: a stored 7 matches the field "7" but not "07". The pointer
    // leads into the account's own list, so the read route changes the stored notice through it.
    for (auto& n : c.me().systemNotices)
        if (n.contains("Id") && n["Id"].dump() == c.field("Id"))
            return &n;
    return nullptr;
}

const Reply kBadNoticeIds = Reply::error(5000, "参数错误: Ids");
}

void registerNoticeRoutes(FakeService& service)
{
    service.route("GET", "/devicenotice/query", [](Call& c) { return Reply::ok(c.me().deviceNotices); });

    service.route("GET", "/v2/devicenotice/query", [](Call& c) {
        const std::string deviceId = c.field("device_id");
        if (deviceId.empty())
            return Reply::error(5000, "参数错误: device_id");
        // Starts as an array, so a device without notices gets [] and not null. A notice without
        // "DeviceId" reads as "", which cannot match because an empty device_id was refused above.
        nlohmann::ordered_json list = nlohmann::ordered_json::array();
        for (const auto& n : c.me().deviceNotices)
            if (n.value("DeviceId", "") == deviceId)
                list.push_back(n);
        return Reply::ok(list);
    });

    service.route("POST", "/v2/devicenotice/read", [](Call& c) {
        bool ok = false;
        const auto ids = bodyIds(c.request.json, &ok);
        if (!ok)
            return kBadNoticeIds;
        for (auto& n : c.me().deviceNotices)
            if (noticeIdIn(n, ids))
                n["Read"] = true;
        return Reply::ok();
    });

    // Unknown ids are ignored: deleting what is already gone succeeds.
    service.route("POST", "/v2/devicenotice/delete", [](Call& c) {
        bool ok = false;
        const auto& body = c.request.json;
        // Stricter than the read route: a body with only a single "Id", which bodyIds would take,
        // is refused here.
        if (!body.is_object() || !body.contains("Ids"))
            return kBadNoticeIds;
        const auto ids = bodyIds(body, &ok);
        if (!ok)
            return kBadNoticeIds;
        auto& list = c.me().deviceNotices;
        // The survivors are copied in their order, and deleting every notice leaves an empty
        // array.
        nlohmann::ordered_json kept = nlohmann::ordered_json::array();
        for (const auto& n : list)
            if (!noticeIdIn(n, ids))
                kept.push_back(n);
        list = kept;
        return Reply::ok();
    });

    service.route("GET", "/systemnotice/query", [](Call& c) { return Reply::ok(c.me().systemNotices); });

    service.route("POST", "/systemnotice/read", [](Call& c) {
        auto* n = systemNotice(c);
        if (!n)
            return Reply::error(5001, "通知不存在");
        (*n)["Read"] = true;
        return Reply::ok();
    });

    service.route("POST", "/systemnotice/delete", [](Call& c) {
        auto& list = c.me().systemNotices;
        // Erasing needs the position, which systemNotice does not give. Returning at once means
        // the shifted indexes are never used, and only the first match goes. Repeating the request
        // then answers 5001, unlike the device delete.
        for (std::size_t i = 0; i < list.size(); ++i)
            if (list[i].contains("Id") && list[i]["Id"].dump() == c.field("Id")) {
                list.erase(i);
                return Reply::ok();
            }
        return Reply::error(5001, "通知不存在");
    });
}

}
