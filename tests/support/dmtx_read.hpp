// SPDX-License-Identifier: Apache-2.0
// libdmtx reading a grey picture (rows top down) back: the bytes of the
// first Data Matrix symbol it finds within `timeout_ms`, or nothing.
#ifndef KAVREL_TESTS_SUPPORT_DMTX_READ_HPP
#define KAVREL_TESTS_SUPPORT_DMTX_READ_HPP

#include <dmtx.h>

#include <optional>
#include <string>
#include <vector>

#include "kavrel/render.hpp"

namespace kavrel::testing {

inline std::optional<std::string> DmtxRead(const render::Bitmap& b, int timeout_ms) {
  std::vector<unsigned char> pixels(b.pixels.begin(), b.pixels.end());
  DmtxImage* img = dmtxImageCreate(pixels.data(), static_cast<int>(b.width), static_cast<int>(b.height), DmtxPack8bppK);
  dmtxImageSetProp(img, DmtxPropImageFlip, DmtxFlipNone);
  DmtxDecode* dec = dmtxDecodeCreate(img, 1);
  std::optional<std::string> out;
  DmtxTime timeout = dmtxTimeAdd(dmtxTimeNow(), timeout_ms);
  if (DmtxRegion* reg = dmtxRegionFindNext(dec, &timeout)) {
    if (DmtxMessage* msg = dmtxDecodeMatrixRegion(dec, reg, DmtxUndefined)) {
      out = std::string(reinterpret_cast<const char*>(msg->output), static_cast<std::size_t>(msg->outputIdx));
      dmtxMessageDestroy(&msg);
    }
    dmtxRegionDestroy(&reg);
  }
  dmtxDecodeDestroy(&dec);
  dmtxImageDestroy(&img);
  return out;
}

}  // namespace kavrel::testing

#endif  // KAVREL_TESTS_SUPPORT_DMTX_READ_HPP
