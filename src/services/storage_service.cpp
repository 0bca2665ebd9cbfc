/*
 * Keeps preferences in a QSettings store and secrets in a credential store, with the secrets
 * mirrored in memory so that the getters never wait. openPreferences() must come first: until then
 * saves report false and getters find nothing. Plain saves sync on the calling thread, while
 * setValueOnWriter() and clearAll() leave the disk to a pool of one thread that works in call
 * order. Work that suspends holds a weak reference to m_lifetime and checks it on resuming, before
 * it touches a member again, because the service may have been destroyed meanwhile.
 */
#include "services/storage_service.h"

#include "models/device_identity.h"
#include "platform/credential_store.h"
#include "platform/json_depth.h"
#include "platform/off_thread.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <QThreadPool>

#include <nlohmann/json.hpp>

#include <utility>

namespace
{
std::unique_ptr<StorageService> s_storage;

// These names are what the store holds: renaming one leaves the values already saved under it
// unread.
const QString kUserPhone = QStringLiteral("user_phone");
const QString kLastLoggedInPhone = QStringLiteral("last_logged_in_phone");
const QString kIsLoggedIn = QStringLiteral("is_logged_in");
const QString kTestMode = QStringLiteral("test_mode");
const QString kThemeMode = QStringLiteral("theme_mode");
const QString kLanguage = QStringLiteral("language");
const QString kGroupList = QStringLiteral("group_list");
const QString kCarouselTotalSize = QStringLiteral("carousel_total_size");
const QString kGetuiCid = QStringLiteral("getui_cid");
const QString kGetuiAliasBound = QStringLiteral("getui_alias_bound");
// This and the next two are prefixes; the device id is appended to form the key.
const QString kConversionRules = QStringLiteral("conversion_rules_");
const QString kSignalHistory = QStringLiteral("device_signal_history_");
const QString kOutageParams = QStringLiteral("outage_params_");

std::optional<nlohmann::json> parseJson(const std::optional<QString>& text)
{
    // An absent value and an unreadable one give the same result, but only the second writes a log
    // line.
    if (!text)
        return std::nullopt;
    try {
        return jsondepth::parse<nlohmann::json>(text->toStdString());
    } catch (const std::exception& e) {
        qDebug().noquote() << QStringLiteral("存储的值无法解析: ") + QString::fromUtf8(e.what()).left(300);
        return std::nullopt;
    }
}

QString dumpJson(const nlohmann::json& j)
{
    // Strings inside must be valid UTF-8, or dump() throws.
    return QString::fromStdString(j.dump());
}

// The service's preference store; a second one on the same file shares the
// first one's values within the process (and may live on another thread).
std::unique_ptr<QSettings> openSettings(const StorageService::Options& options)
{
    // Without a file name the platform's native store is used; with one, an INI file at that path.
    if (options.settingsFile.isEmpty())
        return std::make_unique<QSettings>(QStringLiteral("Corvane"), QStringLiteral("Corvane"));
    return std::make_unique<QSettings>(options.settingsFile, QSettings::IniFormat);
}

}

StorageService::Options StorageService::defaultOptions()
{
    Options o;
    // Both variables redirect the storage; with this one unset the name stays empty and
    // openSettings() takes the native store.
    o.settingsFile = qEnvironmentVariable("CORVANE_SETTINGS_FILE");
    o.keychainService = qEnvironmentVariable("CORVANE_KEYCHAIN_SERVICE", QStringLiteral("Corvane"));
    return o;
}

StorageService::StorageService(Options options)
    : m_options(std::move(options))
    , m_credentials(std::make_unique<CredentialStore>(m_options.keychainService))
{
    // One thread, so jobs run in the order they were queued. syncOnWriter() and clearAll() depend
    // on that order.
    m_writer = std::make_unique<QThreadPool>();
    m_writer->setMaxThreadCount(1);
}

// The writer's pool waits for a write under way before it goes. Whoever
// still waits for the credential entries learns that the service has gone.
StorageService::~StorageService()
{
    // Reset before the waiters are resumed: each then finds its weak reference expired and returns
    // false instead of carrying on with a service being destroyed.
    m_lifetime.reset();
    for (std::coroutine_handle<> waiter : std::exchange(m_credentialWaiters, {}))
        waiter.resume();
}

