#include "platform/platform_utils.h"

namespace
{
bool s_mobile = false;
}

bool PlatformUtils::isMobile()
{
    return s_mobile;
}
bool PlatformUtils::isHarmonyOSPC()
{
    return false;
}
void PlatformUtils::setMobileForTesting(bool mobile)
{
    s_mobile = mobile;
}
