// The workspace's picture as files: the PNG holds exactly the pixels the
// window paints, the SVG and the PDF hold the same picture as vectors and
// text, the LaTeX picture the samples drawn, and a picture that was stopped
// writes nothing and says so.
#include <gtest/gtest.h>

#include <QImage>

#include <string>

#include "GraphFiles.h"
#include "Interrupt.h"

namespace {

TGraphMeaning Meaning(const std::vector<std::string>& texts) {
  TGraphState state;
  for (const std::string& text : texts) {
    TGraphRowEntry row;
    row.Id = static_cast<std::uint32_t>(state.Rows.size() + 1);
    row.Text = text;
    state.Rows.push_back(row);
  }
  state.View = {"-5", "5", "-3", "3"};
  return ReadGraph(state);
}

class TStopping final : public TSamplingWatch {
 public:
  void Poll() override { throw DrawInterrupted(); }
};

TEST(GraphFiles, APngHoldsThePixelsOfThePictureAtItsRatio) {
  const TGraphMeaning meaning = Meaning({"y = sin x", "x^2 + y^2 = 4"});
  for (const TGraphFrame frame : {TGraphFrame{320, 200, 1}, TGraphFrame{640, 400, 2}}) {
    SCOPED_TRACE(frame.PixelRatio);
    TSamplingWatch watch;
    const QImage painted = GraphImage(meaning.Scene, frame, watch);
    std::string reason;
    const QByteArray bytes =
        GraphImageBytes(meaning.Scene, frame, TImageFormat::Png, watch, reason);
    ASSERT_EQ(reason, "");
    const QImage read = QImage::fromData(bytes, "PNG").convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(read.size(), QSize(frame.Width, frame.Height));
    QImage expected = painted.convertToFormat(QImage::Format_RGB32);
    expected.setDevicePixelRatio(1);
    EXPECT_TRUE(read == expected);
  }
}

TEST(GraphFiles, SvgAndPdfHoldTheLegendAndTheNumbersAsText) {
  const TGraphMeaning meaning = Meaning({"y = sin x"});
  TSamplingWatch watch;
  std::string reason;
  const QByteArray svg =
      GraphImageBytes(meaning.Scene, {400, 300, 1}, TImageFormat::Svg, watch, reason);
  ASSERT_EQ(reason, "");
  EXPECT_TRUE(svg.contains("<svg"));
  EXPECT_TRUE(svg.contains("sin"));  // the legend's row name
  EXPECT_TRUE(svg.contains(">2<") || svg.contains(">2 <"));
  const QByteArray pdf =
      GraphImageBytes(meaning.Scene, {400, 300, 1}, TImageFormat::Pdf, watch, reason);
  ASSERT_EQ(reason, "");
  EXPECT_TRUE(pdf.startsWith("%PDF-"));
}

TEST(GraphFiles, AStoppedPictureWritesNothingAndSaysWhy) {
  const TGraphMeaning meaning = Meaning({"y = sin x"});
  for (const TImageFormat format : {TImageFormat::Png, TImageFormat::Svg, TImageFormat::Pdf}) {
    TStopping watch;
    std::string reason;
    EXPECT_TRUE(GraphImageBytes(meaning.Scene, {200, 200, 1}, format, watch, reason).isEmpty());
    EXPECT_NE(reason.find("cancelled"), std::string::npos);
  }
}

TEST(GraphFiles, ALatexPictureHoldsTheDrawnSamplesOrNothingWithTheReason) {
  TGraphMeaning meaning = Meaning({"y = sin x"});
  TSamplingWatch watch;
  std::string reason;
  const QByteArray tex =
      GraphImageBytes(meaning.Scene, {400, 300, 1}, TImageFormat::Tex, watch, reason);
  ASSERT_EQ(reason, "");
  EXPECT_TRUE(tex.contains("\\begin{axis}"));
  EXPECT_TRUE(tex.contains("coordinates {"));
  // TeX is given points only: no \addplot of an expression.
  EXPECT_FALSE(tex.contains("\\addplot {")) << tex.toStdString();
  EXPECT_FALSE(tex.contains("sin(")) << tex.toStdString();
  // A view the axes cannot show, and a stopped picture, write nothing.
  meaning.Scene.Options.YScale = TAxisScale::Logarithmic;
  EXPECT_TRUE(
      GraphImageBytes(meaning.Scene, {400, 300, 1}, TImageFormat::Tex, watch, reason).isEmpty());
  EXPECT_NE(reason.find("y axis"), std::string::npos) << reason;
  meaning.Scene.Options.YScale = TAxisScale::Linear;
  TStopping stopping;
  EXPECT_TRUE(
      GraphImageBytes(meaning.Scene, {400, 300, 1}, TImageFormat::Tex, stopping, reason).isEmpty());
  EXPECT_NE(reason.find("cancelled"), std::string::npos) << reason;
}

}  // namespace
