#pragma once

#include <QtGlobal>

// The no-display multimeter's alarm-limit controller (only its conversion so far).
class MultimeterNolcdSetExceedLimitsController
{
public:
    // A raw limit as the service stores it → display units: ÷10^6 for the
    // codes 1, 2, 4, 8, 9, 10, 11; ÷10^9 for 3, 5, 6, 7; ÷10^3 for 12, 13, 14;
    // any other code unchanged.
    static double rawLimitToDisplay(qint64 raw, qint64 exceedFun);
};
