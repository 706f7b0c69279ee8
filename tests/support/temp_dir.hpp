// SPDX-License-Identifier: Apache-2.0
// A scratch folder for the files a test or benchmark writes, under the
// temporary directory the environment names (TMPDIR, else /tmp), never in the
// source tree or the folder the test runs in; and reading a file back.
#ifndef KAVREL_TESTS_SUPPORT_TEMP_DIR_HPP
#define KAVREL_TESTS_SUPPORT_TEMP_DIR_HPP

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>
#include <vector>

namespace kavrel::testing {

// A new folder named `prefix` and six random characters, removed with all it
// holds when the object ends. path() is "" when the folder could not be made.
class TempDir {
 public:
  explicit TempDir(const std::string& prefix) {
    std::error_code ec;
    const std::filesystem::path base = std::filesystem::temp_directory_path(ec);
    if (ec) return;
    const std::string pattern = (base / (prefix + "-XXXXXX")).string();
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    if (mkdtemp(name.data()) != nullptr) path_ = name.data();
  }
  ~TempDir() {
    std::error_code ec;  // what cannot be removed stays; a test never ends on it
    if (!path_.empty()) std::filesystem::remove_all(path_, ec);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::string& path() const { return path_; }
  // The path of `name` in the folder.
  std::string Path(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

// The bytes of a file; "" when it cannot be read.
inline std::string ReadFile(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(f), {});
}

}  // namespace kavrel::testing

#endif  // KAVREL_TESTS_SUPPORT_TEMP_DIR_HPP
