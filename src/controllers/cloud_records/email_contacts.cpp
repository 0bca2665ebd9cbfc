#include "controllers/cloud_records/email_contacts.h"

#include "controllers/auth_controller.h"
#include "platform/registry.h"
#include "services/api_service.h"

#include <QDebug>

#include <nlohmann/json.hpp>

QCoro::Task<std::optional<EmailContacts::Loaded>> EmailContacts::load(QString remembered, QString failureLog)
{
    auto* auth = Registry::instance().find<AuthController>();
    const QString phone = auth ? auth->userPhone() : QString();
    if (phone.isEmpty())
        co_return std::nullopt;
    const auto data = co_await ApiService::instance().getNotificationContacts(phone);
    if (!data)
        co_return std::nullopt;
    Loaded loaded;
    try {
        loaded.contacts = NotificationContactsResponse::fromJson(*data).emails;
    } catch (const std::exception& e) {
        qDebug().noquote() << failureLog + QString::fromUtf8(e.what());
        co_return std::nullopt;
    }
    loaded.selected = keep(loaded.contacts, remembered);
    co_return loaded;
}

std::optional<NotificationContact> EmailContacts::keep(
    const QList<NotificationContact>& contacts, const QString& remembered)
{
    if (remembered.isEmpty())
        return std::nullopt;
    for (const NotificationContact& c : contacts)
        if (c.value == remembered)
            return c;
    return NotificationContact { -1, remembered };
}
