#pragma once

#include "controllers/page_services.h"

#include <QString>
#include <QWidget>

// Route "/set_exceed_limits" on the desktop: shows the limit page of the
// route's device, chosen by the desktop page set from its exact model code
// ("d4" is not "D4"). Without a device it shows "device_info_error"; a code
// without a limit page shows the under-development page with the code. It
// keeps nothing itself: the family page it shows owns its controller and
// gets the services the route handed in.
class SetExceedLimitsDesktopPage : public QWidget
{
    Q_OBJECT
public:
    explicit SetExceedLimitsDesktopPage(PageServices services, QWidget* parent = nullptr);
    QWidget* page() const { return m_page; }
    QString pageClass() const { return m_pageClass; }
    bool showsError() const { return m_error; }

private:
    QWidget* m_page = nullptr;
    QString m_pageClass;
    bool m_error = false;
};
