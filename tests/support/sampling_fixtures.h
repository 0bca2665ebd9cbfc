#pragma once

#include "controllers/panel/template/sampling_command.h"
#include "translations/app_translations.h"

namespace testsupport
{

// A multimeter-like sampling command: 0.2-10 s in 98 slider steps, tenths
// typed up to 60 s, the gear after the interval, a range toast of three parts.
inline SamplingCommand gearSamplingCommand()
{
    SamplingCommand gear;
    gear.command = 0x0801;
    gear.minTenths = 2;
    gear.maxTenths = 600;
    gear.sliderMinTenths = 2;
    gear.sliderSteps = 98;
    gear.typedDecimal = true;
    gear.typedMinTenths = 2;
    gear.typedMaxTenths = 600;
    gear.buildPayload = [](int t) { return QList<int> { (t >> 8) & 0xFF, t & 0xFF, 0x03 }; };
    gear.rangeToastText
        = [] { return tr_("out_of_range_value") + QStringLiteral(": 0.2-60") + tr_("seconds"); };
    return gear;
}

}
