// graph2d-render: the Draw of the graph2d window, from the command line. It
// builds a page (Page.h) from its options and sessions and draws it on a
// bitmap plane through the same Draw and replay as the window, so every
// curve, message and fault is exactly what the window would give; no
// window is made.
#include <QCoreApplication>
#include <QGuiApplication>
#include <QString>
#include <QStringList>

#include <fcntl.h>
#include <sys/time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <variant>
#include <vector>

#include "Analysis.h"
#include "CompleteAnalysis.h"
#include "Files.h"
#include "History.h"
#include "HistoryEdits.h"
#include "ImageFiles.h"
#include "Interrupt.h"
#include "NumberText.h"
#include "Page.h"
#include "PageRecording.h"
#include "PlotRecord.h"
#include "Progress.h"
#include "ProgressWatch.h"
#include "QuotedText.h"
#include "RenderGraph.h"
#include "RenderOptions.h"
#include "Replay.h"
#include "Session.h"
#include "VectorPicture.h"

namespace {

// What the window would show in its boxes, as lines on standard error.
class TStderrBoxes {
 public:
  int messages = 0;  // error message boxes shown so far
  int faults = 0;    // fault boxes shown so far

  void ShowErrorMessage(const std::string& text) {
    ++messages;
    WriteLine(text);
  }
  // The fault's text arrives with its full stop; the window's title is the
  // program's name, which a terminal line does not need.
  void ShowFaultBox(const std::string& text) {
    ++faults;
    WriteLine(text);
  }

 private:
  static void WriteLine(const std::string& text) {
    std::fwrite(text.data(), 1, text.size(), stderr);
    std::fputc('\n', stderr);
  }
};

// SIGINT or SIGTERM, once caught (0 before). The handler only stores the
// number and asks the running Draw to look; the Draw then stops like a
// cancelled one.
volatile std::sig_atomic_t caughtSignal = 0;

// A second stop signal, should the first not be answered, a hang-up, a quit
// or an abort end the program at once, the default way, but not before the
// files being written beside their places are removed.
extern "C" void EndNow(int number) {
  RemoveUnfinishedFiles();
  std::signal(number, SIG_DFL);
  std::raise(number);  // delivered as the handler returns
}

extern "C" void CatchSignal(int number) {
  if (caughtSignal != 0) return EndNow(number);
  caughtSignal = number;
  RaiseAttention();
}

// Without SA_RESTART: a write that waits (the table into a pipe nobody
// reads) returns at once, fails and is reported, instead of holding the run
// past the signal. A reader that went away (SIGPIPE) and a file beyond the
// size limit (SIGXFSZ) are writes that fail, with their reasons, not ends
// of the run: the other outputs are still written.
void CatchStopSignals() {
  struct sigaction action {};
  action.sa_handler = CatchSignal;
  sigemptyset(&action.sa_mask);
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGTERM, &action, nullptr);
  action.sa_handler = EndNow;
  sigaction(SIGHUP, &action, nullptr);
  sigaction(SIGQUIT, &action, nullptr);
  sigaction(SIGABRT, &action, nullptr);
  std::signal(SIGPIPE, SIG_IGN);
  std::signal(SIGXFSZ, SIG_IGN);
}

extern "C" void CatchAlarm(int /*number*/) { RaiseAttention(); }

// A time limit this long never comes; nor can a timer hold it.
constexpr double kLongestAlarm = 1e9;

// The time limit as an alarm too: the Draws look at the clock themselves,
// but a wait outside them (a write into a full pipe) is only ended by a
// signal.
void AlarmAt(double seconds) {
  if (!(seconds < kLongestAlarm)) return;
  struct sigaction action {};
  action.sa_handler = CatchAlarm;
  sigemptyset(&action.sa_mask);
  sigaction(SIGALRM, &action, nullptr);
  // At least a microsecond: a timer of zero would never fire.
  const auto micros = std::max<long long>(1, static_cast<long long>(std::ceil(seconds * 1e6)));
  itimerval timer{};
  timer.it_value.tv_sec = static_cast<time_t>(micros / 1'000'000);
  timer.it_value.tv_usec = static_cast<suseconds_t>(micros % 1'000'000);
  // Again every 50 ms after that, should the first fall between two waits.
  timer.it_interval.tv_usec = 50'000;
  setitimer(ITIMER_REAL, &timer, nullptr);
}

double SteadySeconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// No window here: a Draw runs until a signal is caught or the whole run has
// taken the time limit.
class TStopOnLimit final : public TProgressService {
 public:
  TStopOnLimit(double runStart, std::optional<double> limit) : runStart_(runStart), limit_(limit) {}
  double Now() override { return SteadySeconds(); }
  bool DrawRuns(double /*seconds*/, std::int32_t /*done*/, std::int32_t /*expected*/) override {
    return caughtSignal != 0 || TimeIsUp();
  }
  void DrawEnded() override {}
  bool TimeIsUp() { return limit_ && Now() - runStart_ >= *limit_; }

 private:
  double runStart_;
  std::optional<double> limit_;
};

std::string TimeLimitReason(double limit, std::size_t notMade) {
  std::string reason = "The time limit of " + ShortestText(limit) + " s was reached";
  if (notMade == 1) return reason + "; 1 Draw not made.";
  if (notMade > 1) return reason + "; " + std::to_string(notMade) + " Draws not made.";
  return reason + ".";
}

// Qt's own chatter (the offscreen platform warns about window features it
// lacks) would mix with the lines of the boxes; only its serious messages
// get through.
QtMessageHandler qtDefaultHandler = nullptr;
void QuietQt(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  if ((type == QtCriticalMsg || type == QtFatalMsg) && qtDefaultHandler != nullptr) {
    qtDefaultHandler(type, context, message);
  }
}

// Writes text to standard output and pushes it out at once, so that a
// failure shows up with the Draw that met it. Returns an empty string, or
// the reason it could not be written.
std::string WriteOut(const std::string& text) {
  errno = 0;
  const bool written =
      std::fwrite(text.data(), 1, text.size(), stdout) == text.size() && std::fflush(stdout) == 0;
  if (written) return {};
  return errno != 0 ? std::strerror(errno) : "the write failed";
}

// The page of the run and the plane it is drawn on: a bitmap of the page's
// size, which a session's size replaces, and the one replay whenever a
// change of the page asks for it, as the window replays its own.
class TRenderPage {
 public:
  TRenderPage() {
    SizePlane();
    page_.Observe([this](const TPageChange& change) {
      if (change.PlaneSize) SizePlane();
      if (change.Replay) {
        const TReplayResult result = ReplayPage(page_, *record_, Points);
        if (result.LastSettings) LastSettings = *result.LastSettings;
      }
    });
  }
  TPage& Page() { return page_; }
  TPlotRecord& Record() { return *record_; }
  TBitmap& Bitmap() { return plane_->PlaneBitmap(); }
  /// Samples of the last Draw made or replayed: points 0 .. Points-1 of
  /// the record hold them.
  std::int32_t Points = 0;
  /// The settings of the last Draw made or replayed.
  TDrawSettings LastSettings;

 private:
  void SizePlane() {
    if (plane_ && plane_->PlaneWidth() == page_.PlaneWidth &&
        plane_->PlaneHeight() == page_.PlaneHeight) {
      return;
    }
    record_.reset();
    plane_ = std::make_unique<TBitmapPlane>(page_.PlaneWidth, page_.PlaneHeight);
    record_ = std::make_unique<TPlotRecord>(*plane_);
  }

  TPage page_;
  std::unique_ptr<TBitmapPlane> plane_;
  std::unique_ptr<TPlotRecord> record_;
};

// Writes one Draw's samples to standard output and pushes them out at once,
// so that a failure shows up with the Draw that met it. Returns an empty
// string, or the reason the table could not be written.
std::string PrintTable(TRenderPage& render) {
  std::string text;
  const TPlotRecord& plot = render.Record();
  const bool curve = plot.Kind != TCurveKind::Function;
  for (std::int32_t i = 0; i < render.Points; ++i) {
    const TPlotPoint& point = plot.Points[static_cast<std::size_t>(i)];
    // Not printf: the decimal point is "." whatever the user's locale.
    if (curve) {
      text += SampleText(plot.ParameterT[static_cast<std::size_t>(i)]);
      text += ' ';
    }
    // A sample skipped where the curve is undefined (y NaN) has no point:
    // whatever x its table holds is no value of the curve's. For y = f(x)
    // x is the variable itself, and stays.
    text += SampleText(curve && std::isnan(point.Y) ? point.Y : point.X);
    text += ' ';
    text += SampleText(point.Y);
    text += '\n';
  }
  text += '\n';
  return WriteOut(text);
}

