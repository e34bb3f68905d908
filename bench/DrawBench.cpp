// A whole Draw with the defaults and the axes, and the plane fill against a
// plain memset of the same number of bytes. Both forms live offscreen, built
// as the program builds them; the plane is shown before anything is timed.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTemporaryDir>
#include <bit>
#include <cstdint>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "Analysis.h"
#include "Application.h"
#include "Bench.h"
#include "ControlPanel.h"
#include "CurveWindow.h"
#include "Dialogs.h"
#include "Draw2D.h"
#include "Formulas.h"
#include "History.h"
#include "HistoryControls.h"
#include "HistoryEdits.h"
#include "PlaneExport.h"
#include "Windows.h"

namespace {

// Opens no dialog: a box during a benchmark would wait for a user forever.
// Whatever would have been shown is kept, so that a Draw that went wrong
// ends its benchmark with the reason.
class TSilentDialogs final : public TDialogService {
 public:
  bool ExecuteColorDialog(TColor&) override { return false; }
  bool ExecuteSaveImageDialog(std::string&) override { return false; }
  bool ExecuteSaveCsvDialog(std::string&) override { return false; }
  bool ExecuteOpenSessionDialog(std::string&) override { return false; }
  bool ExecuteSaveSessionDialog(std::string&) override { return false; }
  void ShowErrorMessage(const std::string& text) override { shown = text; }
  void ShowFaultBox(const std::string&, const std::string& text) override { shown = text; }
  std::string shown;
};

TSilentDialogs dialogs;
TApplication* application = nullptr;

// The plane: 500 rows of 500 pixels, three bytes each.
constexpr std::size_t kPlaneBytes = 500 * 500 * 3;

void DrawCurve(benchmark::State& state) {
  for (auto _ : state) {
    Control_Panel->DrawCurve();
    state.PauseTiming();
    // What the message loop does between two presses of Draw.
    QCoreApplication::processEvents();
    state.ResumeTiming();
  }
  if (!dialogs.shown.empty()) state.SkipWithError(dialogs.shown.c_str());
}

// A Draw of a curve kind from its window, 800 segments with the axes: a
// Lissajous figure, or a rose (whose x and y each evaluate r again).
void DrawCurveOfKind(benchmark::State& state, TCurveKind kind) {
  TCurveWindow& window = *CurveWindowOf(*Draw2D, kind);
  window.SegmentsEdit->SetText("800");
  for (auto _ : state) {
    Control_Panel->DrawWith(Control_Panel->CurrentSettings(kind));
    state.PauseTiming();
    QCoreApplication::processEvents();
    state.ResumeTiming();
  }
  if (!dialogs.shown.empty()) state.SkipWithError(dialogs.shown.c_str());
}

}  // namespace

// Also the graph workspace's page (GraphBench.cpp).
std::vector<std::string> PageOfTwenty() {
  const std::vector<std::string> formulas = {
      "sin(x)",
      "((x*x+abs(x)-6)/(x*x+abs(x)+2)-sqrt(16-x*x))",
      "((x*x+abs(x)-6)/(x*x+abs(x)+2)+sqrt(16-x*x))",
      "exp(-x^2/2)*cos(3*x)+ln(abs(x)+1)",
      "sin(3*x)+x/4",
      "exp(x/2)-3",
      "ln(x*x+1)",
      "sin(x)*cos(2*x)*4",
      "exp(-x*x)*6",
      "ln(abs(x)+0.5)*2",
  };
  std::vector<std::string> page = formulas;
  for (const std::string& formula : formulas) page.push_back(formula + "-1");
  return page;
}

