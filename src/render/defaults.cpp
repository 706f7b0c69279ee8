// The quiet zones and bar heights each symbology is drawn with by default.
#include "kavrel/render.hpp"

namespace kavrel::render {

QuietZone DefaultQuietZone(Symbology symbology) noexcept {
  switch (symbology) {
    case Symbology::kCode39:
    case Symbology::kCode128:
    case Symbology::kInter25:
    case Symbology::kCodabar: return {10, 10};
    case Symbology::kPostNet: return {6, 6};  // 1/8 inch at one bar width of 0.02 inch
    case Symbology::kUpcA: return {9, 9};
    case Symbology::kUpcE: return {9, 7};
    case Symbology::kEan13: return {11, 7};
    case Symbology::kEan8: return {7, 7};
  }
  return {10, 10};
}

int DefaultHeight(Symbology symbology) noexcept {
  switch (symbology) {
    case Symbology::kPostNet: return 6;  // 0.125 inch full bars at 0.02 inch bars
    case Symbology::kUpcA:
    case Symbology::kUpcE:
    case Symbology::kEan13:
    case Symbology::kEan8: return 69;  // 22.85 mm at the nominal 0.33 mm module
    default: return 50;
  }
}

}  // namespace kavrel::render
