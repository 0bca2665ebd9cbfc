#pragma once

// What a cloud-history controller or page needs around it: a private store, the
// service stand-in with the account signed in, the AuthController holding that
// phone in a fresh registry, and a record of the toasts.
//
//     testsupport::HistoryEnv env;                  // signed in as 13800000001
//     DCCollectCloudDataController c(env.device("D4A1000001"));
#include "controllers/auth_controller.h"
#include "models/device_model.h"
#include "platform/registry.h"
#include "support/coro.h"
#include "support/fake_service_fixture.h"
#include "support/temp_storage.h"
#include "support/toast_recorder.h"

#include "routes.h"

#include <QTemporaryDir>

#include <nlohmann/json.hpp>

#include <cstdio>
#include <memory>
#include <string>

namespace testsupport
{

class HistoryEnv
{
public:
    explicit HistoryEnv(const QString& phone = QStringLiteral("13800000001"))
    {
        qputenv("CORVANE_DOCUMENTS_DIR", documents.path().toUtf8());
        runTask(temp.storage().init());
        Registry::resetInstance();
        fake.signIn(phone);
        auto* auth = Registry::instance().put(std::make_unique<AuthController>());
        auth->setLoginStatus(phone);
    }
    ~HistoryEnv()
    {
        Registry::resetInstance();
        qunsetenv("CORVANE_DOCUMENTS_DIR");
    }

    // The device as the device list gives it (own device unless shared).
    static DeviceModel device(const QString& id, const QString& name = QStringLiteral("Bench"))
    {
        return DeviceModel(id, name, id.left(2));
    }

    // count readings step seconds apart, the last at end.
    void setRecords(const QString& deviceId, long long count, long long stepSeconds, const QDateTime& end)
    {
        fake.service().withState([&](fake::FakeState& s) {
            return fake::setGeneratedHistory(
                s, deviceId.toStdString(), count, stepSeconds, end.toSecsSinceEpoch());
        });
    }

    // A reply scripted once on the path.
    void replyOnce(const std::string& path, const nlohmann::json& body)
    {
        fake.service().addFault(
            { .path = path, .replyBody = nlohmann::ordered_json::parse(body.dump()), .times = 1 });
    }

    // The text of a DC period answer of count readings one second apart, the
    // last at end: every 500th marked, the values cycling. Written as text,
    // which for a million readings is far quicker than a JSON value.
    static std::string largeDcAnswer(int count, const QDateTime& end)
    {
        std::string out = R"({"code":0,"message":"success","data":[{"Series":[{"columns":)"
                          R"(["time","dcv_value","dcma_value","dca_value","sign"],"values":[)";
        out.reserve(size_t(count) * 56 + 256);
        const QDateTime start = end.addSecs(-(count - 1));
        const QDate firstDay = start.date();
        const int firstSecond = start.time().msecsSinceStartOfDay() / 1000;
        char row[128];
        for (int i = 0; i < count; ++i) {
            const int second = firstSecond + i;
            const QDate day = firstDay.addDays(second / 86400);
            const int s = second % 86400;
            const int n = std::snprintf(row, sizeof row, R"(%s["%04d-%02d-%02d %02d:%02d:%02d",%d,%d,%d,%s])",
                i ? "," : "", day.year(), day.month(), day.day(), s / 3600, s / 60 % 60, s % 60,
                12000000 + i % 2000 * 100, 150000 + i % 1000, 1500 + i % 100,
                i % 500 == 0 ? "\"note\"" : "null");
            out.append(row, size_t(n));
        }
        return out + "]}]}]}";
    }

    QTemporaryDir documents;
    TempStorage temp;
    // History answers run to 100,000 records: on a busy test machine the
    // stand-in can take longer than the client's usual ten seconds to send one.
    FakeServiceFixture fake { FakeServiceFixture::Options { .receiveTimeoutMs = 60000 } };
    ToastRecorder toasts;
};

}
