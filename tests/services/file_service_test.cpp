#include "services/file_service.h"
#include "support/coro.h"
#include "translations/app_translations.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace file_service_test
{

using testsupport::runTask;

namespace
{

class FileServiceTest : public ::testing::Test
{
protected:
    void TearDown() override { FileService::setFolderLauncher({}); }

    QByteArray readAll(const QString& path)
    {
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        return f.readAll();
    }
    void touch(const QString& path, const QDateTime& mtime, const QByteArray& content = "x")
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content);
        f.close();
        // Set after closing: the final flush would move the time again.
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        ASSERT_TRUE(f.setFileTime(mtime, QFileDevice::FileModificationTime));
    }

    QTemporaryDir docs;
    FileService service { docs.path() };
};

TEST_F(FileServiceTest, SavePutsExactlyOneByteOrderMarkAndKeepsLineEnds)
{
    const auto first
        = runTask(service.saveDeviceCsvFile("D4A0000001", "a.csv", QString::fromUtf8("时间,电压\n1,2\r\n")));
    ASSERT_TRUE(first.has_value());
    EXPECT_EQ(first->absoluteFilePath(), docs.filePath("csv_files/D4A0000001/a.csv"));
    EXPECT_EQ(readAll(first->absoluteFilePath()),
        QByteArray("\xEF\xBB\xBF") + QString::fromUtf8("时间,电压\n1,2\r\n").toUtf8());

    const auto marked
        = runTask(service.saveDeviceCsvFile("D4A0000001", "b.csv", QString(QChar(0xFEFF)) + "x\n"));
    ASSERT_TRUE(marked.has_value());
    EXPECT_EQ(readAll(marked->absoluteFilePath()), QByteArray("\xEF\xBB\xBFx\n"));
}

TEST_F(FileServiceTest, SavingTwiceUnderOneNameKeepsOnlyTheSecondContent)
{
    runTask(service.saveDeviceCsvFile("D4A0000001", "a.csv", "first,longer content\n"));
    const auto second = runTask(service.saveDeviceCsvFile("D4A0000001", "a.csv", "2\n"));
    ASSERT_TRUE(second.has_value());
    EXPECT_EQ(readAll(second->absoluteFilePath()),
        QByteArray("\xEF\xBB\xBF"
                   "2\n"));
}

TEST_F(FileServiceTest, UnsafeDeviceIdsAndFileNamesAreRefusedWithoutTouchingTheDisk)
{
    struct Case {
        const char* deviceId;
        const char* fileName;
    };
    for (const Case& c : { Case { "../etc", "a.csv" }, Case { "D4A0000001/..", "a.csv" },
             Case { "", "a.csv" }, Case { "D4A0000001", "../a.csv" }, Case { "D4A0000001", "sub/a.csv" },
             Case { "D4A0000001", "..\\a.csv" }, Case { "D4A0000001", ".." } }) {
        EXPECT_FALSE(runTask(service.saveDeviceCsvFile(c.deviceId, c.fileName, "x")).has_value())
            << c.deviceId << " " << c.fileName;
    }
    EXPECT_FALSE(runTask(service.getDeviceCsvDirectoryPath("a/b")).ok());
    EXPECT_FALSE(runTask(service.getDeviceCsvFiles("..")).ok());
    EXPECT_FALSE(QFile::exists(docs.filePath("a.csv")));
    EXPECT_FALSE(QFile::exists(docs.filePath("csv_files/a.csv")));
}

TEST_F(FileServiceTest, ListingKeepsOnlyLowerCaseCsvFilesNewestFirst)
{
    const QString dir = runTask(service.getDeviceCsvDirectoryPath("D4A0000001")).value();
    const QDateTime base = QDateTime::currentDateTime().addDays(-1);
    touch(dir + "/old.csv", base);
    touch(dir + "/new.csv", base.addSecs(120));
    touch(dir + "/mid.csv", base.addSecs(60));
    touch(dir + "/y.txt", base.addSecs(300));
    touch(dir + "/z.CSV", base.addSecs(300));
    ASSERT_TRUE(QDir(dir).mkdir("w.csv"));

    const auto files = runTask(service.getDeviceCsvFiles("D4A0000001"));
    ASSERT_TRUE(files.ok());
    QStringList names;
    for (const QFileInfo& f : files.value())
        names << FileService::getFileName(f);
    EXPECT_EQ(names.join(' ').toStdString(), "new.csv mid.csv old.csv");
    EXPECT_EQ(FileService::getFileModifiedTime(files.value().first()),
        base.addSecs(120).toString("yyyy-MM-dd HH:mm:ss"));
}

