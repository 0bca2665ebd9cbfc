#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// Building CSV text by the usual rule: a field holding a comma, a double quote
// or a line break is enclosed in double quotes, with each quote doubled.
namespace CsvUtil
{
QString field(const QString& value);
// The fields joined by commas, each quoted as needed; no line end.
QString row(const QStringList& fields);
// field(value) appended as UTF-8.
void appendField(QByteArray& out, const QString& value);
}
