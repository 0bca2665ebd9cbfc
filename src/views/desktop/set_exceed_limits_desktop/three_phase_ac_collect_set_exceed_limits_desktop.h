#pragma once

#include "widgets/limits/set_exceed_limits_page_base.h"

// The three-phase AC collector's limit page (A8): voltage, current and power cards, each one shared upper and
// lower field with a chip per phase.
class ThreePhaseACCollectSetExceedLimitsDesktopPage : public SetExceedLimitsPageBase
{
    Q_OBJECT
public:
    explicit ThreePhaseACCollectSetExceedLimitsDesktopPage(QWidget* parent = nullptr);
    static const LimitPageFamily& family();
};
