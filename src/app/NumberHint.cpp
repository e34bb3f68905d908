/*
 * Builds the tooltip sentences that tell a user what Draw will do with the texts in its range and
 * segment boxes. NumberHint takes one text: it parses it, says where the reading stopped, stores
 * the value as a double and names either the value used or the fault. DrawHints takes the five
 * texts together: once each has a usable value, it compares the bounds and lets WalkX step through
 * the samples without plotting anything. Both work from parsed values and keep no state between
 * calls, so they can run on every edit.
 */
#include "NumberHint.h"

#include <QCoreApplication>

#include <cmath>
#include <cstdint>
#include <optional>

#include "Fault.h"
#include "NumberText.h"
#include "Numeric.h"
#include "PlotRecord.h"

namespace {

std::string Say(const QString& text) { return text.toStdString(); }

// Where the reading stopped, for a text it did not take whole.
std::string WhereReadingStops(std::string_view text, int errorPos) {
  // errorPos counts from 1, and the caller passes it only when it is not 0, so the subtraction
  // cannot wrap to a huge index.
  const std::size_t at = static_cast<std::size_t>(errorPos - 1);
  if (at >= text.size()) {
    // Reading ran off the end of the text. An empty or all-blank text holds no number; any other,
    // such as "1e" with errorPos 3, broke off too early.
    return text.find_first_not_of(' ') == std::string_view::npos
               ? Say(QCoreApplication::translate("NumberHints", "The box holds no number."))
               : Say(QCoreApplication::translate("NumberHints", "The number is incomplete."));
  }
  // Taken as unsigned because char may be signed: a byte from 0x80 up would otherwise compare as
  // negative in the tests below.
  const unsigned char c = static_cast<unsigned char>(text[at]);
  if (c == ',') {
    return Say(QCoreApplication::translate("NumberHints",
                                           "Not a number as Draw reads it: the decimal point is "
                                           "\u201c.\u201d, not \u201c,\u201d."));
  }
  if (c == ' ') {
    return Say(QCoreApplication::translate(
        "NumberHints", "Not a number as Draw reads it: a blank follows the number."));
  }
  // Only a printable ASCII character is quoted back. A control character, or one byte of a longer
  // UTF-8 character, would show as nothing or as a wrong letter, so the last return gives just its
  // position.
  if (c > ' ' && c < 0x7F) {
    return Say(
        QCoreApplication::translate("NumberHints",
                                    "Not a number as Draw reads it: \u201c%1\u201d at character %2 "
                                    "does not belong to a number.")
            .arg(QString(QChar(c)), QString::number(errorPos)));
  }
  return Say(
      QCoreApplication::translate(
          "NumberHints", "Not a number as Draw reads it: character %1 does not belong to a number.")
          .arg(errorPos));
}

std::string FaultSentence(TFaultKind fault) {
  return Say(
      QCoreApplication::translate("NumberHints", "Draw will stop with the fault \u201c%1\u201d.")
          .arg(QString::fromUtf8(FaultText(fault))));
}

}  // namespace

std::string NumberHint(std::string_view text, TNumberBox box) {
  int errorPos = 0;
  const Extended value = ParseReal(text, errorPos);
  // The trailing blank joins this sentence to the one that follows. It stays empty for a text read
  // whole, so a fault sentence can also stand alone.
  const std::string where = errorPos == 0 ? std::string() : WhereReadingStops(text, errorPos) + " ";
  // Storing the value as a double: what ReadSettings does first.
  const double stored = static_cast<double>(value);
  if (!std::isfinite(stored)) {
    return where +
           Say(QCoreApplication::translate("NumberHints",
                                           "The value is beyond the range of a double: ")) +
           FaultSentence(TFaultKind::Overflow);
  }
  if (box == TNumberBox::Segments) {
    // Truncated before the range test, so 2147483647.5 still passes as 2147483647 while 2147483648
    // is refused. The test also has to come before the cast to int32 below, which is undefined for
    // a value out of range.
    const double whole = std::trunc(stored);
    if (!(whole >= -2147483648.0 && whole <= 2147483647.0)) {
      return where +
             Say(QCoreApplication::translate(
                 "NumberHints",
                 "The number of segments must lie within -2147483648 .. 2147483647: ")) +
             FaultSentence(TFaultKind::InvalidOperation);
    }
    if (errorPos == 0) return {};
    return where +
           Say(QCoreApplication::translate("NumberHints", "Draw will use %1 segments.")
                   .arg(QString::fromStdString(IntToText(static_cast<std::int32_t>(whole)))));
  }
  if (errorPos == 0) return {};
  return where + Say(QCoreApplication::translate("NumberHints", "Draw will use %1.")
                         .arg(QString::fromStdString(ShortestText(stored))));
}

