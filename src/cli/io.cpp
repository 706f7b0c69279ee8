#include "cli/io.hpp"

#ifdef _WIN32
#include <windows.h>
#else
#include <poll.h>
#endif

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <new>

#include "cli/platform.hpp"

namespace kavrel::cli {

std::string ErrorText(int error) {
  // strerror_r comes in two forms; strerror is enough for a single-threaded tool.
  return std::strerror(error);
}

Output::Output(int fd, std::size_t block, bool line_buffered)
    : fd_(fd), buffer_(new char[block]), capacity_(block), line_buffered_(line_buffered) {}

Output::~Output() = default;

bool Output::WriteAll(const char* data, std::size_t size) noexcept {
  while (size > 0 && error_ == 0) {
    const ssize_t wrote = ::write(fd_, data, std::min(size, kMaxTransfer));
    if (wrote > 0) {
      data += wrote;
      size -= static_cast<std::size_t>(wrote);
    } else if (wrote < 0 && errno == EINTR) {
      continue;
    } else if (wrote < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      // A descriptor left non-blocking by whoever started the tool: wait for room.
#ifdef _WIN32
      ::Sleep(1);
#else
      pollfd p{fd_, POLLOUT, 0};
      ::poll(&p, 1, -1);
#endif
    } else {
      error_ = wrote < 0 ? errno : EIO;  // write never returns 0 for a non-empty buffer
    }
  }
  return error_ == 0;
}

void Output::Write(std::string_view bytes) noexcept {
  if (error_ != 0) return;
  if (bytes.size() <= capacity_ - used_) {
    std::memcpy(buffer_.get() + used_, bytes.data(), bytes.size());
    used_ += bytes.size();
  } else {
    if (!Flush()) return;
    if (bytes.size() >= capacity_) {
      WriteAll(bytes.data(), bytes.size());  // a long glyph string goes out as it is
      return;
    }
    std::memcpy(buffer_.get(), bytes.data(), bytes.size());
    used_ = bytes.size();
  }
  if (line_buffered_ && !bytes.empty() && bytes.back() == '\n') Flush();
}

bool Output::Flush() noexcept {
  if (error_ == 0 && used_ > 0) WriteAll(buffer_.get(), used_);
  used_ = 0;
  return error_ == 0;
}

bool Output::Close() noexcept {
  Flush();
  if (!closed_) {
    closed_ = true;
    // A close that fails (a network file system reporting a late write error)
    // loses data as surely as a failed write.
    if (::close(fd_) != 0 && errno != EINTR && error_ == 0) error_ = errno;
  }
  return error_ == 0;
}

void Output::Fail(int error) noexcept {
  if (error_ == 0) error_ = error;
}

LineReader::LineReader(int fd, Output* before_read, std::size_t block)
    : fd_(fd), before_read_(before_read), block_(block) {}

bool LineReader::Fill() {
  if (eof_ || error_ != 0) return false;
  // Make room for one more block: first by dropping the lines handed out, then
  // by growing the buffer (a line longer than the buffer).
  if (begin_ > 0) {
    std::memmove(buffer_.get(), buffer_.get() + begin_, end_ - begin_);
    end_ -= begin_;
    begin_ = 0;
  }
  if (capacity_ - end_ < block_) {
    std::size_t want = capacity_ == 0 ? 2 * block_ : capacity_;
    while (want - end_ < block_) {
      if (want > SIZE_MAX / 2) {
        error_ = ENOMEM;
        return false;
      }
      want *= 2;
    }
    char* grown = new (std::nothrow) char[want];
    if (grown == nullptr) {
      error_ = ENOMEM;
      return false;
    }
    if (end_ > 0) std::memcpy(grown, buffer_.get(), end_);
    buffer_.reset(grown);
    capacity_ = want;
  }
  if (before_read_ != nullptr) before_read_->Flush();
  for (;;) {
    const ssize_t got = ::read(fd_, buffer_.get() + end_, std::min(capacity_ - end_, kMaxTransfer));
    if (got > 0) {
      end_ += static_cast<std::size_t>(got);
      return true;
    }
    if (got == 0) {
      eof_ = true;
      return false;
    }
    if (errno != EINTR) {
      error_ = errno;
      return false;
    }
  }
}

std::optional<std::string_view> LineReader::Next() {
  for (;;) {
    const char* start = buffer_.get() + begin_;
    if (const void* nl = end_ > begin_ + scanned_
                             ? std::memchr(start + scanned_, '\n', end_ - begin_ - scanned_)
                             : nullptr) {
      std::size_t length = static_cast<const char*>(nl) - start;
      begin_ += length + 1;
      scanned_ = 0;
      if (length > 0 && start[length - 1] == '\r') --length;
      return std::string_view(start, length);
    }
    scanned_ = end_ - begin_;
    if (!Fill()) break;
  }
  if (error_ != 0 || begin_ == end_) return std::nullopt;
  // The last line, without a "\n".
  const char* start = buffer_.get() + begin_;
  std::size_t length = end_ - begin_;
  begin_ = end_;
  scanned_ = 0;
  if (start[length - 1] == '\r') --length;
  return std::string_view(start, length);
}

namespace {

// Closes a descriptor when it goes out of scope.
struct Descriptor {
  int fd = -1;
  ~Descriptor() {
    if (fd >= 0) ::close(fd);
  }
};

// Writes all of `bytes`; the errno value of the failure, or 0.
int WriteWhole(int fd, std::string_view bytes) {
  Output out(fd, 1);
  out.Write(bytes);
  return out.error();
}

std::string Failure(const std::string& what, const std::string& path, int error) {
  return what + " " + path + ": " + ErrorText(error);
}

#ifndef _WIN32
// The file a path names at the end of its symbolic links (the path itself
// when it is no link), even when that file does not exist yet: the file to be
// replaced, so that the links stay.
std::string ResolveLinks(std::string path) {
  for (int hops = 0; hops < 40; ++hops) {  // as many as the system follows
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) break;
    std::string link(PATH_MAX, '\0');
    const ssize_t n = ::readlink(path.c_str(), link.data(), link.size());
    if (n <= 0 || static_cast<std::size_t>(n) >= link.size()) break;
    link.resize(static_cast<std::size_t>(n));
    const std::size_t slash = path.rfind('/');
    if (link[0] != '/' && slash != std::string::npos) link.insert(0, path, 0, slash + 1);
    path = std::move(link);
  }
  return path;
}
#endif

}  // namespace

