#pragma once

#include "platform/result.h"

#include <QString>

#include <QCoro/QCoroTask>

#include <optional>

// The platform's protected credential store (Secret Service on Linux,
// Credential Manager on Windows), through QtKeychain. Never falls back to a
// plain file: when no store is available every call reports that clearly.
class CredentialStore
{
public:
    explicit CredentialStore(QString service);

    const QString& service() const { return m_service; }

    // The stored text; none when nothing is stored under the key.
    QCoro::Task<Result<std::optional<QString>>> read(const QString& key) const;
    QCoro::Task<Result<void>> write(const QString& key, const QString& value) const;
    // Deleting an entry that does not exist succeeds.
    QCoro::Task<Result<void>> remove(const QString& key) const;

private:
    QString m_service;
};
