#pragma once

#include <stdexcept>

// What every record reader throws on a value of the wrong type or a missing
// required key. Callers decide what survives: one field, one entry or the list.
class JsonFormatError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};
