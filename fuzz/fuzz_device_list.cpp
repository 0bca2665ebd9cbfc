// The device-list readers on untrusted input: the service's device list (cloud
// form) and the locally cached list (cache form). Wrong types may end a
// reading with JsonFormatError; nothing may crash, hang or trip a sanitizer,
// and every record read from the cloud must survive its own cache form.
#include "models/device_model.h"
#include "models/json_reader.h"
#include "platform/json_depth.h"

#include <QString>
#include <QtGlobal>

#include <nlohmann/json.hpp>

#include <cstdint>
#include <cstdlib>

namespace
{

void quiet(QtMsgType, const QMessageLogContext&, const QString&) { }

void readCache(const nlohmann::json& list)
{
    if (!list.is_array())
        return;
    for (const auto& entry : list) {
        try {
            (void)DeviceModel::fromJson(entry);
        } catch (const JsonFormatError&) {
        }
    }
}

}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool installed = [] {
        qInstallMessageHandler(quiet);
        return true;
    }();
    (void)installed;

    // As the client reads an answer: beyond the nesting bound it is not JSON.
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (!jsondepth::within(text))
        return 0;
    const auto input = nlohmann::json::parse(text, nullptr, false);
    if (input.is_discarded())
        return 0;

    // The cloud reader over the list, then the cache round trip of what it read.
    if (input.is_array()) {
        auto cached = nlohmann::ordered_json::array();
        for (const auto& entry : input) {
            try {
                cached.push_back(DeviceModel::fromJsonV2(entry).toJson());
            } catch (const JsonFormatError&) {
            }
        }
        const auto text = cached.dump();
        const auto reread = nlohmann::json::parse(text);
        for (const auto& entry : reread) {
            try {
                (void)DeviceModel::fromJson(entry);
            } catch (const JsonFormatError&) {
                // A record the application wrote itself must read back.
                std::abort();
            }
        }
    }
    // The cache reader over the same input, as a stored list would be read.
    readCache(input);
    return 0;
}
