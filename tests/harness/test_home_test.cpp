// Every test program runs in a home of its own: whatever the outer environment
// names (a user's session, a demo run's settings and documents), what a test
// writes through the application's own paths lands in the program's home, and
// that home is gone when the program ends.
#include "services/file_service.h"
#include "services/image_service.h"
#include "services/storage_service.h"
#include "support/coro.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdio>

namespace test_home_test
{

namespace
{

constexpr const char* kChild = "CORVANE_HARNESS_CHILD";

void writeFile(const QString& path)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
    f.write("x");
}

// In the program started below: writes through each of the application's own
// paths (settings, documents, carousel pictures, cache and data folders) and
// names its home.
void writeEverywhere()
{
    StorageService storage(StorageService::defaultOptions());
    testsupport::runTask(storage.init());
    ASSERT_TRUE(testsupport::runTask(storage.saveThemeMode(QStringLiteral("dark"))));
    writeFile(FileService::defaultDocumentsDir() + QStringLiteral("/csv_files/a.csv"));
    writeFile(ImageService().imageFolder() + QStringLiteral("/carousel_light_1.png"));
    for (auto where : { QStandardPaths::CacheLocation, QStandardPaths::AppDataLocation,
             QStandardPaths::AppConfigLocation, QStandardPaths::DocumentsLocation })
        writeFile(QStandardPaths::writableLocation(where) + QStringLiteral("/probe"));
    std::printf("home: %s\n", qPrintable(QDir::homePath()));
    std::fflush(stdout);
}

}

TEST(TestHome, WritesLandInAHomeOfTheProgramsOwnThatGoesAtItsEnd)
{
    if (qEnvironmentVariableIsSet(kChild)) {
        writeEverywhere();
        return;
    }
    QTemporaryDir outer;
    const QString real = outer.path();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), real + QStringLiteral("/home"));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), real + QStringLiteral("/config"));
    env.insert(QStringLiteral("XDG_DATA_HOME"), real + QStringLiteral("/data"));
    env.insert(QStringLiteral("XDG_CACHE_HOME"), real + QStringLiteral("/cache"));
    env.insert(QStringLiteral("XDG_DOCUMENTS_DIR"), real + QStringLiteral("/documents"));
    env.insert(QStringLiteral("CORVANE_DOCUMENTS_DIR"), real + QStringLiteral("/documents"));
    env.insert(QStringLiteral("CORVANE_SETTINGS_FILE"), real + QStringLiteral("/settings.ini"));
    env.insert(QString::fromLatin1(kChild), QStringLiteral("1"));
    QProcess child;
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(),
        { QStringLiteral("--gtest_filter=TestHome.WritesLandInAHomeOfTheProgramsOwnThatGoesAtItsEnd") });
    ASSERT_TRUE(child.waitForFinished(60000));
    const QString output = QString::fromLocal8Bit(child.readAll());
    ASSERT_EQ(child.exitCode(), 0) << output.toStdString();

    QString home;
    for (const QString& line : output.split(QLatin1Char('\n')))
        if (line.startsWith(QStringLiteral("home: ")))
            home = line.mid(6);
    ASSERT_FALSE(home.isEmpty()) << output.toStdString();
    EXPECT_FALSE(home.startsWith(real)) << home.toStdString();
    EXPECT_FALSE(QFileInfo::exists(home)) << "the program's home outlived it: " << home.toStdString();
    QStringList written;
    for (QDirIterator it(
             real, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
         it.hasNext();)
        written << it.next();
    EXPECT_TRUE(written.isEmpty()) << written.join(QLatin1Char(' ')).toStdString();
}

}
