#include "platform/device_scanners.h"
#include "platform/phone_services.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace phone_services_test
{

using namespace PhoneServices;

namespace
{
QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}
}

TEST(PhoneServicesTest, TheShareSheetWritesIntoItsFolderAndReportsWhere)
{
    QTemporaryDir documents;
    qputenv("CORVANE_DOCUMENTS_DIR", documents.path().toUtf8());
    const QString folder = QDir(documents.path()).filePath("shared");
    struct Case {
        const char* given;
        const char* written; // empty: refused
    } cases[] = {
        { "D4A1000001_20261218_040000.csv", "D4A1000001_20261218_040000.csv" },
        { "../../outside.csv", "outside.csv" }, // no path leaves the folder
        { "/etc/passwd", "passwd" },
        { "..", "" },
        { "", "" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.given);
        const auto result = ShareSheet::share(c.given, "a,b\n");
        if (QByteArray(c.written).isEmpty()) {
            EXPECT_FALSE(result.ok());
            continue;
        }
        ASSERT_TRUE(result.ok()) << result.error().toStdString();
        EXPECT_EQ(result.value(), QDir(folder).filePath(c.written));
        EXPECT_EQ(readAll(result.value()), "a,b\n");
    }
    EXPECT_FALSE(QFile::exists(QDir(documents.path()).filePath("outside.csv")));

    QString handed;
    ShareSheet::setBackend([&](const QString& name, const QByteArray&) {
        handed = name;
        return Result<QString>::success("shared through the phone");
    });
    EXPECT_EQ(ShareSheet::share("x.csv", "1").value(), "shared through the phone");
    EXPECT_EQ(handed, "x.csv");
    ShareSheet::setBackend({});
    qunsetenv("CORVANE_DOCUMENTS_DIR");
}

TEST(PhoneServicesTest, StatusBarFeedbackAndSafeAreaDoNothingHere)
{
    StatusBar::setStyle(0xFF123456, false);
    EXPECT_EQ(StatusBar::background(), 0xFF123456u);
    EXPECT_FALSE(StatusBar::darkIcons());
    Feedback::resetForTesting();
    Feedback::vibrate(500);
    Feedback::tapSound();
    EXPECT_EQ(Feedback::requests(), 2);
    EXPECT_EQ(safeAreaInsets(), QMargins());
}

TEST(PhoneServicesTest, BrightnessIsANoOpWithoutABacklight)
{
    QTemporaryDir root;
    ScreenBrightness::setBacklightRoot(root.path());
    EXPECT_FALSE(ScreenBrightness::isAvailable());
    EXPECT_FALSE(ScreenBrightness::current().has_value());
    EXPECT_FALSE(ScreenBrightness::set(0.5));

    ASSERT_TRUE(QDir(root.path()).mkpath("panel0"));
    writeFile(root.path() + "/panel0/max_brightness", "200\n");
    writeFile(root.path() + "/panel0/brightness", "50\n");
    EXPECT_TRUE(ScreenBrightness::isAvailable());
    EXPECT_DOUBLE_EQ(*ScreenBrightness::current(), 0.25);
    EXPECT_TRUE(ScreenBrightness::set(1.7)); // clamped
    EXPECT_EQ(readAll(root.path() + "/panel0/brightness"), "200");
    ScreenBrightness::setBacklightRoot("/sys/class/backlight");
}

TEST(PhoneServicesTest, ScannersThatCannotRunSayWhyAndStartNothing)
{
    QrCameraScanner::setBackend(nullptr);
    const ScannerAvailability camera = QrCameraScanner::availability();
    EXPECT_FALSE(camera.available);
    EXPECT_FALSE(camera.reason.isEmpty());
    EXPECT_FALSE(QrCameraScanner::start([](const QString&) {}));

    const ScannerAvailability ble = BleScanner::availability();
    if (ble.available)
        GTEST_SKIP() << "this machine has a Bluetooth adapter";
    EXPECT_FALSE(ble.reason.isEmpty());
    bool done = false;
    QString error;
    BleScanner::search(1000, [&](QStringList found, QString e) {
        done = true;
        error = e;
        EXPECT_TRUE(found.isEmpty());
    });
    EXPECT_TRUE(done) << "a search that cannot run ends at once";
    EXPECT_EQ(error, ble.reason);
}

}