void PrintReason(const std::string& reason) {
  std::fprintf(stderr, "graph2d-render: %s\n", reason.c_str());
}

// An analysis is watched as a Draw is: the progress service (here the
// signals and the time limit) has its turn about every 50 ms, also within
// one long evaluation (a power of a base near 1 takes seconds), and stops
// it there. Its steps are the polls, counted up to the scan's points.
class TAnalysisWatch final : public TSamplingWatch {
 public:
  explicit TAnalysisWatch(std::int32_t expected)
      : expected_(expected), watch_(done_, expected, 0) {}
  void Poll() override {
    if (done_ < expected_) ++done_;
    PollInterrupt();
  }

 private:
  std::int32_t done_ = 0;
  std::int32_t expected_;
  TProgressWatch watch_;
};

// The shown y = f(x) Draws of the page before its last Draw, each text once
// and none that is the last one's own, as the Analysis window offers its
// intersections.
std::vector<TDrawSettings> EarlierCurves(const THistory& history, const std::string& own) {
  std::vector<TDrawSettings> others;
  const std::vector<TPageEntry>& entries = history.Page();
  for (std::size_t i = 0; i + 1 < entries.size(); ++i) {
    if (!entries[i].Shown) continue;
    const TDrawSettings& settings = history.Steps()[entries[i].Step].Settings;
    if (settings.Kind != TCurveKind::Function || settings.Expression == own) continue;
    if (std::none_of(others.begin(), others.end(), [&](const TDrawSettings& other) {
          return other.Expression == settings.Expression;
        })) {
      others.push_back(settings);
    }
  }
  return others;
}

// Writes the analysis of the last Draw's curve over the x range that Draw
// read (the panel's expression, the range as stored in the record): the
// complete analysis with the curve's derivatives, then its intersections
// with the curves drawn before it, or the scan alone; and an empty line.
// Returns an empty string, or the reason it could not be written;
// `cancelled` tells whether it was stopped.
std::string PrintAnalysis(TRenderPage& render, bool scanOnly, bool& cancelled) {
  // Zeros, extrema and areas are of y = f(x): a parametric or polar curve
  // gets the empty line alone, and a word why.
  if (render.LastSettings.Kind != TCurveKind::Function) {
    PrintReason(render.LastSettings.Kind == TCurveKind::Implicit
                    ? "--analyze: an implicit curve is not analysed."
                    : "--analyze: a parametric or polar curve is not analysed.");
    return WriteOut("\n");
  }
  const TPlotRecord& plot = render.Record();
  TAnalysisRequest request;
  request.Expression = render.Page().Panel.Expression;
  request.XFrom = plot.XMin;
  request.XTo = plot.XMax;
  request.Columns = plot.Plane().PlaneWidth();
  request.Parameters = render.Page().ParametersInForce();
  TAnalysisWatch watch(std::max(2, request.Columns) * kScanPointsPerColumn);
  // Each curve as its Draw read it: in its notation, with its definitions.
  const std::vector<TDrawSettings> others =
      scanOnly ? std::vector<TDrawSettings>{}
               : EarlierCurves(render.Page().History(), request.Expression);
  for (const TDrawSettings& other : others) request.Others.push_back(other.Expression);
  TAnalysis analysis;
  analysis.Message = CompileAsDrawn(request, render.LastSettings, others);
  if (scanOnly) {
    if (analysis.Message.empty()) analysis = AnalyzeCurve(request, watch);
    cancelled = analysis.Cancelled;
    return WriteOut(AnalysisTable(analysis, {}) + "\n");
  }
  if (analysis.Message.empty()) {
    if (!request.Program) DeriveForAnalysis(request);
    // The curve alone first; its intersections after its own findings.
    const std::vector<std::string> meet = std::exchange(request.Others, {});
    const std::vector<TPostfixProgram> programs = std::exchange(request.OtherPrograms, {});
    analysis = AnalyzeCurveCompletely(request, watch);
    request.Others = meet;
    request.OtherPrograms = programs;
  }
  cancelled = analysis.Cancelled;
  std::string text = AnalysisTable(analysis, {});
  if (!cancelled && analysis.Message.empty() && !request.Others.empty()) {
    const TAnalysis meetings = AnalyzeIntersections(request, watch);
    cancelled = meetings.Cancelled;
    text += IntersectionLines(meetings, request.Others);
  }
  return WriteOut(text + "\n");
}

