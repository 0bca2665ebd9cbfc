#include "services/storage_service.h"

#include "models/device_model.h"
#include "platform/credential_store.h"
#include "support/coro.h"
#include "support/temp_storage.h"

#include <gtest/gtest.h>

#include <QSettings>
#include <nlohmann/json.hpp>

namespace storage_service_test
{

using testsupport::runTask;

namespace
{

class StorageServiceTest : public ::testing::Test
{
protected:
    void SetUp() override { runTask(store().init()); }
    StorageService& store() { return temp.storage(); }
    // Writes a raw value behind the service's back, as an older or damaged store would hold it.
    void writeRaw(const QString& key, const QString& value)
    {
        QSettings s(temp.options().settingsFile, QSettings::IniFormat);
        s.setValue(key, value);
        s.sync();
    }
    // A second service over the same files: what the next start sees.
    std::unique_ptr<StorageService> reopen()
    {
        auto s = std::make_unique<StorageService>(temp.options());
        runTask(s->init());
        return s;
    }
    testsupport::TempStorage temp;
};

TEST_F(StorageServiceTest, CredentialStoreIsRealAndAvailable)
{
    EXPECT_TRUE(store().credentialError().isEmpty()) << store().credentialError().toStdString();
}

TEST_F(StorageServiceTest, BeforeInitGettersAnswerNothingAndSaversRefuse)
{
    StorageService fresh(temp.options());
    EXPECT_FALSE(fresh.isOpen());
    EXPECT_FALSE(runTask(fresh.saveUserPhone("13800000000")));
    EXPECT_FALSE(runTask(fresh.saveToken("Bearer x")));
    EXPECT_FALSE(fresh.getUserPhone());
    EXPECT_FALSE(fresh.getToken());
    EXPECT_FALSE(fresh.getLoginStatus());
    EXPECT_TRUE(fresh.getGroupList().empty());
}

TEST_F(StorageServiceTest, PreferencesRoundTripAcrossARestart)
{
    EXPECT_TRUE(runTask(store().saveUserPhone("13800000001")));
    EXPECT_TRUE(runTask(store().saveLastLoggedInPhone("13800000002")));
    EXPECT_TRUE(runTask(store().saveLoginStatus()));
    EXPECT_TRUE(runTask(store().saveTestMode(true)));
    EXPECT_TRUE(runTask(store().saveThemeMode("dark")));
    EXPECT_TRUE(runTask(store().saveLanguage("en_US")));
    EXPECT_TRUE(runTask(store().saveCarouselTotalSize(123456789012)));
    EXPECT_TRUE(runTask(store().saveOutageParamsCache("D3A0000001", 1, 220)));
    EXPECT_EQ(store().getUserPhone(), QString("13800000001"))
        << "a getter right after a saver sees the value";

    auto next = reopen();
    EXPECT_EQ(next->getUserPhone(), QString("13800000001"));
    EXPECT_EQ(next->getLastLoggedInPhone(), QString("13800000002"));
    EXPECT_TRUE(next->getLoginStatus());
    EXPECT_TRUE(next->getTestMode());
    EXPECT_EQ(next->getThemeMode(), QString("dark"));
    EXPECT_EQ(next->getLanguage(), QString("en_US"));
    EXPECT_EQ(next->getCarouselTotalSize(), 123456789012);
    ASSERT_TRUE(next->getOutageParamsCache("D3A0000001"));
    EXPECT_EQ(next->getOutageParamsCache("D3A0000001")->outageVoltage, 220);
}

TEST_F(StorageServiceTest, CredentialsRoundTripThroughTheSecretServiceNotThePreferenceFile)
{
    EXPECT_TRUE(runTask(store().saveToken("Bearer access-1")));
    EXPECT_TRUE(runTask(store().saveToken2("Bearer refresh-1")));
    EXPECT_TRUE(runTask(store().saveUserPassword("secret pw")));
    EXPECT_TRUE(runTask(store().saveUserPhone("13800000001")));

    auto next = reopen();
    EXPECT_EQ(next->getToken(), QString("Bearer access-1"));
    EXPECT_EQ(next->getToken2(), QString("Bearer refresh-1"));
    EXPECT_EQ(next->getUserPassword(), QString("secret pw"));

    QFile f(temp.options().settingsFile);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray raw = f.readAll();
    EXPECT_FALSE(raw.contains("access-1"));
    EXPECT_FALSE(raw.contains("refresh-1"));
    EXPECT_FALSE(raw.contains("secret pw"));
}

// The preference store can open first and the credential entries be read
// later (as the start-up does): until then the secrets answer none and a
// waiter waits; what is saved or removed while they are read stays so.
TEST_F(StorageServiceTest, CredentialsReadLaterKeepWhatChangedMeanwhile)
{
    runTask(store().saveToken("Bearer stored"));
    runTask(store().saveToken2("Bearer stored-2"));
    runTask(store().saveUserPassword("stored pw"));

    StorageService next(temp.options());
    next.openPreferences();
    EXPECT_TRUE(next.isOpen());
    EXPECT_FALSE(next.credentialsReady());
    EXPECT_FALSE(next.getToken());
    QCoro::Task<bool> waiting = next.credentialsLoaded();
    QCoro::Task<void> reading = next.loadCredentials();
    EXPECT_TRUE(runTask(next.saveToken("Bearer new")));
    runTask(std::move(reading));
    EXPECT_TRUE(runTask(std::move(waiting)));
    EXPECT_TRUE(next.credentialsReady());
    EXPECT_EQ(next.getToken(), QString("Bearer new"));
    EXPECT_EQ(next.getToken2(), QString("Bearer stored-2"));
    EXPECT_EQ(next.getUserPassword(), QString("stored pw"));

    StorageService third(temp.options());
    third.openPreferences();
    QCoro::Task<void> rereading = third.loadCredentials();
    EXPECT_TRUE(runTask(third.removeCredentials()));
    runTask(std::move(rereading));
    EXPECT_FALSE(third.getToken());
    EXPECT_FALSE(third.getToken2());
    EXPECT_FALSE(third.getUserPassword());
}

// Whoever still waits for the credential entries when the service goes is
// told so rather than left waiting.
TEST_F(StorageServiceTest, AWaiterLearnsThatTheServiceWentBeforeTheCredentialsWereRead)
{
    auto early = std::make_unique<StorageService>(temp.options());
    early->openPreferences();
    QCoro::Task<bool> waiting = early->credentialsLoaded();
    early.reset();
    EXPECT_FALSE(runTask(std::move(waiting)));
}

TEST_F(StorageServiceTest, TestModeKeepsCredentialsOfItsOwn)
{
    runTask(store().saveToken("Bearer production"));
    store().setTestModeCredentials(true);
    EXPECT_FALSE(store().getToken()) << "a production token never goes to the test endpoint";
    runTask(store().saveToken("Bearer test"));
    EXPECT_EQ(store().getToken(), QString("Bearer test"));
    store().setTestModeCredentials(false);
    EXPECT_EQ(store().getToken(), QString("Bearer production"));
}

struct UnreadableCase {
    const char* key;
    const char* raw;
};

TEST_F(StorageServiceTest, UnreadableValuesReadAsNothing)
{
    const std::string kDeepList = "[" + std::string(20000, '[') + std::string(20000, ']') + "]";
    const UnreadableCase cases[] = {
        { "carousel_total_size", "12.5" },
        { "carousel_total_size", "lots" },
        { "outage_params_D3A0000001", R"({"outageSwitch":1,"outageVoltage":220.5})" },
        { "outage_params_D3A0000001", R"({"outageSwitch":1})" },
        { "group_list", R"({"id":1})" },
        { "group_list", "not json" },
        { "conversion_rules_D4A0000001", "[1,2]" },
        { "device_signal_history_G4A0000001", R"([{"a":1}, 2])" },
        // Nested far beyond any real value: refused before it is parsed.
        { "group_list", kDeepList.c_str() },
        { "conversion_rules_D4A0000001", kDeepList.c_str() },
        { "device_list", kDeepList.c_str() },
    };
    for (const auto& c : cases) {
        writeRaw(c.key, c.raw);
        auto s = reopen();
        SCOPED_TRACE(std::string(c.key) + " = " + c.raw);
        EXPECT_FALSE(s->getCarouselTotalSize() && QString(c.key) == "carousel_total_size");
        EXPECT_FALSE(
            s->getOutageParamsCache("D3A0000001").has_value() && QString(c.key).startsWith("outage_params_"));
        EXPECT_TRUE(s->getGroupList().empty());
        EXPECT_FALSE(s->getConversionRules("D4A0000001"));
        EXPECT_TRUE(s->getSignalSourceHistory("G4A0000001").empty());
        EXPECT_TRUE(s->getDeviceList().isEmpty());
        runTask(s->remove(c.key));
    }
}

TEST_F(StorageServiceTest, BooleansOnlyReadTrueWhenTrue)
{
    EXPECT_FALSE(store().getLoginStatus()) << "absent means false";
    EXPECT_FALSE(store().getTestMode());
    writeRaw("is_logged_in", "yes");
    EXPECT_FALSE(reopen()->getLoginStatus());
}

TEST_F(StorageServiceTest, PerDeviceKeysUseTheIdVerbatim)
{
    runTask(store().saveConversionRules("D4a0000001", nlohmann::json { { "conversionCheck", 1 } }));
    runTask(store().saveConversionRules("D4A0000001", nlohmann::json { { "conversionCheck", 2 } }));
    EXPECT_EQ((*store().getConversionRules("D4a0000001"))["conversionCheck"], 1);
    EXPECT_EQ((*store().getConversionRules("D4A0000001"))["conversionCheck"], 2);
}

TEST_F(StorageServiceTest, ASignalHistoryKeepsItsMemberOrderAndNeedsAPlainId)
{
    const std::vector<nlohmann::ordered_json> history { { { "dateTime", "2026-01-01 00:00:00" },
        { "voltage", 2.5 }, { "current_ma", 12.3 } } };
    ASSERT_TRUE(runTask(store().saveSignalSourceHistory("G4A0000001", history)));
    EXPECT_EQ(store().getString("device_signal_history_G4A0000001"),
        QString(R"([{"dateTime":"2026-01-01 00:00:00","voltage":2.5,"current_ma":12.3}])"));
    EXPECT_EQ(reopen()->getSignalSourceHistory("G4A0000001"), history);
    // An id that is not a plain id never becomes part of a key.
    for (const char* id : { "", "G4/../x", "G4A 000001" }) {
        EXPECT_FALSE(runTask(store().saveSignalSourceHistory(id, history))) << id;
        EXPECT_FALSE(store().getString(QStringLiteral("device_signal_history_") + id)) << id;
    }
}

TEST_F(StorageServiceTest, ClearAllEmptiesPreferencesAndEveryCredential)
{
    runTask(store().saveUserPhone("13800000001"));
    runTask(store().saveThemeMode("dark"));
    runTask(store().saveToken("Bearer a"));
    runTask(store().saveUserPassword("pw"));
    store().setTestModeCredentials(true);
    runTask(store().saveToken("Bearer test"));
    store().setTestModeCredentials(false);

    EXPECT_TRUE(runTask(store().clearAll()));
    EXPECT_FALSE(store().getUserPhone());
    EXPECT_FALSE(store().getToken());

    auto next = reopen();
    EXPECT_FALSE(next->getUserPhone());
    EXPECT_FALSE(next->getThemeMode());
    EXPECT_FALSE(next->getToken());
    EXPECT_FALSE(next->getUserPassword());
    next->setTestModeCredentials(true);
    EXPECT_FALSE(next->getToken());

    CredentialStore raw(temp.options().keychainService);
    auto r = runTask(raw.read("token"));
    ASSERT_TRUE(r.ok());
    EXPECT_FALSE(r.value().has_value());
}

}

} // namespace storage_service_test
