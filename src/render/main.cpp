// graph2d-render: the Draw of the graph2d window, from the command line. It
// builds the program's own two forms on Qt's offscreen platform, types the
// options into the control panel and presses its buttons, so every curve,
// message and fault is exactly what the window would give.
#include <QAction>
#include <QApplication>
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
#include <optional>
#include <string>
#include <tuple>
#include <variant>
#include <vector>

#include "Analysis.h"
#include "Application.h"
#include "ControlPanel.h"
#include "CurveWindow.h"
#include "Dialogs.h"
#include "Draw2D.h"
#include "Files.h"
#include "History.h"
#include "HistoryEdits.h"
#include "Interrupt.h"
#include "NumberText.h"
#include "PlaneExport.h"
#include "Progress.h"
#include "ProgressWatch.h"
#include "QuotedText.h"
#include "RenderOptions.h"
#include "Session.h"
#include "VectorPicture.h"
#include "Windows.h"

namespace {

// The boxes of the window, as lines on standard error. Nobody is there to
// answer a dialog: the colour dialog is confirmed with the colour queued for
// it, and no file is ever chosen.
class TStderrDialogs final : public TDialogService {
 public:
  std::deque<TColor> colors;  // replies of the colour dialog, in order
  int messages = 0;           // error message boxes shown so far
  int faults = 0;             // fault boxes shown so far

