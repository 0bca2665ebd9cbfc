#pragma once

#include "models/notification_contact.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <utility>

class CloudHistoryController;
class QObject;

// The e-mail export of a history page without its dialog: the addresses to
// choose from, the chosen one, the contacts' reload, the order and the line
// that sums up the span. A desktop dialog and a phone sheet bind alike.
class HistoryEmailModel
{
public:
    explicit HistoryEmailModel(CloudHistoryController& controller);

    // The controller (what a reload after the contacts page checks is alive).
    QObject* owner() const;
    QList<NotificationContact> contacts() const;
    std::optional<NotificationContact> selected() const;
    void select(std::optional<NotificationContact> contact) const;
    void reloadContacts() const;
    // Places the order of the range to the address.
    void send(const QString& address) const;
    // The span line, and whether it is the plain time alone (a warning: the
    // range has no export interval).
    std::pair<QString, bool> summary() const;
    // Calls contactsChanged whenever the contacts or the chosen one change,
    // and rangeChanged whenever the range does, for as long as context lives.
    void watch(
        QObject* context, std::function<void()> contactsChanged, std::function<void()> rangeChanged) const;

    // The span line of a total time and an export interval:
    // "query_total_time_interval" with both, or the time alone (true).
    static std::pair<QString, bool> summaryOf(const QString& time, const QString& interval);
    // The addresses offered, in order: a kept address that is not one of the
    // contacts (id −1, typed or kept from before) first, then every contact's.
    static QStringList addresses(
        const QList<NotificationContact>& contacts, const std::optional<NotificationContact>& selected);
    // The contact an address picked from those stands for: the listed
    // contact, else the kept one; none for an address neither has.
    static std::optional<NotificationContact> pick(const QString& address,
        const QList<NotificationContact>& contacts, const std::optional<NotificationContact>& selected);

private:
    CloudHistoryController* m_controller;
};