StorageService& StorageService::instance()
{
    // Created on first use but not opened; init() or openPreferences() still has to be called.
    if (!s_storage)
        s_storage = std::make_unique<StorageService>();
    return *s_storage;
}

void StorageService::setInstance(std::unique_ptr<StorageService> service)
{
    // Destroys the service held before, so references obtained from instance() must not be kept
    // across this call.
    s_storage = std::move(service);
}
void StorageService::resetInstance()
{
    s_storage.reset();
}

QCoro::Task<void> StorageService::init()
{
    // The order matters: loadCredentials() returns at once while the preferences are closed.
    // Preferences can be used from here on, before the credentials have arrived.
    openPreferences();
    co_await loadCredentials();
}

void StorageService::openPreferences()
{
    // A second call changes nothing.
    if (m_settings)
        return;
    m_settings = openSettings(m_options);
    // The service's own writes go through a second store of the same file
    // that has no thread: it posts itself no update, which would sync it on
    // this thread; they reach the disk on the writer. Both read the same values.
    m_unsynced = openSettings(m_options);
    m_unsynced->moveToThread(nullptr);
    if (m_options.settingsFile.isEmpty()) {
        // The native store may be no file at all (the registry on Windows).
        const QString dir = QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
        QDir().mkpath(dir);
        m_deviceListFile = dir + QStringLiteral("/device_list.json");
    } else {
        // The list lies beside the settings file and takes its name without the last suffix:
        // "/data/my.app.ini" gives "/data/my.app.device_list.json". Two settings files in one
        // directory thus normally have separate lists.
        const QFileInfo store(m_options.settingsFile);
        m_deviceListFile = store.absolutePath() + QLatin1Char('/') + store.completeBaseName()
            + QStringLiteral(".device_list.json");
    }
}

namespace
{
// Suspends its coroutine into a list that is resumed once the credential
// entries have been read.
struct CredentialWait {
    std::vector<std::coroutine_handle<>>* waiters;
    // Suspends even if the entries have been read already, and then nothing would resume it;
    // credentialsLoaded() therefore tests m_credentialsRead first.
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> h) { waiters->push_back(h); }
    void await_resume() const noexcept { }
};

CredentialWait credentialWait(std::vector<std::coroutine_handle<>>& waiters)
{
    return CredentialWait { &waiters };
}
}

QCoro::Task<bool> StorageService::credentialsLoaded()
{
    // True means that there is nothing to wait for, not that the reading succeeded:
    // m_credentialsRead is also set after an error, and closed preferences answer true as well.
    if (!m_settings || m_credentialsRead)
        co_return true;
    // Copied into the coroutine's frame, since the members may be gone when it resumes.
    const std::weak_ptr<int> alive = m_lifetime;
    co_await credentialWait(m_credentialWaiters);
    co_return !alive.expired();
}

QCoro::Task<void> StorageService::loadCredentials()
{
    if (!m_settings)
        co_return;
    // The entries are read once per service; a later caller waits for the pass under way, or
    // returns at once if it is over.
    if (m_credentialsStarted) {
        co_await credentialsLoaded();
        co_return;
    }
    m_credentialsStarted = true;
    const std::weak_ptr<int> alive = m_lifetime;
    QHash<QString, QString> read;
    QString error;
    // Reads both scopes, six entries in all, so that switching the scope later needs no further
    // read. The first failure ends the pass, but entries read before it are still used.
    for (bool testScope : { false, true }) {
        for (Secret s : { Secret::Token, Secret::Token2, Secret::Password }) {
            const QString key = secretKey(s, testScope);
            auto r = co_await m_credentials->read(key);
            if (alive.expired())
                co_return;
            if (!r.ok()) {
                error = r.error();
                qDebug().noquote() << "读取凭据失败: " + error;
                break;
            }
            // A successful read without a value means that the entry does not exist; the key then
            // stays out of m_secrets.
            if (r.value())
                read.insert(key, *r.value());
        }
        if (!error.isEmpty())
            break;
    }
    // A key saved or removed during the reading keeps its newer state. If the pass read "A" and
    // saveToken() then set "B", "A" is ignored; a token removed meanwhile does not come back.
    for (auto it = read.cbegin(); it != read.cend(); ++it)
        if (!m_secretsChangedWhileReading.contains(it.key()))
            m_secrets.insert(it.key(), it.value());
    m_secretsChangedWhileReading.clear();
    if (!error.isEmpty())
        m_credentialError = error;
    // Set before the waiters resume: one that calls credentialsLoaded() again gets its answer at
    // once instead of joining a list that is not resumed again until the service is destroyed.
    m_credentialsRead = true;
    // Each waiter may save or read again as it resumes: the list is taken first.
    for (std::coroutine_handle<> waiter : std::exchange(m_credentialWaiters, {}))
        waiter.resume();
}

