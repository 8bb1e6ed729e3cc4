// The persistent integer key-value store: one small text file ("key value" per line) in the
// user's data directory, or the same text in another medium (the browser's local storage).
// save() replaces the text atomically, so a save is never half-written; damaged text is set
// aside with a warning and the defaults apply.
#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>

namespace tr {

// Somewhere other than a file that keeps the store's text, such as the browser's local storage.
// Each call replaces or reads the whole text at once.
struct StoreMedium {
  std::string name;                                        // for messages
  std::function<std::optional<std::string>()> read;        // nullopt: nothing kept yet
  std::function<bool(const std::string& text)> write;      // false if it could not keep it
  std::function<void(const std::string& text)> set_aside;  // keeps damaged text for inspection
};

class KeyValueStore {
 public:
  KeyValueStore() = default;  // in memory only: save() keeps nothing
  explicit KeyValueStore(std::filesystem::path file);
  explicit KeyValueStore(StoreMedium medium);

  // Reads the file. A missing file is an empty store; a damaged one is set aside.
  void load();
  // Writes all values: temporary file, flush to disk, rename over the old one.
  bool save();

  bool has(const std::string& key) const { return values_.count(key) != 0; }
  int get_int(const std::string& key, int fallback = 0) const;
  void set_int(const std::string& key, int value) { values_[key] = value; }
  void remove(const std::string& key) { values_.erase(key); }

  const std::filesystem::path& file() const { return file_; }
  // Where a damaged file was moved to by the last load, if it was (files only).
  const std::optional<std::filesystem::path>& set_aside() const { return set_aside_; }

  // Parses the file format; nullopt names nothing but says the text is damaged.
  static std::optional<std::map<std::string, int>> parse(const std::string& text,
                                                         std::string* error = nullptr);
  static std::string format(const std::map<std::string, int>& values);

 private:
  std::filesystem::path file_;
  std::optional<StoreMedium> medium_;
  std::map<std::string, int> values_;
  std::optional<std::filesystem::path> set_aside_;
};

// $XDG_DATA_HOME/tressrun, else ~/.local/share/tressrun, else ./tressrun-data.
std::filesystem::path default_data_dir();

}  // namespace tr
