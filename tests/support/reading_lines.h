#pragma once

#include <QLoggingCategory>
#include <QString>

namespace testsupport
{

// Turns the per-reading and per-frame lines (off by default) on while it lives.
class ReadingLines
{
public:
    ReadingLines() { QLoggingCategory::setFilterRules(QStringLiteral("corvane.readings.debug=true")); }
    ~ReadingLines() { QLoggingCategory::setFilterRules(QString()); }
    ReadingLines(const ReadingLines&) = delete;
    ReadingLines& operator=(const ReadingLines&) = delete;
};

}
