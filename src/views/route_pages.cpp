/*
 * Recognises a device argument by the type name the variant stores.
 */
#include "views/route_pages.h"

bool hasDeviceArgument(const QVariant& argument)
{
    return argument.isValid() && argument.metaType().name() == QByteArrayView("DeviceModel");
}
