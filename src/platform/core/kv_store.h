// The persistent integer key-value store: one small text file ("key value" per line) in the
// user's data directory, or the same text in another medium (the browser's local storage).
// save() replaces the text atomically, so a save is never half-written; damaged text is set
// aside with a warning and the defaults apply. A file that is there but cannot be read is no
// damage: it is left alone and the store stops saving, so that it is never written over.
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

  // Reads the file. A missing file is an empty store; a damaged one is set aside. One that
  // cannot be read (no permission, not a regular file, an I/O error) is kept as it is and the
  // store saves nothing from then on.
  void load();
  // Writes all values: a new temporary file of its own, flushed to disk, renamed over the old
  // one. False (and nothing written) while the store does not save.
  bool save();

  // From now on the store reads but never writes, nor sets a damaged file aside; `why` says
  // why, for the player ("another tressrun holds the save").
  void keep_read_only(std::string why);
  // Why this store does not save, if it does not.
  const std::optional<std::string>& not_saving() const { return not_saving_; }
  // Removes the temporary files that saves killed mid-write left beside the file. Only for the
  // one process that saves there (the holder of the data directory's lock): another writer's
  // temporary file would go too.
  void remove_leftovers();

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
  std::optional<std::string> not_saving_;
};

// $XDG_DATA_HOME/tressrun, else ~/.local/share/tressrun, else ./tressrun-data.
std::filesystem::path default_data_dir();

}  // namespace tr
