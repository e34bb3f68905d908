#include "WrittenSize.h"

namespace {

// The bytes a text can take between its quotes: a control character may be
// written as a six-byte escape, a quote or a backslash as two, and a
// character beyond ASCII (two to four bytes of UTF-8) as one or two
// six-byte escapes, at most three bytes of escape per byte of UTF-8.
std::size_t EscapedSizeBound(const std::string& text) {
  std::size_t size = 0;
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20) {
      size += 6;
    } else if (byte == '"' || byte == '\\') {
      size += 2;
    } else if (byte >= 0x80) {
      size += 3;
    } else {
      size += 1;
    }
  }
  return size;
}

// Far more than the names, numbers, punctuation and indentation of the
// largest step (a Use, with the settings before it) take.
constexpr std::size_t kStepFrameBytes = 1024;

// More than a definition takes around its text: its quotes, the comma and
// line end after it, and its indentation, five levels deep in a Use.
constexpr std::size_t kDefinitionFrameBytes = 32;

}  // namespace

std::size_t WrittenSizeBound(const TStep& step) {
  const TDrawSettings& s = step.Settings;
  std::size_t size = kStepFrameBytes;
  if (step.Kind == TStep::TKind::Draw || step.Kind == TStep::TKind::Use) {
    for (const std::string* text : {&s.Expression, &s.XFrom, &s.XTo, &s.YFrom, &s.YTo, &s.Segments,
                                    &s.YOfT, &s.TFrom, &s.TTo}) {
      size += EscapedSizeBound(*text);
    }
    for (const std::string& text : s.Definitions) {
      size += kDefinitionFrameBytes + EscapedSizeBound(text);
    }
  }
  return size;
}

std::size_t SessionSizeBound(std::size_t stepBytes, const TDrawSettings& panel,
                             const TParameterTexts& parameters) {
  TStep asStep;
  asStep.Settings = panel;
  std::size_t size = kStepFrameBytes + stepBytes + WrittenSizeBound(asStep);
  for (const std::string& text : parameters) size += kStepFrameBytes / 8 + EscapedSizeBound(text);
  return size;
}
