// Placeholder: Codabar is built separately.
#include "kavrel/codabar.hpp"

namespace kavrel {

std::optional<std::size_t> CodabarScratchUnits(std::size_t n) noexcept { return CheckedLinear(1, n, 4); }
void EncodeCodabar(std::string_view, GlyphSink&) noexcept {}
std::string Codabar(std::string_view) { return {}; }

}  // namespace kavrel
