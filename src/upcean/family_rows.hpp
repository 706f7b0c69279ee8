// SPDX-License-Identifier: Apache-2.0
// The rows of ITF-14, the EAN-2 and EAN-5 add-ons, ISBN and ISSN in the table
// of symbologies: their encoders with the reason of a refusal, and the
// add-on that UPC-A, UPC-E, EAN-13, ISBN and ISSN append when the options ask
// for one. Each refuses a text it cannot draw whole, so none has notices.
#ifndef KAVREL_UPCEAN_FAMILY_ROWS_HPP
#define KAVREL_UPCEAN_FAMILY_ROWS_HPP

#include <cstddef>
#include <optional>
#include <string_view>

#include "kavrel/encoding.hpp"
#include "kavrel/glyph_sink.hpp"

namespace kavrel::upcean {

// 16 glyphs for any text: ITF-14 draws start, seven pairs and stop; ISBN and
// ISSN the 15 of an EAN-13, EAN-5 11, EAN-2 5.
std::optional<std::size_t> FamilyMaxGlyphs(std::size_t n) noexcept;

// The most glyphs an add-on appends: EAN-5's 11.
inline constexpr std::size_t kAddOnMaxGlyphs = 11;

void EncodeItf14Row(std::string_view text, const EncodeOptions& options, GlyphSink& out, EncodeReport* report);
void EncodeEan2Row(std::string_view text, const EncodeOptions& options, GlyphSink& out, EncodeReport* report);
void EncodeEan5Row(std::string_view text, const EncodeOptions& options, GlyphSink& out, EncodeReport* report);
void EncodeIsbnRow(std::string_view text, const EncodeOptions& options, GlyphSink& out, EncodeReport* report);
void EncodeIssnRow(std::string_view text, const EncodeOptions& options, GlyphSink& out, EncodeReport* report);

// False, with the refusal, when the options ask for an add-on that is not 2
// or 5 digits; checked before the main symbol is written.
bool AddOnAccepted(const EncodeOptions& options, EncodeReport* report);
// Appends the add-on the options ask for (accepted) after the main symbol,
// which begins at `start` in the sink; the report says where it begins.
void AppendAddOn(const EncodeOptions& options, GlyphSink& out, std::size_t start, EncodeReport* report) noexcept;

}  // namespace kavrel::upcean

#endif  // KAVREL_UPCEAN_FAMILY_ROWS_HPP
