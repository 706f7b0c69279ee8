// SPDX-License-Identifier: Apache-2.0
// The renderer of a build without a PNG writer (KAVREL_PNG=OFF, the
// WebAssembly build): bitmaps and SVG as everywhere, no PNG files.
#include <stdexcept>

#include "kavrel/render.hpp"

namespace kavrel::render {

std::vector<std::uint8_t> EncodePng(const Bitmap&, int) {
  throw std::runtime_error("this build of Kavrel writes no PNG (it was built without a PNG writer); SVG is available");
}

bool PngAvailable() noexcept { return false; }

}  // namespace kavrel::render
