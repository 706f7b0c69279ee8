// SPDX-License-Identifier: Apache-2.0
// Collecting the notices of an encoding, for the rows' encoders: vocabulary
// that needs no encoder (scripts/check_layers.py), though it stands here.
#ifndef KAVREL_SYMBOLOGY_NOTICES_HPP
#define KAVREL_SYMBOLOGY_NOTICES_HPP

#include <array>
#include <cstddef>
#include <vector>

#include "kavrel/encoding.hpp"

namespace kavrel::notices {

// Characters of one kind of notice: the first position, how many, and each
// distinct character once. Adds a notice only when there was a character.
class CharacterNotice {
 public:
  explicit CharacterNotice(NoticeKind kind) noexcept { notice_.kind = kind; }
  void Add(std::size_t position, char ch) {
    if (notice_.count++ == 0) notice_.position = position;
    const auto c = static_cast<unsigned char>(ch);
    if (!seen_[c]) {
      seen_[c] = true;
      notice_.characters += ch;
    }
  }
  std::size_t count() const noexcept { return notice_.count; }
  void AppendTo(std::vector<Notice>& notices) {
    if (notice_.count != 0) notices.push_back(std::move(notice_));
  }

 private:
  Notice notice_{};
  std::array<bool, 256> seen_{};
};

inline void NoData(std::vector<Notice>& notices) { notices.push_back(Notice{.kind = NoticeKind::kNoData}); }

}  // namespace kavrel::notices

#endif  // KAVREL_SYMBOLOGY_NOTICES_HPP
