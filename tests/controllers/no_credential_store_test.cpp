// Sign-in and start on a session bus that has no Secret Service: the
// credential store is absent, as on a desktop without a keyring. The program
// runs its own dbus-daemon (no service files, so nothing can be activated)
// and points the session bus at it before anything asks for credentials.
#include "controllers/auth_controller.h"
#include "platform/registry.h"
#include "services/storage_service.h"
#include "support/coro.h"
#include "support/fake_service_fixture.h"
#include "support/temp_storage.h"
#include "support/toast_recorder.h"
#include "translations/app_translations.h"

#include "account_test_support.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace no_credential_store_test
{

using accounttest::captchaId;
using accounttest::threeDots;
using testsupport::runTask;

namespace
{

const QString kPhone = QStringLiteral("13800000001");
const QString kPassword = QStringLiteral("demo123456");
QString notSaved()
{
    return tr_("credential_store_not_saved");
}
QString unreadable()
{
    return tr_("credential_store_unreadable");
}

// A private session bus on which nobody owns (or may start) a Secret Service.
class BusWithoutSecrets
{
public:
    BusWithoutSecrets()
    {
        const QString config = m_dir.filePath(QStringLiteral("session.conf"));
        QFile f(config);
        if (!f.open(QIODevice::WriteOnly))
            return;
        f.write(
            QStringLiteral(R"(<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:dir=%1</listen>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
)")
                .arg(m_dir.path())
                .toUtf8());
        f.close();
        m_daemon.start(QStringLiteral("dbus-daemon"),
            { QStringLiteral("--config-file=") + config, QStringLiteral("--nofork"),
                QStringLiteral("--print-address=1") });
        if (!m_daemon.waitForStarted(10000))
            return;
        while (!m_daemon.canReadLine() && m_daemon.waitForReadyRead(10000)) { }
        m_address = QString::fromUtf8(m_daemon.readLine()).trimmed();
        if (!m_address.isEmpty())
            qputenv("DBUS_SESSION_BUS_ADDRESS", m_address.toUtf8());
    }
    ~BusWithoutSecrets()
    {
        m_daemon.kill();
        m_daemon.waitForFinished(5000);
    }
    const QString& address() const { return m_address; }

private:
    QTemporaryDir m_dir;
    QProcess m_daemon;
    QString m_address;
};

class NoCredentialStoreTest : public ::testing::Test
{
protected:
    // The bus comes first: the credential store's first request connects to it.
    static void SetUpTestSuite() { s_bus = new BusWithoutSecrets; }
    static void TearDownTestSuite()
    {
        delete s_bus;
        s_bus = nullptr;
    }
    void SetUp() override
    {
        ASSERT_FALSE(s_bus->address().isEmpty()) << "no private dbus-daemon";
        Registry::resetInstance();
        temp = std::make_unique<testsupport::TempStorage>();
        runTask(temp->storage().init());
        ASSERT_FALSE(temp->storage().credentialError().isEmpty()) << "a credential store answered";
    }
    void TearDown() override { Registry::resetInstance(); }

    StorageService& store() { return StorageService::instance(); }
    AuthController* putAuth() { return Registry::instance().put(std::make_unique<AuthController>()); }
    // Nothing of an account is left behind.
    void expectNothingStored()
    {
        EXPECT_FALSE(store().getToken());
        EXPECT_FALSE(store().getToken2());
        EXPECT_FALSE(store().getUserPassword());
        EXPECT_FALSE(store().getUserPhone());
        EXPECT_FALSE(store().getLoginStatus());
    }

    static inline BusWithoutSecrets* s_bus = nullptr;
    std::unique_ptr<testsupport::TempStorage> temp;
    testsupport::FakeServiceFixture fake;
    testsupport::ToastRecorder toasts;
    accounttest::RecordingRouter router;
};

}

TEST_F(NoCredentialStoreTest, ASignInTheStoreCannotKeepEndsWithItsMessageAndStoresNothing)
{
    AuthController* auth = putAuth();
    const QVariantMap r = runTask(auth->loginV2(captchaId(), threeDots(), kPassword, kPhone));
    ASSERT_TRUE(fake.lastRequest("/user/login/v2")); // the service said yes
    EXPECT_EQ(r.value("success"), false);
    EXPECT_EQ(r.value("message"), notSaved());
    EXPECT_EQ(r.value("code"), -1);
    EXPECT_FALSE(r.value("error").toString().isEmpty());
    EXPECT_FALSE(auth->isLoggedIn());
    expectNothingStored();

    // The WeChat completion stores no password but the same tokens.
    const QString phone = QStringLiteral("8613900000009");
    auth->setWechatTempToken(QStringLiteral("wx-temp"));
    ASSERT_TRUE(runTask(auth->sendWechatBindSms(phone)));
    const QVariantMap bound = runTask(auth->verifyWechatBindPhone(phone, QStringLiteral("123456")));
    EXPECT_EQ(bound, (QVariantMap { { "success", false }, { "message", notSaved() }, { "code", -1 } }));
    EXPECT_EQ(auth->wechatLoginStatus(), "need_bind_phone");
    EXPECT_FALSE(auth->isLoggedIn());
    expectNothingStored();
}

TEST_F(NoCredentialStoreTest, AStoredSignInWhoseTokensCannotBeReadIsSaidOnceAndNotResumed)
{
    // What a start finds after a run that had a working store.
    ASSERT_TRUE(runTask(store().saveUserPhone(kPhone)));
    ASSERT_TRUE(runTask(store().saveLoginStatus()));
    StorageService::setInstance(std::make_unique<StorageService>(temp->options()));
    runTask(store().init());
    ASSERT_FALSE(store().credentialError().isEmpty());

    AuthController* auth = putAuth();
    EXPECT_FALSE(auth->isLoggedIn()); // the splash goes to the sign-in page, not home
    EXPECT_EQ(toasts.texts(), QStringList { unreadable() });
    EXPECT_TRUE(fake.requests().empty());
    // The account stays stored for a start at which the store answers again.
    EXPECT_TRUE(store().getLoginStatus());
    EXPECT_EQ(store().getUserPhone(), kPhone);
}

// The start-up reads the credential entries after its first frame: the
// stored sign-in holds until then, and is given up (said once) as soon as
// they turn out unreadable.
TEST_F(NoCredentialStoreTest, AStoredSignInIsGivenUpOnceTheCredentialsReadLaterCannotBeRead)
{
    ASSERT_TRUE(runTask(store().saveUserPhone(kPhone)));
    ASSERT_TRUE(runTask(store().saveLoginStatus()));
    StorageService::setInstance(std::make_unique<StorageService>(temp->options()));
    store().openPreferences();

    AuthController* auth = putAuth();
    EXPECT_TRUE(auth->isLoggedIn());
    EXPECT_TRUE(toasts.texts().isEmpty());
    runTask(store().loadCredentials());
    EXPECT_FALSE(auth->isLoggedIn());
    EXPECT_EQ(toasts.texts(), QStringList { unreadable() });
    EXPECT_EQ(auth->userPhone(), kPhone);
    EXPECT_TRUE(store().getLoginStatus());
}

}
