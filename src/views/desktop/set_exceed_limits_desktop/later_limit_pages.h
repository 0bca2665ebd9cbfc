#pragma once

// The limit pages of the families whose pages are built by later work. Each
// is its own class, named as its page, and already has its factory in the
// desktop page set; the work that builds a page replaces its class here.

#include "views/placeholder_page.h"

#define CORVANE_LIMIT_PLACEHOLDER_PAGE(Name)                                                                 \
    class Name : public PlaceholderPage                                                                      \
    {                                                                                                        \
    public:                                                                                                  \
        explicit Name(QWidget* parent = nullptr)                                                             \
            : PlaceholderPage(QStringLiteral(#Name), QStringLiteral("device_notification_settings"), parent) \
        {                                                                                                    \
        }                                                                                                    \
    };

CORVANE_LIMIT_PLACEHOLDER_PAGE(MultimeterNolcdSetExceedLimitsDesktopPage) // H4
CORVANE_LIMIT_PLACEHOLDER_PAGE(MultimeterColorscreenSetExceedLimitsDesktopPage) // H5
CORVANE_LIMIT_PLACEHOLDER_PAGE(TempHumiditySetExceedLimitsDesktopPage) // E6
CORVANE_LIMIT_PLACEHOLDER_PAGE(TwoChannelTemperatureSetExceedLimitsDesktopPage) // E5
