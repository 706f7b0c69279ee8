// SPDX-License-Identifier: Apache-2.0
#include "qrcode/micro_row.hpp"

#include <string>

#include "kavrel/qrcode.hpp"

namespace kavrel::qr {

// The descriptor's row instantiates EncodeMatrixRow<..., 2> and
// MatrixRowMaxGlyphs<17, 17, 2>: Micro QR's quiet zone and M4's side.
static_assert(kMicroQrQuiet == 2 && MicroQrSize(4) == 17);

// The refusal is written only when the text is refused. The report is not cleared here, so after a
// success it still holds whatever it held before.
void EncodeMicroMatrixRow(std::string_view text, const EncodeOptions& options, Matrix& out, EncodeReport* report) {
  out = Matrix();
  const auto refuse = [&](std::string reason) {
    if (report != nullptr) report->refusal = std::move(reason);
  };
  if (options.digital_link) {
    refuse("Micro QR holds 35 characters at most, too few for a GS1 Digital Link URI: use qrcode --gs1-dl");
    return;
  }
  // Level 3 passes on purpose: EncodeMicroQr refuses it with its own reason, which names level H.
  // A negative level must stop here, since that function tests the upper end only.
  if (options.qr_level < 0 || options.qr_level > 3) {
    refuse("the error-correction level is 0 to 2 (L, M, Q)");
    return;
  }
  // EncodeMicroQr checks the version, mask and GS1 flag itself, and version 0 tries M1 to M4 in
  // turn.
  QrSymbol s = EncodeMicroQr(text, {.level = static_cast<QrLevel>(options.qr_level),
                                    .version = options.qr_version,
                                    .boost_ecc = options.boost_ecc,
                                    .mask = options.qr_mask,
                                    .gs1 = options.gs1});
  if (!s.ok()) {
    refuse(std::move(s.reason));
    return;
  }
  out = std::move(s.matrix);
}

}  // namespace kavrel::qr
