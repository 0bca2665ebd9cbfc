// The device list: every entry read with DeviceModel's cloud reader.
//
// A list of tens of MB is read in one pass on the decoding thread: the text
// streams through a reader that builds the envelope as the plain parse would,
// but hands each element of "data" to DeviceModel as soon as it is whole and
// keeps only the record. The window never waits on the list, and the full
// JSON tree of the list (many times the text's size) never exists.
#include "services/api_service_p.h"

#include "models/device_model.h"
#include "platform/json_depth.h"
#include "platform/toast_util.h"
#include "translations/app_translations.h"

#include <QDebug>
#include <QPointer>

#include <memory>

namespace
{

// What the decoding thread made of the list.
struct DeviceListRead {
    qint64 bytes = 0; // the answer's size
    bool isList = false; // "data" was a list, or the JSON text of one
    QList<DeviceModel> devices;
    std::optional<std::string> error; // the first element that could not be read
};

// A JSON value under construction: the open containers from the outermost
// in, and the key the next value of an object goes under (a later duplicate
// key wins, as in the plain parse).
struct JsonTree {
    using json = nlohmann::json;
    json root;
    std::vector<json*> stack;
    std::string key;

    json* insert(json&& v)
    {
        if (stack.empty()) {
            root = std::move(v);
            return &root;
        }
        json& top = *stack.back();
        if (top.is_object()) {
            json& slot = top[key];
            slot = std::move(v);
            return &slot;
        }
        top.push_back(std::move(v));
        return &top.back();
    }
};

// Builds a JSON value from parse events the way the plain parse does, except
// for the elements of the top-level object's "data" list: each goes to
// onElement when complete and is not kept.
class EnvelopeStream
{
public:
    using json = nlohmann::json;
    std::function<void(json&&)> onElement;
    std::function<void()> onListStart; // a top-level "data" list opens

    json& root() { return m_tree.root; }

    bool null() { return put(json(nullptr)); }
    bool boolean(bool v) { return put(json(v)); }
    bool number_integer(json::number_integer_t v) { return put(json(v)); }
    bool number_unsigned(json::number_unsigned_t v) { return put(json(v)); }
    bool number_float(json::number_float_t v, const json::string_t&) { return put(json(v)); }
    bool string(json::string_t& v) { return put(json(std::move(v))); }
    bool binary(json::binary_t& v) { return put(json::binary(std::move(v))); }
    bool start_object(std::size_t) { return open(json::object()); }
    bool start_array(std::size_t)
    {
        if (atDataKey() && onListStart)
            onListStart();
        return open(json::array());
    }
    bool key(json::string_t& k)
    {
        m_tree.key = std::move(k);
        return true;
    }
    bool end_object() { return close(); }
    bool end_array() { return close(); }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) { return false; }

private:
    // The next value is the top-level object's "data".
    bool atDataKey() const
    {
        return m_tree.stack.size() == 1 && m_tree.stack[0]->is_object() && m_tree.key == "data";
    }
    // Inside the top-level "data" list: its elements are handed over.
    bool inDataList() const
    {
        const auto& stack = m_tree.stack;
        return stack.size() == 2 && stack[0]->is_object() && stack[1]->is_array() && m_dataListOpen;
    }
    bool put(json&& v)
    {
        if (inDataList())
            onElement(std::move(v));
        else
            m_tree.insert(std::move(v));
        return true;
    }
    bool open(json&& v)
    {
        const bool dataList = atDataKey() && v.is_array();
        m_tree.stack.push_back(m_tree.insert(std::move(v)));
        if (dataList)
            m_dataListOpen = true;
        return true;
    }
    bool close()
    {
        if (m_tree.stack.size() == 2 && m_dataListOpen)
            m_dataListOpen = false;
        m_tree.stack.pop_back();
        // A finished element of the list leaves it at once.
        if (inDataList()) {
            json& list = *m_tree.stack.back();
            onElement(std::move(list.back()));
            list.erase(list.size() - 1);
        }
        return true;
    }

