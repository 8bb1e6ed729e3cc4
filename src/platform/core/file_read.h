// Reading one of the game's own input files whole (content, the save, scripts). Only a regular
// file is read and never more than a cap for its kind, and opening never blocks: a directory,
// a FIFO or a device in a file's place is refused with a message instead of hanging or filling
// memory. Called by every loader before it parses.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>

namespace tr {

// Caps well above any file the game writes or ships, far below what would strain memory.
inline constexpr std::size_t kContentFileCap = std::size_t{16} << 20;  // one JSON content file
inline constexpr std::size_t kSaveFileCap = std::size_t{64} << 10;     // the key-value store

struct FileText {
  enum class Problem {
    none,
    missing,      // nothing at the path
    not_regular,  // a directory, FIFO, socket or device
    too_large,    // more than the cap
    unreadable,   // the system refused to open or read it (permissions, I/O error, ...)
  };
  Problem problem = Problem::none;
  std::string text;
  std::string message;  // empty when read; else a phrase to follow the file's name
  bool ok() const { return problem == Problem::none; }
};

FileText read_file(const std::filesystem::path& file, std::size_t cap);

// "16 MiB", "64 KiB", "12 bytes": a cap as a reader would write it.
std::string size_text(std::size_t bytes);

}  // namespace tr
