#pragma once

#include "models/exceed_limit.h"

#include <QString>

#include <nlohmann/json_fwd.hpp>

#include <optional>

// A limit answer's record, read where it costs the window nothing (it may be
// megabytes): the record, or why it is unreadable. A channel list longer
// than any real one (a family has at most 14 rows, a channel name a few
// words) is refused as unreadable before anything of it is copied.
struct LimitAnswerRead {
    std::optional<ExceedLimitV2> record;
    QString error; // when there is no record; already cut for a log line

    static constexpr size_t kMaxChannels = 256;
    static constexpr size_t kMaxChannelNameBytes = 256;

    static LimitAnswerRead of(const nlohmann::json& data);
};
