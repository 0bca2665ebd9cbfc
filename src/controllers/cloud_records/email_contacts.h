#pragma once

#include "models/notification_contact.h"

#include <QList>
#include <QString>

#include <QCoro/QCoroTask>

#include <optional>

// The e-mail addresses of the signed-in account that the export dialogs offer,
// with the address the user had chosen carried over a reload: the listed
// contact of that address, or, once the account no longer lists it, a contact
// of id -1 holding it, so the choice survives an edit of the contact list.
class EmailContacts
{
public:
    struct Loaded {
        QList<NotificationContact> contacts;
        std::optional<NotificationContact> selected;
    };

    // The account's e-mail contacts and the choice kept from `remembered`
    // (empty: none). None while nobody is signed in, when the service gives
    // nothing, or when its answer cannot be read (logged as `failureLog`
    // followed by the reason).
    static QCoro::Task<std::optional<Loaded>> load(
        QString remembered, QString failureLog = QString::fromUtf8("加载联系人列表失败: "));

    // The choice of `remembered` among `contacts`.
    static std::optional<NotificationContact> keep(
        const QList<NotificationContact>& contacts, const QString& remembered);
};
