#pragma once

#include "controllers/cloud_history/history_cell_group.h"
#include "controllers/cloud_history/history_parse.h"

#include <nlohmann/json_fwd.hpp>

#include <optional>
#include <string_view>
#include <vector>

struct HistoryFamily;

// Reading a period answer of 100,000 rows takes longer than a frame, and so
// do its statistics: both run on the thread pool, in the task that decodes the
// answer's text.
struct HistoryPeriodRead {
    HistoryPeriodParse parse; // Kind::NoData with no rows unless "code" was 0
    std::vector<HistoryStats> stats; // the groups of historyStatisticsOf
    HistoryResultContext result; // the option sent and the parse's decimals
    // Where the reader was asked for them: the extremes of these channels of
    // the family's channel group over the rows.
    std::optional<quint32> extremesOf = std::nullopt;
    HistoryChannelExtremes channelExtremes = {};
    // Cells of rows past those the answer's columns name, left unread.
    qint64 skippedCells = 0;
};

// One group of statistics per plotted series of the family, then, when its
// tabs pool their series, one group per tab (HistoryFamily::statisticsGroupCount).
// Their texts are those of the result (HistoryValueColumn::valueText).
std::vector<HistoryStats> historyStatisticsOf(const HistoryFamily& family,
    const std::vector<HistoryRow>& rows, const HistoryResultContext& result = {});

// The period answer's text, read where it is decoded: the envelope parsed
// within the depth bound (jsondepth) and, when its "code" is the integer 0, its
// table read into `read` with the statistics of its rows. The body given back
// keeps no "data", so the answer's tree is freed on the reading thread and only
// the rows cross to the window's. Throws, as a decode does, when the text does
// not parse or nests too deeply. A row's cells past those the columns name
// (and the family's minCells) are dropped as the text is parsed, never built.
// option: the query option the query sent.
std::optional<nlohmann::json> readHistoryPeriodAnswer(
    const HistoryFamily& family, std::string_view text, HistoryPeriodRead& read, int option = 0);
