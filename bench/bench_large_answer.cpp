// Large service answers on their way to the screen, each with how long the
// event loop stands still at most, the peak of resident memory while it is
// handled and the throughput:
// - a history-like list of records through ApiService alone (max_stall_ms,
//   the longest gap between two ticks of a 2 ms timer), served once per
//   iteration from a plain socket on a thread of its own; sizes in MB: 5, 50;
// - the device list of 50 MB through getDeviceListV2 from the service
//   stand-in (the seed's devices over and over);
// - the same list through DeviceController::refreshDevices under an open
//   desktop home page (phone:0) or phone home page (phone:1), its
//   device-list drawer closed (drawer:0) or open (drawer:1): the registry
//   takes it, caches it and the page shows it;
// - a DC history of 1,000,000 readings (about 50 MB) queried on the desktop
//   history page until its chart shows them, and its CSV export;
// - the firmware page's version answer with a version text of 10 MB
//   (text:0), notes of 10 MB (text:1) or a version of 1,000,000 dotted parts
//   (text:2), from the query until the page shows its verdict;
// - the limit page's answer of 10 MB: "data" as the JSON text of a record
//   padded with a member it does not know (kind:0) or a record whose
//   channels hold a name of 10 MB (kind:1), from the page's opening until
//   its first load has ended; kind:2 is the stand-in's own small record,
//   the page's opening alone.
// The loop's lag comes from the shared 5 ms probe (lag_max_ms: the longest
// stall beyond the tick); peak_rss_mib is the peak above the resident size
// before the answer, reset for each iteration (Linux clear_refs).
#include "bench_support.h"
#include "controllers/cloud_history/cloud_history_controller.h"
#include "controllers/device_controller.h"
#include "controllers/group_controller.h"
#include "controllers/home_controller.h"
#include "controllers/limits/limit_controller.h"
#include "controllers/ota_controller.h"
#include "controllers/page_services.h"
#include "models/device_model.h"
#include "platform/registry.h"
#include "platform/router.h"
#include "services/api_service.h"
#include "services/mqtt_message_service.h"
#include "services/storage_service.h"
#include "support/coro.h"
#include "support/demo_seed.h"
#include "support/fake_service_fixture.h"
#include "support/history_env.h"
#include "support/temp_storage.h"
#include "views/desktop/cloud_history/dc_collect_cloud_data_desktop_page.h"
#include "views/desktop/home/home_desktop_page.h"
#include "views/desktop/ota/ota_view_desktop.h"
#include "views/desktop/set_exceed_limits_desktop/dc_collect_set_exceed_limits_desktop.h"
#include "views/mobile/home/home_mobile_page.h"
#include "widgets/chart/time_series_chart.h"
#include "widgets/cloud_history/history_waveform_section.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTimer>
#include <QVariantMap>

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <arpa/inet.h>
#include <malloc.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>

