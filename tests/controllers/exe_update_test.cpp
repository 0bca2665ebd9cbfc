/*
 * Runs the update check from the version record to the start of the downloaded installer, against
 * a local HTTPS server. The fixture supplies doubles for the surroundings: a fixed route, dialogs
 * that record calls, a launcher that reads the file instead of running it, and an exit hook that
 * notes the code. A flow test publishes a record, awaits the check, then compares recorded events,
 * failures and request counts. Plain tests cover reading a record, deciding on an offer and
 * formatting sizes.
 */
#include "controllers/exe_update.h"
#include "platform/registry.h"
#include "platform/router.h"
#include "services/api_service.h"
#include "support/coro.h"
#include "support/https_file_server.h"
#include "support/temp_storage.h"

#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>

#include <nlohmann/json.hpp>

namespace exe_update_test
{

using testsupport::runTask;

namespace
{

// Reports a chosen route and ignores navigation, so the app stays where a test puts it. The
// default counts as home; another route makes the check run into its wait limit.
struct FixedRoute : Router::Backend {
    QString route = "/home";
    void push(const QString&, const QVariant&, Router::ResultFn) override { }
    void replace(const QString&, const QVariant&) override { }
    void replaceAll(const QString&, const QVariant&) override { }
    void pop(const QVariant&) override { }
    QString currentRoute() const override { return route; }
    QVariant currentArguments() const override { return {}; }
    int depth() const override { return 1; }
};

// Records what the dialogs would show; answers the offer as told.
struct RecordingUi : ExeUpdate::Ui {
    bool accept = true;
    QList<ExeUpdateInfo> offers;
    QStringList events;
    // Fraction and text as they stood together when the status text changed; a change of the
    // fraction alone adds no entry.
    QList<QPair<double, QString>> progress;
    QList<QPair<QString, QString>> failures;

    QCoro::Task<bool> showUpdateDialog(const ExeUpdateInfo& info) override
    {
        offers << info;
        events << "offer";
        co_return accept;
    }
    void showProgressDialog(ExeUpdateProgressController* c) override
    {
        events << "progress-open";
        // The controller is both sender and context, so the connection ends with it. The recorder
        // is captured as well and has to outlive the check.
        QObject::connect(c, &ExeUpdateProgressController::statusTextChanged, c, [this, c] {
            progress.append({ c->progress(), c->statusText() });
        });
    }
    void closeProgressDialog() override { events << "progress-close"; }
    void showReadyDialog() override { events << "ready-open"; }
    void closeReadyDialog() override { events << "ready-close"; }
    void showFailure(const QString& title, const QString& message) override
    {
        events << "failure";
        failures.append({ title, message });
    }
};

// Builds a complete record; status 1 is an optional update, 2 a forced one. The size is a constant
// unrelated to the file served here: the 300012-byte installer passes with it, and the progress
// total of 293.0 KB comes from the download, not from this 5.5 MB.
nlohmann::json record(int versionCode, const QString& url, const QByteArray& md5, int status = 1)
{
    return { { "Code", 0 }, { "DownloadUrl", url.toStdString() }, { "ExeMd5", md5.toStdString() },
        { "ExeSize", 5767168 }, { "ModifyContent", "修复问题\r\n新增功能" }, { "Msg", "ok" },
        { "UpdateStatus", status }, { "UploadTime", "2026-12-01" }, { "VersionCode", versionCode },
        { "VersionName", "2.1.0" } };
}

// Gives a flow test a running build of 100 and a server with an installer but no version record;
// serveRecord adds one before the check starts.
class ExeUpdateFlow : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Registry::resetInstance();
        Router::setBackend(&route);
        files.trustInThisProcess();
        installer = QByteArray(300000, 'Z') + "MZ-installer";
        md5 = QCryptographicHash::hash(installer, QCryptographicHash::Md5).toHex();
        files.put("/dl/setup.exe", installer);
        ExeUpdate::Options o;
        o.baseUrl = [this] { return files.baseUrl(); };
        o.currentBuild = 100;
        o.readyDelayMs = 10;
        // Takes the place of starting the installer. The file is read at the moment it would be
        // run, so launchedBytes shows what was on disk then; an unreadable file leaves it empty.
        // Success leads on to the exit hook.
        o.launcher = [this](const QString& path, const QStringList& args) {
            launched << path;
            launchedArgs = args;
            QFile f(path);
            launchedBytes = f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
            return Result<void>::success();
        };
        o.exitApplication = [this](int code) { exitCodes << code; };
        ExeUpdate::setOptions(o);
        ExeUpdate::setUi(&ui);
    }
    // The router and the dialogs are reached through pointers to members, and the options hold
    // lambdas that capture the fixture, so none of them may stay in use once it is destroyed.
    void TearDown() override
    {
        ExeUpdate::resetForTesting();
        ApiService::resetInstance();
        Router::setBackend(nullptr);
        Registry::resetInstance();
    }
    void serveRecord(const nlohmann::json& j)
    {
        files.put("/update/exe-version",
            testsupport::HttpsFileServer::File { QByteArray::fromStdString(j.dump()), "application/json" });
    }
    QString installerUrl() const { return files.baseUrl() + "/dl/setup.exe"; }

