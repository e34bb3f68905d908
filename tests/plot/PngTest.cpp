// The program's PNG writer: every picture it writes is the file Qt's own
// writer makes of it, byte for byte (so a saved plane is what it always
// was), and reads back as the same pixels. The images cover what decides
// the bytes: the filter each row picks (flat, noisy, striped and drawn
// rows), a window narrowed for a small image, the chunks of a large one,
// odd widths whose rows end between the 16 bytes filtered at once, and
// the dots per metre.
#include <QBuffer>
#include <QImageWriter>
#include <QPainter>

#include <cstdint>
#include <ostream>
#include <random>

#include <gtest/gtest.h>

#include "Png.h"

namespace {

QByteArray QtPng(const QImage& image) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  QImageWriter writer(&buffer, "png");
  EXPECT_TRUE(writer.write(image)) << writer.errorString().toStdString();
  return bytes;
}

enum class TContent { White, Noise, Stripes, Sparse, Drawn };

QImage Picture(QSize size, TContent content) {
  QImage image(size, QImage::Format_RGB888);
  image.fill(Qt::white);
  std::mt19937 random(static_cast<std::uint32_t>(size.width() * 31 + size.height()));
  for (int r = 0; r < size.height(); ++r) {
    std::uint8_t* row = image.scanLine(r);
    for (int i = 0; i < 3 * size.width(); ++i) {
      switch (content) {
        case TContent::Noise:
          row[i] = static_cast<std::uint8_t>(random());
          break;
        case TContent::Stripes:
          row[i] = static_cast<std::uint8_t>(i * i + 3 * r);
          break;
        case TContent::Sparse:
          if (random() % 8 == 0) row[i] = static_cast<std::uint8_t>(random());
          break;
        case TContent::White:
        case TContent::Drawn:
          break;
      }
    }
  }
  if (content == TContent::Drawn) {
    // Lines, a filled box and text, as a plane holds them.
    QPainter painter(&image);
    painter.setPen(QColor(0, 0, 200));
    for (int i = 0; i < 40; ++i) {
      painter.drawLine(
          static_cast<int>(random() % size.width()), static_cast<int>(random() % size.height()),
          static_cast<int>(random() % size.width()), static_cast<int>(random() % size.height()));
    }
    painter.fillRect(QRect(QPoint(1, 1), size / 3), QColor(255, 0, 0));
  }
  return image;
}

struct TPngCase {
  const char* Name;
  QSize Size;
  TContent Content;
};

void PrintTo(const TPngCase& pictureCase, std::ostream* out) { *out << pictureCase.Name; }

class PngWriter : public testing::TestWithParam<TPngCase> {};

TEST_P(PngWriter, WritesQtsBytesThatReadBackAsThePixels) {
  const QImage image = Picture(GetParam().Size, GetParam().Content);
  ASSERT_TRUE(PngFileWrites(image));
  const QByteArray written = PngFile(image);
  EXPECT_EQ(written, QtPng(image));
  const QImage back = QImage::fromData(written, "png").convertToFormat(QImage::Format_RGB888);
  EXPECT_EQ(back, image);
}

INSTANTIATE_TEST_SUITE_P(
    Pictures, PngWriter,
    testing::Values(TPngCase{"SmallestPlaneWhite", {50, 50}, TContent::White},
                    TPngCase{"SmallestPlaneNoise", {50, 50}, TContent::Noise},
                    TPngCase{"OddWidthStripes", {51, 77}, TContent::Stripes},
                    TPngCase{"OddWidthSparse", {57, 93}, TContent::Sparse},
                    TPngCase{"StandardPlaneDrawn", {500, 500}, TContent::Drawn},
                    TPngCase{"StandardPlaneSparse", {500, 500}, TContent::Sparse},
                    TPngCase{"WidePlaneNoise", {1000, 60}, TContent::Noise},
                    TPngCase{"LargePlaneDrawn", {2000, 2000}, TContent::Drawn},
                    TPngCase{"LongestRowStripes", {8192, 50}, TContent::Stripes}),
    [](const testing::TestParamInfo<TPngCase>& pictureCase) {
      return std::string(pictureCase.param.Name);
    });

TEST(PngWriterDensity, DotsPerMetreAreWrittenAsQtWritesThem) {
  for (const int dots : {0, 2835, 3780, 11811}) {
    SCOPED_TRACE(dots);
    QImage image = Picture({60, 60}, TContent::Drawn);
    image.setDotsPerMeterX(dots);
    image.setDotsPerMeterY(dots);
    EXPECT_EQ(PngFile(image), QtPng(image));
  }
}

TEST(PngWriterTakes, OnlyImagesItWritesAsQtDoes) {
  const QImage plane = Picture({60, 60}, TContent::White);
  EXPECT_TRUE(PngFileWrites(plane));
  EXPECT_FALSE(PngFileWrites(plane.convertToFormat(QImage::Format_RGB32)));
  EXPECT_FALSE(PngFileWrites(QImage()));
  QImage described = plane;
  described.setText(QStringLiteral("Title"), QStringLiteral("a plane"));
  EXPECT_FALSE(PngFileWrites(described)) << "Qt writes its text as chunks of its own";
}

}  // namespace