namespace {

// What a view change costs once the new ranges are in the boxes: the page of
// 20 Draws (800 segments, axes), recorded in the history as a user makes
// them, replayed with the view's ranges: the plane whitened and every curve
// drawn again through the Draw's own path.
void ReplayTwentyCurves(benchmark::State& state) {
  Control_Panel->Clear();
  for (const std::string& expression : PageOfTwenty()) {
    Control_Panel->ExpressionBox->SetText(expression);
    Control_Panel->DrawCurve();
  }
  const TViewRanges view{"-4", "4", "-8", "8"};
  int ended = 0;
  for (auto _ : state) {
    ended += Control_Panel->ReplayPage(view);
    state.PauseTiming();
    QCoreApplication::processEvents();
    state.ResumeTiming();
  }
  Control_Panel->ExpressionBox->SetText("sin(x)");
  Control_Panel->Clear();
  if (!dialogs.shown.empty()) state.SkipWithError(dialogs.shown.c_str());
  if (ended > 0) state.SkipWithError("a replayed Draw ended early");
}

// What a parameter's slider costs each move: the page of 20 Draws, each
// reading k, replayed live with k's new value through the Draw's own path,
// and everything that follows the history told.
void LiveReplayTwentyCurves(benchmark::State& state) {
  Control_Panel->Clear();
  for (const std::string& expression : PageOfTwenty()) {
    Control_Panel->ExpressionBox->SetText("(" + expression + ")+k");
    Control_Panel->DrawCurve();
  }
  TParameterTexts values{};
  int ended = 0;
  bool up = false;
  for (auto _ : state) {
    // A move of one step of the slider's default range, either way.
    values[0] = (up = !up) ? "0.1" : "0";
    ShowLiveParameters(Control_Panel->Page(), values);
    state.PauseTiming();
    QCoreApplication::processEvents();
    state.ResumeTiming();
  }
  // Each replay records its Draws' outcomes in their steps.
  for (const TStep& step : Control_Panel->History().Steps()) {
    if (step.Outcome.Kind != TDrawOutcome::TKind::Normal) ++ended;
  }
  EndLiveParameters(Control_Panel->Page());
  Control_Panel->ExpressionBox->SetText("sin(x)");
  Control_Panel->Clear();
  if (!dialogs.shown.empty()) state.SkipWithError(dialogs.shown.c_str());
  if (ended > 0) state.SkipWithError("a replayed Draw ended early");
}

// What keeping the autosave costs one Draw, with a history of state.range(0)
// steps: the Draw's step is recorded (untimed, as the Draw itself is timed
// elsewhere) and the autosave written. Undo first keeps the history at its
// size; its own autosave is not timed either.
void AutosaveOneDraw(benchmark::State& state) {
  QTemporaryDir folder;
  THistoryControls& window = HistoryControlsOf(*Control_Panel);
  THistory& history = Control_Panel->History();
  TStep draw;
  draw.Settings = Control_Panel->CurrentSettings();
  history.Assign({}, 0);
  for (std::int64_t i = 0; i < state.range(0); ++i) history.Add(draw);
  window.SetAutosaveFile(folder.filePath(QStringLiteral("autosave.graph2d")).toStdString());
  Control_Panel->HistoryChanged();
  for (auto _ : state) {
    state.PauseTiming();
    history.Undo();
    Control_Panel->HistoryChanged();
    history.Add(draw);
    state.ResumeTiming();
    Control_Panel->HistoryChanged();
  }
  window.SetAutosaveFile({});
  history.Assign({}, 0);
  if (!dialogs.shown.empty()) state.SkipWithError(dialogs.shown.c_str());
}

// Asking a curve for its zeros, extrema, edges and area over the default
// window, as the Analysis window does after a Draw: 4,000 scan points and
// the narrowing of everything found.
void AnalyzeDefaultWindow(benchmark::State& state, const std::string& expression) {
  const TAnalysisRequest request{expression, -4, 4, 500, {}};
  TSamplingWatch watch;
  for (auto _ : state) {
    const TAnalysis analysis = AnalyzeCurve(request, watch);
    benchmark::DoNotOptimize(analysis.Findings.data());
    if (!analysis.Message.empty()) {
      state.SkipWithError(analysis.Message.c_str());
      break;
    }
  }
}

// The Draw and the replay of the page of 20 on a square plane of
// state.range(0) pixels a side, the window's client area set as a resize
// sets it (at a device pixel ratio of 1, offscreen): the time of both grows
// with the pixels the plane has and the curves cross, and with nothing
// else. The plane is given back its standard size afterwards.
void AtSize(benchmark::State& state, void (*timed)(benchmark::State&)) {
  const int side = static_cast<int>(state.range(0));
  Draw2D->SetPlaneArea(side, side);
  QCoreApplication::processEvents();
  if (Draw2D->PlaneWidth() != side) state.SkipWithError("the plane did not take the size");
  timed(state);
  Draw2D->SetPlaneArea(kStandardPlaneSide, kStandardPlaneSide);
  QCoreApplication::processEvents();
}

void DrawCurveAtSize(benchmark::State& state) { AtSize(state, DrawCurve); }

void ReplayTwentyCurvesAtSize(benchmark::State& state) { AtSize(state, ReplayTwentyCurves); }

// Save Image of the page of 20 as the user waits for it, in each format:
// the PNG encodes the plane; the SVG and the PDF draw the page again on a
// plane of their own, through the sampler, and write it as lines and text.
// Each file goes through the atomic writer, so this is wall-clock time.
void SavePageOfTwenty(benchmark::State& state, const char* name) {
  QTemporaryDir folder;
  Control_Panel->Clear();
  for (const std::string& expression : PageOfTwenty()) {
    Control_Panel->ExpressionBox->SetText(expression);
    Control_Panel->DrawCurve();
  }
  const std::string path = folder.filePath(QString::fromLatin1(name)).toStdString();
  std::string error;
  for (auto _ : state) {
    error = SavePlane(*Draw2D, path);
    if (!error.empty()) break;
  }
  Control_Panel->ExpressionBox->SetText("sin(x)");
  Control_Panel->Clear();
  if (!error.empty()) state.SkipWithError(error.c_str());
  if (!dialogs.shown.empty()) state.SkipWithError(dialogs.shown.c_str());
}

void FillPlane(benchmark::State& state) {
  for (auto _ : state) {
    Draw2D->FillPlane(255, 255, 255);
    benchmark::ClobberMemory();
  }
}

// FillPlane with the plot window hidden: its repaint has nothing to show,
// so this is the fill of the rows alone.
void FillPlaneHidden(benchmark::State& state) {
  Draw2D->SetVisible(false);
  for (auto _ : state) {
    Draw2D->FillPlane(255, 255, 255);
    benchmark::ClobberMemory();
  }
  Draw2D->SetVisible(true);
  QCoreApplication::processEvents();
}

// The repaint of the whole plane, which FillPlane ends with, alone.
void Repaint(benchmark::State& state) {
  for (auto _ : state) Draw2D->Picture->Repaint();
}

void Memset(benchmark::State& state) {
  std::vector<std::uint8_t> bytes(kPlaneBytes);
  for (auto _ : state) {
    std::memset(bytes.data(), 255, bytes.size());
    benchmark::DoNotOptimize(bytes.data());
    benchmark::ClobberMemory();
  }
}

}  // namespace

