#pragma once
// What the rows of a workspace document mean, read from their texts in the
// standard notation (Standard.h) by their form, and the picture's scene
// (GraphScene.h) they make:
//
//   y = f(x), or f(x) alone       a curve
//   f(x) = …                      a definition, drawn, that other rows use
//   f'(x), y = f''(x)             derivatives, drawn like any curve
//   a = 2                         a constant that other rows use; a plain
//                                 number gets a slider
//   (cos t, sin t)                a parametric curve over the row's t range
//   r = 1 + cos t  (or θ)         a polar curve over the row's t range
//   (1, 2), (3, 4); A = (1, 2)    points, the second named A
//   x^2 + y^2 = 4, y > sin x      a relation between x and y: its curve or
//                                 region, proved pixel by pixel
//
// A letter that a row uses and no row defines is 1 there (MissingConstants
// names them, for the window to give them rows and sliders). A row that
// does not read draws nothing and carries the message that says why, with
// the characters it is about; every other row is read as if it were not
// there. Nothing here knows a window: graph2d-render reads its rows the same.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Analysis.h"
#include "Expression.h"
#include "GraphDocument.h"
#include "GraphScene.h"
#include "Sampler.h"

/// What a row is, read from its form.
enum class TGraphRowForm : std::uint8_t {
  Empty,       ///< nothing but blanks
  Function,    ///< y = f(x), or an expression in x
  Definition,  ///< f(x) = …: drawn as y = f(x), and used by other rows
  Constant,    ///< a = …
  Parametric,  ///< (x(t), y(t))
  Polar,       ///< r = r(t)
  Points,      ///< (a, b), … or A = (a, b)
  Relation,    ///< an equation or inequality between x and y
};

/// A row as read.
struct TGraphRowMeaning {
  TGraphRowForm Form = TGraphRowForm::Empty;
  /// Why the row draws nothing (in the program's language); empty when it
  /// reads. First and Last are the characters of its text the message is
  /// about (from 1, both included); 0 and 0 for the whole text, or when the
  /// fault is in another row (a definition it uses).
  std::string Message;
  int First = 0, Last = 0;
  /// A definition's or a constant's name (lower case), a point's label.
  std::string Name;
  /// A constant's value; whether it is a plain number, which a slider moves.
  std::optional<double> Value;
  bool Slider = false;
  /// The slider's ends and step, read from the row's texts (nullopt where
  /// a text gives no number), and why not.
  std::optional<double> SliderFrom, SliderTo, SliderStep;
  std::string SliderMessage;
  /// A curve y = f(x): its program, an expression that other rows can
  /// write it as ("(x^2 - 1)", "f(x)"), and its first and second
  /// derivatives where they can be formed.
  std::optional<TPostfixProgram> Program;
  std::string AsExpression;
  std::optional<TPostfixProgram> Derivative, SecondDerivative;
  /// The letters (a to z) the row uses that no row defines: 1 each.
  std::vector<char> Undefined;
  /// The row's own texts beside its expression (domain, t range) that give
  /// no number, and why; the row still draws, without them.
  std::string SettingsMessage;
  /// The row as the picture draws it (invisible when it draws nothing).
  TGraphRow Scene;
};

/// The whole document as read.
struct TGraphMeaning {
  std::vector<TGraphRowMeaning> Rows;  ///< index for index with the document's
  /// The scene of the picture: its rows, index for index with Rows; the
  /// view read from the range boxes (the last view that read when a box
  /// does not: the caller's); the options; the tangents; the areas without
  /// their values (AreaLabel gives them).
  TGraphScene Scene;
  /// Why the range boxes do not give a view (empty: they do).
  std::string ViewMessage;
  /// The areas of the scene: which of the document's areas each is.
  std::vector<std::size_t> AreaEntries;
};

/// A constant expression (a range box, a bound, a step): its value, or
/// nullopt with the message in `message`. The constants and functions that
/// rows define may be used (definitions: the texts of the rows); x may not.
std::optional<double> ConstantValue(std::string_view text,
                                    const std::vector<std::string>& definitions, bool degrees,
                                    std::string& message);

/// Reads the document's rows, view and tools. `lastView` stands in for a
/// view that the range boxes do not give.
TGraphMeaning ReadGraph(const TGraphState& state, const TGraphView& lastView = {});

/// The letters that rows use and no row defines, in the order they are
/// first used: each is to get a constant row "a = 1".
std::vector<char> MissingConstants(const TGraphMeaning& meaning);

/// The value of an area of the scene (by its index there), computed as the
/// complete analysis computes it (IntegrateProgramCompletely): of the curve,
/// or of the difference of the two curves, from From to To. The watch may
/// stop it (the refusal says so).
TArea AreaValue(const TGraphMeaning& meaning, const TGraphState& state, std::size_t area,
                TSamplingWatch& watch);

/// The label of an area: "∫ = 2.6667" with as many digits as its error
/// estimate leaves certain, or why there is none.
std::string AreaLabel(const TArea& area);

/// The value of a curve y = f(x) of the scene at x, as its samples are
/// computed; nullopt where it has none (outside its domain, a message, a
/// fault) and for any other row.
std::optional<double> CurveValue(const TGraphRow& row, double x);

/// The text of a constant row whose slider was moved to value: the row's
/// text up to its "=" as typed, then the value, rounded to the step where
/// one is given, in its shortest text.
std::string SliderText(const std::string& text, double value, std::optional<double> step);
