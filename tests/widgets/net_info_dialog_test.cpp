/*
 * Opens the network info dialog for two simulated devices, one on Wi-Fi and one on LTE, and checks
 * what it shows, copies and refuses to do. Replies reach the dialog by two paths: the simulator
 * answers a click on refresh, or a test puts a map straight onto the device's parameter stream.
 * Since replies arrive asynchronously, the tests wait on the dialog's own state before they read
 * its fields.
 */
#include "platform/registry.h"
#include "services/mqtt_message_service.h"
#include "services/storage_service.h"
#include "support/coro.h"
#include "support/live_peers.h"
#include "support/toast_recorder.h"
#include "translations/app_translations.h"
#include "widgets/net_info_dialog.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QDateTime>
#include <QPushButton>
#include <QTest>

namespace net_info_dialog_test
{

using testsupport::runTask;
using testsupport::waitUntil;

namespace
{

const QString kPhone = "13800000001";
const QString kWifi = "D4A1000001";
const QString kLte = "D5B1000001";

// The account's broker connection and the device simulator playing its devices.
class NetInfoDialogTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The registry is process-wide, so it is cleared before the peers start and again after
        // each test; otherwise one test's entries would reach the next.
        Registry::resetInstance();
        testsupport::LivePeers::Options o;
        o.phone = kPhone;
        o.fakeService = true;
        o.devices = { kWifi, kLte };
        o.simulatorRate = 0.2;
        // A fatal failure in SetUp makes gtest skip the test body, so no test runs without its
        // peers.
        ASSERT_TRUE(peers.start(o)) << peers.error();
    }
    void TearDown() override { Registry::resetInstance(); }
    std::unique_ptr<NetInfoDialog> open(const QString& id, const QString& type)
    {
        auto d = std::make_unique<NetInfoDialog>(id, "Bench " + id, type, &peers.mqtt());
        d->show();
        EXPECT_TRUE(waitUntil([&] { return !d->isLoading(); })); // the stand-in has no stored report
        return d;
    }
    // Refreshes until the device has answered: its subscription may still be on its way.
    bool refreshUntilAnswered(NetInfoDialog& d)
    {
        // A click during a running refresh does nothing, so each round waits for the dialog to
        // leave that state before clicking again. With no answer at all, the five rounds of up to
        // 1.5 s and 5 s end after about 32.5 s at most.
        for (int attempt = 0; attempt < 5; ++attempt) {
            QTest::mouseClick(d.refreshButton(), Qt::LeftButton);
            if (waitUntil([&] { return d.hasData(); }, std::chrono::milliseconds(1500)))
                return true;
            waitUntil([&] { return !d.isRefreshing(); }, std::chrono::seconds(5));
        }
        return false;
    }

    // Each test's dialog is a local that uses this connection, so it is destroyed before the
    // fixture's members are.
    testsupport::LivePeers peers;
    testsupport::ToastRecorder toasts;
};

TEST_F(NetInfoDialogTest, AWifiDeviceAnswersTheRefreshAndTheCopyHasFiveLines)
{
    auto d = open(kWifi, "wifi");
    EXPECT_EQ(d->titleText(), QString("MAC IP"));
    EXPECT_FALSE(d->hasData());
    EXPECT_FALSE(d->copyButton()->isEnabled());

    ASSERT_TRUE(refreshUntilAnswered(*d));
    EXPECT_FALSE(d->isRefreshing());
    EXPECT_EQ(d->mac(), QString("AA:BB:CC:00:00:01"));
    EXPECT_EQ(d->ip(), QString("192.168.1.11"));
    EXPECT_EQ(QDateTime::fromString(d->updateTime(), "yyyy-MM-dd HH:mm:ss").isValid(), true);
    EXPECT_TRUE(d->copyButton()->isEnabled());
    ASSERT_EQ(d->rows().size(), 3);
    EXPECT_EQ(d->rows()[1], qMakePair(tr_("mac_address"), QString("AA:BB:CC:00:00:01")));

    QTest::mouseClick(d->copyButton(), Qt::LeftButton);
    const QStringList lines = QApplication::clipboard()->text().split('\n');
    ASSERT_EQ(lines.size(), 5);
    EXPECT_EQ(lines[1], tr_("device_id") + ": " + kWifi);
    EXPECT_EQ(lines[3], tr_("mac_address") + ": AA:BB:CC:00:00:01");
    EXPECT_EQ(toasts.texts(), QStringList { tr_("record_copied") });
}

