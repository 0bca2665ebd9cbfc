#include "fake_service.h"

#include "platform/json_depth.h"

#include "routes.h"

#include <httplib.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <set>
#include <sstream>

namespace fake
{

nlohmann::json readSeed(const std::string& file)
{
    if (file.empty())
        return nlohmann::json::parse(builtInSeed());
    std::ifstream in(file);
    if (!in)
        throw std::runtime_error("cannot open seed file " + file);
    return nlohmann::json::parse(in);
}

namespace
{

// Fields whose values never go to the printed log.
bool isSecretField(const std::string& name)
{
    static const std::set<std::string> secret = { "PassWord", "Verification", "ShareToken", "wechatTempToken",
        "Safetynum", "smsCode", "authorizationCode", "idToken" };
    return secret.count(name) > 0;
}

std::string describe(const RecordedRequest& r)
{
    std::ostringstream out;
    out << "[fake_service] " << r.method << ' ' << r.path;
    auto list = [&out](const Fields& fields) {
        bool first = true;
        for (const auto& [k, v] : fields) {
            out << (first ? "" : ", ") << k << '=' << (isSecretField(k) ? "***" : v);
            first = false;
        }
    };
    if (!r.query.empty()) {
        out << " query{";
        list(r.query);
        out << '}';
    }
    if (r.bodyKind == "form") {
        out << " form{";
        list(r.fields);
        out << '}';
    } else if (r.bodyKind == "json" && r.json.is_object()) {
        out << " json{";
        bool first = true;
        for (const auto& [k, v] : r.json.items()) {
            out << (first ? "" : ", ") << k << '=' << (isSecretField(k) ? "***" : v.dump());
            first = false;
        }
        out << '}';
    } else if (r.bodyKind != "none") {
        out << ' ' << r.bodyKind;
    }
    out << " auth=" << r.authKind;
    if (!r.authAccount.empty())
        out << '(' << r.authAccount << ')';
    out << " -> " << r.status;
    return out.str();
}

nlohmann::ordered_json toJson(const Fields& fields)
{
    nlohmann::ordered_json out = nlohmann::ordered_json::array();
    for (const auto& [k, v] : fields)
        out.push_back({ k, v });
    return out;
}
}

std::optional<std::string> RecordedRequest::field(const std::string& name) const
{
    for (const auto& [k, v] : fields)
        if (k == name)
            return v;
    return std::nullopt;
}

std::vector<std::string> RecordedRequest::fieldNames() const
{
    std::vector<std::string> out;
    for (const auto& f : fields)
        out.push_back(f.first);
    return out;
}

std::optional<std::string> RecordedRequest::queryValue(const std::string& name) const
{
    for (const auto& [k, v] : query)
        if (k == name)
            return v;
    return std::nullopt;
}

Reply Reply::ok(nlohmann::ordered_json data)
{
    Reply r;
    r.body["code"] = 0;
    r.body["data"] = std::move(data);
    r.body["message"] = "success";
    return r;
}

Reply Reply::error(int code, const std::string& message, int status)
{
    Reply r;
    r.status = status;
    r.body["code"] = code;
    r.body["data"] = nullptr;
    r.body["message"] = message;
    return r;
}

std::string Call::field(const std::string& name) const
{
    if (auto v = request.field(name))
        return *v;
    if (request.json.is_object() && request.json.contains(name)) {
        const auto& v = request.json[name];
        return v.is_string() ? v.get<std::string>() : v.dump();
    }
    if (auto v = request.queryValue(name))
        return *v;
    return {};
}

bool Call::has(const std::string& name) const
{
    return request.field(name) || (request.json.is_object() && request.json.contains(name))
        || request.queryValue(name);
}

FakeService::FakeService(Options options)
    : m_options(std::move(options))
{
    m_state.loadSeed(readSeed(m_options.seedFile));
    m_tls = !m_options.certFile.empty() && !m_options.keyFile.empty();
    if (m_tls)
        m_server
            = std::make_unique<httplib::SSLServer>(m_options.certFile.c_str(), m_options.keyFile.c_str());
    else
        m_server = std::make_unique<httplib::Server>();
    registerControlRoutes();
    registerAllRoutes(*this);
    if (!m_options.imagesDir.empty())
        registerImageRoutes();
}

const std::vector<std::string>& FakeService::imageNames()
{
    static const std::vector<std::string> names { "carousel_light_1.png", "carousel_light_2.png",
        "carousel_light_3.png", "carousel_dark_1.png", "carousel_dark_2.png", "carousel_dark_3.png",
        "splash_mobile.png" };
    return names;
}

namespace
{
std::optional<std::string> readWhole(const std::string& file)
{
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}
}

// Only the fixed names are served: no part of a request's path ever names a
// file of its own. The files are read on each request (the log records them
// as the other routes).
void FakeService::registerImageRoutes()
{
    long long total = 0;
    for (const std::string& name : imageNames()) {
        const std::string file = m_options.imagesDir + "/" + name;
        if (const auto bytes = readWhole(file))
            total += static_cast<long long>(bytes->size());
        m_server->Get("/carousel/" + name, [this, file](const httplib::Request& req, httplib::Response& res) {
            const std::optional<std::string> bytes = readWhole(file);
            if (bytes)
                res.set_content(*bytes, "image/png");
            else
                res.status = 404;
            RecordedRequest r;
            r.method = "GET";
            r.path = req.path;
            r.bodyKind = "none";
            r.authKind = "none";
            r.status = res.status;
            std::lock_guard lock(m_mutex);
            m_requests.push_back(std::move(r));
        });
    }
    m_imagesTotal = total;
    m_state.carouselTotalSize = total;
}

FakeService::~FakeService()
{
    stop();
}

bool FakeService::start()
{
    if (!m_server->is_valid())
        return false;
    if (m_options.port == 0)
        m_port = m_server->bind_to_any_port(m_options.host.c_str());
    else
        m_port = m_server->bind_to_port(m_options.host.c_str(), m_options.port) ? m_options.port : -1;
    if (m_port <= 0)
        return false;
    m_thread = std::thread([this]() { m_server->listen_after_bind(); });
    return true;
}

void FakeService::stop()
{
    if (m_server)
        m_server->stop();
    if (m_thread.joinable())
        m_thread.join();
}

std::string FakeService::baseUrl() const
{
    return std::string(m_tls ? "https://" : "http://") + m_options.host + ":" + std::to_string(m_port);
}

namespace
{

// The request as the log keeps it: method, path and query, the query's pairs
// in the order of the target itself (the parsed parameters come sorted by name).
RecordedRequest recordTarget(const httplib::Request& req)
{
    RecordedRequest rec;
    rec.method = req.method;
    rec.path = req.path;
    const auto mark = req.target.find('?');
    if (mark == std::string::npos) {
        for (const auto& [k, v] : req.params)
            rec.query.emplace_back(k, v);
        return rec;
    }
    std::string rest = req.target.substr(mark + 1);
    size_t from = 0;
    while (from <= rest.size()) {
        size_t to = rest.find('&', from);
        if (to == std::string::npos)
            to = rest.size();
        const std::string pair = rest.substr(from, to - from);
        if (!pair.empty()) {
            const auto eq = pair.find('=');
            const std::string key = pair.substr(0, eq);
            const std::string value = eq == std::string::npos ? std::string() : pair.substr(eq + 1);
            rec.query.emplace_back(
                httplib::detail::decode_url(key, true), httplib::detail::decode_url(value, true));
        }
        from = to + 1;
    }
    return rec;
}

// A posted body into the log: a form's fields in their order, JSON, or text.
void readPostedBody(const httplib::Request& req, const httplib::ContentReader& reader, RecordedRequest& rec)
{
    if (req.is_multipart_form_data()) {
        // Read part by part, so the order of the fields is kept.
        std::vector<httplib::MultipartFormData> parts;
        reader(
            [&parts](const httplib::MultipartFormData& part) {
                parts.push_back(part);
                return true;
            },
            [&parts](const char* data, size_t n) {
                parts.back().content.append(data, n);
                return true;
            });
        rec.bodyKind = "form";
        for (const auto& p : parts)
            rec.fields.emplace_back(p.name, p.content);
        return;
    }
    std::string body;
    reader([&body](const char* data, size_t n) {
        body.append(data, n);
        return true;
    });
    const std::string type = req.get_header_value("Content-Type");
    if (body.empty()) {
        rec.bodyKind = "none";
    } else if (type.find("json") != std::string::npos) {
        try {
            rec.json = jsondepth::parse<nlohmann::ordered_json>(body);
            rec.bodyKind = "json";
        } catch (const std::exception&) {
            rec.bodyKind = "text";
        }
    } else {
        rec.bodyKind = "text";
    }
}

}

void FakeService::route(const std::string& method, const std::string& path, Handler handler, Auth auth)
{
    auto shared = std::make_shared<Route>(Route { method, path, std::move(handler), auth });
    if (method == "GET") {
        m_server->Get(path, [this, shared](const httplib::Request& req, httplib::Response& res) {
            RecordedRequest rec = recordTarget(req);
            rec.bodyKind = "none";
            dispatch(*shared, req, res, std::move(rec));
        });
        return;
    }
    m_server->Post(path,
        [this, shared](
            const httplib::Request& req, httplib::Response& res, const httplib::ContentReader& reader) {
            RecordedRequest rec = recordTarget(req);
            readPostedBody(req, reader, rec);
            dispatch(*shared, req, res, std::move(rec));
        });
}

void FakeService::dispatch(
    const Route& route, const httplib::Request& req, httplib::Response& res, RecordedRequest rec)
{
    std::optional<Fault> fault;
    {
        std::lock_guard lock(m_mutex);
        fault = takeFault(rec.path);
    }
    if (fault && fault->delayMs > 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(fault->delayMs));

    Reply reply;
    std::string rawOverride;
    {
        std::lock_guard lock(m_mutex);
        const TokenInfo* token = m_state.tokenFor(req.get_header_value("auth"), &rec.authKind);
        if (token)
            rec.authAccount = token->phone;
        const bool accessOk = token && !token->refresh && m_state.accounts.count(token->phone);

        if (fault && fault->replyBody) {
            reply.status = fault->status ? fault->status : 200;
            reply.body = *fault->replyBody;
        } else if (fault && (fault->status || fault->code)) {
            reply = Reply::error(
                fault->code.value_or(fault->status), "scripted fault", fault->status ? fault->status : 200);
        } else if (route.auth == Auth::Required && !accessOk) {
            reply = Reply::error(401, "token无效或已过期", 401);
        } else {
            std::string raw = req.get_header_value("auth");
            if (raw.rfind("Bearer ", 0) == 0)
                raw = raw.substr(7);
            Call call { rec, m_state, accessOk ? token->phone : std::string(), raw };
            try {
                reply = route.handler(call);
            } catch (const std::exception& e) {
                reply = Reply::error(5000, std::string("参数错误: ") + e.what());
            }
        }
        if (fault) {
            switch (fault->body) {
            case Fault::Body::Normal:
                break;
            case Fault::Body::Malformed:
                rawOverride = "{\"code\": 0, \"data\": [";
                break;
            case Fault::Body::NotObject:
                rawOverride = "[1, 2, 3]";
                break;
            case Fault::Body::DataAsText:
                if (reply.body.is_object() && reply.body.contains("data"))
                    reply.body["data"] = reply.body["data"].dump();
                break;
            }
        }
        rec.status = reply.status;
        if (m_options.logToStderr)
            log(rec);
        m_requests.push_back(std::move(rec));
    }
    if (fault && fault->rawBody)
        rawOverride = *fault->rawBody;
    res.status = reply.status;
    res.set_content(rawOverride.empty() ? reply.body.dump() : rawOverride, "application/json; charset=utf-8");
}

std::optional<Fault> FakeService::takeFault(const std::string& path)
{
    for (auto it = m_faults.begin(); it != m_faults.end(); ++it) {
        if (it->path != path || it->times == 0)
            continue;
        Fault f = *it;
        if (it->times > 0)
            --it->times;
        return f;
    }
    return std::nullopt;
}

void FakeService::log(const RecordedRequest& rec)
{
    std::cerr << describe(rec) << std::endl;
}

void FakeService::addFault(Fault fault)
{
    std::lock_guard lock(m_mutex);
    m_faults.push_back(std::move(fault));
}

int FakeService::faultsLeft(const std::string& path) const
{
    std::lock_guard lock(m_mutex);
    int left = 0;
    for (const Fault& f : m_faults)
        if (f.path == path && f.times > 0)
            left += f.times;
    return left;
}

void FakeService::clearFaults()
{
    std::lock_guard lock(m_mutex);
    m_faults.clear();
}

std::vector<RecordedRequest> FakeService::requests() const
{
    std::lock_guard lock(m_mutex);
    return m_requests;
}

std::vector<RecordedRequest> FakeService::requestsTo(const std::string& path) const
{
    std::lock_guard lock(m_mutex);
    std::vector<RecordedRequest> out;
    for (const auto& r : m_requests)
        if (r.path == path)
            out.push_back(r);
    return out;
}

void FakeService::clearRequests()
{
    std::lock_guard lock(m_mutex);
    m_requests.clear();
}

TokenPair FakeService::issueTokens(const std::string& phone)
{
    std::lock_guard lock(m_mutex);
    return m_state.issueTokens(phone);
}

void FakeService::expireAccessTokens(const std::string& phone)
{
    std::lock_guard lock(m_mutex);
    for (auto& [token, info] : m_state.tokens)
        if (info.phone == phone && !info.refresh)
            info.expired = true;
}

void FakeService::reset()
{
    auto seed = readSeed(m_options.seedFile);
    std::lock_guard lock(m_mutex);
    m_state.loadSeed(seed);
    if (!m_options.imagesDir.empty())
        m_state.carouselTotalSize = m_imagesTotal;
    m_faults.clear();
    m_requests.clear();
}

// Control over HTTP, for the standalone stand-in (tests in the same process
// use the methods directly). Not recorded in the request log.
void FakeService::registerControlRoutes()
{
    auto json = [](httplib::Response& res, const nlohmann::ordered_json& body) {
        res.set_content(body.dump(), "application/json; charset=utf-8");
    };
    m_server->Post("/__control/reset", [this, json](const httplib::Request&, httplib::Response& res) {
        reset();
        json(res, { { "ok", true } });
    });
    m_server->Post("/__control/faults", [this, json](const httplib::Request& req, httplib::Response& res) {
        try {
            const auto j = jsondepth::parse<nlohmann::json>(req.body);
            Fault f;
            f.path = j.at("path").get<std::string>();
            f.status = j.value("status", 0);
            if (j.contains("code"))
                f.code = j["code"].get<int>();
            f.delayMs = j.value("delay_ms", 0);
            f.times = j.value("times", -1);
            if (j.contains("reply"))
                f.replyBody = nlohmann::ordered_json::parse(j["reply"].dump());
            const std::string body = j.value("body", "normal");
            f.body = body == "malformed" ? Fault::Body::Malformed
                : body == "not_object"   ? Fault::Body::NotObject
                : body == "data_as_text" ? Fault::Body::DataAsText
                                         : Fault::Body::Normal;
            addFault(f);
            json(res, { { "ok", true } });
        } catch (const std::exception& e) {
            res.status = 400;
            json(res, { { "ok", false }, { "error", e.what() } });
        }
    });
    m_server->Post("/__control/faults/clear", [this, json](const httplib::Request&, httplib::Response& res) {
        clearFaults();
        json(res, { { "ok", true } });
    });
    m_server->Get("/__control/requests", [this, json](const httplib::Request&, httplib::Response& res) {
        nlohmann::ordered_json list = nlohmann::ordered_json::array();
        for (const auto& r : requests())
            list.push_back({ { "method", r.method }, { "path", r.path }, { "query", toJson(r.query) },
                { "body_kind", r.bodyKind }, { "fields", toJson(r.fields) }, { "json", r.json },
                { "auth_kind", r.authKind }, { "auth_account", r.authAccount }, { "status", r.status } });
        json(res, list);
    });
    m_server->Post(
        "/__control/requests/clear", [this, json](const httplib::Request&, httplib::Response& res) {
            clearRequests();
            json(res, { { "ok", true } });
        });
    m_server->Post("/__control/tokens", [this, json](const httplib::Request& req, httplib::Response& res) {
        try {
            const auto phone = jsondepth::parse<nlohmann::json>(req.body).at("phone").get<std::string>();
            const TokenPair pair = issueTokens(phone);
            json(res, { { "tokenString", pair.access }, { "tokenString2", pair.refresh } });
        } catch (const std::exception& e) {
            res.status = 400;
            json(res, { { "error", e.what() } });
        }
    });
    m_server->Post("/__control/expire", [this, json](const httplib::Request& req, httplib::Response& res) {
        try {
            expireAccessTokens(jsondepth::parse<nlohmann::json>(req.body).at("phone").get<std::string>());
            json(res, { { "ok", true } });
        } catch (const std::exception& e) {
            res.status = 400;
            json(res, { { "error", e.what() } });
        }
    });
}

}
