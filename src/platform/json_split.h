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
#include <cstring>
#include <exception>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace jsonsplit
{

// Below this size the plain parse is as quick.
inline constexpr std::size_t kMinSplitBytes = 1024 * 1024;

// Where the largest list of the top-level object lies in text: its brackets,
// the commas between its elements, and its key (raw, between the quotes);
// for a list one object further in ("data": {"emails": [ ... ]}), outer is
// the top-level key and key the key within that object.
struct LongList {
    std::size_t open = 0;
    std::size_t close = 0;
    std::vector<std::size_t> commas;
    std::string_view key;
    std::string_view outer;
    std::size_t object = 0; // where the object holding key opens (0: the top level)
};

// Where the string that starts at start closes (text.size() when it does not):
// the first quote after an even run of backslashes, found a block at a time.
inline std::size_t closingQuote(std::string_view text, std::size_t start)
{
    for (std::size_t from = start; from < text.size();) {
        const void* quote = std::memchr(text.data() + from, '"', text.size() - from);
        if (!quote)
            break;
        const std::size_t at = std::size_t(static_cast<const char*>(quote) - text.data());
        std::size_t backslashes = 0;
        while (at - backslashes > start && text[at - backslashes - 1] == '\\')
            ++backslashes;
        if (backslashes % 2 == 0)
            return at;
        from = at + 1;
    }
    return text.size();
}

// The largest list directly under the top-level object or under an object
// that is the value of one of its keys, when the keys on its way are plain
// and distinct, the list closes with its own bracket and nothing nests
// deeper than maxDepth.
inline std::optional<LongList> findLongList(std::string_view text, int maxDepth = jsondepth::kMaxDepth)
{
    std::size_t at = text.find_first_not_of(" \t\r\n");
    if (at == std::string_view::npos || text[at] != '{')
        return std::nullopt;
    struct Key {
        std::size_t object;
        std::string_view name;
    };
    std::vector<Key> keys;
    std::optional<LongList> best;
    LongList current;
    int currentDepth = 0;
    // The brackets open at depths 1 and 2, where the last keys there were
    // read, and where the object at depth 2 opened.
    char opened[3] = { 0, 0, 0 };
    std::string_view lastKey[3];
    std::size_t objectAt = 0;
    int depth = 0;
    bool expectKey = false;
    for (std::size_t i = at; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '"') {
            const std::size_t start = i + 1;
            i = closingQuote(text, start);
            if (i >= text.size())
                return std::nullopt;
            if (depth <= 2 && expectKey) {
                if (std::memchr(text.data() + start, '\\', i - start))
                    return std::nullopt;
                lastKey[depth] = text.substr(start, i - start);
                keys.push_back({ depth == 1 ? 0 : objectAt, lastKey[depth] });
            }
            expectKey = false;
        } else if (c == '[' || c == '{') {
            if (++depth > maxDepth)
                return std::nullopt;
            if (depth <= 2)
                opened[depth] = c;
            if (depth == 2 && c == '{')
                objectAt = i;
            const bool underTop = depth == 2 && opened[1] == '{';
            const bool underInner = depth == 3 && opened[1] == '{' && opened[2] == '{';
            if (c == '[' && (underTop || underInner)) {
                current = underTop ? LongList { i, 0, {}, lastKey[1], {}, 0 }
                                   : LongList { i, 0, {}, lastKey[2], lastKey[1], objectAt };
                current.commas.reserve(best ? best->commas.size() : 0);
                currentDepth = depth;
            }
            expectKey = c == '{';
        } else if (c == ']' || c == '}') {
            if (currentDepth != 0 && depth == currentDepth) {
                if (c != ']')
                    return std::nullopt;
                current.close = i;
                if (!best || current.close - current.open > best->close - best->open)
                    best = std::move(current);
                current = LongList {};
                currentDepth = 0;
            }
            expectKey = false;
            if (--depth == 0)
                break;
        } else if (c == ',') {
            if (depth <= 2 && opened[depth] == '{')
                expectKey = true;
            else if (currentDepth != 0 && depth == currentDepth)
                current.commas.push_back(i);
        } else if (c == ':') {
            expectKey = false;
        }
    }
    if (!best)
        return std::nullopt;
    const std::string_view top = best->outer.empty() ? best->key : best->outer;
    int seenTop = 0, seenInner = 0;
    for (const Key& key : keys) {
        seenTop += key.object == 0 && key.name == top ? 1 : 0;
        seenInner += key.object != 0 && key.object == best->object && key.name == best->key ? 1 : 0;
    }
    if (seenTop != 1 || (!best->outer.empty() && seenInner != 1))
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

template <class Json> Json parse(std::string_view text);

// The rest of the text, with an empty list in the long list's place: the
// object, or none when it does not parse as one. A rest still large (a second
// long list beside the first) is itself parsed in parts.
template <class Json> std::optional<Json> restOf(std::string_view text, const LongList& list)
{
    std::string rest;
    rest.reserve(text.size() - (list.close - list.open) + 2);
    rest.append(text.substr(0, list.open));
    rest += "[]";
    rest.append(text.substr(list.close + 1));
    Json whole;
    try {
        whole = parse<Json>(rest);
    } catch (const std::exception&) {
        return std::nullopt;
    }
    if (!whole.is_object())
        return std::nullopt;
    const Json* holder = &whole;
    if (!list.outer.empty()) {
        const auto inner = whole.find(std::string(list.outer));
        if (inner == whole.end() || !inner->is_object())
            return std::nullopt;
        holder = &*inner;
    }
    const auto slot = holder->find(std::string(list.key));
    if (slot == holder->end() || !slot->is_array() || !slot->empty())
        return std::nullopt;
    return whole;
}

// Where the long list goes in the answer restOf gave.
template <class Json> Json& slotOf(Json& whole, const LongList& list)
{
    Json& holder = list.outer.empty() ? whole : whole[std::string(list.outer)];
    return holder[std::string(list.key)];
}

// Json::parse over text, as jsondepth::parse (the same bound, the same value,
// the same errors), with a long list of a large text parsed in parts.
template <class Json> Json parse(std::string_view text)
{
    const int parts = offthread::parallelParts();
    const std::optional<LongList> list = splitPoints(text, parts);
    if (!list)
        return jsondepth::parse<Json>(text);
    // The rest parses beside the runs, and first: it can hold another list
    // nearly as long (the contacts' phone numbers beside their e-mail
    // addresses).
    std::vector<Json> runs(static_cast<std::size_t>(parts));
    std::optional<Json> whole;
    offthread::inParallel(parts + 1, [&](int part) {
        if (part == 0)
            whole = restOf<Json>(text, *list);
        else
            runs[std::size_t(part - 1)] = Json::parse(runText(text, *list, part - 1, parts), nullptr, false);
    });
    for (const Json& run : runs)
        if (run.is_discarded())
            whole.reset();
    if (!whole)
        return jsondepth::parse<Json>(text);
    Json& slot = slotOf(*whole, *list);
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
    if (!list || list->key != key || !list->outer.empty())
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
