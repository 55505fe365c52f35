// The markup texts may carry (<b>, <i>, <color=#ff0000>, <size=40>, <material=1>, <quad ...>):
// what is left for the reader once it is taken out. Anything else in angle brackets is plain text.
#pragma once
#include <string>
#include <string_view>

namespace engine {
std::string StripRichText(std::string_view text);
}
