#include "controllers/theme_controller.h"
#include "platform/registry.h"
#include "services/image_service.h"
#include "services/storage_service.h"
#include "support/coro.h"
#include "support/fake_service_fixture.h"
#include "support/https_file_server.h"
#include "support/temp_storage.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace image_service_test
{

using testsupport::runTask;

namespace
{

// A file that cannot be opened reads as empty, so a missing download fails a comparison with
// expected bytes instead of needing a check of its own.
QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class ImageServiceTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Registry::resetInstance();
        // As start-up does: the theme mode comes from the registered controller.
        ImageService::setThemeModeProvider(&ThemeController::registeredThemeMode);
        runTask(storage.storage().init());
        qputenv("CORVANE_WEB_HOST", files.host().toUtf8());
        files.trustInThisProcess();
        // Each body carries its own file name, so an image saved under the wrong name fails the
        // content comparison and not just a count.
        for (const QString& name : ImageService::imageFileNames())
            files.put("/carousel/" + name, "png:" + name.toUtf8());
        // The bodies above add up to far fewer than 4096 bytes, so a stored 4096 can only come
        // from the reported size, not from counting what was downloaded.
        setReportedSize(4096);
    }
    void TearDown() override
    {
        qunsetenv("CORVANE_WEB_HOST");
        // The provider is static and would outlive the registry it asks; an empty one takes it out
        // before the next test.
        ImageService::setThemeModeProvider({});
        Registry::resetInstance();
    }
    void setReportedSize(long long size)
    {
        fake.service().withState([size](fake::FakeState& s) {
            s.carouselTotalSize = size;
            return 0;
        });
    }
    // Counts failed requests too and never starts over within a test: two full rounds of seven
    // give 14.
    int imageRequests() const
    {
        int n = 0;
        for (const QString& p : files.requestedPaths())
            n += p.startsWith("/carousel/");
        return n;
    }
    // May be called several times in one test; each call has to put its controller in place of the
    // one before, as the service asks the registered one.
    void useTheme(const QString& mode)
    {
        Registry::instance().put(std::make_unique<ThemeController>(storage.storage(), mode));
    }

    testsupport::TempStorage storage;
    testsupport::FakeServiceFixture fake;
    testsupport::HttpsFileServer files;
    QTemporaryDir docs;
    // Has to stay below docs: members are built in the order they are declared, and this one reads
    // the folder's path.
    ImageService images { docs.path() };
};

TEST_F(ImageServiceTest, ANewSizeDownloadsAllSevenAndStoresIt)
{
    runTask(images.checkAndUpdateCarouselImages());
    EXPECT_EQ(imageRequests(), 7);
    QStringList expected;
    for (const QString& name : ImageService::imageFileNames()) {
        expected << "/carousel/" + name;
        EXPECT_EQ(readAll(docs.path() + "/images/carousel/" + name), "png:" + name.toUtf8());
    }
    EXPECT_EQ(files.requestedPaths(), expected); // in download order
    EXPECT_EQ(StorageService::instance().getCarouselTotalSize(), std::optional<qint64>(4096));
}

// The size is stored beforehand, so the reported 4096 equals it and the check ends after the
// comparison.
TEST_F(ImageServiceTest, TheSameSizeAsStoredDownloadsNothing)
{
    ASSERT_TRUE(runTask(StorageService::instance().saveCarouselTotalSize(4096)));
    runTask(images.checkAndUpdateCarouselImages());
    EXPECT_EQ(imageRequests(), 0);
    // Shows that the check did ask for the size; without this, a check that did nothing at all
    // would pass as well.
    EXPECT_EQ(fake.requestsTo("/carousel/total-size").size(), 1u);
}

TEST_F(ImageServiceTest, OneFailedDownloadKeepsTheOthersAndTheOldSize)
{
    ASSERT_TRUE(runTask(StorageService::instance().saveCarouselTotalSize(1000)));
    files.setStatus("/carousel/carousel_dark_2.png", 500);
    runTask(images.checkAndUpdateCarouselImages());
    // Seven requests although the second dark image fails: one failure does not stop the files
    // after it.
    EXPECT_EQ(imageRequests(), 7);
    EXPECT_TRUE(QFile::exists(docs.path() + "/images/carousel/carousel_dark_3.png"));
    EXPECT_FALSE(QFile::exists(docs.path() + "/images/carousel/carousel_dark_2.png"));
    // The old 1000 must stay. Were 4096 stored now, the next check would find equal sizes and the
    // missing image would never be fetched.
    EXPECT_EQ(StorageService::instance().getCarouselTotalSize(), std::optional<qint64>(1000));

    // The next start downloads the whole set again.
    files.setStatus("/carousel/carousel_dark_2.png", 200);
    runTask(images.checkAndUpdateCarouselImages());
    // 7 + 7: the second round also fetches the six files that are already on disk.
    EXPECT_EQ(imageRequests(), 14);
    EXPECT_EQ(StorageService::instance().getCarouselTotalSize(), std::optional<qint64>(4096));
}

