// Reading JSON from outside the game (scene files, configuration, answers from a server) without any
// library error escaping and without documents deep enough to overflow the stack of whatever walks them.
#pragma once
#include <cstddef>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace engine {

// Parses `text` into `out`. False with one message in `error` ("FILE:LINE:COL: JSON syntax error: ...",
// "FILE:LINE:COL: bad JSON value: number overflow ...", "FILE: values are nested deeper than N levels")
// for anything the library refuses, for a NUL byte anywhere (the library would stop reading at it) and
// for arrays and objects nested deeper than `maxNesting`.
bool ReadJson(std::string_view text, std::string_view file, nlohmann::json& out, std::string& error,
              std::size_t maxNesting = 256);
// The same, keeping the members of objects in the order of the text.
bool ReadJson(std::string_view text, std::string_view file, nlohmann::ordered_json& out, std::string& error,
              std::size_t maxNesting = 256);

}  // namespace engine