namespace
{

std::string recordsBody(size_t megabytes)
{
    std::string out = R"({"code":0,"data":[)";
    for (int i = 0; out.size() < megabytes * 1024 * 1024; ++i) {
        if (i)
            out += ',';
        out += R"({"time":")" + std::to_string(1700000000 + i) + R"(","value":)" + std::to_string(i * 0.25)
            + R"(,"marked":0})";
    }
    return out + "]}";
}

// Answers exactly one HTTP request on a free loopback port with `body`.
class OneShotServer
{
public:
    explicit OneShotServer(const std::string& body)
    {
        m_listener = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in at {};
        at.sin_family = AF_INET;
        at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(m_listener, reinterpret_cast<sockaddr*>(&at), sizeof at);
        ::listen(m_listener, 1);
        socklen_t len = sizeof at;
        ::getsockname(m_listener, reinterpret_cast<sockaddr*>(&at), &len);
        m_port = ntohs(at.sin_port);
        m_thread = std::thread([this, body] {
            const int peer = ::accept(m_listener, nullptr, nullptr);
            char buffer[4096];
            (void)::read(peer, buffer, sizeof buffer); // the request: one small GET
            const std::string head = "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: "
                + std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n";
            (void)::write(peer, head.data(), head.size());
            for (size_t sent = 0; sent < body.size();) {
                const ssize_t n = ::write(peer, body.data() + sent, body.size() - sent);
                if (n <= 0)
                    break;
                sent += size_t(n);
            }
            ::close(peer);
        });
    }
    ~OneShotServer()
    {
        m_thread.join();
        ::close(m_listener);
    }
    int port() const { return m_port; }

private:
    int m_listener = -1;
    int m_port = 0;
    std::thread m_thread;
};

void BM_LargeAnswerKeepsTheLoopLive(benchmark::State& state)
{
    const std::string body = recordsBody(size_t(state.range(0)));
    testsupport::TempStorage storage;
    testsupport::runTask(storage.storage().init());
    double worstStall = 0;
    for (auto _ : state) {
        OneShotServer server(body);
        ApiService::Options options;
        options.testBaseUrl = QStringLiteral("http://127.0.0.1:%1").arg(server.port());
        options.productionBaseUrl = options.testBaseUrl;
        options.receiveTimeoutMs = 120000;
        ApiService api(options);
        api.init();

        QElapsedTimer sinceTick;
        sinceTick.start();
        qint64 stall = 0;
        QTimer tick;
        QObject::connect(&tick, &QTimer::timeout, [&] { stall = std::max(stall, sinceTick.restart()); });
        tick.start(2);
        const ApiResult r
            = testsupport::runTask(api.get(QStringLiteral("/history")), std::chrono::minutes(2));
        tick.stop();
        stall = std::max(stall, sinceTick.elapsed());
        if (!r.ok())
            state.SkipWithError(r.error().toStdString().c_str());
        worstStall = std::max(worstStall, double(stall));
        benchmark::DoNotOptimize(r);
    }
    state.counters["max_stall_ms"] = worstStall;
    state.SetBytesProcessed(state.iterations() * qint64(body.size()));
}
BENCHMARK(BM_LargeAnswerKeepsTheLoopLive)->Arg(5)->Arg(50)->Unit(benchmark::kMillisecond)->Iterations(3);

using benchsupport::peakResidentMiB;
using benchsupport::resetPeakResident;

// Resident memory over one answer, and the largest peak above the start.
class PeakWatch
{
public:
    void begin()
    {
        // Memory the allocator kept from earlier answers would hide the peak.
        malloc_trim(0);
        m_before = benchsupport::residentMiB();
        resetPeakResident();
    }
    // While what the answer became is still held.
    void end()
    {
        m_peak = std::max(m_peak, peakResidentMiB() - m_before);
        m_kept = std::max(m_kept, benchsupport::residentMiB() - m_before);
    }
    void report(benchmark::State& state, double bodyMiB) const
    {
        state.counters["peak_rss_mib"] = m_peak;
        state.counters["kept_rss_mib"] = m_kept;
        state.counters["body_mib"] = bodyMiB;
        state.counters["peak_per_body"] = bodyMiB > 0 ? m_peak / bodyMiB : 0;
    }

private:
    double m_before = 0;
    double m_peak = 0;
    double m_kept = 0;
};

// The seed account's device list, over and over, to at least `megabytes`.
std::string deviceListBody(testsupport::FakeServiceFixture& fake, size_t megabytes, int& count)
{
    const nlohmann::ordered_json seed
        = fake.service().withState([](fake::FakeState& s) { return s.deviceList("13800000001"); });
    std::vector<std::string> entries;
    for (const auto& d : seed)
        entries.push_back(d.dump());
    std::string out = R"({"code":0,"message":"success","data":[)";
    for (count = 0; out.size() < megabytes * 1024 * 1024; ++count)
        out += (count ? "," : "") + entries[size_t(count) % entries.size()];
    return out + "]}";
}

void BM_DeviceListOfFiftyMegabytes(benchmark::State& state)
{
    testsupport::TempStorage storage;
    testsupport::runTask(storage.storage().init());
    testsupport::FakeServiceFixture fake({ .receiveTimeoutMs = 120000 });
    fake.signIn(QStringLiteral("13800000001"));
    int count = 0;
    const std::string body = deviceListBody(fake, size_t(state.range(0)), count);
    QElapsedTimer clock;
    clock.start();
    benchsupport::LoopLagProbe probe(clock);
    PeakWatch memory;
    for (auto _ : state) {
        fake.service().addFault({ .path = "/v2/bind/query", .rawBody = body, .times = 1 });
        memory.begin();
        probe.start();
        auto devices
            = testsupport::runTask(ApiService::instance().getDeviceListV2(), std::chrono::minutes(5));
        probe.stop();
        memory.end();
        if (!devices || devices->size() != count)
            state.SkipWithError("the list did not come whole");
        benchmark::DoNotOptimize(devices);
        state.PauseTiming();
        devices = decltype(devices)(); // the list freed outside the timing
        state.ResumeTiming();
    }
    probe.report(state);
    memory.report(state, double(body.size()) / (1024.0 * 1024.0));
    state.counters["devices"] = count;
    state.SetBytesProcessed(state.iterations() * qint64(body.size()));
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_DeviceListOfFiftyMegabytes)
    ->Arg(50)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->UseRealTime();

// The registry of the seed account under its home page, every device on a
// card; the live link on a closed port.
void BM_DeviceListOfFiftyMegabytesThroughTheRegistry(benchmark::State& state)
{
    const bool phone = state.range(1) == 1;
    testsupport::TempStorage storage;
    testsupport::runTask(storage.storage().init());
    testsupport::FakeServiceFixture fake({ .receiveTimeoutMs = 120000 });
    const QString phoneNumber = QStringLiteral("13800000001");
    fake.signIn(phoneNumber);
    testsupport::runTask(storage.storage().saveUserPhone(phoneNumber));
    Registry::resetInstance();
    auto mqtt = std::make_unique<MqttMessageService>();
    mqtt->setPortOverride(9);
    Registry::instance().put(std::move(mqtt));
    Registry::instance().put(std::make_unique<HomeController>());
    Registry::instance().put(std::make_unique<GroupController>());
    DeviceController* devices = Registry::instance().put(std::make_unique<DeviceController>());
    if (!testsupport::waitUntil(
            [&] { return devices->getDevicesForView().size() == testsupport::demoseed::deviceCount(); })
        || !testsupport::runTask(devices->addAllDevicesToHomeCards()).ok()) {
        state.SkipWithError("the seed's registry did not load");
        Registry::resetInstance();
        return;
    }
    const bool drawer = state.range(2) == 1;
    std::unique_ptr<QWidget> page;
    if (phone) {
        auto mobile = std::make_unique<HomeMobilePage>(PageServices::fromRegistry());
        mobile->resize(375, 812);
        mobile->show();
        if (drawer)
            mobile->openDeviceListDrawer();
        page = std::move(mobile);
    } else {
        page = std::make_unique<HomeDesktopPage>(PageServices::fromRegistry());
        page->resize(1200, 800);
        page->show();
        if (drawer)
            Registry::instance().find<HomeController>()->openLeftDrawer();
    }
    QCoreApplication::processEvents();

    int count = 0;
    const std::string body = deviceListBody(fake, size_t(state.range(0)), count);
    QElapsedTimer clock;
    clock.start();
    benchsupport::LoopLagProbe probe(clock);
    PeakWatch memory;
    for (auto _ : state) {
        fake.service().addFault({ .path = "/v2/bind/query", .rawBody = body, .times = 1 });
        memory.begin();
        probe.start();
        testsupport::runTask(devices->refreshDevices(), std::chrono::minutes(5));
        // The refresh awaits the cache's write; the page's rebuild follows.
        const bool shown = testsupport::waitUntil(
            [&] { return devices->getDevicesForView().size() == count; }, std::chrono::minutes(2));
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
        probe.stop();
        memory.end();
        if (!shown)
            state.SkipWithError("the list did not reach the registry");
    }
    probe.report(state);
    memory.report(state, double(body.size()) / (1024.0 * 1024.0));
    state.counters["devices"] = count;
    state.SetBytesProcessed(state.iterations() * qint64(body.size()));
    page.reset();
    Registry::resetInstance();
}
BENCHMARK(BM_DeviceListOfFiftyMegabytesThroughTheRegistry)
    ->ArgNames({ "mb", "phone", "drawer" })
    ->Args({ 50, 0, 0 })
    ->Args({ 50, 1, 0 })
    ->Args({ 50, 0, 1 })
    ->Args({ 50, 1, 1 })
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2)
    ->UseRealTime();

