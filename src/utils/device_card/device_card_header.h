#pragma once

#include <QString>
#include <QtGlobal>

class DeviceModel;

// What a home card's header says about its device, whichever page set draws
// it: the band's colour, the connection's text and colour, and the expiry line
// of a shared device. Colours are ARGB values, the theme's own for dark or light.
class DeviceCardHeader
{
public:
    static quint32 bandColor(const DeviceModel& device, bool dark);
    static QString connectionText(const DeviceModel& device);
    static quint32 connectionColor(const DeviceModel& device, bool dark);
    // Empty unless the device is shared with an expiry date.
    static QString expiryText(const DeviceModel& device);
};
