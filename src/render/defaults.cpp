// SPDX-License-Identifier: Apache-2.0
// The quiet zones and bar heights each symbology is drawn with by default:
// those of its row.
#include "kavrel/render.hpp"
#include "kavrel/symbology.hpp"

namespace kavrel::render {

QuietZone DefaultQuietZone(Symbology symbology) noexcept { return RowOf(symbology).quiet; }

int DefaultHeight(Symbology symbology) noexcept { return RowOf(symbology).height; }

}  // namespace kavrel::render
