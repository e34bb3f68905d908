#include "Png.h"

#include <QColorSpace>

#include <emmintrin.h>
#include <zlib.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace {

constexpr std::size_t kPixelBytes = 3;
// libpng's IDAT chunks: its compression buffer's size.
constexpr uInt kChunkBytes = 8192;

void Put32(unsigned char* to, std::uint32_t value) {
  to[0] = static_cast<unsigned char>(value >> 24);
  to[1] = static_cast<unsigned char>(value >> 16);
  to[2] = static_cast<unsigned char>(value >> 8);
  to[3] = static_cast<unsigned char>(value);
}

void AppendChunk(QByteArray& file, const char* type, const unsigned char* data, std::size_t size) {
  unsigned char word[4];
  Put32(word, static_cast<std::uint32_t>(size));
  file.append(reinterpret_cast<const char*>(word), 4);
  const qsizetype start = file.size();
  file.append(type, 4);
  if (size > 0) file.append(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
  const uLong crc = crc32(0, reinterpret_cast<const Bytef*>(file.constData() + start),
                          static_cast<uInt>(size + 4));
  Put32(word, static_cast<std::uint32_t>(crc));
  file.append(reinterpret_cast<const char*>(word), 4);
}

// A filtered byte's distance from zero, read as a signed byte: v below
// 128, else 256 - v; in byte arithmetic the smaller of v and -v.
inline unsigned Cost(unsigned char v) { return v < 128 ? v : 256u - v; }

inline int Paeth(int a, int b, int c) {
  const int p = b - c;
  const int q = a - c;
  const int pa = p < 0 ? -p : p;
  const int pb = q < 0 ? -q : q;
  const int pc = (p + q) < 0 ? -(p + q) : p + q;
  return (pa <= pb && pa <= pc) ? a : (pb <= pc) ? b : c;
}

// The five filtered forms of one byte: a is the byte to its left in the
// row (0 for the first pixel), b the one above (0 in the first row), c the
// one above a.
struct TFiltered {
  unsigned char None, Sub, Up, Avg, Paeth;
};

inline TFiltered FilterByte(int x, int a, int b, int c) {
  return {static_cast<unsigned char>(x), static_cast<unsigned char>(x - a),
          static_cast<unsigned char>(x - b), static_cast<unsigned char>(x - (a + b) / 2),
          static_cast<unsigned char>(x - Paeth(a, b, c))};
}

// Sixteen bytes of each filter at once, from the row and the row above at
// offset i >= kPixelBytes.
struct TFiltered16 {
  __m128i Sub, Up, Avg, Paeth;
};

inline TFiltered16 Filter16(const unsigned char* row, const unsigned char* above, std::size_t i) {
  const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + i));
  const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + i - kPixelBytes));
  const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(above + i));
  const __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i*>(above + i - kPixelBytes));
  // (a + b) / 2 rounded down: the rounded-up average less the odd bit.
  const __m128i one = _mm_set1_epi8(1);
  const __m128i mean = _mm_sub_epi8(_mm_avg_epu8(a, b), _mm_and_si128(_mm_xor_si128(a, b), one));
  // Paeth's predictor in 16-bit lanes, eight bytes a half.
  const __m128i zero = _mm_setzero_si128();
  const auto predict = [](__m128i a16, __m128i b16, __m128i c16) {
    const __m128i p = _mm_sub_epi16(b16, c16);
    const __m128i q = _mm_sub_epi16(a16, c16);
    const auto abs16 = [](__m128i v) {
      return _mm_max_epi16(v, _mm_sub_epi16(_mm_setzero_si128(), v));
    };
    const __m128i pa = abs16(p);
    const __m128i pb = abs16(q);
    const __m128i pc = abs16(_mm_add_epi16(p, q));
    // a where pa <= pb and pa <= pc; else b where pb <= pc; else c.
    const __m128i takeA = _mm_andnot_si128(
        _mm_or_si128(_mm_cmpgt_epi16(pa, pb), _mm_cmpgt_epi16(pa, pc)), _mm_set1_epi16(-1));
    const __m128i takeB = _mm_andnot_si128(_mm_cmpgt_epi16(pb, pc), _mm_set1_epi16(-1));
    const __m128i bOrC = _mm_or_si128(_mm_and_si128(takeB, b16), _mm_andnot_si128(takeB, c16));
    return _mm_or_si128(_mm_and_si128(takeA, a16), _mm_andnot_si128(takeA, bOrC));
  };
  const __m128i low =
      predict(_mm_unpacklo_epi8(a, zero), _mm_unpacklo_epi8(b, zero), _mm_unpacklo_epi8(c, zero));
  const __m128i high =
      predict(_mm_unpackhi_epi8(a, zero), _mm_unpackhi_epi8(b, zero), _mm_unpackhi_epi8(c, zero));
  return {_mm_sub_epi8(x, a), _mm_sub_epi8(x, b), _mm_sub_epi8(x, mean),
          _mm_sub_epi8(x, _mm_packus_epi16(low, high))};
}

