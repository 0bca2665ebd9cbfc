#pragma once

#include "models/device_model.h"

#include <QString>

#include <optional>

class QWidget;

// The device a device page's route carries. Without one the page becomes the
// error page under `titleKey` ("device_info_error") and none is returned; the
// caller then builds nothing else and sends nothing. Either way the page gets
// a margin-free layout, into which the caller adds its content. The error
// page shows a 48 px error icon over its text; `backArrow` false leaves the
// arrow out of its bar (the system's back step closes it).
std::optional<DeviceModel> routeDeviceOrErrorPage(
    QWidget* page, const QString& titleKey, bool backArrow = true);
