#pragma once

// The parse of a large answer over several threads at once.
//
// An answer of tens of MB is nearly all one list, the value of one key of the
// answer's object ("data": [ 100,000 entries ]). Its text is cut between the
// list's elements into a few runs that parse side by side (offthread::
// inParallel), the rest of the answer parses with an empty list in the
// list's place, and the elements are then moved into it in their order. The
// value is the one the plain parse gives; any text this does not read in
// full, or reads otherwise than plainly (an escape in a key of the object, a
// key twice, a list closed by the wrong bracket, an element that does not
// parse), goes to the plain parse, which gives its own value or error.

#include "platform/json_depth.h"
#include "platform/off_thread.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace jsonsplit
{

// Below this size the plain parse is as quick.
inline constexpr std::size_t kMinSplitBytes = 1024 * 1024;

// Where the largest list of the top-level object lies in text: its brackets,
// the commas between its elements, and its key (raw, between the quotes).
struct LongList {
    std::size_t open = 0;
    std::size_t close = 0;
    std::vector<std::size_t> commas;
    std::string_view key;
};

// The largest list directly under the top-level object, when the object's
// keys are plain and distinct, the list closes with its own bracket and
// nothing nests deeper than maxDepth.
inline std::optional<LongList> findLongList(std::string_view text, int maxDepth = jsondepth::kMaxDepth)
{
    std::size_t at = text.find_first_not_of(" \t\r\n");
    if (at == std::string_view::npos || text[at] != '{')
        return std::nullopt;
    std::vector<std::string_view> keys;
    std::optional<LongList> best;
    LongList current;
    int depth = 0;
    bool expectKey = false;
    for (std::size_t i = at; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '"') {
            const std::size_t start = i + 1;
            bool escaped = false;
            for (++i; i < text.size() && text[i] != '"'; ++i)
                if (text[i] == '\\') {
                    escaped = true;
                    ++i;
                }
            if (i >= text.size())
                return std::nullopt;
            if (depth == 1 && expectKey) {
                if (escaped)
                    return std::nullopt;
                keys.push_back(text.substr(start, i - start));
                expectKey = false;
            }
        } else if (c == '[' || c == '{') {
            if (++depth > maxDepth)
                return std::nullopt;
            if (depth == 2 && c == '[') {
                current = LongList { i, 0, {}, keys.empty() ? std::string_view() : keys.back() };
                current.commas.reserve(best ? best->commas.size() : 0);
            }
        } else if (c == ']' || c == '}') {
            if (depth == 2 && current.open && text[current.open] == '[') {
                if (c != ']')
                    return std::nullopt;
                current.close = i;
                if (!best || current.close - current.open > best->close - best->open)
                    best = std::move(current);
                current = LongList {};
            }
            if (--depth == 0)
                break;
        } else if (c == ',') {
            if (depth == 1)
                expectKey = true;
            else if (depth == 2 && current.open)
                current.commas.push_back(i);
        } else if (c == ':' && depth == 1) {
            expectKey = false;
        }
        if (depth == 1 && c == '{')
            expectKey = true;
    }
    if (!best)
        return std::nullopt;
    int seen = 0;
    for (std::string_view key : keys)
        seen += key == best->key ? 1 : 0;
    if (seen != 1)
        return std::nullopt;
    return best;
}

// The text of part `part` of `parts` of the list's elements, in brackets.
inline std::string runText(std::string_view text, const LongList& list, int part, int parts)
{
    const std::size_t elements = list.commas.size() + 1;
    const std::size_t first = elements * std::size_t(part) / std::size_t(parts);
    const std::size_t last = elements * std::size_t(part + 1) / std::size_t(parts);
    const std::size_t from = first == 0 ? list.open + 1 : list.commas[first - 1] + 1;
    const std::size_t to = last == elements ? list.close : list.commas[last - 1];
    std::string run;
    run.reserve(to - from + 2);
    run += '[';
    run.append(text.substr(from, to - from));
    run += ']';
    return run;
}

// The long list of a large text, when it has one of enough elements to be
// worth parts; the scan checks the nesting bound on its way.
inline std::optional<LongList> splitPoints(std::string_view text, int parts)
{
    std::optional<LongList> list;
    if (text.size() >= kMinSplitBytes && parts > 1)
        list = findLongList(text);
    if (!list || list->commas.size() + 1 < std::size_t(parts) * 16)
        return std::nullopt;
    return list;
}

// The rest of the text, with an empty list in the long list's place: the
// object, or none when it does not parse as one.
template <class Json> std::optional<Json> restOf(std::string_view text, const LongList& list)
{
    std::string rest;
    rest.reserve(text.size() - (list.close - list.open) + 2);
    rest.append(text.substr(0, list.open));
    rest += "[]";
    rest.append(text.substr(list.close + 1));
    Json whole = Json::parse(rest, nullptr, false);
    if (whole.is_discarded() || !whole.is_object())
        return std::nullopt;
    const auto slot = whole.find(std::string(list.key));
    if (slot == whole.end() || !slot->is_array() || !slot->empty())
        return std::nullopt;
    return whole;
}

// Json::parse over text, as jsondepth::parse (the same bound, the same value,
// the same errors), with a long list of a large text parsed in parts.
template <class Json> Json parse(std::string_view text)
{
    const int parts = offthread::parallelParts();
    const std::optional<LongList> list = splitPoints(text, parts);
    if (!list)
        return jsondepth::parse<Json>(text);
    std::vector<Json> runs(static_cast<std::size_t>(parts));
    offthread::inParallel(parts, [&](int part) {
        runs[std::size_t(part)] = Json::parse(runText(text, *list, part, parts), nullptr, false);
    });
    std::optional<Json> whole = restOf<Json>(text, *list);
    for (const Json& run : runs)
        if (run.is_discarded())
            whole.reset();
    if (!whole)
        return jsondepth::parse<Json>(text);
    Json& slot = (*whole)[std::string(list->key)];
    slot.template get_ref<typename Json::array_t&>().reserve(list->commas.size() + 1);
    for (Json& run : runs)
        for (Json& element : run)
            slot.push_back(std::move(element));
    // The runs' emptied values go with this frame, on the thread that parsed.
    return std::move(*whole);
}

// The same split for a reader that makes its own values of the list's
// elements: readRun(part, parts, run) reads one run (its elements in
// brackets) on the thread that takes it and tells whether it parsed. The
// answer with the list under `key` left empty, or none: the text is small,
// its long list is under another key, or a part or the rest did not parse
// (the caller then parses it plainly and reads the list from the value).
template <class Json, class ReadRun>
std::optional<Json> parseAround(std::string_view text, std::string_view key, ReadRun readRun)
{
    const int parts = offthread::parallelParts();
    const std::optional<LongList> list = splitPoints(text, parts);
    if (!list || list->key != key)
        return std::nullopt;
    std::vector<char> parsed(static_cast<std::size_t>(parts), 0);
    offthread::inParallel(parts, [&](int part) {
        parsed[std::size_t(part)] = readRun(part, parts, runText(text, *list, part, parts));
    });
    for (char ok : parsed)
        if (!ok)
            return std::nullopt;
    return restOf<Json>(text, *list);
}

}
