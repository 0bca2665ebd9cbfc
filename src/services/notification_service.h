#pragma once

#include <QString>

#include <QCoro/QCoroTask>

#include <memory>

class DesktopNotifier;

// Prepares the platform's desktop notifications once at start-up and shows
// them. The start-up awaits init() and registers the instance in the Registry;
// the broker service binds show() to raise device notices.
//
// Activating a notification only writes a log line: it opens no page.
class NotificationService
{
public:
    // nullptr: the notifier of this platform.
    explicit NotificationService(std::unique_ptr<DesktopNotifier> notifier = nullptr);
    ~NotificationService();
    NotificationService(const NotificationService&) = delete;
    NotificationService& operator=(const NotificationService&) = delete;

    // True when notifications are set up (or were already); false, after a log
    // line, when the platform has no notification channel.
    QCoro::Task<bool> init();
    bool isInitialized() const { return _isInitialized; }

    // Shows a notification; one with the same non-empty tag replaces the earlier.
    void show(const QString& title, const QString& body, const QString& tag);

    // The identity the installed application is registered under with the
    // platform's notification system: "{GUID}\<folder>\<executable>".
    static QString applicationIdentity();

private:
    std::unique_ptr<DesktopNotifier> m_notifier;
    bool _isInitialized = false;
};
