// The graph workspace's picture of the page of 20 curves (the classic
// page's formulas, each a row with a colour of the palette, two layout
// pixels wide, over the control panel's default view fitted to an equal
// scale), painted into an image as the window paints it:
//   workspace/Redraw20  a live edit: one row's text changes, the other 19
//                       rows' samples come from the cache;
//   workspace/Paint20   nothing changed: every row's samples from the cache;
//   workspace/Fresh20   no cache: every row sampled;
//   workspace/Redraw20LogY  the live edit over a logarithmic y axis from
//                       0.01 to 100, where every value at or below 0 breaks
//                       a curve and each break is sampled more finely.
// At 1000 x 1000 device pixels at a ratio of 1, and at 2000 x 2000 at a
// ratio of 2 (a maximised window at 200 %).
//
// And workspace/Edit20, the whole path of a keystroke in the window: the
// document's row text set, the document read again (every row compiled by
// its form), the picture painted through the cache.
#include <benchmark/benchmark.h>

#include <QImage>

#include <cstdio>
#include <string>
#include <vector>

#include "Bench.h"
#include "GraphDocument.h"
#include "GraphPicture.h"
#include "GraphRows.h"
#include "Report.h"

namespace {

TGraphScene PageScene(bool logY = false) {
  TGraphScene scene;
  scene.View = {-4, 4, -8, 8};
  if (logY) {
    scene.View = {-4, 4, 0.01, 100};
    scene.Options.YScale = TAxisScale::Logarithmic;
    scene.Options.EqualScale = false;
  }
  for (const std::string& expression : PageOfTwenty()) {
    TGraphRow row;
    row.Curve.Expression = expression;
    std::vector<TColor> used;
    for (const TGraphRow& other : scene.Rows) used.push_back(other.Color);
    row.Color = NextRowColor(used);
    scene.Rows.push_back(row);
  }
  return scene;
}

QImage Picture(std::int64_t side) {
  QImage image(static_cast<int>(side), static_cast<int>(side), QImage::Format_ARGB32_Premultiplied);
  image.setDevicePixelRatio(static_cast<double>(side) / 1000);
  return image;
}

// The row that a live edit changes, and its two texts.
constexpr std::size_t kEdited = 9;

void RedrawScene(benchmark::State& state, TGraphScene scene) {
  QImage image = Picture(state.range(0));
  TGraphCache cache;
  TSamplingWatch watch;
  PaintGraph(image, scene, watch, &cache);
  const std::string texts[2] = {scene.Rows[kEdited].Curve.Expression,
                                scene.Rows[kEdited].Curve.Expression + "+0.5"};
  int turn = 0;
  std::size_t sampled = 0;
  for (auto _ : state) {
    scene.Rows[kEdited].Curve.Expression = texts[++turn % 2];
    const TGraphDrawn drawn = PaintGraph(image, scene, watch, &cache);
    benchmark::DoNotOptimize(image.constBits());
    sampled = std::max(sampled, cache.Sampled());
    if (!drawn.Completed) state.SkipWithError("the picture was not finished");
  }
  if (sampled != 1) state.SkipWithError("a live edit sampled more than its row");
}

void Redraw(benchmark::State& state) { RedrawScene(state, PageScene()); }
void RedrawLogY(benchmark::State& state) { RedrawScene(state, PageScene(true)); }

void Paint(benchmark::State& state) {
  const TGraphScene scene = PageScene();
  QImage image = Picture(state.range(0));
  TGraphCache cache;
  TSamplingWatch watch;
  PaintGraph(image, scene, watch, &cache);
  for (auto _ : state) {
    PaintGraph(image, scene, watch, &cache);
    benchmark::DoNotOptimize(image.constBits());
  }
}

void Fresh(benchmark::State& state) {
  const TGraphScene scene = PageScene();
  QImage image = Picture(state.range(0));
  TSamplingWatch watch;
  for (auto _ : state) {
    PaintGraph(image, scene, watch);
    benchmark::DoNotOptimize(image.constBits());
  }
}

void Edit(benchmark::State& state) {
  TGraphDocument document;
  const std::vector<std::string> page = PageOfTwenty();
  for (std::size_t i = 0; i < page.size(); ++i) {
    if (i > 0) document.InsertRow(i);
    document.SetRowText(document.Rows()[i].Id, page[i]);
  }
  document.SetView({"-4", "4", "-8", "8"});
  QImage image = Picture(state.range(0));
  TGraphCache cache;
  TSamplingWatch watch;
  TGraphMeaning meaning = ReadGraph(document.State());
  for (const TGraphRowMeaning& row : meaning.Rows) {
    if (!row.Message.empty()) state.SkipWithError(row.Message.c_str());
  }
  PaintGraph(image, meaning.Scene, watch, &cache);
  const std::uint32_t edited = document.Rows()[kEdited].Id;
  const std::string texts[2] = {page[kEdited], page[kEdited] + "+0.5"};
  int turn = 0;
  for (auto _ : state) {
    // One keystroke: the text, then what the window does with it.
    document.SetRowText(edited, texts[++turn % 2]);
    meaning = ReadGraph(document.State(), meaning.Scene.View);
    const TGraphDrawn drawn = PaintGraph(image, meaning.Scene, watch, &cache);
    benchmark::DoNotOptimize(image.constBits());
    if (!drawn.Completed) state.SkipWithError("the picture was not finished");
  }
}

struct TGraphCase {
  const char* name;
  void (*function)(benchmark::State&);
  const char* label;
  double goalMilliseconds1000;  // and twice that at 2000; 0: none
};

constexpr TGraphCase kCases[] = {
    {"workspace/Redraw20", Redraw, "redraw after a live edit of one row", 16},
    {"workspace/Edit20", Edit, "a keystroke: document, rows read, picture", 16},
    {"workspace/Paint20", Paint, "painted again, nothing changed", 0},
    {"workspace/Fresh20", Fresh, "drawn afresh, every row sampled", 0},
    {"workspace/Redraw20LogY", RedrawLogY, "a live edit over a logarithmic y axis", 16},
};

}  // namespace

