#pragma once

#include "platform/router.h"
#include "platform/toast_util.h"
#include "support/fake_service_fixture.h"
#include "support/temp_storage.h"

#include <gtest/gtest.h>

#include <QStringList>

namespace authpages
{

struct RecordingToasts : ToastUtil::Sink {
    QStringList shown; // "success: text", "error: text", ...
    bool hasContext() const override { return true; }
    bool bind(QString*) override { return true; }
    void showToast(ToastUtil::Kind kind, const QString& m) override;
    void showSnackbar(ToastUtil::Kind kind, const QString& m) override { showToast(kind, m); }
    void cancelToasts() override { }
    void closeSnackbars() override { }
};

struct RecordingRouter : Router::Backend {
    QStringList calls; // "push /x", "replaceAll /x", "pop", ...
    void push(const QString& n, const QVariant&, Router::ResultFn) override { calls << "push " + n; }
    void replace(const QString& n, const QVariant&) override { calls << "replace " + n; }
    void replaceAll(const QString& n, const QVariant&) override { calls << "replaceAll " + n; }
    void pop(const QVariant&) override { calls << "pop"; }
    QString currentRoute() const override { return "/x"; }
    QVariant currentArguments() const override { return {}; }
    int depth() const override { return 2; }
};

// Private storage, the service stand-in, the controllers a sign-in needs,
// recording toasts and router; English texts.
class AuthPagesTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;
    // The device and group controllers load the account's data as they start;
    // pages that never sign in leave them out.
    virtual bool withDeviceControllers() const { return true; }

    testsupport::TempStorage storage;
    testsupport::FakeServiceFixture fake;
    RecordingToasts toasts;
    RecordingRouter router;
};

}
