// SPDX-License-Identifier: Apache-2.0
#include "cli/io.hpp"

#ifdef _WIN32
#include <windows.h>
#else
#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <stdio.h>  // renameat2
#include <sys/file.h>
#endif

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <ctime>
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

LineReader::LineReader(int fd, Output* before_read, std::size_t block, std::size_t max_line)
    : fd_(fd), before_read_(before_read), block_(block), max_line_(max_line) {}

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
    // Next() reads past a line once it holds more than max_line_ bytes without
    // a "\n", so end_ <= max_line_ here: max_line_ + block_ bytes are enough.
    if (max_line_ <= SIZE_MAX - block_) want = std::min(want, std::max(end_, max_line_) + block_);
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

std::optional<std::string_view> LineReader::Skip() {
  too_long_ = true;
  for (;;) {
    // Everything held is part of the long line: dropped, and the next block
    // read into its room.
    begin_ = end_ = scanned_ = 0;
    if (!Fill()) break;
    if (const void* nl = std::memchr(buffer_.get(), '\n', end_)) {
      begin_ = static_cast<std::size_t>(static_cast<const char*>(nl) - buffer_.get()) + 1;
      return std::string_view();
    }
  }
  if (error_ != 0) return std::nullopt;
  return std::string_view();  // the long line was the last, without "\n"
}

std::optional<std::string_view> LineReader::Next() {
  too_long_ = false;
  for (;;) {
    const char* start = buffer_.get() + begin_;
    if (const void* nl =
            end_ > begin_ + scanned_ ? std::memchr(start + scanned_, '\n', end_ - begin_ - scanned_) : nullptr) {
      std::size_t length = static_cast<const char*>(nl) - start;
      begin_ += length + 1;
      scanned_ = 0;
      if (length > max_line_) {
        too_long_ = true;
        return std::string_view();
      }
      if (length > 0 && start[length - 1] == '\r') --length;
      return std::string_view(start, length);
    }
    scanned_ = end_ - begin_;
    if (scanned_ > max_line_) return Skip();
    if (!Fill()) break;
  }
  if (error_ != 0 || begin_ == end_) return std::nullopt;
  // The last line, without a "\n": at most max_line_ bytes, as the loop
  // above read past a longer one.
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
// replaced, so that the links stay. ELOOP (in `error`) for links that do not
// end within the hops the system follows.
std::string ResolveLinks(std::string path, int& error) {
  error = 0;
  for (int hops = 0; hops <= 40; ++hops) {  // as many as the system follows
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
    if (hops == 40) break;
    std::string link(PATH_MAX, '\0');
    const ssize_t n = ::readlink(path.c_str(), link.data(), link.size());
    if (n <= 0 || static_cast<std::size_t>(n) >= link.size()) return path;
    link.resize(static_cast<std::size_t>(n));
    const std::size_t slash = path.rfind('/');
    if (link[0] != '/' && slash != std::string::npos) link.insert(0, path, 0, slash + 1);
    path = std::move(link);
  }
  error = ELOOP;
  return path;
}

// The longest name of a file in a folder (NAME_MAX on Linux, the BSDs and
// macOS).
constexpr std::size_t kNameMax = 255;

// Six characters that no other temporary of this process or another one is
// likely to have, for a name linkat may find taken.
std::string RandomSuffix() {
  static std::uint64_t state = static_cast<std::uint64_t>(::getpid()) << 32 ^
                               static_cast<std::uint64_t>(::time(nullptr)) ^ reinterpret_cast<std::uintptr_t>(&state);
  static constexpr char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  std::uint64_t z = (state += 0x9E3779B97F4A7C15u);  // splitmix64
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9u;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBu;
  z ^= z >> 31;
  std::string out(6, 'A');
  for (char& c : out) {
    c = kLetters[z % 62];
    z /= 62;
  }
  return out;
}

// Every temporary is locked (flock) from before it has a name until it is
// renamed over its target or removed, and the lock ends with the process that
// holds it: a temporary nobody holds locked is one a killed run left.
// Removes the file `name` (in the folder `dir`) when it is such a one; true
// when it was removed.
bool RemoveIfLeft(int dir, const char* name) {
  Descriptor d{::openat(dir, name, O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK)};
  struct stat st {
  }, again{};
  if (d.fd < 0 || ::fstat(d.fd, &st) != 0 || !S_ISREG(st.st_mode)) return false;
  if (::flock(d.fd, LOCK_EX | LOCK_NB) != 0) return false;  // being written
  // Still the same file under that name, then it goes.
  return ::fstatat(dir, name, &again, AT_SYMLINK_NOFOLLOW) == 0 && again.st_ino == st.st_ino &&
         again.st_dev == st.st_dev && ::unlinkat(dir, name, 0) == 0;
}

// Removes the temporaries "PREFIX" + six characters in `folder` that killed
// runs left.
void RemoveLeftTemporaries(const std::string& folder, const std::string& prefix) {
  DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
  if (dir == nullptr) return;
  while (const dirent* e = ::readdir(dir)) {
    const std::string_view name = e->d_name;
    if (name.size() == prefix.size() + 6 && name.starts_with(prefix)) RemoveIfLeft(::dirfd(dir), e->d_name);
  }
  ::closedir(dir);
}

// Writes the whole file to `fd` with the mode, owner and group it is to have,
// and flushes it to the disk; the errno value of the failure, or 0.
int WriteTemporary(int fd, std::string_view bytes, const struct stat* old, mode_t mode, Flush flush) {
  int error = WriteWhole(fd, bytes);
  // The owner and group of the file replaced, where the process may give them
  // (root; a user only a group of theirs). Before fchmod: a change of owner
  // clears the set-user-ID and set-group-ID bits.
  if (error == 0 && old != nullptr && (old->st_uid != ::geteuid() || old->st_gid != ::getegid())) {
    if (::fchown(fd, old->st_uid, old->st_gid) != 0) (void)::fchown(fd, static_cast<uid_t>(-1), old->st_gid);
  }
  if (error == 0 && ::fchmod(fd, mode) != 0) error = errno;
  if (error == 0 && flush == Flush::kFlushed && ::fsync(fd) != 0 && errno != EINVAL && errno != EROFS) error = errno;
  return error;
}

// Puts the whole file named `temp` in the place of `target`, the file `old`
// (nullptr when there was none); the errno value of the failure, or 0.
//
// A file that was not flushed is exchanged with the old one, which then goes
// under the temporary's name: a rename over a file makes ext4 start writing
// the new file to the disk first (its guard for programs that never flush),
// which costs a picture more than drawing it. Killed before the old file is
// removed, it stays under that name, which the next write of the target finds
// taken and removes (nobody holds it locked). Where the system cannot
// exchange, a rename.
int Replace(const std::string& temp, const std::string& target, const struct stat* old, Flush flush) {
#ifdef RENAME_EXCHANGE
  if (old != nullptr && flush == Flush::kUnflushed &&
      ::renameat2(AT_FDCWD, temp.c_str(), AT_FDCWD, target.c_str(), RENAME_EXCHANGE) == 0) {
    struct stat out {};
    if (::lstat(temp.c_str(), &out) != 0) return 0;  // already gone
    if (S_ISREG(out.st_mode)) {
      // Only the file it replaced: another run may have put its own there since.
      if (out.st_ino == old->st_ino && out.st_dev == old->st_dev) (void)::unlink(temp.c_str());
      return 0;
    }
    // No longer a file (a folder took its place since it was looked at): put
    // back, as a rename would have refused it.
    (void)::renameat2(AT_FDCWD, temp.c_str(), AT_FDCWD, target.c_str(), RENAME_EXCHANGE);
    return S_ISDIR(out.st_mode) ? EISDIR : EEXIST;
  }
#endif
  return ::rename(temp.c_str(), target.c_str()) == 0 ? 0 : errno;
}
#endif

}  // namespace

