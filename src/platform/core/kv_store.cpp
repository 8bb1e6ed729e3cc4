/*
 * Keeps integers in a map and carries them as one text to and from a file or a StoreMedium. load()
 * fills the map through parse(), save() writes what format() makes of it, and values set in
 * between live only in memory. For files, not_saving_ ties the calls together: load() sets it when
 * writing could destroy data it could not read, and save() and remove_leftovers() then do nothing.
 * So load() belongs before the first save(), and keep_read_only() before both.
 */
#include "platform/core/kv_store.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>

#include "platform/core/file_read.h"
#include "platform/core/log.h"

namespace tr {

namespace fs = std::filesystem;

namespace {
constexpr const char* kHeader = "# tressrun save v1";
// Shared by save(), which makes these names, and remove_leftovers(), which finds them by it; the
// two must agree.
constexpr const char* kTemporarySuffix = ".tmp.";

// Spaces and '#' are refused, so a key ends at the first space and never looks like the end
// marker.
bool valid_key(std::string_view key) {
  if (key.empty() || key.size() > 64) return false;
  for (char c : key) {
    const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                    c == '_' || c == '.' || c == '-';
    if (!ok) return false;
  }
  return true;
}

// write() may take only part of the text, so the loop goes on from where it stopped; a call
// interrupted by a signal is repeated.
bool write_all(int fd, const std::string& text) {
  const char* p = text.data();
  size_t left = text.size();
  while (left > 0) {
    const ssize_t n = ::write(fd, p, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    p += n;
    left -= static_cast<size_t>(n);
  }
  return true;
}

// An empty path, from a save file with no directory part, means the current directory. Failures
// are not reported.
void fsync_dir(const fs::path& dir) {
  const int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY);
  if (fd >= 0) {
    ::fsync(fd);
    ::close(fd);
  }
}
}  // namespace

KeyValueStore::KeyValueStore(fs::path file) : file_(std::move(file)) {}

KeyValueStore::KeyValueStore(StoreMedium medium) : medium_(std::move(medium)) {}

std::optional<std::map<std::string, int>> KeyValueStore::parse(const std::string& text,
                                                               std::string* error) {
  std::map<std::string, int> values;
  std::istringstream in(text);
  std::string line;
  int line_no = 0;
  bool saw_header = false;
  bool complete = false;
  auto fail = [&](const std::string& why) -> std::optional<std::map<std::string, int>> {
    // No line has been read when the text is empty, so that message goes without a line number.
    if (error) *error = line_no == 0 ? why : "line " + std::to_string(line_no) + ": " + why;
    return std::nullopt;
  };
  while (std::getline(in, line)) {
    ++line_no;
    if (line_no == 1) {
      if (line != kHeader) return fail("not a tressrun save");
      saw_header = true;
      continue;
    }
    if (complete) return fail("text after the end marker");
    if (line == "# end") {
      complete = true;
      continue;
    }
    const auto space = line.find(' ');
    if (space == std::string::npos) return fail("expected 'key value'");
    const std::string key = line.substr(0, space);
    const std::string number = line.substr(space + 1);
    if (!valid_key(key)) return fail("bad key");
    int value = 0;
    const auto [ptr, ec] = std::from_chars(number.data(), number.data() + number.size(), value);
    // "best 12" gives 12, but "best 12 3" leaves "12 3", which from_chars does not use up, so the
    // line is refused; so is 2147483648, one past the range.
    if (ec != std::errc() || ptr != number.data() + number.size() || number.empty())
      return fail("'" + key + "' is not a 32-bit integer");
    // A key that occurs twice keeps its last value.
    values[key] = value;
  }
  // The end marker proves the file was not cut short.
  if (!saw_header) return fail("empty file");
  if (!complete) return fail("file is cut short");
  return values;
}

std::string KeyValueStore::format(const std::map<std::string, int>& values) {
  std::string text = std::string(kHeader) + "\n";
  for (const auto& [key, value] : values)
    text += key + " " + std::to_string(value) + "\n";
  text += "# end\n";
  return text;
}

int KeyValueStore::get_int(const std::string& key, int fallback) const {
  const auto it = values_.find(key);
  return it == values_.end() ? fallback : it->second;
}

void KeyValueStore::keep_read_only(std::string why) {
  not_saving_ = std::move(why);
}

void KeyValueStore::load() {
  // Cleared first, so that each early return below leaves an empty store and get_int() gives its
  // fallbacks.
  values_.clear();
  set_aside_.reset();
  if (medium_) {
    const std::optional<std::string> text = medium_->read();
    if (!text) return;
    std::string why;
    if (auto parsed = parse(*text, &why)) {
      values_ = std::move(*parsed);
      return;
    }
    medium_->set_aside(*text);
    log_warning("save in " + medium_->name + " is damaged (" + why +
                "); it was set aside and the defaults apply");
    return;
  }
  if (file_.empty()) return;
  const std::string name = "save file " + file_.string();
  FileText read = read_file(file_, kSaveFileCap);
  using P = FileText::Problem;
  if (read.problem == P::missing) return;
  if (read.problem == P::not_regular || read.problem == P::unreadable) {
    // Not damage: the file may be whole behind the fault. Writing over it could lose it.
    log_warning(name + " " + read.message + "; it is left as it is, the defaults apply" +
                (not_saving_ ? "" : " and this run does not save"));
    if (!not_saving_) not_saving_ = "the save file cannot be read";
    return;
  }
  // Only a file that was read or is over the cap gets here. An oversized one skips parse() and
  // counts as damaged, with the size message as the reason.
  std::string why = read.message;
  if (read.ok()) {
    if (auto parsed = parse(read.text, &why)) {
      values_ = std::move(*parsed);
      return;
    }
  }
  if (not_saving_) {
    log_warning(name + " is damaged (" + why + "); it is left as it is and the defaults apply");
    return;
  }
  // Keep the damaged file for inspection instead of overwriting it at the next save.
  std::error_code ec;
  fs::path aside = file_;
  aside += ".damaged";
  // rename() would replace an existing file, so a free name is sought: .damaged, then .damaged.1,
  // .damaged.2 and so on. symlink_status does not follow links, so even a dangling one counts as
  // taken.
  for (int i = 1; fs::exists(fs::symlink_status(aside, ec)); ++i) {
    aside = file_;
    aside += ".damaged." + std::to_string(i);
  }
  if (::rename(file_.c_str(), aside.c_str()) == 0) {
    set_aside_ = aside;
    log_warning(name + " is damaged (" + why + "); it was moved to " + aside.string() +
                " and the defaults apply");
    return;
  }
  log_warning(name + " is damaged (" + why + ") and could not be moved aside (" +
              std::strerror(errno) +
              "); it is left as it is, the defaults apply and this run does not save");
  // Makes save() refuse, since its rename would otherwise replace the damaged file still at this
  // path.
  not_saving_ = "the damaged save cannot be moved";
}

bool KeyValueStore::save() {
  if (medium_) {
    if (medium_->write(format(values_))) return true;
    log_warning("cannot save in " + medium_->name);
    return false;
  }
  if (file_.empty()) return true;
  if (not_saving_) return false;
  std::error_code ec;
  const fs::path dir = file_.parent_path();
  if (!dir.empty()) fs::create_directories(dir, ec);
  // A name of its own, made by this call alone (O_EXCL): two writers never share a temporary
  // file, and a link planted at the name is never followed.
  std::string temp = file_.string() + kTemporarySuffix + "XXXXXX";
  // mkostemp writes the chosen name over the X's in temp, which the rename and unlink below rely
  // on.
  const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
  if (fd < 0) {
    log_warning("cannot save " + file_.string() +
                ": cannot make a temporary file there: " + std::strerror(errno));
    return false;
  }
  // Flushed before the rename, so that after a crash the final name does not stand for text that
  // never reached the disk.
  const bool ok = write_all(fd, format(values_)) && ::fsync(fd) == 0;
  // Kept here because close() may change errno.
  const int write_error = errno;
  ::close(fd);
  if (!ok || ::rename(temp.c_str(), file_.c_str()) != 0) {
    log_warning("cannot save " + file_.string() + ": " + std::strerror(ok ? errno : write_error));
    ::unlink(temp.c_str());
    return false;
  }
  // The rename is a change to the directory, so that is flushed as well.
  fsync_dir(dir);
  return true;
}

void KeyValueStore::remove_leftovers() {
  if (file_.empty() || not_saving_) return;
  // For a file named "save" the loop matches "save.tmp.Ab12Cd" but not "save.tmp.Ab12Cd3", which
  // is one character too long.
  const std::string prefix = file_.filename().string() + kTemporarySuffix;
  std::error_code ec;
  const fs::path dir = file_.parent_path().empty() ? fs::path(".") : file_.parent_path();
  for (auto it = fs::directory_iterator(dir, ec); !ec && it != fs::directory_iterator();
       it.increment(ec)) {
    const std::string name = it->path().filename().string();
    // Only what save() makes: the prefix, six characters, a regular file (never a link).
    if (name.size() == prefix.size() + 6 && name.compare(0, prefix.size(), prefix) == 0 &&
        it->symlink_status(ec).type() == fs::file_type::regular)
      ::unlink(it->path().c_str());
  }
}

// A variable that is set but empty counts as unset; the last resort is relative to the working
// directory.
fs::path default_data_dir() {
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
    return fs::path(xdg) / "tressrun";
  if (const char* home = std::getenv("HOME"); home && *home)
    return fs::path(home) / ".local" / "share" / "tressrun";
  return fs::path("tressrun-data");
}

}  // namespace tr