TPanelDefaults PanelDefaults(const TPage& page) {
  const TDrawSettings& panel = page.Panel;
  const TCurveTexts& curves = page.CurveTexts(TCurveKind::Parametric);
  return {panel.Expression, panel.XFrom, panel.XTo,    panel.YFrom, panel.YTo,
          panel.Segments,   panel.Color, curves.TFrom, curves.TTo,  curves.Segments};
}

// Draws the i-th curve of the command line as the window's Draw buttons
// do: its texts put into the panel's or its kind's window's texts first.
// A message and a fault are told as the window's boxes tell them.
void DrawCurve(TRenderPage& render, const TRenderOptions& options, std::size_t i,
               TStderrBoxes& boxes) {
  TPage& page = render.Page();
  TCurveKind kind = TCurveKind::Function;
  if (!options.Curves.empty()) {
    const TRenderCurve& curve = options.Curves[i];
    kind = curve.Kind;
    if (kind == TCurveKind::Function) {
      page.Panel.Expression = curve.Expression;
    } else {
      TCurveTexts& texts = page.CurveTexts(kind);
      texts.Expression = curve.Expression;
      if (kind == TCurveKind::Parametric) texts.YOfT = curve.YOfT;
    }
  }
  const TDrawSettings settings = page.CurrentSettings(kind);
  render.LastSettings = settings;
  const TDrawResult result = DrawOnPage(page, render.Record(), settings, render.Points,
                                        [&boxes](const TDrawResult& drawn) {
                                          if (Told(drawn.Outcome))
                                            boxes.ShowErrorMessage(drawn.Outcome.Text);
                                        });
  if (result.Fault) boxes.ShowFaultBox(result.Outcome.Text);
}

// A file of the run, written once its bytes are ready.
struct TPendingFile {
  std::string Name;  // as given
  std::string What;  // named before it in a message: "session " or nothing
  QByteArray Bytes;
  TFileWriter Writer;
};

// Writes the bytes in pieces, so that a signal is answered within the
// writing of one piece, not of the whole file (the page of many Draws as
// an SVG is hundreds of megabytes). A signal leaves the writer open, for
// the caller to cancel. Returns an empty string, or the reason.
std::string WriteInPieces(TFileWriter& writer, const QByteArray& bytes) {
  constexpr qsizetype kPiece = qsizetype{1} << 22;
  for (qsizetype at = 0; at < bytes.size() && caughtSignal == 0; at += kPiece) {
    const qsizetype size = std::min(kPiece, bytes.size() - at);
    const std::string reason = writer.Write(std::string_view(bytes.constData() + at, size));
    if (!reason.empty()) return reason;
  }
  return {};
}

// 'a', 'a' and 'b', 'a', 'b' and 'c'.
std::string JoinedNames(const std::vector<std::string>& names) {
  std::string text;
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (i > 0) text += i + 1 == names.size() ? " and " : ", ";
    text += names[i];
  }
  return text;
}