void RegisterGraphBenchmarks() {
  for (const TGraphCase& c : kCases) {
    WithLeast(benchmark::RegisterBenchmark(c.name, c.function))
        ->Arg(1000)
        ->Arg(2000)
        ->Unit(benchmark::kMillisecond)
        ->MeasureProcessCPUTime();
  }
}

void PrintGraphSummary(std::FILE* out, const TSummaryReporter& reporter) {
  if (reporter.Nanoseconds(std::string(kCases[0].name) + "/1000") < 0) return;
  std::fprintf(out,
               "\nThe graph workspace's picture of the page of 20 rows: ms of CPU time for the "
               "image painted whole\n(grid, axes, numbers, curves two layout pixels wide, "
               "legend).\n\n"
               "| picture | size | ms | goal |\n"
               "|---|---|--:|---|\n");
  for (const TGraphCase& c : kCases) {
    for (const int side : {1000, 2000}) {
      const double ns = reporter.Nanoseconds(std::string(c.name) + "/" + std::to_string(side));
      const double goal = c.goalMilliseconds1000 * (side == 1000 ? 1 : 33.0 / 16);
      char cells[96];
      if (goal <= 0) {
        std::snprintf(cells, sizeof cells, "%.2f | ", ns / 1e6);
      } else if (ns < 0) {
        std::snprintf(cells, sizeof cells, "– | ≤ %.0f ms: –", goal);
      } else {
        std::snprintf(cells, sizeof cells, "%.2f | ≤ %.0f ms: %s", ns / 1e6, goal,
                      ns / 1e6 <= goal ? "met" : "**not met**");
      }
      std::fprintf(out, "| %s | %d × %d | %s |\n", c.label, side, side, cells);
    }
  }
}
