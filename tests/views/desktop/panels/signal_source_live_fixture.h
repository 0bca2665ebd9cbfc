#pragma once

#include "platform/registry.h"
#include "support/live_peers.h"
#include "support/toast_recorder.h"
#include "translations/app_translations.h"

#include <QByteArray>
#include <QList>
#include <QLocale>
#include <QString>

#include <gtest/gtest.h>

#include <optional>

namespace paneltest
{

// One device that speaks the signal-source (or PWM) commands, behind a real
// broker: a device client that records what reaches it, or the simulator.
// English texts, a fresh Registry per test, toasts recorded.
class SignalSourceLiveTest : public ::testing::Test
{
protected:
    explicit SignalSourceLiveTest(QString deviceId)
        : m_deviceId(std::move(deviceId))
    {
    }
    void SetUp() override
    {
        Registry::resetInstance();
        AppTranslations::setLocale(QLocale(QStringLiteral("en_US")));
    }
    void TearDown() override { Registry::resetInstance(); }

    bool startPeers(std::optional<double> simulatorRate = {})
    {
        testsupport::LivePeers::Options o;
        o.devices = { m_deviceId };
        o.deviceClient = !simulatorRate;
        o.simulatorRate = simulatorRate;
        if (!peers.start(o)) {
            ADD_FAILURE() << peers.error();
            return false;
        }
        return true;
    }
    // The frames of this command that reached the device, everything sent so far included.
    QList<QByteArray> framesOf(int command)
    {
        QList<QByteArray> out;
        for (const auto& c : peers.settledCommandsTo(m_deviceId))
            if (c.code == command)
                out << c.payload;
        return out;
    }
    // The codes of every command that reached the device so far.
    QList<int> codesSent()
    {
        QList<int> out;
        for (const auto& c : peers.settledCommandsTo(m_deviceId))
            out << c.code;
        return out;
    }

    testsupport::LivePeers peers;
    testsupport::ToastRecorder toasts;

private:
    QString m_deviceId;
};

}