    testsupport::TempStorage storage;
    testsupport::HttpsFileServer files;
    FixedRoute route;
    RecordingUi ui;
    // These belong together: a test that changes the installer has to compute the digest and
    // publish the file again, or the digest check fails.
    QByteArray installer, md5;
    QStringList launched;
    QStringList launchedArgs;
    QByteArray launchedBytes;
    QList<int> exitCodes;
};

TEST(ExeUpdateInfo, ReadsTheRecordAndRefusesWrongTypes)
{
    const auto full = ExeUpdateInfo::fromJson(record(7, "https://x/y.exe", "ab", 2));
    ASSERT_TRUE(full.has_value());
    EXPECT_EQ(full->versionCode, 7);
    EXPECT_EQ(full->versionName, QString("2.1.0"));
    EXPECT_EQ(full->exeSize, 5767168);
    EXPECT_TRUE(full->isForced());

    // An empty object is a valid record. Its status falls back to 1 and its version code to 0, so
    // it is never newer than build 100.
    const auto bare = ExeUpdateInfo::fromJson(nlohmann::json::object());
    ASSERT_TRUE(bare.has_value());
    EXPECT_EQ(bare->updateStatus, 1);
    EXPECT_FALSE(bare->isForced()); // "UpdateStatus" absent: optional
    EXPECT_EQ(bare->versionCode, 0);

    // One wrong type per case: text or a boolean for a number, a fraction for the size, a number
    // or an array for text, an array as root. Nothing is converted; one bad entry refuses the
    // record.
    for (const char* bad : { R"({"VersionCode":"5"})", R"({"ExeSize":1.5})", R"({"Msg":3})",
             R"({"Code":"0"})", R"({"UpdateStatus":true})", R"({"UploadTime":[]})", R"([1,2])" })
        EXPECT_FALSE(ExeUpdateInfo::fromJson(nlohmann::json::parse(bad)).has_value()) << bad;
}

TEST(ExeUpdateInfo, OffersOnlyNewerBuildsWithAnHttpsInstaller)
{
    struct Case {
        int versionCode;
        const char* url;
        bool offered;
    };
    // The running build is 100, so equal and older builds fail on the number. The later cases keep
    // 101 so that the address alone decides: http, ftp, empty, and https with no host before the
    // path.
    for (const Case& c : { Case { 101, "https://dl.example.com/a.exe", true },
             Case { 100, "https://dl.example.com/a.exe", false },
             Case { 99, "https://dl.example.com/a.exe", false },
             Case { 101, "http://dl.example.com/a.exe", false },
             Case { 101, "ftp://dl.example.com/a.exe", false }, Case { 101, "", false },
             Case { 101, "https:///a.exe", false } }) {
        ExeUpdateInfo info;
        info.versionCode = c.versionCode;
        info.downloadUrl = c.url;
        EXPECT_EQ(ExeUpdate::shouldOffer(info, 100), c.offered) << c.versionCode << " " << c.url;
    }
}

