#pragma once

#include <QString>

#include <memory>

namespace testsupport
{
class BrokerFixture;
class FakeServiceFixture;
class SimulatorProcess;
class TempStorage;
}

// The peers the application talks to, all private to this process and on
// loopback: a preference and credential store of its own (test mode on), the
// service stand-in with the demo seed, the web host's stand-in serving the
// carousel and splash images over HTTPS (as the real web host does only), a
// Mosquitto broker with the seed's accounts and the device simulator
// publishing the seed's devices. While started, the process's web host is that
// stand-in, its certificate trusted for it alone (CORVANE_WEB_HOST,
// CORVANE_WEB_CA_FILE). Everything it starts is stopped by the destructor.
class DemoStack
{
public:
    explicit DemoStack(QString seedFile);
    ~DemoStack();

    // Starts every peer; false with error() filled when one did not come up.
    bool start();
    QString error() const { return m_error; }

    int brokerPort() const;
    int servicePort() const;
    // The seed's first account (the one with every model code).
    QString phone() const { return m_phone; }
    QString password() const { return m_password; }
    // One control line to the device simulator (see tools/device_simulator/main.cpp).
    bool simulatorControl(const QString& line);
    // The first account's WeChat binding state as the service reports it.
    void setWechatBind(int state);

private:
    QString m_seedFile;
    QString m_error;
    QString m_phone;
    QString m_password;
    std::unique_ptr<testsupport::TempStorage> m_storage;
    std::unique_ptr<testsupport::FakeServiceFixture> m_service;
    std::unique_ptr<testsupport::FakeServiceFixture> m_webHost;
    std::unique_ptr<testsupport::BrokerFixture> m_broker;
    std::unique_ptr<testsupport::SimulatorProcess> m_simulator;
};
