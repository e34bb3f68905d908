/*
 * Turns the command line of graph2d-render into a TParsedCommandLine: options to draw with, or the
 * text of a help, version or usage answer. ParseRenderArguments declares the options, lets
 * QCommandLineParser split the arguments, then checks and copies the values group by group, and
 * the first fault it meets ends the parse with a usage message. The small parsers for colours,
 * sizes, seconds and parameters return nullopt for a text they refuse, and the caller words the
 * message. WithAnalysisMode must rewrite the arguments before Qt sees them, because --analyze is a
 * flag that may also carry a mode. Nothing is drawn and no file is opened here.
 */
#include "RenderOptions.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QCoreApplication>

#include <charconv>
#include <cmath>
#include <cstddef>
#include <string_view>

#include "Color.h"
#include "Files.h"
#include "Numeric.h"
#include "Parameters.h"
#include "PlotRecord.h"
#include "QuotedText.h"
#include "Standard.h"

namespace {

// Red sits in the lowest byte, green in the next and blue in the third, so 0xC80000 gives
// "0,0,200". The result has the R,G,B form that ParseColor reads, which lets the help show the
// default colour as the user would type it.
std::string ColorText(TColor color) {
  return std::to_string(color & 0xFFu) + "," + std::to_string((color >> 8) & 0xFFu) + "," +
         std::to_string((color >> 16) & 0xFFu);
}

// Reads the bytes as UTF-8, so text that may hold other bytes must go through QuotedText first, as
// Quoted does.
QString Q(const std::string& text) { return QString::fromStdString(text); }

// An argument as a message quotes it: its bytes as given (see QuotedText).
QString Quoted(const QString& argument) { return Q(QuotedText(FileNameBytes(argument))); }

// Whether an argument holds bytes that are not UTF-8 (ArgumentText keeps
// each as a lone surrogate).
bool HasBytesBeyondUtf8(const QString& argument) {
  // Walks UTF-16 units by index rather than with a range loop, because a proper pair has to be
  // stepped over as one character.
  for (qsizetype i = 0; i < argument.size(); ++i) {
    const QChar c = argument[i];
    // A high surrogate followed by a low one is an ordinary character above U+FFFF, such as an
    // emoji; the extra step keeps its second half from being taken for a lone surrogate on the
    // next turn.
    if (c.isHighSurrogate() && i + 1 < argument.size() && argument[i + 1].isLowSurrogate()) {
      ++i;
    } else if (c.isSurrogate()) {
      // A surrogate without its partner cannot come from valid UTF-8, so it marks a byte that was
      // kept aside when the argument was decoded.
      return true;
    }
  }
  return false;
}

// Blanks and tabs around a text.
std::string_view Trimmed(std::string_view text) {
  // Returns a view into the caller's text, which must outlive it. For " k " the first and last
  // other characters are both at 1, so the length is 1 - 1 + 1 = 1 and the result is "k".
  const auto first = text.find_first_not_of(" \t");
  // A text of blanks alone, or an empty one, has no first character to start from and gives an
  // empty view; past this test the search from the end must find something.
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// Fixed text without any substitution: sizes, statuses and option names are written out in it,
// while the option descriptions further down take their defaults from TPanelDefaults. A change to
// an exit status or to the options a workspace refuses has to be made here by hand as well.
const char* const kDescription =
    "Draws y = f(x) exactly as the graph2d window does, without a display or\n"
    "any window: the page that the window shows is built from the options, as\n"
    "if they were typed into its control panel, and the window's own Draw is\n"
    "made once per --expr, in order, the curves accumulating on one plane:\n"
    "500 x 500 pixels as the window starts, or the size --size gives (a\n"
    "--session file's own size without it). The mapping follows the size, so\n"
    "a larger plane shows the same curves with more pixels, and at 500 x 500\n"
    "the plane is the window's pixel for pixel.\n"
    "\n"
    "Parametric curves (--x-of-t with --y-of-t) and polar ones (--polar) are\n"
    "drawn from their windows in the same way, in the panel's x and y ranges,\n"
    "axes and colour, mixed with the --expr Draws in the order given; their\n"
    "variable is t, from --t-from to --t-to, and --segments is the number of\n"
    "segments of every kind of Draw.\n"
    "\n"
    "Implicit curves (--implicit, a relation between x and y such as\n"
    "x^2+y^2=4 or y<sin(x)) are drawn from their window likewise, mixed with\n"
    "the others in the order given; they are proved pixel by pixel, as every\n"
    "curve is with --proved: a pixel is drawn where a point of the curve is\n"
    "proved to lie in it, tinted where that could not be decided. With\n"
    "--notation standard every expression and relation of the run is read in\n"
    "the standard notation (2x+1, sin x, |x|), with the --define texts in\n"
    "force, and its messages are its own, in English.\n"
    "\n"
    "The letters k, n, r, s, t, y and z of the expressions are parameters, 0\n"
    "unless --set (or the --session file) gives them a value; in a parametric\n"
    "or polar Draw t is the curve's own variable instead.\n"
    "\n"
    "What the window would show in a box goes to standard error, one line each:\n"
    "an expression's message as the engine wrote it, a floating-point fault\n"
    "with its full stop. A Draw that ends early does not stop the next one.\n"
    "A message that quotes a file name or an expression shows its control\n"
    "characters as escapes (\\n, \\x1B), a byte that is not UTF-8 as \\xFF, and\n"
    "no more than its first 200 characters, then its length. The texts typed\n"
    "into the panel (expressions, ranges, segments, --set) are UTF-8, as a\n"
    "session keeps them: one that holds other bytes is bad usage.\n"
    "\n"
    "With --session, the file's history is replayed first: the plane is the\n"
    "one the window shows after opening the file, and the panel starts with\n"
    "the file's texts, Show Axes and colour, which the options then change;\n"
    "the --expr Draws follow (without --expr, none). Draws of the replayed\n"
    "page that end early are told in one line, each by its number and\n"
    "expression with its message, and count like Draws.\n"
    "\n"
    "Analysis: with --analyze, each Draw of y = f(x) is followed by a table of\n"
    "tab-separated lines \"kind x y x_to y_to note\" under that header and an\n"
    "empty line (a parametric or polar Draw gets the empty line alone). Numbers\n"
    "have 17 significant digits; x_to and y_to are the other end of a bracket\n"
    "or an interval, empty for a point. By kind:\n"
    "  zero, zero-interval, pole, minimum, maximum, defined-from, undefined-from,\n"
    "  y-intercept: what the engine's values show, each on two neighbouring\n"
    "    doubles (or one), a domain edge with the engine's message as its note;\n"
    "  vertical-asymptote, hole, jump, break, inflection, constant,\n"
    "  horizontal-asymptote, oblique-asymptote, overflow, underflow: breaks\n"
    "    classified, inflection points, constant stretches, asymptotes (x is\n"
    "    -inf or inf) and where the engine's values leave the double range,\n"
    "    the note saying what shows it;\n"
    "  cancelled: the analysis was stopped, more may be missing;\n"
    "  area: x to x_to, the value in y and its error, or why it is refused;\n"
    "  scan: the scan's spacing in x;\n"
    "  proof: for zeros, breaks, extrema and inflections, \"all in the range\",\n"
    "    \"not decided in N intervals\" or \"not proved\" and why (extrema and\n"
    "    inflections use f' and f'', formed from the expression: fa has none);\n"
    "  not-decided: an interval of that kind left open, and why;\n"
    "  monotonic, convexity: where f increases and decreases, is convex,\n"
    "    concave or straight;\n"
    "  budget: the budget of subdivisions ended a proof;\n"
    "then each intersection with a shown y = f(x) curve drawn before it (\"with\"\n"
    "and that curve in the note), and a proof line (and not-decided lines) of\n"
    "the intersections with each such curve. --analyze=scan prints only the\n"
    "engine's findings, the area and the scan, as versions before the complete\n"
    "analysis did.\n"
    "\n"
    "A run stopped by --time-limit, SIGINT or SIGTERM stops the Draw in\n"
    "progress (also one of the --session replay), its --analyze and the\n"
    "drawing of an SVG, PDF or LaTeX page as Cancel does in the window (a\n"
    "Draw's finished samples are drawn and printed, with its message), makes\n"
    "no later Draw and writes no picture: an existing FILE stays as it was.\n"
    "Each FILE is made only once its bytes are ready: written beside its\n"
    "place and put on the disk; then the signals are looked at one last time,\n"
    "and only then are the files renamed over their places, together. So 130\n"
    "and 143 mean that every FILE is the old one; a signal that comes after\n"
    "that last look finds them written, which a line says, and the status is\n"
    "that of the finished run. A second SIGINT or SIGTERM, a SIGHUP or a\n"
    "SIGQUIT ends the program at once, the files being written beside their\n"
    "places removed. A character device (/dev/null) and the standard streams\n"
    "(/dev/stdout) are written directly; a FIFO, a socket, a folder or a block\n"
    "device is refused, never replaced. A standard output whose reader went\n"
    "away (\"| head -1\") or a file beyond the size limit is a failed write,\n"
    "told with its reason; the other files are still written. A --session\n"
    "FILE must be an ordinary file: anything else is refused at once, without\n"
    "waiting.\n"
    "\n"
    "Any of --graph, --grid, --legend, --log-x, --log-y and --width draws a\n"
    "picture of the graph workspace (New Graph in graph2d) instead of the classic\n"
    "plane: each curve option is a row in the standard notation after the rows\n"
    "of a --graph file, the ranges are its range boxes (2pi allowed), --color\n"
    "the rows' colours by rank, --size its size (the file's, else 500 x 500);\n"
    "--table, --analyze, --session, --save-session, --set and --segments are bad\n"
    "usage with it. A row that does not read is told on one line and makes the\n"
    "status 1; the others draw. A range not wholly above 0 on a logarithmic axis\n"
    "is told, naming the axis, makes the status 1 and nothing is written.\n"
    "An --output ending in .tex (or --format tex) writes the picture as a LaTeX\n"
    "pgfplots picture, the same bytes as the window's Save Image.\n"
    "\n"
    "Exit status:\n"
    "    0  every Draw ended normally\n"
    "    1  a Draw ended with a message (the time limit too), none with a fault\n"
    "    2  a Draw ended with a fault\n"
    "   64  bad usage, found before anything is drawn (an --output that\n"
    "       cannot be written among it: a missing folder, a FIFO)\n"
    "   65  the --session file cannot be read; nothing is drawn\n"
    "   74  the table, the picture or the --save-session file could not be\n"
    "       written (after the Draws: a full disk or inode table, a reader\n"
    "       that went away)\n"
    "  130  stopped by SIGINT (Ctrl+C)\n"
    "  143  stopped by SIGTERM\n"
    "When more than one applies, the status is the first of 64, 65, 130/143,\n"
    "74, 2, 1, 0. A write failure after a fault still prints the fault's line.\n"
    "\n"
    "Examples:\n"
    "  graph2d-render --output sine.png\n"
    "  graph2d-render --color 0,140,0 --expr 'x*x/8-2' \\\n"
    "                 --color 0,0,200 --expr 'sin(x)' --output two.png\n"
    "  graph2d-render --expr 'x*x' --segments 4 --table\n"
    "  graph2d-render --expr 'x*x-2' --x-from -3 --x-to 3 --analyze\n"
    "  graph2d-render --x-of-t 'cos(t)' --y-of-t 'sin(t)' --polar '2*cos(3*t)' \\\n"
    "                 --output circle-and-rose.png\n"
    "  graph2d-render --set k=2 --expr 'sin(k*x)' --output sine-2x.png\n"
    "  graph2d-render --proved --expr '1/(x-0.30303)' --implicit 'x^2+y^2=9' \\\n"
    "                 --output proved.png\n"
    "  graph2d-render --notation standard --define 'f(x)=x^2-1' \\\n"
    "                 --expr '2 f(x) + sin x' --output standard.png\n"
    "  graph2d-render --session work.graph2d --output work.png\n"
    "  graph2d-render --graph lesson.graph2d --output lesson.png\n"
    "  graph2d-render --grid --legend bottom-left --expr 'sin x' --output grid.png\n"
    "  graph2d-render --log-y --expr '10^x' --x-from -1 --x-to 3 --y-from 0.01 \\\n"
    "                 --y-to 1e4 --output growth.tex";

// The arguments with each "--analyze=MODE" given as "--analyze" and
// "--analyze-as MODE"; an argument that is the value of the option before
// it ("--expr --analyze=scan") stays as it is, as the parser reads it.
QStringList WithAnalysisMode(const QStringList& arguments,
                             const QList<QCommandLineOption>& options) {
  // The names of the options that take a value, told by their value name being set. The scan below
  // needs them to know when the next argument is a value and not an option.
  QStringList withValues;
  for (const QCommandLineOption& option : options) {
    if (!option.valueName().isEmpty()) withValues << option.names();
  }
  const QString prefix = QStringLiteral("--analyze=");
  QStringList given;
  // True while the argument about to be read belongs to the option before it.
  bool value = false;
  for (qsizetype i = 0; i < arguments.size(); ++i) {
    const QString& argument = arguments[i];
    // The first argument is the program's name, which QCommandLineParser::parse skips too. A value
    // is copied untouched whatever it looks like, and the flag is cleared so that the argument
    // after it is read as an option again.
    if (i == 0 || value) {
      given << argument;
      value = false;
    } else if (argument == QLatin1String("--")) {
      // Behind a bare "--" everything is positional for Qt, so the rest is copied as it stands,
      // the "--" included, and the scan ends.
      given << arguments.mid(i);
      break;
    } else if (argument.startsWith(prefix)) {
      // "--analyze=scan" becomes the three arguments "--analyze", "--analyze-as" and "scan". With
      // nothing after the equals sign the mode is an empty argument, which the check of the mode
      // refuses later.
      given << QStringLiteral("--analyze") << QStringLiteral("--analyze-as")
            << argument.mid(prefix.size());
    } else {
      given << argument;
      // Only "--name" without an equals sign takes its value from the next argument; "--expr=x"
      // carries its own. So in "--expr --analyze=scan" the second argument is f(x), while in
      // "--table --analyze=scan" it is split, as --table takes no value.
      value = argument.startsWith(QLatin1String("--")) && !argument.contains(QLatin1Char('=')) &&
              withValues.contains(argument.mid(2));
    }
  }
  return given;
}

}  // namespace

// Splits at the commas and asks for exactly three parts, so "0,140" and "0,140,0,1" are refused.
// Blanks around a number are allowed: "0, 140, 0" reads like "0,140,0".
std::optional<TColor> ParseColor(const QString& text) {
  const QStringList parts = text.split(QLatin1Char(','));
  if (parts.size() != 3) return std::nullopt;
  std::uint8_t bytes[3] = {0, 0, 0};
  for (int i = 0; i < 3; ++i) {
    const QString part = parts[i].trimmed();
    // With at most three digits the value is 999 or less, so toInt cannot overflow. An empty part,
    // as in "0,,0", is refused here and not read as 0.
    if (part.isEmpty() || part.size() > 3) return std::nullopt;
    // Compares with the ASCII digits, so a sign, a point or a digit of another script is refused
    // before toInt sees it.
    for (const QChar c : part) {
      if (c < QLatin1Char('0') || c > QLatin1Char('9')) return std::nullopt;
    }
    const int value = part.toInt();
    // Three digits still allow 256 to 999, which the cast to a byte would wrap: 256 would become
    // 0.
    if (value > 255) return std::nullopt;
    bytes[i] = static_cast<std::uint8_t>(value);
  }
  return RGBColor(bytes[0], bytes[1], bytes[2]);
}

// Blanks are allowed around the whole text but not around the "x", and only a small "x" divides
// the sides: " 800x600 " gives 800 and 600, while "800 x 600" and "800X600" are refused.
std::optional<std::pair<int, int>> ParseSize(const QString& text) {
  const QStringList parts = text.trimmed().split(QLatin1Char('x'));
  if (parts.size() != 2) return std::nullopt;
  int sides[2] = {0, 0};
  for (int i = 0; i < 2; ++i) {
    const QString& part = parts[i];
    // Digits only, and few enough that the value cannot overflow.
    if (part.isEmpty() || part.size() > 5) return std::nullopt;
    // Refuses the signs and inner blanks that toInt would let through, as in "+800x600".
    for (const QChar c : part) {
      if (c < QLatin1Char('0') || c > QLatin1Char('9')) return std::nullopt;
    }
    sides[i] = part.toInt();
  }
  // The limits belong to PlaneSizeAllowed alone; the messages and the help repeat them in words
  // and must be kept in step with it.
  if (!PlaneSizeAllowed(sides[0], sides[1])) return std::nullopt;
  return std::pair{sides[0], sides[1]};
}

// Reads a plain decimal number such as "2.5" and gives nullopt for everything else, zero included.
// The characters are checked first because from_chars by itself would take an exponent, "inf" or
// "nan".
std::optional<double> ParseSeconds(const QString& text) {
  const std::string digits = text.trimmed().toStdString();
  if (digits.empty() || digits.find_first_not_of("0123456789.") != std::string::npos) {
    return std::nullopt;  // no sign, exponent, inf or nan
  }
  double seconds = 0;
  const char* end = digits.data() + digits.size();
  // from_chars always takes the point as the decimal sign, whatever the locale, so "2.5" means the
  // same on every system.
  const auto [stop, error] = std::from_chars(digits.data(), end, seconds);
  // The stop position catches what the check of the characters lets pass: "1.2.3" is read as 1.2
  // and stops before the second point. A lone "." gives an error, and so does a number too large
  // for a double.
  if (error != std::errc() || stop != end || !(seconds > 0) || !std::isfinite(seconds)) {
    return std::nullopt;
  }
  return seconds;
}

// Splits at the first equals sign, so " k = 2 " gives the letter k and the text "2". The value is
// returned as text once ParameterValue has accepted it. beyondDoubles may be null; it only tells
// the caller which of two messages fits a refusal.
std::optional<std::pair<char, std::string>> ParseParameter(const QString& text,
                                                           bool* beyondDoubles) {
  // Cleared before the first return, so a refusal for another reason, such as a missing equals
  // sign, never leaves an old true behind.
  if (beyondDoubles != nullptr) *beyondDoubles = false;
  const std::string bytes = text.toStdString();
  // One letter, then "=": "kk=1" or "=1" is no letter of a parameter.
  const std::size_t equals = bytes.find('=');
  if (equals == std::string::npos) return std::nullopt;
  // The view points into the local bytes and is used only inside this function. An empty or longer
  // name fails the length test below, which also makes reading letter[0] possible.
  const std::string_view letter = Trimmed(std::string_view(bytes).substr(0, equals));
  if (letter.size() != 1) return std::nullopt;
  const std::optional<std::size_t> at = ParameterIndex(letter[0]);
  if (!at) return std::nullopt;
  // An own copy, since it is returned after the local bytes are gone. Blanks between the sign and
  // the number are dropped here, and a later equals sign stays part of the value.
  std::string value(Trimmed(std::string_view(bytes).substr(equals + 1)));
  if (!ParameterValue(value)) {
    // A number in the range boxes' syntax that no double holds.
    int errorPos = 0;
    // The number itself is not wanted, only the error position: 0 means that the syntax was fine
    // and the size alone was at fault, as for "k=1e999".
    ParseReal(value, errorPos);
    if (beyondDoubles != nullptr) *beyondDoubles = errorPos == 0;
    return std::nullopt;
  }
  // ParameterIndex gives a position in kParameterLetters, and the letter returned is the one in
  // that table.
  return std::pair{kParameterLetters[*at], std::move(value)};
}

// Works in a fixed order: declare the options, parse, answer help or version, then check the
// values. The defaults only fill in the help texts; an option that was not given stays unset in
// the result, so the caller can tell it from one given with the default's text. Some checks rely
// on earlier steps, such as --define on the notation, so the blocks cannot be moved freely.
TParsedCommandLine ParseRenderArguments(const QStringList& arguments,
                                        const TPanelDefaults& defaults) {
  using TAction = TParsedCommandLine::TAction;
  QCommandLineParser parser;
  parser.setApplicationDescription(QString::fromUtf8(kDescription));
  // Qt's own help option would also offer --help-all for Qt's options, which
  // this program does not take.
  const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                QStringLiteral("Displays this help."));
  parser.addOption(help);
  // Declared with the parser directly, like help. Neither takes a value, so WithAnalysisMode does
  // not need to know them.
  const QCommandLineOption version = parser.addVersionOption();