  bool ExecuteColorDialog(TColor& color) override {
    if (colors.empty()) return false;
    color = colors.front();
    colors.pop_front();
    return true;
  }
  bool ExecuteSaveImageDialog(std::string& /*fileName*/) override { return false; }
  bool ExecuteOpenSessionDialog(std::string& /*fileName*/) override { return false; }
  bool ExecuteSaveSessionDialog(std::string& /*fileName*/) override { return false; }
  bool ExecuteSaveCsvDialog(std::string& /*fileName*/) override { return false; }
  void ShowErrorMessage(const std::string& text) override {
    ++messages;
    WriteLine(text);
  }
  // The fault's text arrives with its full stop; the title is the program's
  // name, which a terminal line does not need.
  void ShowFaultBox(const std::string& /*title*/, const std::string& text) override {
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

// Writes one Draw's samples to standard output and pushes them out at once,
// so that a failure shows up with the Draw that met it. Returns an empty
// string, or the reason the table could not be written.
std::string PrintTable() {
  std::string text;
  const bool curve = Draw2D->Kind != TCurveKind::Function;
  for (std::int32_t i = 0; i < Control_Panel->PointCount; ++i) {
    const TPlotPoint& point = Draw2D->Points[static_cast<std::size_t>(i)];
    // Not printf: QApplication adopts the user's locale, which may make the
    // decimal point a comma.
    if (curve) {
      text += SampleText(Draw2D->ParameterT[static_cast<std::size_t>(i)]);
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

// Writes the analysis of the last Draw's curve over the x range that Draw
// read (its panel texts as stored in the plot window), each curve on its
// own, and an empty line. Returns an empty string, or the reason it could
// not be written; `cancelled` tells whether it was stopped.
std::string PrintAnalysis(bool& cancelled) {
  // Zeros, extrema and areas are of y = f(x): a parametric or polar curve
  // gets the empty line alone, and a word why.
  if (Control_Panel->LastSettings().Kind != TCurveKind::Function) {
    PrintReason("--analyze: a parametric or polar curve is not analysed.");
    return WriteOut("\n");
  }
  TAnalysisRequest request;
  request.Expression = Control_Panel->ExpressionBox->Text();
  request.XFrom = Draw2D->XMin;
  request.XTo = Draw2D->XMax;
  request.Columns = Draw2D->PlaneWidth();
  request.Parameters = Control_Panel->ParametersInForce();
  TAnalysis analysis;
  {
    TAnalysisWatch watch(std::max(2, request.Columns) * kScanPointsPerColumn);
    analysis = AnalyzeCurve(request, watch);
  }
  cancelled = analysis.Cancelled;
  return WriteOut(AnalysisTable(analysis, {}) + "\n");
}

TPanelDefaults PanelDefaults() {
  const TControl_Panel& panel = *Control_Panel;
  const TCurveWindow& curves = *CurveWindowOf(*Draw2D, TCurveKind::Parametric);
  return {panel.ExpressionBox->Text(),
          panel.XFromEdit->Text(),
          panel.XToEdit->Text(),
          panel.YFromEdit->Text(),
          panel.YToEdit->Text(),
          panel.SegmentsEdit->Text(),
          RGBColor(Draw2D->CurveRed, Draw2D->CurveGreen, Draw2D->CurveBlue),
          curves.TFromEdit->Text(),
          curves.TToEdit->Text(),
          curves.SegmentsEdit->Text()};
}

// Types a curve kind's texts into its window and presses its Draw, as the
// panel's Draw is pressed for y = f(x).
void DrawCurveOfKind(const TRenderCurve& curve) {
  TCurveWindow& window = *CurveWindowOf(*Draw2D, curve.Kind);
  window.FirstEdit->SetText(curve.Expression);
  if (window.YEdit != nullptr) window.YEdit->SetText(curve.YOfT);
  window.DrawButton->click();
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
int Render(const QStringList& arguments, TStderrDialogs& dialogs, double runStart) {
  const TParsedCommandLine command = ParseRenderArguments(arguments, PanelDefaults());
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

  TControl_Panel& panel = *Control_Panel;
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
  if (options.Size) Draw2D->SetPlaneArea(options.Size->first, options.Size->second);
  if (options.Session) {
    auto read = ReadSessionFile(*options.Session);
    if (const auto* error = std::get_if<TSessionError>(&read)) {
      PrintReason(SessionRefusal(QuotedText(*options.Session), *error));
      return kExitData;
    }
    TSession& session = std::get<TSession>(read);
    if (options.Size) std::tie(session.PlaneWidth, session.PlaneHeight) = *options.Size;
    ApplySession(panel.Page(), session);
    // The values replace the file's as the Parameters window would: steps
    // of the history, the page replayed with them.
    SetParameterValues(panel.Page(), options.Parameters);
    for (const TPageEntry& entry : panel.History().Page()) {
      if (entry.Shown &&
          panel.History().Steps()[entry.Step].Outcome.Kind == TDrawOutcome::TKind::Fault) {
        ++dialogs.faults;
      }
    }
    if (const std::string report = ReplayReport(panel.History()); !report.empty()) {
      dialogs.ShowErrorMessage(report);
    }
    // A stopped replay is a stopped Draw: nothing after it is made.
    if (panel.Page().LastReplayStop && caughtSignal == 0 && options.TimeLimit) {
      PrintReason(
          TimeLimitReason(*options.TimeLimit,
                          static_cast<std::size_t>(panel.Page().LastReplayStop->NotDrawn) + draws));
      timeIsUp = true;
    }
  }
  if (!options.Session) SetParameterValues(panel.Page(), options.Parameters);
  if (options.XFrom) panel.XFromEdit->SetText(*options.XFrom);
  if (options.XTo) panel.XToEdit->SetText(*options.XTo);
  if (options.YFrom) panel.YFromEdit->SetText(*options.YFrom);
  if (options.YTo) panel.YToEdit->SetText(*options.YTo);
  if (options.Segments) panel.SegmentsEdit->SetText(*options.Segments);
  for (const TCurveKind kind : {TCurveKind::Parametric, TCurveKind::Polar}) {
    TCurveWindow& window = *CurveWindowOf(*Draw2D, kind);
    if (options.TFrom) window.TFromEdit->SetText(*options.TFrom);
    if (options.TTo) window.TToEdit->SetText(*options.TTo);
    if (options.Segments) window.SegmentsEdit->SetText(*options.Segments);
  }
  if (options.NoAxes) panel.ShowAxesBox->SetChecked(false);
  if (options.WhereDefined) panel.WhereDefinedAction->setChecked(true);

  // A write that fails after the Draws began does not stop them: every
  // Draw's messages and faults are still told, and the exit status says
  // that something asked for was not written.
  bool writeFailed = false;
  for (std::size_t i = 0; i < draws && caughtSignal == 0 && !timeIsUp; ++i) {
    // The limit is for the whole run: a Draw is not begun once it is over.
    if (stopper.TimeIsUp()) {
      PrintReason(TimeLimitReason(*options.TimeLimit, draws - i));
      ++dialogs.messages;
      timeIsUp = true;
      break;
    }
    if (i < options.Colors.size()) {
      dialogs.colors.assign(1, options.Colors[i]);
      panel.CurveColorButton->click();  // Curve Color, confirmed with the i-th colour
    }
    if (!options.Curves.empty() && options.Curves[i].Kind != TCurveKind::Function) {
      DrawCurveOfKind(options.Curves[i]);
    } else {
      if (!options.Curves.empty()) panel.ExpressionBox->SetText(options.Curves[i].Expression);
      panel.DrawButton->click();  // Draw; a fault is caught and shown on the way
    }
    if (caughtSignal != 0) break;
    if (options.Table && !writeFailed) {
      const std::string reason = PrintTable();
      if (!reason.empty()) {
        PrintReason("Cannot write the table to standard output: " + reason + ".");
        writeFailed = true;
      }
    }
    if (options.Analyze && !writeFailed) {
      bool cancelled = false;
      const std::string reason = PrintAnalysis(cancelled);
      if (!reason.empty()) {
        PrintReason("Cannot write the analysis to standard output: " + reason + ".");
        writeFailed = true;
      }
      // Stopped by the time limit, the analysis ends the run as a Draw
      // would; by a signal, the status tells.
      if (cancelled) {
        if (caughtSignal != 0 || !options.TimeLimit) break;
        PrintReason(TimeLimitReason(*options.TimeLimit, draws - i - 1));
        ++dialogs.messages;
        timeIsUp = true;
        break;
      }
    }
    if (panel.Page().LastOutcome.Kind == TDrawOutcome::TKind::Cancelled) {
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
    const std::string reason = SessionFileText(CurrentSession(panel.Page()), json);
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
    QByteArray bytes = ImageBytes(*Draw2D, options.Format, reason);
    if (reason == kPictureStopped) {
      // Drawing an SVG or PDF page again is stopped as a Draw is: by a
      // signal, which the exit status tells, or by the time limit, which
      // ends the run as it ends a Draw. No picture is written.
      if (caughtSignal == 0) dialogs.ShowErrorMessage(TimeLimitReason(*options.TimeLimit, 0));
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
  if (dialogs.faults > 0) return kExitFault;
  if (dialogs.messages > 0) return kExitMessage;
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
  QApplication qt(qtArgc, qtArgv);
  QCoreApplication::setApplicationName(QStringLiteral("graph2d-render"));
  QCoreApplication::setApplicationVersion(QStringLiteral(GRAPH2D_VERSION));

  TStderrDialogs dialogs;
  TDialogService* const previous = SetDialogs(&dialogs);
  int status = kExitDrawn;
  {
    TApplication application("graph2d");
    CreateWindows(application);
    status = Render(arguments, dialogs, runStart);
    // A stopped SVG or PDF may still be finishing on its own thread, with
    // the fonts the application is about to destroy: the run is over, every
    // file of it written or removed, so it ends here.
    if (PaintingLeftRunning()) {
      std::fflush(nullptr);
      std::_Exit(status);
    }
    application.DestroyForms();
  }
  Control_Panel = nullptr;
  Draw2D = nullptr;
  ExpressionText.clear();
  SetDialogs(previous);
  return status;
}
