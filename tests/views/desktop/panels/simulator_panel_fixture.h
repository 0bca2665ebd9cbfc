#pragma once

#include "platform/registry.h"
#include "support/coro.h"
#include "support/live_peers.h"
#include "support/toast_recorder.h"
#include "translations/app_translations.h"
#include "widgets/panel/panel_family.h"
#include "widgets/panel/sampling_interval_sheet.h"

#include <QByteArray>
#include <QLineEdit>
#include <QList>
#include <QLocale>
#include <QString>

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <optional>
#include <vector>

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

    // One way of setting the interval on the sampling sheet: the sheet
    // opened at `opened` seconds, edited, confirmed; the bytes that must
    // reach the device and the seconds handed back once it acknowledged.
    struct SheetCase {
        const char* name;
        double opened;
        std::function<void(SamplingIntervalSheet&)> edit;
        QByteArray bytes;
        double confirmed;
    };
    // The sheet against the simulated device: every case sent, acknowledged
    // with `success` and handed back; each of `refused` typed shows the range
    // toast of a 1-6000 s sheet and sends nothing; with the device silent, the time-out, and the
    // sheet open for another attempt.
    void checkSheet(const SamplingCommand& sampling, const QString& success,
        const std::vector<SheetCase>& cases, const QStringList& refused)
    {
        for (const SheetCase& c : cases) {
            SCOPED_TRACE(c.name);
            toasts.toasts.clear();
            std::optional<double> handedBack;
            auto* sheet
                = new SamplingIntervalSheet(sampling, c.opened, m_id, [&](double s) { handedBack = s; });
            sheet->setAttribute(Qt::WA_DeleteOnClose);
            sheet->show();
            c.edit(*sheet);
            const qsizetype before = sent(sampling.command).size();
            sheet->onConfirm();
            ASSERT_TRUE(toastShown(success));
            ASSERT_TRUE(testsupport::waitUntil([&] { return sent(sampling.command).size() == before + 1; }));
            EXPECT_EQ(sent(sampling.command).last().toHex(), c.bytes.toHex());
            ASSERT_TRUE(handedBack.has_value());
            EXPECT_DOUBLE_EQ(*handedBack, c.confirmed);
        }

        SamplingIntervalSheet sheet(sampling, 1, m_id, [](double) {});
        sheet.show();
        sheet.setManualInput(true);
        const qsizetype before = sent(sampling.command).size();
        for (const QString& typed : refused) {
            toasts.toasts.clear();
            sheet.textField()->setText(typed);
            sheet.onConfirm();
            EXPECT_EQ(toasts.texts(), QStringList { "Out of range: 1-6000 seconds" }) << typed.toStdString();
            EXPECT_FALSE(sheet.isWaiting());
        }
        ASSERT_TRUE(drained());
        EXPECT_EQ(sent(sampling.command).size(), before);

        ASSERT_TRUE(control("silent " + m_id.toLatin1() + " on"));
        toasts.toasts.clear();
        sheet.textField()->setText(QStringLiteral("2"));
        sheet.onConfirm();
        EXPECT_TRUE(sheet.isWaiting());
        ASSERT_TRUE(toastShown("Set timeout, please retry"));
        EXPECT_FALSE(sheet.isWaiting());
        EXPECT_TRUE(sheet.isVisible());
    }

    const QString m_id;
    const double m_rate;
    testsupport::ToastRecorder toasts;
    testsupport::LivePeers peers;
    testsupport::SimulatorProcess& simulator = peers.simulator();
};

}
