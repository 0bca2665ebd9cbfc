#pragma once

// The JSON library's two value types are instantiated once, in
// json_instances.cpp: a file that includes this header (the precompiled
// headers do) compiles only the member templates it uses itself, instead of
// every member function it calls again in each translation unit.
#include <nlohmann/json.hpp>

extern template class nlohmann::basic_json<>;
extern template class nlohmann::basic_json<nlohmann::ordered_map>;