void StorageService::noteSecretChanged(const QString& key)
{
    // Needed only while loadCredentials() is reading; it consults this set when it merges its
    // results, then clears it.
    if (m_credentialsStarted && !m_credentialsRead)
        m_secretsChangedWhileReading.insert(key);
}

bool StorageService::isOpen() const
{
    return m_settings != nullptr;
}

void StorageService::setTestModeCredentials(bool testMode)
{
    // Changes which keys are used from now on. The secrets of the other scope stay in m_secrets
    // and in the credential store.
    m_testScope = testMode;
}

QString StorageService::secretKey(Secret which, bool testScope) const
{
    QString base;
    switch (which) {
    case Secret::Token:
        base = QStringLiteral("token");
        break;
    case Secret::Token2:
        base = QStringLiteral("token2");
        break;
    case Secret::Password:
        base = QStringLiteral("user_password");
        break;
    }
    // Token2 gives "token2" in the normal scope and "test/token2" in the test scope, so the two
    // never overwrite each other.
    return testScope ? QStringLiteral("test/") + base : base;
}

QCoro::Task<bool> StorageService::saveSecret(Secret which, const QString& value)
{
    if (!isOpen())
        co_return false;
    // The key is fixed before the first suspension, so a change of scope during the write cannot
    // redirect it.
    const QString key = secretKey(which, m_testScope);
    // Getters see the new value at once. If the write fails it stays in memory, and the credential
    // store is left to differ from it until a later save.
    m_secrets.insert(key, value);
    noteSecretChanged(key);
    const std::weak_ptr<int> alive = m_lifetime;
    // `value` refers to the caller's string and must not be read after this suspension.
    auto r = co_await m_credentials->write(key, value);
    if (alive.expired())
        co_return false;
    if (!r.ok()) {
        m_credentialError = r.error();
        qDebug().noquote() << "保存凭据失败: " + r.error();
        co_return false;
    }
    co_return true;
}

QCoro::Task<bool> StorageService::removeCredentials()
{
    if (!isOpen())
        co_return false;
    // Copied, so that the entries removed from the store are those removed from memory even if the
    // scope changes during the wait. The other scope is left alone.
    const bool testScope = m_testScope;
    for (Secret s : { Secret::Token, Secret::Token2, Secret::Password }) {
        m_secrets.remove(secretKey(s, testScope));
        noteSecretChanged(secretKey(s, testScope));
    }
    // A named list: GCC 12 cannot build a braced temporary inside a co_await.
    const QList<bool> scopes { testScope };
    co_return co_await removeStoredSecrets(scopes);
}

QCoro::Task<bool> StorageService::removeStoredSecrets(QList<bool> testScopes)
{
    const std::weak_ptr<int> alive = m_lifetime;
    bool ok = true;
    for (bool testScope : testScopes) {
        for (Secret s : { Secret::Token, Secret::Token2, Secret::Password }) {
            auto r = co_await m_credentials->remove(secretKey(s, testScope));
            if (alive.expired())
                co_return false;
            // A failure does not stop the loop: the remaining entries are still removed, and the
            // result is false if any one failed.
            if (!r.ok()) {
                m_credentialError = r.error();
                qDebug().noquote() << "删除凭据失败: " + r.error();
                ok = false;
            }
        }
    }
    co_return ok;
}

