#include "models/device_model.h"
#include "models/device_settings.h"
#include "models/home_card_model.h"
#include "models/measurements.h"
#include "support/coro.h"
#include "support/temp_storage.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <nlohmann/json.hpp>

#include <csignal>
#include <sys/resource.h>

#include <gtest/gtest.h>

namespace storage_service_records_test
{

using testsupport::runTask;

namespace
{

// Records the debug lines written while it lives.
class LogRecorder
{
public:
    LogRecorder()
    {
        s_lines.clear();
        m_previous = qInstallMessageHandler(&LogRecorder::handler);
    }
    ~LogRecorder() { qInstallMessageHandler(m_previous); }
    bool contains(const QString& prefix) const
    {
        return std::any_of(
            s_lines.begin(), s_lines.end(), [&](const QString& l) { return l.startsWith(prefix); });
    }

private:
    static void handler(QtMsgType, const QMessageLogContext&, const QString& msg) { s_lines << msg; }
    static inline QStringList s_lines;
    QtMessageHandler m_previous = nullptr;
};

QByteArray fileText(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Files of the storage's folder other than the settings and the list itself.
QStringList strayFiles(const QString& listFile)
{
    const QFileInfo list(listFile);
    QStringList stray = QDir(list.absolutePath()).entryList(QDir::Files);
    stray.removeAll(list.fileName());
    stray.removeAll(QStringLiteral("settings.ini"));
    return stray;
}

// Writes of the process fail past `bytes` while it lives.
class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        m_signal = std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &m_previous);
        rlimit limited = m_previous;
        limited.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limited);
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &m_previous);
        std::signal(SIGXFSZ, m_signal);
    }

private:
    rlimit m_previous {};
    void (*m_signal)(int) = nullptr;
};

class StorageRecords : public ::testing::Test
{
protected:
    void SetUp() override { runTask(storage().init()); }
    StorageService& storage() { return m_temp.storage(); }
    testsupport::TempStorage m_temp;
};

DeviceModel device(const char* id)
{
    DeviceModel d(QString::fromUtf8(id), QStringLiteral("设备"),
        DeviceModel::_extractDeviceTypeFromId(QString::fromUtf8(id)));
    d.groupId = 4;
    d.lastMeasurement = std::make_shared<const DCVoltageCurrentMeasurement>(d.deviceId,
        QDateTime(QDate(2024, 1, 1), QTime(1, 2, 3), Qt::LocalTime), DCVoltageCurrentFields { 1, 2, 3 });
    return d;
}

}

TEST_F(StorageRecords, DeviceListAndCardsRoundTrip)
{
    EXPECT_TRUE(storage().getDeviceList().isEmpty());
    ASSERT_TRUE(runTask(storage().saveDeviceList({ device("D4A1000001"), device("R5B1000002") })));
    const auto back = storage().getDeviceList();
    ASSERT_EQ(back.size(), 2);
    EXPECT_EQ(back[0].deviceId, QStringLiteral("D4A1000001"));
    EXPECT_EQ(back[0].groupId, 4);
    ASSERT_TRUE(dynamic_cast<const DCVoltageCurrentMeasurement*>(back[0].lastMeasurement.get()));
    EXPECT_EQ(back[1].connectionType, ConnectionType::lte4g);
    EXPECT_TRUE(fileText(storage().deviceListFile()).startsWith("[{\"DeviceType\""));
    EXPECT_FALSE(storage().getString(QStringLiteral("device_list")));

    ASSERT_TRUE(runTask(storage().saveHomeCardList(
        { HomeCardModel(QStringLiteral("a"), 1), HomeCardModel(QStringLiteral("b"), 0) })));
    EXPECT_EQ(storage().getHomeCardList(),
        (QList<HomeCardModel> { { QStringLiteral("a"), 1 }, { QStringLiteral("b"), 0 } }));
    EXPECT_EQ(*storage().getString(QStringLiteral("home_card_list")),
        QStringLiteral(R"([{"deviceId":"a","position":1},{"deviceId":"b","position":0}])"));
}

QList<DeviceModel> devices(int count)
{
    QList<DeviceModel> list;
    for (int i = 0; i < count; ++i)
        list << device(QStringLiteral("D4A%1").arg(i, 7, 10, QLatin1Char('0')).toLatin1().constData());
    return list;
}

QStringList idsOf(const QList<DeviceModel>& list)
{
    QStringList ids;
    for (const auto& d : list)
        ids << d.deviceId;
    return ids;
}

