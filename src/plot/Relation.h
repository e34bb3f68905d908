#pragma once
// A relation between expressions in x and y: an equation F = G, whose
// solutions form a curve, an inequality F < G, F <= G, F > G or F >= G,
// whose solutions form a region, or a chain of inequalities such as
// 1 < x^2+y^2 < 4, which holds where each of its links holds.
//
// In a relation both x and y are variables; the other letters (k n r s t z)
// are parameters and keep their values. Each side is compiled on its own,
// by the compile function the caller passes in (the expression language's
// ToPostfix unless told otherwise), so any notation whose compiler makes a
// postfix program can write relations.

#include <QString>
#include <QtGlobal>

#include <functional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "Expression.h"

/// The sign between two sides of a relation.
enum class TRelationSign : std::uint8_t {
  Equal,         ///< =
  Less,          ///< <
  LessEqual,     ///< <= or ≤
  Greater,       ///< >
  GreaterEqual,  ///< >= or ≥
};

/// The most signs a chain may have.
inline constexpr int kMaxRelationSigns = 8;

/// A relation as read: its sides (at least two) in order, and the sign
/// between each side and the next.
struct TRelation {
  std::string Text;                    ///< as typed
  std::vector<std::string> SideTexts;  ///< each side as typed, without the blanks around it
  std::vector<TPostfixProgram> Sides;  ///< each side compiled
  std::vector<TRelationSign> Signs;    ///< Signs[i] stands between Sides[i] and Sides[i + 1]

  /// An equation (one =) rather than an inequality or a chain of them.
  bool IsEquation() const { return Signs.size() == 1 && Signs[0] == TRelationSign::Equal; }
  /// Whether the sign after side i is < or > (its boundary is no part of
  /// the region).
  bool IsStrict(std::size_t i) const {
    return Signs[i] == TRelationSign::Less || Signs[i] == TRelationSign::Greater;
  }
};

/// Why a text is no relation: an English text with %1 and %2 standing for
/// the two arguments (what is wrong, named as typed), to be translated in
/// the context "TRelation".
struct TRelationMessage {
  const char* Text = nullptr;  ///< one of the kMsg texts below; nullptr for none
  std::string First;
  std::string Second;

  /// The message in English, its arguments put in; empty for none.
  std::string English() const;
  /// The message in the program's language, its arguments put in.
  QString Translated() const;
  friend bool operator==(const TRelationMessage& a, const TRelationMessage& b) {
    const bool sameText = a.Text == nullptr || b.Text == nullptr
                              ? a.Text == b.Text
                              : std::string_view(a.Text) == std::string_view(b.Text);
    return sameText && a.First == b.First && a.Second == b.Second;
  }
};

// The reader's messages.
/// Nothing but blanks.
inline constexpr const char* kMsgRelationEmpty = QT_TRANSLATE_NOOP(
    "TRelation", "The relation is empty: write two sides with =, <, <=, > or >= between them");
/// %1 the text.
inline constexpr const char* kMsgNoRelationSign =
    QT_TRANSLATE_NOOP("TRelation", "No =, <, <=, > or >= outside brackets in «%1»");
/// %1 the first sign.
inline constexpr const char* kMsgNothingBefore =
    QT_TRANSLATE_NOOP("TRelation", "Nothing before %1");
/// %1 the last sign.
inline constexpr const char* kMsgNothingAfter = QT_TRANSLATE_NOOP("TRelation", "Nothing after %1");
/// %1 and %2 the signs on either side of the empty side.
inline constexpr const char* kMsgNothingBetween =
    QT_TRANSLATE_NOOP("TRelation", "Nothing between %1 and %2");
/// %1 the sign beside the =.
inline constexpr const char* kMsgChainedEquation = QT_TRANSLATE_NOOP(
    "TRelation", "= cannot stand in a chain (here beside %1): draw each relation on its own");
/// %1 and %2 two signs that point different ways.
inline constexpr const char* kMsgMixedChain =
    QT_TRANSLATE_NOOP("TRelation", "The signs of a chain must point one way: %1 and %2");
/// %1 the number of signs, %2 kMaxRelationSigns.
inline constexpr const char* kMsgLongChain =
    QT_TRANSLATE_NOOP("TRelation", "A chain of %1 signs: at most %2 can be drawn");
/// %1 the side, %2 the compiler's message (the engine's own text) or the
/// fault's text.
inline constexpr const char* kMsgSideRefused = QT_TRANSLATE_NOOP("TRelation", "The side «%1»: %2");
/// %1 the side.
inline constexpr const char* kMsgSideUnprovable = QT_TRANSLATE_NOOP(
    "TRelation", "The side «%1» holds an operation that cannot be evaluated on intervals");

/// Compiles one side, as ToPostfix does: on success errorText is emptied
/// and program written; otherwise errorText holds the message.
using TSideCompiler =
    std::function<void(std::string text, std::string& errorText, TPostfixProgram& program)>;

/// Reads a relation: the text is split at its signs (=, <, <=, ≤, >, >=,
/// ≥; ⩽ and ⩾ as ≤ and ≥) where they stand outside brackets ( ), [ ] and
/// { }, each side is stripped of the blanks around it and compiled by
/// compile, and its program checked to be one that the interval evaluation
/// can prove. A chain holds signs that all point one way (< and <=, or >
/// and >=), at most kMaxRelationSigns of them, and no =. The first fault
/// found gives the message: an empty text, no sign, an empty side, a chain
/// with = or signs both ways or too many, and then each side from the left:
/// the compiler's message (or the text of a fault it raised), the engine's
/// "Chybný výraz" for a program that does not leave one value ("2x"), or an
/// operation the interval evaluation does not know.
std::variant<TRelation, TRelationMessage> ReadRelation(std::string_view text,
                                                       const TSideCompiler& compile = ToPostfix);
