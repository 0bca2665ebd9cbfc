/*
 * Answers category questions about model codes from the family catalogue, adding just the fixed
 * order of the filter.
 */
#include "utils/device_type_mapping.h"

#include "utils/families/family_catalogue.h"

namespace
{

// The filter order of the category names.
const char16_t* const kCategoryOrder[]
    = { u"万用表", u"信号源", u"直流采集", u"交流采集", u"温湿度采集", u"远程开关", u"串口采集" };

}

QString DeviceTypeMapping::getCategoryName(const QString& modelCode)
{
    const DeviceFamily* family = FamilyCatalogue::find(modelCode);
    return family ? family->category : modelCode;
}

QStringList DeviceTypeMapping::getCategoryNamesForFilter()
{
    QStringList used;
    for (const DeviceFamily& f : FamilyCatalogue::families())
        used << f.category;
    QStringList out;
    // Walking the fixed order rather than the families sorts the result and lists each shared
    // category once. A category missing from kCategoryOrder never reaches the filter.
    for (const char16_t* name : kCategoryOrder) {
        const QString text = QString::fromUtf16(name);
        if (used.contains(text))
            out << text;
    }
    return out;
}

QStringList DeviceTypeMapping::modelCodes()
{
    return FamilyCatalogue::modelCodes();
}
