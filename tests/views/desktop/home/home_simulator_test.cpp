// Home cards fed by real measurement frames: the device simulator plays every
// device of the seeded account on a real broker, the registry decodes its
// frames, and each family's card shows the values of the simulator's first
// measurement (sample 1 of each simulated wave, so the texts are fixed).
#include "home_env.h"

#include "views/desktop/home/device_card_desktop.h"

#include "support/live_peers.h"

#include <QRegularExpression>

namespace home_simulator_test
{

using namespace hometest;
using testsupport::runTask;
using testsupport::waitUntil;

namespace
{

// Device-topic subscriptions the broker logged.
int deviceSubscriptions(const QString& log)
{
    static const QRegularExpression topic(
        QStringLiteral("^\\d+: \\tdevice_txd/\\S+ \\(QoS \\d\\)$"), QRegularExpression::MultilineOption);
    int n = 0;
    for (auto it = topic.globalMatch(log); it.hasNext(); it.next())
        ++n;
    return n;
}

class HomeSimulator : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Registry::resetInstance();
        AppTranslations::setLocale(QLocale(QStringLiteral("en_US")));
        // The device registry connects the broker service for the account's devices.
        testsupport::LivePeers::Options o;
        o.phone = kPhone;
        o.fakeService = true;
        o.connect = false;
        ASSERT_TRUE(peers.start(o)) << peers.error();
        mqtt = &peers.mqtt();
        Registry::instance().put(std::make_unique<HomeController>());
        Registry::instance().put(std::make_unique<GroupController>());
        devices = Registry::instance().put(std::make_unique<DeviceController>());
        ASSERT_TRUE(waitUntil([&] {
            return devices->getDevicesForView().size() == testsupport::demoseed::deviceCount()
                && mqtt->isConnected();
        }));
        ASSERT_TRUE(waitUntil(
            [&] { return deviceSubscriptions(peers.broker().log()) >= testsupport::demoseed::deviceCount(); },
            std::chrono::seconds(10)))
            << peers.broker().log().toStdString();
        // Measurements only when asked for: each device's first frame is its sample 1.
        ASSERT_TRUE(peers.startSimulator(0.001)) << peers.error();
    }
    void TearDown() override { Registry::resetInstance(); }

    testsupport::LivePeers peers;
    testsupport::ToastRecorder toasts;
    MqttMessageService* mqtt = nullptr;
    DeviceController* devices = nullptr;
};

struct LiveCase {
    const char* id;
    QStringList expected; // fragments of the card's value section, in order
};

// True when every fragment occurs in the text, in order.
bool inOrder(const QString& text, const QStringList& fragments)
{
    int from = 0;
    for (const QString& f : fragments) {
        const int at = text.indexOf(f, from);
        if (at < 0)
            return false;
        from = at + int(f.size());
    }
    return true;
}

} // namespace

TEST_F(HomeSimulator, EveryFamilysCardShowsTheSimulatorsFirstMeasurement)
{
    // Sample 1 of each simulated wave (offset + amplitude * sin(2π / period)),
    // as the card writes it; every text differs from the seeded account's
    // cached readings, so a match can only come from the simulator's frames.
    // The H5 reports its function (0, multimeter) and battery in its hardware report.
    const LiveCase cases[] = {
        { "H4A1000001", { "3.4040 V", "80%" } }, // gear 1; battery 80 %
        { "H5A1000001", { "3.4040 V", "80%" } }, // multimeter function, gear 1
        { "G4A1000001", { "5.0 V", "10.0 mA" } },
        { "D3A1000001", { "24.05 V", "Voltage" } },
        { "D4A1000001", { "12.02 V", "153.1 mA", "1.538 A" } },
        { "D5B1000001", { "12.02 V", "153.1 mA", "1.538 A" } },
        { "D6A1000001", { "12.02 V", "153.1 mA", "1.538 A" } },
        { "D7A1000001",
            { "Ch1", "12.03 V", "1.555 A", "18.70 W", "Ch2", "24.03 V", "-0.744 A", "-17.87 W" } },
        { "D8B1000001", { "52.8 V", "-1.2 A", "26.5 °C", "Temp1", "Disconnected", "Temp2" } },
        { "D9A1000001", { "2.552 V", "51.04 MPa", "转换值" } },
        { "A3A1000001", { "230.3 V" } },
        { "A6A1000001", { "230.3 V", "2.070 A", "452.8 W", "1.501 kWh", "50.01 Hz" } },
        { "A7B1000001", { "230.3 V", "2.070 A", "452.8 W", "1.501 kWh", "50.01 Hz" } },
        { "A8A1000001",
            { "A", "230.2 V", "3.041 A", "662.0 W", "1.986 kW", "B", "230.1 V", "3.037 A", "50.01 Hz", "C",
                "230.1 V", "3.034 A" } },
        { "A9A1000001",
            { "A", "230.2 V", "3.041 A", "662.0 W", "1.986 kW", "B", "230.1 V", "3.037 A", "50.01 Hz", "C",
                "230.1 V", "3.034 A" } },
        { "E5A1000001", { "24.5 ℃", "Temp1", "31.3 ℃", "Temp2" } },
        { "E6A1000001", { "22.9 ℃", "Temp", "45.2 %", "Humidity" } },
    };
    QWidget host;
    std::vector<std::unique_ptr<DeviceCardDesktop>> cards;
    for (const auto& c : cases)
        cards.push_back(std::make_unique<DeviceCardDesktop>(devices->getDeviceRx(c.id)->value(),
            PageServices::fromRegistry(), std::function<void()> {}, &host));
    host.show();
    for (const auto& c : cases)
        ASSERT_TRUE(peers.simulator().control("measure " + QByteArray(c.id))) << c.id;
    for (size_t i = 0; i < std::size(cases); ++i) {
        const LiveCase& c = cases[i];
        DeviceCardDesktop& card = *cards[i];
        const bool shown
            = waitUntil([&] { return inOrder(card.section().text(), c.expected); }, std::chrono::seconds(10));
        EXPECT_TRUE(shown) << c.id << ": " << card.section().text().toStdString();
    }
}

} // namespace home_simulator_test
