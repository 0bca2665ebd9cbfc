/*
 * Checks the size of a limit answer's channel list, then converts the answer into a record. A
 * standard exception from either step becomes the error text, so a caller tests `record` instead
 * of catching.
 */
#include "controllers/limits/limit_answer_read.h"

#include <nlohmann/json.hpp>

#include <stdexcept>

namespace limit_answer_read
{
// Judges sizes only: a missing list or a row that is no object passes and is left to
// ExceedLimitV2::fromJson. 256 channels pass, 257 throw.
void checkChannelBounds(const nlohmann::json& data)
{
    if (!data.is_object())
        return;
    const auto channels = data.find("channels");
    if (channels == data.end() || !channels->is_array())
        return;
    if (channels->size() > LimitAnswerRead::kMaxChannels)
        throw std::length_error("channels: more than " + std::to_string(LimitAnswerRead::kMaxChannels));
    for (const auto& channel : *channels) {
        if (!channel.is_object())
            continue;
        // Measured by reference, in UTF-8 bytes: 86 Chinese characters of three bytes each make
        // 258 and are refused.
        const auto name = channel.find("channel_name");
        if (name != channel.end() && name->is_string()
            && name->get_ref<const std::string&>().size() > LimitAnswerRead::kMaxChannelNameBytes)
            throw std::length_error("channel_name: longer than "
                + std::to_string(LimitAnswerRead::kMaxChannelNameBytes) + " bytes");
    }
}
}

LimitAnswerRead LimitAnswerRead::of(const nlohmann::json& data)
{
    LimitAnswerRead read;
    try {
        limit_answer_read::checkChannelBounds(data);
        read.record = ExceedLimitV2::fromJson(data);
    } catch (const std::exception& e) {
        // An error may quote what it read: a log line keeps its start.
        read.error = QString::fromUtf8(e.what()).left(300);
    }
    return read;
}
