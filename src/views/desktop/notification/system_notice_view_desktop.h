#pragma once

#include "widgets/notices/system_notice_list_page.h"

// The system notices on the desktop, centred at most 800 wide.
class SystemNoticeViewDesktop : public SystemNoticeListPage
{
    Q_OBJECT
public:
    explicit SystemNoticeViewDesktop(QWidget* parent = nullptr)
        : SystemNoticeListPage(Look::Desktop, parent)
    {
    }
};