// The sum of the costs of sixteen filtered bytes, in the two 64-bit lanes.
inline __m128i Cost16(__m128i v) {
  const __m128i cost = _mm_min_epu8(v, _mm_sub_epi8(_mm_setzero_si128(), v));
  return _mm_sad_epu8(cost, _mm_setzero_si128());
}

inline std::uint64_t Lanes(__m128i sums) {
  return static_cast<std::uint64_t>(_mm_cvtsi128_si64(sums)) +
         static_cast<std::uint64_t>(_mm_cvtsi128_si64(_mm_unpackhi_epi64(sums, sums)));
}

// Filters one row of n bytes into out (its filter's type byte first), by
// the filter whose bytes have the least sum of costs, the first of equal
// sums in the order None, Sub, Up, Avg, Paeth.
void FilterRow(const unsigned char* row, const unsigned char* above, std::size_t n,
               unsigned char* out) {
  std::uint64_t sums[5] = {0, 0, 0, 0, 0};
  const auto add = [&sums](const TFiltered& f) {
    sums[0] += Cost(f.None);
    sums[1] += Cost(f.Sub);
    sums[2] += Cost(f.Up);
    sums[3] += Cost(f.Avg);
    sums[4] += Cost(f.Paeth);
  };
  std::size_t i = 0;
  for (; i < kPixelBytes && i < n; ++i) add(FilterByte(row[i], 0, above[i], 0));
  __m128i none = _mm_setzero_si128(), sub = none, up = none, avg = none, paeth = none;
  for (; i + 16 <= n; i += 16) {
    const TFiltered16 f = Filter16(row, above, i);
    none = _mm_add_epi64(none, Cost16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(row + i))));
    sub = _mm_add_epi64(sub, Cost16(f.Sub));
    up = _mm_add_epi64(up, Cost16(f.Up));
    avg = _mm_add_epi64(avg, Cost16(f.Avg));
    paeth = _mm_add_epi64(paeth, Cost16(f.Paeth));
  }
  for (; i < n; ++i)
    add(FilterByte(row[i], row[i - kPixelBytes], above[i], above[i - kPixelBytes]));
  sums[0] += Lanes(none);
  sums[1] += Lanes(sub);
  sums[2] += Lanes(up);
  sums[3] += Lanes(avg);
  sums[4] += Lanes(paeth);
  int best = 0;
  for (int filter = 1; filter < 5; ++filter) {
    if (sums[filter] < sums[best]) best = filter;
  }
  out[0] = static_cast<unsigned char>(best);
  unsigned char* to = out + 1;
  if (best == 0) {
    std::memcpy(to, row, n);
    return;
  }
  const auto pick = [best](const TFiltered& f) {
    return best == 1 ? f.Sub : best == 2 ? f.Up : best == 3 ? f.Avg : f.Paeth;
  };
  i = 0;
  for (; i < kPixelBytes && i < n; ++i) to[i] = pick(FilterByte(row[i], 0, above[i], 0));
  for (; i + 16 <= n; i += 16) {
    const TFiltered16 f = Filter16(row, above, i);
    const __m128i chosen = best == 1 ? f.Sub : best == 2 ? f.Up : best == 3 ? f.Avg : f.Paeth;
    _mm_storeu_si128(reinterpret_cast<__m128i*>(to + i), chosen);
  }
  for (; i < n; ++i) {
    to[i] = pick(FilterByte(row[i], row[i - kPixelBytes], above[i], above[i - kPixelBytes]));
  }
}