// Covers two ways to get no usable size: a failing HTTP status and an error code in the service's
// answer. Each fault is used up by one request, so each check meets exactly one.
TEST_F(ImageServiceTest, NoAnswerDownloadsNothing)
{
    fake.service().addFault({ .path = "/carousel/total-size", .status = 500, .times = 1 });
    runTask(images.checkAndUpdateCarouselImages());
    fake.service().addFault({ .path = "/carousel/total-size", .code = 5000, .times = 1 });
    runTask(images.checkAndUpdateCarouselImages());
    EXPECT_EQ(fake.requestsTo("/carousel/total-size").size(), 2u);
    EXPECT_EQ(imageRequests(), 0);
    EXPECT_FALSE(StorageService::instance().getCarouselTotalSize().has_value());
}

TEST_F(ImageServiceTest, SplashPathFallsBackToThePackagedImage)
{
    // Nothing is in the documents folder yet, so the answer is the relative path of the packaged
    // image.
    EXPECT_EQ(runTask(images.getSplashImagePath()), QString("assets/images/splash_mobile.png"));
    runTask(images.checkAndUpdateCarouselImages());
    EXPECT_EQ(runTask(images.getSplashImagePath()), docs.path() + "/images/carousel/splash_mobile.png");
}

TEST_F(ImageServiceTest, CarouselPathsFollowTheThemeFileByFile)
{
    useTheme("dark");
    EXPECT_EQ(runTask(images.getCarouselImages()),
        (QStringList { "assets/images/carousel_dark_1.png", "assets/images/carousel_dark_2.png",
            "assets/images/carousel_dark_3.png" }));

    useTheme("light");
    ASSERT_TRUE(QDir().mkpath(docs.path() + "/images/carousel"));
    // An empty file is enough: the choice between downloaded and packaged goes by the file being
    // there, not by its content. Only number 2 exists, so the list mixes both kinds of path.
    QFile f(docs.path() + "/images/carousel/carousel_light_2.png");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    EXPECT_EQ(runTask(images.getCarouselImages()),
        (QStringList { "assets/images/carousel_light_1.png",
            docs.path() + "/images/carousel/carousel_light_2.png", "assets/images/carousel_light_3.png" }));

    useTheme("system");
    ImageService::setSystemDarkProvider([] { return true; });
    EXPECT_EQ(runTask(images.getCarouselImages()).first(), QString("assets/images/carousel_dark_1.png"));
    // With no provider to ask, the system theme counts as light.
    ImageService::setSystemDarkProvider({});
    EXPECT_EQ(runTask(images.getCarouselImages()).first(), QString("assets/images/carousel_light_1.png"));
}

}

// The stand-in as the demo runs it: the API and the seven packaged images over
// HTTPS with a certificate of its own, which the downloads trust only when
// CORVANE_WEB_CA_FILE names it: without it the check refuses the host.
TEST(StandInImagesTest, TheStandInServesTheSevenImagesOverCheckedTls)
{
    Registry::resetInstance();
    testsupport::TempStorage storage;
    runTask(storage.storage().init());
    const QString packaged = QStringLiteral(CORVANE_TEST_SOURCE_DIR "/assets/images");
    testsupport::FakeServiceFixture fake({ .tls = true, .imagesDir = packaged.toStdString() });
    qputenv("CORVANE_WEB_HOST", QStringLiteral("127.0.0.1:%1").arg(fake.port()).toUtf8());
    qint64 total = 0;
    for (const QString& name : ImageService::imageFileNames())
        total += QFileInfo(packaged + "/" + name).size();
    // QFileInfo gives 0 for a file that does not exist, so a wrong image folder stops the test
    // here.
    ASSERT_GT(total, 0);
    // The untrusted round has to come first: once a size is stored, the next check would find it
    // equal and download nothing.
    for (const bool trusted : { false, true }) {
        SCOPED_TRACE(trusted ? "trusted" : "not trusted");
        if (trusted)
            qputenv("CORVANE_WEB_CA_FILE", fake.certificateFile().toUtf8());
        // A new folder for each round, so no file of one round can answer for the other.
        QTemporaryDir docs;
        ImageService images { docs.path() };
        runTask(images.checkAndUpdateCarouselImages());
        for (const QString& name : ImageService::imageFileNames()) {
            const QString got = images.imageFolder() + "/" + name;
            if (trusted)
                EXPECT_EQ(readAll(got), readAll(packaged + "/" + name)) << name.toStdString();
            else
                EXPECT_FALSE(QFile::exists(got)) << name.toStdString();
        }
        const auto stored = StorageService::instance().getCarouselTotalSize();
        if (trusted) {
            ASSERT_TRUE(stored.has_value());
            EXPECT_EQ(*stored, total);
        } else {
            EXPECT_FALSE(stored.has_value());
        }
    }
    qunsetenv("CORVANE_WEB_CA_FILE");
    qunsetenv("CORVANE_WEB_HOST");
    Registry::resetInstance();
}

} // namespace image_service_test
