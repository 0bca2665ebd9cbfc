#pragma once

// Period answers as the service sends them, built from rows of cells.
#include <nlohmann/json.hpp>

#include <initializer_list>

namespace historytest
{

using Json = nlohmann::json;

// {"code":0,"data":[{"Series":[{"columns":columns,"values":values}]}]}
inline Json periodBody(Json columns, Json values)
{
    return { { "code", 0 }, { "message", "success" },
        { "data",
            Json::array(
                { { { "Series", Json::array({ { { "columns", columns }, { "values", values } } }) } } }) } };
}

inline Json dcColumns()
{
    return Json::array({ "time", "dcv_value", "dcma_value", "dca_value", "sign" });
}

inline Json svColumns()
{
    return Json::array({ "time", "voltage", "sign" });
}

}
