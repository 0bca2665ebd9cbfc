// The envelope around every request: the token it carries, the response
// step on its answer, the one repeat after a rejected token, the shared
// refresh and the account verdicts.
#include "services/api_service_p.h"

#include "platform/host_settings.h"
#include "platform/signal_or_deadline.h"
#include "services/storage_service.h"
#include "translations/app_translations.h"

#include <QDebug>
#include <QNetworkAccessManager>
#include <QNetworkProxyFactory>
#include <QPointer>

#include <QCoro/QCoroTask>

#include <chrono>

namespace
{
std::unique_ptr<ApiService> s_instance;

const QString kRefreshPath = QStringLiteral("/user/refreshtoken");

// Proxies from the process environment (http_proxy, https_proxy, no_proxy).
class EnvironmentProxyFactory : public QNetworkProxyFactory
{
public:
    QList<QNetworkProxy> queryProxy(const QNetworkProxyQuery& query) override
    {
        return QNetworkProxyFactory::systemProxyForQuery(query);
    }
};

// By reference: a body may be large, and a copy recurses through all of it.
std::optional<int> codeIn(const nlohmann::json& body)
{
    if (!body.is_object())
        return std::nullopt;
    auto it = body.find("code");
    if (it == body.end() || !it->is_number_integer())
        return std::nullopt;
    return it->get<int>();
}

std::optional<int> codeOf(const std::optional<nlohmann::json>& body)
{
    return body ? codeIn(*body) : std::nullopt;
}

bool isAccountVerdict(std::optional<int> code)
{
    return code && (*code == 2003 || *code == 2004 || *code == 2005);
}

ApiResult failureOf(const ApiService::Outcome& o)
{
    return ApiResult::failure(o.errorText, o.status > 0 ? o.status : -1, o.kind);
}

// A delivered outcome becomes the call's result when its body is a JSON object.
ApiResult resultOf(ApiService::Outcome&& o)
{
    if (!o.delivered)
        return failureOf(o);
    if (!o.body || !o.body->is_object())
        return ApiResult::failure(tr_("answer_not_json_object"), o.status, FailureKind::Unreadable);
    return ApiResult::success(std::move(*o.body));
}

// The refresh was refused (the account is given up), rather than failed on
// the way (the tokens stay and the next request tries again).
bool isRefreshRefusal(const ApiService::Outcome& o)
{
    if (o.status == 401 || o.status == 403)
        return true;
    const auto code = codeOf(o.body);
    return o.delivered && code && *code != 0;
}
}

ApiService::Options ApiService::defaultOptions()
{
    Options o;
    o.productionBaseUrl = QStringLiteral("https://") + HostSettings::serviceHost() + QStringLiteral(":12341");
    o.testBaseUrl = QStringLiteral("http://") + HostSettings::testHost() + QStringLiteral(":22341");
    return o;
}

ApiService::ApiService(Options options, QObject* parent)
    : QObject(parent)
    , m_options(std::move(options))
{
}

ApiService::~ApiService() = default;

ApiService& ApiService::instance()
{
    if (!s_instance)
        s_instance = std::make_unique<ApiService>();
    return *s_instance;
}

void ApiService::setInstance(std::unique_ptr<ApiService> service)
{
    s_instance = std::move(service);
}
void ApiService::resetInstance()
{
    s_instance.reset();
}

void ApiService::init()
{
    const bool testMode = StorageService::instance().getTestMode();
    StorageService::instance().setTestModeCredentials(testMode);
    m_baseUrl = testMode ? m_options.testBaseUrl : m_options.productionBaseUrl;
    if (!m_http) {
        m_http = new QNetworkAccessManager(this);
        m_http->setProxyFactory(new EnvironmentProxyFactory);
    }
}

void ApiService::switchBaseUrl(bool testMode)
{
    const QString wanted = testMode ? m_options.testBaseUrl : m_options.productionBaseUrl;
    StorageService::instance().setTestModeCredentials(testMode);
    if (wanted == m_baseUrl)
        return;
    m_baseUrl = wanted;
}

void ApiService::addCaCertificatesForTesting(const QList<QSslCertificate>& certificates)
{
    m_extraCa += certificates;
}

void ApiService::applyResponseStep(const nlohmann::json& body, const std::optional<QString>& sentToken)
{
    const auto code = codeIn(body);
    if (code == 2006) {
        // Only the current token is refreshed: a late answer for a token that
        // has been replaced since says nothing about the new one.
        if (sentToken == StorageService::instance().getToken())
            _refreshToken(); // runs in the background; its frame lives until it ends
    } else if (isAccountVerdict(code)) {
        _goToLogin();
    }
}