bool PrepareDraw(std::FILE* out) {
  SetDialogs(&dialogs);
  application = new TApplication("graph2d");
  CreateWindows(*application);
  QCoreApplication::processEvents();  // shown and exposed

  const std::size_t planeBytes =
      static_cast<std::size_t>(Draw2D->Picture->Bitmap().Image().sizeInBytes());
  if (planeBytes != kPlaneBytes) {
    std::fprintf(out, "the plane holds %zu bytes, not %zu\n", planeBytes, kPlaneBytes);
    return false;
  }

  Control_Panel->DrawCurve();
  QCoreApplication::processEvents();
  if (!dialogs.shown.empty()) {
    std::fprintf(out, "the default Draw showed \"%s\"\n", dialogs.shown.c_str());
    return false;
  }
  if (Control_Panel->PointCount != static_cast<std::int32_t>(kSampleCount)) {
    std::fprintf(out, "the default Draw computed %d points, not %zu\n",
                 static_cast<int>(Control_Panel->PointCount), kSampleCount);
    return false;
  }
  const TSamples& xs = DrawSamples();
  for (std::size_t i = 0; i < kSampleCount; ++i) {
    const double drawn = Draw2D->Points[i].X;
    if (std::bit_cast<std::uint64_t>(drawn) != std::bit_cast<std::uint64_t>(xs[i])) {
      std::fprintf(out, "sample %zu: the Draw used x = %.17g, the benchmark %.17g\n", i, drawn,
                   xs[i]);
      return false;
    }
  }
  std::fprintf(out, "agree: the default Draw samples the same %zu values of x\n", kSampleCount);
  Draw2D->FillPlane(255, 255, 255);
  return true;
}

