// The C++ interface of Kavrel: every encoder as a pure function from the
// input text (bytes) to the glyph string (bytes). No BSTR appears here.
#ifndef KAVREL_KAVREL_HPP
#define KAVREL_KAVREL_HPP

#include "kavrel/codabar.hpp"
#include "kavrel/code128.hpp"
#include "kavrel/code39.hpp"
#include "kavrel/ean_family.hpp"
#include "kavrel/glyph_sink.hpp"
#include "kavrel/gs1.hpp"
#include "kavrel/inter25.hpp"
#include "kavrel/pattern.hpp"
#include "kavrel/postnet.hpp"
#include "kavrel/symbology.hpp"
#include "kavrel/upcean.hpp"

#endif  // KAVREL_KAVREL_HPP
