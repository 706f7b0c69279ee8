// SPDX-License-Identifier: Apache-2.0
// What the tool needs of the system's file interface, the same on POSIX
// systems and on Windows (mingw-w64, whose C runtime has the POSIX names
// read, write, open and close).
#ifndef KAVREL_CLI_PLATFORM_HPP
#define KAVREL_CLI_PLATFORM_HPP

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstddef>

#ifdef _WIN32
#include <direct.h>
#include <io.h>
#ifndef O_CLOEXEC
#define O_CLOEXEC O_NOINHERIT  // no child process inherits the descriptor
#endif
#else
#ifndef O_BINARY
#define O_BINARY 0  // POSIX files are bytes already
#endif
#endif

// A function that formats like printf. mingw-w64 builds the tool with the C99
// printf of its own runtime (__USE_MINGW_ANSI_STDIO), which GCC calls
// gnu_printf there.
#ifdef __MINGW32__
#define KAVREL_CLI_PRINTF(string_index, first_to_check) [[gnu::format(gnu_printf, string_index, first_to_check)]]
#else
#define KAVREL_CLI_PRINTF(string_index, first_to_check) [[gnu::format(printf, string_index, first_to_check)]]
#endif

namespace kavrel::cli {

// The most one read or write asks for: the C runtime of Windows takes a
// 32-bit count.
inline constexpr std::size_t kMaxTransfer = std::size_t{1} << 30;

#ifdef _WIN32
inline constexpr const char* kNullDevice = "NUL";
#else
inline constexpr const char* kNullDevice = "/dev/null";
#endif

// Makes a directory (with the permissions the umask leaves, where there are
// any); 0, or -1 with errno set.
inline int MakeDirectory(const char* path) noexcept {
#ifdef _WIN32
  return ::_mkdir(path);
#else
  return ::mkdir(path, 0777);
#endif
}

// Standard input and output carry bytes: on Windows they are switched out of
// text mode, which would turn "\n" into "\r\n" and end the input at a 0x1A
// byte.
inline void UseBinaryStandardStreams() noexcept {
#ifdef _WIN32
  _setmode(0, O_BINARY);
  _setmode(1, O_BINARY);
#endif
}

}  // namespace kavrel::cli

#endif  // KAVREL_CLI_PLATFORM_HPP