std::optional<QString> StorageService::secret(Secret which) const
{
    if (!isOpen())
        return std::nullopt;
    // Looks only in memory. Before loadCredentials() has finished, a stored secret may therefore
    // seem absent; credentialsLoaded() is the way to wait for it.
    auto it = m_secrets.constFind(secretKey(which, m_testScope));
    if (it == m_secrets.constEnd())
        return std::nullopt;
    return *it;
}

QCoro::Task<bool> StorageService::saveToken(const QString& token)
{
    return saveSecret(Secret::Token, token);
}
std::optional<QString> StorageService::getToken() const
{
    return secret(Secret::Token);
}
QCoro::Task<bool> StorageService::saveToken2(const QString& token)
{
    return saveSecret(Secret::Token2, token);
}
std::optional<QString> StorageService::getToken2() const
{
    return secret(Secret::Token2);
}
QCoro::Task<bool> StorageService::saveUserPassword(const QString& pw)
{
    return saveSecret(Secret::Password, pw);
}
std::optional<QString> StorageService::getUserPassword() const
{
    return secret(Secret::Password);
}

bool StorageService::setValue(const QString& key, const QVariant& value)
{
    if (!isOpen())
        return false;
    m_settings->setValue(key, value);
    // Blocks the calling thread until the store is written, so that the status tells how this save
    // went. setValueOnWriter() avoids the wait.
    m_settings->sync();
    return m_settings->status() == QSettings::NoError;
}

QCoro::Task<bool> StorageService::setValueOnWriter(const QString& key, const QVariant& value)
{
    if (!isOpen())
        co_return false;
    // Readable at once; on the disk once the writer has come to it.
    m_unsynced->setValue(key, value);
    // Nothing reads `key` or `value` after this suspension; both refer to the caller's objects.
    co_return co_await syncOnWriter();
}

// A sync with the disk writes a file and waits for the disk (a fraction of a
// second on a busy one), so it runs on the writer. Every store of the file in
// this process shares what was set, so any sync writes every value set so far;
// the writer runs them in call order, and the file never goes back to an
// older value.
QCoro::Task<bool> StorageService::syncOnWriter()
{
    const std::weak_ptr<int> alive = m_lifetime;
    // The job has its own copy of the options and its own QSettings, so it touches no member of
    // the service from the writer's thread, and the status it returns is that of this store alone.
    auto sync = [options = m_options] {
        const std::unique_ptr<QSettings> store = openSettings(options);
        store->sync();
        return store->status() == QSettings::NoError;
    };
    QCoro::Task<bool> syncing = offthread::run(*m_writer, std::move(sync));
    const bool synced = co_await syncing;
    // False also when the write succeeded but the service has gone, so a caller that gets true may
    // go on using the service.
    co_return synced && !alive.expired();
}

QCoro::Task<bool> StorageService::saveString(const QString& key, const QString& value)
{
    // Never suspends: the value has been written, or has failed, by the time the call returns. The
    // typed saves below that use setValue() behave the same way.
    co_return setValue(key, value);
}

std::optional<QString> StorageService::getString(const QString& key) const
{
    if (!isOpen())
        return std::nullopt;
    const QVariant v = m_settings->value(key);
    // An invalid QVariant means that the key is absent, which is kept apart from a stored empty
    // text.
    if (!v.isValid())
        return std::nullopt;
    return v.toString();
}

QCoro::Task<bool> StorageService::remove(const QString& key)
{
    if (!isOpen())
        co_return false;
    // QSettings also drops the keys below this one, those that begin with it and a slash. Removing
    // an absent key is no error.
    m_settings->remove(key);
    m_settings->sync();
    co_return m_settings->status() == QSettings::NoError;
}

namespace
{
// Booleans come back from an INI file as text; only "true" reads as true.
bool readBool(const QSettings& s, const QString& key)
{
    const QVariant v = s.value(key);
    if (!v.isValid())
        return false;
    // A value set in this process still has its own type. Read back as text, "1" or "TRUE" counts
    // as false.
    if (v.typeId() == QMetaType::Bool)
        return v.toBool();
    return v.toString() == QLatin1String("true");
}
}

