#pragma once

// The pages of the route table whose features are built by later work. Each is
// its own class, named as the feature's page, so the route table, tests and
// later implementations agree on what a route makes.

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
#include "views/mobile/groups/group_management_mobile.h"
#include "views/mobile/home/home_mobile_page.h"
#include "views/mobile/notification/device_notice_view.h"
#include "views/mobile/notification/system_notice_view.h"
#include "views/mobile/panels/measurement_panel_mobile_page.h"
#include "views/mobile/shared/my_shared_devices_page.h"
#include "views/mobile/shared/received_shared_devices_page.h"
#include "views/placeholder_page.h"

#include <QVariant>

#define CORVANE_PLACEHOLDER_PAGE(Name, TitleKey)                                                             \
    class Name : public PlaceholderPage                                                                      \
    {                                                                                                        \
    public:                                                                                                  \
        explicit Name(QWidget* parent = nullptr)                                                             \
            : PlaceholderPage(QStringLiteral(#Name), QStringLiteral(TitleKey), parent)                       \
        {                                                                                                    \
        }                                                                                                    \
    };

CORVANE_PLACEHOLDER_PAGE(OtaView, "ota_upgrade")

// Whether a route argument carries a device record.
bool hasDeviceArgument(const QVariant& argument);

// A page that needs a device: with one it shows the feature (for now a
// placeholder), without one the error page with its title.
class DeviceRoutePage : public QWidget
{
    Q_OBJECT
public:
    DeviceRoutePage(const QString& className, const QString& titleKey, QWidget* parent = nullptr);
    QVariant deviceArgument() const { return m_device; }
    bool showsError() const { return m_error; }

private:
    QVariant m_device;
    bool m_error = false;
};

#define CORVANE_DEVICE_ROUTE_PAGE(Name, TitleKey)                                                            \
    class Name : public DeviceRoutePage                                                                      \
    {                                                                                                        \
    public:                                                                                                  \
        explicit Name(QWidget* parent = nullptr)                                                             \
            : DeviceRoutePage(QStringLiteral(#Name), QStringLiteral(TitleKey), parent)                       \
        {                                                                                                    \
        }                                                                                                    \
    };

CORVANE_DEVICE_ROUTE_PAGE(SetExceedLimitsMobilePage, "device_notification_settings")
CORVANE_DEVICE_ROUTE_PAGE(SetConversionRulesMobilePage, "conversion_rules")
CORVANE_DEVICE_ROUTE_PAGE(D9SetConversionRulesMobilePage, "conversion_rules")
