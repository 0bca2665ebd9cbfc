#pragma once

// The stand-in with stored CAN or serial records of a device, for the record
// controllers and pages.
#include "support/history_env.h"

#include "routes.h"

#include <QDateTime>

#include <nlohmann/json.hpp>

#include <string>

namespace recordtest
{

using Json = nlohmann::ordered_json;

inline std::string at(const QDateTime& t)
{
    return t.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")).toStdString();
}

// Replaces the device's stored records of a type ("6" serial, "7" CAN).
inline void store(testsupport::HistoryEnv& env, const QString& id, const std::string& type, const Json& rows)
{
    env.fake.service().withState([&](fake::FakeState& s) {
        fake::setStoredRecords(s, id.toStdString(), type, rows);
        return 0;
    });
}

// A records answer holding these values.
inline nlohmann::json periodAnswer(const nlohmann::json& values)
{
    return { { "code", 0 }, { "message", "success" },
        { "data",
            nlohmann::json::array(
                { { { "Series", nlohmann::json::array({ { { "values", values } } }) } } }) } };
}

}
