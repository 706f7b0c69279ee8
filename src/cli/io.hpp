// SPDX-License-Identifier: Apache-2.0
// The tool's input and output, every call checked: standard output written in
// large blocks, texts read in large blocks and cut into lines without an
// allocation per line, and files replaced atomically.
#ifndef KAVREL_CLI_IO_HPP
#define KAVREL_CLI_IO_HPP

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace kavrel::cli {

// The system's text for an errno value ("No space left on device").
std::string ErrorText(int error);

// Writes to a file descriptor through a buffer of `block` bytes. The first
// failed write (a full disk, a broken pipe, a closed descriptor) is kept, and
// everything after it is dropped: the caller asks failed() and ends the run.
// With `line_buffered` (a terminal) every line goes out when it ends.
class Output {
 public:
  explicit Output(int fd, std::size_t block = std::size_t{1} << 17, bool line_buffered = false);
  Output(const Output&) = delete;
  Output& operator=(const Output&) = delete;
  ~Output();

  void Write(std::string_view bytes) noexcept;
  void Put(char c) noexcept {
    if (used_ < capacity_) {
      buffer_[used_++] = c;
      if (c == '\n' && line_buffered_) Flush();
    } else {
      Write(std::string_view(&c, 1));
    }
  }
  // Writes out what the buffer holds; false once anything failed.
  bool Flush() noexcept;
  // Flushes and closes the descriptor, checking both; false once anything failed.
  bool Close() noexcept;
  // Marks the output as failed with `error` (an errno value) before anything is written.
  void Fail(int error) noexcept;

  bool failed() const noexcept { return error_ != 0; }
  int error() const noexcept { return error_; }
  int fd() const noexcept { return fd_; }

 private:
  bool WriteAll(const char* data, std::size_t size) noexcept;

  int fd_;
  std::unique_ptr<char[]> buffer_;
  std::size_t capacity_;
  std::size_t used_ = 0;
  bool line_buffered_;
  bool closed_ = false;
  int error_ = 0;
};

// The longest line the tool reads as a text: far beyond any symbol, and small
// enough that a line, its glyph string and its picture fit in memory. A
// longer line is skipped without being held, so that a stray 1 GB line costs
// no more than this.
inline constexpr std::size_t kMaxLine = std::size_t{64} << 20;

// Reads a file descriptor in blocks and hands out its lines, without their
// "\n" or the "\r" before it. A last line without "\n" is a line. A read error,
// or memory running out for a very long line, ends the lines with error() set:
// it is never taken for the end of the input. A line longer than `max_line`
// bytes is read past and handed out empty, with too_long() set.
class LineReader {
 public:
  // `before_read`, when given, is flushed before every read that may wait, so
  // that a program feeding the tool line by line gets each answer before it
  // sends the next text.
  explicit LineReader(int fd, Output* before_read = nullptr, std::size_t block = std::size_t{1} << 17,
                      std::size_t max_line = kMaxLine);
  LineReader(const LineReader&) = delete;
  LineReader& operator=(const LineReader&) = delete;

  // The next line, valid until the next call; nothing at the end or on an error.
  std::optional<std::string_view> Next();
  // Marks the input as failed with `error` (an errno value) before anything is read.
  void Fail(int error) noexcept { error_ = error; }

  int error() const noexcept { return error_; }  // 0, an errno value, or ENOMEM
  // The line Next() gave was longer than max_line and is not in it.
  bool too_long() const noexcept { return too_long_; }

 private:
  bool Fill();                             // reads more; false at the end or on an error
  std::optional<std::string_view> Skip();  // reads past the rest of a line too long

  int fd_;
  Output* before_read_;
  std::size_t block_;
  std::size_t max_line_;
  bool too_long_ = false;
  std::unique_ptr<char[]> buffer_;
  std::size_t capacity_ = 0;
  std::size_t begin_ = 0, end_ = 0;  // the bytes not yet handed out
  std::size_t scanned_ = 0;          // bytes from begin_ known to hold no "\n"
  bool eof_ = false;
  int error_ = 0;
};

// How WriteFileAtomically makes its temporary file on POSIX systems.
enum class Temporary {
  // Without a name (O_TMPFILE), named ".NAME.kavrel" only when it is whole:
  // a process killed while writing leaves nothing behind, one killed between
  // the naming and the rename leaves that name, which the next write of the
  // same target removes. Where the file system has no such files, as kNamed.
  kUnnamed,
  // A hidden file beside the target, ".NAME.XXXXXX" (NAME cut so that the
  // whole fits in 255 bytes), locked while it is written; one left by a
  // killed process is removed by the next write of the same target.
  kNamed,
};

// Writes `bytes` to `path` so that the file is either the old one or the whole
// new one: into a temporary file in the same folder, flushed to the disk, then
// renamed over the target. Through symbolic links the file they name is
// replaced (a loop of links is an error). A file without write permission is
// never replaced, also for root, who could. The new file keeps the mode, and
// where the process may (root) the owner and group, of the file it replaces;
// other hard links of the old file keep the old contents. A target that is no
// regular file (a device such as /dev/stdout, a pipe) is written in place.
// The message on failure, naming the file and the system's reason.
//
// An unnamed temporary for a file that does not exist yet is given the
// file's own name once it is whole: the file appears whole or not at all.
//
// kFlushed waits for the disk before the rename, so that a power cut leaves
// the old file or the new one whole (fonts). kUnflushed neither waits nor lets
// the file system start the write (the new file is exchanged with the old one,
// which is then removed): readers and killed runs still never see part of a
// file, and after a power cut a new file may be empty. Pictures are written
// so, one in a millisecond or two where the disk would take longer than
// drawing them.
enum class Flush { kFlushed, kUnflushed };
std::optional<std::string> WriteFileAtomically(const std::string& path, std::string_view bytes,
                                               Temporary temporary = Temporary::kUnnamed,
                                               Flush flush = Flush::kFlushed);

// Opens /dev/null on any of the descriptors 0, 1 and 2 that is closed, so that
// no file the tool opens takes its number; the returned bits (1 << fd) say
// which were closed.
unsigned ReserveStandardDescriptors() noexcept;

}  // namespace kavrel::cli

#endif  // KAVREL_CLI_IO_HPP
