#pragma once

// A bound on how deeply a JSON text read from outside may nest.
//
// nlohmann's parser itself is iterative, but copying, comparing and dumping a
// value recurse once per level, so a small hostile text (20,000 nested arrays
// are 40 KB) overflows the stack long after it was parsed. Real answers, cached
// lists and stored settings nest a handful of levels; anything past the bound
// is refused before it is parsed, as any other text that is not the expected
// JSON. Plain C++ (no Qt), so the tools can use it as well.

#include <cstddef>
#include <iterator>
#include <stdexcept>
#include <string_view>

namespace jsondepth
{

inline constexpr int kMaxDepth = 256;

// True when no array or object in text opens deeper than maxDepth levels.
// Brackets inside strings (escapes included) do not count; the text is not
// otherwise checked, the parser does that.
inline bool within(std::string_view text, int maxDepth = kMaxDepth)
{
    int depth = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > maxDepth)
                return false;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return true;
}

// Json::parse over text, refused with std::invalid_argument beyond the bound.
// Json is nlohmann::json or nlohmann::ordered_json (a template, so this header
// does not pull nlohmann in).
template <class Json> Json parse(std::string_view text)
{
    if (!within(text))
        throw std::invalid_argument("JSON nested deeper than the allowed bound");
    return Json::parse(text);
}

// The characters of a text as the parser reads them in saxParse: a type of
// its own, so that the parser's code for it (the lexer above all) exists only
// in the files that call saxParse. Those readers of answers of tens of
// megabytes are optimised in Debug builds too (src/CMakeLists.txt); over a
// plain pointer the linker could keep any file's unoptimised copy of the
// lexer instead, the one the plain parse of every other file makes.
struct SaxText {
    using iterator_category = std::forward_iterator_tag;
    using value_type = char;
    using difference_type = std::ptrdiff_t;
    using pointer = const char*;
    using reference = const char&;
    const char* at = nullptr;
    reference operator*() const { return *at; }
    SaxText& operator++()
    {
        ++at;
        return *this;
    }
    SaxText operator++(int)
    {
        SaxText before = *this;
        ++at;
        return before;
    }
    bool operator==(const SaxText&) const = default;
};

// Json::sax_parse over text (no depth bound: the caller checks within first).
template <class Json, class Sax> bool saxParse(std::string_view text, Sax* sax)
{
    return Json::sax_parse(SaxText { text.data() }, SaxText { text.data() + text.size() }, sax);
}

// The same reader for callers that test the result instead of catching: a
// text that does not parse, or nests beyond the bound, gives a discarded value.
template <class Json> Json parseOrDiscarded(std::string_view text)
{
    if (!within(text))
        return Json(Json::value_t::discarded);
    return Json::parse(text, nullptr, false);
}

}
