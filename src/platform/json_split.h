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

// Json::parse over text, as jsondepth::parse (the same bound, the same value,
// the same errors), with a long list of a large text parsed in parts.
template <class Json> Json parse(std::string_view text)
{
    // The scan for the list checks the bound on its way: a text it finds
    // one in is within the bound.
    const int parts = offthread::parallelParts();
    std::optional<LongList> list;
    if (text.size() >= kMinSplitBytes && parts > 1)
        list = findLongList(text);
    if (!list || list->commas.size() + 1 < std::size_t(parts) * 16)
        return jsondepth::parse<Json>(text);
    const std::size_t elements = list->commas.size() + 1;
    std::vector<Json> runs(static_cast<std::size_t>(parts));
    std::vector<char> failed(static_cast<std::size_t>(parts), 0);
    offthread::inParallel(parts, [&](int part) {
        const std::size_t first = elements * std::size_t(part) / std::size_t(parts);
        const std::size_t last = elements * std::size_t(part + 1) / std::size_t(parts);
        const std::size_t from = first == 0 ? list->open + 1 : list->commas[first - 1] + 1;
        const std::size_t to = last == elements ? list->close : list->commas[last - 1];
        std::string run;
        run.reserve(to - from + 2);
        run += '[';
        run.append(text.substr(from, to - from));
        run += ']';
        runs[std::size_t(part)] = Json::parse(run, nullptr, false);
        failed[std::size_t(part)] = runs[std::size_t(part)].is_discarded() ? 1 : 0;
    });
    std::string rest;
    rest.reserve(text.size() - (list->close - list->open) + 2);
    rest.append(text.substr(0, list->open));
    rest += "[]";
    rest.append(text.substr(list->close + 1));
    Json whole = Json::parse(rest, nullptr, false);
    bool wholeOk = !whole.is_discarded() && whole.is_object();
    for (char f : failed)
        wholeOk = wholeOk && !f;
    if (!wholeOk)
        return jsondepth::parse<Json>(text);
    auto slot = whole.find(std::string(list->key));
    if (slot == whole.end() || !slot->is_array() || !slot->empty())
        return jsondepth::parse<Json>(text);
    slot->template get_ref<typename Json::array_t&>().reserve(elements);
    for (Json& run : runs)
        for (Json& element : run)
            slot->push_back(std::move(element));
    // The runs' emptied values go with this frame, on the thread that parsed.
    return whole;
}

}
