// SPDX-License-Identifier: Apache-2.0
// zint, an independent encoder, as the QR Code and Micro QR tests call it:
// its symbol of a text as a Matrix.
#ifndef KAVREL_TESTS_QRCODE_ZINT_MATRIX_HPP
#define KAVREL_TESTS_QRCODE_ZINT_MATRIX_HPP

#include <zint.h>

#include <algorithm>
#include <memory>
#include <string>

#include "kavrel/matrix.hpp"

namespace kavrel::testing {

struct ZintOptions {
  int level = 2;  // QR Code: 1 L .. 4 H; Micro QR: 1 L .. 3 Q
  int version = 0;
  int mask = -1;
  int input_mode = UNICODE_MODE;
  int append_index = 0;  // Structured Append: from 1; 0: none
  int append_count = 0;
  int append_parity = 0;  // QR Code's ID of a series is its parity, 0 to 255
};

// zint's symbol (BARCODE_QRCODE, BARCODE_MICROQR) of the text, or an empty
// matrix where zint refuses it.
inline Matrix ZintMatrix(int symbology, const std::string& text, const ZintOptions& o) {
  struct Deleter {
    void operator()(zint_symbol* s) const { ZBarcode_Delete(s); }
  };
  std::unique_ptr<zint_symbol, Deleter> s(ZBarcode_Create());
  s->symbology = symbology;
  s->option_1 = o.level;
  s->option_2 = o.version;
  if (o.mask >= 0) s->option_3 = (o.mask + 1) << 8;
  s->input_mode = o.input_mode;
  if (o.append_count > 0) {
    s->structapp.index = o.append_index;
    s->structapp.count = o.append_count;
    const std::string id = std::to_string(o.append_parity);
    std::copy(id.begin(), id.end(), s->structapp.id);
  }
  if (ZBarcode_Encode(s.get(), reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(text.size())) >=
      ZINT_ERROR)
    return {};
  Matrix m(static_cast<std::size_t>(s->width), static_cast<std::size_t>(s->rows));
  for (int y = 0; y < s->rows; ++y)
    for (int x = 0; x < s->width; ++x)
      if (s->encoded_data[y][x / 8] & (1 << (x % 8)))
        m.set(static_cast<std::size_t>(x), static_cast<std::size_t>(y), true);
  return m;
}

}  // namespace kavrel::testing

#endif  // KAVREL_TESTS_QRCODE_ZINT_MATRIX_HPP
