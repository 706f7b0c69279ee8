// SPDX-License-Identifier: Apache-2.0
// The tool's qrcode and gs1-dl commands: QR Code symbols as glyph strings of
// the font Kavrel Matrix (and pictures), and GS1 Digital Link URIs.
#include "cli/qr_commands.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "cli/escapes.hpp"
#include "cli/io.hpp"
#include "cli/platform.hpp"
#include "cli/run.hpp"
#include "kavrel/digital_link.hpp"
#include "kavrel/qrcode.hpp"
#include "kavrel/render.hpp"

#ifndef O_BINARY
#define O_BINARY 0
#endif

namespace kavrel::cli {

namespace {

// Calls `each(text, line)` for the TEXT, or for every line of --input or of
// standard input (line counted from 1); the status of a read error.
template <class Each>
int ForEachText(const char* command, const Invocation& inv, Output& out, Each&& each) {
  const Options& o = inv.options;
  std::string unescaped;
  const auto one = [&](std::string_view text, std::size_t line) {
    if (o.escapes) {
      if (!Unescape(text, unescaped)) {
        std::fprintf(stderr, "kavrel %s: line %zu: a bad escape\n", command, line);
        out.Put('\n');
        return false;
      }
      text = unescaped;
      text = text.substr(0, text.find('\0'));
    }
    return each(text, line);
  };
  if (inv.text) return one(*inv.text, 1) ? kOk : kRefused;
  int fd = 0;
  if (o.input) {
    fd = ::open(o.input->c_str(), O_RDONLY | O_BINARY | O_CLOEXEC);
    if (fd < 0) {
      std::fprintf(stderr, "kavrel %s: cannot open %s: %s\n", command, o.input->c_str(), std::strerror(errno));
      return kIoError;
    }
  }
  LineReader reader(fd, &out);
  int status = kOk;
  std::size_t line = 0;
  while (const std::optional<std::string_view> text = reader.Next()) {
    ++line;
    if (text->empty()) {
      out.Put('\n');
      continue;
    }
    if (!one(*text, line)) status = kRefused;
  }
  const int error = reader.error();
  if (fd > 0) ::close(fd);
  if (error != 0) {
    std::fprintf(stderr, "kavrel %s: cannot read the input: %s\n", command, std::strerror(error));
    return kIoError;
  }
  return status;
}

bool ParseLevel(const std::optional<std::string>& text, QrLevel& level) {
  if (!text) return true;
  if (text->size() != 1) return false;
  const char c = static_cast<char>((*text)[0] & ~0x20);
  const std::string_view letters = "LMQH";
  const std::size_t at = letters.find(c);
  if (at == std::string_view::npos) return false;
  level = static_cast<QrLevel>(at);
  return true;
}

int Draw(const QrSymbol& s, const Options& o) {
  render::RenderOptions r;
  r.module_px = o.module_px;
  r.dpi = o.dpi;
  r.quiet = o.quiet >= 0 ? o.quiet : kQrQuiet;
  // The quiet zone is given: the symbology argument chooses no default here.
  constexpr Symbology kAny = Symbology::kCode128;
  for (const auto& [file, svg] : {std::pair{o.svg, true}, std::pair{o.png, false}}) {
    if (!file) continue;
    std::string bytes;
    try {
      if (svg) {
        bytes = render::RenderSvg(kAny, s.matrix, r);
      } else {
        const std::vector<std::uint8_t> png = render::EncodePng(render::RenderBitmap(kAny, s.matrix, r), r.dpi);
        bytes.assign(png.begin(), png.end());
      }
    } catch (const std::exception& e) {
      std::fprintf(stderr, "kavrel qrcode: cannot draw %s: %s\n", file->c_str(), e.what());
      return kRefused;
    }
    if (const std::optional<std::string> failed =
            WriteFileAtomically(*file, bytes, Temporary::kUnnamed, Flush::kUnflushed)) {
      std::fprintf(stderr, "kavrel qrcode: %s\n", failed->c_str());
      return kIoError;  // the picture asked for is not there
    }
  }
  return kOk;
}

}  // namespace

int RunQrCode(const Invocation& inv, Output& out) {
  const Options& o = inv.options;
  QrOptions q;
  if (!ParseLevel(o.qr_level, q.level)) {
    std::fprintf(stderr, "kavrel qrcode: --level takes L, M, Q or H\n");
    return kUsageError;
  }
  q.version = o.qr_version;
  q.boost_ecc = o.boost_ecc;
  q.mask = o.qr_mask;
  q.gs1 = o.gs1_qr;
  if (o.gs1_qr && o.gs1_dl) {
    std::fprintf(stderr,
                 "kavrel qrcode: --gs1 (FNC1 in first position) or --gs1-dl (the Digital Link URI), not both\n");
    return kUsageError;
  }
  if (o.domain && !o.gs1_dl) {
    std::fprintf(stderr, "kavrel qrcode: --domain goes with --gs1-dl\n");
    return kUsageError;
  }
  const bool drawing = o.svg || o.png;
  if (drawing && !inv.text) {
    std::fprintf(stderr, "kavrel qrcode: --svg and --png draw the symbol of one TEXT\n");
    return kUsageError;
  }
  int draw_status = kOk;
  const int status = ForEachText("qrcode", inv, out, [&](std::string_view text, std::size_t line) {
    std::string uri;
    if (o.gs1_dl) {
      const DigitalLink dl = ToDigitalLink(text, o.domain ? std::string_view(*o.domain) : kGs1Resolver);
      if (!dl.ok()) {
        std::fprintf(stderr, "kavrel qrcode: line %zu: %s\n", line, dl.reason.c_str());
        out.Put('\n');
        return false;
      }
      uri = dl.text;
      text = uri;
    }
    const QrSymbol s = EncodeQr(text, q);
    if (!s.ok()) {
      std::fprintf(stderr, "kavrel qrcode: line %zu: %s\n", line, s.reason.c_str());
      out.Put('\n');
      return false;
    }
    const std::string glyphs = MatrixGlyphs(s.matrix, kQrQuiet, LineBreak::kCrLf);
    out.Write(glyphs);
    out.Put('\n');
    if (!inv.text) out.Put('\n');  // a batch: an empty line after each symbol
    if (drawing) draw_status = Draw(s, o);
    return true;
  });
  return status != kOk ? status : draw_status;
}

int RunDigitalLink(const Invocation& inv, Output& out) {
  const Options& o = inv.options;
  return ForEachText("gs1-dl", inv, out, [&](std::string_view text, std::size_t line) {
    const bool uri = text.starts_with("http://") || text.starts_with("https://") || text.starts_with("HTTP");
    if (uri && o.domain) {
      std::fprintf(stderr, "kavrel gs1-dl: line %zu: --domain is for element strings, not for a URI\n", line);
      out.Put('\n');
      return false;
    }
    const DigitalLink dl =
        uri ? FromDigitalLink(text) : ToDigitalLink(text, o.domain ? std::string_view(*o.domain) : kGs1Resolver);
    if (!dl.ok()) {
      std::fprintf(stderr, "kavrel gs1-dl: line %zu: %s\n", line, dl.reason.c_str());
      out.Put('\n');
      return false;
    }
    out.Write(dl.text);
    out.Put('\n');
    return true;
  });
}

}  // namespace kavrel::cli
