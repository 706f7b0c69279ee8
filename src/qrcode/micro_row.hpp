// SPDX-License-Identifier: Apache-2.0
// The row of Micro QR in the table of symbologies: its matrix encoder (the
// table's EncodeMatrixRow<> makes the glyph string of "Kavrel Matrix", with
// a quiet zone of 2 modules, and its bound). It reads QR Code's options: the
// level, the symbol (qr_version 1 to 4 for M1 to M4), boost_ecc and the mask
// (0 to 3); GS1 and the Digital Link URI are refused with the reason.
#ifndef KAVREL_QRCODE_MICRO_ROW_HPP
#define KAVREL_QRCODE_MICRO_ROW_HPP

#include <string_view>

#include "kavrel/encoding.hpp"
#include "kavrel/matrix.hpp"

namespace kavrel::qr {

// The module grid, without the quiet zone; a refused text leaves `out`
// empty and says why in the report (when there is one).
void EncodeMicroMatrixRow(std::string_view text, const EncodeOptions& options, Matrix& out, EncodeReport* report);

}  // namespace kavrel::qr

#endif  // KAVREL_QRCODE_MICRO_ROW_HPP
