#pragma once

// Local stand-in of the service API for tests and the demo: cpp-httplib on
// 127.0.0.1, HTTP (test mode) or HTTPS (production mode), in-memory state
// loaded from a seed file.
//
// Handlers run on the server's own threads; every handler runs with the state
// lock held, so routes read and change FakeState freely. No Qt here.
//
// Adding an area: write routes_<area>.cpp with
//     void registerXxxRoutes(fake::FakeService& service);
// declare it in routes.h and add one line to registerAllRoutes() in routes.cpp.

#include "fake_state.h"

#include <nlohmann/json.hpp>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace httplib
{
class Server;
struct Request;
struct Response;
}

namespace fake
{

using Fields = std::vector<std::pair<std::string, std::string>>;

// One request as the stand-in received it. Tokens are never kept in full.
struct RecordedRequest {
    std::string method; // "GET", "POST"
    std::string path; // without the query
    Fields query; // decoded, in URL order
    std::string bodyKind; // "none", "form", "json" or "text"
    Fields fields; // form fields in the order they were sent
    nlohmann::ordered_json json; // a JSON body as sent (member order kept)
    std::string authAccount; // phone of the account the "auth" token belongs to, else empty
    std::string authKind; // "none", "access", "refresh", "unknown" or "expired"
    int status = 0; // HTTP status answered

    std::optional<std::string> field(const std::string& name) const;
    std::vector<std::string> fieldNames() const;
    std::optional<std::string> queryValue(const std::string& name) const;
};

// A scripted misbehaviour on one path (all methods). The first matching fault
// that still has uses left applies.
struct Fault {
    enum class Body { Normal, Malformed, NotObject, DataAsText };
    std::string path;
    int status = 0; // answer this HTTP status instead (0: as the route says)
    std::optional<int> code
        = std::nullopt; // answer {"code": code, "message": ...} instead of the route's body
    int delayMs = 0; // sleep before answering
    Body body = Body::Normal; // damage the answer's body
    std::optional<nlohmann::ordered_json> replyBody
        = std::nullopt; // answer this body (status 200 unless status is set)
    std::optional<std::string> rawBody
        = std::nullopt; // answer these bytes as a JSON body, unparsed (hostile or huge answers)
    int times = -1; // how many requests it applies to; -1 for ever
};

struct Reply {
    int status = 200;
    nlohmann::ordered_json body;
    static Reply ok(nlohmann::ordered_json data = nullptr);
    static Reply error(int code, const std::string& message, int status = 200);
};

// What a handler sees: the request, the locked state and the account whose
// valid access token came with it (empty on routes without auth).
struct Call {
    const RecordedRequest& request;
    FakeState& state;
    std::string account;
    std::string authToken; // the token of the "auth" header without "Bearer " (never logged)

    std::string field(const std::string& name) const; // form field, else JSON member, else query
    bool has(const std::string& name) const;
    Account& me() const { return state.accounts.at(account); }
};

using Handler = std::function<Reply(Call&)>;

enum class Auth {
    Required, // a valid access token: else 401
    Optional, // checked when present, never refused
};

class FakeService
{
public:
    struct Options {
        std::string seedFile; // empty: the built-in seed
        std::string host = "127.0.0.1";
        int port = 0; // 0: a free port
        std::string certFile; // both set: HTTPS
        std::string keyFile;
        bool logToStderr = false; // print every request (the demo does)
        // Set: the seven carousel and splash images are served from this
        // folder under "/carousel/<name>", and "/carousel/total-size" reports
        // their summed size, as the web host does.
        std::string imagesDir;
    };

    // The file names of the images the web host serves.
    static const std::vector<std::string>& imageNames();

    explicit FakeService(Options options);
    ~FakeService();
    FakeService(const FakeService&) = delete;
    FakeService& operator=(const FakeService&) = delete;

    // Binds and starts serving on a thread of its own; false when it cannot.
    bool start();
    void stop();
    int port() const { return m_port; }
    std::string baseUrl() const; // "http://127.0.0.1:<port>" or "https://..."

    void route(
        const std::string& method, const std::string& path, Handler handler, Auth auth = Auth::Required);

    // ---- control (also served over HTTP under "/__control/") ----
    void addFault(Fault fault);
    void clearFaults();
    // How many more requests to the path a fault will take: a test sees a
    // delayed request under way (its fault taken) before its answer is sent.
    int faultsLeft(const std::string& path) const;
    std::vector<RecordedRequest> requests() const;
    std::vector<RecordedRequest> requestsTo(const std::string& path) const;
    void clearRequests();
    // Signs an account in without a captcha; the pair is without the "Bearer " prefix.
    TokenPair issueTokens(const std::string& phone);
    // Lets every access token of the account expire (a 401 on its next request).
    void expireAccessTokens(const std::string& phone);
    // Back to the seed: state, faults and the request log.
    void reset();

    template <class F> auto withState(F&& f)
    {
        std::lock_guard lock(m_mutex);
        return f(m_state);
    }

private:
    struct Route {
        std::string method;
        std::string path;
        Handler handler;
        Auth auth;
    };
    void dispatch(
        const Route& route, const httplib::Request& req, httplib::Response& res, RecordedRequest rec);
    void registerControlRoutes();
    void registerImageRoutes();
    std::optional<Fault> takeFault(const std::string& path);
    void log(const RecordedRequest& rec);

    Options m_options;
    std::unique_ptr<httplib::Server> m_server;
    std::thread m_thread;
    int m_port = 0;
    bool m_tls = false;
    long long m_imagesTotal = 0; // the summed size of the served images

    mutable std::mutex m_mutex; // guards everything below
    FakeState m_state;
    std::vector<Fault> m_faults;
    std::vector<RecordedRequest> m_requests;
};

// The seed compiled into the stand-in (tools/seed/demo_seed.json).
const char* builtInSeed();
// The seed file's JSON, or the built-in seed for an empty name; throws
// std::runtime_error when it cannot be read.
nlohmann::json readSeed(const std::string& file);

}