#ifdef _WIN32
std::optional<std::string> WriteFileAtomically(const std::string& path, std::string_view bytes) {
  // Written beside the file under a name of its own, then moved over it in one
  // step: a failed write leaves the old file as it was.
  std::string temp = path + ".kavrel-XXXXXX";
  if (::_mktemp_s(temp.data(), temp.size() + 1) != 0) return Failure("cannot write", path, EEXIST);
  Descriptor d{::_open(temp.c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY | _O_NOINHERIT, _S_IREAD | _S_IWRITE)};
  if (d.fd < 0) return Failure("cannot write", path, errno);
  int error = WriteWhole(d.fd, bytes);
  if (error == 0 && ::_commit(d.fd) != 0) error = errno;
  const int fd = d.fd;
  d.fd = -1;
  if (::_close(fd) != 0 && error == 0) error = errno;
  if (error == 0 &&
      !::MoveFileExA(temp.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    const unsigned long code = ::GetLastError();
    ::_unlink(temp.c_str());
    return "cannot write " + path + ": it cannot be replaced (Windows error " + std::to_string(code) + ")";
  }
  if (error != 0) {
    ::_unlink(temp.c_str());
    return Failure("cannot write", path, error);
  }
  return std::nullopt;
}

unsigned ReserveStandardDescriptors() noexcept {
  unsigned closed = 0;
  for (int fd = 0; fd <= 2; ++fd) {
    if (::_get_osfhandle(fd) < 0) {
      closed |= 1u << fd;
      const int opened = ::_open(kNullDevice, fd == 0 ? _O_RDONLY : _O_WRONLY);
      if (opened >= 0 && opened != fd) {
        ::_dup2(opened, fd);
        ::_close(opened);
      }
    }
  }
  return closed;
}
#else
std::optional<std::string> WriteFileAtomically(const std::string& path, std::string_view bytes) {
  struct stat st {};
  if (::stat(path.c_str(), &st) == 0) {
    if (!S_ISREG(st.st_mode)) {
      // A device or a pipe cannot be replaced; it is written as it is.
      Descriptor d{::open(path.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC)};
      if (d.fd < 0) return Failure("cannot write", path, errno);
      if (const int e = WriteWhole(d.fd, bytes)) return Failure("cannot write", path, e);
      const int fd = d.fd;
      d.fd = -1;
      if (::close(fd) != 0 && errno != EINTR) return Failure("cannot write", path, errno);
      return std::nullopt;
    }
  }
  // The file that is replaced: through symbolic links, the file they name.
  const std::string target = ResolveLinks(path);
  const std::size_t slash = target.rfind('/');
  const std::string folder = slash == std::string::npos ? std::string() : target.substr(0, slash + 1);
  const std::string base = slash == std::string::npos ? target : target.substr(slash + 1);
  std::string temp = folder + "." + base + ".XXXXXX";
  Descriptor d{::mkostemp(temp.data(), O_CLOEXEC)};
  if (d.fd < 0) return Failure("cannot write", path, errno);
  // The new file gets the mode a plain create would give it (mkstemp's is 0600),
  // or the mode of the file it replaces.
  mode_t mode = 0;
  if (::stat(target.c_str(), &st) == 0) {
    mode = st.st_mode & 07777;
  } else {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    mode = 0666 & ~mask;
  }
  int error = WriteWhole(d.fd, bytes);
  if (error == 0 && ::fchmod(d.fd, mode) != 0) error = errno;
  if (error == 0 && ::fsync(d.fd) != 0 && errno != EINVAL && errno != EROFS) error = errno;
  const int fd = d.fd;
  d.fd = -1;
  if (::close(fd) != 0 && errno != EINTR && error == 0) error = errno;
  if (error == 0 && ::rename(temp.c_str(), target.c_str()) != 0) error = errno;
  if (error != 0) {
    ::unlink(temp.c_str());
    return Failure("cannot write", path, error);
  }
  return std::nullopt;
}

unsigned ReserveStandardDescriptors() noexcept {
  unsigned closed = 0;
  for (int fd = 0; fd <= 2; ++fd) {
    if (::fcntl(fd, F_GETFD) == -1 && errno == EBADF) {
      closed |= 1u << fd;
      // open takes the lowest free number, which is this one.
      const int opened = ::open(kNullDevice, fd == 0 ? O_RDONLY : O_WRONLY);
      if (opened >= 0 && opened != fd) ::close(opened);
    }
  }
  return closed;
}
#endif

}  // namespace kavrel::cli
