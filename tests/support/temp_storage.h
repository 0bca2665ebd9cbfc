#pragma once

#include "services/storage_service.h"
#include "support/coro.h"

#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QUuid>

#include <exception>
#include <memory>
#include <utility>

namespace testsupport
{

// The keychain service names of this program's fixtures whose store reached
// the keyring. A whole run shares one keyring, whose daemon rewrites its
// whole file on each write: every case's items left there made each later
// write slower (a fifth of a two-core run's CPU went to the daemon), so the
// program's end removes them.
inline QStringList& keychainServicesMade()
{
    static QStringList names;
    return names;
}

// Removes what was stored under the names above, in both credential scopes.
// Called by the test entry points after the last case, with no fixture left;
// a keyring that cannot be reached leaves nothing to remove.
inline void removeKeychainItemsMade()
{
    const QStringList services = std::exchange(keychainServicesMade(), {});
    for (const QString& service : services) {
        try {
            QTemporaryDir dir;
            StorageService::Options o;
            o.settingsFile = dir.filePath(QStringLiteral("settings.ini"));
            o.keychainService = service;
            StorageService store(o);
            runTask(store.init());
            for (bool testScope : { false, true }) {
                store.setTestModeCredentials(testScope);
                runTask(store.removeCredentials());
            }
        } catch (const std::exception&) {
            return;
        }
    }
}

// A StorageService over a private settings file and a keychain service name of
// its own, installed as the process instance for the life of the fixture.
class TempStorage
{
public:
    TempStorage()
    {
        StorageService::Options o;
        o.settingsFile = m_dir.filePath(QStringLiteral("settings.ini"));
        o.keychainService
            = QStringLiteral("corvane-test-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
        m_options = o;
        StorageService::setInstance(std::make_unique<StorageService>(o));
    }
    ~TempStorage()
    {
        // A store that reached the keyring may have left items there; one
        // that could not (a bus without a keyring, since gone) has none,
        // and asking again at the end would reach a closed bus.
        const StorageService& store = StorageService::instance();
        if (store.isOpen() && store.credentialError().isEmpty())
            keychainServicesMade().append(m_options.keychainService);
        StorageService::resetInstance();
    }

    StorageService& storage() { return StorageService::instance(); }
    const StorageService::Options& options() const { return m_options; }
    QString dir() const { return m_dir.path(); }

private:
    QTemporaryDir m_dir;
    StorageService::Options m_options;
};

}