QCoro::Task<bool> StorageService::saveUserPhone(const QString& phone)
{
    co_return setValue(kUserPhone, phone);
}
std::optional<QString> StorageService::getUserPhone() const
{
    return getString(kUserPhone);
}
QCoro::Task<bool> StorageService::removeUserPhone()
{
    co_return co_await remove(kUserPhone);
}
QCoro::Task<bool> StorageService::saveLastLoggedInPhone(const QString& phone)
{
    co_return setValue(kLastLoggedInPhone, phone);
}
std::optional<QString> StorageService::getLastLoggedInPhone() const
{
    return getString(kLastLoggedInPhone);
}
QCoro::Task<bool> StorageService::saveLoginStatus()
{
    // Only ever writes true; removing the key or clearAll() makes getLoginStatus() false again.
    co_return setValue(kIsLoggedIn, true);
}
bool StorageService::getLoginStatus() const
{
    return isOpen() && readBool(*m_settings, kIsLoggedIn);
}
QCoro::Task<bool> StorageService::saveTestMode(bool testMode)
{
    // Stores the flag only. The scope of the credentials is switched separately, by
    // setTestModeCredentials().
    co_return setValue(kTestMode, testMode);
}
bool StorageService::getTestMode() const
{
    return isOpen() && readBool(*m_settings, kTestMode);
}
QCoro::Task<bool> StorageService::saveThemeMode(const QString& mode)
{
    co_return setValue(kThemeMode, mode);
}
std::optional<QString> StorageService::getThemeMode() const
{
    return getString(kThemeMode);
}
QCoro::Task<bool> StorageService::saveLanguage(const QString& language)
{
    co_return setValue(kLanguage, language);
}
std::optional<QString> StorageService::getLanguage() const
{
    return getString(kLanguage);
}

QCoro::Task<bool> StorageService::saveGroupList(const std::vector<nlohmann::json>& groups)
{
    // The whole list is one JSON text under one key, so each save replaces all groups.
    co_return setValue(kGroupList, dumpJson(nlohmann::json(groups)));
}

std::vector<nlohmann::json> StorageService::getGroupList() const
{
    const auto text = getString(kGroupList);
    if (!text)
        return {};
    try {
        const auto j = jsondepth::parse<nlohmann::json>(text->toStdString());
        // The throws below land in the same handler as a parse error: a text like [{}, 3] gives an
        // empty list and a log line, not the one good element.
        if (!j.is_array())
            throw std::runtime_error("not a list");
        std::vector<nlohmann::json> out;
        for (const auto& e : j) {
            if (!e.is_object())
                throw std::runtime_error("element is not an object");
            out.push_back(e);
        }
        return out;
    } catch (const std::exception& e) {
        qDebug().noquote() << QStringLiteral("解析分组列表失败: ") + QString::fromUtf8(e.what());
        return {};
    }
}

QCoro::Task<bool> StorageService::saveCarouselTotalSize(qint64 size)
{
    // Kept as decimal text, the form getCarouselTotalSize() checks when it reads.
    co_return setValue(kCarouselTotalSize, QString::number(size));
}

std::optional<qint64> StorageService::getCarouselTotalSize() const
{
    const auto text = getString(kCarouselTotalSize);
    if (!text)
        return std::nullopt;
    bool ok = false;
    const qint64 v = text->trimmed().toLongLong(&ok);
    // Only a bare number counts: "42" gives 42, while " 42" and "42 MB" give nothing.
    if (!ok || text->trimmed() != *text)
        return std::nullopt;
    return v;
}

std::optional<QString> StorageService::getGetuiCid() const
{
    return getString(kGetuiCid);
}
bool StorageService::getGetuiAliasBound() const
{
    return isOpen() && readBool(*m_settings, kGetuiAliasBound);
}

QCoro::Task<bool> StorageService::saveConversionRules(const QString& deviceId, const nlohmann::json& rules)
{
    // Any JSON can be saved, but getConversionRules() returns only an object; a list saved here
    // would read back as nothing.
    co_return setValue(kConversionRules + deviceId, dumpJson(rules));
}

std::optional<nlohmann::json> StorageService::getConversionRules(const QString& deviceId) const
{
    auto j = parseJson(getString(kConversionRules + deviceId));
    if (!j || !j->is_object())
        return std::nullopt;
    return j;
}

