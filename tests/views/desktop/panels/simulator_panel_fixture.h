#pragma once

#include "platform/registry.h"
#include "support/coro.h"
#include "support/live_peers.h"
#include "support/toast_recorder.h"
#include "translations/app_translations.h"

#include <QByteArray>
#include <QList>
#include <QLocale>
#include <QString>

#include <gtest/gtest.h>

#include <chrono>

namespace paneltest
{

// One device played by the simulator behind a real broker, and a plain client
// on its command topic that sees what the page sends. English texts, a fresh
// Registry per test, toasts recorded.
class SimulatorPanelTest : public ::testing::Test
{
protected:
    explicit SimulatorPanelTest(QString deviceId, double framesPerSecond = 20)
        : m_id(std::move(deviceId))
        , m_rate(framesPerSecond)
    {
    }
    void SetUp() override
    {
        Registry::resetInstance();
        AppTranslations::setLocale(QLocale(QStringLiteral("en_US")));
        testsupport::LivePeers::Options o;
        o.devices = { m_id };
        o.deviceClient = true;
        o.simulatorRate = m_rate;
        ASSERT_TRUE(peers.start(o)) << peers.error();
    }
    void TearDown() override { Registry::resetInstance(); }

    bool toastShown(const QString& text, std::chrono::milliseconds bound = std::chrono::seconds(8))
    {
        return testsupport::waitUntil([&] { return toasts.texts().contains(text); }, bound);
    }
    // The payloads of the commands with this code the device was sent.
    QList<QByteArray> sent(int code) const { return peers.payloadsTo(m_id, code); }
    // Everything sent before now has reached the device.
    bool drained() { return peers.settle(m_id); }
    // Once the simulator has applied the line.
    bool control(const QByteArray& line) { return simulator.control(line); }

    const QString m_id;
    const double m_rate;
    testsupport::ToastRecorder toasts;
    testsupport::LivePeers peers;
    testsupport::SimulatorProcess& simulator = peers.simulator();
};

}