TEST(ExeUpdateInfo, FileSizeTexts)
{
    // Units step at 1024 and show one decimal: 5767168 / 1048576 = 5.5 and 1536 / 1024 = 1.5. 1023
    // is still plain bytes, while exactly 1048576 is already 1.0 MB.
    EXPECT_EQ(ExeUpdate::_formatFileSize(5767168), QString("5.5 MB"));
    EXPECT_EQ(ExeUpdate::_formatFileSize(1536), QString("1.5 KB"));
    EXPECT_EQ(ExeUpdate::_formatFileSize(1023), QString("1023 B"));
    EXPECT_EQ(ExeUpdate::_formatFileSize(1048576), QString("1.0 MB"));
}

TEST_F(ExeUpdateFlow, OnlyAnOkRecordWithCodeZeroIsRead)
{
    serveRecord(record(101, installerUrl(), md5));
    EXPECT_TRUE(runTask(ExeUpdate::_fetchUpdateInfo()).has_value());
    // A non-zero code, text that is not JSON, an array, and an object without a code. fromJson
    // accepts absent entries, but a fetched record has to state code 0 itself.
    for (const char* body :
        { R"({"Code":1,"VersionCode":101})", "not json", "[1]", R"({"VersionCode":101})" }) {
        files.put("/update/exe-version", QByteArray(body));
        EXPECT_FALSE(runTask(ExeUpdate::_fetchUpdateInfo()).has_value()) << body;
    }
    // A record nesting 30,000 levels is refused as not JSON.
    files.put("/update/exe-version",
        QByteArray(R"({"Code":0,"VersionCode":101,"x":)") + QByteArray(30000, '[') + QByteArray(30000, ']')
            + "}");
    EXPECT_FALSE(runTask(ExeUpdate::_fetchUpdateInfo()).has_value());
    files.setStatus("/update/exe-version", 500);
    EXPECT_FALSE(runTask(ExeUpdate::_fetchUpdateInfo()).has_value());
}

TEST_F(ExeUpdateFlow, ANewerOptionalBuildIsDownloadedCheckedAndStarted)
{
    serveRecord(record(101, installerUrl(), md5));
    runTask(ExeUpdate::checkAndUpdate());
    ASSERT_EQ(ui.offers.size(), 1);
    EXPECT_FALSE(ui.offers.first().isForced());
    // The progress dialog closes before the ready dialog opens. No ready-close follows, because a
    // started installer leads to the exit and not back to the app.
    EXPECT_EQ(ui.events, (QStringList { "offer", "progress-open", "progress-close", "ready-open" }));
    ASSERT_EQ(launched.size(), 1);
    EXPECT_EQ(QFileInfo(launched.first()).fileName(), QString("tarn_update_setup.exe"));
    EXPECT_EQ(launchedArgs, QStringList { "/SILENT" });
    EXPECT_EQ(launchedBytes, installer);
    EXPECT_EQ(exitCodes, QList<int> { 0 });
    ASSERT_FALSE(ui.progress.isEmpty());
    EXPECT_EQ(ui.progress.last().second, QString("校验通过，准备启动安装程序..."));
    // The bar is full before the digest is compared, so 1.0 means downloaded, not verified.
    EXPECT_TRUE(ui.progress.contains(qMakePair(1.0, QString("下载完成，正在校验文件..."))));
    EXPECT_TRUE(ui.progress.first().second.startsWith("已下载 ")) << ui.progress.first().second.toStdString();
    EXPECT_TRUE(ui.progress.first().second.contains(" / 293.0 KB"));
    EXPECT_FALSE(Registry::instance().isRegistered<ExeUpdateProgressController>());
    QFile::remove(launched.first());
    QDir(QFileInfo(launched.first()).absolutePath()).removeRecursively();
}

