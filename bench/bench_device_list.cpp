// Reading the service's device list of 10,000 devices into records, and the
// cached list back from its stored text; and a device list of 50 MB, every
// device its own, through DeviceController::refreshDevices under an open
// desktop home page (phone:0) or phone home page (phone:1), the live link on
// a closed port (broker:0) or on a real broker (broker:1), with the loop's
// lag from the shared 5 ms probe (lag_max_ms: the longest stall beyond the
// tick) from the request until the page has shown the list and the broker
// link has taken every subscription.
#include "bench_support.h"
#include "controllers/device_controller.h"
#include "controllers/group_controller.h"
#include "controllers/home_controller.h"
#include "controllers/page_services.h"
#include "models/device_model.h"
#include "platform/registry.h"
#include "services/mqtt_message_service.h"
#include "services/storage_service.h"
#include "support/broker_fixture.h"
#include "support/coro.h"
#include "support/demo_seed.h"
#include "support/fake_service_fixture.h"
#include "support/temp_storage.h"
#include "views/desktop/home/home_desktop_page.h"
#include "views/mobile/home/home_mobile_page.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QWidget>
#include <QtGlobal>

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>

namespace
{

// Drops each Qt message. The handler is process-wide and is not put back in this namespace, so
// benchmarks that run later stay quiet too.
void quiet(QtMsgType, const QMessageLogContext&, const QString&) { }

// Cloud entries of several families, as the device-list endpoint sends them.
std::string cloudList(int count)
{
    // Paired by index with the codes below: entry i takes lastData[i % 5] and codes[i % 5], so
    // both arrays must keep five elements in matching order. Each value goes out as a JSON string,
    // not as a nested object.
    const char* lastData[] = {
        R"({"dcv_value":12000000,"dcma_value":5,"dca_value":-3})",
        R"({"acv_value":230000000,"acc_value":1500000,"acp_value":345000,"acs_value":1,"accos_value":990,"ace_value":12})",
        R"({"temp":25.5,"humidity":40})",
        R"({"measured_fun":1,"measured_value":-1500,"unit":2})",
        R"({"zdy":5210,"djdy":[3300,3301,3302,3303,3304,3305,3306,3307,3308,3309,3310,3311,3312,3313,3314,3315],"pack_series":16})",
    };
    const char* codes[] = { "D4", "A6", "E6", "H4", "D8" };
    nlohmann::json list = nlohmann::json::array();
    for (int i = 0; i < count; ++i) {
        // Two code characters, "A", seven digits and the terminator take 11 of the 16 bytes; i = 7
        // gives "E6A0000007".
        char id[16];
        std::snprintf(id, sizeof id, "%sA%07d", codes[i % 5], i);
        // The online flag repeats every 3 entries, the family every 5 and the group every 7, so
        // the mix of the three repeats only after 105 devices.
        list.push_back({ { "device_id", id }, { "device_name", "设备 " + std::to_string(i) },
            { "device_online", i % 3 == 0 ? 1 : 0 }, { "last_update_time", "2024-05-06 07:08:09" },
            { "device_bind_date", "2023-01-02T03:04:05" }, { "last_data", lastData[i % 5] },
            { "group_id", i % 7 }, { "group_name", "车间" }, { "address", "A栋 3 层" },
            { "alert_points", 10 }, { "is_shared", false }, { "allow_control", 0 } });
    }
    return list.dump();
}

void BM_CloudDeviceList10k(benchmark::State& state)
{
    qInstallMessageHandler(quiet);
    const std::string text = cloudList(10000);
    for (auto _ : state) {
        // Parsing the text is timed together with the conversion into records; only building the
        // text stays outside.
        const auto list = nlohmann::json::parse(text);
        QList<DeviceModel> devices;
        devices.reserve(qsizetype(list.size()));
        for (const auto& entry : list)
            devices << DeviceModel::fromJsonV2(entry);
        benchmark::DoNotOptimize(devices);
    }
    state.SetItemsProcessed(state.iterations() * 10000);
    state.SetBytesProcessed(state.iterations() * qint64(text.size()));
}
BENCHMARK(BM_CloudDeviceList10k)->Unit(benchmark::kMillisecond);

// Times both directions: records to JSON text, then that text back to records. The first
// conversion from the service's form is done once, before the loop.
void BM_CachedDeviceList10kRoundTrip(benchmark::State& state)
{
    qInstallMessageHandler(quiet);
    const auto list = nlohmann::json::parse(cloudList(10000));
    QList<DeviceModel> devices;
    for (const auto& entry : list)
        devices << DeviceModel::fromJsonV2(entry);
    for (auto _ : state) {
        auto cached = nlohmann::ordered_json::array();
        for (const auto& d : devices)
            cached.push_back(d.toJson());
        const auto back = nlohmann::json::parse(cached.dump());
        QList<DeviceModel> read;
        for (const auto& entry : back)
            read << DeviceModel::fromJson(entry);
        benchmark::DoNotOptimize(read);
    }
    state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_CachedDeviceList10kRoundTrip)->Unit(benchmark::kMillisecond);

// The seed account's devices as they are, then their entries over and over,
// each with an id of its own (the model code kept), to at least `megabytes`.
std::string uniqueDeviceListBody(testsupport::FakeServiceFixture& fake, size_t megabytes, int& count)
{
    // The list is taken out of the service's state once, and the loop below works on this copy. It
    // must not be empty, since the index is a remainder by its size.
    const nlohmann::ordered_json seed
        = fake.service().withState([](fake::FakeState& s) { return s.deviceList("13800000001"); });
    std::string out = R"({"code":0,"message":"success","data":[)";
    count = 0;
    // The size is tested before an entry is added, so the body ends with the entry that reaches
    // the limit: for 50 that is at least 52,428,800 bytes. On return count is the number of
    // entries written.
    for (; out.size() < megabytes * 1024 * 1024; ++count) {
        nlohmann::ordered_json entry = seed[size_t(count) % seed.size()];
        // The first round keeps the seed's own ids. Later entries keep the first two characters
        // and take the running count: a "D4" entry at count 1234 becomes "D4B0001234".
        if (count >= int(seed.size())) {
            char id[16];
            std::snprintf(id, sizeof id, "%.2sB%07d", entry["device_id"].get<std::string>().c_str(), count);
            entry["device_id"] = id;
        }
        out += (count ? "," : "") + entry.dump();
    }
    return out + "]}";
}

// The page takes its services from the registry, so the controllers must be registered before this
// call. The caller owns the page.
std::unique_ptr<QWidget> openHomePage(bool phone)
{
    if (phone) {
        auto mobile = std::make_unique<HomeMobilePage>(PageServices::fromRegistry());
        mobile->resize(375, 812);
        mobile->show();
        return mobile;
    }
    auto desktop = std::make_unique<HomeDesktopPage>(PageServices::fromRegistry());
    desktop->resize(1200, 800);
    desktop->show();
    return desktop;
}

void BM_FiftyMegabytesOfDistinctDevices(benchmark::State& state)
{
    const bool phone = state.range(0) == 1;
    const bool live = state.range(1) == 1;
    // The live link never looks past the loopback.
    qputenv("CORVANE_BROKER_HOST", "127.0.0.1");
    qputenv("CORVANE_TEST_HOST", "127.0.0.1");
    const QString phoneNumber = QStringLiteral("13800000001");
    testsupport::TempStorage storage;
    testsupport::runTask(storage.storage().init());
    testsupport::FakeServiceFixture fake({ .receiveTimeoutMs = 120000 });
    fake.signIn(phoneNumber);
    // Stored before the message service and the controllers are created, so that they start with
    // an account in place.
    testsupport::runTask(storage.storage().saveUserPhone(phoneNumber));
    testsupport::BrokerFixture broker({ { phoneNumber, phoneNumber } });
    broker.setLogEveryMessage(false);
    // The broker is started only for the live case. This early return needs no registry reset, as
    // nothing has been registered yet.
    if (live && !broker.start()) {
        state.SkipWithError("the broker did not start");
        return;
    }
    Registry::resetInstance();
    auto service = std::make_unique<MqttMessageService>();
    service->setPortOverride(live ? broker.port() : 9);
    // The registry owns the service; the plain pointer is good until resetInstance().
    MqttMessageService* mqtt = Registry::instance().put(std::move(service));
    Registry::instance().put(std::make_unique<HomeController>());
    Registry::instance().put(std::make_unique<GroupController>());
    DeviceController* devices = Registry::instance().put(std::make_unique<DeviceController>());
    // Waits for the seed's devices first, and only then gives them home cards: if the wait fails,
    // the cards are not attempted.
    if (!testsupport::waitUntil(
            [&] { return devices->getDevicesForView().size() == testsupport::demoseed::deviceCount(); })
        || !testsupport::runTask(devices->addAllDevicesToHomeCards()).ok()) {
        state.SkipWithError("the seed's registry did not load");
        Registry::resetInstance();
        return;
    }
    std::unique_ptr<QWidget> page = openHomePage(phone);
    // Events pending from opening the page run here, before the probe starts.
    QCoreApplication::processEvents();

    int count = 0;
    const std::string body = uniqueDeviceListBody(fake, 50, count);
    QElapsedTimer clock;
    clock.start();
    benchsupport::LoopLagProbe probe(clock);
    for (auto _ : state) {
        // The prepared answer serves one request, so each iteration adds it again. This happens
        // before probe.start(): it counts in the iteration's time but not in the lag.
        fake.service().addFault({ .path = "/v2/bind/query", .rawBody = body, .times = 1 });
        probe.start();
        testsupport::runTask(devices->refreshDevices(), std::chrono::minutes(5));
        // The refresh returning is not enough for the live case: the subscriptions must also have
        // reached one more than the number of devices.
        const bool shown = testsupport::waitUntil(
            [&] {
                return devices->getDevicesForView().size() == count
                    && (!live || mqtt->subscribedTopics().size() == count + 1);
            },
            std::chrono::minutes(2));
        // Handling an event can post further ones, such as layout and then paint, so several
        // rounds run before the probe stops.
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
        probe.stop();
        if (!shown)
            state.SkipWithError("the list did not reach the registry");
    }
    probe.report(state);
    state.counters["devices"] = count;
    state.counters["body_mib"] = double(body.size()) / (1024.0 * 1024.0);
    // The page goes before the registry, because it works with controllers the registry owns.
    page.reset();
    Registry::resetInstance();
}
// Real time is reported because much of an iteration is spent waiting on the event loop, which CPU
// time would leave out.
BENCHMARK(BM_FiftyMegabytesOfDistinctDevices)
    ->ArgNames({ "phone", "broker" })
    ->Args({ 0, 0 })
    ->Args({ 1, 0 })
    ->Args({ 0, 1 })
    ->Args({ 1, 1 })
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2)
    ->UseRealTime();

}
