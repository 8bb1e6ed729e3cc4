#include "platform/core/content_json.h"

#include "platform/core/file_read.h"

namespace tr {

namespace {

// Where the text first nests deeper than kMaxJsonNesting, as "line L, column C"; empty when it
// never does. Brackets inside strings do not count.
std::string too_deep_at(std::string_view text) {
  int depth = 0, line = 1, column = 0;
  bool in_string = false, escaped = false;
  for (const char c : text) {
    ++column;
    if (c == '\n') {
      ++line;
      column = 0;
    }
    if (in_string) {
      if (escaped)
        escaped = false;
      else if (c == '\\')
        escaped = true;
      else if (c == '"')
        in_string = false;
      continue;
    }
    if (c == '"') {
      in_string = true;
    } else if (c == '[' || c == '{') {
      if (++depth > kMaxJsonNesting)
        return "line " + std::to_string(line) + ", column " + std::to_string(column);
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  return {};
}

// The parser's message without its "[json.exception.parse_error.101] " prefix.
std::string plain_message(const char* what) {
  std::string_view m(what);
  if (m.rfind("[json.exception.", 0) == 0)
    if (const auto end = m.find("] "); end != std::string_view::npos) m.remove_prefix(end + 2);
  return std::string(m);
}

}  // namespace

std::optional<nlohmann::json> parse_content_json(std::string_view text, std::string& error) {
  if (const std::string at = too_deep_at(text); !at.empty()) {
    error = "nests deeper than " + std::to_string(kMaxJsonNesting) + " levels at " + at;
    return std::nullopt;
  }
  try {
    return nlohmann::json::parse(text.begin(), text.end());
  } catch (const nlohmann::json::exception& e) {  // a syntax fault, or a number beyond a double
    error = plain_message(e.what());
    return std::nullopt;
  }
}

std::optional<nlohmann::json> read_content_json(const std::filesystem::path& file,
                                                std::string& error) {
  const FileText read = read_file(file, kContentFileCap);
  if (!read.ok()) {
    error = read.message;
    return std::nullopt;
  }
  return parse_content_json(read.text, error);
}

}  // namespace tr
