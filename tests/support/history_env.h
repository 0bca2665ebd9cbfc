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

#include <memory>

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

    QTemporaryDir documents;
    TempStorage temp;
    // History answers run to 100,000 records: on a busy test machine the
    // stand-in can take longer than the client's usual ten seconds to send one.
    FakeServiceFixture fake { FakeServiceFixture::Options { .receiveTimeoutMs = 60000 } };
    ToastRecorder toasts;
};

}