TEST_F(ExeUpdateFlow, AForcedRecordIsOfferedAsForcedAndALowerCaseDigestMatches)
{
    serveRecord(record(150, installerUrl(), md5.toLower(), 2));
    runTask(ExeUpdate::checkAndUpdate());
    ASSERT_EQ(ui.offers.size(), 1);
    EXPECT_TRUE(ui.offers.first().isForced());
    EXPECT_EQ(launched.size(), 1);
    QDir(QFileInfo(launched.value(0)).absolutePath()).removeRecursively();
}

TEST_F(ExeUpdateFlow, AWrongDigestDeletesTheDownloadAndStartsNothing)
{
    serveRecord(record(101, installerUrl(), QByteArray(32, 'A')));
    runTask(ExeUpdate::checkAndUpdate());
    EXPECT_TRUE(launched.isEmpty());
    EXPECT_TRUE(exitCodes.isEmpty());
    ASSERT_EQ(ui.failures.size(), 1);
    EXPECT_EQ(ui.failures.first(), qMakePair(QString("校验失败"), QString("文件 MD5 不匹配，请重新下载")));
    EXPECT_EQ(ui.events, (QStringList { "offer", "progress-open", "progress-close", "failure" }));
    EXPECT_FALSE(Registry::instance().isRegistered<ExeUpdateProgressController>());
}

TEST_F(ExeUpdateFlow, NothingIsOfferedForTheSameBuildAndAnHttpInstallerIsRefusedWithAMessage)
{
    serveRecord(record(100, installerUrl(), md5));
    runTask(ExeUpdate::checkAndUpdate());
    EXPECT_TRUE(ui.events.isEmpty()); // up to date: nothing shown
    // Only the scheme changes and 101 is newer than 100, so the address is the sole reason for the
    // refusal. Unlike an up-to-date build, this one shows a message.
    const QString http = QString(installerUrl()).replace("https://", "http://");
    serveRecord(record(101, http, md5));
    runTask(ExeUpdate::checkAndUpdate());
    EXPECT_EQ(files.requestCount("/update/exe-version"), 2);
    EXPECT_TRUE(ui.offers.isEmpty());
    EXPECT_EQ(files.requestCount("/dl/setup.exe"), 0);
    ASSERT_EQ(ui.failures.size(), 1);
    EXPECT_EQ(ui.failures.first(),
        qMakePair(QString("更新失败"), QString("新版本 2.1.0 的安装包地址不是 HTTPS，已拒绝此更新")));
    EXPECT_FALSE(Registry::instance().isRegistered<ExeUpdateProgressController>());
}

TEST_F(ExeUpdateFlow, InTestModeTheCheckAsksTheTestEndpoint)
{
    // The service client of the process: its production address leads
    // nowhere, its test address is this test's server.
    ApiService::Options api;
    api.productionBaseUrl = QStringLiteral("https://127.0.0.1:1");
    api.testBaseUrl = files.baseUrl();
    ApiService::setInstance(std::make_unique<ApiService>(api));
    // Test mode stored, as the hidden switch of the user menu leaves it.
    runTask(storage.storage().init());
    // The flag has to be stored before init() below, after which the client gives its test
    // address.
    ASSERT_TRUE(runTask(storage.storage().saveTestMode(true)));
    ApiService::instance().init();
    ExeUpdate::Options o = ExeUpdate::options();
    o.baseUrl = {}; // the service client's current address
    ExeUpdate::setOptions(o);
    EXPECT_EQ(ExeUpdate::updateUrl(), files.baseUrl() + "/update/exe-version");

    // The test is about the address of the record, so declining the offer leaves out the download.
    ui.accept = false;
    serveRecord(record(101, installerUrl(), md5));
    runTask(ExeUpdate::checkAndUpdate());
    EXPECT_EQ(files.requestCount("/update/exe-version"), 1);
    ASSERT_EQ(ui.offers.size(), 1);
    EXPECT_EQ(ui.offers.first().versionCode, 101);
}

