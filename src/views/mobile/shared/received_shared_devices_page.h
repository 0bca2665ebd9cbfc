#pragma once

#include "widgets/shares/share_list_pages.h"

// The devices other accounts shared to this one, on the phone: the whole
// width, the header look, the removal offered in a bottom sheet.
class ReceivedSharedDevicesPage : public ReceivedSharesListPage
{
    Q_OBJECT
public:
    explicit ReceivedSharedDevicesPage(const PageServices& services, QWidget* parent = nullptr)
        : ReceivedSharesListPage(PageSet::Mobile, services, parent)
    {
    }
};