  const QCommandLineOption expr(
      QStringLiteral("expr"),
      Q("Press Draw with TEXT as f(x); repeatable, one Draw each, in order. Without "
        "any: one Draw of \"" +
        defaults.Expression + "\"."),
      QStringLiteral("TEXT"));
  // The edit boxes of the panel, each typed in as given.
  auto box = [](const char* name, const std::string& what, const std::string& stored) {
    // The stored text appears only in the description. It is not handed to Qt as a default value,
    // which would make values() return it for an option that was not given.
    return QCommandLineOption(QString::fromLatin1(name),
                              Q(what + ", as typed into the panel (" + stored + ")."),
                              QStringLiteral("TEXT"));
  };
  const QCommandLineOption xFrom = box("x-from", "x from", defaults.XFrom);
  const QCommandLineOption xTo = box("x-to", "x to", defaults.XTo);
  const QCommandLineOption yFrom = box("y-from", "y from", defaults.YFrom);
  const QCommandLineOption yTo = box("y-to", "y to", defaults.YTo);
  // One option for two defaults: the panel and the curve windows each have a number of segments of
  // their own, and the help shows both.
  const QCommandLineOption segments(
      QStringLiteral("segments"),
      Q("Number of segments, as typed into the panel (" + defaults.Segments +
        ") and into the parametric and polar windows (" + defaults.CurveSegments + ")."),
      QStringLiteral("TEXT"));
  // Qt has no notion of options that belong together, so the pairing with --y-of-t is checked
  // after the parse, where the curves are collected.
  const QCommandLineOption xOfT(
      QStringLiteral("x-of-t"),
      QStringLiteral("Draw a parametric curve with TEXT as x(t); its --y-of-t must follow "
                     "(or precede) it directly; repeatable, one Draw per pair, in order."),
      QStringLiteral("TEXT"));
  const QCommandLineOption yOfT(QStringLiteral("y-of-t"),
                                QStringLiteral("The y(t) of the parametric curve of its --x-of-t."),
                                QStringLiteral("TEXT"));
  const QCommandLineOption polar(
      QStringLiteral("polar"),
      QStringLiteral("Draw a polar curve with TEXT as r(t), the point (r*cos(t), r*sin(t)); "
                     "repeatable, one Draw each, in order."),
      QStringLiteral("TEXT"));
  const QCommandLineOption implicit(
      QStringLiteral("implicit"),
      QStringLiteral("Draw the implicit curve of the relation TEXT between x and y: an "
                     "equation (x^2+y^2=4), an inequality (y<sin(x)) or a chain "
                     "(1<x^2+y^2<4), every pixel proved on, off or left unknown; repeatable, "
                     "one Draw each, in order."),
      QStringLiteral("TEXT"));
  const QCommandLineOption proved(
      QStringLiteral("proved"),
      QStringLiteral("Draw Proved: prove every pixel of each curve on (a point of the curve "
                     "lies in it), off or unknown (tinted) instead of joining the samples; "
                     "--table still prints the samples."));
  const QCommandLineOption notation(
      QStringLiteral("notation"),
      QStringLiteral("The language of every expression and relation of the run: classic (the "
                     "control panel's, the default) or standard (2x+1, sin x, e^-x, |x|, "
                     "definitions)."),
      QStringLiteral("NAME"));
  const QCommandLineOption define(
      QStringLiteral("define"),
      QStringLiteral("With --notation standard, a definition that the expressions may use: a "
                     "function (f(x)=x^2-1) or a constant (a=2); repeatable, each may use "
                     "the others."),
      QStringLiteral("TEXT"));
  const QCommandLineOption degrees(
      QStringLiteral("degrees"),
      QStringLiteral("With --notation standard, the trigonometric functions and their inverses "
                     "take and give degrees (sin 90 = 1)."));
  const QCommandLineOption tFrom(
      QStringLiteral("t-from"),
      Q("t from of the parametric and polar Draws, as typed into their windows (" + defaults.TFrom +
        ")."),
      QStringLiteral("TEXT"));
  const QCommandLineOption tTo(
      QStringLiteral("t-to"),
      Q("t to of the parametric and polar Draws, as typed into their windows (" + defaults.TTo +
        ")."),
      QStringLiteral("TEXT"));
  const QCommandLineOption noAxes(QStringLiteral("no-axes"),
                                  QStringLiteral("Draw without the axes (Show Axes unticked)."));
  const QCommandLineOption whereDefined(
      QStringLiteral("where-defined"),
      QStringLiteral("Draw Where Defined: skip the samples where f(x) is undefined or faults, "
                     "breaking the curve there, instead of ending the Draw at the first one; "
                     "--table writes nan for a skipped sample's y (and x of a parametric or "
                     "polar curve)."));
  const QCommandLineOption color(
      QStringLiteral("color"),
      Q("Curve colour, each number 0 to 255, chosen before the Draw of the same rank; "
        "repeatable; the last one given stays for the Draws after it (" +
        ColorText(defaults.Color) + ")."),
      QStringLiteral("R,G,B"));
  const QCommandLineOption output(
      QStringLiteral("output"),
      QStringLiteral("After the last Draw, write the plane to FILE as a 24-bit PNG of the "
                     "plane's size, or the page as an SVG or PDF picture or a LaTeX file of a "
                     "pgfplots picture (also when a Draw ended early); the format is FILE's "
                     "extension .png, .svg, .pdf or .tex, a PNG for a name without one, unless "
                     "--format says."),
      QStringLiteral("FILE"));
  const QCommandLineOption format(
      QStringLiteral("format"),
      QStringLiteral("The --output picture's format, whatever FILE's name: png (the plane's "
                     "pixels), svg or pdf (the page's curves, axes and labels as lines and "
                     "text), or tex (a tikzpicture of pgfplots for \\input in a LaTeX "
                     "document, every coordinate a sample of the Draws). Without --output it "
                     "is a usage error."),
      QStringLiteral("FORMAT"));
  const QCommandLineOption table(
      QStringLiteral("table"),
      QStringLiteral("Print each Draw's samples to standard output: one line \"x y\" per point "
                     "(\"t x y\" for a parametric or polar curve), 17 significant digits, and an "
                     "empty line after each Draw."));
  // Declared without a value name, which makes it a flag: a plain "--analyze" must not swallow the
  // argument after it.
  const QCommandLineOption analyze(
      QStringLiteral("analyze"),
      QStringLiteral("After each Draw, print the complete analysis of its curve over the Draw's "
                     "x range to standard output (see Analysis above), then its intersections "
                     "with the shown y = f(x) curves drawn before it, and an empty line; "
                     "--analyze=scan prints the scan alone instead, as earlier versions did. "
                     "The exit status is not changed."));
  // --analyze=MODE arrives here as --analyze and --analyze-as MODE (see
  // below): a flag of QCommandLineParser cannot take a value.
  QCommandLineOption analyzeAs(QStringLiteral("analyze-as"), QString(), QStringLiteral("MODE"));
  // Only a carrier for the mode between WithAnalysisMode and the check below, so the help leaves
  // it out.
  analyzeAs.setFlags(QCommandLineOption::HiddenFromHelp);
  const QCommandLineOption session(
      QStringLiteral("session"),
      QStringLiteral("Before the Draws, open the session FILE as the window does: its history "
                     "is replayed and its panel settings become the starting values."),
      QStringLiteral("FILE"));
  const QCommandLineOption saveSession(
      QStringLiteral("save-session"),
      QStringLiteral("After the last Draw, write the history (with the session's, if any) and "
                     "the panel's settings to FILE as a session."),
      QStringLiteral("FILE"));
  const QCommandLineOption timeLimit(
      QStringLiteral("time-limit"),
      QStringLiteral(
          "Stop when the whole run has taken SECONDS (a decimal number such as "
          "2.5): the Draw, analysis or SVG, PDF or LaTeX page in progress is stopped like "
          "Cancel, later Draws are not made, no picture is written; exit status 1."),
      QStringLiteral("SECONDS"));
  const QCommandLineOption size(
      QStringLiteral("size"),
      QCoreApplication::translate("RenderOptions",
                                  "Draw on a plane of WIDTH x HEIGHT pixels, each from 50 to "
                                  "8192, as in 2000x2000 (500x500; with --session, the "
                                  "session's size)."),
      QStringLiteral("WIDTHxHEIGHT"));
  const QCommandLineOption set(
      QStringLiteral("set"),
      QStringLiteral("Give the parameter LETTER (one of k, n, r, s, t, y, z) the value NUMBER, "
                     "read as a range box is read, blanks around the letter and the number "
                     "allowed (\"k=\" puts it back to 0); repeatable, one "
                     "letter each, the later value of a letter winning. The values hold for "
                     "every Draw of the run, those of a --session replay included, and change "
                     "the history as the Parameters window does."),
      QStringLiteral("LETTER=NUMBER"));

