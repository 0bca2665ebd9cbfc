#pragma once

#include "widgets/limits/set_exceed_limits_mobile_page_base.h"

// The no-display multimeter's phone limit page (H4): the gear list over the
// selected gear's limits; a save sends that gear.
class MultimeterNolcdSetExceedLimitsMobilePage : public SetExceedLimitsMobilePageBase
{
    Q_OBJECT
public:
    explicit MultimeterNolcdSetExceedLimitsMobilePage(QWidget* parent = nullptr);
    static const LimitPageFamily& family();
};
