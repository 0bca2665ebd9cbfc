#pragma once

#include "widgets/limits/set_exceed_limits_page_base.h"

// The single-voltage collectors' limit page (D3, A3): one voltage section.
class SingleVoltageCollectSetExceedLimitsDesktopPage : public SetExceedLimitsPageBase
{
    Q_OBJECT
public:
    explicit SingleVoltageCollectSetExceedLimitsDesktopPage(QWidget* parent = nullptr);
    static const LimitPageFamily& family();
};
