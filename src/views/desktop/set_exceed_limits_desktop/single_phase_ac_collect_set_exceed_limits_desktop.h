#pragma once

#include "widgets/limits/set_exceed_limits_page_base.h"

// The single-phase AC collectors' limit page (A6, A7): voltage, current and power as three roomy cards.
class SinglePhaseACCollectSetExceedLimitsDesktopPage : public SetExceedLimitsPageBase
{
    Q_OBJECT
public:
    explicit SinglePhaseACCollectSetExceedLimitsDesktopPage(QWidget* parent = nullptr);
    static const LimitPageFamily& family();
};
