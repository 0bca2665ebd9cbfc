#pragma once

#include "widgets/notices/system_notice_list_page.h"

// The system notices on the phone: the header look, the whole width, the page
// background at 90 %, sizes scaled to the screen.
class SystemNoticeView : public SystemNoticeListPage
{
    Q_OBJECT
public:
    explicit SystemNoticeView(QWidget* parent = nullptr)
        : SystemNoticeListPage(Look::Phone, parent)
    {
    }
};
