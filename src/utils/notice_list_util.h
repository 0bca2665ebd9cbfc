#pragma once

#include <QList>
#include <QString>
#include <QVariant>

#include <nlohmann/json_fwd.hpp>

#include <memory>
#include <optional>
#include <string>
#include <string_view>

// One notice of a notice list, held as the service sent it (text keys). Lists
// share the records, so a read mark set through one list shows in every list
// that holds the same notice.
using NoticeRecord = std::shared_ptr<QVariantMap>;

namespace NoticeListUtil
{
// The "data" of a notice query: a list as it is, or JSON text that must hold a
// list. Missing (null) or any other kind gives an empty list. Throws
// JsonFormatError on text that is not a JSON list and on an element that is
// not an object.
QList<NoticeRecord> readNoticeList(const nlohmann::json& data);

// The notices of one run of a long list's elements (the JSON text of a list
// of them), read as readNoticeList reads them, straight from the text: false
// when it does not parse; `error` tells of the first element that is not an
// object (then `out` is of no use).
bool readNoticeRun(std::string_view run, QList<NoticeRecord>& out, std::optional<std::string>& error);

// A JSON value as a QVariant: integers as qint64, reals as double, objects as
// QVariantMap, lists as QVariantList, null as an invalid QVariant.
QVariant toVariant(const nlohmann::json& value);
// The reverse, for values that go back to the service (ids).
nlohmann::json toJson(const QVariant& value);

// A value's text form; a missing value is the empty text.
QString textOf(const QVariantMap& record, const QString& key);

// The time line of a notice: a text of 19 characters or more shows its first
// 19 read as a local date and time, "yyyy-MM-dd HH:mm:ss" (so "T" becomes a
// blank and a fraction or zone suffix is dropped, clock digits unchanged); a
// shorter text, or one whose first 19 characters do not read, is shown as it is.
QString noticeDateText(const QString& date);
}
