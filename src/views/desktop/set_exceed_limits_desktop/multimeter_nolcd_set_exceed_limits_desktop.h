#pragma once

#include "widgets/limits/set_exceed_limits_page_base.h"

// The no-display multimeter's limit page (H4): one gear card over its twelve gears; a save sends every gear.
class MultimeterNolcdSetExceedLimitsDesktopPage : public SetExceedLimitsPageBase
{
    Q_OBJECT
public:
    explicit MultimeterNolcdSetExceedLimitsDesktopPage(QWidget* parent = nullptr);
    static const LimitPageFamily& family();
};
