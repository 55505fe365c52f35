/*
 * Removes markup in one scan from left to right: at each '<' TagLength decides whether a known tag
 * starts there, to be skipped whole, or the character is kept. Tags are not paired, so a lone
 * closing tag is removed too.
 */
#include "engine/ui/RichText.h"

#include <cctype>

namespace engine {

namespace {

// Only s is lowered, so name must be given in lower case.
bool NameIs(std::string_view s, std::string_view name) {
  if (s.size() != name.size()) return false;
  for (size_t i = 0; i < s.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(s[i])) != name[i]) return false;
  return true;
}

// The length of the tag that starts at text[0] == '<', or 0 when it is not one.
size_t TagLength(std::string_view text) {
  size_t end = text.find('>', 1);
  if (end == std::string_view::npos) return 0;
  std::string_view body = text.substr(1, end - 1);
  // With another '<' before the '>', this one is plain text; the scan moves on and can still find
  // a tag starting at the second.
  if (body.find('<') != std::string_view::npos) return 0;
  bool closing = !body.empty() && body[0] == '/';
  if (closing) body.remove_prefix(1);
  // The name ends at the first character that is not a letter: "color=#ff0000" splits into "color"
  // and "=#ff0000".
  size_t nameEnd = 0;
  while (nameEnd < body.size() && std::isalpha(static_cast<unsigned char>(body[nameEnd]))) ++nameEnd;
  std::string_view name = body.substr(0, nameEnd), rest = body.substr(nameEnd);

  if (NameIs(name, "b") || NameIs(name, "i")) return rest.empty() ? end + 1 : 0;
  if (NameIs(name, "color") || NameIs(name, "size") || NameIs(name, "material")) {
    if (closing) return rest.empty() ? end + 1 : 0;
    // An opening tag needs at least one character after the '=', or it stays as text.
    return rest.size() > 1 && rest[0] == '=' ? end + 1 : 0;
  }
  if (NameIs(name, "quad")) return !closing && (rest.empty() || rest[0] == ' ' || rest[0] == '/') ? end + 1 : 0;
  return 0;
}

}  // namespace

std::string StripRichText(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    if (text[i] == '<')
      if (size_t n = TagLength(text.substr(i))) {
        i += n;
        continue;
      }
    out.push_back(text[i++]);
  }
  return out;
}

}  // namespace engine
