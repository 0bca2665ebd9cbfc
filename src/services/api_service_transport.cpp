// One request on the wire and its answer: the reply's time-outs, its size
// cap, the body taken in as it arrives and decoded, and the verdict on it.
#include "services/api_service_p.h"

#include "platform/json_split.h"
#include "platform/off_thread.h"
#include "translations/app_translations.h"

#include <QDebug>
#include <QHttpMultiPart>
#include <QNetworkAccessManager>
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

namespace
{
// The largest answer read at all: far above the largest real one (a history of
// 100,000 records is a few MB), far below what would exhaust memory.
constexpr qint64 kMaxAnswerBytes = 64LL * 1024 * 1024;
// Answers up to this size decode on the calling thread in well under a
// millisecond; larger ones decode on the thread pool so the window stays live.
constexpr qsizetype kInlineDecodeBytes = 64 * 1024;
// How much of an answer may wait for the window's thread to take it in.
constexpr qint64 kReadAheadBytes = 1024 * 1024;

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
        return reader ? reader(text) : jsonsplit::parse<nlohmann::json>(text);
    } catch (const std::exception& e) {
        // A parse error quotes what it read last, which can be most of a hostile answer.
        qDebug().noquote() << QStringLiteral("响应无法解析: ") + QString::fromUtf8(e.what()).left(300);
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

// A value that carries an e-mail address.
bool isEmailAddress(const QString& value)
{
    const qsizetype at = value.indexOf(QLatin1Char('@'));
    return at > 0 && at < value.size() - 1;
}

// A value that reads as a phone number: written with a country code
// ("+86 139 1234 5678"), with a trunk prefix ("0755-8888666"), or a mainland
// mobile number (11 digits from 13 to 19). Blanks, dashes and brackets
// between the digits do not count. Other runs of digits (ids, times) stay.
bool isPhoneNumber(const QString& value)
{
    QString digits;
    for (const QChar c : value) {
        if (c.isDigit())
            digits += c;
        else if (c != QLatin1Char(' ') && c != QLatin1Char('-') && c != QLatin1Char('(')
            && c != QLatin1Char(')') && !(c == QLatin1Char('+') && digits.isEmpty()))
            return false;
    }
    if (digits.size() < 7 || digits.size() > 15)
        return false;
    if (value.trimmed().startsWith(QLatin1Char('+')) || digits.startsWith(QLatin1Char('0')))
        return true;
    return digits.size() == 11 && digits.at(0) == QLatin1Char('1') && digits.at(1) >= QLatin1Char('3');
}

// The address of a request as the debug log shows it: query values whose
// name speaks of a secret or of a way to reach someone, and values that are
// an e-mail address or a phone number whatever their name, are left out.
QString requestUrlForLog(const QUrl& url)
{
    QUrl shown = url;
    shown.setUserInfo(QString());
    QUrlQuery query(url);
    QList<std::pair<QString, QString>> items = query.queryItems(QUrl::FullyDecoded);
    for (auto& [name, value] : items) {
        const QString key = name.toLower();
        bool hidden = false;
        for (const char* word : { "token", "password", "auth", "phone", "mobile", "mail" })
            hidden = hidden || key.contains(QLatin1String(word));
        if (hidden || isEmailAddress(value) || isPhoneNumber(value))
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
        out.kind = FailureKind::TimedOut;
        out.status = 0;
    } else if (out.status >= 200 && out.status < 300) {
        out.delivered = true;
        if (jsonWithoutBody)
            out.errorText = tr_("answer_not_json_object");
    } else {
        logRequestFailure(url, out.status, errorString);
        out.errorText = tr_("request_error");
        // A status is the service's refusal; without one the request did not get through.
        out.kind = out.status > 0 ? FailureKind::Refused : FailureKind::Network;
    }
}
}

QCoro::Task<ApiService::Outcome> ApiService::sendOnce(const Request& request, std::optional<QString> auth)
{
    Outcome out;
    if (!m_http) {
        out.errorText = QStringLiteral("ApiService 未初始化");
        out.kind = FailureKind::Other;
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
        out.kind = FailureKind::Unreadable;
        out.status = 0;
        co_return out;
    }
    if (request.arrived && error == QNetworkReply::NoError && out.status >= 200 && out.status < 300)
        request.arrived();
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