TEST_F(StorageRecords, TheDeviceListIsWrittenWholeOrNotAtAll)
{
    // A list an earlier version kept in the preference store is read until
    // the first save, which takes its place.
    const QList<DeviceModel> first = devices(2);
    auto cached = nlohmann::ordered_json::array();
    for (const auto& d : first)
        cached.push_back(d.toJson());
    ASSERT_TRUE(runTask(storage().saveString("device_list", QString::fromStdString(cached.dump()))));
    EXPECT_EQ(idsOf(storage().getDeviceList()), idsOf(first));
    ASSERT_TRUE(runTask(storage().saveDeviceList(first)));
    EXPECT_FALSE(storage().getString(QStringLiteral("device_list")));
    EXPECT_EQ(fileText(storage().deviceListFile()), QByteArray::fromStdString(cached.dump()));

    // A write that fails half-way keeps the old list whole, and leaves nothing behind.
    const QList<DeviceModel> large = devices(5000);
    {
        FileSizeLimit limit(16 * 1024);
        EXPECT_FALSE(runTask(storage().saveDeviceList(large)));
    }
    EXPECT_EQ(idsOf(storage().getDeviceList()), idsOf(first));
    EXPECT_EQ(idsOf(runTask(storage().loadDeviceList())), idsOf(first));
    EXPECT_EQ(strayFiles(storage().deviceListFile()), QStringList());

    // While the list is written the caller's loop goes on: a call queued
    // before the save runs before the save is over.
    bool over = false;
    bool overWhenQueuedRan = true;
    QMetaObject::invokeMethod(
        qApp, [&] { overWhenQueuedRan = over; }, Qt::QueuedConnection);
    auto save = [&]() -> QCoro::Task<bool> {
        const bool ok = co_await storage().saveDeviceList(large);
        over = true;
        co_return ok;
    };
    EXPECT_TRUE(runTask(save()));
    EXPECT_FALSE(overWhenQueuedRan);
    EXPECT_EQ(idsOf(storage().getDeviceList()), idsOf(large));

    // Signing out takes the list too, after the saves already asked for.
    QCoro::Task<bool> pending = storage().saveDeviceList(first);
    EXPECT_TRUE(runTask(storage().clearAll()));
    EXPECT_TRUE(runTask(std::move(pending)));
    EXPECT_FALSE(QFile::exists(storage().deviceListFile()));
    EXPECT_TRUE(storage().getDeviceList().isEmpty());
}

TEST_F(StorageRecords, SettingsAreReadAtOnceAndReachTheDiskInOrderOffTheCallersLoop)
{
    const QString id = QStringLiteral("D8A1000001");
    const QString settingsFile = m_temp.options().settingsFile;
    const DeviceSettings earlier
        = DeviceSettings(id).copyWith({ .lastQueryStartTime = QStringLiteral("2024-01-01T00:00:00") });
    const DeviceSettings later
        = earlier.copyWith({ .lastQueryStartTime = QStringLiteral("2024-02-02T00:00:00") });

    // A slow write first: while it reaches the disk the caller's loop goes
    // on, and the saves after it are read back at once, the last one winning.
    bool over = false;
    bool overWhenQueuedRan = true;
    QMetaObject::invokeMethod(
        qApp, [&] { overWhenQueuedRan = over; }, Qt::QueuedConnection);
    auto slow = [&]() -> QCoro::Task<bool> {
        const DeviceSettings large
            = DeviceSettings(QStringLiteral("D8A1000002"))
                  .copyWith({ .battVisibleCellIndices = QString(8 << 20, QLatin1Char('1')) });
        const bool ok = co_await storage().saveDeviceSettings(large.deviceId, large);
        over = true;
        co_return ok;
    };
    QCoro::Task<bool> bulk = slow();
    QCoro::Task<bool> first = storage().saveDeviceSettings(id, earlier);
    QCoro::Task<bool> second = storage().saveDeviceSettings(id, later);
    EXPECT_EQ(storage().getDeviceSettings(id), later);
    EXPECT_TRUE(runTask(std::move(bulk)));
    EXPECT_FALSE(overWhenQueuedRan);
    EXPECT_TRUE(runTask(std::move(first)));
    EXPECT_TRUE(runTask(std::move(second)));
    EXPECT_EQ(storage().getDeviceSettings(id), later);
    const QByteArray onDisk = fileText(settingsFile);
    EXPECT_TRUE(onDisk.contains("2024-02-02T00:00:00"));
    EXPECT_FALSE(onDisk.contains("2024-01-01T00:00:00"));

    // A save still under way when the account is signed out does not bring
    // its value back.
    QCoro::Task<bool> pending = storage().saveDeviceSettings(id, earlier);
    EXPECT_TRUE(runTask(storage().clearAll()));
    EXPECT_TRUE(runTask(std::move(pending)));
    EXPECT_FALSE(storage().getDeviceSettings(id));
    EXPECT_FALSE(fileText(settingsFile).contains("2024-01-01T00:00:00"));
}

