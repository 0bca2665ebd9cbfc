/*
 * Reads, writes and deletes secrets through QtKeychain jobs wrapped as coroutines. Each call sets
 * up one job, starts it, suspends until it has finished, and then maps the job's error code to a
 * Result. The calls share nothing but the service name, so they can overlap.
 */
#include "platform/credential_store.h"

#include <QCoro/QCoroSignal>
#include <qt6keychain/keychain.h>

#include <memory>

namespace
{
QString unavailable(const QKeychain::Job& job)
{
    return QStringLiteral("credential store unavailable: %1").arg(job.errorString());
}
}

CredentialStore::CredentialStore(QString service)
    : m_service(std::move(service))
{
}

QCoro::Task<Result<std::optional<QString>>> CredentialStore::read(const QString& key) const
{
    auto job = std::make_unique<QKeychain::ReadPasswordJob>(m_service);
    // The unique_ptr owns the job. Self-deletion would free it a second time, and its error and
    // text are still needed after it has finished.
    job->setAutoDelete(false);
    job->setInsecureFallback(false);
    job->setKey(key);
    job->start();
    // The key is a reference that may be gone once the caller moves on, so it is used only before
    // this suspension. Code added below must not touch it without a copy.
    co_await qCoro(job.get(), &QKeychain::Job::finished);
    if (job->error() == QKeychain::NoError)
        co_return Result<std::optional<QString>>::success(job->textData());
    // A missing entry is a normal answer, distinct from a stored empty text, which returns a
    // value.
    if (job->error() == QKeychain::EntryNotFound)
        co_return Result<std::optional<QString>>::success(std::nullopt);
    co_return Result<std::optional<QString>>::failure(unavailable(*job), job->error());
}

QCoro::Task<Result<void>> CredentialStore::write(const QString& key, const QString& value) const
{
    auto job = std::make_unique<QKeychain::WritePasswordJob>(m_service);
    job->setAutoDelete(false);
    job->setInsecureFallback(false);
    job->setKey(key);
    job->setTextData(value);
    job->start();
    co_await qCoro(job.get(), &QKeychain::Job::finished);
    if (job->error() == QKeychain::NoError)
        co_return Result<void>::success();
    co_return Result<void>::failure(unavailable(*job), job->error());
}

QCoro::Task<Result<void>> CredentialStore::remove(const QString& key) const
{
    auto job = std::make_unique<QKeychain::DeletePasswordJob>(m_service);
    job->setAutoDelete(false);
    job->setInsecureFallback(false);
    job->setKey(key);
    job->start();
    co_await qCoro(job.get(), &QKeychain::Job::finished);
    // Makes deletion repeatable: a second remove() of the same key succeeds too.
    if (job->error() == QKeychain::NoError || job->error() == QKeychain::EntryNotFound)
        co_return Result<void>::success();
    co_return Result<void>::failure(unavailable(*job), job->error());
}
