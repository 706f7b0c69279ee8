// Placeholder: the UPC/EAN encoders are built separately.
#include "kavrel/upcean.hpp"

namespace kavrel {

std::optional<std::size_t> UpcEanScratchUnits(std::size_t n) noexcept { return CheckedLinear(1, n, 4); }
void EncodeUpcA(std::string_view, GlyphSink&) noexcept {}
void EncodeUpcE(std::string_view, GlyphSink&) noexcept {}
void EncodeEan13(std::string_view, GlyphSink&) noexcept {}
void EncodeEan8(std::string_view, GlyphSink&) noexcept {}
std::string UpcA(std::string_view) { return {}; }
std::string UpcE(std::string_view) { return {}; }
std::string Ean13(std::string_view) { return {}; }
std::string Ean8(std::string_view) { return {}; }

}  // namespace kavrel