// The zlib header of the first IDAT names the smallest window that holds
// the whole image, as libpng writes it for a small image.
void NarrowWindow(unsigned char* header, std::uint64_t imageBytes) {
  if (imageBytes > 16384) return;
  unsigned cmf = header[0];
  if ((cmf & 0x0f) != 8 || (cmf & 0xf0) > 0x70) return;
  unsigned info = cmf >> 4;
  unsigned half = 1u << (info + 7);
  if (imageBytes > half) return;
  do {
    half >>= 1;
    --info;
  } while (info > 0 && imageBytes <= half);
  cmf = (cmf & 0x0f) | (info << 4);
  header[0] = static_cast<unsigned char>(cmf);
  unsigned check = header[1] & 0xe0;
  check += 0x1f - ((cmf << 8) + check) % 0x1f;
  header[1] = static_cast<unsigned char>(check);
}

}  // namespace

bool PngFileWrites(const QImage& image) {
  return image.format() == QImage::Format_RGB888 && image.width() > 0 && image.height() > 0 &&
         image.textKeys().isEmpty() && !image.colorSpace().isValid();
}

QByteArray PngFile(const QImage& image) {
  const auto width = static_cast<std::uint32_t>(image.width());
  const auto height = static_cast<std::uint32_t>(image.height());
  const std::size_t rowBytes = kPixelBytes * width;
  QByteArray file;
  file.append("\x89PNG\r\n\x1a\n", 8);
  unsigned char header[13] = {};
  Put32(header, width);
  Put32(header + 4, height);
  header[8] = 8;  // bits a channel
  header[9] = 2;  // RGB
  AppendChunk(file, "IHDR", header, sizeof header);
  if (image.dotsPerMeterX() > 0 || image.dotsPerMeterY() > 0) {
    unsigned char density[9];
    Put32(density, static_cast<std::uint32_t>(image.dotsPerMeterX()));
    Put32(density + 4, static_cast<std::uint32_t>(image.dotsPerMeterY()));
    density[8] = 1;  // per metre
    AppendChunk(file, "pHYs", density, sizeof density);
  }
  // The window as small as the image allows, with the 262 bytes deflate
  // looks ahead.
  const std::uint64_t imageBytes = (rowBytes + 1) * std::uint64_t{height};
  int windowBits = 15;
  if (imageBytes <= 16384) {
    unsigned half = 1u << (windowBits - 1);
    while (imageBytes + 262 <= half) {
      half >>= 1;
      --windowBits;
    }
  }
  z_stream stream{};
  deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, windowBits, 8, Z_FILTERED);
  std::vector<unsigned char> zeros(rowBytes, 0);
  std::vector<unsigned char> filtered(rowBytes + 1);
  std::vector<unsigned char> chunk(kChunkBytes);
  bool firstChunk = true;
  stream.next_out = chunk.data();
  stream.avail_out = kChunkBytes;
  const auto put = [&](uInt size) {
    if (firstChunk) NarrowWindow(chunk.data(), imageBytes);
    firstChunk = false;
    if (size > 0) AppendChunk(file, "IDAT", chunk.data(), size);
    stream.next_out = chunk.data();
    stream.avail_out = kChunkBytes;
  };
  // Row by row, as libpng hands its rows to deflate: the stream is the same
  // whatever the calls, but this keeps every call as it is there.
  for (std::uint32_t r = 0; r < height; ++r) {
    const unsigned char* above =
        r > 0 ? image.constScanLine(static_cast<int>(r) - 1) : zeros.data();
    FilterRow(image.constScanLine(static_cast<int>(r)), above, rowBytes, filtered.data());
    stream.next_in = filtered.data();
    stream.avail_in = static_cast<uInt>(rowBytes + 1);
    const int flush = r + 1 < height ? Z_NO_FLUSH : Z_FINISH;
    for (;;) {
      const int result = deflate(&stream, flush);
      if (stream.avail_out == 0) {
        put(kChunkBytes);
        if (result == Z_OK && flush != Z_NO_FLUSH) continue;
      }
      if (result == Z_STREAM_END) {
        put(kChunkBytes - stream.avail_out);
        break;
      }
      if (stream.avail_in == 0 && flush == Z_NO_FLUSH) break;
    }
  }
  deflateEnd(&stream);
  AppendChunk(file, "IEND", nullptr, 0);
  return file;
}
