/*
 * Registers every area's routes on one service; an area not called here answers no requests.
 */
#include "routes.h"

namespace fake
{

void registerAllRoutes(FakeService& service)
{
    registerAccountRoutes(service);
    registerDeviceRoutes(service);
    registerGroupRoutes(service);
    registerPanelRoutes(service);
    registerNoticeRoutes(service);
    registerHistoryRoutes(service);
    registerRecordRoutes(service);
}

}
