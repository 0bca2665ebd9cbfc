#include "services/file_service.h"
#include "support/coro.h"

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

}

} // namespace file_service_test
