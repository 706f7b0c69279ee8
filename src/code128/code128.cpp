// Placeholder: the Code 128 table, planner, encoder and probe are built separately.
#include "kavrel/code128.hpp"

namespace kavrel {

std::optional<std::size_t> Code128ScratchUnits(std::size_t n) noexcept { return CheckedLinear(3, n, 40); }
void EncodeCode128(std::string_view, GlyphSink&) {}
std::string Code128(std::string_view) { return {}; }
std::optional<std::size_t> C128TestScratchUnits(std::size_t n) noexcept { return CheckedLinear(3, n, 40); }
void EncodeC128Test(std::string_view, GlyphSink&) noexcept {}
std::string C128Test(std::string_view) { return {}; }

}  // namespace kavrel
