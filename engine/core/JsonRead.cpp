#include "engine/core/JsonRead.h"

#include <fmt/format.h>

namespace engine {

namespace {
void LineColumn(std::string_view text, size_t byte, size_t& line, size_t& col) {
  line = 1;
  col = 1;
  for (size_t i = 0; i < byte && i < text.size(); ++i) {
    if (text[i] == '\n') {
      ++line;
      col = 1;
    } else {
      ++col;
    }
  }
}

// Builds the document like the library's own parser, but stops past max_ levels (deeper values
// would overflow the stack of every recursive walk after it) and reports every error, whatever its
// kind, with the byte where it happened instead of throwing.
template <typename Json>
class BoundedSax {
 public:
  using Dom = nlohmann::detail::json_sax_dom_parser<Json>;
  BoundedSax(Json& root, std::size_t maxNesting) : dom_(root, false), max_(maxNesting) {}

  bool null() { return dom_.null(); }
  bool boolean(bool v) { return dom_.boolean(v); }
  bool number_integer(typename Json::number_integer_t v) { return dom_.number_integer(v); }
  bool number_unsigned(typename Json::number_unsigned_t v) { return dom_.number_unsigned(v); }
  bool number_float(typename Json::number_float_t v, const typename Json::string_t& s) { return dom_.number_float(v, s); }
  bool string(typename Json::string_t& v) { return dom_.string(v); }
  bool binary(typename Json::binary_t& v) { return dom_.binary(v); }
  bool key(typename Json::string_t& v) { return dom_.key(v); }
  bool start_object(std::size_t n) { return Enter() && dom_.start_object(n); }
  bool end_object() {
    --depth_;
    return dom_.end_object();
  }
  bool start_array(std::size_t n) { return Enter() && dom_.start_array(n); }
  bool end_array() {
    --depth_;
    return dom_.end_array();
  }
  template <typename Exception>
  bool parse_error(std::size_t byte, const std::string&, const Exception& e) {
    if (message.empty()) {
      this->byte = byte;
      std::string what = e.what();
      // "[json.exception.parse_error.101] parse error at line 1, ...": the bracket says nothing to a reader.
      auto close = what.find("] ");
      message = close == std::string::npos ? what : what.substr(close + 2);
    }
    return false;
  }

  std::size_t byte = 0;
  std::string message;
  bool tooDeep = false;

 private:
  bool Enter() {
    if (++depth_ <= max_) return true;
    tooDeep = true;
    return false;
  }
  Dom dom_;
  std::size_t max_;
  std::size_t depth_ = 0;
};

template <typename Json>
bool Read(std::string_view text, std::string_view file, Json& out, std::string& error, std::size_t maxNesting) {
  // The library takes a NUL byte for the end of the text and would read a document cut short there.
  // JSON has no place for one (inside strings it must be written \u0000).
  if (const size_t nul = text.find('\0'); nul != std::string_view::npos) {
    size_t line, col;
    LineColumn(text, nul, line, col);
    error = fmt::format("{}:{}:{}: JSON syntax error: a NUL byte", file, line, col);
    return false;
  }
  Json doc;
  BoundedSax<Json> sax(doc, maxNesting);
  bool ok = false;
  try {
    ok = Json::sax_parse(text.begin(), text.end(), &sax);
  } catch (const typename Json::exception& e) {
    // The handler above throws nothing; this is only a safety net for the library's own checks.
    sax.message = e.what();
  }
  if (!ok || sax.tooDeep || !sax.message.empty()) {
    size_t line, col;
    LineColumn(text, sax.byte > 0 ? sax.byte - 1 : 0, line, col);
    if (sax.tooDeep)
      error = fmt::format("{}: values are nested deeper than {} levels", file, maxNesting);
    else if (sax.message.starts_with("parse error"))
      error = fmt::format("{}:{}:{}: JSON syntax error: {}", file, line, col, sax.message);
    else
      error = fmt::format("{}:{}:{}: bad JSON value: {}", file, line, col,
                          sax.message.empty() ? std::string("unreadable") : sax.message);
    return false;
  }
  out = std::move(doc);
  return true;
}
}  // namespace

bool ReadJson(std::string_view text, std::string_view file, nlohmann::json& out, std::string& error,
              std::size_t maxNesting) {
  return Read(text, file, out, error, maxNesting);
}

bool ReadJson(std::string_view text, std::string_view file, nlohmann::ordered_json& out, std::string& error,
              std::size_t maxNesting) {
  return Read(text, file, out, error, maxNesting);
}

}  // namespace engine