  // The graph workspace's picture.
  const QCommandLineOption graph(
      QStringLiteral("graph"),
      QStringLiteral("Draw the graph workspace saved in the session FILE as its window draws it "
                     "(the same pixels at the same size: the file's, unless --size says); the "
                     "curve options add rows to it."),
      QStringLiteral("FILE"));
  const QCommandLineOption grid(
      QStringLiteral("grid"),
      QStringLiteral("Draw a graph workspace picture (as --graph does) with its grid on; the "
                     "curve options are its rows, in the standard notation."));
  const QCommandLineOption legend(
      QStringLiteral("legend"),
      QStringLiteral("Draw a graph workspace picture with its legend at PLACE: top-left, "
                     "top-right, bottom-left, bottom-right or hidden."),
      QStringLiteral("PLACE"));
  const QCommandLineOption lineWidth(
      QStringLiteral("width"),
      QStringLiteral("Draw a graph workspace picture with every row's line N pixels wide (1 to "
                     "5; the workspace's rows are 2)."),
      QStringLiteral("N"));
  const QCommandLineOption logX(
      QStringLiteral("log-x"),
      QStringLiteral("Draw a graph workspace picture with a logarithmic x axis (base 10); its "
                     "range must lie wholly above 0."));
  const QCommandLineOption logY(
      QStringLiteral("log-y"),
      QStringLiteral("Draw a graph workspace picture with a logarithmic y axis (base 10); its "
                     "range must lie wholly above 0."));
  // Serves twice: it is added to the parser, and it tells WithAnalysisMode which options take a
  // value. A new option belongs in this list; one added to the parser alone could have its value
  // "--analyze=scan" split in two.
  const QList<QCommandLineOption> all = {
      expr,        xOfT,      yOfT,   polar,        xFrom,  xTo,       yFrom,    yTo,     segments,
      tFrom,       tTo,       noAxes, whereDefined, color,  output,    table,    analyze, session,
      saveSession, timeLimit, size,   set,          format, analyzeAs, implicit, proved,  notation,
      define,      degrees,   graph,  grid,         legend, lineWidth, logX,     logY};
  parser.addOptions(all);

