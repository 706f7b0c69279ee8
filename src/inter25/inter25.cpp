// Placeholder: Interleaved 2 of 5 is built separately.
#include "kavrel/inter25.hpp"

namespace kavrel {

std::optional<std::size_t> Inter25ScratchUnits(std::size_t n) noexcept { return CheckedLinear(1, n, 4); }
void EncodeInter25(std::string_view, std::int16_t, GlyphSink&) noexcept {}
std::string Inter25(std::string_view, std::int16_t) { return {}; }

}  // namespace kavrel