TEST_F(ExeUpdateFlow, ADeclinedOfferDownloadsNothing)
{
    ui.accept = false;
    serveRecord(record(101, installerUrl(), md5));
    runTask(ExeUpdate::checkAndUpdate());
    EXPECT_EQ(ui.offers.size(), 1);
    EXPECT_EQ(files.requestCount("/dl/setup.exe"), 0);
}

TEST_F(ExeUpdateFlow, WithoutATotalSizeOnlyTheReceivedSizeShowsAndTheBarStaysEmpty)
{
    installer = QByteArray(4 * 1024 * 1024, 'Q');
    md5 = QCryptographicHash::hash(installer, QCryptographicHash::Md5).toHex();
    files.put("/dl/setup.exe",
        testsupport::HttpsFileServer::File { installer, "application/octet-stream", 200, true });
    serveRecord(record(101, installerUrl(), md5));
    runTask(ExeUpdate::checkAndUpdate());
    ASSERT_EQ(launched.size(), 1);
    // Until the end, only the received size shows and the bar stays empty; the
    // network layer's closing report, when the whole body is in, may carry the total.
    QList<QPair<double, QString>> downloading;
    for (const auto& p : ui.progress)
        if (p.second.startsWith("已下载 "))
            downloading << p;
    ASSERT_GE(downloading.size(), 1);
    bool sawDownloading = false;
    // Leaves out the last report, the one that may carry a total. In the others the fraction stays
    // 0.0, as there is no total to divide by.
    for (const auto& [fraction, text] : downloading.mid(0, downloading.size() - 1)) {
        sawDownloading = true;
        EXPECT_FALSE(text.contains(" / ")) << text.toStdString();
        EXPECT_EQ(fraction, 0.0);
    }
    EXPECT_EQ(launchedBytes, installer);
    (void)sawDownloading;
    QDir(QFileInfo(launched.first()).absolutePath()).removeRecursively();
}

TEST_F(ExeUpdateFlow, TheDialogStillShowsWhenHomeIsNeverReached)
{
    // Navigation is ignored, so home is never reached. The check goes on only when the 300 ms
    // limit has passed, and still makes its offer.
    route.route = "/login";
    ExeUpdate::options().homeWaitLimitMs = 300;
    ui.accept = false;
    serveRecord(record(101, installerUrl(), md5));
    runTask(ExeUpdate::checkAndUpdate());
    EXPECT_EQ(ui.offers.size(), 1);
}

TEST_F(ExeUpdateFlow, OffWindowsTheUserIsToldTheInstallerCannotRunHere)
{
    // Without a launcher the flow uses its own way of starting the installer, which off Windows
    // ends in a message.
    ExeUpdate::options().launcher = {};
    serveRecord(record(101, installerUrl(), md5));
    runTask(ExeUpdate::checkAndUpdate());
#if !defined(Q_OS_WIN)
    EXPECT_TRUE(exitCodes.isEmpty());
    ASSERT_EQ(ui.failures.size(), 1);
    EXPECT_EQ(ui.failures.first().first, QString("更新失败"));
    EXPECT_TRUE(ui.failures.first().second.contains("Windows"));
    // Skips offer, progress-open and progress-close. The ready dialog is already open when the
    // start fails, so it is closed before the message appears.
    EXPECT_EQ(ui.events.mid(3), (QStringList { "ready-open", "ready-close", "failure" }));
#endif
}

TEST_F(ExeUpdateFlow, AFailedDownloadShowsTheUpdateFailure)
{
    // The record itself stays good, so the offer still goes out and the failure comes from the
    // download step.
    files.setStatus("/dl/setup.exe", 404);
    serveRecord(record(101, installerUrl(), md5));
    runTask(ExeUpdate::checkAndUpdate());
    EXPECT_TRUE(launched.isEmpty());
    ASSERT_EQ(ui.failures.size(), 1);
    EXPECT_EQ(ui.failures.first().first, QString("更新失败"));
    EXPECT_TRUE(ui.failures.first().second.startsWith("下载或安装过程中发生错误: "));
}

}

} // namespace exe_update_test