TEST_F(NetInfoDialogTest, AnLteDeviceShowsItsPhoneRow)
{
    auto d = open(kLte, "lte4g");
    EXPECT_EQ(d->titleText(), QString("IMEI ICCID"));
    ASSERT_TRUE(refreshUntilAnswered(*d));
    EXPECT_FALSE(d->imei().isEmpty());
    EXPECT_FALSE(d->iccid().isEmpty());
    // The phone number is the fourth and last row, which makes the copied text 4 + 2 = 6 lines.
    ASSERT_EQ(d->rows().size(), 4);
    EXPECT_EQ(d->rows()[3].first, tr_("phone_number"));
    EXPECT_EQ(d->_copyText().split('\n').size(), 6);
}

TEST_F(NetInfoDialogTest, ASilentDeviceFreesTheRefreshAfterTheTimeOut)
{
    // The device is silenced before the dialog opens, so no reply can end the refresh early and
    // only the time-out is left to do it.
    ASSERT_TRUE(peers.simulator().control(("silent " + kWifi + " on").toUtf8()))
        << peers.simulator().output().toStdString();
    auto d = open(kWifi, "wifi");
    QTest::mouseClick(d->refreshButton(), Qt::LeftButton);
    EXPECT_TRUE(d->isRefreshing());
    EXPECT_FALSE(d->refreshButton()->isVisible());
    // The slot is called directly because the button is hidden during a refresh and cannot be
    // clicked.
    d->_onRefresh(); // pressed again before the reply or the time-out: nothing more happens
    EXPECT_TRUE(d->isRefreshing());
    ASSERT_TRUE(waitUntil([&] { return !d->isRefreshing(); }, std::chrono::seconds(6)));
    EXPECT_TRUE(d->refreshButton()->isEnabled());
    EXPECT_FALSE(d->hasData()); // the values stay as they were
}

TEST_F(NetInfoDialogTest, AReplyOfTheOtherKindFillsTheOtherFieldsAndAMissingPhoneLeavesNoRow)
{
    auto d = open(kLte, "lte4g");
    peers.mqtt().getParameterStream(kLte)->add({ { "type", "netInfo" }, { "netType", "wifi" },
        { "mac", "11:22" }, { "ip", "10.0.0.2" }, { "time", QDateTime::currentDateTime() } });
    // The wait is on the MAC, not on hasData(), which stays false here because a Wi-Fi reply does
    // not complete an LTE dialog.
    ASSERT_TRUE(waitUntil([&] { return !d->mac().isEmpty(); }));
    EXPECT_FALSE(d->hasData()); // it keeps showing the rows of its own type
    // This reply has no phone number, so three rows remain instead of four, and its time is a text
    // that is no date, so the update time stays empty.
    peers.mqtt().getParameterStream(kLte)->add({ { "type", "netInfo" }, { "netType", "lte4g" },
        { "imei", "8600" }, { "iccid", "8986" }, { "time", "not a time" } });
    ASSERT_TRUE(waitUntil([&] { return d->hasData(); }));
    EXPECT_EQ(d->updateTime(), QString());
    EXPECT_EQ(d->rows().size(), 3);
    const QStringList lines = d->_copyText().split('\n');
    EXPECT_EQ(lines.size(), 5);
    EXPECT_EQ(lines[3], QString("IMEI: 8600"));

    // Closing does not destroy the dialog, which the unique_ptr still owns, so its IMEI can be
    // read afterwards.
    d->reject();
    // The stream delivers later, to every listener at once: a listener of the
    // test's own tells when the dialog had its chance.
    int delivered = 0;
    Subscription probe
        = peers.mqtt().getParameterStream(kLte)->listen([&](const QVariantMap&) { ++delivered; });
    peers.mqtt().getParameterStream(kLte)->add(
        { { "type", "netInfo" }, { "netType", "lte4g" }, { "imei", "changed" } });
    ASSERT_TRUE(waitUntil([&] { return delivered == 1; }));
    EXPECT_EQ(d->imei(), QString("8600")); // closed: nothing changes
}

TEST_F(NetInfoDialogTest, AnIdOfNeitherConnectionKindShowsAsWifi)
{
    QWidget page;
    // No connection type is passed here, unlike in open(), so the title shows which kind was
    // worked out from the id.
    NetInfoDialog* d = showNetInfoDialog(&page, "D4X0000001", "x", &peers.mqtt());
    EXPECT_EQ(d->titleText(), QString("MAC IP"));
    NetInfoDialog* lte = showNetInfoDialog(&page, kLte, "y", &peers.mqtt());
    EXPECT_EQ(lte->titleText(), QString("IMEI ICCID"));
}

}

} // namespace net_info_dialog_test
