#include "platform/core/file_read.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace tr {

namespace {

const char* kind_of(mode_t mode) {
  if (S_ISDIR(mode)) return "is a directory";
  if (S_ISFIFO(mode)) return "is not a regular file (a FIFO)";
  if (S_ISSOCK(mode)) return "is not a regular file (a socket)";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "is not a regular file (a device)";
  return "is not a regular file";
}

FileText failed(FileText::Problem problem, std::string message) {
  FileText out;
  out.problem = problem;
  out.message = std::move(message);
  return out;
}

}  // namespace

std::string size_text(std::size_t bytes) {
  if (bytes >= (std::size_t{1} << 20) && bytes % (std::size_t{1} << 20) == 0)
    return std::to_string(bytes >> 20) + " MiB";
  if (bytes >= (std::size_t{1} << 10) && bytes % (std::size_t{1} << 10) == 0)
    return std::to_string(bytes >> 10) + " KiB";
  return std::to_string(bytes) + " bytes";
}

FileText read_file(const std::filesystem::path& file, std::size_t cap) {
  using P = FileText::Problem;
  // Non-blocking, so that a FIFO opens at once (and is then refused) instead of waiting for a
  // writer; no controlling terminal from a tty in the file's place.
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) {
    const int e = errno;
    if (e == ENOENT) return failed(P::missing, "does not exist");
    return failed(P::unreadable, std::string("cannot be read: ") + std::strerror(e));
  }
  struct Closer {
    int fd;
    ~Closer() { ::close(fd); }
  } closer{fd};
  struct stat st {};
  if (::fstat(fd, &st) != 0)
    return failed(P::unreadable, std::string("cannot be read: ") + std::strerror(errno));
  if (!S_ISREG(st.st_mode)) return failed(P::not_regular, kind_of(st.st_mode));
  const std::string too_large = "is larger than " + size_text(cap);
  if (static_cast<unsigned long long>(st.st_size) > cap) return failed(P::too_large, too_large);
  FileText out;
  out.text.resize(static_cast<std::size_t>(st.st_size));
  std::size_t have = 0;
  // Read to the end even past the size seen: the file may have grown since, up to the cap.
  for (;;) {
    if (have == out.text.size()) {
      if (have > cap) return failed(P::too_large, too_large);
      out.text.resize(have + 4096);
    }
    const ssize_t n = ::read(fd, out.text.data() + have, out.text.size() - have);
    if (n < 0) {
      if (errno == EINTR) continue;
      return failed(P::unreadable, std::string("cannot be read: ") + std::strerror(errno));
    }
    if (n == 0) break;
    have += static_cast<std::size_t>(n);
  }
  if (have > cap) return failed(P::too_large, too_large);
  out.text.resize(have);
  return out;
}

}  // namespace tr
