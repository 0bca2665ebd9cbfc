/*
 * Runs the Wi-Fi configuration and offline storage tools against a fake Bluetooth client, through
 * searching, connecting, disconnecting and release. Both tools share that client and one toast
 * recorder, so tests check what the user is told along with counts of scans, connects and
 * disconnects. Searches end by a short timer and are waited for, while held connects and
 * disconnects finish when the test says so, which lets it look at the state in between. The last
 * test uses the real client and is skipped where an adapter is present.
 */
#include "controllers/tools/offline_storage_controller.h"
#include "controllers/tools/wifi_configuration_controller.h"
#include "platform/fake_ble_client.h"
#include "support/coro.h"
#include "support/toast_recorder.h"
#include "translations/app_translations.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QPointer>

#include <chrono>

using namespace std::chrono_literals;

namespace ble_tool_controllers_test
{
namespace
{

using Kind = ToastUtil::Kind;
using Toast = QPair<ToastUtil::Kind, QString>;

const BleDevice kAlpha { "AA:00:00:00:00:01", "Alpha" };
const BleDevice kBeta { "AA:00:00:00:00:02", "Beta" };
const BleDevice kGamma { "AA:00:00:00:00:03", "Gamma" };

class BleTools : public ::testing::Test
{
protected:
    void SetUp() override
    {
        AppTranslations::setLocale(QLocale(QStringLiteral("en_US")));
        // A search lasts as long as its scan window, so a short one keeps the tests quick; the 5s
        // limits on the waits are only upper bounds.
        wifi.setScanWindowMs(30);
        offline.setScanWindowMs(30);
    }
    void TearDown() override { AppTranslations::setLocale(std::nullopt); }

    // A search to its end (the scan window closes).
    static void search(BleToolController& c)
    {
        // A failed ASSERT leaves only this helper, not the calling test, which goes on with its
        // own checks.
        c.startFind();
        ASSERT_TRUE(testsupport::waitUntil([&] { return !c.isSearching(); }, 5s));
    }
    // Searches, connects to the first row and forgets the toasts so far.
    void connectFirst(BleToolController& c)
    {
        // Row 0 is Alpha, so tests that call this expect Alpha as the connected device and can use
        // Beta as one that was found but not connected.
        ble.results = { kAlpha, kBeta };
        search(c);
        c.onConnectDevice(0);
        ASSERT_TRUE(testsupport::waitUntil([&] { return c.isConnected(); }, 5s));
        toasts.toasts.clear();
    }

