#include "utils/device_type_mapping.h"

#include <array>
#include <utility>

namespace
{

struct Category {
    const char16_t* name;
    std::array<const char16_t*, 7> codes;
};

// In filter order; unused slots are null.
const std::array<Category, 7> kCategories = { {
    { u"万用表", { u"H4", u"H5" } },
    { u"信号源", { u"G4" } },
    { u"直流采集", { u"D3", u"D4", u"D5", u"D6", u"D7", u"D8", u"D9" } },
    { u"交流采集", { u"A3", u"A6", u"A7", u"A8", u"A9" } },
    { u"温湿度采集", { u"E5", u"E6" } },
    { u"远程开关", { u"R5" } },
    { u"串口采集", { u"U4" } },
} };

}

QString DeviceTypeMapping::getCategoryName(const QString& modelCode)
{
    for (const auto& c : kCategories) {
        for (const char16_t* code : c.codes) {
            if (code && modelCode == QString::fromUtf16(code))
                return QString::fromUtf16(c.name);
        }
    }
    return modelCode;
}

QStringList DeviceTypeMapping::getCategoryNamesForFilter()
{
    QStringList out;
    for (const auto& c : kCategories) {
        if (c.codes[0])
            out << QString::fromUtf16(c.name);
    }
    return out;
}

QStringList DeviceTypeMapping::modelCodes()
{
    QStringList out;
    for (const auto& c : kCategories) {
        for (const char16_t* code : c.codes) {
            if (code)
                out << QString::fromUtf16(code);
        }
    }
    return out;
}
