// SPDX-License-Identifier: Apache-2.0
// The C++ interface of Kavrel: every encoder as a pure function from the
// input text (bytes) to the glyph string (bytes), with named options; the
// table of symbologies (symbology.hpp), whose rows also say why a text was
// refused and what was done to it; and what each glyph draws (pattern.hpp).
// No BSTR, 16-bit option or scratch size appears here: those are the exports'.
#ifndef KAVREL_KAVREL_HPP
#define KAVREL_KAVREL_HPP

#include "kavrel/codabar.hpp"
#include "kavrel/code128.hpp"
#include "kavrel/code39.hpp"
#include "kavrel/datamatrix.hpp"
#include "kavrel/ean_family.hpp"
#include "kavrel/glyph_sink.hpp"
#include "kavrel/gs1.hpp"
#include "kavrel/imb.hpp"
#include "kavrel/inter25.hpp"
#include "kavrel/pattern.hpp"
#include "kavrel/postnet.hpp"
#include "kavrel/qrcode.hpp"
#include "kavrel/symbology.hpp"
#include "kavrel/upcean.hpp"

#endif  // KAVREL_KAVREL_HPP