const QDateTime kHistoryEnd(QDate(2026, 1, 20), QTime(12, 0));

// From the query to the chart drawn: the answer read, its statistics, the
// table's reset and the chart's thinning, on an open desktop history page.
void BM_HistoryOfAMillionReadingsOnThePage(benchmark::State& state)
{
    testsupport::HistoryEnv env;
    const int n = int(state.range(0));
    const std::string body = testsupport::HistoryEnv::largeDcAnswer(n, kHistoryEnd);
    DCCollectCloudDataDesktopPage page(testsupport::HistoryEnv::device(QStringLiteral("D4A1000001")));
    page.resize(1200, 800);
    page.show();
    CloudHistoryController& c = page.controller();
    c.setStartTime(kHistoryEnd.addDays(-12));
    c.setEndTime(kHistoryEnd);
    TimeSeriesChart* chart = page.waveformSection()->chart();
    QElapsedTimer clock;
    clock.start();
    benchsupport::LoopLagProbe probe(clock);
    PeakWatch memory;
    for (auto _ : state) {
        env.fake.service().addFault({ .path = "/v2/history/period", .rawBody = body, .times = 1 });
        chart->setSeries({});
        memory.begin();
        probe.start();
        testsupport::runTask(c.getCloudData(), std::chrono::minutes(5));
        const bool drawn
            = testsupport::waitUntil([&] { return chart->pointCount(0) > 0; }, std::chrono::minutes(2));
        probe.stop();
        memory.end();
        if (!drawn || c.dataList().size() != size_t(n))
            state.SkipWithError("the history did not reach the chart");
    }
    probe.report(state);
    memory.report(state, double(body.size()) / (1024.0 * 1024.0));
    state.SetBytesProcessed(state.iterations() * qint64(body.size()));
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_HistoryOfAMillionReadingsOnThePage)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->UseRealTime();