TEST_F(FileServiceTest, DeviceFolderIsCreatedOnFirstRequest)
{
    const auto path = runTask(service.getDeviceCsvDirectoryPath("E1B0000009"));
    ASSERT_TRUE(path.ok());
    EXPECT_EQ(path.value(), docs.path() + "/csv_files/E1B0000009");
    EXPECT_TRUE(QDir(path.value()).exists());
    const auto files = runTask(service.getDeviceCsvFiles("E1B0000009"));
    ASSERT_TRUE(files.ok());
    EXPECT_TRUE(files.value().isEmpty());
}

TEST(FileServiceTexts, SizeTexts)
{
    const std::pair<qint64, const char*> cases[] = {
        { 0, "0B" },
        { 512, "512B" },
        { 1023, "1023B" },
        { 1024, "1.00KB" },
        { 1536, "1.50KB" },
        { 1048575, "1024.00KB" },
        { 1048576, "1.00MB" },
        { 2097152, "2.00MB" },
        { 5767168, "5.50MB" },
    };
    for (const auto& [bytes, text] : cases)
        EXPECT_EQ(FileService::formatFileSize(bytes), QString(text)) << bytes;
}

TEST(FileServiceTexts, ExportFileNameFromLocalTime)
{
    const QDateTime t(QDate(2024, 1, 31), QTime(23, 59, 59), Qt::LocalTime);
    EXPECT_EQ(FileService::csvFileName("D4A0000001", t), QString("D4A0000001_20240131_235959.csv"));
    const QDateTime morning(QDate(2025, 3, 4), QTime(5, 6, 7), Qt::LocalTime);
    EXPECT_EQ(
        FileService::csvFileName("D4A0000001", morning.toUTC()), QString("D4A0000001_20250304_050607.csv"));
}

TEST_F(FileServiceTest, OpenDirectoryCreatesTheFolderAndPassesTheExactPathAsOneArgument)
{
    QStringList opened;
    FileService::setFolderLauncher([&](const QString& p) {
        opened << p;
        return true;
    });
    const QString odd = docs.path() + "/a folder; $(touch x) & 'q'";
    EXPECT_TRUE(runTask(service.openDirectory(odd)).ok());
    EXPECT_EQ(opened, QStringList { odd });
    EXPECT_TRUE(QDir(odd).exists());
    EXPECT_FALSE(QFile::exists(QDir::current().filePath("x")));

    FileService::setFolderLauncher([](const QString&) { return false; });
    EXPECT_FALSE(runTask(service.openDirectory(odd)).ok());
}

// The file sheet's share: the device folder's file with its line of text in
// the interface language; the sheet's answer, dismissed included, comes back
// as it was given; a file that cannot be read never reaches the sheet.
TEST_F(FileServiceTest, SharingHandsTheFileAndItsLineToTheSheetAndBringsBackItsOutcome)
{
    using Sheet = PhoneServices::ShareSheet;
    AppTranslations::setLocale(QLocale(QStringLiteral("en_US")));
    const QString dir = runTask(service.getDeviceCsvDirectoryPath("D4A0000001")).value();
    touch(dir + "/a.csv", QDateTime::currentDateTime(), "t,v\n1,2\n");
    QList<Sheet::Request> handed;
    Sheet::Outcome answer = Sheet::Outcome::Shared;
    Sheet::setBackend([&](const Sheet::Request& r) {
        handed << r;
        return Result<Sheet::Answer>::success(Sheet::Answer { answer, QString() });
    });

    const auto shared = runTask(service.shareDeviceCsvFile("D4A0000001", dir + "/a.csv"));
    ASSERT_TRUE(shared.ok()) << shared.error().toStdString();
    EXPECT_EQ(shared.value(), Sheet::Outcome::Shared);
    ASSERT_EQ(handed.size(), 1);
    EXPECT_EQ(handed[0].fileName, "a.csv");
    EXPECT_EQ(handed[0].bytes, "t,v\n1,2\n");
    EXPECT_EQ(handed[0].text, "Share file: a.csv");

    answer = Sheet::Outcome::Dismissed;
    const auto dismissed = runTask(service.shareDeviceCsvFile("D4A0000001", "a.csv"));
    ASSERT_TRUE(dismissed.ok());
    EXPECT_EQ(dismissed.value(), Sheet::Outcome::Dismissed);

    // Gone since it was listed, a folder of that name, a name outside the
    // device folder: a failure with its reason, and the sheet never opens.
    ASSERT_TRUE(QDir(dir).mkdir("w.csv"));
    for (const char* name : { "gone.csv", "w.csv", "..", "" }) {
        SCOPED_TRACE(name);
        const auto failed = runTask(service.shareDeviceCsvFile("D4A0000001", name));
        EXPECT_FALSE(failed.ok());
        EXPECT_FALSE(failed.error().isEmpty());
    }
    EXPECT_EQ(handed.size(), 2);

    Sheet::setBackend([](const Sheet::Request&) { return Result<Sheet::Answer>::failure("no sheet"); });
    const auto refused = runTask(service.shareDeviceCsvFile("D4A0000001", "a.csv"));
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.error(), "no sheet");
    Sheet::setBackend({});
    AppTranslations::setLocale(std::nullopt);
}

