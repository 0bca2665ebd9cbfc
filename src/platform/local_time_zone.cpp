/*
 * Points TZ at the system zone file unless TZ is set, even to empty, or the file is missing.
 */
#include "platform/local_time_zone.h"

#include <QFileInfo>
#include <QtGlobal>

#include <ctime>

namespace LocalTimeZone
{

void readOnce()
{
    if (qEnvironmentVariableIsSet("TZ") || !QFileInfo::exists(QStringLiteral("/etc/localtime")))
        return;
    qputenv("TZ", ":/etc/localtime");
    tzset();
}

}
