#pragma once

// The pages the route table makes, of both page sets, and the test of a
// device argument the device routes share.

#include "views/desktop/auth/cancellation_desktop_page.h"
#include "views/desktop/auth/change_password_desktop_page.h"
#include "views/desktop/auth/login_desktop_page.h"
#include "views/desktop/auth/register_desktop_page.h"
#include "views/desktop/auth/retrieve_password_desktop_page.h"
#include "views/desktop/auth/wechat_bind_phone_desktop_page.h"
#include "views/desktop/contacts/notification_contacts_desktop.h"
#include "views/desktop/groups/group_management_desktop.h"
#include "views/desktop/home/home_desktop_page.h"
#include "views/desktop/notification/device_notice_view_desktop.h"
#include "views/desktop/notification/system_notice_view_desktop.h"
#include "views/desktop/panels/measurement_panel_desktop_page.h"
#include "views/desktop/set_exceed_limits_desktop/set_exceed_limits_desktop.h"
#include "views/desktop/shared/my_shared_devices_desktop.h"
#include "views/desktop/shared/received_shared_devices_desktop.h"
#include "views/mobile/auth/login_mobile_page.h"
#include "views/mobile/auth/register_mobile_page.h"
#include "views/mobile/contacts/notification_contacts_mobile.h"
#include "views/mobile/d9_set_conversion_rules_mobile/d9_set_conversion_rules_mobile_page.h"
#include "views/mobile/groups/group_management_mobile.h"
#include "views/mobile/home/home_mobile_page.h"
#include "views/mobile/notification/device_notice_view.h"
#include "views/mobile/notification/system_notice_view.h"
#include "views/mobile/ota/ota_view.h"
#include "views/mobile/panels/measurement_panel_mobile_page.h"
#include "views/mobile/set_conversion_rules_mobile/set_conversion_rules_mobile_page.h"
#include "views/mobile/set_exceed_limits/set_exceed_limits_mobile_page.h"
#include "views/mobile/shared/my_shared_devices_page.h"
#include "views/mobile/shared/received_shared_devices_page.h"
#include "views/placeholder_page.h"

#include <QVariant>

// Whether a route argument carries a device record.
bool hasDeviceArgument(const QVariant& argument);
