#pragma once

#include <QByteArray>
#include <QString>

#include <nlohmann/json_fwd.hpp>

#include <chrono>
#include <memory>

class QProcess;

namespace testsupport
{

// The service stand-in (tools/fake_service) as a separate process on a free
// loopback port, as the demo runs it.
//
//   ServiceProcess service;
//   ASSERT_TRUE(service.start(seedFile)) << service.output().toStdString();
//   ... point the client at service.baseUrl() ...
//   nlohmann::json log = service.requests();   // its request log, over HTTP
//
// start() returns once the stand-in listens (it prints its address), or false
// after the bound. The destructor stops it (SIGTERM, then SIGKILL).
class ServiceProcess
{
public:
    ServiceProcess();
    ~ServiceProcess();
    ServiceProcess(const ServiceProcess&) = delete;
    ServiceProcess& operator=(const ServiceProcess&) = delete;

    // Empty seed file: the stand-in's built-in seed.
    bool start(const QString& seedFile = {}, std::chrono::milliseconds bound = std::chrono::seconds(10));
    void stop();
    bool isRunning() const;

    int port() const { return m_port; }
    QString baseUrl() const; // "http://127.0.0.1:<port>"
    // Everything the stand-in printed so far (stdout and stderr).
    QString output();

    // GET /__control/requests: the list of recorded requests (an empty list
    // when the stand-in did not answer within the bound).
    nlohmann::json requests(std::chrono::milliseconds bound = std::chrono::seconds(5));

    static QString program();

private:
    std::unique_ptr<QProcess> m_process;
    QByteArray m_output;
    int m_port = 0;
};

} // namespace testsupport
