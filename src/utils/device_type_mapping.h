#pragma once

#include <QString>
#include <QStringList>

// Model code → category of the device-list filter. The category names are the
// values the filter stores and compares; the panel shows them translated.
class DeviceTypeMapping
{
public:
    // The category of a model code (exact, case-sensitive); a code outside the
    // table, "UNKNOWN" and the empty text included, is its own category.
    static QString getCategoryName(const QString& modelCode);
    // The seven category names in filter order (a new list on every call).
    static QStringList getCategoryNamesForFilter();
    // Every model code of the table.
    static QStringList modelCodes();
};
