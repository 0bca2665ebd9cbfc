/*
 * Supplies the shared cloud history page with a D9CloudDataController for the device and sets its
 * object name, leaving everything else to the base.
 */
#include "views/desktop/cloud_history/d9_cloud_data_desktop_page.h"

#include "controllers/cloud_history/cloud_history_controller.h"

D9CloudDataDesktopPage::D9CloudDataDesktopPage(
    const DeviceModel& device, QWidget* parent, const PageServices& services)
    : CloudHistoryDesktopPage(std::make_unique<D9CloudDataController>(device), parent, services)
{
    setObjectName(QStringLiteral("D9CloudDataDesktopPage"));
}