namespace {

std::string Fault(TFaultKind fault) { return FaultSentence(fault); }

// A text's value as Draw stores it, if it has one.
std::optional<double> Stored(std::string_view text) {
  // The error position is ignored on purpose of the result: a text read only in part still has a
  // value, and that value is what the comparisons need.
  int errorPos = 0;
  const double value = static_cast<double>(ParseReal(text, errorPos));
  if (!std::isfinite(value)) return std::nullopt;
  return value;
}

// Where the sampling loop takes x: the number of samples and the x of the
// last, with the sampler's own arithmetic (it stops once x passes x to, or
// when the point table is full).
struct TWalk {
  std::int32_t Samples = 0;
  double Last = 0;
  bool Full = false;
};

// Segments must not be 0; DrawHints returns before calling in that case. From 0 to 10 with 4
// segments the step is 2.5, x takes 0, 2.5, 5, 7.5 and 10, and 12.5 ends the walk with Samples 5
// and Last 10. A fault raised by the arithmetic passes to the caller.
TWalk WalkX(double xMin, double xMax, std::int32_t segments) {
  const double step = StoreReal(DivideReal(Extended{xMax} - xMin, segments));
  TWalk walk;
  double x = xMin;
  for (std::int32_t index = 0;; ++index) {
    walk.Samples = index + 1;
    walk.Last = x;
    x = StoreReal(Extended{x} + step);
    // Tested after the sample is counted, so x from is a sample even when it already lies beyond x
    // to. From 10 to 0 with 4 segments, the next x is 7.5, still above 0, and the walk ends with
    // one sample.
    if (!(x <= xMax)) return walk;
    // Comes after the test against x to: a walk whose last sample just fills the table and reaches
    // the end is complete, not Full.
    if (index == MaxPointIndex) {
      walk.Full = true;
      return walk;
    }
  }
}

}  // namespace

TDrawHints DrawHints(std::string_view xFrom, std::string_view xTo, std::string_view yFrom,
                     std::string_view yTo, std::string_view segments) {
  TDrawHints hints;
  const std::optional<double> x0 = Stored(xFrom), x1 = Stored(xTo), y0 = Stored(yFrom),
                              y1 = Stored(yTo), count = Stored(segments);
  if (!x0 || !x1 || !y0 || !y1 || !count) return hints;
  const double whole = std::trunc(*count);
  if (!(whole >= -2147483648.0 && whole <= 2147483647.0)) return hints;
  const auto n = static_cast<std::int32_t>(whole);

  // The plane's scale divides by each range's width.
  if (*x0 == *x1) {
    hints.XFrom = hints.XTo =
        QCoreApplication::translate("NumberHints", "x from equals x to: ").toStdString() +
        Fault(TFaultKind::ZeroDivide);
  }
  if (*y0 == *y1) {
    hints.YFrom = hints.YTo =
        QCoreApplication::translate("NumberHints", "y from equals y to: ").toStdString() +
        Fault(TFaultKind::ZeroDivide);
  } else if (*y0 > *y1) {
    hints.YFrom = hints.YTo =
        QCoreApplication::translate(
            "NumberHints",
            "y from is above y to: the plane is drawn upside down, y growing downwards.")
            .toStdString();
  }
  // With equal x bounds the walk would have a step of 0, so nothing is said about the segments.
  // The y hints set above are still returned.
  if (*x0 == *x1) return hints;
  const std::string mirrored =
      QCoreApplication::translate(
          "NumberHints", "x from is right of x to: the plane is mirrored, x growing to the left.")
          .toStdString();
  if (*x0 > *x1) hints.XFrom = hints.XTo = mirrored;
  // The step divides the x range by the number of segments.
  if (n == 0) {
    hints.Segments = QCoreApplication::translate("NumberHints", "No segments: ").toStdString() +
                     Fault(TFaultKind::ZeroDivide);
    return hints;
  }
  TWalk walk;
  try {
    walk = WalkX(*x0, *x1, n);
  } catch (const FloatingPointFault& fault) {
    // A step or an x beyond the double range.
    hints.Segments = Fault(fault.Kind());
    return hints;
  }
  // Not every reversed range ends here. From 10 to 0 with 1 segment the step is -10, the next x is
  // 0, which does not pass x to, and x goes on downwards until the table is full.
  if (*x0 > *x1 && walk.Samples == 1) {
    hints.XFrom = hints.XTo =
        mirrored +
        QCoreApplication::translate(
            "NumberHints", " Draw will take a single sample, at x from, and draw no curve.")
            .toStdString();
  }
  if (walk.Full) {
    const QString stop =
        QCoreApplication::translate(
            "NumberHints",
            "Draw will stop after %1 samples, the most it holds, at x = %2, and say so.")
            .arg(MaxPointIndex + 1)
            .arg(QString::fromStdString(ShortestText(walk.Last)));
    // The prefix gives the cause where x from is below x to. A reversed range that fills the table
    // gets none, as its own boxes already say that the plane is mirrored.
    const QString why =
        n < 0 && *x0 < *x1
            ? QCoreApplication::translate(
                  "NumberHints",
                  "A negative number of segments makes x go down from x from, off the plane: ")
        : n > MaxPointIndex && *x0 < *x1
            ? QCoreApplication::translate("NumberHints", "More than %1 segments: ")
                  .arg(MaxPointIndex)
            : QString();
    hints.Segments = (why + stop).toStdString();
  }
  return hints;
}
