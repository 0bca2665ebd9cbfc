#pragma once

#include "widgets/limits/set_exceed_limits_page_base.h"

// The A9 three-phase collector's limit page: the A8 page's cards with the neutral current (chip "N") and the
// phase temperatures, five cards 12 apart.
class ThreePhaseACA9SetExceedLimitsDesktopPage : public SetExceedLimitsPageBase
{
    Q_OBJECT
public:
    explicit ThreePhaseACA9SetExceedLimitsDesktopPage(QWidget* parent = nullptr);
    static const LimitPageFamily& family();
};
