#include "services/api_service_p.h"

#include "platform/host_settings.h"
#include "services/storage_service.h"

#include <QDebug>
#include <QHttpMultiPart>
#include <QNetworkAccessManager>
#include <QNetworkProxyFactory>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QSslConfiguration>
#include <QTimer>
#include <QUrl>

#include <QCoro/QCoroNetworkReply>
#include <QCoro/QCoroSignal>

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

QString textOf(const QVariant& v)
{
    if (v.typeId() == QMetaType::Bool)
        return v.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    return v.toString();
}

QByteArray encodedQuery(const ApiService::Params& params)
{
    QByteArray out;
    for (const auto& [key, value] : params) {
        if (!out.isEmpty())
            out += '&';
        out += QUrl::toPercentEncoding(key) + '=' + QUrl::toPercentEncoding(textOf(value));
    }
    return out;
}

QHttpMultiPart* buildForm(const ApiService::Params& fields)
{
    auto* multi = new QHttpMultiPart(QHttpMultiPart::FormDataType);
    auto addField = [multi](const QString& name, const QString& value) {
        QHttpPart part;
        QString escaped = name;
        escaped.replace(QLatin1Char('"'), QLatin1String("%22"));
        part.setHeader(
            QNetworkRequest::ContentDispositionHeader, QStringLiteral("form-data; name=\"%1\"").arg(escaped));
        part.setBody(value.toUtf8());
        multi->append(part);
    };
    for (const auto& [key, value] : fields) {
        if (value.typeId() == QMetaType::QVariantList || value.typeId() == QMetaType::QStringList) {
            for (const QVariant& element : value.toList())
                addField(key, textOf(element));
        } else {
            addField(key, textOf(value));
        }
    }
    return multi;
}

std::optional<int> codeOf(const std::optional<nlohmann::json>& body)
{
    if (!body || !body->is_object())
        return std::nullopt;
    auto it = body->find("code");
    if (it == body->end() || !it->is_number_integer())
        return std::nullopt;
    return it->get<int>();
}

bool isAccountVerdict(std::optional<int> code)
{
    return code && (*code == 2003 || *code == 2004 || *code == 2005);
}

ApiResult failureOf(const ApiService::Outcome& o)
{
    return ApiResult::failure(o.errorText, o.status > 0 ? o.status : -1);
}

