#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <chrono>
#include <memory>

class QProcess;

namespace testsupport
{

// The device simulator as a separate process, as the devices are in real use.
//
//   SimulatorProcess sim;
//   SimulatorProcess::Options devices;
//   devices.port = broker.port();
//   devices.password = "simpw";
//   ASSERT_TRUE(sim.start(devices))
//       << sim.output().toStdString();
//   ASSERT_TRUE(sim.control("offline D4A0000001"));
//
// start() returns once the simulator printed "READY" (its subscriptions are in
// place), or false after the bound. The destructor asks it to quit and kills it
// when it does not.
class SimulatorProcess
{
public:
    struct Options {
        QString host = QStringLiteral("127.0.0.1");
        int port = 0;
        QString user = QStringLiteral("simulator");
        QString password = {};
        QString seedFile = {}; // empty: one device of every family
        double rate = 5; // measurement frames per second per device
        QStringList extraArguments = {};
    };

    SimulatorProcess();
    ~SimulatorProcess();
    SimulatorProcess(const SimulatorProcess&) = delete;
    SimulatorProcess& operator=(const SimulatorProcess&) = delete;

    bool start(const Options& options, std::chrono::milliseconds bound = std::chrono::seconds(15));
    void stop();
    bool isRunning() const;
    // One control line (see tools/device_simulator/main.cpp), e.g. "silent D4A0000001 on".
    // True once the simulator acknowledged it ("DONE <line>": its effect is in
    // place); false when it rejected the line, is not running or did not answer
    // within the bound.
    bool control(const QByteArray& line, std::chrono::milliseconds bound = std::chrono::seconds(5));
    // Everything the simulator printed so far (stdout and stderr).
    QString output();

    static QString program();

private:
    std::unique_ptr<QProcess> m_process;
    QByteArray m_output;
};

} // namespace testsupport
