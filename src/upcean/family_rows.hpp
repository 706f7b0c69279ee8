// The rows of ITF-14, the EAN-2 and EAN-5 add-ons and ISBN in the table of
// symbologies: their encoders with the reason of a refusal. Each refuses a
// text it cannot draw whole, so none has notices.
#ifndef KAVREL_UPCEAN_FAMILY_ROWS_HPP
#define KAVREL_UPCEAN_FAMILY_ROWS_HPP

#include <cstddef>
#include <optional>
#include <string_view>

#include "kavrel/symbology.hpp"

namespace kavrel::upcean {

// 16 glyphs for any text: ITF-14 draws start, seven pairs and stop; ISBN the
// 15 of an EAN-13, EAN-5 11, EAN-2 5.
std::optional<std::size_t> FamilyMaxGlyphs(std::size_t n) noexcept;

void EncodeItf14Row(std::string_view text, const EncodeOptions& options, GlyphSink& out, EncodeReport& report);
void EncodeEan2Row(std::string_view text, const EncodeOptions& options, GlyphSink& out, EncodeReport& report);
void EncodeEan5Row(std::string_view text, const EncodeOptions& options, GlyphSink& out, EncodeReport& report);
void EncodeIsbnRow(std::string_view text, const EncodeOptions& options, GlyphSink& out, EncodeReport& report);

}  // namespace kavrel::upcean

#endif  // KAVREL_UPCEAN_FAMILY_ROWS_HPP
