/*
 * Passes notification set-up and display on to a DesktopNotifier, remembering only whether the
 * set-up succeeded.
 */
#include "services/notification_service.h"

#include "platform/desktop_notifier.h"

#include <QDebug>

NotificationService::NotificationService(std::unique_ptr<DesktopNotifier> notifier)
    : m_notifier(notifier ? std::move(notifier) : DesktopNotifier::createDefault())
{
}

// Defaulted here, where DesktopNotifier is a complete type; the header only declares it, and
// unique_ptr needs the whole type to delete it.
NotificationService::~NotificationService() = default;

QString NotificationService::applicationIdentity()
{
    return QStringLiteral("{6D2A7C1E-4B3F-4E8A-9C51-2F7B0D9E3A64}\\Corvane\\corvane.exe");
}

QCoro::Task<bool> NotificationService::init()
{
    if (_isInitialized)
        co_return true;
    QString error;
    // The callback captures nothing, so it does not depend on this object's lifetime.
    const bool ok = m_notifier->init(
        applicationIdentity(),
        [](const QString& arguments, const QString& userInput, const QString& kind) {
            qDebug().noquote() << QStringLiteral("Windows 通知回调: ") + arguments + QStringLiteral(", ")
                    + userInput + QStringLiteral(", ") + kind;
        },
        &error);
    if (!ok) {
        qDebug().noquote() << QStringLiteral("Windows 通知初始化失败: ") + error;
        co_return false;
    }
    // Set only on success, so a later init() tries again after a failure.
    _isInitialized = true;
    co_return true;
}

void NotificationService::show(const QString& title, const QString& body, const QString& tag)
{
    m_notifier->show(title, body, tag);
}
