#pragma once

#include "controllers/page_services.h"

class DeviceModel;
class QWidget;

// The bodies of the colour-screen multimeter's bus tabs on the phone, made
// each time their tab is shown and closed when another is chosen: tab 1 the
// UART/RS485 terminal, tab 2 the CAN terminal, each built with the device.
namespace H5BusTabs
{

QWidget* makeSerialBody(const DeviceModel& device, QWidget* parent, const PageServices& services);
QWidget* makeCanBody(const DeviceModel& device, QWidget* parent, const PageServices& services);

}
