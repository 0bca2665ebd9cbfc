#pragma once

#include "widgets/limits/set_exceed_limits_page_base.h"

// The battery pack's limit page (D8): total voltage, single cell voltage and current as three cards whose
// fields write their rows as typed.
class BattCollectSetExceedLimitsDesktopPage : public SetExceedLimitsPageBase
{
    Q_OBJECT
public:
    explicit BattCollectSetExceedLimitsDesktopPage(QWidget* parent = nullptr);
    static const LimitPageFamily& family();
};