TEST_F(StorageRecords, UnreadableListsAreEmpty)
{
    const std::pair<const char*, const char*> stored[] = {
        { "device_list", R"({"DeviceId":"D4A1000001"})" },
        { "device_list", "not json" },
        { "device_list", R"([{"DeviceId":"D4A1000001"},{"DeviceId":5}])" },
        { "device_list", R"([{"DeviceId":"D4A1000001","LastMeasurement":{"dcv_value":"x"}}])" },
    };
    for (const auto& [key, text] : stored) {
        LogRecorder log;
        ASSERT_TRUE(runTask(storage().saveString(QString::fromUtf8(key), QString::fromUtf8(text))));
        EXPECT_TRUE(storage().getDeviceList().isEmpty()) << text;
        EXPECT_TRUE(log.contains(QStringLiteral("解析设备列表失败: "))) << text;
    }
    for (const char* text : { R"({"deviceId":"a"})", R"([{"deviceId":"a"},{"position":"1"}])", "[" }) {
        ASSERT_TRUE(runTask(storage().saveString(QStringLiteral("home_card_list"), QString::fromUtf8(text))));
        EXPECT_TRUE(storage().getHomeCardList().isEmpty()) << text;
    }
}

TEST_F(StorageRecords, DeviceSettingsPerId)
{
    const QString id = QStringLiteral("D8A1000001");
    EXPECT_FALSE(storage().getDeviceSettings(id));
    const DeviceSettings defaults = storage().getDeviceSettingsOrDefault(id);
    EXPECT_EQ(defaults, DeviceSettings(id));
    EXPECT_TRUE(defaults.showVoltage && defaults.showCurrentMa && defaults.showCurrentA);
    EXPECT_FALSE(defaults.hideButtonPanel || defaults.markWithoutNote || defaults.listOnlyMarked);

    const DeviceSettings changed = defaults.copyWith({ .listOnlyMarked = true });
    ASSERT_TRUE(runTask(storage().saveDeviceSettings(id, changed)));
    EXPECT_EQ(storage().getDeviceSettings(id), changed);
    EXPECT_TRUE(storage().getString(QStringLiteral("device_settings_D8A1000001")).has_value());
    // Ids differing only in case are separate records.
    EXPECT_FALSE(storage().getDeviceSettings(QStringLiteral("d8a1000001")));

    LogRecorder log;
    ASSERT_TRUE(runTask(storage().saveString(
        QStringLiteral("device_settings_D8A1000001"), QStringLiteral(R"({"showVoltage":1})"))));
    EXPECT_FALSE(storage().getDeviceSettings(id));
    EXPECT_TRUE(log.contains(QStringLiteral("解析设备设置失败: ")));
    EXPECT_EQ(storage().getDeviceSettingsOrDefault(id), DeviceSettings(id));
}

TEST_F(StorageRecords, UnsafeIdsAreRefusedAndNothingIsWritten)
{
    for (const char* bad : { "../x", "a/b", "", "D4A1 0001", "a=b", "D4A1000001\\x" }) {
        const QString id = QString::fromUtf8(bad);
        EXPECT_FALSE(runTask(storage().saveDeviceSettings(id, DeviceSettings(id)))) << bad;
        EXPECT_FALSE(storage().getString(QStringLiteral("device_settings_") + id).has_value()) << bad;
        EXPECT_FALSE(storage().getDeviceSettings(id)) << bad;
    }
}

TEST(StorageRecordsClosed, BeforeInitNothingIsStoredOrRead)
{
    testsupport::TempStorage temp;
    EXPECT_FALSE(runTask(temp.storage().saveDeviceList({ device("D4A1000001") })));
    EXPECT_FALSE(runTask(temp.storage().saveDeviceSettings(QStringLiteral("D4A1000001"), DeviceSettings())));
    EXPECT_TRUE(temp.storage().getDeviceList().isEmpty());
    EXPECT_FALSE(temp.storage().getDeviceSettings(QStringLiteral("D4A1000001")));
}

} // namespace storage_service_records_test
