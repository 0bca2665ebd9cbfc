#pragma once

#include "widgets/shares/share_list_pages.h"

// The devices this account shared out, on the phone: the whole width, the
// header look, the entry menu in a bottom sheet, and a load that gets no list
// keeps what was shown.
class MySharedDevicesPage : public MySharesListPage
{
    Q_OBJECT
public:
    explicit MySharedDevicesPage(const PageServices& services, QWidget* parent = nullptr)
        : MySharesListPage(PageSet::Mobile, services, parent)
    {
    }
};
