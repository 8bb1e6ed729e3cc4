// Parsing one content file's JSON (templates, scenes, the project, materials, physics, clips).
// A syntax fault is told with its line and column; nesting deeper than the readers could walk
// (they recurse through objects, children and lists) is refused before any of them runs.
// Called by every content loader; the file itself is read with read_file.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace tr {

// Far deeper than any content written by hand (the game's own files nest 17 levels), far
// shallower than what the stack of any build can take.
inline constexpr int kMaxJsonNesting = 512;

// The document, or nullopt with `error` saying what is wrong and where.
std::optional<nlohmann::json> parse_content_json(std::string_view text, std::string& error);

// Reads `file` (a regular file within the content cap) and parses it; `error` then starts with
// nothing of the file's name, which the caller adds.
std::optional<nlohmann::json> read_content_json(const std::filesystem::path& file,
                                                std::string& error);

}  // namespace tr