QCoro::Task<bool> StorageService::saveSignalSourceHistory(
    const QString& deviceId, const std::vector<nlohmann::ordered_json>& history)
{
    // The id becomes part of the key, so an unsuitable one is refused before anything is written.
    // The getter applies the same test and returns an empty list.
    if (!DeviceId::isSafeForPath(deviceId)) {
        qDebug().noquote() << QStringLiteral("保存信号源历史失败: ") + DeviceId::unsafeIdError(deviceId);
        co_return false;
    }
    // ordered_json keeps each entry's members in the order they were inserted, where
    // nlohmann::json would sort them by name.
    co_return setValue(
        kSignalHistory + deviceId, QString::fromStdString(nlohmann::ordered_json(history).dump()));
}

std::vector<nlohmann::ordered_json> StorageService::getSignalSourceHistory(const QString& deviceId) const
{
    if (!DeviceId::isSafeForPath(deviceId))
        return {};
    const std::optional<QString> text = getString(kSignalHistory + deviceId);
    if (!text)
        return {};
    nlohmann::ordered_json list;
    try {
        list = jsondepth::parse<nlohmann::ordered_json>(text->toStdString());
    } catch (const std::exception& e) {
        qDebug().noquote() << QStringLiteral("读取信号源历史失败: ") + QString::fromUtf8(e.what()).left(300);
        return {};
    }
    if (!list.is_array())
        return {};
    std::vector<nlohmann::ordered_json> out;
    out.reserve(list.size());
    for (auto& e : list) {
        // One element that is not an object discards the whole history, here without a log line.
        if (!e.is_object())
            return {};
        // Moved, not copied: the parsed list is not used again.
        out.push_back(std::move(e));
    }
    return out;
}

QCoro::Task<bool> StorageService::saveOutageParamsCache(
    const QString& deviceId, int outageSwitch, int outageVoltage)
{
    nlohmann::json j = { { "outageSwitch", outageSwitch }, { "outageVoltage", outageVoltage } };
    co_return setValue(kOutageParams + deviceId, dumpJson(j));
}

std::optional<OutageParams> StorageService::getOutageParamsCache(const QString& deviceId) const
{
    auto j = parseJson(getString(kOutageParams + deviceId));
    if (!j || !j->is_object())
        return std::nullopt;
    const auto s = j->find("outageSwitch");
    const auto v = j->find("outageVoltage");
    // Both ends are tested before either iterator is read. Only integers pass: 12.0 or "12" for
    // either member makes the whole entry count as absent.
    if (s == j->end() || v == j->end() || !s->is_number_integer() || !v->is_number_integer())
        return std::nullopt;
    return OutageParams { s->get<int>(), v->get<int>() };
}

QCoro::Task<bool> StorageService::clearAll()
{
    if (!isOpen())
        co_return false;
    // The preference stores share their values, so m_settings reads as empty at once, before the
    // disk has been touched.
    m_unsynced->clear();
    m_secrets.clear();
    // All six keys are marked, so a loadCredentials() still reading cannot put old secrets back
    // into memory.
    for (bool testScope : { false, true })
        for (Secret s : { Secret::Token, Secret::Token2, Secret::Password })
            noteSecretChanged(secretKey(s, testScope));
    const std::weak_ptr<int> alive = m_lifetime;
    // After the writes already asked for: the store on the disk ends empty.
    QCoro::Task<bool> clearing = syncOnWriter();
    // A failure here does not end the method: the list and the secrets are still removed, and the
    // result reports all three steps together.
    const bool settingsCleared = co_await clearing;
    if (alive.expired())
        co_return false;
    // Queued behind the saves under way, so none of them brings the list back.
    auto removeList = [file = m_deviceListFile] { return !QFile::exists(file) || QFile::remove(file); };
    QCoro::Task<bool> removing = offthread::run(*m_writer, std::move(removeList));
    const bool listRemoved = co_await removing;
    if (alive.expired())
        co_return false;
    // Both scopes, unlike removeCredentials(), which removes only the current one.
    const QList<bool> scopes { false, true };
    const bool secretsRemoved = co_await removeStoredSecrets(scopes);
    co_return settingsCleared&& listRemoved&& secretsRemoved;
}
