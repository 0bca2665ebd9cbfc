#pragma once

#include "widgets/shares/share_list_pages.h"

// The devices other accounts shared to this one, on the desktop: their terms
// are shown, and a device can be removed from the account (its binding deleted).
class ReceivedSharedDevicesDesktopPage : public ReceivedSharesListPage
{
    Q_OBJECT
public:
    explicit ReceivedSharedDevicesDesktopPage(const PageServices& services, QWidget* parent = nullptr)
        : ReceivedSharesListPage(PageSet::Desktop, services, parent)
    {
    }
};