    JsonTree m_tree;
    bool m_dataListOpen = false;
};

void addDevice(DeviceListRead& read, const nlohmann::json& element)
{
    if (read.error)
        return; // the list is refused already; the rest is only parsed
    try {
        if (!element.is_object())
            throw std::runtime_error("列表元素不是对象");
        read.devices.append(DeviceModel::fromJsonV2(element));
    } catch (const std::exception& e) {
        read.error = e.what();
        read.devices.clear();
    }
}

// The reader of the answer's text: the envelope without the list's elements,
// which are in `read`. A "data" that is the JSON text of a list is read here
// too, off the window's thread.
std::optional<nlohmann::json> readDeviceList(std::string_view text, DeviceListRead& read)
{
    read = DeviceListRead {};
    read.bytes = qint64(text.size());
    if (!jsondepth::within(text))
        return std::nullopt;
    EnvelopeStream stream;
    stream.onListStart = [&read] {
        // A later duplicate "data" replaces an earlier one, as in the plain parse.
        read = DeviceListRead { read.bytes, true, {}, std::nullopt };
    };
    stream.onElement = [&read](nlohmann::json&& element) { addDevice(read, element); };
    if (!jsondepth::saxParse<nlohmann::json>(text, &stream))
        return std::nullopt;
    nlohmann::json& body = stream.root();
    if (!body.is_object())
        return body;
    const auto data = body.find("data");
    if (data == body.end()) {
        read.isList = false;
    } else if (data->is_string()) {
        read = DeviceListRead { read.bytes, false, {}, std::nullopt };
        try {
            const nlohmann::json list = jsondepth::parse<nlohmann::json>(data->get_ref<const std::string&>());
            read.isList = list.is_array();
            if (read.isList)
                for (const auto& element : list)
                    addDevice(read, element);
        } catch (const std::exception& e) {
            read.error = e.what();
        }
        // The text was read into the list; the body keeps none of it.
        *data = nlohmann::json::array();
    } else if (!data->is_array()) {
        read.isList = false;
    }
    return body;
}

}

QCoro::Task<Result<QList<DeviceModel>>> ApiService::getDeviceListV2()
{
    using DeviceList = Result<QList<DeviceModel>>;
    const QString failure = QStringLiteral("获取设备列表v2失败: ");
    QPointer<ApiService> self(this);
    auto read = std::make_shared<DeviceListRead>();
    Request request;
    request.kind = Request::Kind::Get;
    request.path = QStringLiteral("/v2/bind/query");
    request.reader = [read](std::string_view text) { return readDeviceList(text, *read); };
    const ApiResult r = co_await send(std::move(request));
    if (!self)
        co_return DeviceList::failureOf(r);
    if (!r.ok()) {
        qDebug().noquote() << failure + r.error();
        co_return DeviceList::failureOf(r);
    }
    const nlohmann::json& body = r.value();
    qDebug().noquote() << QStringLiteral("获取设备列表 response 长度: ") + QString::number(read->bytes);
    const auto code = body.find("code");
    if (code == body.end() || !code->is_number_integer())
        co_return DeviceList::failure(QStringLiteral("code 缺失"), -1, FailureKind::Unreadable);
    if (code->get<int>() != 0)
        co_return DeviceList::failure(
            QStringLiteral("code %1").arg(code->get<int>()), code->get<int>(), FailureKind::Refused);
    ToastUtil::showInfo(tr_("device_list_updated"));
    if (read->error) {
        qDebug().noquote() << failure + QString::fromStdString(*read->error);
        co_return DeviceList::failure(
            QString::fromStdString(*read->error).left(300), -1, FailureKind::Unreadable);
    }
    if (!read->isList) {
        qDebug().noquote() << failure + QStringLiteral("data 不是列表");
        co_return DeviceList::failure(QStringLiteral("data 不是列表"), -1, FailureKind::Unreadable);
    }
    co_return DeviceList::success(std::move(read->devices));
}