// Everything after the forms exist. Returns the exit status.
int Render(const QStringList& arguments, TStderrBoxes& boxes, double runStart) {
  TRenderPage render;
  TPage& page = render.Page();
  const TParsedCommandLine command = ParseRenderArguments(arguments, PanelDefaults(page));
  switch (command.Action) {
    case TParsedCommandLine::TAction::Help:
    case TParsedCommandLine::TAction::Version:
      std::fputs(command.Text.c_str(), stdout);
      if (!command.Text.empty() && command.Text.back() != '\n') std::fputc('\n', stdout);
      return kExitDrawn;
    case TParsedCommandLine::TAction::Usage:
      PrintReason(command.Text);
      return kExitUsage;
    case TParsedCommandLine::TAction::Render:
      break;
  }
  const TRenderOptions& options = command.Options;

  // Looked at now, so that a picture that cannot be written (a FIFO, a
  // folder, a missing folder) is refused before anything is drawn; the file
  // itself is made only once its bytes are ready.
  if (options.Output) {
    const std::string reason = TFileWriter::Refusal(*options.Output);
    if (!reason.empty()) {
      PrintReason("Cannot write '" + QuotedText(*options.Output) + "': " + reason + ".");
      return kExitUsage;
    }
  }
  TStopOnLimit stopper(runStart, options.TimeLimit);
  if (options.TimeLimit) AlarmAt(std::max(0.0, *options.TimeLimit - (SteadySeconds() - runStart)));
  TProgressService* const previousProgress = SetProgress(&stopper);
  struct TRestore {
    TProgressService* previous;
    ~TRestore() { SetProgress(previous); }
  } restore{previousProgress};

  // A picture of the graph workspace instead of the classic plane.
  if (options.Workspace) {
    return RenderGraph(
        options,
        {.Signal = [] { return static_cast<int>(caughtSignal); },
         .Print = [](const std::string& line) { PrintReason(line); },
         .TimeIsUp = [&stopper] { return stopper.TimeIsUp(); },
         .TimeLimitReason = [&options] { return TimeLimitReason(*options.TimeLimit, 0); }});
  }

  // Without --expr: one Draw of the panel's expression, unless a session
  // gives the plane.
  const std::size_t draws = !options.Curves.empty() ? options.Curves.size()
                            : options.Session       ? 0
                                                    : 1;
  bool timeIsUp = false;
  // The session is read whole and checked before anything is drawn; then it
  // is opened as the window opens it, under the same limit and signals as
  // the Draws: one line for the replayed Draws that ended early, and its
  // faults count as the Draws' do.
  // The plane's size comes before anything is drawn on it: --size, else a
  // session's own.
  if (options.Size) {
    std::tie(page.PlaneWidth, page.PlaneHeight) = *options.Size;
    page.Changed({.PlaneSize = true});
  }
  if (options.Session) {
    auto read = ReadSessionFile(*options.Session);
    if (const auto* error = std::get_if<TSessionError>(&read)) {
      PrintReason(SessionRefusal(QuotedText(*options.Session), *error));
      return kExitData;
    }
    TSession& session = std::get<TSession>(read);
    if (options.Size) std::tie(session.PlaneWidth, session.PlaneHeight) = *options.Size;
    ApplySession(page, session);
    // The values replace the file's as the Parameters window would: steps
    // of the history, the page replayed with them.
    SetParameterValues(page, options.Parameters);
    for (const TPageEntry& entry : page.History().Page()) {
      if (entry.Shown &&
          page.History().Steps()[entry.Step].Outcome.Kind == TDrawOutcome::TKind::Fault) {
        ++boxes.faults;
      }
    }
    if (const std::string report = ReplayReport(page.History()); !report.empty()) {
      boxes.ShowErrorMessage(report);
    }
    // A stopped replay is a stopped Draw: nothing after it is made.
    if (page.LastReplayStop && caughtSignal == 0 && options.TimeLimit) {
      PrintReason(TimeLimitReason(*options.TimeLimit,
                                  static_cast<std::size_t>(page.LastReplayStop->NotDrawn) + draws));
      timeIsUp = true;
    }
  }
  if (!options.Session) SetParameterValues(page, options.Parameters);
  // The options' texts, as they would be typed into the panel and the
  // curve windows.
  if (options.XFrom) page.Panel.XFrom = *options.XFrom;
  if (options.XTo) page.Panel.XTo = *options.XTo;
  if (options.YFrom) page.Panel.YFrom = *options.YFrom;
  if (options.YTo) page.Panel.YTo = *options.YTo;
  if (options.Segments) page.Panel.Segments = *options.Segments;
  for (const TCurveKind kind : {TCurveKind::Parametric, TCurveKind::Polar}) {
    TCurveTexts& texts = page.CurveTexts(kind);
    if (options.TFrom) texts.TFrom = *options.TFrom;
    if (options.TTo) texts.TTo = *options.TTo;
    if (options.Segments) texts.Segments = *options.Segments;
  }
  if (options.NoAxes) page.Panel.ShowAxes = false;
  if (options.WhereDefined) page.Panel.WhereDefined = true;
  if (options.Proved) page.Panel.Method = TDrawMethod::Proved;
  if (options.Notation == TNotation::Standard) {
    page.Panel.Notation = TNotation::Standard;
    page.Panel.Definitions = options.Definitions;
    page.Panel.Degrees = options.Degrees;
  }

  // A write that fails after the Draws began does not stop them: every
  // Draw's messages and faults are still told, and the exit status says
  // that something asked for was not written.
  bool writeFailed = false;
  for (std::size_t i = 0; i < draws && caughtSignal == 0 && !timeIsUp; ++i) {
    // The limit is for the whole run: a Draw is not begun once it is over.
    if (stopper.TimeIsUp()) {
      PrintReason(TimeLimitReason(*options.TimeLimit, draws - i));
      ++boxes.messages;
      timeIsUp = true;
      break;
    }
    // Curve Color, confirmed with the i-th colour.
    if (i < options.Colors.size()) page.Panel.Color = options.Colors[i];
    DrawCurve(render, options, i, boxes);
    if (caughtSignal != 0) break;
    if (options.Table && !writeFailed) {
      const std::string reason = PrintTable(render);
      if (!reason.empty()) {
        PrintReason("Cannot write the table to standard output: " + reason + ".");
        writeFailed = true;
      }
    }
    if (options.Analyze && !writeFailed) {
      bool cancelled = false;
      const std::string reason = PrintAnalysis(render, options.ScanOnly, cancelled);
      if (!reason.empty()) {
        PrintReason("Cannot write the analysis to standard output: " + reason + ".");
        writeFailed = true;
      }
      // Stopped by the time limit, the analysis ends the run as a Draw
      // would; by a signal, the status tells.
      if (cancelled) {
        if (caughtSignal != 0 || !options.TimeLimit) break;
        PrintReason(TimeLimitReason(*options.TimeLimit, draws - i - 1));
        ++boxes.messages;
        timeIsUp = true;
        break;
      }
    }
    if (page.LastOutcome.Kind == TDrawOutcome::TKind::Cancelled) {
      PrintReason(TimeLimitReason(*options.TimeLimit, draws - i - 1));
      timeIsUp = true;
      break;
    }
  }

  // A run stopped by a signal writes no file: the session it would write
  // holds a Draw that was cut short by it. The bytes of every file come
  // first; then each is written beside its place and put on the disk; the
  // signal is looked at one last time; and only then are they renamed into
  // place, together. So 130 and 143 always mean that every file is the old
  // one: a signal that comes later finds the run over, and is told as such.
  std::deque<TPendingFile> files;
  if (options.SaveSession && caughtSignal == 0) {
    QByteArray json;
    const std::string reason = SessionFileText(CurrentSession(page), json);
    if (reason.empty()) {
      TPendingFile& file = files.emplace_back();
      file.Name = *options.SaveSession;
      file.What = "session ";
      file.Bytes = std::move(json);
    } else {
      PrintReason("Cannot write session '" + QuotedText(*options.SaveSession) + "': " + reason +
                  ".");
      writeFailed = true;
    }
  }
  // A run that was stopped writes no picture: an earlier one of that name
  // stays as it was.
  if (options.Output && caughtSignal == 0 && !timeIsUp) {
    std::string reason;
    const TPageRecording record = [&page, &render] {
      return RecordPage(page, render.Bitmap().Width(), render.Bitmap().Height(), 1.0);
    };
    const TPgfRecording pgfplots = [&page, &render] {
      return RecordPagePgfplots(page, render.Bitmap().Width(), render.Bitmap().Height(), 1.0);
    };
    QByteArray bytes = ImageBytes(render.Bitmap(), record, options.Format, reason, pgfplots);
    if (reason == kPictureStopped) {
      // Drawing an SVG, PDF or LaTeX page again is stopped as a Draw is: by
      // a signal, which the exit status tells, or by the time limit, which
      // ends the run as it ends a Draw. No picture is written.
      if (caughtSignal == 0) boxes.ShowErrorMessage(TimeLimitReason(*options.TimeLimit, 0));
    } else if (reason.empty()) {
      TPendingFile& file = files.emplace_back();
      file.Name = *options.Output;
      file.Bytes = std::move(bytes);
    } else {
      PrintReason("Cannot write '" + QuotedText(*options.Output) + "': " + reason + ".");
      writeFailed = true;
    }
  }
  for (TPendingFile& file : files) {
    if (caughtSignal != 0) break;
    std::string reason = file.Writer.Open(file.Name);
    if (reason.empty()) reason = WriteInPieces(file.Writer, file.Bytes);
    if (reason.empty() && caughtSignal == 0) reason = file.Writer.Flush();
    // Writing can still fail at the end (a full disk): the file asked for
    // is not there, after the Draws were made.
    if (!reason.empty() && caughtSignal == 0) {
      PrintReason("Cannot write " + file.What + "'" + QuotedText(file.Name) + "': " + reason + ".");
      file.Writer.Cancel();
      writeFailed = true;
    }
  }
  const int stoppedBy = caughtSignal;
  std::vector<std::string> written;
  for (TPendingFile& file : files) {
    if (stoppedBy != 0 || !file.Writer.IsOpen()) continue;
    if (const std::string reason = file.Writer.Commit(); !reason.empty()) {
      PrintReason("Cannot write " + file.What + "'" + QuotedText(file.Name) + "': " + reason + ".");
      writeFailed = true;
    } else {
      written.push_back(file.What + "'" + QuotedText(file.Name) + "'");
    }
  }
  files.clear();  // what was not renamed into place is removed
  if (caughtSignal != stoppedBy && !written.empty()) {
    PrintReason(std::string(caughtSignal == SIGINT ? "SIGINT" : "SIGTERM") + " came after " +
                JoinedNames(written) + (written.size() == 1 ? " was" : " were") +
                " written; the run was over.");
  }
  if (stoppedBy == SIGINT) return kExitInterrupt;
  if (stoppedBy != 0) return kExitTerminated;
  if (writeFailed) return kExitWrite;
  if (boxes.faults > 0) return kExitFault;
  if (boxes.messages > 0) return kExitMessage;
  return kExitDrawn;
}

