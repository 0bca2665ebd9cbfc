#pragma once

#include "widgets/contacts/notification_contacts_view.h"

// The alarm contacts on the phone: the header look, the four cards in one
// scrolling column, sizes scaled to the screen.
class NotificationContactsMobilePage : public NotificationContactsView
{
    Q_OBJECT
public:
    explicit NotificationContactsMobilePage(QWidget* parent = nullptr)
        : NotificationContactsView(Look::Phone, parent)
    {
    }
};
