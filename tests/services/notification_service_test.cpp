#include "platform/desktop_notifier.h"
#include "services/notification_service.h"
#include "support/coro.h"

#include <gtest/gtest.h>

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QUuid>
#include <QVariantMap>

namespace notification_service_test
{

using testsupport::runTask;
using testsupport::waitUntil;

namespace
{

// A notification server on the bus, answering Notify like a desktop would.
class FakeNotificationServer : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")
public:
    struct Call {
        QString app;
        uint replacesId;
        QString summary;
        QString body;
        QStringList actions;
    };
    QList<Call> calls;
    uint nextId = 40;

public slots:
    uint Notify(const QString& app, uint replacesId, const QString& icon, const QString& summary,
        const QString& body, const QStringList& actions, const QVariantMap& hints, int timeout)
    {
        calls.append({ app, replacesId, summary, body, actions });
        return replacesId ? replacesId : ++nextId;
    }
    QStringList GetCapabilities() { return { "body", "actions" }; }
    void CloseNotification(uint) { }
};

// A private bus daemon for this test alone, plus a second connection that owns
// the notification service name.
class NotificationBusTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const QString conf = dir.filePath("bus.conf");
        QFile f(conf);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QString(R"(<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig><type>session</type><listen>unix:dir=%1</listen><auth>EXTERNAL</auth>
<policy context="default"><allow send_destination="*" eavesdrop="true"/><allow eavesdrop="true"/><allow own="*"/></policy>
</busconfig>)")
                    .arg(dir.path())
                    .toUtf8());
        f.close();
        daemon.start("dbus-daemon", { "--config-file=" + conf, "--nofork", "--print-address" });
        ASSERT_TRUE(daemon.waitForStarted(5000));
        ASSERT_TRUE(waitUntil([&] { return daemon.canReadLine(); }, std::chrono::seconds(5)));
        address = QString::fromUtf8(daemon.readLine()).trimmed();
        const QString tag = QUuid::createUuid().toString(QUuid::Id128);
        serverName = "server-" + tag;
        clientName = "client-" + tag;
        QDBusConnection server = QDBusConnection::connectToBus(address, serverName);
        ASSERT_TRUE(server.isConnected());
        ASSERT_TRUE(
            server.registerObject("/org/freedesktop/Notifications", &fake, QDBusConnection::ExportAllSlots));
        ASSERT_TRUE(server.registerService("org.freedesktop.Notifications"));
    }
    void TearDown() override
    {
        QDBusConnection::disconnectFromBus(clientName);
        QDBusConnection::disconnectFromBus(serverName);
        daemon.kill();
        daemon.waitForFinished(3000);
    }

    QDBusConnection clientConnection() { return QDBusConnection::connectToBus(address, clientName); }

    void invokeAction(uint id, const QString& key)
    {
        QDBusMessage signal = QDBusMessage::createSignal(
            "/org/freedesktop/Notifications", "org.freedesktop.Notifications", "ActionInvoked");
        signal << id << key;
        ASSERT_TRUE(QDBusConnection(serverName).send(signal));
    }

    QTemporaryDir dir;
    QProcess daemon;
    QString address, serverName, clientName;
    FakeNotificationServer fake;
};

QStringList g_log;
void captureLog(QtMsgType, const QMessageLogContext&, const QString& msg)
{
    g_log << msg;
}

TEST_F(NotificationBusTest, NoticesReachTheServerAndATagReplacesItsEarlierNotice)
{
    auto notifier = std::make_unique<FreedesktopNotifier>(clientConnection());
    FreedesktopNotifier* raw = notifier.get();
    NotificationService service(std::move(notifier));
    ASSERT_TRUE(runTask(service.init()));

    service.show(QString::fromUtf8("设备告警"), QString::fromUtf8("D4A0000001 电压超上限"), "D4A0000001");
    ASSERT_TRUE(waitUntil([&] { return raw->deliveredCount() == 1; }));
    service.show("Second", "again", "D4A0000001");
    service.show("Other", "untagged", "");
    ASSERT_TRUE(waitUntil([&] { return raw->deliveredCount() == 3; }));

    ASSERT_EQ(fake.calls.size(), 3);
    EXPECT_EQ(fake.calls[0].summary, QString::fromUtf8("设备告警"));
    EXPECT_EQ(fake.calls[0].body, QString::fromUtf8("D4A0000001 电压超上限"));
    EXPECT_EQ(fake.calls[0].app, QString("Corvane"));
    EXPECT_EQ(fake.calls[0].replacesId, 0u);
    EXPECT_TRUE(fake.calls[0].actions.contains("default"));
    EXPECT_EQ(fake.calls[1].replacesId, 41u); // same tag: replaces the first notice
    EXPECT_EQ(fake.calls[2].replacesId, 0u);
}

TEST_F(NotificationBusTest, InitTwiceAnswersTrueAndAClickLogsOneLine)
{
    auto notifier = std::make_unique<FreedesktopNotifier>(clientConnection());
    FreedesktopNotifier* raw = notifier.get();
    NotificationService service(std::move(notifier));
    EXPECT_TRUE(runTask(service.init()));
    EXPECT_TRUE(runTask(service.init()));
    service.show("t", "b", "tag-1");
    service.show("marker", "b", "tag-2");
    ASSERT_TRUE(waitUntil([&] { return raw->deliveredCount() == 2; }));

    g_log.clear();
    auto previous = qInstallMessageHandler(captureLog);
    invokeAction(41, "default");
    invokeAction(999, "default"); // not ours: ignored
    // The second notice's click, sent last on the same bus connection: once it
    // is logged, a duplicate of the first would have been logged before it.
    invokeAction(42, "default");
    const QString marker = QString::fromUtf8("Windows 通知回调: tag-2, , default");
    const bool logged = waitUntil([&] { return g_log.contains(marker); }, std::chrono::seconds(5));
    qInstallMessageHandler(previous);
    ASSERT_TRUE(logged);
    QStringList clicks = g_log.filter("通知回调");
    clicks.removeAll(marker);
    EXPECT_EQ(clicks, QStringList { QString::fromUtf8("Windows 通知回调: tag-1, , default") });
}

TEST(NotificationService, NoBusMeansInitAnswersFalse)
{
    NotificationService service(std::make_unique<FreedesktopNotifier>(
        QDBusConnection::connectToBus(QString("unix:path=/nonexistent/bus"), "nowhere")));
    EXPECT_FALSE(runTask(service.init()));
    EXPECT_FALSE(service.isInitialized());
}

}

} // namespace notification_service_test

#include "notification_service_test.moc"
