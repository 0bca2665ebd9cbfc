#pragma once

// The service API stand-in (tools/fake_service) running in this test process on
// a free loopback port, with ApiService pointed at it.
//
//     testsupport::TempStorage storage;          // first: tokens live in the StorageService
//     testsupport::FakeServiceFixture fake;      // starts the stand-in, installs an ApiService
//     fake.signIn("13800000001");                // tokens issued by the stand-in, stored
//     auto list = testsupport::runTask(ApiService::instance().getGroupList());
//     auto sent = fake.lastRequest("/v2/group/list");   // what the stand-in received
//     fake.service().addFault({.path = "/v2/group/list", .status = 500, .times = 1});
//
// Default: plain HTTP, ApiService in test mode with its test base address set to
// the stand-in (StorageService test-mode credentials selected). With tls = true
// the stand-in serves HTTPS with a certificate made for this fixture, ApiService
// runs in production mode and trusts only that certificate in addition to the
// system's (verification stays on).
//
// Seed: the built-in demo seed (tools/seed/demo_seed.json) unless seedFile is
// given. Accounts "13800000001" (every model code) and "13800000002".

#include "fake_service.h"

#include <QString>
#include <QTemporaryDir>

#include <memory>
#include <optional>
#include <string>
#include <vector>

class ApiService;

namespace testsupport
{

class FakeServiceFixture
{
public:
    struct Options {
        std::string seedFile = {}; // empty: the built-in seed
        bool tls = false; // HTTPS with a fixture-made certificate (production mode)
        int connectTimeoutMs = 5000; // the client's time-outs; tests of time-outs shorten them
        int receiveTimeoutMs = 10000;
        bool installApiService = true; // install an ApiService (init()ed) as the process instance
        std::string imagesDir = {}; // set: the stand-in also serves the carousel and splash images
    };

    FakeServiceFixture();
    explicit FakeServiceFixture(Options options);
    // Resets the ApiService instance it installed and stops the stand-in.
    ~FakeServiceFixture();

    fake::FakeService& service() { return *m_service; }
    QString baseUrl() const;
    int port() const;
    // The PEM file of the fixture-made certificate (tls only).
    QString certificateFile() const { return m_certFile; }

    // Issues tokens for the account and stores them ("Bearer " prefixed) with the
    // phone number in StorageService::instance(), as a sign-in does.
    fake::TokenPair signIn(const QString& phone);

    std::vector<fake::RecordedRequest> requests() const { return m_service->requests(); }
    std::vector<fake::RecordedRequest> requestsTo(const std::string& path) const
    {
        return m_service->requestsTo(path);
    }
    // The last request on the path; none when it got none.
    std::optional<fake::RecordedRequest> lastRequest(const std::string& path) const;

private:
    Options m_options;
    QTemporaryDir m_certDir;
    QString m_certFile;
    std::unique_ptr<fake::FakeService> m_service;
    bool m_installed = false;
};

}
