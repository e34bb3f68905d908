// graph2d: draws the graph of y = f(x). Takes one optional argument: a
// session file to open at start.
#include <QApplication>
#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QLocale>
#include <QStringList>
#include <QTimer>
#include <QtGlobal>

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "Application.h"
#include "Autosave.h"
#include "ControlPanel.h"
#include "FaultGuard.h"
#include "Files.h"
#include "GraphWorkspace.h"
#include "HistoryControls.h"
#include "Preferences.h"
#include "Translations.h"
#include "Windows.h"

namespace {

// The status of a start without a display (sysexits' "service unavailable").
constexpr int kExitNoDisplay = 69;

// Said in one line instead of Qt's own several and its abort.
void SayNoDisplay(const std::string& which) {
  const std::string line = "graph2d: " + which +
                           "; graph2d-render draws the same plots without a display "
                           "(graph2d-render --help).\n";
  std::fputs(line.c_str(), stderr);
}

std::string DisplayName() {
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  const char* x11 = std::getenv("DISPLAY");
  if (x11 != nullptr && *x11 != '\0') return std::string("the display \"") + x11 + "\"";
  if (wayland != nullptr && *wayland != '\0') return std::string("the display \"") + wayland + "\"";
  return "the display";
}

// Whether a display is named at all; with none and no platform asked for,
// Qt is not even tried.
bool DisplayNamed() {
  const char* platform = std::getenv("QT_QPA_PLATFORM");
  if (platform != nullptr && *platform != '\0') return true;
  const char* x11 = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  return (x11 != nullptr && *x11 != '\0') || (wayland != nullptr && *wayland != '\0');
}

// While the QApplication starts, Qt's messages are held back: a display
// that does not answer makes Qt warn and then end the process with a fatal
// message, which is turned into our one line and our status. Once started,
// the messages held are passed on as Qt would have printed them.
struct THeldMessage {
  QtMsgType Type;
  const char* Category;
  QString Text;
};
std::vector<THeldMessage> HeldMessages;
QtMessageHandler QtHandler = nullptr;

void HoldStartMessage(QtMsgType type, const QMessageLogContext& context, const QString& text) {
  if (type == QtFatalMsg) {
    SayNoDisplay(DisplayName() + " cannot be opened");
    std::fflush(stderr);
    // Inside Qt's constructor: nothing of the program needs ending.
    std::_Exit(kExitNoDisplay);
  }
  HeldMessages.push_back({type, context.category, text});
}

void PassHeldMessages() {
  qInstallMessageHandler(QtHandler);
  for (const THeldMessage& message : HeldMessages) {
    const QMessageLogContext context(nullptr, 0, nullptr, message.Category);
    qt_message_output(message.Type, context, message.Text);
  }
  HeldMessages.clear();
}

constexpr int kExitUsage = 64;

// What the command line asks for: a session to open, or a text to print and
// the status to end with.
struct TCommand {
  std::optional<std::string> Session;
  bool AskOnExit = false;
  bool Graph = false;
  std::optional<std::string> Print;
  int Status = 0;
};

// Read twice: before the QApplication exists, for --help and --version
// (which need no display), with errors left for later, since the arguments
// still hold Qt's own options (-platform, -style, ...); and after Qt has
// taken those out of argv, strictly.
TCommand ReadCommandLine(int argc, char** argv, bool strict) {
  QStringList arguments;
  // Losslessly: a file name that is not valid UTF-8 keeps its bytes.
  for (int i = 0; i < argc; ++i) arguments << ArgumentText(argv[i]);
  QCommandLineParser parser;
  parser.setApplicationDescription(
      QStringLiteral("Draws y = f(x) in a plane that starts at 500 x 500 pixels and fills the\n"
                     "plot window as it is resized or maximised (Standard Size, Ctrl+0, goes\n"
                     "back). FILE, a session saved by the window (Save Session,\n"
                     "Ctrl+Shift+S), is opened at start: its history, undo position, panel\n"
                     "settings and plane size come back and its current page is drawn.\n"
                     "Without FILE the program starts with the default settings and a white\n"
                     "plane.\n"
                     "\n"
                     "New Graph (Ctrl+N) opens a graph workspace: a list of live rows in the\n"
                     "standard notation beside their picture; --graph, or the preference of\n"
                     "its Edit > Preferences, starts the program with one. A session file that\n"
                     "holds a workspace opens in one wherever it is opened.\n"
                     "\n"
                     "Every change is kept in an autosave under $XDG_DATA_HOME/graph2d; the\n"
                     "work of a run that ended without saving it (Exit, a crash) is offered at\n"
                     "the next start by File > Restore Last Session and never written over.\n"
                     "\n"
                     "Exit status: 0 after Exit or closing the plot window, 64 for bad usage,\n"
                     "69 when no display can be opened (graph2d-render draws without one)."));
  const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                QStringLiteral("Displays this help."));
  const QCommandLineOption version({QStringLiteral("v"), QStringLiteral("version")},
                                   QStringLiteral("Displays the version."));
  const QCommandLineOption askOnExit(
      QStringLiteral("ask-on-exit"),
      QStringLiteral("Exit asks Save / Discard / Cancel while changes are in no session file."));
  const QCommandLineOption graph(
      QStringLiteral("graph"),
      QStringLiteral("Starts with a graph workspace window alone (FILE, if given, opens in it); "
                     "the control panel and the plot window open from its File menu."));
  parser.addOption(help);
  parser.addOption(version);
  parser.addOption(askOnExit);
  parser.addOption(graph);
  parser.addPositionalArgument(QStringLiteral("FILE"), QStringLiteral("A session to open."),
                               QStringLiteral("[FILE]"));
  TCommand command;
  const bool parsed = parser.parse(arguments);
  if (!parsed && !strict && !parser.isSet(help) && !parser.isSet(version)) return command;
  if (!parsed && strict) {
    command.Print = "graph2d: " + parser.errorText().toStdString() + "\n";
    command.Status = kExitUsage;
  } else if (parser.isSet(help)) {
    // Without an application object Qt cannot name the program in the
    // usage line.
    command.Print = parser.helpText().toStdString();
    const std::string unnamed = "<executable_name>";
    const std::size_t at = command.Print->find(unnamed);
    if (at != std::string::npos) command.Print->replace(at, unnamed.size(), "graph2d");
  } else if (parser.isSet(version)) {
    command.Print = std::string("graph2d ") + GRAPH2D_VERSION + "\n";
  } else if (!strict) {
    // The rest is judged once Qt has taken its options.
  } else if (parser.positionalArguments().size() > 1) {
    command.Print = "graph2d: one session file at most, not '" +
                    parser.positionalArguments().at(1).toStdString() + "'.\n";
    command.Status = kExitUsage;
  } else if (parser.positionalArguments().size() == 1) {
    command.Session = FileNameBytes(parser.positionalArguments().constFirst());
  }
  command.AskOnExit = parser.isSet(askOnExit);
  command.Graph = parser.isSet(graph);
  return command;
}

}  // namespace