// The CSV export of the million readings of the last query, to its file.
void BM_HistoryCsvOfAMillionReadings(benchmark::State& state)
{
    testsupport::HistoryEnv env;
    const int n = int(state.range(0));
    env.fake.service().addFault({ .path = "/v2/history/period",
        .rawBody = testsupport::HistoryEnv::largeDcAnswer(n, kHistoryEnd),
        .times = 1 });
    DCCollectCloudDataController c(testsupport::HistoryEnv::device(QStringLiteral("D4A1000001")));
    c.setStartTime(kHistoryEnd.addDays(-12));
    c.setEndTime(kHistoryEnd);
    testsupport::runTask(c.getCloudData(), std::chrono::minutes(5));
    if (c.dataList().size() != size_t(n)) {
        state.SkipWithError("the query did not come whole");
        return;
    }
    QElapsedTimer clock;
    clock.start();
    benchsupport::LoopLagProbe probe(clock);
    PeakWatch memory;
    qint64 bytes = 0;
    for (auto _ : state) {
        memory.begin();
        probe.start();
        const auto file = testsupport::runTask(c.saveToFile(), std::chrono::minutes(5));
        probe.stop();
        memory.end();
        if (!file) {
            state.SkipWithError("the file was not written");
            break;
        }
        bytes += file->size();
        QFile::remove(file->absoluteFilePath());
    }
    probe.report(state);
    memory.report(state, 0);
    state.SetBytesProcessed(bytes);
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_HistoryCsvOfAMillionReadings)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->UseRealTime();

// The route the pages below read their argument from.
struct BenchRouter : Router::Backend {
    QVariant argument;
    QString route;
    void push(const QString&, const QVariant&, Router::ResultFn) override { }
    void replace(const QString&, const QVariant&) override { }
    void replaceAll(const QString&, const QVariant&) override { }
    void pop(const QVariant&) override { }
    QString currentRoute() const override { return route; }
    QVariant currentArguments() const override { return argument; }
    int depth() const override { return 2; }
};

std::string firmwareBody(int text)
{
    const size_t tenMegabytes = 10u * 1024 * 1024;
    nlohmann::json data { { "Version", "13" }, { "Information", "" } };
    if (text == 0)
        data["Version"] = std::string(tenMegabytes, '1');
    if (text == 1)
        data["Information"] = std::string(tenMegabytes, 'x');
    if (text == 2) {
        std::string dotted = "1";
        for (int i = 1; i < 1000000; ++i)
            dotted += ".1";
        data["Version"] = dotted;
    }
    return nlohmann::json { { "code", 0 }, { "message", "ok" }, { "data", data } }.dump();
}

