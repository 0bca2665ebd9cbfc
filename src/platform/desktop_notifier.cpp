/*
 * Sends desktop notifications over D-Bus and reports clicks on them back to the application.
 * init() installs the callback and subscribes to the service's signals; show() sends a call and
 * learns the notification's id from the asynchronous reply. Two maps tie ids and tags together:
 * one finds the notification to replace, the other recognises signals about this object's own
 * notifications. A close signal removes the entries again.
 */
#include "platform/desktop_notifier.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QVariantMap>

namespace
{
const QString kService = QStringLiteral("org.freedesktop.Notifications");
const QString kPath = QStringLiteral("/org/freedesktop/Notifications");
const QString kInterface = QStringLiteral("org.freedesktop.Notifications");
}

std::unique_ptr<DesktopNotifier> DesktopNotifier::createDefault()
{
    return std::make_unique<FreedesktopNotifier>();
}

FreedesktopNotifier::FreedesktopNotifier(QDBusConnection connection, QObject* parent)
    : QObject(parent)
    , m_connection(std::move(connection))
{
}

FreedesktopNotifier::~FreedesktopNotifier()
{
    if (m_connected) {
        // The arguments must match those of the connect calls in init(), or the subscription is
        // not found.
        m_connection.disconnect(kService, kPath, kInterface, QStringLiteral("ActionInvoked"), this,
            SLOT(onActionInvoked(uint, QString)));
        m_connection.disconnect(kService, kPath, kInterface, QStringLiteral("NotificationClosed"), this,
            SLOT(onNotificationClosed(uint, uint)));
    }
}

bool FreedesktopNotifier::init(const QString& appIdentity, ActivationFn onActivated, QString* error)
{
    if (!m_connection.isConnected()) {
        if (error)
            *error = m_connection.lastError().message().isEmpty() ? QStringLiteral("no D-Bus session bus")
                                                                  : m_connection.lastError().message();
        return false;
    }
    // The identity string is what Windows registers toasts under; the freedesktop
    // server shows the application's plain name instead.
    Q_UNUSED(appIdentity)
    m_onActivated = std::move(onActivated);
    // A repeated init() replaces the callback but does not subscribe again, which would deliver
    // each signal twice.
    if (!m_connected) {
        // Matching on the well-known name: signals from any other sender are dropped by the bus library.
        const bool a = m_connection.connect(kService, kPath, kInterface, QStringLiteral("ActionInvoked"),
            this, SLOT(onActionInvoked(uint, QString)));
        const bool c = m_connection.connect(kService, kPath, kInterface, QStringLiteral("NotificationClosed"),
            this, SLOT(onNotificationClosed(uint, uint)));
        if (!a || !c) {
            if (error)
                *error = QStringLiteral("cannot listen to the notification service's signals");
            return false;
        }
        m_connected = true;
    }
    return true;
}

void FreedesktopNotifier::show(const QString& title, const QString& body, const QString& tag)
{
    if (!m_connection.isConnected()) {
        emit deliveryFailed(QStringLiteral("no D-Bus session bus"));
        return;
    }
    QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("Notify"));
    // 0 asks the server for a new notification. If tag "sync" was answered with id 7, the next
    // show() with "sync" sends 7 and replaces that one, until its close signal removes the entry.
    const uint replaces = tag.isEmpty() ? 0u : m_idByTag.value(tag, 0u);
    // The "default" action makes a click on the notification an activation.
    call << QStringLiteral("Corvane") << replaces << QString() << title << body
         << QStringList { QStringLiteral("default"), QString() } << QVariantMap() << -1;
    // The reply is awaited for at most 10 seconds; a timeout arrives as an error reply and ends in
    // deliveryFailed. The watcher is a child of this object, so it cannot outlive it.
    auto* watcher = new QDBusPendingCallWatcher(m_connection.asyncCall(call, 10000), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, tag](QDBusPendingCallWatcher* w) {
        w->deleteLater();
        QDBusPendingReply<uint> reply = *w;
        if (reply.isError()) {
            emit deliveryFailed(reply.error().message());
            return;
        }
        const uint id = reply.value();
        if (!tag.isEmpty()) {
            // Both directions are stored. When the server gives a new id for a known tag, the tag
            // moves to the new id while the old id stays known until it is closed.
            m_idByTag.insert(tag, id);
            m_tagById.insert(id, tag);
        } else {
            // Untagged notifications are recorded too, or a click on one would be taken for
            // another application's.
            m_tagById.insert(id, QString());
        }
        ++m_delivered;
        emit delivered(id);
    });
}

void FreedesktopNotifier::onActionInvoked(uint id, const QString& actionKey)
{
    if (!m_tagById.contains(id))
        return; // another application's notification
    // The tag comes back as the callback's arguments, empty for an untagged notification.
    if (m_onActivated)
        m_onActivated(m_tagById.value(id), QString(), actionKey);
}

void FreedesktopNotifier::onNotificationClosed(uint id, uint)
{
    const auto it = m_tagById.find(id);
    if (it == m_tagById.end())
        return;
    // The tag may already belong to a newer notification: with "sync" moved from 7 to 9, closing 7
    // must leave the entry for 9. The check reads the tag through the iterator, so the erase comes
    // last.
    if (m_idByTag.value(it.value()) == id)
        m_idByTag.remove(it.value());
    m_tagById.erase(it);
}