int main(int argc, char** argv) {
  const TCommand early = ReadCommandLine(argc, argv, false);
  if (early.Print) {
    std::fputs(early.Print->c_str(), early.Status == 0 ? stdout : stderr);
    return early.Status;
  }
  if (!DisplayNamed()) {
    SayNoDisplay("no display is set (neither DISPLAY nor WAYLAND_DISPLAY)");
    return kExitNoDisplay;
  }
  QtHandler = qInstallMessageHandler(HoldStartMessage);
  // Qt takes its own options out of argv as ever; the rest are ours.
  QApplication qt(argc, argv);
  PassHeldMessages();
  InstallTranslations(QLocale());
  const TCommand command = ReadCommandLine(argc, argv, true);
  if (command.Print) {
    std::fputs(command.Print->c_str(), command.Status == 0 ? stdout : stderr);
    return command.Status;
  }
  TApplication application("graph2d");
  CreateWindows(application);
  THistoryControls& history = HistoryControlsOf(*Control_Panel);
  // The flag, or the preference of the same name.
  ApplyAskOnExit(command.AskOnExit);
  SetGraphAutosaves(DefaultGraphAutosaveFile());
  const bool graphAlone =
      command.Graph || (!command.Session && Preferences().Switch(kStartWithGraph, false));
  // Once the windows are up, so that a box about a damaged autosave has them
  // behind it; still before anything can change the history.
  QTimer::singleShot(0, &history, [&history] {
    InvokeHandler([&history] { history.SetAutosaveFile(DefaultAutosaveFile()); });
  });
  if (graphAlone) {
    // The workspace window alone; the file, if any, in it.
    QTimer::singleShot(0, &history, [file = command.Session.value_or(std::string())] {
      InvokeHandler([&file] { StartWithGraph(file); });
    });
  } else if (command.Session) {
    // Opened once the windows are up, so that a refusal's box has them
    // behind it.
    QTimer::singleShot(0, &history, [&history, file = *command.Session] {
      InvokeHandler([&history, &file] {
        history.OpenSessionFile(file);
        history.TellOffered();
      });
    });
  }
  const int code = application.Run();
  application.DestroyForms();
  ExpressionText.clear();
  return code;
}
