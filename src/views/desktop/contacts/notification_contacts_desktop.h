#pragma once

#include "widgets/contacts/notification_contacts_view.h"

// The alarm contacts on the desktop: e-mail and phone cards side by side,
// centred at most 900 wide.
class NotificationContactsDesktopPage : public NotificationContactsView
{
    Q_OBJECT
public:
    explicit NotificationContactsDesktopPage(QWidget* parent = nullptr)
        : NotificationContactsView(Look::Desktop, parent)
    {
    }
};
