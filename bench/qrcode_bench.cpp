// SPDX-License-Identifier: Apache-2.0
// QR Code: the encoder and its matrix (segments, Reed-Solomon, placement and
// all eight masks scored) on three texts at level M, beside zint's
// ZBarcode_Encode and libqrencode's QRcode_encodeString on the same texts in
// the same run: a 20-character URL, a 300-character text and a text that
// needs version 40. Each peer makes its own grid of modules, as Kavrel does.
// Micro QR the same way, at level M, on 8 digits (M2) and a 13-byte URL (M4),
// beside zint's BARCODE_MICROQR and libqrencode's QRcode_encodeStringMQR.
#include <benchmark/benchmark.h>
#include <qrencode.h>
#include <zint.h>

#include <string>

#include "corpus.hpp"
#include "kavrel/qrcode.hpp"

namespace {

const std::string& Text(int which) {
  static const std::string kUrl = "https://kavrel.org/q";  // 20 characters
  static const std::string k300 = kavrel::bench::LabelText(300, 23);
  static const std::string k40 = kavrel::bench::LabelText(2300, 40);  // 40-M holds 2331 bytes
  return which == 0 ? kUrl : which == 1 ? k300 : k40;
}

void Kavrel(benchmark::State& state) {
  const std::string& t = Text(static_cast<int>(state.range(0)));
  int version = 0;
  for (auto _ : state) {
    kavrel::QrSymbol s = kavrel::EncodeQr(t);
    version = s.version;
    benchmark::DoNotOptimize(s.matrix.modules().data());
  }
  state.counters["version"] = version;
}

void Zint(benchmark::State& state) {
  const std::string& t = Text(static_cast<int>(state.range(0)));
  int version = 0;
  for (auto _ : state) {
    zint_symbol* s = ZBarcode_Create();
    s->symbology = BARCODE_QRCODE;
    s->option_1 = 2;  // M
    s->input_mode = UNICODE_MODE;
    benchmark::DoNotOptimize(
        ZBarcode_Encode(s, reinterpret_cast<const unsigned char*>(t.data()), static_cast<int>(t.size())));
    version = (s->width - 17) / 4;
    ZBarcode_Delete(s);
  }
  state.counters["version"] = version;
}

void Qrencode(benchmark::State& state) {
  const std::string& t = Text(static_cast<int>(state.range(0)));
  int version = 0;
  for (auto _ : state) {
    QRcode* q = QRcode_encodeString(t.c_str(), 0, QR_ECLEVEL_M, QR_MODE_8, 1);
    if (q != nullptr) version = q->version;
    benchmark::DoNotOptimize(q);
    QRcode_free(q);
  }
  state.counters["version"] = version;
}

const std::string& MicroText(int which) {
  static const std::string kDigits = "01234567";
  static const std::string kUrl = "https://ex.co";
  return which == 0 ? kDigits : kUrl;
}

void KavrelMicro(benchmark::State& state) {
  const std::string& t = MicroText(static_cast<int>(state.range(0)));
  int version = 0;
  for (auto _ : state) {
    kavrel::QrSymbol s = kavrel::EncodeMicroQr(t, {.level = kavrel::QrLevel::kM});
    version = s.version;
    benchmark::DoNotOptimize(s.matrix.modules().data());
  }
  state.counters["version"] = version;
}

void ZintMicro(benchmark::State& state) {
  const std::string& t = MicroText(static_cast<int>(state.range(0)));
  int version = 0;
  for (auto _ : state) {
    zint_symbol* s = ZBarcode_Create();
    s->symbology = BARCODE_MICROQR;
    s->option_1 = 2;  // M
    s->input_mode = UNICODE_MODE;
    benchmark::DoNotOptimize(
        ZBarcode_Encode(s, reinterpret_cast<const unsigned char*>(t.data()), static_cast<int>(t.size())));
    version = (s->width - 9) / 2;
    ZBarcode_Delete(s);
  }
  state.counters["version"] = version;
}

void QrencodeMicro(benchmark::State& state) {
  const std::string& t = MicroText(static_cast<int>(state.range(0)));
  int version = 0;
  for (auto _ : state) {
    // From M1 up, the smallest that holds the text.
    QRcode* q = QRcode_encodeStringMQR(t.c_str(), 1, QR_ECLEVEL_M, QR_MODE_8, 1);
    if (q != nullptr) version = q->version;
    benchmark::DoNotOptimize(q);
    QRcode_free(q);
  }
  state.counters["version"] = version;
}

}  // namespace

// 0: the URL, 1: 300 characters, 2: version 40.
BENCHMARK(Kavrel)->Arg(0)->Arg(1)->Arg(2);
BENCHMARK(Zint)->Arg(0)->Arg(1)->Arg(2);
BENCHMARK(Qrencode)->Arg(0)->Arg(1)->Arg(2);
// Micro QR, 0: 8 digits, 1: the 13-byte URL.
BENCHMARK(KavrelMicro)->Arg(0)->Arg(1);
BENCHMARK(ZintMicro)->Arg(0)->Arg(1);
BENCHMARK(QrencodeMicro)->Arg(0)->Arg(1);
BENCHMARK_MAIN();