#ifdef _WIN32
std::optional<std::string> WriteFileAtomically(const std::string& path, std::string_view bytes, Temporary, Flush) {
  // A read-only file stays as it is (MoveFileEx would refuse it too, with a
  // less plain message).
  struct _stat64 st {};
  if (::_stat64(path.c_str(), &st) == 0 && (st.st_mode & _S_IFMT) == _S_IFREG && (st.st_mode & _S_IWRITE) == 0)
    return "cannot write " + path + ": " + ErrorText(EACCES) + " (the file is read-only)";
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
  if (error == 0 && !::MoveFileExA(temp.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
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
std::optional<std::string> WriteFileAtomically(const std::string& path, std::string_view bytes, Temporary temporary,
                                               Flush flush) {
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
  } else if (errno == ELOOP) {
    return Failure("cannot write", path, ELOOP);
  }
  // The file that is replaced: through symbolic links, the file they name.
  int loop = 0;
  const std::string target = ResolveLinks(path, loop);
  if (loop != 0) return Failure("cannot write", path, loop);
  const bool exists = ::stat(target.c_str(), &st) == 0 && S_ISREG(st.st_mode);
  // A file nobody may write is not replaced, although the folder lets it be
  // (and root could write it); nor one this process may not write.
  if (exists &&
      ((st.st_mode & 0222) == 0 || (::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0 && errno == EACCES)))
    return "cannot write " + path + ": " + ErrorText(EACCES) + " (the file is read-only)";
  // The new file gets the mode a plain create would give it, or the mode of
  // the file it replaces.
  mode_t mode = 0;
  if (exists) {
    mode = st.st_mode & 07777;
  } else {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    mode = 0666 & ~mask;
  }
  const std::size_t slash = target.rfind('/');
  const std::string folder = slash == std::string::npos ? std::string() : target.substr(0, slash + 1);
  const std::string base = slash == std::string::npos ? target : target.substr(slash + 1);
  // "." + NAME + "." + six characters, within the longest name: a name of 248
  // to 255 bytes is cut.
  std::string prefix(1, '.');
  prefix.append(base, 0, std::min(base.size(), kNameMax - 8)).push_back('.');
  const struct stat* old = exists ? &st : nullptr;
  std::string temp;
  int error = 0;

#ifdef O_TMPFILE
  if (temporary == Temporary::kUnnamed) {
    Descriptor d{::open(folder.empty() ? "." : folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600)};
    if (d.fd >= 0) {
      (void)::flock(d.fd, LOCK_EX);  // its name, once it has one, is locked from the start
      error = WriteTemporary(d.fd, bytes, old, mode, flush);
      if (error != 0) return Failure("cannot write", path, error);
      // Named only now that it is whole, beside the target, then renamed over
      // it. Killed between the two (a rename over a file takes milliseconds
      // on ext4), it stays under the name ".NAME.kavrel", which the next
      // write of the target finds taken and removes. Linked through /proc,
      // else through AT_EMPTY_PATH (which needs a privilege).
      const std::string self = "/proc/self/fd/" + std::to_string(d.fd);
      const std::string usual = folder + prefix + "kavrel";
      auto link = [&](const std::string& name) {
        return ::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0 ||
               (errno != EEXIST && ::linkat(d.fd, "", AT_FDCWD, name.c_str(), AT_EMPTY_PATH) == 0);
      };
      // No file to replace: named straight with the target's name, which it
      // takes whole or not at all (taken meanwhile by another, it is
      // replaced as below). What a killed run left under the usual name goes
      // all the same.
      if (old == nullptr && link(target)) {
        RemoveIfLeft(AT_FDCWD, usual.c_str());
        const int fd = d.fd;
        d.fd = -1;
        if (::close(fd) != 0 && errno != EINTR) return Failure("cannot write", path, errno);
        return std::nullopt;
      }
      bool taken = false;
      if (link(usual) || ((taken = errno == EEXIST) && RemoveIfLeft(AT_FDCWD, usual.c_str()) && link(usual)))
        temp = usual;
      // Another run writing the same target holds the usual name.
      for (int tries = 0; temp.empty() && taken && tries < 100; ++tries) {
        const std::string name = folder + prefix + RandomSuffix();
        if (link(name)) {
          temp = name;
        } else {
          taken = errno == EEXIST;
        }
      }
      const int fd = d.fd;  // closed after the rename: the lock stays until then
      d.fd = -1;
      if (!temp.empty()) {
        error = Replace(temp, target, old, flush);
        if (error != 0) ::unlink(temp.c_str());
        if (::close(fd) != 0 && errno != EINTR && error == 0) error = errno;
        if (error != 0) return Failure("cannot write", path, error);
        return std::nullopt;
      }
      ::close(fd);
    }
    // No unnamed files on this file system, or they cannot be named: written
    // again into a named temporary.
  }
#endif
  if (temp.empty()) {
    RemoveLeftTemporaries(folder, prefix);
    Descriptor d;
    // Made, then locked: a run cleaning up in between may remove it, which
    // the count of its links then shows, and it is made again.
    for (int tries = 0; tries < 10; ++tries) {
      temp = folder + prefix + "XXXXXX";
      d.fd = ::mkostemp(temp.data(), O_CLOEXEC);
      if (d.fd < 0) return Failure("cannot write", path, errno);
      struct stat made {};
      if (::flock(d.fd, LOCK_EX) != 0 || (::fstat(d.fd, &made) == 0 && made.st_nlink > 0)) break;
      ::close(d.fd);
      d.fd = -1;
    }
    if (d.fd < 0) return Failure("cannot write", path, ENOENT);
    error = WriteTemporary(d.fd, bytes, old, mode, flush);
    if (error == 0) error = Replace(temp, target, old, flush);
    const int fd = d.fd;  // closed after the rename: the lock stays until then
    d.fd = -1;
    if (::close(fd) != 0 && errno != EINTR && error == 0) error = errno;
  }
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
