// SPDX-License-Identifier: Apache-2.0
// QR Code (ISO/IEC 18004): a text in, the grid of modules of its symbol out.
//
// The encoder is a pure function: it chooses the character set (ISO/IEC 8859-1
// without an ECI where the text allows, Shift JIS for Kanji, else UTF-8 under
// ECI 26), splits the text into numeric, alphanumeric, byte and Kanji
// segments for the fewest bits, takes the smallest version that holds them
// at the error-correction level, adds the Reed-Solomon codewords, places
// everything in the grid and applies the mask with the lowest penalty.
#ifndef KAVREL_QRCODE_HPP
#define KAVREL_QRCODE_HPP

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "kavrel/glyph_sink.hpp"
#include "kavrel/matrix.hpp"

namespace kavrel {

// The four error-correction levels, in the order of their strength.
enum class QrLevel : std::uint8_t { kL, kM, kQ, kH };

enum class QrMode : std::uint8_t { kNumeric, kAlphanumeric, kByte, kKanji };

// How the text's bytes are read.
enum class QrCharset : std::uint8_t {
  kAuto,   // UTF-8 text: Latin-1 without an ECI where every character allows,
           // else Shift JIS (Kanji mode) where every character allows, else
           // UTF-8 under ECI 26; a text that is no UTF-8 goes as its bytes
  kUtf8,   // the bytes as they are, under ECI 26 when any is not ASCII
  kBytes,  // the bytes as they are, without an ECI
};

// Structured Append: this symbol is number `index` (0 to 15) of `count`
// (2 to 16) symbols that together hold one message, whose bytes XOR to
// `parity` (QrParity of the whole message).
struct QrAppend {
  int index = 0;
  int count = 2;
  std::uint8_t parity = 0;
};

struct QrOptions {
  QrLevel level = QrLevel::kM;
  int version = 0;         // 0: the smallest that holds the data; else 1 to 40
  bool boost_ecc = false;  // raise the level as far as the version still holds the data
  int mask = -1;           // -1: the mask of the lowest penalty; else 0 to 7
  bool gs1 = false;        // GS1 QR: the text is element strings "(01)...(10)...", FNC1 in first position
  QrCharset charset = QrCharset::kAuto;
  std::optional<QrAppend> append{};
};

enum class QrRefusal : std::uint8_t {
  kNone,
  kNoData,   // the text is empty
  kTooLong,  // more data than the version (or version 40) holds at the level
  kOption,   // a version, mask or Structured Append field out of range
  kGs1,      // a GS1 text that breaks the GS1 rules (the reason says which)
  kCharset,  // Micro QR: characters the symbol's modes cannot take, or a text that needs an ECI
};

// One segment of the data: `length` characters in `mode` from byte `begin`
// of the encoded bytes (Latin-1, Shift JIS or UTF-8).
struct QrSegment {
  QrMode mode = QrMode::kByte;
  std::size_t begin = 0;
  std::size_t length = 0;  // characters: digits, alphanumeric characters, bytes or Kanji
  friend bool operator==(const QrSegment&, const QrSegment&) = default;
};

struct QrSymbol {
  Matrix matrix;    // version * 4 + 17 modules square (Micro QR: version * 2 + 9), without the quiet zone; empty when
                    // refused
  int version = 0;  // Micro QR: 1 to 4 for M1 to M4
  bool micro = false;  // a Micro QR symbol
  QrLevel level = QrLevel::kM;
  int mask = 0;
  int eci = 0;                // 0: none; 26 for UTF-8
  std::size_t data_bits = 0;  // the bit stream before the terminator and the padding
  std::vector<QrSegment> segments;
  std::vector<std::uint8_t> data;       // the data codewords with their padding, before interleaving
  std::vector<std::uint8_t> codewords;  // data and error correction, interleaved as placed
  std::array<unsigned, 8> penalties{};  // the penalty of each mask (only the forced one with `mask`)
  QrRefusal refusal = QrRefusal::kNone;
  std::string reason;  // the refusal in words; empty when accepted
  bool ok() const noexcept { return refusal == QrRefusal::kNone; }
};

// The QR Code symbol of `text`. May throw std::bad_alloc.
QrSymbol EncodeQr(std::string_view text, const QrOptions& options = {});

// The most symbols a Structured Append series holds.
inline constexpr int kQrMaxAppend = 16;

// Structured Append (ISO/IEC 18004): the text split over up to 16 symbols
// that a reader joins again, each with the header of its place, the count
// and the parity of the whole message (its bytes as encoded). `count` 0: the
// fewest symbols that hold the text, or one symbol without the header when
// it fits one; 2 to 16: exactly that many. The character set is chosen for
// the whole text (every symbol repeats its ECI), the parts are cut between
// characters, about equal where they all fit, and each is planned for the
// fewest bits on its own; every symbol takes the options' level, version
// (0: each the smallest that holds its part; else each of that version),
// boost and mask. GS1 QR is one symbol. A refusal is one refused symbol. May
// throw std::bad_alloc.
std::vector<QrSymbol> EncodeQrStructuredAppend(std::string_view text, const QrOptions& options = {}, int count = 0);

// The penalty of a finished symbol by the mask evaluation rules of
// ISO/IEC 18004 (7.8.3): runs of five or more modules of one colour, 2x2
// blocks, 1:1:3:1:1 finder-like patterns with four light modules on one side
// (the quiet zone counts as light), and the share of dark modules.
unsigned QrPenalty(const Matrix& symbol);

// The Structured Append parity of a message: all its bytes XORed.
std::uint8_t QrParity(std::string_view message) noexcept;

// "L", "M", "Q" or "H".
char QrLevelLetter(QrLevel level) noexcept;

// The capacities: data codewords of a version (1 to 40) at a level, and the
// side of its symbol in modules.
int QrDataCodewords(int version, QrLevel level) noexcept;
constexpr int QrSize(int version) noexcept { return version * 4 + 17; }

// The quiet zone of QR Code: 4 modules on every side.
inline constexpr int kQrQuiet = 4;

// The glyph string of the symbol for the font "Kavrel Matrix" (its quiet
// zone included, lines joined by CR LF), as the exports give it: the symbol
// of `text` at `level` (0 L, 1 M, 2 Q, 3 H), every other choice automatic.
// A refused text, or a level out of range, writes nothing. At most
// kQrMaxGlyphs glyphs.
void EncodeQrCode(std::string_view text, int level, GlyphSink& out);
std::string QrCode(std::string_view text, int level);

// The same for the GS1 Digital Link URI of element strings at GS1's
// resolver (kavrel/digital_link.hpp), at level M.
void EncodeGs1DigitalLinkQr(std::string_view element_strings, GlyphSink& out);
std::string Gs1DigitalLinkQr(std::string_view element_strings);
// At the brand's domain (ToDigitalLink's); an empty one is GS1's resolver.
void EncodeGs1DigitalLinkQr(std::string_view element_strings, std::string_view domain, GlyphSink& out);
std::string Gs1DigitalLinkQr(std::string_view element_strings, std::string_view domain);

// The glyph string of a version-40 symbol: 47 lines of 185 glyphs and 46
// CR LF.
inline constexpr std::size_t kQrMaxGlyphs = 47 * 185 + 46 * 2;

// ------------------------------------------------------------------ Micro QR
//
// Micro QR (ISO/IEC 18004, symbols M1 to M4): one finder pattern, timing
// along the top and left edges, 11 to 17 modules square. M1 holds digits
// only and detects errors without correcting them, M2 adds alphanumeric
// mode and level M, M3 byte and Kanji modes, M4 level Q. The same planner
// chooses the segments, with Micro QR's shorter headers. There is no ECI,
// no FNC1 and no Structured Append in Micro QR.

struct MicroQrOptions {
  // M by default, as for QR Code, so that every symbol corrects errors: M
  // admits M2 to M4, Q only M4, L every symbol and M1 (which only detects
  // errors); H no symbol.
  QrLevel level = QrLevel::kM;
  int version = 0;                       // 0: the smallest that holds the data; else 1 to 4 for M1 to M4
  bool boost_ecc = false;                // raise the level as far as the symbol still holds the data
  int mask = -1;                         // -1: the mask of the best evaluation; else 0 to 3
  QrCharset charset = QrCharset::kAuto;  // as for QR Code, but a text that needs ECI 26 is refused
  bool gs1 = false;                      // refused: Micro QR has no FNC1
  std::optional<QrAppend> append{};      // refused: Micro QR has no Structured Append
};

// The Micro QR symbol of `text`: `version` 1 to 4 for M1 to M4, `level` L
// for M1 (which corrects nothing), `penalties` the evaluation of each of
// the four masks (the highest wins; only the forced one with `mask`). May
// throw std::bad_alloc.
QrSymbol EncodeMicroQr(std::string_view text, const MicroQrOptions& options = {});

// The evaluation of a Micro QR mask (ISO/IEC 18004, 7.8.3.2): the dark
// modules of the right edge and of the bottom edge, the timing pattern's
// ends left out, the smaller sum times 16 plus the larger.
unsigned MicroQrEvaluation(const Matrix& symbol);

// The data bits M1 to M4 hold at a level, 0 where the symbol lacks the level.
int MicroQrDataBits(int version, QrLevel level) noexcept;
constexpr int MicroQrSize(int version) noexcept { return version * 2 + 9; }

// The quiet zone of Micro QR: 2 modules on every side.
inline constexpr int kMicroQrQuiet = 2;

// The glyph string of the Micro QR symbol of `text` for "Kavrel Matrix" at
// `level` (0 L, 1 M, 2 Q), the smallest symbol, as the exports give it; for
// a refused text, or a level out of range, nothing, with the sink marked
// overflowed (the export returns null); for the empty text nothing.
void EncodeMicroQrCode(std::string_view text, int level, GlyphSink& out);
std::string MicroQrCode(std::string_view text, int level);

// The glyph string of an M4 symbol: 6 lines of 21 glyphs and 5 CR LF.
inline constexpr std::size_t kMicroQrMaxGlyphs = 6 * 21 + 5 * 2;

}  // namespace kavrel

#endif  // KAVREL_QRCODE_HPP
