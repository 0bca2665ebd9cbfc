/*
 * Checks the phone features on a machine that may lack them: sharing, status bar, feedback,
 * brightness and the scanners. Each is steered through a replaceable part, such as an environment
 * variable, a backend or a root folder, or else must report that it is unavailable. Those settings
 * outlive a test, so the tests that change the documents folder, the share backend or the
 * backlight root restore them at the end.
 */
#include "platform/ble_client.h"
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
// A file that cannot be opened reads as empty, so comparing with non-empty text also proves that
// the file exists.
QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Returns void because ASSERT_TRUE needs that; a failure leaves this helper but not the test that
// called it. The bytes reach the disk when f closes at the end.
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
    // The test does not create this folder, so the first share has to.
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
        const auto result = ShareSheet::share({ c.given, "a,b\n", "Share file: x" });
        if (QByteArray(c.written).isEmpty()) {
            EXPECT_FALSE(result.ok());
            continue;
        }
        ASSERT_TRUE(result.ok()) << result.error().toStdString();
        EXPECT_EQ(result.value().outcome, ShareSheet::Outcome::Shared);
        EXPECT_EQ(result.value().where, QDir(folder).filePath(c.written));
        EXPECT_EQ(readAll(result.value().where), "a,b\n");
    }
    EXPECT_FALSE(QFile::exists(QDir(documents.path()).filePath("outside.csv")));

    // A phone's sheet gets the whole request and may be dismissed.
    ShareSheet::Request handed;
    ShareSheet::setBackend([&](const ShareSheet::Request& r) {
        handed = r;
        return Result<ShareSheet::Answer>::success({ ShareSheet::Outcome::Dismissed, QString() });
    });
    const auto dismissed = ShareSheet::share({ "x.csv", "1", "Share file: x.csv" });
    ASSERT_TRUE(dismissed.ok());
    EXPECT_EQ(dismissed.value().outcome, ShareSheet::Outcome::Dismissed);
    EXPECT_EQ(handed.fileName, "x.csv");
    EXPECT_EQ(handed.bytes, "1");
    EXPECT_EQ(handed.text, "Share file: x.csv");
    // An empty backend brings back the writing to a folder. It also drops the callback, which
    // holds a reference to the local variable handed.
    ShareSheet::setBackend({});
    qunsetenv("CORVANE_DOCUMENTS_DIR");
}

TEST(PhoneServicesTest, StatusBarFeedbackAndSafeAreaDoNothingHere)
{
    // Without a phone the style is only remembered, and the getters give back what was set.
    StatusBar::setStyle(0xFF123456, false);
    EXPECT_EQ(StatusBar::background(), 0xFF123456u);
    EXPECT_FALSE(StatusBar::darkIcons());
    Feedback::resetForTesting();
    Feedback::vibrate(500);
    Feedback::tapSound();
    // Both kinds of feedback go into one counter, which is why it is reset before the calls.
    EXPECT_EQ(Feedback::requests(), 2);
    EXPECT_EQ(safeAreaInsets(), QMargins());
}

TEST(PhoneServicesTest, BrightnessIsANoOpWithoutABacklight)
{
    QTemporaryDir root;
    // An empty folder has no panel, so reading gives no value and setting reports false.
    ScreenBrightness::setBacklightRoot(root.path());
    EXPECT_FALSE(ScreenBrightness::isAvailable());
    EXPECT_FALSE(ScreenBrightness::current().has_value());
    EXPECT_FALSE(ScreenBrightness::set(0.5));

    ASSERT_TRUE(QDir(root.path()).mkpath("panel0"));
    writeFile(root.path() + "/panel0/max_brightness", "200\n");
    writeFile(root.path() + "/panel0/brightness", "50\n");
    EXPECT_TRUE(ScreenBrightness::isAvailable());
    // The level is the brightness over the panel's maximum: 50 / 200 = 0.25. The newlines that end
    // the file contents must not disturb the reading.
    EXPECT_DOUBLE_EQ(*ScreenBrightness::current(), 0.25);
    EXPECT_TRUE(ScreenBrightness::set(1.7)); // clamped
    // 1.7 is held at 1.0, so the panel's full 200 is written, as bare digits.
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

    BleClient* ble = BleClient::instance();
    // The rest holds only without an adapter, so a machine that has one skips the test instead of
    // failing it.
    if (ble->adapterState() != BleClient::AdapterState::Unavailable)
        GTEST_SKIP() << "this machine has a Bluetooth adapter";
    EXPECT_FALSE(ble->unavailableReason().isEmpty());
    EXPECT_EQ(ble->startScan({ BleClient::uuid16(0xFF10) }), ble->unavailableReason())
        << "a scan that cannot run answers at once";
    bool done = false;
    QString error;
    ble->connectDevice(BleDevice { "00:11:22:33:44:55", "TARN" }, [&](const QString& e) {
        done = true;
        error = e;
    });
    // The callback has already run when connectDevice() returns, so a caller gets the failure
    // without an event loop turning.
    EXPECT_TRUE(done);
    EXPECT_FALSE(error.isEmpty());
}

}
