#pragma once

#include "controllers/cloud_history/history_records.h"

#include <QString>

#include <nlohmann/json_fwd.hpp>

#include <optional>
#include <vector>

struct HistoryFamily;

// Reading the answers of the history requests. Pure functions: they touch no
// controller, so a large answer can be read on a worker thread.

struct HistoryPeriodParse {
    // Rows: the table was read (possibly to no rows, when every row was
    // skipped); NoData: no table, an empty one, or (by the family's rule) a
    // required column missing; Failed: a part of the wrong kind (see error).
    enum class Kind { Rows, NoData, Failed } kind = Kind::Rows;
    QString error;
    std::vector<HistoryRow> rows; // newest first
    // The decimals of the last row, in the answer's order, with a value in a
    // column of rowDecimals (0 without one).
    int decimals = 0;
};

// The period answer of an envelope whose "code" is 0. Columns are found by
// name; rows that are not lists, too short, with a null time or value, or
// with a time that does not parse (logged) are skipped; a null sign is an
// unmarked reading, a text (also an empty one) a marked one. option: the
// query option the query sent, which decides the overloads.
HistoryPeriodParse parseHistoryPeriod(
    const HistoryFamily& family, const nlohmann::json& body, int option = 0);

// "yyyy-MM-dd HH:mm:ss" as local time; invalid when it does not match.
QDateTime parseHistoryTime(const QString& text);

struct HistoryInfo {
    QString storageTerm;
    QString totalRecords;
    QString storedPeriod;
    std::vector<DailyStat> dailyStats; // ascending by date text
};

// The "data" of an info answer. Throws std::exception (JsonFormatError) when
// "data" is missing or not an object.
HistoryInfo parseHistoryInfo(const nlohmann::json& data);

// The text form of an info value: an integer its digits, a real its shortest
// form with at least one decimal (6.0), a text as it is; absent or null empty.
QString historyValueText(const nlohmann::json& value);