void RegisterDrawBenchmarks() {
  // A Draw's attention ticker has a thread of its own, and Qt draws an image
  // of another form through its thread pool: the CPU time of the whole
  // process is the work a Draw or a repaint costs.
  struct TTimed {
    const char* name;
    void (*function)(benchmark::State&);
  };
  for (const TTimed& timed :
       {TTimed{"draw/DrawCurve", DrawCurve}, TTimed{"draw/Replay20", ReplayTwentyCurves},
        TTimed{"parameters/LiveReplay20", LiveReplayTwentyCurves},
        TTimed{"plane/FillPlane", FillPlane}, TTimed{"plane/FillPlaneHidden", FillPlaneHidden},
        TTimed{"plane/Repaint", Repaint}}) {
    WithLeast(benchmark::RegisterBenchmark(timed.name, timed.function))
        ->Unit(benchmark::kMicrosecond)
        ->MeasureProcessCPUTime();
  }
  WithLeast(benchmark::RegisterBenchmark("plane/memset", Memset))->Unit(benchmark::kMicrosecond);
  for (const auto& [name, kind] :
       {std::pair<const char*, TCurveKind>{"draw/DrawParametric", TCurveKind::Parametric},
        {"draw/DrawPolar", TCurveKind::Polar}}) {
    WithLeast(benchmark::RegisterBenchmark(name, DrawCurveOfKind, kind))
        ->Unit(benchmark::kMicrosecond)
        ->MeasureProcessCPUTime();
  }
  for (const TTimed& timed : {TTimed{"size/DrawCurve", DrawCurveAtSize},
                              TTimed{"size/Replay20", ReplayTwentyCurvesAtSize}}) {
    WithLeast(benchmark::RegisterBenchmark(timed.name, timed.function))
        ->Arg(500)
        ->Arg(1000)
        ->Arg(2000)
        ->Unit(benchmark::kMicrosecond)
        ->MeasureProcessCPUTime();
  }
  for (const auto& [name, expression] :
       {std::pair<const char*, const char*>{"analysis/sin", "sin(x)"},
        {"analysis/prepared1", "((x*x+abs(x)-6)/(x*x+abs(x)+2)-sqrt(16-x*x))"},
        {"analysis/prepared2", "((x*x+abs(x)-6)/(x*x+abs(x)+2)+sqrt(16-x*x))"}}) {
    WithLeast(benchmark::RegisterBenchmark(name, AnalyzeDefaultWindow, std::string(expression)))
        ->Unit(benchmark::kMicrosecond);
  }
  for (const auto& [name, file] :
       {std::pair<const char*, const char*>{"export/SavePng20", "page.png"},
        {"export/SaveSvg20", "page.svg"},
        {"export/SavePdf20", "page.pdf"},
        {"export/SaveTex20", "page.tex"}}) {
    WithLeast(benchmark::RegisterBenchmark(name, SavePageOfTwenty, file))
        ->Unit(benchmark::kMicrosecond)
        ->UseRealTime();
  }
  // Writing to the disk is waiting, not computing: wall-clock time.
  WithLeast(benchmark::RegisterBenchmark("history/AutosaveOneDraw", AutosaveOneDraw))
      ->Arg(10)
      ->Arg(10'000)
      ->Unit(benchmark::kMicrosecond)
      ->UseRealTime();
}

void FinishDraw() {
  application->DestroyForms();
  Control_Panel = nullptr;
  Draw2D = nullptr;
  delete application;
  application = nullptr;
  SetDialogs(nullptr);
}
