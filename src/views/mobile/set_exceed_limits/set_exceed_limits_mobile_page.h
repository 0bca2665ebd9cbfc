#pragma once

#include "controllers/page_services.h"
#include "views/shown_page_route.h"

// Route "/set_exceed_limits" on the phone: the limit page of the route's
// device, chosen by the mobile page set from its exact model code ("d4" is
// not "D4"); E5, E6 and every code without a phone limit page get the
// under-development page, a route without a device "device_info_error".
// The family page owns its controller.
class SetExceedLimitsMobilePage : public ShownPageRoute
{
    Q_OBJECT
public:
    explicit SetExceedLimitsMobilePage(PageServices services, QWidget* parent = nullptr);
};