    testsupport::ToastRecorder toasts;
    // Declared before the two tools that hold its address, so it is built before them and
    // destroyed after them.
    FakeBleClient ble;
    WifiConfigurationController wifi { &ble };
    OfflineStorageController offline { &ble };
};

TEST_F(BleTools, EachToolScansForItsOwnService)
{
    search(wifi);
    search(offline);
    ASSERT_EQ(ble.filters.size(), 2);
    EXPECT_EQ(ble.filters.at(0), QList<QUuid>({ BleClient::uuid16(0xFF10) }));
    EXPECT_EQ(ble.filters.at(1), QList<QUuid>({ BleClient::uuid16(0xFFF0) }));
    // A 16-bit id fills the low half of the first group of the Bluetooth base UUID: 0xFFF0 becomes
    // 0000fff0, and the remaining groups are fixed.
    EXPECT_EQ(
        BleClient::uuid16(0xFFF0).toString(QUuid::WithoutBraces), "0000fff0-0000-1000-8000-00805f9b34fb");
    EXPECT_EQ(ble.stops, 2) << "each scan is stopped when its window closes";
}

TEST_F(BleTools, AnAdapterThatIsOffEndsTheSearchAtOnce)
{
    ble.adapter = BleClient::AdapterState::Off;
    ble.results = { kAlpha };
    // The casts give both elements one type, which a braced list in a range-for needs.
    for (BleToolController* c :
        { static_cast<BleToolController*>(&wifi), static_cast<BleToolController*>(&offline) }) {
        toasts.toasts.clear();
        c->startFind();
        EXPECT_FALSE(c->isSearching());
        EXPECT_FALSE(c->isScanning());
        EXPECT_TRUE(c->deviceNames().isEmpty());
        EXPECT_EQ(toasts.toasts, QList<Toast>({ { Kind::Error, "Please turn on Bluetooth first" } }));
    }
    EXPECT_EQ(ble.scans, 0);
}

TEST_F(BleTools, ASearchThatFailsSaysWhyInEachToolsWords)
{
    // Two ways to fail: the adapter is on but the scan does not start, or there is no adapter. The
    // Wi-Fi tool's prefix is Chinese even with en_US applied, while the offline tool's is English.
    const struct {
        BleClient::AdapterState adapter;
        const char* startError;
        const char* wifiToast;
        const char* offlineToast;
    } cases[] = {
        { BleClient::AdapterState::On, "scan refused", "搜索设备失败: scan refused",
            "Search device failed: scan refused" },
        { BleClient::AdapterState::Unavailable, "", "搜索设备失败: no Bluetooth adapter",
            "Search device failed: no Bluetooth adapter" },
    };
    for (const auto& k : cases) {
        ble.adapter = k.adapter;
        ble.scanStartError = QString::fromLatin1(k.startError);
        toasts.toasts.clear();
        wifi.startFind();
        offline.startFind();
        EXPECT_FALSE(wifi.isSearching());
        EXPECT_FALSE(offline.isSearching());
        EXPECT_FALSE(offline.isScanning()) << "cleared on every way out of a search";
        EXPECT_EQ(toasts.toasts,
            QList<Toast>(
                { { Kind::Error, QString::fromUtf8(k.wifiToast) }, { Kind::Error, k.offlineToast } }));
    }
}

TEST_F(BleTools, AnErrorOnTheResultStreamIsOnlyLogged)
{
    ble.results = { kAlpha };
    // Unlike scanStartError, this error arrives once the scan is running, so the device found is
    // kept and no toast appears.
    ble.scanStreamError = "radio hiccup";
    search(wifi);
    EXPECT_EQ(wifi.deviceNames(), QStringList({ "Alpha" }));
    EXPECT_TRUE(toasts.toasts.isEmpty());
}

TEST_F(BleTools, EverySearchStartsFromAnEmptyList)
{
    ble.results = { kAlpha, kBeta };
    search(offline);
    EXPECT_EQ(offline.deviceNames(), QStringList({ "Alpha", "Beta" }));
    EXPECT_EQ(offline.rowTitles(), QStringList({ "TARN-Alpha", "TARN-Beta" }));
    ble.results = { kGamma };
    offline.startFind();
    // Checked without waiting: the old rows must be gone as soon as startFind() returns, not when
    // Gamma arrives.
    EXPECT_TRUE(offline.deviceNames().isEmpty()) << "emptied before the scan answers";
    EXPECT_TRUE(offline.isScanning());
    ASSERT_TRUE(testsupport::waitUntil([&] { return !offline.isSearching(); }, 5s));
    EXPECT_EQ(offline.devices(), QList<BleDevice>({ kGamma }));
    EXPECT_TRUE(toasts.toasts.isEmpty());
}

TEST_F(BleTools, ASearchThatFindsNothingSaysSoOnlyOnTheOfflinePage)
{
    search(wifi);
    EXPECT_TRUE(toasts.toasts.isEmpty());
    search(offline);
    EXPECT_EQ(toasts.toasts, QList<Toast>({ { Kind::Info, "No offline storage device found" } }));
}

TEST_F(BleTools, ASecondSearchWhileOneRunsIsRefused)
{
    // Nothing is waited for between the two calls, so the second meets a search that is still
    // running and starts no scan of its own.
    offline.startFind();
    offline.startFind();
    EXPECT_EQ(ble.scans, 1);
    ASSERT_TRUE(testsupport::waitUntil([&] { return !offline.isSearching(); }, 5s));
}

TEST_F(BleTools, ConnectedToolsRefuseSearchesAndFurtherConnects)
{
    connectFirst(wifi);
    EXPECT_EQ(wifi.connectedDeviceName(), "Alpha");
    wifi.startFind();
    EXPECT_FALSE(wifi.isSearching()) << "no dialog opens";
    // Row 1 is a valid row, Beta, so only the existing connection can be the reason for the
    // refusal. Both counts stay at the 1 left by connectFirst().
    wifi.onConnectDevice(1);
    EXPECT_EQ(ble.scans, 1);
    EXPECT_EQ(ble.connects, 1);
    EXPECT_EQ(wifi.deviceNames(), QStringList({ "Alpha", "Beta" }));
    EXPECT_TRUE(toasts.toasts.isEmpty());
}

TEST_F(BleTools, ARowIndexOutsideTheListConnectsNothing)
{
    ble.results = { kAlpha };
    search(wifi);
    // With one row only index 0 is valid; 1 is the first index past the end.
    for (int index : { -1, 1, 7 })
        wifi.onConnectDevice(index);
    EXPECT_EQ(ble.connects, 0);
}

TEST_F(BleTools, AFailedConnectionSaysWhyAndStaysNotConnected)
{
    ble.results = { kAlpha };
    ble.connectError = "link refused";
    search(offline);
    // The wait below ends at the first toast, so an earlier one would end it before the connection
    // has failed.
    toasts.toasts.clear();
    offline.onConnectDevice(0);
    ASSERT_TRUE(testsupport::waitUntil([&] { return !toasts.toasts.isEmpty(); }, 5s));
    EXPECT_FALSE(offline.isConnected());
    EXPECT_EQ(toasts.toasts, QList<Toast>({ { Kind::Error, "Connection failed: link refused" } }));
}

TEST_F(BleTools, WifiChecksRunInTheirOrder)
{
    // The name is empty and nothing is connected, so the toast shows which check comes first: the
    // connection.
    wifi.setWifiName("");
    wifi.setWifiConfig();
    wifi.getWifiConfig();
    EXPECT_EQ(toasts.toasts,
        QList<Toast>({ { Kind::Info, "Please connect Bluetooth device first" },
            { Kind::Info, "Please connect Bluetooth device first" } }));
    connectFirst(wifi);
    // The characteristic error is the check after the name, so seeing it means the name was
    // accepted.
    const struct {
        const char* name;
        Toast toast;
    } cases[] = {
        { "", { Kind::Info, "Please enter WIFI name" } },
        { "   ", { Kind::Error, "TX characteristic not found" } }, // blanks are a name
        { "office", { Kind::Error, "TX characteristic not found" } },
    };
    for (const auto& k : cases) {
        toasts.toasts.clear();
        wifi.setWifiName(k.name);
        wifi.setWifiConfig();
        EXPECT_EQ(toasts.toasts, QList<Toast>({ k.toast })) << k.name;
    }
    toasts.toasts.clear();
    // Reading the configuration needs no name: with an empty one it still gets as far as the
    // characteristic check.
    wifi.setWifiName("");
    wifi.getWifiConfig();
    EXPECT_EQ(toasts.toasts, QList<Toast>({ { Kind::Error, "TX characteristic not found" } }));
}

TEST_F(BleTools, OfflineOperationsCheckTheConnectionThenTheirCharacteristic)
{
    using Op = void (OfflineStorageController::*)();
    // Member pointers let one table drive the four operations, first without a connection and then
    // with one. The first two share a characteristic, as do the last two.
    const struct {
        Op op;
        const char* missing;
    } cases[] = {
        { &OfflineStorageController::queryDeviceTime, "Calibration characteristic not found" },
        { &OfflineStorageController::calibrateDeviceTime, "Calibration characteristic not found" },
        { &OfflineStorageController::queryInterval, "Interval characteristic not found" },
        { &OfflineStorageController::setStorageInterval, "Interval characteristic not found" },
    };
    for (const auto& k : cases) {
        toasts.toasts.clear();
        (offline.*k.op)();
        EXPECT_EQ(toasts.toasts, QList<Toast>({ { Kind::Info, "Please connect Bluetooth device first" } }));
    }
    connectFirst(offline);
    for (const auto& k : cases) {
        toasts.toasts.clear();
        (offline.*k.op)();
        EXPECT_EQ(toasts.toasts, QList<Toast>({ { Kind::Error, k.missing } }));
        // An operation that stops at the missing characteristic must leave no busy flag set.
        EXPECT_FALSE(offline.isQueryingTime() || offline.isCalibrating() || offline.isQueryingInterval()
            || offline.isSettingInterval());
    }
}

TEST_F(BleTools, DisconnectingWhileNotConnectedDoesNothing)
{
    wifi.disconnect();
    offline.disconnect();
    EXPECT_EQ(ble.disconnects, 0);
    EXPECT_TRUE(toasts.toasts.isEmpty());
}

TEST_F(BleTools, AFailedDisconnectIsOnlyLoggedAndKeepsTheConnection)
{
    connectFirst(wifi);
    // The device refuses to disconnect, so the tool must clear its disconnecting state but keep
    // the connection and its name.
    ble.disconnectError = "busy";
    wifi.disconnect();
    ASSERT_TRUE(testsupport::waitUntil([&] { return !wifi.isDisconnecting(); }, 5s));
    EXPECT_TRUE(wifi.isConnected());
    EXPECT_EQ(wifi.connectedDeviceName(), "Alpha");
    EXPECT_TRUE(toasts.toasts.isEmpty());
}

TEST_F(BleTools, ASecondDisconnectJoinsTheFirstAndOneToastFollows)
{
    connectFirst(offline);
    // Held disconnects stay open until finishDisconnects(), so the second call is made while the
    // first is still running.
    ble.holdDisconnects = true;
    offline.disconnect();
    offline.disconnect();
    EXPECT_EQ(ble.disconnects, 1);
    EXPECT_TRUE(offline.isConnected()) << "connected until the device answers";
    ble.finishDisconnects();
    EXPECT_FALSE(offline.isConnected());
    // Ending the connection also puts the time and interval texts back to their values for nothing
    // known.
    EXPECT_EQ(offline.deviceTimeText(), "Not calibrated");
    EXPECT_EQ(offline.intervalText(), "--");
    EXPECT_EQ(toasts.toasts, QList<Toast>({ { Kind::Info, "Bluetooth disconnected" } }));
}

TEST_F(BleTools, ALinkThatDropsEndsTheConnectionAsADisconnectDoes)
{
    connectFirst(wifi);
    // Beta was in the search results but is not the connected device, so losing its link must
    // change nothing.
    ble.dropLink(kBeta.id); // another device's link: not ours
    EXPECT_TRUE(wifi.isConnected());
    ble.dropLink(kAlpha.id);
    EXPECT_FALSE(wifi.isConnected());
    EXPECT_EQ(wifi.connectedDeviceName(), "");
    EXPECT_EQ(toasts.toasts, QList<Toast>({ { Kind::Info, "Bluetooth disconnected" } }));
    // Free again: a new search runs.
    search(wifi);
    // One scan from connectFirst() and one from the search just made.
    EXPECT_EQ(ble.scans, 2);
}

TEST_F(BleTools, AToolReleasedWhileConnectedLivesUntilItsDisconnectEnds)
{
    // A tool of its own is needed here because release() takes ownership, which the fixture's
    // members cannot give up.
    auto owned = std::make_unique<OfflineStorageController>(&ble);
    owned->setScanWindowMs(30);
    connectFirst(*owned);
    // QPointer becomes null when the object is deleted, so it shows the tool's lifetime without
    // owning it.
    QPointer<BleToolController> watch(owned.get());
    ble.holdDisconnects = true;
    BleToolController::release(std::move(owned));
    // Carries out any deletion already queued with deleteLater(). The tool would be gone after
    // this if release() had queued it before the disconnect ended.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(watch) << "kept while its disconnect runs";
    EXPECT_EQ(ble.disconnects, 1);
    ble.finishDisconnects();
    EXPECT_EQ(toasts.toasts, QList<Toast>({ { Kind::Info, "Bluetooth disconnected" } }));
    // Deletion is again only queued when the disconnect ends, so it has to be flushed before the
    // pointer can be null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(watch.isNull()) << "released once the disconnect has ended";
}

TEST_F(BleTools, ALinkThatComesUpAfterItsToolWentIsLetGo)
{
    auto owned = std::make_unique<WifiConfigurationController>(&ble);
    owned->setScanWindowMs(30);
    ble.results = { kAlpha };
    search(*owned);
    // The connect is still open when the tool is released. Once finishConnects() brings the link
    // up nobody is left to use it, and the single disconnect shows that it is closed.
    ble.holdConnects = true;
    owned->onConnectDevice(0);
    BleToolController::release(std::move(owned));
    ble.finishConnects();
    EXPECT_EQ(ble.disconnects, 1);
}

TEST_F(BleTools, OfflineTextsShowTheirValuesWithUnitAndLeadingZeros)
{
    const QDateTime march(QDate(2025, 3, 5), QTime(8, 4, 9));
    // The first argument decides before the time does: with false, even a valid time reads as not
    // calibrated. True without a time gives "--".
    EXPECT_EQ(OfflineStorageController::deviceTimeText(false, march), "Not calibrated");
    EXPECT_EQ(OfflineStorageController::deviceTimeText(true, std::nullopt), "--");
    EXPECT_EQ(OfflineStorageController::deviceTimeText(true, march), "2025-03-05 08:04:09");
    // Intervals show one decimal, so 60 becomes "60.0 s"; zero and negative values count as
    // unknown and give "--" in both languages.
    const struct {
        double seconds;
        const char* en;
        const char* zh;
    } cases[]
        = { { 60, "60.0 s", "60.0 秒" }, { 2.5, "2.5 s", "2.5 秒" }, { 0, "--", "--" }, { -3, "--", "--" } };
    for (const auto& k : cases)
        EXPECT_EQ(OfflineStorageController::intervalText(k.seconds), k.en);
    AppTranslations::setLocale(QLocale(QStringLiteral("zh_CN")));
    for (const auto& k : cases)
        EXPECT_EQ(OfflineStorageController::intervalText(k.seconds), QString::fromUtf8(k.zh));
}

TEST_F(BleTools, TheRealClientWithoutAnAdapterEndsASearchWithAToast)
{
    // Clears any instance set earlier, so instance() below and the tool built without a client
    // argument do not use the fixture's fake.
    BleClient::setInstance(nullptr);
    // The outcome depends on the machine, and only one without an adapter can show this error.
    if (BleClient::instance()->adapterState() != BleClient::AdapterState::Unavailable)
        GTEST_SKIP() << "this machine has a Bluetooth adapter";
    WifiConfigurationController real;
    EXPECT_TRUE(real.adapterUnavailable());
    real.startFind();
    EXPECT_FALSE(real.isSearching());
    ASSERT_EQ(toasts.toasts.size(), 1);
    EXPECT_EQ(toasts.toasts.first().first, Kind::Error);
    EXPECT_TRUE(toasts.toasts.first().second.startsWith(QString::fromUtf8("搜索设备失败: ")));
    // The reason comes from the real client, so the test asks only that some text follows the
    // prefix.
    EXPECT_GT(toasts.toasts.first().second.size(), QString::fromUtf8("搜索设备失败: ").size());
}

} // namespace
} // namespace ble_tool_controllers_test
