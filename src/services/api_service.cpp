#include "services/api_service_p.h"

#include "platform/host_settings.h"
#include "platform/json_depth.h"
#include "platform/off_thread.h"
#include "platform/signal_or_deadline.h"
#include "services/storage_service.h"
#include "translations/app_translations.h"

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
#include <QUrlQuery>

#include <QCoro/QCoroFuture>
#include <QCoro/QCoroNetworkReply>
#include <QCoro/QCoroTask>

#include <chrono>

namespace
{
std::unique_ptr<ApiService> s_instance;

const QString kRefreshPath = QStringLiteral("/user/refreshtoken");

// The largest answer read at all: far above the largest real one (a history of
// 100,000 records is a few MB), far below what would exhaust memory.
constexpr qint64 kMaxAnswerBytes = 64LL * 1024 * 1024;
// Answers up to this size decode on the calling thread in well under a
// millisecond; larger ones decode on the thread pool so the window stays live.
constexpr qsizetype kInlineDecodeBytes = 64 * 1024;
// How much of an answer may wait for the window's thread to take it in.
constexpr qint64 kReadAheadBytes = 1024 * 1024;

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

// The body of an answer: the JSON value when it said JSON (none when that does
// not parse or nests beyond the bound), other bodies as one text. A request's
// own reader reads a JSON answer instead of the plain parse.
std::optional<nlohmann::json> decodeBodyNow(
    const QByteArray& bytes, bool json, const ApiService::Request::Reader& reader)
{
    if (bytes.isEmpty())
        return std::nullopt;
    if (!json)
        return nlohmann::json(bytes.toStdString());
    const std::string_view text(bytes.constData(), size_t(bytes.size()));
    try {
        return reader ? reader(text) : jsondepth::parse<nlohmann::json>(text);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

QCoro::Task<std::optional<nlohmann::json>> decodeBody(
    QByteArray bytes, bool json, ApiService::Request::Reader reader)
{
    if (bytes.size() <= kInlineDecodeBytes)
        co_return decodeBodyNow(bytes, json, reader);
    // Named, not a temporary of the co_await: GCC 12 destroys such a
    // temporary twice.
    auto decode = [bytes = std::move(bytes), json, reader = std::move(reader)] {
        return decodeBodyNow(bytes, json, reader);
    };
    QCoro::Task<std::optional<nlohmann::json>> decoding = offthread::run(std::move(decode));
    std::optional<nlohmann::json> body = co_await decoding;
    co_return body;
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
ApiResult resultOf(ApiService::Outcome&& o)
{
    if (!o.delivered)
        return failureOf(o);
    if (!o.body || !o.body->is_object())
        return ApiResult::failure(tr_("answer_not_json_object"), o.status);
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

namespace
{
// The address of a request as the debug log shows it: query values whose
// name speaks of a secret are left out.
QString requestUrlForLog(const QUrl& url)
{
    QUrl shown = url;
    shown.setUserInfo(QString());
    QUrlQuery query(url);
    QList<std::pair<QString, QString>> items = query.queryItems(QUrl::FullyDecoded);
    for (auto& [name, value] : items) {
        const QString key = name.toLower();
        if (key.contains(QLatin1String("token")) || key.contains(QLatin1String("password"))
            || key.contains(QLatin1String("auth")))
            value = QStringLiteral("***");
    }
    QUrlQuery safe;
    safe.setQueryItems(items);
    shown.setQuery(safe);
    return shown.toString();
}

// The failure as the debug log tells it (the user is shown only its kind):
// the address, the status and the network layer's own text, whose copy of the
// address is replaced by the logged one.
void logRequestFailure(const QUrl& url, int status, QString raw)
{
    const QString shown = requestUrlForLog(url);
    for (const QString& form : { url.toString(), url.toDisplayString(), url.toString(QUrl::FullyEncoded) })
        if (!form.isEmpty())
            raw.replace(form, shown);
    qDebug().noquote() << QStringLiteral("请求失败: %1 (HTTP %2): %3").arg(shown).arg(status).arg(raw);
}
}

namespace
{

QNetworkRequest networkRequest(const QUrl& url, const std::optional<QString>& auth, int receiveTimeoutMs,
    const QList<QSslCertificate>& extraCa)
{
    QNetworkRequest req(url);
    req.setTransferTimeout(receiveTimeoutMs);
    if (auth)
        req.setRawHeader("auth", auth->toUtf8());
    if (!extraCa.isEmpty()) {
        QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
        tls.addCaCertificates(extraCa);
        req.setSslConfiguration(tls);
    }
    return req;
}

QNetworkReply* startReply(
    QNetworkAccessManager& http, const ApiService::Request& request, QNetworkRequest req)
{
    switch (request.kind) {
    case ApiService::Request::Kind::Get:
        return http.get(req);
    case ApiService::Request::Kind::Form: {
        QHttpMultiPart* form = buildForm(request.params);
        QNetworkReply* reply = http.post(req, form);
        form->setParent(reply);
        return reply;
    }
    case ApiService::Request::Kind::Json:
        req.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
        return http.post(req, QByteArray::fromStdString(request.jsonText));
    }
    return nullptr;
}

// What is watched while a reply is under way: the connect time-out, the size
// cap, and the body taken in as it arrives. Lives in the waiting frame; its
// handlers refer to it, so it stays where it was made.
struct ReplyWatch {
    bool connectTimedOut = false;
    bool tooLarge = false;
    QByteArray received;
    QTimer connectTimer;
    QMetaObject::Connection taking;

    ReplyWatch() = default;
    ReplyWatch(const ReplyWatch&) = delete;
    ReplyWatch& operator=(const ReplyWatch&) = delete;

    void watch(QNetworkReply* reply, int connectTimeoutMs)
    {
        // Connect time-out: the request must be on the wire within it; from
        // then on the transfer time-out bounds the wait for the answer.
        connectTimer.setSingleShot(true);
        QObject::connect(&connectTimer, &QTimer::timeout, reply, [this, reply]() {
            connectTimedOut = true;
            reply->abort();
        });
        QObject::connect(reply, &QNetworkReply::requestSent, &connectTimer, &QTimer::stop);
        connectTimer.start(connectTimeoutMs);
        // An oversized answer is cut off as soon as its announced or received
        // size passes the cap, before it is buffered whole or decoded.
        QObject::connect(reply, &QNetworkReply::downloadProgress, reply,
            [this, reply](qint64 receivedBytes, qint64 total) {
                if (receivedBytes > kMaxAnswerBytes || total > kMaxAnswerBytes) {
                    tooLarge = true;
                    reply->abort();
                }
            });
        // The network thread reads at most this far ahead of the body taken in
        // below: left unbounded, tens of MB piled up while the window was busy
        // and were then taken in one go.
        reply->setReadBufferSize(kReadAheadBytes);
        // The body is taken in as it arrives: copying a body of tens of MB out
        // of the reply in one go at the end held the window still for a frame
        // or more, and kept the reply's buffer and the copy both at once.
        taking = QObject::connect(reply, &QNetworkReply::readyRead, reply, [this, reply]() { take(reply); });
    }

    void take(QNetworkReply* reply)
    {
        if (received.isEmpty()) {
            const qint64 announced = reply->header(QNetworkRequest::ContentLengthHeader).toLongLong();
            if (announced > 0 && announced <= kMaxAnswerBytes)
                received.reserve(qsizetype(announced));
        }
        // Read straight into place: one copy of each byte, not two.
        const qint64 available = reply->bytesAvailable();
        if (available <= 0)
            return;
        const qsizetype at = received.size();
        received.resize(at + qsizetype(available));
        const qint64 n = reply->read(received.data() + at, available);
        received.resize(at + qsizetype(std::max<qint64>(n, 0)));
    }

    // The whole body once the reply has finished. An aborted reply (time-out,
    // oversized) is closed: nothing to read, and what had arrived of it does
    // not count.
    QByteArray takeBody(QNetworkReply* reply)
    {
        QObject::disconnect(taking);
        connectTimer.stop();
        if (!reply->isOpen())
            return {};
        received.append(reply->readAll());
        return std::move(received);
    }
};

// The verdict on a finished reply whose body is decoded. The error text
// reaches the user's toasts: the translated kind of the failure only. What
// went wrong in detail goes to the debug log.
void judgeReply(ApiService::Outcome& out, const QUrl& url, bool connectTimedOut,
    QNetworkReply::NetworkError error, const QString& errorString, bool jsonWithoutBody)
{
    if (connectTimedOut || error == QNetworkReply::OperationCanceledError) {
        logRequestFailure(url, 0, connectTimedOut ? QStringLiteral("连接超时") : QStringLiteral("接收超时"));
        out.errorText = tr_("request_timeout_check_network");
        out.status = 0;
    } else if (out.status >= 200 && out.status < 300) {
        out.delivered = true;
        if (jsonWithoutBody)
            out.errorText = tr_("answer_not_json_object");
    } else {
        logRequestFailure(url, out.status, errorString);
        out.errorText = tr_("request_error");
    }
}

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
    QNetworkReply* reply
        = startReply(*m_http, request, networkRequest(url, auth, m_options.receiveTimeoutMs, m_extraCa));
    ReplyWatch watch;
    watch.watch(reply, m_options.connectTimeoutMs);

    QPointer<ApiService> self(this);
    QPointer<QNetworkReply> guard(reply);
    co_await qCoro(reply).waitForFinished();
    if (!self || !guard) {
        out.errorText = QStringLiteral("请求已取消");
        co_return out;
    }
    QByteArray bytes = watch.takeBody(reply);
    out.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const bool json = reply->header(QNetworkRequest::ContentTypeHeader)
                          .toString()
                          .contains(QLatin1String("json"), Qt::CaseInsensitive);
    const auto error = reply->error();
    const QString errorString = reply->errorString();
    reply->deleteLater();

    if (watch.tooLarge) {
        const QString megabytes = QString::number(kMaxAnswerBytes / (1024 * 1024));
        qDebug().noquote()
            << QStringLiteral("响应过大（超过 %1 MB），已拒绝: %2").arg(megabytes, requestUrlForLog(url));
        out.errorText
            = trParams(QStringLiteral("answer_too_large"), { { QStringLiteral("size"), megabytes } });
        out.status = 0;
        co_return out;
    }
    // The decoding holds the last reference, so a large body is freed there.
    const qsizetype size = bytes.size();
    out.body = co_await decodeBody(std::move(bytes), json, request.reader);
    judgeReply(out, url, watch.connectTimedOut, error, errorString, json && !out.body && size > 0);
    if (out.delivered && !(out.body && out.body->is_object()))
        qDebug().noquote() << QStringLiteral("响应不是JSON对象: %1 (HTTP %2, %3 字节)")
                                  .arg(requestUrlForLog(url))
                                  .arg(out.status)
                                  .arg(size);
    co_return out;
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

QCoro::Task<ApiResult> ApiService::get(const QString& path, const Params& query, BodyReader reader)
{
    Request r;
    r.kind = Request::Kind::Get;
    r.path = path;
    r.params = query;
    r.reader = std::move(reader);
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