// Deleting takes the listed name's last component in the device folder and
// nothing else: a name with path parts deletes the folder's file of that
// name, never the one the path points at; links and non-files are refused.
TEST_F(FileServiceTest, DeletingTouchesOnlyTheDeviceFoldersOwnFile)
{
    const QString dir = runTask(service.getDeviceCsvDirectoryPath("D4A0000001")).value();
    const QString other = runTask(service.getDeviceCsvDirectoryPath("D4A0000002")).value();
    const QDateTime now = QDateTime::currentDateTime();
    for (const char* name : { "a.csv", "b.csv", "c.csv", "d.csv", "keep.txt" })
        touch(dir + "/" + name, now);
    touch(other + "/b.csv", now);
    touch(docs.filePath("c.csv"), now);
    QTemporaryDir outside;
    touch(outside.filePath("d.csv"), now);
    ASSERT_TRUE(QFile::link(outside.filePath("d.csv"), dir + "/link.csv"));
    ASSERT_TRUE(QDir(dir).mkdir("w.csv"));

    struct Case {
        QString listed;
        bool deleted;
        const char* gone; // the file that must be gone after a success
    } cases[] = {
        { "a.csv", true, "a.csv" },
        { "../D4A0000002/b.csv", true, "b.csv" },
        { "..\\..\\c.csv", true, "c.csv" },
        { outside.filePath("d.csv"), true, "d.csv" },
        { "a.csv", false, "" }, // already deleted
        { "link.csv", false, "" },
        { "w.csv", false, "" },
        { "keep.txt", false, "" },
        { "..", false, "" },
        { "sub/", false, "" },
        { "", false, "" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.listed.toStdString());
        const auto r = runTask(service.deleteDeviceCsvFile("D4A0000001", c.listed));
        EXPECT_EQ(r.ok(), c.deleted) << r.error().toStdString();
        if (c.deleted)
            EXPECT_FALSE(QFile::exists(dir + "/" + c.gone));
        else
            EXPECT_FALSE(r.error().isEmpty());
    }
    EXPECT_TRUE(QFile::exists(other + "/b.csv"));
    EXPECT_TRUE(QFile::exists(docs.filePath("c.csv")));
    EXPECT_TRUE(QFile::exists(outside.filePath("d.csv")));
    EXPECT_TRUE(QFileInfo(dir + "/link.csv").isSymLink());
    EXPECT_TRUE(QFile::exists(dir + "/keep.txt"));
    EXPECT_FALSE(runTask(service.deleteDeviceCsvFile("../x", "a.csv")).ok());
}

// A device folder reached through a link lies outside the CSV folder: its
// files are neither deleted nor shared; an empty folder lists nothing and
// has nothing to delete.
TEST_F(FileServiceTest, AFolderReachedThroughALinkAndAnEmptyFolderGiveNothingToDelete)
{
    const QString root = runTask(service.getDeviceCsvDirectoryPath("D4A0000001")).value() + "/..";
    QTemporaryDir outside;
    touch(outside.filePath("a.csv"), QDateTime::currentDateTime());
    ASSERT_TRUE(QFile::link(outside.path(), root + "/D4A0000003"));
    EXPECT_FALSE(runTask(service.deleteDeviceCsvFile("D4A0000003", "a.csv")).ok());
    EXPECT_FALSE(runTask(service.shareDeviceCsvFile("D4A0000003", "a.csv")).ok());
    EXPECT_TRUE(QFile::exists(outside.filePath("a.csv")));

    const auto files = runTask(service.getDeviceCsvFiles("D4A0000001"));
    ASSERT_TRUE(files.ok());
    EXPECT_TRUE(files.value().isEmpty());
    EXPECT_FALSE(runTask(service.deleteDeviceCsvFile("D4A0000001", "a.csv")).ok());
}

}

} // namespace file_service_test