  TParsedCommandLine result;
  // Returns a copy of the result, so every refusal can be written as one return statement. The
  // options read up to that point go along half filled; with the action Usage only the text has a
  // meaning.
  auto usage = [&result](const QString& reason) {
    result.Action = TAction::Usage;
    result.Text = reason.toStdString();
    return result;
  };
  // Qt's reason quotes the argument as given.
  if (!parser.parse(WithAnalysisMode(arguments, all))) {
    // The reason goes through Quoted as a whole, so control characters of an argument that Qt
    // repeats in it appear as escapes.
    return usage(Quoted(parser.errorText()));
  }
  // Comes before every check of a value, so "--help --size 1" still prints the help. An unknown
  // option is refused even beside --help, because the parse has failed by then. With both given,
  // help wins over version.
  if (parser.isSet(help)) {
    result.Action = TAction::Help;
    result.Text = parser.helpText().toStdString();
    return result;
  }
  if (parser.isSet(version)) {
    result.Action = TAction::Version;
    result.Text = (QCoreApplication::applicationName() + QLatin1Char(' ') +
                   QCoreApplication::applicationVersion())
                      .toStdString();
    return result;
  }
  // The program takes options only. A likely cause is an expression without its --expr; the first
  // such argument is named.
  if (!parser.positionalArguments().isEmpty()) {
    return usage(QStringLiteral("Unexpected argument '%1'.")
                     .arg(Quoted(parser.positionalArguments().constFirst())));
  }