// A standard stream that was closed when the program started gets a
// descriptor that fails every write (/dev/null opened for reading): writes
// meant for it then fail and are reported, and no file opened later can take
// its number and receive them.
void HoldClosedStandardStreams() {
  for (int fd = 0; fd <= 2; ++fd) {
    if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
    const int held = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    if (held >= 0 && held != fd) {
      ::dup2(held, fd);
      ::close(held);
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  const double runStart = SteadySeconds();
  CatchStopSignals();
  HoldClosedStandardStreams();
  // Always offscreen, whatever display there is or the environment asks for:
  // the picture must not depend on a screen, and no window may appear.
  ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
  ::unsetenv("QT_QPA_PLATFORMTHEME");
  // Nor on a scale: the plane has exactly the pixels --size asks for.
  ::unsetenv("QT_SCALE_FACTOR");
  ::unsetenv("QT_SCREEN_SCALE_FACTORS");
  qtDefaultHandler = qInstallMessageHandler(QuietQt);

  QStringList arguments;
  // Losslessly: a file name that is not valid UTF-8 keeps its bytes.
  for (int i = 0; i < argc; ++i) arguments << ArgumentText(argv[i]);
  // Qt reads options of its own (-platform among them) from the arguments it
  // is given; it gets none, and every argument is ours to judge.
  int qtArgc = 1;
  char* qtArgv[] = {argv[0], nullptr};
  // The labels of the axes need Qt's fonts, and nothing else of it.
  QGuiApplication qt(qtArgc, qtArgv);
  QCoreApplication::setApplicationName(QStringLiteral("graph2d-render"));
  QCoreApplication::setApplicationVersion(QStringLiteral(GRAPH2D_VERSION));
  // No plugin is needed past the platform's: the pictures are written by
  // Png.h and Qt's own SVG and PDF generators, and a look for image format
  // plugins would load every one installed.
  QCoreApplication::setLibraryPaths({});

  TStderrBoxes boxes;
  const int status = Render(arguments, boxes, runStart);
  // The run is over, every file of it written or removed: nothing is left
  // to do but hand back memory the system takes back anyway. A stopped SVG
  // or PDF may also still be finishing on its own thread, with the fonts the
  // application would destroy.
  std::fflush(nullptr);
  std::_Exit(status);
}
