#pragma once

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

#include <QCoro/QCoroTask>
#include <nlohmann/json_fwd.hpp>

#include <coroutine>
#include <memory>
#include <optional>
#include <vector>

class QSettings;
class QThreadPool;
class CredentialStore;
class DeviceModel;
class HomeCardModel;
class DeviceSettings;

// The pair the single-voltage panel caches per device.
struct OutageParams {
    int outageSwitch = 0;
    int outageVoltage = 0;
};

// The one gateway to what the application keeps between runs: a key-value
// preference store (QSettings) for settings, cached records and per-device view
// state, and the platform's protected credential store for the password and
// the two tokens. The preference store never holds a password or a token.
//
// Savers are asynchronous and yield true when the store took the value; before
// init() has completed every saver yields false and every getter answers none,
// false or an empty list. Getters read the in-memory copies synchronously.
//
// Credentials are kept per service mode: the test endpoints have entries of
// their own, so a token only ever goes back to the endpoint that issued it.
class StorageService
{
public:
    struct Options {
        QString settingsFile; // empty: the platform's native store for "Corvane"
        QString keychainService; // the credential store's service name
    };

    // Options from the environment: CORVANE_SETTINGS_FILE, CORVANE_KEYCHAIN_SERVICE.
    static Options defaultOptions();

    explicit StorageService(Options options = defaultOptions());
    ~StorageService();

    static StorageService& instance();
    static void setInstance(std::unique_ptr<StorageService> service);
    static void resetInstance();

    // Opens the preference store and loads the credential entries. A credential
    // store that cannot be read is reported by credentialError(); the
    // preference store still opens.
    QCoro::Task<void> init();
    // The same in two steps: the preference store at once, the credential
    // entries when loadCredentials() is called (the start-up calls it once its
    // window has painted: the credential store's first answer costs more than
    // the rest of the start-up before that frame). Until they are read the
    // token and password getters answer none and credentialError() is empty.
    void openPreferences();
    // Reads the credential entries once; a later call waits for the first.
    // A value saved or removed meanwhile stays as it was saved or removed.
    QCoro::Task<void> loadCredentials();
    // Completes once the credential entries have been read, at once when they
    // have been or when the store is not open: whoever sends the token or the
    // password awaits it first. False when the service went before that (its
    // caller then touches no service again).
    QCoro::Task<bool> credentialsLoaded();
    bool credentialsReady() const { return m_credentialsRead; }
    bool isOpen() const;
    // The preference store itself, for pages that keep their own entries in
    // it (the bus terminals' options and send lists); none before init().
    QSettings* preferences() const { return m_settings.get(); }
    // Empty while the credential store works; else the reason it does not.
    QString credentialError() const { return m_credentialError; }

    // Which set of credential entries the getters and savers use.
    void setTestModeCredentials(bool testMode);
    bool testModeCredentials() const { return m_testScope; }

    QCoro::Task<bool> saveToken(const QString& token);
    std::optional<QString> getToken() const;
    QCoro::Task<bool> saveToken2(const QString& token);
    std::optional<QString> getToken2() const;
    QCoro::Task<bool> saveUserPassword(const QString& password);
    std::optional<QString> getUserPassword() const;
    // Deletes the token, the refresh token and the password of the current
    // service mode, from memory at once and then from the credential store;
    // true when the store let go of all three.
    QCoro::Task<bool> removeCredentials();

    QCoro::Task<bool> saveUserPhone(const QString& phone);
    std::optional<QString> getUserPhone() const;
    QCoro::Task<bool> removeUserPhone();
    QCoro::Task<bool> saveLastLoggedInPhone(const QString& phone);
    std::optional<QString> getLastLoggedInPhone() const;
    QCoro::Task<bool> saveLoginStatus();
    bool getLoginStatus() const;
    QCoro::Task<bool> saveTestMode(bool testMode);
    bool getTestMode() const;
    QCoro::Task<bool> saveThemeMode(const QString& mode);
    std::optional<QString> getThemeMode() const;
    QCoro::Task<bool> saveLanguage(const QString& language);
    std::optional<QString> getLanguage() const;