// A delivered outcome becomes the call's result when its body is a JSON object.
ApiResult resultOf(const ApiService::Outcome& o)
{
    if (!o.delivered)
        return failureOf(o);
    if (!o.body || !o.body->is_object())
        return ApiResult::failure(QStringLiteral("响应不是JSON对象"), o.status);
    return ApiResult::success(*o.body);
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

QCoro::Task<ApiService::Outcome> ApiService::sendOnce(const Request& request, std::optional<QString> auth)
{
    Outcome out;
    if (!m_http) {
        out.errorText = QStringLiteral("ApiService 未初始化");
        co_return out;
    }
    QUrl url(m_baseUrl + request.path);
    if (request.kind == Request::Kind::Get && !request.params.isEmpty())
        url.setQuery(QString::fromLatin1(encodedQuery(request.params)), QUrl::StrictMode);

    QNetworkRequest req(url);
    req.setTransferTimeout(m_options.receiveTimeoutMs);
    if (auth)
        req.setRawHeader("auth", auth->toUtf8());
    if (!m_extraCa.isEmpty()) {
        QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
        tls.addCaCertificates(m_extraCa);
        req.setSslConfiguration(tls);
    }

    QNetworkReply* reply = nullptr;
    switch (request.kind) {
    case Request::Kind::Get:
        reply = m_http->get(req);
        break;
    case Request::Kind::Form: {
        QHttpMultiPart* form = buildForm(request.params);
        reply = m_http->post(req, form);
        form->setParent(reply);
        break;
    }
    case Request::Kind::Json:
        req.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
        reply = m_http->post(req, QByteArray::fromStdString(request.jsonText));
        break;
    }

    // Connect time-out: the request must be on the wire within it; from then on
    // the transfer time-out bounds the wait for the answer.
    bool connectTimedOut = false;
    QTimer connectTimer;
    connectTimer.setSingleShot(true);
    connect(&connectTimer, &QTimer::timeout, reply, [&connectTimedOut, reply]() {
        connectTimedOut = true;
        reply->abort();
    });
    connect(reply, &QNetworkReply::requestSent, &connectTimer, &QTimer::stop);
    connectTimer.start(m_options.connectTimeoutMs);

    QPointer<ApiService> self(this);
    QPointer<QNetworkReply> guard(reply);
    co_await qCoro(reply).waitForFinished();
    if (!self || !guard) {
        out.errorText = QStringLiteral("请求已取消");
        co_return out;
    }
    connectTimer.stop();

    out.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const QByteArray bytes = reply->readAll();
    const QString contentType = reply->header(QNetworkRequest::ContentTypeHeader).toString();
    if (contentType.contains(QLatin1String("json"), Qt::CaseInsensitive) && !bytes.isEmpty()) {
        try {
            out.body = nlohmann::json::parse(bytes.constBegin(), bytes.constEnd());
        } catch (const std::exception&) {
            out.body.reset();
        }
    } else if (!bytes.isEmpty()) {
        out.body = nlohmann::json(bytes.toStdString()); // other bodies stay text
    }

    const auto error = reply->error();
    if (connectTimedOut) {
        out.errorText = QStringLiteral("连接超时");
        out.status = 0;
    } else if (error == QNetworkReply::OperationCanceledError) {
        out.errorText = QStringLiteral("接收超时");
        out.status = 0;
    } else if (out.status >= 200 && out.status < 300) {
        out.delivered = true;
        if (contentType.contains(QLatin1String("json"), Qt::CaseInsensitive) && !out.body && !bytes.isEmpty())
            out.errorText = QStringLiteral("响应JSON解析失败");
    } else if (out.status > 0) {
        out.errorText = QStringLiteral("HTTP %1: %2").arg(out.status).arg(reply->errorString());
    } else {
        out.errorText = reply->errorString();
    }
    reply->deleteLater();
    co_return out;
}

void ApiService::applyResponseStep(const nlohmann::json& body)
{
    const auto code = codeOf(body);
    if (code == 2006) {
        _refreshToken(); // runs in the background; its frame lives until it ends
    } else if (isAccountVerdict(code)) {
        _goToLogin();
    }
}

QCoro::Task<ApiResult> ApiService::send(Request request)
{
    QPointer<ApiService> self(this);
    const Outcome first = co_await sendOnce(request, StorageService::instance().getToken());
    if (!self)
        co_return failureOf(first);
    if (first.delivered) {
        if (first.body)
            applyResponseStep(*first.body);
        co_return resultOf(first);
    }

    // Error step: a rejected token is refreshed once and the request repeated once.
    const bool eligible = first.status == 401 || codeOf(first.body) == 2006;
    if (!eligible)
        co_return failureOf(first);
    const std::optional<QString> token = co_await _refreshToken();
    if (!self || !token)
        co_return failureOf(first);
    const Outcome repeat = co_await sendOnce(request, token);
    if (!self || !repeat.delivered)
        co_return failureOf(first);
    if (repeat.body)
        applyResponseStep(*repeat.body);
    co_return resultOf(repeat);
}

QCoro::Task<void> ApiService::waitForRefreshEnd()
{
    QPointer<ApiService> self(this);
    // The refresh request is bounded by the client's time-outs, so this ends.
    while (self && self->_isRefreshing)
        co_await qCoro(this, &ApiService::refreshFinished, std::chrono::milliseconds(100));
}

QCoro::Task<std::optional<QString>> ApiService::_refreshToken()
{
    QPointer<ApiService> self(this);
    if (_isRefreshing) {
        co_await waitForRefreshEnd();
        co_return StorageService::instance().getToken();
    }
    _isRefreshing = true;

    auto finish = [self]() {
        if (!self)
            return;
        self->_isRefreshing = false;
        Q_EMIT self->refreshFinished();
    };

    const std::optional<QString> token2 = StorageService::instance().getToken2();
    if (!token2) {
        finish();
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
        finish();
        _goToLogin();
        co_return std::nullopt;
    }
    co_await StorageService::instance().saveToken(*access);
    co_await StorageService::instance().saveToken2(*second);
    finish();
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
    if (self && result.ok() && codeOf(result.value()) == 2006)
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
