#pragma once

#include "widgets/shares/share_list_pages.h"

// The devices this account shared out, on the desktop: the entry menu is a
// simple dialog titled with the device name.
class MySharedDevicesDesktopPage : public MySharesListPage
{
    Q_OBJECT
public:
    explicit MySharedDevicesDesktopPage(const PageServices& services, QWidget* parent = nullptr)
        : MySharesListPage(PageSet::Desktop, services, parent)
    {
    }
};
