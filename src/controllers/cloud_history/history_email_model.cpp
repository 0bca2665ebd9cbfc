/*
 * Puts a thin layer over the controller, which is asked anew at each call, so no contact or range
 * is cached here. The methods are const although some of them change the controller. Static
 * helpers work out the span line and the address choices from plain values: addresses() builds the
 * list, and pick() turns an address chosen from it back into a contact for select(). The
 * controller is not owned and must outlive the model.
 */
#include "controllers/cloud_history/history_email_model.h"

#include "controllers/cloud_history/cloud_history_controller.h"
#include "translations/app_translations.h"

#include <QMap>

#include <algorithm>

HistoryEmailModel::HistoryEmailModel(CloudHistoryController& controller)
    : m_controller(&controller)
{
}

QObject* HistoryEmailModel::owner() const
{
    return m_controller;
}

QList<NotificationContact> HistoryEmailModel::contacts() const
{
    return m_controller->contacts();
}

std::optional<NotificationContact> HistoryEmailModel::selected() const
{
    return m_controller->selectedContact();
}

void HistoryEmailModel::select(std::optional<NotificationContact> contact) const
{
    m_controller->setSelectedContact(std::move(contact));
}

void HistoryEmailModel::reloadContacts() const
{
    m_controller->loadContacts();
}

void HistoryEmailModel::send(const QString& address) const
{
    m_controller->sendToMail(address);
}

std::pair<QString, bool> HistoryEmailModel::summary() const
{
    // A key missing from the map reads as an empty text, so a missing interval ends in the plain
    // time with the warning flag.
    const QMap<QString, QString> r = m_controller->getQueryTotalTimeAndInterval();
    return summaryOf(r.value(QStringLiteral("time")), r.value(QStringLiteral("interval")));
}

void HistoryEmailModel::watch(
    QObject* context, std::function<void()> contactsChanged, std::function<void()> rangeChanged) const
{
    CloudHistoryController* c = m_controller;
    QObject::connect(c, &CloudHistoryController::contactsChanged, context, contactsChanged);
    // A new choice runs the same callback as a new list, so the callback must handle both.
    QObject::connect(c, &CloudHistoryController::selectedContactChanged, context, contactsChanged);
    QObject::connect(c, &CloudHistoryController::startTimeChanged, context, rangeChanged);
    QObject::connect(c, &CloudHistoryController::endTimeChanged, context, rangeChanged);
}

std::pair<QString, bool> HistoryEmailModel::summaryOf(const QString& time, const QString& interval)
{
    if (interval.isEmpty())
        return { time, true };
    return { tr_("query_total_time_interval")
                 .replace(QStringLiteral("@time"), time)
                 .replace(QStringLiteral("@interval"), interval),
        false };
}

QStringList HistoryEmailModel::addresses(
    const QList<NotificationContact>& contacts, const std::optional<NotificationContact>& selected)
{
    QStringList out;
    if (selected && selected->id == -1) {
        // A kept address that a contact also has is left to the loop below, so it is not offered
        // twice.
        const bool listed = std::any_of(contacts.begin(), contacts.end(),
            [&](const NotificationContact& c) { return c.value == selected->value; });
        if (!listed)
            out.append(selected->value);
    }
    for (const NotificationContact& c : contacts)
        out.append(c.value);
    return out;
}

std::optional<NotificationContact> HistoryEmailModel::pick(const QString& address,
    const QList<NotificationContact>& contacts, const std::optional<NotificationContact>& selected)
{
    std::optional<NotificationContact> picked;
    if (selected && selected->value == address)
        picked = selected;
    // There is no break: a listed contact replaces the kept one, and of several with the same
    // address the last wins. A kept id −1 and a listed id 7 with one address give id 7.
    for (const NotificationContact& c : contacts)
        if (c.value == address)
            picked = c;
    return picked;
}
