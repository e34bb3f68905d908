#pragma once
// The command line of graph2d-render: what texts the page's panel and curve
// windows get, how many times Draw is pressed, and where the results go.

#include <QStringList>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "Color.h"
#include "DrawData.h"
#include "GraphScene.h"
#include "ImageFiles.h"

/// The exit statuses of graph2d-render.
inline constexpr int kExitDrawn = 0;    ///< every Draw ended normally
inline constexpr int kExitMessage = 1;  ///< a Draw ended with a message, none with a fault
inline constexpr int kExitFault = 2;    ///< a Draw ended with a fault
inline constexpr int kExitUsage = 64;   ///< bad usage; nothing was drawn
inline constexpr int kExitData = 65;    ///< the session file cannot be read; nothing was drawn
inline constexpr int kExitWrite = 74;  ///< the table, the picture or a session could not be written
inline constexpr int kExitInterrupt = 130;   ///< stopped by SIGINT
inline constexpr int kExitTerminated = 143;  ///< stopped by SIGTERM

/// The control panel's own settings, shown as the defaults in the help,
/// and those of the parametric and polar curves' windows.
struct TPanelDefaults {
  std::string Expression;
  std::string XFrom, XTo, YFrom, YTo, Segments;
  TColor Color = 0;
  std::string TFrom, TTo, CurveSegments;
};

/// One Draw the command line asks for: y = f(x) (--expr), a parametric
/// curve (--x-of-t with its --y-of-t), a polar one (--polar) or an implicit
/// one (--implicit).
struct TRenderCurve {
  TCurveKind Kind = TCurveKind::Function;
  std::string Expression;  ///< f(x), x(t), r(t) or the relation
  std::string YOfT;        ///< a parametric curve's y(t)
  friend bool operator==(const TRenderCurve&, const TRenderCurve&) = default;
};

/// What the command line asks for. Texts are UTF-8, exactly as given; an
/// absent text leaves the panel's own.
struct TRenderOptions {
  /// One Draw each, in the order given; none: one Draw of the default.
  std::vector<TRenderCurve> Curves;
  std::optional<std::string> XFrom, XTo, YFrom, YTo, Segments;
  /// t from and t to of the parametric and polar Draws.
  std::optional<std::string> TFrom, TTo;
  bool NoAxes = false;
  /// --where-defined: Draw Where Defined on.
  bool WhereDefined = false;
  /// --proved: Draw Proved on.
  bool Proved = false;
  /// --notation: the language of every expression of the run's Draws, with
  /// the --define texts in force (the standard notation only).
  TNotation Notation = TNotation::Classic;
  std::vector<std::string> Definitions;
  /// --degrees: the standard notation's angles in degrees.
  bool Degrees = false;
  std::vector<TColor> Colors;  ///< confirmed before the Draw of the same index
  std::optional<std::string> Output;
  /// The picture's format: --format, else the --output name's extension
  /// (.png, .svg, .pdf in any case); a PNG for a name without one.
  TImageFormat Format = TImageFormat::Png;
  bool Table = false;
  /// After each Draw, its curve's analysis over the Draw's x range: the
  /// complete analysis and the intersections with the curves drawn before
  /// it, or, with ScanOnly (--analyze=scan), the scan alone.
  bool Analyze = false;
  bool ScanOnly = false;
  std::optional<std::string> Session;      ///< replayed before the Draws
  std::optional<std::string> SaveSession;  ///< the history written after the last Draw
  /// Seconds the whole run may take: a Draw still running then is stopped
  /// like a cancelled one, later ones are not made, no picture is written.
  std::optional<double> TimeLimit;
  /// --size: the plane's width and height in pixels, each from 50 to 8192;
  /// absent: a session's size, else 500 x 500.
  std::optional<std::pair<int, int>> Size;
  /// --set: parameter letters (lower case) with their value texts, in the
  /// order given; set after the --session replay, before the Draws.
  std::vector<std::pair<char, std::string>> Parameters;

  /// A picture of the graph workspace instead of the classic plane: asked
  /// for by any of --graph, --grid, --legend, --log-x, --log-y and --width.
  /// Its rows are
  /// the --graph file's, then one for each curve option, in the standard
  /// notation; the ranges are its range boxes' texts.
  bool Workspace = false;
  std::optional<std::string> Graph;  ///< --graph: a session file holding a workspace
  bool Grid = false;                 ///< --grid: the grid on
  std::optional<TLegendPlace> Legend;
  bool LogX = false;             ///< --log-x: the x axis logarithmic
  bool LogY = false;             ///< --log-y: the y axis logarithmic
  std::optional<int> LineWidth;  ///< --width: every row's line, kMinRowWidth to kMaxRowWidth
};

/// The outcome of reading the command line.
struct TParsedCommandLine {
  enum class TAction { Render, Help, Version, Usage };
  TAction Action = TAction::Render;
  TRenderOptions Options;  ///< for Render
  /// Help: the help text; Version: the version line; Usage: the reason,
  /// one line without the program's name.
  std::string Text;
};

/// Reads the arguments (the program's name first). A value may begin with
/// "-": "--x-from -5" and "--x-from=-5" mean the same. An unknown option, a
/// missing value, an argument that is no option and a colour that is not
/// three numbers 0 to 255 are usage errors, and so are a time limit that is
/// not a positive decimal number, a size beyond the plane's limits, a --set
/// that ParseParameter refuses, and an
/// --x-of-t without its --y-of-t (each must come with the other, before any
/// other curve option), a --format that is not png, svg, pdf or tex or that comes
/// without --output, an --output name whose extension names no format
/// without --format, a --notation other than classic or standard, a
/// --define or --degrees without the standard notation, a --define that
/// does not read as a definition (CompileStandard; its message quoted), a
/// text for the panel (an expression, a range, the segments, a --set, a
/// relation, a definition) that holds bytes that are not UTF-8, and an
/// --analyze=MODE whose MODE is neither complete nor scan. A reason quotes
/// the argument through QuotedText.
TParsedCommandLine ParseRenderArguments(const QStringList& arguments,
                                        const TPanelDefaults& defaults);

/// A positive decimal number of seconds ("2", "0.5", ".25"; blanks around
/// it allowed), independently of the locale; nullopt for anything else.
std::optional<double> ParseSeconds(const QString& text);

/// "WxH", two decimal numbers of pixels (blanks around the text allowed),
/// each from 50 to 8192; nullopt for anything else.
std::optional<std::pair<int, int>> ParseSize(const QString& text);

/// "L=NUMBER": L a parameter letter (either case, given back in lower case)
/// and NUMBER a text that ParameterValue reads (empty: 0), given back
/// without blanks around it; blanks around the letter are allowed too.
/// nullopt for anything else; beyondDoubles then tells a number in that
/// syntax that no double holds (1e400).
std::optional<std::pair<char, std::string>> ParseParameter(const QString& text,
                                                           bool* beyondDoubles = nullptr);

/// "R,G,B", each a decimal number 0 .. 255 (blanks around a number are
/// allowed), as a colour value; nullopt for anything else.
std::optional<TColor> ParseColor(const QString& text);
