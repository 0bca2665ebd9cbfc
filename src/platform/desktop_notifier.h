#pragma once

#include <QDBusConnection>
#include <QHash>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>

// The platform's desktop notifications behind one small interface. On Linux
// the freedesktop notification service over D-Bus; a Windows notifier (toast
// under the application's identity) would implement the same interface.
class DesktopNotifier
{
public:
    // arguments: what the notification carried (its tag); userInput: text the
    // user typed (none on this platform); kind: the activation ("default" for a click).
    using ActivationFn
        = std::function<void(const QString& arguments, const QString& userInput, const QString& kind)>;

    virtual ~DesktopNotifier() = default;
    // Prepares the platform channel and installs the activation callback; false
    // (with the reason) when the platform has no usable channel.
    virtual bool init(const QString& appIdentity, ActivationFn onActivated, QString* error) = 0;
    // Shows a notification; a later one with the same non-empty tag replaces it.
    virtual void show(const QString& title, const QString& body, const QString& tag) = 0;

    // The notifier of this platform.
    static std::unique_ptr<DesktopNotifier> createDefault();
};

// org.freedesktop.Notifications on a D-Bus connection (the session bus by
// default). Calls are asynchronous: a missing or slow server never blocks the
// event loop. Activations are taken only from the notification service and
// only for notifications this notifier sent.
class FreedesktopNotifier : public QObject, public DesktopNotifier
{
    Q_OBJECT
public:
    explicit FreedesktopNotifier(
        QDBusConnection connection = QDBusConnection::sessionBus(), QObject* parent = nullptr);
    ~FreedesktopNotifier() override;

    bool init(const QString& appIdentity, ActivationFn onActivated, QString* error) override;
    void show(const QString& title, const QString& body, const QString& tag) override;

    // Number of Notify calls the server has answered (for tests and diagnostics).
    int deliveredCount() const { return m_delivered; }

signals:
    void delivered(uint id);
    void deliveryFailed(const QString& error);

private slots:
    void onActionInvoked(uint id, const QString& actionKey);
    void onNotificationClosed(uint id, uint reason);

private:
    QDBusConnection m_connection;
    ActivationFn m_onActivated;
    bool m_connected = false;
    QHash<QString, uint> m_idByTag;
    QHash<uint, QString> m_tagById;
    int m_delivered = 0;
};
