// SPDX-License-Identifier: Apache-2.0
// The tool's gs1-dl command: GS1 Digital Link URIs of element strings, and
// back. (QR Code itself is a row of the table of symbologies.)
#include "cli/qr_commands.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "cli/commands.hpp"
#include "cli/escapes.hpp"
#include "cli/io.hpp"
#include "cli/platform.hpp"
#include "cli/run.hpp"
#include "kavrel/digital_link.hpp"
#include "kavrel/qrcode.hpp"
#include "qrcode/qrcode_row.hpp"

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
  // The buffer lives outside the lambda, so it is reused from text to text; `text` may point into
  // it, so `each` must be done with its view before the next call.
  const auto one = [&](std::string_view text, std::size_t line) {
    if (o.escapes) {
      if (!Unescape(text, unescaped)) {
        std::fprintf(stderr, "kavrel %s: line %zu: a bad escape\n", command, line);
        // A refused text still gets its line of output, so that output line N keeps answering
        // input line N.
        out.Put('\n');
        return false;
      }
      text = unescaped;
      // An escape can put a zero byte into the text, which ends it there: `ab\x00cd` is passed on
      // as `ab`.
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
    // An empty line is answered with an empty line and leaves the status alone; an empty TEXT
    // argument, by contrast, does reach `each`.
    if (text->empty()) {
      out.Put('\n');
      continue;
    }
    // A refused line does not end the batch: the later lines still run, and the refusal is kept
    // for the exit status.
    if (!one(*text, line)) status = kRefused;
  }
  const int error = reader.error();
  // Descriptor 0 is standard input, which this function did not open and leaves open.
  if (fd > 0) ::close(fd);
  if (error != 0) {
    std::fprintf(stderr, "kavrel %s: cannot read the input: %s\n", command, std::strerror(error));
    return kIoError;
  }
  return status;
}

}  // namespace

void EncodeQrSeries(std::string_view text, int count, const EncodeOptions& eo, Encoding& out) {
  std::vector<Matrix> series;
  qr::EncodeSeriesMatrixRow(text, eo, count, series, &out.report);
  if (out.report.refused() || series.empty()) return;
  // Each symbol's glyphs, and a line feed and an empty line between two.
  std::optional<std::size_t> bound = 2 * (series.size() - 1);
  // The bound starts with the separators alone, 4 bytes for three symbols, and grows by the glyphs
  // of each symbol. Once a layout or a sum fails it is empty, and stays so for the rest of the
  // loop.
  for (const Matrix& m : series) {
    const std::optional<MatrixGlyphLayout> l = LayOutMatrixGlyphs(m.width(), m.height(), kQrQuiet, eo.line_break);
    bound = l && bound ? CheckedLinear(1, *bound, l->glyphs) : std::nullopt;
  }
  IntoBuffer(out, bound, [&](GlyphSink& s) {
    for (std::size_t i = 0; i < series.size(); ++i) {
      if (i > 0) s.Put("\n\n");
      WriteMatrixGlyphs(series[i], kQrQuiet, eo.line_break, s);
    }
  });
  // Moved only now, because the glyph writer above still reads the matrices in `series`. The early
  // return has made sure that there is a first one.
  out.matrix = std::move(series[0]);
  // A series of one symbol leaves `more` empty. The order is kept, since Draw numbers the picture
  // files by it.
  out.more.assign(std::make_move_iterator(series.begin() + 1), std::make_move_iterator(series.end()));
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
