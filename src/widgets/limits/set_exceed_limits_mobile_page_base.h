#pragma once

#include "widgets/limits/set_exceed_limits_page_base.h"

// The phone's limit page of every family: the limit-page template in its
// phone arrangement. Under the app bar, one scrolling column as wide as the
// screen: the summary card; the family's phone region (tabs of live rows,
// phase switches or the gear list) beside the repeat and notice cards, or
// above them where the family's region takes the whole width; the e-mail
// and WeChat blocks; the phone-call and SMS blocks; the save pill. Texts
// wrap and selectors elide, so nothing asks for more than its half of a
// line. The controller, the overlay (black at 30 %, taking every touch meant
// for the page beneath), the tap on empty space and the rebuild on a change
// of theme or language are the template's.
class SetExceedLimitsMobilePageBase : public SetExceedLimitsPageBase
{
    Q_OBJECT
public:
    explicit SetExceedLimitsMobilePageBase(const LimitPageFamily& family, QWidget* parent = nullptr);
};
