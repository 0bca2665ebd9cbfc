// The device registry's hot paths: a live measurement into a device's record
// and reactive copy (no list-level notice), and the list views that rebuild at
// list-level changes (home-card devices, filtered list) for an account of
// 50 to 10,000 devices.
#include "controllers/device_controller.h"
#include "models/dc_measurements.h"
#include "platform/registry.h"
#include "services/api_service.h"
#include "services/mqtt_message_service.h"
#include "services/storage_service.h"
#include "support/coro.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace
{

void quiet(QtMsgType, const QMessageLogContext&, const QString&) { }

QString idOf(int i)
{
    return QStringLiteral("D4A%1").arg(i, 7, 10, QLatin1Char('0'));
}

// A registry holding `count` cached devices, each with a home card. The
// service address is a closed loopback port, so the start-up load fails at
// once and the cache stays; no phone number is stored, so nothing connects.
struct Bed {
    QTemporaryDir dir;
    DeviceController* controller = nullptr;

    explicit Bed(int count)
    {
        Registry::resetInstance();
        StorageService::Options so;
        so.settingsFile = dir.filePath(QStringLiteral("settings.ini"));
        so.keychainService = QStringLiteral("corvane-bench-registry");
        StorageService::setInstance(std::make_unique<StorageService>(so));
        testsupport::runTask(StorageService::instance().init());
        ApiService::Options ao;
        ao.productionBaseUrl = ao.testBaseUrl = QStringLiteral("http://127.0.0.1:9");
        auto api = std::make_unique<ApiService>(ao);
        api->init();
        ApiService::setInstance(std::move(api));

        QList<DeviceModel> devices;
        QList<HomeCardModel> cards;
        for (int i = 0; i < count; ++i) {
            DeviceModel d(idOf(i), QStringLiteral("车间 %1").arg(i), QStringLiteral("D4"));
            d.deviceOnline = i % 2 == 0;
            d.groupId = i % 5;
            devices << d;
            cards << HomeCardModel(d.deviceId, count - i);
        }
        testsupport::runTask(StorageService::instance().saveDeviceList(devices));
        testsupport::runTask(StorageService::instance().saveHomeCardList(cards));
        Registry::instance().put(std::make_unique<MqttMessageService>());
        controller = Registry::instance().put(std::make_unique<DeviceController>());
        for (int i = 0; i < 20; ++i)
            QCoreApplication::processEvents();
    }
    ~Bed()
    {
        Registry::resetInstance();
        ApiService::resetInstance();
        StorageService::resetInstance();
    }
};

void BM_MeasurementIntoRegistry(benchmark::State& state)
{
    Bed bed(int(state.range(0)));
    // Views follow their own device's copy, as a card does.
    int rebuilds = 0;
    for (int i = 0; i < state.range(0); ++i)
        QObject::connect(bed.controller->getDeviceRx(idOf(i)).get(), &DeviceRx::changed, [&] { ++rebuilds; });
    const QDateTime now = QDateTime::currentDateTime();
    qint64 n = 0;
    for (auto _ : state) {
        const QString id = idOf(int(n % state.range(0)));
        bed.controller->updateDeviceMeasurement(
            id, std::make_shared<DCVoltageCurrentMeasurement>(id, now, DCVoltageCurrentFields { n, 0, 0 }));
        ++n;
    }
    state.SetItemsProcessed(n);
    benchmark::DoNotOptimize(rebuilds);
}
BENCHMARK(BM_MeasurementIntoRegistry)->Arg(50)->Arg(500);

void BM_HomeCardDevices(benchmark::State& state)
{
    Bed bed(int(state.range(0)));
    bed.controller->setFilterOnlineOnly(true);
    for (auto _ : state)
        benchmark::DoNotOptimize(bed.controller->getHomeCardDevices());
}
BENCHMARK(BM_HomeCardDevices)->Arg(50)->Arg(500)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_FilteredDevicesWithKeyword(benchmark::State& state)
{
    Bed bed(int(state.range(0)));
    bed.controller->setSearchKeyword(QStringLiteral("车间 1"));
    bed.controller->setFilterGroupId(1);
    for (auto _ : state)
        benchmark::DoNotOptimize(bed.controller->getFilteredDevices());
}
BENCHMARK(BM_FilteredDevicesWithKeyword)->Arg(50)->Arg(500);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    qInstallMessageHandler(quiet);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
