// Placeholder: POSTNET is built separately.
#include "kavrel/postnet.hpp"

namespace kavrel {

std::optional<std::size_t> PostNetScratchUnits(std::size_t n) noexcept { return CheckedLinear(1, n, 4); }
void EncodePostNet(std::string_view, GlyphSink&) noexcept {}
std::string PostNet(std::string_view) { return {}; }

}  // namespace kavrel