// The desktop firmware page of a device on "12", from its first frame until
// the version query has ended and the page has shown the outcome.
void BM_FirmwareTextOfTenMegabytes(benchmark::State& state)
{
    testsupport::TempStorage storage;
    testsupport::runTask(storage.storage().init());
    testsupport::FakeServiceFixture fake({ .receiveTimeoutMs = 120000 });
    fake.signIn(QStringLiteral("13800000001"));
    Registry::resetInstance();
    BenchRouter router;
    router.route = QStringLiteral("/ota_upgrade");
    router.argument
        = QVariantMap { { "deviceId", "D4A1000001" }, { "deviceName", "Bench" }, { "deviceVersion", "12" } };
    Router::setBackend(&router);
    const std::string body = firmwareBody(int(state.range(0)));
    QElapsedTimer clock;
    clock.start();
    benchsupport::LoopLagProbe probe(clock);
    PeakWatch memory;
    for (auto _ : state) {
        fake.service().addFault({ .path = "/device/version", .rawBody = body, .times = 1 });
        memory.begin();
        probe.start();
        auto page = std::make_unique<OtaViewDesktop>(std::make_unique<OtaController>());
        page->resize(1200, 800);
        page->show();
        const bool asked = testsupport::waitUntil(
            [&] { return fake.requestsTo("/device/version").size() > 0 && !page->controller()->isLoading(); },
            std::chrono::minutes(2));
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
        probe.stop();
        memory.end();
        fake.service().clearRequests();
        page.reset();
        if (!asked)
            state.SkipWithError("the version query did not end");
    }
    probe.report(state);
    memory.report(state, double(body.size()) / (1024.0 * 1024.0));
    state.SetBytesProcessed(state.iterations() * qint64(body.size()));
    Router::setBackend(nullptr);
    Registry::resetInstance();
}
BENCHMARK(BM_FirmwareTextOfTenMegabytes)
    ->ArgName("text")
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->UseRealTime();

std::string limitAnswerBody(int kind)
{
    if (kind == 2)
        return std::string(); // the stand-in's own record: the page's opening alone
    const size_t tenMegabytes = 10u * 1024 * 1024;
    auto channel = [](const std::string& name, int fun) {
        return nlohmann::json { { "channel_name", name }, { "exceed_fun", fun }, { "exceed_upper_b", 1 },
            { "exceed_upper_value", 15000000 }, { "exceed_lower_b", 0 }, { "exceed_lower_value", 0 } };
    };
    nlohmann::json record { { "device_id", "D4A1000001" }, { "exceed_freq", 60 },
        { "channels", nlohmann::json::array({ channel("电压", 1) }) }, { "daily_exceed_count", 0 },
        { "alert_points", 0 } };
    if (kind == 0) {
        // Padded to 10 MB with a member the record does not know.
        record["remark"] = std::string(tenMegabytes, 'x');
        return nlohmann::json { { "code", 200 }, { "data", record.dump() } }.dump();
    }
    record["channels"].push_back(channel(std::string(tenMegabytes, 'x'), 21));
    return nlohmann::json { { "code", 200 }, { "data", record } }.dump();
}

// The desktop DC limit page opened on a D4, from its construction until its
// first load has ended and the page has shown it.
void BM_LimitAnswerOfTenMegabytes(benchmark::State& state)
{
    testsupport::TempStorage storage;
    testsupport::runTask(storage.storage().init());
    testsupport::FakeServiceFixture fake({ .receiveTimeoutMs = 120000 });
    fake.signIn(QStringLiteral("13800000001"));
    Registry::resetInstance();
    BenchRouter router;
    router.route = LimitController::kRoute;
    router.argument = QVariant::fromValue(
        DeviceModel(QStringLiteral("D4A1000001"), QStringLiteral("Bench"), QStringLiteral("D4")));
    Router::setBackend(&router);
    const std::string body = limitAnswerBody(int(state.range(0)));
    QElapsedTimer clock;
    clock.start();
    benchsupport::LoopLagProbe probe(clock);
    PeakWatch memory;
    for (auto _ : state) {
        if (!body.empty())
            fake.service().addFault({ .path = "/v2/device/exceed", .rawBody = body, .times = 1 });
        memory.begin();
        probe.start();
        auto page = std::make_unique<DcCollectSetExceedLimitsDesktopPage>();
        page->resize(1200, 800);
        page->show();
        const bool loaded = testsupport::waitUntil(
            [&] { return page->controller().firstLoadEnded(); }, std::chrono::minutes(2));
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
        probe.stop();
        memory.end();
        page.reset();
        if (!loaded)
            state.SkipWithError("the first load did not end");
    }
    probe.report(state);
    memory.report(state, double(body.size()) / (1024.0 * 1024.0));
    state.SetBytesProcessed(state.iterations() * qint64(body.size()));
    Router::setBackend(nullptr);
    Registry::resetInstance();
}
BENCHMARK(BM_LimitAnswerOfTenMegabytes)
    ->ArgName("kind")
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->UseRealTime();

}
