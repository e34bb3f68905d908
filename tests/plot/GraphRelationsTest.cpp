// Rows of relations in the workspace's picture: each pixel is what the
// proved picture paints for the relation on a white plane of the same
// window, in the row's own colour, whatever its hue.
#include <gtest/gtest.h>

#include <QImage>

#include <memory>

#include "GraphPicture.h"
#include "PlotRecord.h"
#include "ProvedRelation.h"
#include "Relation.h"

namespace {

TEST(GraphRelations, ARelationPaintsThePixelsOfItsProofInItsColour) {
  const TGraphView view{-3, 3, -3, 3};
  constexpr int kSide = 120;
  for (const char* text : {"x*x+y*y=4", "y<x*x-1"}) {
    for (const TColor color : {kRowPalette[0], kRowPalette[1], kRowPalette[2]}) {
      SCOPED_TRACE(text);
      const TRelation relation = std::get<TRelation>(ReadRelation(text));
      TGraphRow row;
      row.Kind = TGraphRow::TKind::Relation;
      row.Relation = std::make_shared<TRelation>(relation);
      row.Color = color;
      TGraphScene scene;
      scene.View = view;
      scene.Rows = {row};
      scene.Options.Grid = scene.Options.Axes = scene.Options.EqualScale = false;
      scene.Options.Legend = TLegendPlace::Hidden;
      QImage image(kSide, kSide, QImage::Format_RGB32);
      TSamplingWatch watch;
      ASSERT_TRUE(PaintGraph(image, scene, watch).Completed);

      TBitmapPlane plane(kSide, kSide);
      TPlotRecord plot(plane);
      plot.SetWindow(view.XMin, view.XMax, view.YMin, view.YMax);
      PaintRelation(plane, ProveRelation(plot, relation, TProofBudget{}, watch), color);
      int inked = 0;
      for (int r = 0; r < kSide; ++r) {
        for (int c = 0; c < kSide; ++c) {
          const TColor expected = PixelColor(plane.PlaneBitmap().ScanLine(r) + 3 * c);
          const QRgb got = image.pixel(c, r);
          inked += expected != kPaperColor;
          // Laid over white, a layer's rounding moves a channel by one at
          // most.
          ASSERT_NEAR(qRed(got), RedOf(expected), 1) << c << ", " << r;
          ASSERT_NEAR(qGreen(got), GreenOf(expected), 1) << c << ", " << r;
          ASSERT_NEAR(qBlue(got), BlueOf(expected), 1) << c << ", " << r;
        }
      }
      EXPECT_GT(inked, 100);
    }
  }
}

}  // namespace
