// Reading the service's device list of 10,000 devices into records, and the
// cached list back from its stored text.
#include "models/device_model.h"

#include <QtGlobal>

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <string>

namespace
{

void quiet(QtMsgType, const QMessageLogContext&, const QString&) { }

// Cloud entries of several families, as the device-list endpoint sends them.
std::string cloudList(int count)
{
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
        char id[16];
        std::snprintf(id, sizeof id, "%sA%07d", codes[i % 5], i);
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

}

BENCHMARK_MAIN();
