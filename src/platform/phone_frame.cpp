/*
 * Presents the phone-sized window through a borrowed backend pointer; in the desktop set or
 * without a backend it does nothing.
 */
#include "platform/phone_frame.h"

#include "platform/platform_utils.h"

namespace
{
PhoneFrame::Backend* s_phoneBackend = nullptr;
}

void PhoneFrame::setBackend(Backend* backend)
{
    s_phoneBackend = backend;
}

QCoro::Task<void> PhoneFrame::present(const QString& title)
{
    if (PlatformUtils::isMobile() && s_phoneBackend)
        s_phoneBackend->presentPhone(kSize, title);
    co_return;
}
