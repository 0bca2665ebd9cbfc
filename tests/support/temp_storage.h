#pragma once

#include "services/storage_service.h"

#include <QString>
#include <QTemporaryDir>
#include <QUuid>

#include <memory>

namespace testsupport
{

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
    ~TempStorage() { StorageService::resetInstance(); }

    StorageService& storage() { return StorageService::instance(); }
    const StorageService::Options& options() const { return m_options; }
    QString dir() const { return m_dir.path(); }

private:
    QTemporaryDir m_dir;
    StorageService::Options m_options;
};

}