    // The cached device list lives in a file of its own beside the settings
    // file ("<settings>.device_list.json"; for the native store,
    // "device_list.json" in the application's data folder): tens of MB in the
    // preference file would be written again with every other setting saved.
    // The save writes it on a thread of its own, element by element (no text
    // of the whole list is built), into a temporary file that replaces the
    // old one only when it is whole: a failed save yields false and keeps the
    // old list. Saves and clearAll() take their turns in the order they were
    // called.
    QCoro::Task<bool> saveDeviceList(QList<DeviceModel> devices);
    // Reads the file, or a list that an earlier version kept in the preference
    // store under "device_list" when there is no file.
    QList<DeviceModel> getDeviceList() const;
    // The same, its file read after the saves already under way and off the
    // calling thread.
    QCoro::Task<QList<DeviceModel>> loadDeviceList();
    // Where the device list is kept; empty before init().
    QString deviceListFile() const { return m_deviceListFile; }
    QCoro::Task<bool> saveHomeCardList(const QList<HomeCardModel>& cards);
    QList<HomeCardModel> getHomeCardList() const;
    // Group objects are stored as given (group records are turned into objects by the caller).
    QCoro::Task<bool> saveGroupList(const std::vector<nlohmann::json>& groups);
    std::vector<nlohmann::json> getGroupList() const;
    QCoro::Task<bool> saveCarouselTotalSize(qint64 size);
    std::optional<qint64> getCarouselTotalSize() const;
    std::optional<QString> getGetuiCid() const;
    bool getGetuiAliasBound() const;

    QCoro::Task<bool> saveDeviceSettings(const QString& deviceId, const DeviceSettings& settings);
    std::optional<DeviceSettings> getDeviceSettings(const QString& deviceId) const;
    DeviceSettings getDeviceSettingsOrDefault(const QString& deviceId) const;
    QCoro::Task<bool> saveConversionRules(const QString& deviceId, const nlohmann::json& rules);
    std::optional<nlohmann::json> getConversionRules(const QString& deviceId) const;
    // A signal source's regulation history: a JSON array of objects, members
    // kept in their order. Nothing is read or written for an id that may not
    // become a key suffix; a stored text that is not an array of objects
    // reads as an empty list.
    QCoro::Task<bool> saveSignalSourceHistory(
        const QString& deviceId, const std::vector<nlohmann::ordered_json>& history);
    std::vector<nlohmann::ordered_json> getSignalSourceHistory(const QString& deviceId) const;
    QCoro::Task<bool> saveOutageParamsCache(const QString& deviceId, int outageSwitch, int outageVoltage);
    std::optional<OutageParams> getOutageParamsCache(const QString& deviceId) const;

    // Empties the whole preference store and deletes every credential entry.
    QCoro::Task<bool> clearAll();

    // Raw access for the few keys that other parts own (bus panels, relay jog time).
    QCoro::Task<bool> saveString(const QString& key, const QString& value);
    std::optional<QString> getString(const QString& key) const;
    QCoro::Task<bool> remove(const QString& key);

private:
    // Removes the three credentials of each scope from the store; false when
    // one could not be removed or the service went meanwhile.
    QCoro::Task<bool> removeStoredSecrets(QList<bool> testScopes);
    enum class Secret { Token, Token2, Password };
    QCoro::Task<bool> saveSecret(Secret which, const QString& value);
    std::optional<QString> secret(Secret which) const;
    QString secretKey(Secret which, bool testScope) const;
    bool setValue(const QString& key, const QVariant& value);
    // Set at once, synced with the disk on the writer after every write
    // asked for before.
    QCoro::Task<bool> setValueOnWriter(const QString& key, const QVariant& value);
    QCoro::Task<bool> syncOnWriter();

    QList<DeviceModel> readStoredDeviceList() const; // the preference store's list
    Options m_options;
    std::unique_ptr<QSettings> m_settings;
    std::unique_ptr<QSettings> m_unsynced; // the same file, written through here
    QString m_deviceListFile; // set by init()
    // One thread: the device list's writes and removal and the preference
    // store's syncs run in call order.
    std::unique_ptr<QThreadPool> m_writer;
    std::unique_ptr<CredentialStore> m_credentials;
    QHash<QString, QString> m_secrets; // keyed by the credential entry name
    QString m_credentialError;
    // The credential entries' reading: started, done, the entries saved or
    // removed meanwhile (the reading leaves them as they are) and who waits.
    bool m_credentialsStarted = false;
    bool m_credentialsRead = false;
    QSet<QString> m_secretsChangedWhileReading;
    std::vector<std::coroutine_handle<>> m_credentialWaiters;
    void noteSecretChanged(const QString& key);
    bool m_testScope = false;
    // Expires with the service: a save or a clear that nobody awaits (the
    // service client gives an account up in the background) must not resume
    // into a service that has gone meanwhile.
    std::shared_ptr<int> m_lifetime = std::make_shared<int>(0);
};
