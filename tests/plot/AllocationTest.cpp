// Sampling a curve and drawing it allocate nothing: the points, the program
// and the plane are fixed in size, and the error text has room for every
// message. A program of its own, as it replaces the global operator new.
#include <gtest/gtest.h>

#include "CountingAllocator.h"
#include "Draw2D.h"
#include "PlotFixture.h"

namespace {

TEST_F(PlotFixture, SamplingAndDrawingACurveAllocateNothing) {
  plot->SetWindow(-4, 4, -8, 8);
  // Compiling may allocate (the code form is a string); the counter sees it.
  EXPECT_GT(AllocationsDuring([&] {
              plot->ToPostfix("3*sin(x)+x/2-sqrt(abs(x))", plot->ErrorText, plot->Postfix);
            }),
            0);
  ASSERT_TRUE(plot->ErrorText.empty());

  const long count = AllocationsDuring([&] {
    for (std::size_t i = 0; i <= MaxPointIndex; ++i) {
      plot->VarX = -4 + 0.01 * static_cast<double>(i);
      plot->Points[i].X = plot->VarX;
      plot->Points[i].Y = plot->EvaluatePostfix(plot->Postfix, plot->ErrorText);
    }
    plot->DrawPolyline(plot->Points, MaxPointIndex + 1, 0, 0, 200);
  });
  EXPECT_EQ(count, 0);
  EXPECT_TRUE(plot->ErrorText.empty());
  EXPECT_GT(Inked().size(), 500u);
}

TEST_F(PlotFixture, ReportingAMessageAllocatesNothing) {
  plot->ToPostfix("fa(x)", plot->ErrorText, plot->Postfix);
  plot->VarX = 2.5;
  const long count =
      AllocationsDuring([&] { plot->EvaluatePostfix(plot->Postfix, plot->ErrorText); });
  EXPECT_EQ(count, 0);
  EXPECT_EQ(plot->ErrorText, "Nepřípustný argument faktoriálu");  // the longest message
}

}  // namespace