  // The texts typed into the panel are UTF-8, as sessions store them: a
  // byte beyond it is refused, not typed in as a character it is not.
  for (const QCommandLineOption* option : {&expr, &xOfT, &yOfT, &polar, &xFrom, &xTo, &yFrom, &yTo,
                                           &segments, &tFrom, &tTo, &set, &implicit, &define}) {
    // Every occurrence is looked at, also one that a later one overrides. File names are not in
    // the list, as they may hold any bytes; a colour or a size is left to its own parser.
    for (const QString& value : parser.values(*option)) {
      if (!HasBytesBeyondUtf8(value)) continue;
      // Both texts are filled in by one call of arg, so a "%2" inside the quoted value is not
      // taken for the place of the option's name.
      return usage(QStringLiteral("Invalid text '%1' for --%2: it holds bytes that are not UTF-8.")
                       .arg(Quoted(value), option->names().constFirst()));
    }
  }
  // Refused rather than ignored, since without --output there is no picture that the format could
  // apply to.
  if (parser.isSet(format) && !parser.isSet(output)) {
    return usage(
        QStringLiteral("--format names the format of the --output picture, but no "
                       "--output is given."));
  }

  // A reference into the result, so what is filled in here is what the function returns at its
  // end.
  TRenderOptions& options = result.Options;
  // The curves in the order given: QCommandLineParser keeps each option's
  // values in order, and the order of the options themselves.
  {
    const QStringList exprs = parser.values(expr), xs = parser.values(xOfT),
                      ys = parser.values(yOfT), polars = parser.values(polar),
                      relations = parser.values(implicit);
    // One counter per list of values. In "--expr a --polar b --expr c" the names come as expr,
    // polar, expr, and the counters pick a, b and c in that order.
    qsizetype nextExpr = 0, nextX = 0, nextY = 0, nextPolar = 0, nextRelation = 0;
    std::optional<std::string> pendingX, pendingY;
    // A name appears here once for each time it was given. Options that are no curves match no
    // branch and leave the halves alone, so a --color between --x-of-t and --y-of-t does not part
    // the pair.
    for (const QString& name : parser.optionNames()) {
      // True when exactly one of the two halves is waiting for its partner; another curve must not
      // come in between.
      const bool halfPair = pendingX.has_value() != pendingY.has_value();
      if (name == QLatin1String("expr") || name == QLatin1String("polar")) {
        if (halfPair) break;  // refused below
        const bool isExpr = name == QLatin1String("expr");
        // The counter of the kind at hand is the only one that moves, because the conditional
        // operator evaluates just one side. The empty last field is y(t), which only a parametric
        // curve has.
        options.Curves.push_back({isExpr ? TCurveKind::Function : TCurveKind::Polar,
                                  (isExpr ? exprs[nextExpr++] : polars[nextPolar++]).toStdString(),
                                  {}});
      } else if (name == QLatin1String("implicit")) {
        if (halfPair) break;  // refused below
        options.Curves.push_back(
            {TCurveKind::Implicit, relations[nextRelation++].toStdString(), {}});
      } else if (name == QLatin1String("x-of-t") || name == QLatin1String("y-of-t")) {
        // A reference to the slot of this half, so the lines below serve both options and accept
        // the halves in either order.
        std::optional<std::string>& half = name == QLatin1String("x-of-t") ? pendingX : pendingY;
        if (half) break;  // two of a kind in a row: refused below
        half = (name == QLatin1String("x-of-t") ? xs[nextX++] : ys[nextY++]).toStdString();
        if (pendingX && pendingY) {
          // x(t) goes into the field that holds the expression of the other kinds, and y(t) into
          // the field after it. Both slots are then emptied, ready for the next pair.
          options.Curves.push_back({TCurveKind::Parametric, *pendingX, *pendingY});
          pendingX.reset();
          pendingY.reset();
        }
      }
    }
    // Each break out of the loop leaves at least one half waiting, so this one test catches all of
    // them: a curve between the halves, two of the same half in a row, and a half left over at the
    // end.
    if (pendingX || pendingY || nextX != xs.size() || nextY != ys.size()) {
      return usage(QStringLiteral("Each --x-of-t needs its --y-of-t, given next to it."));
    }
  }
  // Given twice, the later text wins, as retyping a box does.
  auto last = [&parser](const QCommandLineOption& option) -> std::optional<std::string> {
    // Without this test constLast would be called on an empty list, which Qt does not allow.
    if (!parser.isSet(option)) return std::nullopt;
    return parser.values(option).constLast().toStdString();
  };
  // Kept as typed and not read as numbers here. An empty text that was given, as in --x-from '',
  // is a value and differs from nullopt, which means that the option was absent.
  options.XFrom = last(xFrom);
  options.XTo = last(xTo);
  options.YFrom = last(yFrom);
  options.YTo = last(yTo);
  options.Segments = last(segments);
  options.TFrom = last(tFrom);
  options.TTo = last(tTo);
  // File names keep the bytes they were given, valid UTF-8 or not.
  auto lastFile = [&parser](const QCommandLineOption& option) -> std::optional<std::string> {
    if (!parser.isSet(option)) return std::nullopt;
    return FileNameBytes(parser.values(option).constLast());
  };
  // Must come before the format is chosen, since without --format the name decides it.
  options.Output = lastFile(output);
  if (parser.isSet(format)) {
    const QString name = parser.values(format).constLast();
    // The lookup works on file names, so the format's name is dressed up as an extension: "svg" is
    // looked up as ".svg".
    const auto named = ImageFormatOfName("." + name.toStdString());
    // A point in the name is refused separately: "a.svg" would be looked up as ".a.svg", whose
    // ending could pass for a format although the text names none.
    if (!named || name.contains(QLatin1Char('.'))) {
      return usage(QStringLiteral("Invalid format '%1' for --format: png, svg, pdf or tex.")
                       .arg(Quoted(name)));
    }
    options.Format = *named;
  } else if (options.Output) {
    // The extension of the name's last part; a name without one (a device
    // such as /dev/null) is a PNG.
    const std::string& file = *options.Output;
    // Only the part after the last slash counts, so the point in "plots.v2/sine" is not taken for
    // the start of an extension. Such a name leaves the format at its default.
    const auto slash = file.rfind('/');
    const std::string base = slash == std::string::npos ? file : file.substr(slash + 1);
    const auto dot = base.rfind('.');
    // A point at the very start makes a hidden file, not an extension: ".png" counts as a name
    // without one. For "sine.png" the point is at 4 and the name is looked up.
    if (dot != std::string::npos && dot > 0) {
      const auto named = ImageFormatOfName(base);
      if (!named) {
        // An extension that is there but not known is refused rather than written as a PNG, so
        // "sine.jpg" never holds something other than its name says.
        return usage(QStringLiteral("Cannot tell the format of '%1' from its extension: name "
                                    "it .png, .svg, .pdf or .tex, or give --format.")
                         .arg(Q(QuotedText(file))));
      }
      options.Format = *named;
    }
  }
  options.Session = lastFile(session);
  options.SaveSession = lastFile(saveSession);
  options.NoAxes = parser.isSet(noAxes);
  options.WhereDefined = parser.isSet(whereDefined);
  options.Proved = parser.isSet(proved);
  // Must be settled before --define and --degrees are read, since both are refused without the
  // standard notation. "classic" needs no assignment, as it leaves the default in place.
  if (parser.isSet(notation)) {
    const QString name = parser.values(notation).constLast();
    if (name == QLatin1String("standard")) {
      options.Notation = TNotation::Standard;
    } else if (name != QLatin1String("classic")) {
      return usage(QStringLiteral("Invalid notation '%1' for --notation: classic or standard.")
                       .arg(Quoted(name)));
    }
  }
  // The first definition without the standard notation ends the parse; the others are collected in
  // the order given.
  for (const QString& text : parser.values(define)) {
    if (options.Notation != TNotation::Standard) {
      return usage(QStringLiteral("--define '%1' needs --notation standard: the classic "
                                  "language has no definitions.")
                       .arg(Quoted(text)));
    }
    options.Definitions.push_back(text.toStdString());
  }
  options.Degrees = parser.isSet(degrees);
  if (options.Degrees && options.Notation != TNotation::Standard) {
    return usage(
        QStringLiteral("--degrees needs --notation standard: the classic language "
                       "takes radians."));
  }
  // Each definition on its own, with the others in force: one that does
  // not read is named, before anything is drawn.
  for (std::size_t i = 0; i < options.Definitions.size(); ++i) {
    // A copy without the definition at hand, so that the text is compiled against the rest and not
    // beside itself.
    std::vector<std::string> others = options.Definitions;
    others.erase(others.begin() + static_cast<std::ptrdiff_t>(i));
    const TStandardProgram compiled = CompileStandard(options.Definitions[i], others, {});
    // Three cases: an error gives its own text, a plain expression such as "x+1" compiles but
    // defines nothing and is told so, and a real definition leaves the reason empty and goes on to
    // the second test.
    std::string reason = compiled.Error ? EnglishText(compiled.Error)
                         : compiled.Form == TStandardForm::Expression
                             ? std::string("it is no definition: write name(x) = ... or name = ...")
                             : std::string();
    // And as a row uses it, with every definition in force: a cycle
    // through others shows only there.
    if (reason.empty()) {
      // Builds the shortest use of the name: "f(x)" for f(x)=x^2-1 and "a" for a=2. It is compiled
      // with the full list, the definition itself included, which the first compile left out.
      const std::string use = compiled.Form == TStandardForm::FunctionDefinition
                                  ? compiled.Name + "(x)"
                                  : compiled.Name;
      const TStandardProgram used = CompileStandard(use, options.Definitions, {});
      if (used.Error) reason = EnglishText(used.Error);
    }
    if (!reason.empty()) {
      return usage(QStringLiteral("Invalid definition '%1' for --define: %2.")
                       .arg(Q(QuotedText(options.Definitions[i])), Q(reason)));
    }
  }
  options.Table = parser.isSet(table);
  options.Analyze = parser.isSet(analyze);
  // The last mode given wins. A plain --analyze brings no mode, so after "--analyze=scan
  // --analyze" the analysis is still the scan alone.
  if (parser.isSet(analyzeAs)) {
    const QString mode = parser.values(analyzeAs).constLast();
    if (mode != QLatin1String("complete") && mode != QLatin1String("scan")) {
      return usage(QStringLiteral("Invalid analysis '%1' for --analyze: complete or scan.")
                       .arg(Quoted(mode)));
    }
    // "complete" sets this to false, the same analysis as --analyze without a mode.
    options.ScanOnly = mode == QLatin1String("scan");
  }
  if (parser.isSet(timeLimit)) {
    const QString text = parser.values(timeLimit).constLast();
    // The result is stored before it is tested; if it is nullopt the parse ends below, so a limit
    // that was given but not understood is never passed on as no limit.
    options.TimeLimit = ParseSeconds(text);
    if (!options.TimeLimit) {
      return usage(QStringLiteral("Invalid time limit '%1' for --time-limit: a positive "
                                  "number of seconds expected, as in 2.5.")
                       .arg(Quoted(text)));
    }
  }
  // When not given the size stays unset, which lets the size of a session or graph file count, as
  // GraphOfOptions does before it falls back to 500 x 500.
  if (parser.isSet(size)) {
    const QString text = parser.values(size).constLast();
    options.Size = ParseSize(text);
    if (!options.Size) {
      return usage(QCoreApplication::translate("RenderOptions",
                                               "Invalid size '%1' for --size: width and height "
                                               "from 50 to 8192 pixels expected, as in 1000x800.")
                       .arg(Quoted(text)));
    }
  }
  // Kept in the order given, with repeated letters left in the list, so whoever applies them has
  // to go from first to last for the later value to win.
  for (const QString& text : parser.values(set)) {
    bool beyondDoubles = false;
    const std::optional<std::pair<char, std::string>> parameter =
        ParseParameter(text, &beyondDoubles);
    // Told apart from the general refusal because "k=1e999" has the right form, and a message
    // about the form would mislead.
    if (!parameter && beyondDoubles) {
      return usage(QStringLiteral("Invalid parameter '%1' for --set: the number is beyond the "
                                  "range of the doubles (about 1.8e308).")
                       .arg(Quoted(text)));
    }
    if (!parameter) {
      return usage(QStringLiteral("Invalid parameter '%1' for --set: a letter k, n, r, s, t, y "
                                  "or z, \"=\" and a number expected, as in k=2.5.")
                       .arg(Quoted(text)));
    }
    options.Parameters.push_back(*parameter);
  }
  // Any one of the six is enough, so --grid alone makes a workspace picture without a --graph
  // file, with the curve options as its rows.
  options.Workspace = parser.isSet(graph) || parser.isSet(grid) || parser.isSet(legend) ||
                      parser.isSet(lineWidth) || parser.isSet(logX) || parser.isSet(logY);
  if (options.Workspace) {
    // What only the classic plane has.
    for (const QCommandLineOption* option :
         {&table, &analyze, &session, &saveSession, &set, &segments}) {
      // The option named in the message is the first in the list above, not the first on the
      // command line.
      if (!parser.isSet(*option)) continue;
      return usage(QStringLiteral("--%1 is not taken with a graph workspace picture (--graph, "
                                  "--grid, --legend, --log-x, --log-y, --width).")
                       .arg(option->names().constFirst()));
    }
    // Unset when only --grid, --legend or the like was given; RenderGraph then starts from a new
    // workspace instead of reading a file.
    options.Graph = lastFile(graph);
    options.Grid = parser.isSet(grid);
    options.LogX = parser.isSet(logX);
    options.LogY = parser.isSet(logY);
    if (parser.isSet(legend)) {
      const QString place = parser.values(legend).constLast();
      const std::pair<const char*, TLegendPlace> places[] = {
          {"hidden", TLegendPlace::Hidden},
          {"top-left", TLegendPlace::TopLeft},
          {"top-right", TLegendPlace::TopRight},
          {"bottom-left", TLegendPlace::BottomLeft},
          {"bottom-right", TLegendPlace::BottomRight}};
      for (const auto& [name, value] : places) {
        // The names must match exactly, small letters included. If none does, the place stays
        // unset, and the test below reads that as an invalid name; "hidden" is a value of its own,
        // so it is not mistaken for one.
        if (place == QLatin1String(name)) options.Legend = value;
      }
      if (!options.Legend) {
        return usage(QStringLiteral("Invalid place '%1' for --legend: top-left, top-right, "
                                    "bottom-left, bottom-right or hidden.")
                         .arg(Quoted(place)));
      }
    }
    if (parser.isSet(lineWidth)) {
      const QString text = parser.values(lineWidth).constLast().trimmed();
      bool read = false;
      const int width = text.toInt(&read);
      // toInt would also accept "+3" and "03"; the length test leaves only a single digit. The
      // limits come from the constants, while the message and the help write 1 to 5 in words.
      if (!read || text.size() != 1 || width < static_cast<int>(kMinRowWidth) ||
          width > static_cast<int>(kMaxRowWidth)) {
        return usage(QStringLiteral("Invalid width '%1' for --width: a whole number of "
                                    "pixels from 1 to 5 expected.")
                         .arg(Quoted(text)));
      }
      options.LineWidth = width;
    }
  }
  // Read for both kinds of picture, after the workspace block. The order matters, as colours go to
  // curves by rank: in a workspace with two colours and three curves, GraphOfOptions gives the
  // third curve the second colour.
  for (const QString& text : parser.values(color)) {
    const std::optional<TColor> value = ParseColor(text);
    if (!value) {
      return usage(QStringLiteral("Invalid colour '%1' for --color: three numbers 0 to 255 "
                                  "expected, as in 0,128,255.")
                       .arg(Quoted(text)));
    }
    options.Colors.push_back(*value);
  }
  // The action is still the one that TParsedCommandLine starts with, since only help, version and
  // usage change it, and each of those has returned already.
  return result;
}
