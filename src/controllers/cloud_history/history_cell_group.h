#pragma once

#include "controllers/cloud_history/history_records.h"

#include <QString>

#include <nlohmann/json_fwd.hpp>

#include <vector>

// A group of like channels that a reading carries after its value columns: the
// cells of a battery pack. The answer names them one column per channel
// ("djdy1", else "djdy_01"), used only when every channel has its column, or
// puts them in one list column ("djdy") of at least `count` entries. A
// channel the reading has no value for reads 0 and is left out of the
// present mask, so the extremes skip it.
struct HistoryChannelGroup {
    QString prefix = QStringLiteral("djdy");
    int count = 32; // at most 32: the present mask has a bit per channel
    double divisor = 1000; // display value = raw ÷ divisor
    QString unit = QStringLiteral("V");
};

// Where one answer keeps the group: every channel's column, or the list
// column (-1: none), or neither (every channel 0).
struct HistoryChannelColumns {
    std::vector<int> channels; // all `count` positions, or empty
    int list = -1;
    // The largest position the group is read from (-1: nothing to read).
    int highest() const;
};

// Looks the group's columns up once per answer.
HistoryChannelColumns findHistoryChannelColumns(
    const HistoryChannelGroup& group, const nlohmann::json& columns);

// Fills values[first .. first + count) and the present mask of a row. A
// channel column or the list past the row's end, or a channel cell that is
// neither a number nor null, throws std::exception (JsonFormatError); a list
// entry that is no number leaves its channel absent.
void readHistoryChannels(const HistoryChannelGroup& group, const HistoryChannelColumns& columns,
    const nlohmann::json& row, int first, HistoryRow& out);

// The lowest and highest present value of the visible channels: rows in their
// order (newest first), channels ascending, the first of equal extremes kept.
struct HistoryChannelExtremes {
    QString min = QStringLiteral("0");
    QString minTime = HistoryStats::kNoTime;
    QString minChannel = QStringLiteral("0"); // two digits, "05"
    QString max = QStringLiteral("0");
    QString maxTime = HistoryStats::kNoTime;
    QString maxChannel = QStringLiteral("0");
    bool operator==(const HistoryChannelExtremes&) const = default;
};
HistoryChannelExtremes computeHistoryChannelExtremes(
    const std::vector<HistoryRow>& rows, int first, int count, quint32 visible, int decimals);

// The visibility flags as stored: one "1" or "0" per channel, no separator.
QString historyChannelMaskText(quint32 visible, int count);