QCoro::Task<ApiResult> ApiService::send(Request request)
{
    QPointer<ApiService> self(this);
    // A request of the start-up may leave before the credential entries are read.
    const bool credentialsRead = co_await StorageService::instance().credentialsLoaded();
    if (!credentialsRead || !self)
        co_return ApiResult::failure(
            QStringLiteral("the service client has closed"), -1, FailureKind::Network);
    const std::optional<QString> sentToken = StorageService::instance().getToken();
    Outcome first = co_await sendOnce(request, sentToken);
    if (!self)
        co_return failureOf(first);
    if (first.delivered) {
        if (first.body)
            applyResponseStep(*first.body, sentToken);
        co_return resultOf(std::move(first));
    }

    // Error step: a rejected token is refreshed once and the request repeated once.
    const bool eligible = first.status == 401 || codeOf(first.body) == 2006;
    if (!eligible)
        co_return failureOf(first);
    const std::optional<QString> token = co_await tokenAfterRejection(sentToken);
    if (!self || !token)
        co_return failureOf(first);
    Outcome repeat = co_await sendOnce(request, token);
    if (!self || !repeat.delivered)
        co_return failureOf(first);
    if (repeat.body)
        applyResponseStep(*repeat.body, token);
    co_return resultOf(std::move(repeat));
}

QCoro::Task<std::optional<QString>> ApiService::tokenAfterRejection(std::optional<QString> rejected)
{
    // A refresh under way is joined. Without one, a token newer than the
    // rejected one was issued after this request left: it is used at once, and
    // only a rejection of the current token starts a refresh.
    if (!_isRefreshing) {
        const std::optional<QString> current = StorageService::instance().getToken();
        if (current && current != rejected)
            co_return current;
    }
    co_return co_await _refreshToken();
}

QCoro::Task<void> ApiService::waitForRefreshEnd()
{
    QPointer<ApiService> self(this);
    // The refresh request is bounded by the client's time-outs, so this ends.
    while (self && self->_isRefreshing)
        co_await signalOrDeadline(this, &ApiService::refreshFinished, std::chrono::milliseconds(100));
}

QCoro::Task<std::optional<QString>> ApiService::_refreshToken()
{
    QPointer<ApiService> self(this);
    if (_isRefreshing) {
        co_await waitForRefreshEnd();
        co_return self ? self->m_refreshedToken : std::nullopt;
    }
    _isRefreshing = true;
    m_refreshedToken.reset();

    auto finish = [self](std::optional<QString> token) {
        if (!self)
            return;
        self->m_refreshedToken = std::move(token);
        self->_isRefreshing = false;
        Q_EMIT self->refreshFinished();
    };

    const std::optional<QString> token2 = StorageService::instance().getToken2();
    if (!token2) {
        finish(std::nullopt);
        co_return std::nullopt;
    }

    Request request;
    request.path = kRefreshPath;
    request.refresh = true;
    const Outcome out = co_await sendOnce(request, token2);
    if (!self)
        co_return std::nullopt;

    std::optional<QString> access;
    std::optional<QString> second;
    if (out.delivered && out.body && out.body->is_object() && codeOf(out.body) == 0) {
        const auto data = out.body->find("data");
        if (data != out.body->end() && data->is_object()) {
            const auto t1 = data->find("tokenString");
            const auto t2 = data->find("tokenString2");
            if (t1 != data->end() && t1->is_string() && t2 != data->end() && t2->is_string()) {
                access = QStringLiteral("Bearer ") + QString::fromStdString(t1->get<std::string>());
                second = QStringLiteral("Bearer ") + QString::fromStdString(t2->get<std::string>());
            }
        }
    }
    if (!access) {
        qDebug().noquote() << QStringLiteral("刷新token失败: ")
                + (out.delivered ? QStringLiteral("code %1").arg(codeOf(out.body).value_or(-1))
                                 : out.errorText);
        finish(std::nullopt);
        // Only the service's refusal gives the account up; a refresh lost on
        // the way (time-out, 5xx, a broken answer) keeps the store and the
        // tokens, and the next rejected request tries again.
        if (isRefreshRefusal(out))
            _goToLogin();
        co_return std::nullopt;
    }
    co_await StorageService::instance().saveToken(*access);
    co_await StorageService::instance().saveToken2(*second);
    finish(access);
    co_return access;
}

void ApiService::_goToLogin()
{
    StorageService::instance().clearAll(); // not awaited: the page stays, the next start signs in
    Q_EMIT accountCleared();
}

QCoro::Task<ApiResult> ApiService::get(const QString& path, const Params& query)
{
    Request r;
    r.kind = Request::Kind::Get;
    r.path = path;
    r.params = query;
    return send(std::move(r));
}

QCoro::Task<ApiResult> ApiService::get(
    const QString& path, const Params& query, BodyReader reader, std::function<void()> arrived)
{
    Request r;
    r.kind = Request::Kind::Get;
    r.path = path;
    r.params = query;
    r.reader = std::move(reader);
    r.arrived = std::move(arrived);
    return send(std::move(r));
}

QCoro::Task<ApiResult> ApiService::postFormData(const QString& path, const Params& fields)
{
    Request r;
    r.kind = Request::Kind::Form;
    r.path = path;
    r.params = fields;
    QPointer<ApiService> self(this);
    ApiResult result = co_await send(std::move(r));
    // The response step has already started the refresh (2006) or cleared the
    // account (2003-2005); a form post also waits for that refresh to end.
    if (self && result.ok() && codeIn(result.value()) == 2006)
        co_await waitForRefreshEnd();
    co_return result;
}

QCoro::Task<ApiResult> ApiService::postJson(const QString& path, const nlohmann::ordered_json& body)
{
    Request r;
    r.kind = Request::Kind::Json;
    r.path = path;
    r.jsonText = body.dump();
    return send(std::move(r));
}
