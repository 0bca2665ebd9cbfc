#pragma once

// Shared pieces of the account-state tests: a page stack that records every
// navigation, and the captcha a password sign-in needs from the stand-in.
#include "platform/router.h"
#include "services/api_service.h"
#include "support/coro.h"
#include "support/toast_recorder.h"

#include "fake_service.h"

#include <QHostAddress>
#include <QMutex>
#include <QMutexLocker>
#include <QPointer>
#include <QStringList>
#include <QTcpServer>
#include <QTcpSocket>

#include <memory>

#include <nlohmann/json.hpp>

namespace accounttest
{

class RecordingRouter : public Router::Backend
{
public:
    RecordingRouter() { Router::setBackend(this); }
    ~RecordingRouter() override { Router::setBackend(nullptr); }

    void push(const QString& name, const QVariant&, Router::ResultFn) override
    {
        stack << name;
        calls << "push " + name;
    }
    void replace(const QString& name, const QVariant&) override
    {
        if (!stack.isEmpty())
            stack.removeLast();
        stack << name;
        calls << "replace " + name;
    }
    void replaceAll(const QString& name, const QVariant&) override
    {
        stack = { name };
        calls << "replaceAll " + name;
    }
    void pop(const QVariant&) override
    {
        calls << QStringLiteral("pop");
        if (stack.size() > 1)
            stack.removeLast();
    }
    QString currentRoute() const override { return stack.isEmpty() ? QString() : stack.last(); }
    QVariant currentArguments() const override { return {}; }
    int depth() const override { return int(stack.size()); }

    QStringList stack;
    QStringList calls;
};

// Records the debug-console lines written while it lives.
class LogLines
{
public:
    LogLines()
    {
        s_current = this;
        m_previous = qInstallMessageHandler(&LogLines::handler);
    }
    ~LogLines()
    {
        qInstallMessageHandler(m_previous);
        s_current = nullptr;
    }
    QStringList lines() const
    {
        QMutexLocker lock(&m_mutex);
        return m_lines;
    }
    // The lines that start with prefix.
    QStringList starting(const QString& prefix) const
    {
        QStringList out;
        for (const QString& l : lines())
            if (l.startsWith(prefix))
                out << l;
        return out;
    }

private:
    static void handler(QtMsgType, const QMessageLogContext&, const QString& msg)
    {
        if (LogLines* c = s_current) {
            QMutexLocker lock(&c->m_mutex);
            c->m_lines << msg;
        }
    }
    static inline LogLines* s_current = nullptr;
    QtMessageHandler m_previous = nullptr;
    mutable QMutex m_mutex;
    QStringList m_lines;
};

// Scripted misbehaviour of the stand-in on one path, for `times` requests.
inline fake::Fault statusFault(std::string path, int status, int times = 1)
{
    fake::Fault f;
    f.path = std::move(path);
    f.status = status;
    f.times = times;
    return f;
}
inline fake::Fault codeFault(std::string path, int code, int times = 1)
{
    fake::Fault f;
    f.path = std::move(path);
    f.code = code;
    f.times = times;
    return f;
}

// A fresh captcha id from the stand-in; three clicks are valid dots.
inline QString captchaId()
{
    const auto captcha = testsupport::runTask(ApiService::instance().getCaptchaV2());
    return captcha ? QString::fromStdString((*captcha)["captchaId"].get<std::string>()) : QString();
}

// A loopback HTTP server that answers every request with one scripted JSON
// body, for answers the stand-in never gives (a refusal with "msg" only).
// Install scriptedApi() to point an ApiService in test mode at it.
class ScriptedHttpServer : public QObject
{
public:
    explicit ScriptedHttpServer(nlohmann::json body)
        : m_body(std::move(body))
    {
        m_server.listen(QHostAddress::LocalHost, 0);
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* s = m_server.nextPendingConnection()) {
                connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
                connect(s, &QTcpSocket::readyRead, s, [this, s] { onData(s); });
            }
        });
    }
    QString baseUrl() const { return QStringLiteral("http://127.0.0.1:%1").arg(m_server.serverPort()); }
    QStringList paths;

    // An ApiService in test mode whose test address is this server.
    std::unique_ptr<ApiService> scriptedApi() const
    {
        ApiService::Options o;
        o.productionBaseUrl = QStringLiteral("https://127.0.0.1:9");
        o.testBaseUrl = baseUrl();
        auto api = std::make_unique<ApiService>(o);
        api->init();
        api->switchBaseUrl(true);
        return api;
    }

private:
    void onData(QTcpSocket* s)
    {
        QByteArray& buf = m_buffers[s];
        buf += s->readAll();
        const int end = buf.indexOf("\r\n\r\n");
        if (end < 0)
            return;
        qsizetype length = 0;
        for (const QByteArray& line : buf.left(end).split('\n'))
            if (line.toLower().startsWith("content-length:"))
                length = line.mid(15).trimmed().toLongLong();
        if (buf.size() < end + 4 + length)
            return;
        paths << QString::fromLatin1(buf.left(buf.indexOf("\r\n")).split(' ').value(1));
        m_buffers.remove(s);
        const QByteArray body = QByteArray::fromStdString(m_body.dump());
        s->write("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nConnection: close\r\nContent-Length: "
            + QByteArray::number(body.size()) + "\r\n\r\n" + body);
        s->disconnectFromHost();
    }

    nlohmann::json m_body;
    QTcpServer m_server;
    QHash<QTcpSocket*, QByteArray> m_buffers;
};

inline nlohmann::json threeDots()
{
    return nlohmann::json::parse("[[10,20],[30,40],[50,60]]");
}

}
