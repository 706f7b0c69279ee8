// SPDX-License-Identifier: Apache-2.0
// The Code 128 row's encoder: the glyph string and what a caller should know
// of it, read from the text and the glyphs, never from the planner's inside.
#include <string>

#include "code128/code128_row.hpp"
#include "code128/code128_table.hpp"
#include "code128/encode.hpp"
#include "kavrel/code128.hpp"

namespace kavrel::code128 {

namespace {

constexpr char kSlash = '/';

// Whether a ready-made plan draws a data character: a byte outside the
// control pairs, or a control pair that names a data symbol (values 0 to 95).
bool PlanHoldsData(std::string_view plan) noexcept {
  for (std::size_t p = 0; p < plan.size();) {
    if (plan[p] == kSlash && p + 1 < plan.size()) {
      const auto v = static_cast<signed char>(plan[p + 1]);
      if (v >= 0 && v < 96) return true;
      p += 2;
    } else {
      return true;
    }
  }
  return false;
}

bool IsStart(std::int32_t v) noexcept { return v == kStartA || v == kStartB || v == kStartC; }

}  // namespace

void EncodeRow(std::string_view text, const EncodeOptions& options, GlyphSink& out, EncodeReport* report) {
  if (report != nullptr) report->Clear();
  if (const std::size_t zero = text.find('\0'); zero != std::string_view::npos) {
    if (report != nullptr)
      report->refusal = "a zero byte (at " + std::to_string(zero) + "), which Code 128 does not take";
    return;
  }
  const std::size_t first = out.size();
  const bool plan = options.plan && !text.empty() && text[0] == kSlash;
  if (plan) {
    EncodeWithoutZero(text, out);
  } else {
    EncodeDataWithoutZero(text, out);
  }
  if (report == nullptr) return;  // the exports' path: no notices, nothing allocated
  if (plan && !(text.size() >= 2 && IsStart(static_cast<signed char>(text[1]))))
    report->notices.push_back(Notice{.kind = NoticeKind::kNoStart});
  // Every symbol and every error triple is three glyphs; the stop pattern four.
  const std::string_view glyphs = out.view().substr(first);
  Notice triples{.kind = NoticeKind::kErrorTriple};
  for (std::size_t i = 0; i + 3 + kStopPattern.size() <= glyphs.size(); i += 3) {
    const std::string_view t = glyphs.substr(i, 3);
    if (t[0] != '?' || t[2] != '?' || std::string_view("abcv").find(t[1]) == std::string_view::npos) continue;
    if (triples.count++ == 0) triples.position = i;
    if (triples.characters.find(t[1]) == std::string::npos) triples.characters += t[1];
  }
  if (triples.count != 0) report->notices.push_back(std::move(triples));
  if (plan ? !PlanHoldsData(text) : text.empty()) report->notices.push_back(Notice{.kind = NoticeKind::kNoData});
}

void EncodeProbeCommand(std::string_view text, const EncodeOptions&, GlyphSink& out, EncodeReport* report) {
  if (report != nullptr) report->Clear();
  EncodeC128Test(text, out);
}

std::optional<std::size_t> ProbeMaxGlyphs(std::size_t) noexcept { return kC128TestMaxGlyphs; }

}  // namespace kavrel::code128
