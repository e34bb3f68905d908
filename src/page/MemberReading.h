#pragma once
// What the readers of a session's members share (not a public header): the
// first refusal kept with the member it names, whole numbers in a range and
// colours, checked as every reader checks them.

#include <QJsonArray>
#include <QJsonValue>
#include <QString>

#include <cmath>
#include <cstdint>
#include <optional>
#include <string>

#include "PlotRecord.h"
#include "Session.h"

/// A text's UTF-8, in a string of just its size: QString::toStdString goes
/// through a buffer of three bytes a character, which for a text of tens of
/// megabytes would be the largest thing a session's reading holds. A lone
/// surrogate becomes U+FFFD, as QString::toUtf8 writes it.
std::string Utf8Of(const QString& text);

/// A reader's first refusal, and the checks of single values that every
/// part of a session reads the same way.
class TMemberReading {
 public:
  std::optional<TSessionError> error;

  bool Failed() const { return error.has_value(); }

  /// Keeps the refusal unless one came before it.
  void Fail(TSessionError::TKind kind, const std::string& field, const std::string& detail = {},
            std::int64_t number = 0) {
    if (!error) error = TSessionError{kind, field, detail, number};
  }

  /// A whole number from min to max; min when refused.
  std::int64_t Integer(const QJsonValue& value, const std::string& field, std::int64_t min,
                       std::int64_t max) {
    const double number = value.toDouble();
    if (!value.isDouble() || std::floor(number) != number) {
      Fail(TSessionError::TKind::WrongType, field, "a whole number");
      return min;
    }
    if (number < static_cast<double>(min) || number > static_cast<double>(max)) {
      Fail(TSessionError::TKind::BadValue, field);
      return min;
    }
    return static_cast<std::int64_t>(number);
  }

  /// A colour as three numbers 0 to 255; 0 when refused.
  TColor ColorOf(const QJsonValue& value, const std::string& field) {
    const QJsonArray parts = value.toArray();
    if (!value.isArray() || parts.size() != 3) {
      Fail(TSessionError::TKind::WrongType, field, "three numbers 0 to 255");
      return 0;
    }
    std::int64_t bytes[3] = {0, 0, 0};
    for (int i = 0; i < 3; ++i) bytes[i] = Integer(parts[i], field, 0, 255);
    return RGBColor(static_cast<std::uint8_t>(bytes[0]), static_cast<std::uint8_t>(bytes[1]),
                    static_cast<std::uint8_t>(bytes[2]));
  }
};
