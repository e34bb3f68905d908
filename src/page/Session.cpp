#include "Session.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QJsonValue>
#include <QString>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <initializer_list>
#include <optional>
#include <utility>

#include "Files.h"
#include "MemberReading.h"
#include "PlotRecord.h"
#include "WrittenSize.h"

namespace {

using TKind = TStep::TKind;

struct TKindName {
  TKind Kind;
  const char* Name;
};
constexpr TKindName kKindNames[] = {
    {TKind::Draw, "draw"}, {TKind::Clear, "clear"},   {TKind::Show, "show"},
    {TKind::Hide, "hide"}, {TKind::Delete, "delete"}, {TKind::Recolor, "recolor"},
    {TKind::Use, "use"},   {TKind::Set, "set"},
};

const char* KindName(TKind kind) {
  for (const TKindName& k : kKindNames) {
    if (k.Kind == kind) return k.Name;
  }
  return "";
}

// The parameters' letters as member names.
constexpr const char* kParameterNames[] = {"k", "n", "r", "s", "t", "y", "z"};
static_assert(std::size(kParameterNames) == kParameterLetters.size());

const char* CurveKindName(TCurveKind kind) {
  switch (kind) {
    case TCurveKind::Function:
      break;
    case TCurveKind::Parametric:
      return "parametric";
    case TCurveKind::Polar:
      return "polar";
    case TCurveKind::Implicit:
      return "implicit";
  }
  return "";
}

// Writing. A session's texts may be tens of megabytes: Qt's JSON classes
// would hold each in UTF-16 and again in their own buffers, five times its
// size and more. The file is written here instead, straight from the texts,
// in exactly the form QJsonDocument gives (members by name, four spaces a
// level; a journal line compact), so that files stay what they always were.
struct TJson {
  enum class TType { Object, Array, String, Integer, Bool, Document };
  TType Type = TType::Object;
  const std::string* Text = nullptr;  // a String: one of the session's, not copied
  std::string Own;                    // a String of the writer's own (names, letters)
  std::int64_t Integer = 0;
  bool Bool = false;
  std::vector<std::pair<const char*, TJson>> Members;  // an Object's, put in order when written
  std::vector<TJson> Items;                            // an Array's
  QJsonObject Part;  // a Document: an object Qt's classes write (a graph's)

  static TJson Of(const std::string& text) {
    TJson value;
    value.Type = TType::String;
    value.Text = &text;
    return value;
  }
  static TJson Named(std::string text) {
    TJson value;
    value.Type = TType::String;
    value.Own = std::move(text);
    return value;
  }
  static TJson Number(std::int64_t number) {
    TJson value;
    value.Type = TType::Integer;
    value.Integer = number;
    return value;
  }
  static TJson Truth(bool truth) {
    TJson value;
    value.Type = TType::Bool;
    value.Bool = truth;
    return value;
  }
  void Put(const char* name, TJson value) { Members.emplace_back(name, std::move(value)); }
  static TJson Written(QJsonObject object) {
    TJson value;
    value.Type = TType::Document;
    value.Part = std::move(object);
    return value;
  }
};

// Whether bytes are UTF-8 as Qt reads it (no overlong forms, no
// surrogates, nothing past U+10FFFF): only then are they written as they
// are; anything else is written as Qt writes it, through QString.
bool ValidUtf8(const std::string& text) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
  for (std::size_t i = 0; i < text.size();) {
    const unsigned char lead = bytes[i];
    std::size_t length = 0;
    char32_t code = 0;
    char32_t least = 0;
    if (lead < 0x80) {
      ++i;
      continue;
    }
    if ((lead & 0xE0) == 0xC0) {
      length = 2, code = lead & 0x1F, least = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
      length = 3, code = lead & 0x0F, least = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
      length = 4, code = lead & 0x07, least = 0x10000;
    } else {
      return false;
    }
    if (i + length > text.size()) return false;
    for (std::size_t k = 1; k < length; ++k) {
      if ((bytes[i + k] & 0xC0) != 0x80) return false;
      code = (code << 6) | (bytes[i + k] & 0x3F);
    }
    if (code < least || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return false;
    i += length;
  }
  return true;
}

// Writes JSON into a sink that only counts (the first pass, for the exact
// size) or into the text (the second).
class TJsonWriter {
 public:
  TJsonWriter(bool compact, QByteArray* out) : compact_(compact), out_(out) {}
  std::size_t Size() const { return size_; }

  void Document(const TJson& root) {
    Value(root, 0);
    if (!compact_) Raw("\n");
  }
  void Value(const TJson& value, int indent) {
    switch (value.Type) {
      case TJson::TType::String:
        String(value.Text != nullptr ? *value.Text : value.Own);
        return;
      case TJson::TType::Integer:
        Raw(std::to_string(value.Integer));
        return;
      case TJson::TType::Bool:
        Raw(value.Bool ? "true" : "false");
        return;
      case TJson::TType::Document: {
        // Qt's text of it, its lines indented to where it stands.
        QByteArray text = QJsonDocument(value.Part)
                              .toJson(compact_ ? QJsonDocument::Compact : QJsonDocument::Indented);
        while (text.endsWith('\n')) text.chop(1);
        if (!compact_) {
          const QByteArray pad(4 * indent, ' ');
          text.replace("\n", "\n" + pad);
        }
        Raw(std::string_view(text.constData(), static_cast<std::size_t>(text.size())));
        return;
      }
      case TJson::TType::Array:
        Raw(compact_ ? "[" : "[\n");
        for (std::size_t i = 0; i < value.Items.size(); ++i) {
          Indent(indent + 1);
          Value(value.Items[i], indent + 1);
          Raw(i + 1 < value.Items.size() ? (compact_ ? "," : ",\n") : (compact_ ? "" : "\n"));
        }
        Indent(indent);
        Raw("]");
        return;
      case TJson::TType::Object: {
        std::vector<const std::pair<const char*, TJson>*> members;
        for (const auto& member : value.Members) members.push_back(&member);
        std::sort(members.begin(), members.end(),
                  [](const auto* a, const auto* b) { return std::strcmp(a->first, b->first) < 0; });
        Raw(compact_ ? "{" : "{\n");
        for (std::size_t i = 0; i < members.size(); ++i) {
          Indent(indent + 1);
          String(members[i]->first);
          Raw(compact_ ? ":" : ": ");
          Value(members[i]->second, indent + 1);
          Raw(i + 1 < members.size() ? (compact_ ? "," : ",\n") : (compact_ ? "" : "\n"));
        }
        Indent(indent);
        Raw("}");
        return;
      }
    }
  }

 private:
  void Raw(std::string_view bytes) {
    size_ += bytes.size();
    if (out_ != nullptr) out_->append(bytes.data(), static_cast<qsizetype>(bytes.size()));
  }
  void Indent(int indent) {
    if (compact_) return;
    for (int i = 0; i < indent; ++i) Raw("    ");
  }
  void String(const std::string& text) {
    if (!ValidUtf8(text)) {
      String(QString::fromStdString(text).toStdString());
      return;
    }
    Raw("\"");
    std::size_t plain = 0;  // the start of the bytes not yet written
    for (std::size_t i = 0; i < text.size(); ++i) {
      const auto c = static_cast<unsigned char>(text[i]);
      if (c >= 0x20 && c != '"' && c != '\\') continue;
      Raw(std::string_view(text).substr(plain, i - plain));
      plain = i + 1;
      const char* escape = c == '"'    ? "\\\""
                           : c == '\\' ? "\\\\"
                           : c == '\b' ? "\\b"
                           : c == '\f' ? "\\f"
                           : c == '\n' ? "\\n"
                           : c == '\r' ? "\\r"
                           : c == '\t' ? "\\t"
                                       : nullptr;
      if (escape != nullptr) {
        Raw(escape);
      } else {
        const char hex[] = "0123456789abcdef";
        const char unit[] = {'\\', 'u', '0', '0', hex[c >> 4], hex[c & 0xF]};
        Raw(std::string_view(unit, sizeof unit));
      }
    }
    Raw(std::string_view(text).substr(plain));
    Raw("\"");
  }

  bool compact_;
  QByteArray* out_;
  std::size_t size_ = 0;
};

// The text of a JSON value: measured first, so that the buffer is made once
// at its size.
QByteArray JsonText(const TJson& root, bool compact) {
  TJsonWriter measure(compact, nullptr);
  measure.Document(root);
  QByteArray text;
  text.reserve(static_cast<qsizetype>(measure.Size()));
  TJsonWriter write(compact, &text);
  write.Document(root);
  return text;
}

TJson ColorJson(TColor color) {
  TJson array;
  array.Type = TJson::TType::Array;
  for (const int byte : {static_cast<int>(RedOf(color)), static_cast<int>(GreenOf(color)),
                         static_cast<int>(BlueOf(color))}) {
    array.Items.push_back(TJson::Number(byte));
  }
  return array;
}

void PutSettings(TJson& object, const TDrawSettings& s) {
  object.Put("expression", TJson::Of(s.Expression));
  object.Put("xFrom", TJson::Of(s.XFrom));
  object.Put("xTo", TJson::Of(s.XTo));
  object.Put("yFrom", TJson::Of(s.YFrom));
  object.Put("yTo", TJson::Of(s.YTo));
  object.Put("segments", TJson::Of(s.Segments));
  object.Put("showAxes", TJson::Truth(s.ShowAxes));
  object.Put("color", ColorJson(s.Color));
  // Written only when on, so that files of Draws made the usual way stay
  // as they always were.
  if (s.WhereDefined) object.Put("whereDefined", TJson::Truth(true));
  // Likewise the other curve kinds: a y = f(x) Draw is written as version 1
  // wrote it.
  if (s.Kind != TCurveKind::Function) {
    object.Put("curve", TJson::Named(CurveKindName(s.Kind)));
    if (s.Kind == TCurveKind::Parametric) object.Put("yOfT", TJson::Of(s.YOfT));
    // An implicit curve has no t: its relation is all it has of its own.
    if (s.Kind != TCurveKind::Implicit) {
      object.Put("tFrom", TJson::Of(s.TFrom));
      object.Put("tTo", TJson::Of(s.TTo));
    }
  }
  // And what version 3 added, each only where it is not the default.
  if (s.Method == TDrawMethod::Proved) object.Put("method", TJson::Named("proved"));
  if (s.Notation == TNotation::Standard) object.Put("notation", TJson::Named("standard"));
  if (!s.Definitions.empty()) {
    TJson definitions;
    definitions.Type = TJson::TType::Array;
    for (const std::string& text : s.Definitions) definitions.Items.push_back(TJson::Of(text));
    object.Put("definitions", std::move(definitions));
  }
  if (s.Degrees) object.Put("degrees", TJson::Truth(true));
}

bool StandardPlane(const TSessionParts& session) {
  return session.PlaneWidth == kStandardPlaneSide && session.PlaneHeight == kStandardPlaneSide;
}

// The version a Draw's settings need: 3 for what version 3 added (a proved
// Draw, an implicit curve, the standard notation with its definitions and
// degrees), 2 for a parametric or polar curve, else 1.
int SettingsVersion(const TDrawSettings& s) {
  if (s.Method != TDrawMethod::Sampled || s.Kind == TCurveKind::Implicit ||
      s.Notation != TNotation::Classic || !s.Definitions.empty() || s.Degrees) {
    return 3;
  }
  return s.Kind != TCurveKind::Function ? 2 : 1;
}

}  // namespace

int NeedsVersion(const TSessionParts& session) {
  // A graph workspace's document is version 3's alone.
  if (session.Graph != nullptr) return kSessionVersion;
  int version = SettingsVersion(session.Panel);
  if (!StandardPlane(session)) version = std::max(version, 2);
  if (std::any_of(session.Parameters.begin(), session.Parameters.end(),
                  [](const std::string& text) { return !text.empty(); })) {
    version = std::max(version, 2);
  }
  for (const TStep& step : session.Steps) {
    if (version == kSessionVersion) break;
    if (step.Kind == TKind::Set) version = std::max(version, 2);
    // A Recolor's settings hold only its colour; a Use's are the panel's
    // before it, which a file must keep as they were.
    if (step.Kind == TKind::Draw || step.Kind == TKind::Use) {
      version = std::max(version, SettingsVersion(step.Settings));
    }
    if (step.ProofLimit >= 0) version = std::max(version, 3);
  }
  return version;
}

namespace {

TJson SettingsJson(const TDrawSettings& s) {
  TJson object;
  PutSettings(object, s);
  return object;
}

TJson StepJson(const TStep& step) {
  TJson object;
  object.Put("kind", TJson::Named(KindName(step.Kind)));
  const auto target = TJson::Number(static_cast<std::int64_t>(step.Target));
  switch (step.Kind) {
    case TKind::Draw:
      PutSettings(object, step.Settings);
      if (step.SampleLimit >= 0) object.Put("sampleLimit", TJson::Number(step.SampleLimit));
      if (step.ProofLimit >= 0) object.Put("proofLimit", TJson::Number(step.ProofLimit));
      break;
    case TKind::Clear:
      break;
    case TKind::Show:
    case TKind::Hide:
    case TKind::Delete:
      object.Put("target", target);
      break;
    case TKind::Recolor:
      object.Put("target", target);
      object.Put("color", ColorJson(step.Settings.Color));
      break;
    case TKind::Use:
      object.Put("target", target);
      object.Put("before", SettingsJson(step.Settings));
      break;
    case TKind::Set:
      object.Put("letter", TJson::Named(std::string(1, step.Letter)));
      object.Put("value", TJson::Of(step.Value));
      object.Put("before", TJson::Of(step.Before));
      break;
  }
  return object;
}

// The parameters that have a value, by letter.
TJson ParametersJson(const TParameterTexts& texts) {
  TJson object;
  for (std::size_t i = 0; i < texts.size(); ++i) {
    if (!texts[i].empty()) object.Put(kParameterNames[i], TJson::Of(texts[i]));
  }
  return object;
}

// Reading: each helper checks one value and remembers the first refusal.
class TReader : public TMemberReading {
 public:
  /// Whether settings may be of a parametric or polar curve (version 2 and
  /// the journal).
  bool CurveKinds = true;
  /// Whether they may hold what version 3 added: the method, an implicit
  /// curve, the notation, definitions and degrees (version 3 and the
  /// journal).
  bool Version3 = true;

  QJsonValue Member(const QJsonObject& object, const char* name) {
    return object.value(QLatin1String(name));
  }

  std::string Text(const QJsonObject& object, const char* name, const std::string& where) {
    const QJsonValue value = Member(object, name);
    const std::string field = where + name;
    if (!value.isString()) {
      Fail(TSessionError::TKind::WrongType, field, "a string");
      return {};
    }
    return Utf8Of(value.toString());
  }

  bool Bool(const QJsonObject& object, const char* name, const std::string& where) {
    const QJsonValue value = Member(object, name);
    if (!value.isBool()) Fail(TSessionError::TKind::WrongType, where + name, "true or false");
    return value.toBool();
  }

  TColor Color(const QJsonObject& object, const char* name, const std::string& where) {
    return ColorOf(Member(object, name), where + name);
  }

  TDrawSettings Settings(const QJsonObject& object, const std::string& where) {
    TDrawSettings s;
    s.Expression = Text(object, "expression", where);
    s.XFrom = Text(object, "xFrom", where);
    s.XTo = Text(object, "xTo", where);
    s.YFrom = Text(object, "yFrom", where);
    s.YTo = Text(object, "yTo", where);
    s.Segments = Text(object, "segments", where);
    s.ShowAxes = Bool(object, "showAxes", where);
    s.Color = Color(object, "color", where);
    if (object.contains(QStringLiteral("whereDefined"))) {
      s.WhereDefined = Bool(object, "whereDefined", where);
    }
    // Version 1 knew only y = f(x): a member of that name there is one it
    // ignores, as it always did.
    if (CurveKinds && object.contains(QStringLiteral("curve"))) {
      const QJsonValue curve = Member(object, "curve");
      if (!curve.isString()) {
        Fail(TSessionError::TKind::WrongType, where + "curve", "a string");
        return s;
      }
      if (curve.toString() == QLatin1String("parametric")) {
        s.Kind = TCurveKind::Parametric;
        s.YOfT = Text(object, "yOfT", where);
      } else if (curve.toString() == QLatin1String("polar")) {
        s.Kind = TCurveKind::Polar;
      } else if (Version3 && curve.toString() == QLatin1String("implicit")) {
        s.Kind = TCurveKind::Implicit;
      } else {
        Fail(TSessionError::TKind::BadValue, where + "curve");
        return s;
      }
      if (s.Kind != TCurveKind::Implicit) {
        s.TFrom = Text(object, "tFrom", where);
        s.TTo = Text(object, "tTo", where);
      }
    }
    // Likewise, what version 3 added is ignored in an older file.
    if (Version3) {
      if (object.contains(QStringLiteral("method"))) {
        if (Word(object, "method", where, {"sampled", "proved"}) == 1) {
          s.Method = TDrawMethod::Proved;
        }
      }
      if (object.contains(QStringLiteral("notation"))) {
        if (Word(object, "notation", where, {"classic", "standard"}) == 1) {
          s.Notation = TNotation::Standard;
        }
      }
      if (object.contains(QStringLiteral("definitions"))) {
        s.Definitions = Texts(object, "definitions", where);
      }
      if (object.contains(QStringLiteral("degrees"))) s.Degrees = Bool(object, "degrees", where);
    }
    return s;
  }

  // A string that is one of the words given: its index (0 when refused).
  std::size_t Word(const QJsonObject& object, const char* name, const std::string& where,
                   std::initializer_list<const char*> words) {
    const std::string text = Text(object, name, where);
    if (Failed()) return 0;
    std::size_t index = 0;
    for (const char* word : words) {
      if (text == word) return index;
      ++index;
    }
    Fail(TSessionError::TKind::BadValue, where + name);
    return 0;
  }

  // An array of strings, each named by its index where it is refused.
  std::vector<std::string> Texts(const QJsonObject& object, const char* name,
                                 const std::string& where) {
    const QJsonValue value = Member(object, name);
    const std::string field = where + name;
    if (!value.isArray()) {
      Fail(TSessionError::TKind::WrongType, field, "an array");
      return {};
    }
    const QJsonArray items = value.toArray();
    std::vector<std::string> texts;
    texts.reserve(static_cast<std::size_t>(items.size()));
    for (qsizetype i = 0; i < items.size(); ++i) {
      if (!items[i].isString()) {
        Fail(TSessionError::TKind::WrongType, field + "[" + std::to_string(i) + "]", "a string");
        return {};
      }
      texts.push_back(Utf8Of(items[i].toString()));
    }
    return texts;
  }

  // A parameter's value as typed: a text that gives a value.
  std::string ParameterText(const QJsonObject& object, const char* name, const std::string& where) {
    std::string text = Text(object, name, where);
    if (!Failed() && !ParameterValue(text)) Fail(TSessionError::TKind::BadValue, where + name);
    return text;
  }

  // The parameters that have a value, by letter.
  TParameterTexts Parameters(const QJsonValue& value) {
    TParameterTexts texts;
    const QJsonObject object = Object(value, "parameters");
    for (auto it = object.begin(); it != object.end() && !Failed(); ++it) {
      const std::string letter = it.key().toStdString();
      const auto at = letter.size() == 1 ? ParameterIndex(letter[0]) : std::nullopt;
      if (!at || letter[0] != kParameterLetters[*at]) {
        Fail(TSessionError::TKind::BadValue, "parameters." + letter);
        break;
      }
      texts[*at] = ParameterText(object, kParameterNames[*at], "parameters.");
    }
    return texts;
  }

  QJsonObject Object(const QJsonValue& value, const std::string& field) {
    if (!value.isObject()) Fail(TSessionError::TKind::WrongType, field, "an object");
    return value.toObject();
  }

  // A step, named name in the refusals ("steps[3]", or "add" in a journal).
  TStep Step(const QJsonValue& value, const std::string& name) {
    const std::string where = name + ".";
    const QJsonObject object = Object(value, name);
    TStep step;
    if (Failed()) return step;
    const QJsonValue kind = Member(object, "kind");
    if (!kind.isString()) {
      Fail(TSessionError::TKind::WrongType, where + "kind", "a string");
      return step;
    }
    const TKindName* found = nullptr;
    for (const TKindName& k : kKindNames) {
      if (kind.toString() == QLatin1String(k.Name)) found = &k;
    }
    if (found == nullptr) {
      Fail(TSessionError::TKind::BadValue, where + "kind");
      return step;
    }
    step.Kind = found->Kind;
    if (step.Kind == TKind::Set && !CurveKinds) {
      // Version 1 had no parameters.
      Fail(TSessionError::TKind::BadValue, where + "kind");
      return step;
    }
    switch (step.Kind) {
      case TKind::Set: {
        const std::string letter = Text(object, "letter", where);
        if (Failed()) return step;
        const auto at = letter.size() == 1 ? ParameterIndex(letter[0]) : std::nullopt;
        if (!at) {
          Fail(TSessionError::TKind::BadValue, where + "letter");
          return step;
        }
        step.Letter = kParameterLetters[*at];
        step.Value = ParameterText(object, "value", where);
        step.Before = ParameterText(object, "before", where);
        return step;
      }
      case TKind::Draw:
        step.Settings = Settings(object, where);
        if (object.contains(QLatin1String("sampleLimit"))) {
          step.SampleLimit = static_cast<std::int32_t>(
              Integer(Member(object, "sampleLimit"), where + "sampleLimit", 0, 801));
        }
        if (Version3 && object.contains(QLatin1String("proofLimit"))) {
          step.ProofLimit =
              Integer(Member(object, "proofLimit"), where + "proofLimit", 0, std::int64_t{1} << 53);
        }
        return step;
      case TKind::Clear:
        return step;
      case TKind::Show:
      case TKind::Hide:
      case TKind::Delete:
      case TKind::Recolor:
      case TKind::Use:
        break;
    }
    // A change names an earlier step; THistory::Check says whether it is a
    // Draw of the change's page.
    step.Target = static_cast<std::size_t>(Integer(Member(object, "target"), where + "target", 0,
                                                   static_cast<std::int64_t>(THistory::kMaxSteps)));
    if (step.Kind == TKind::Recolor) step.Settings.Color = Color(object, "color", where);
    if (step.Kind == TKind::Use) {
      step.Settings =
          Settings(Object(Member(object, "before"), where + "before"), where + "before.");
    }
    return step;
  }
};

}  // namespace

namespace {

// A refusal's words with a byte position put in (a number: nothing in it
// is read again).
std::string AtByte(const char* text, std::size_t at) {
  std::string pattern = QCoreApplication::translate("Session", text).toStdString();
  const std::size_t mark = pattern.find("%n");
  if (mark != std::string::npos) pattern.replace(mark, 2, std::to_string(at));
  return pattern;
}

// Qt's parser takes a raw control character in a string, and any character
// after a backslash as itself (\q as q): a text read so would not be written
// back as it stood. Both are refused, with where; the text is known to be
// JSON to Qt already.
std::optional<std::string> StringProblem(const char* bytes, std::size_t size) {
  const auto hex = [](char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; };
  bool inString = false;
  for (std::size_t i = 0; i < size; ++i) {
    const auto c = static_cast<unsigned char>(bytes[i]);
    if (!inString) {
      inString = c == '"';
      continue;
    }
    if (c == '"') {
      inString = false;
    } else if (c < 0x20) {
      return AtByte(QT_TRANSLATE_NOOP("Session", "a control character in a string at byte %n"), i);
    } else if (c == '\\') {
      const char next = i + 1 < size ? bytes[i + 1] : '\0';
      if (next != '\0' && std::strchr("\"\\/bfnrt", next) != nullptr) {
        ++i;
      } else if (next == 'u' && i + 5 < size && hex(bytes[i + 2]) && hex(bytes[i + 3]) &&
                 hex(bytes[i + 4]) && hex(bytes[i + 5])) {
        i += 5;
      } else {
        return AtByte(QT_TRANSLATE_NOOP("Session", "a backslash that starts no escape at byte %n"),
                      i);
      }
    }
  }
  return std::nullopt;
}

// JSON text as the reader takes it, or why it is not (Qt's reason and
// where, or StringProblem's).
std::variant<QJsonDocument, std::string> ReadJson(const QByteArray& json) {
  QJsonParseError parseError{};
  QJsonDocument document = QJsonDocument::fromJson(json, &parseError);
  if (parseError.error != QJsonParseError::NoError) {
    return parseError.errorString().toStdString() + " at byte " + std::to_string(parseError.offset);
  }
  if (auto problem = StringProblem(json.constData(), static_cast<std::size_t>(json.size()))) {
    return *problem;
  }
  return document;
}

}  // namespace

QByteArray SessionJson(const TSessionParts& session) {
  TJson steps;
  steps.Type = TJson::TType::Array;
  steps.Items.reserve(session.Steps.size());
  for (const TStep& step : session.Steps) steps.Items.push_back(StepJson(step));
  TJson root;
  root.Put("format", TJson::Named(kSessionFormat));
  // A session that version 1 can hold is written as version 1, so that a
  // program that reads only that keeps reading it.
  root.Put("version", TJson::Number(NeedsVersion(session)));
  // The standard plane keeps the file what it always was.
  if (!StandardPlane(session)) {
    root.Put("planeWidth", TJson::Number(session.PlaneWidth));
    root.Put("planeHeight", TJson::Number(session.PlaneHeight));
  }
  root.Put("panel", SettingsJson(session.Panel));
  root.Put("position", TJson::Number(static_cast<std::int64_t>(session.Position)));
  root.Put("steps", std::move(steps));
  if (!session.Journal.empty()) root.Put("journal", TJson::Of(session.Journal));
  TJson parameters = ParametersJson(session.Parameters);
  if (!parameters.Members.empty()) root.Put("parameters", std::move(parameters));
  if (session.Graph != nullptr) root.Put("graph", TJson::Written(GraphJson(*session.Graph)));
  return JsonText(root, false);
}

QByteArray GraphJournalLine(const TGraphSession& graph) {
  TJson line;
  line.Put("graph", TJson::Written(GraphJson(graph)));
  return JsonText(line, true) + '\n';
}

std::string JournalFileName(const std::string& sessionFileName) {
  return sessionFileName + ".journal";
}

QByteArray JournalHeader(const std::string& journal) {
  TJson header;
  header.Put("format", TJson::Named("graph2d-journal"));
  header.Put("journal", TJson::Of(journal));
  return JsonText(header, true) + '\n';
}

QByteArray JournalLines(const THistory& history, const TDrawSettings& panel,
                        const TDrawSettings& lastPanel) {
  QByteArray lines;
  if (!(lastPanel == panel)) {
    TJson line;
    line.Put("panel", SettingsJson(panel));
    lines += JsonText(line, true) + '\n';
  }
  TJson line;
  switch (history.LastChange()) {
    case THistory::TChange::Add:
      line.Put("add", StepJson(history.Steps().back()));
      break;
    case THistory::TChange::Undo:
      line.Put("undo", TJson::Truth(true));
      break;
    case THistory::TChange::Redo:
      line.Put("redo", TJson::Truth(true));
      break;
    case THistory::TChange::None:
    case THistory::TChange::Assign:
      return lines;
  }
  return lines + JsonText(line, true) + '\n';
}

namespace {

// What a Set step, done or undone, leaves as its parameter's text.
void SetParameterText(TParameterTexts& texts, const TStep& step, const std::string& text) {
  if (const auto at = ParameterIndex(step.Letter)) texts[*at] = text;
}

// Why a journal line cannot be applied, where nothing else names it;
// listed so that they are translated.
struct TJournalWords {
  const char* noChange = QT_TRANSLATE_NOOP("Session", "it holds no change of the history");
  const char* twoChanges = QT_TRANSLATE_NOOP("Session", "it holds more than one change");
  const char* nothingToUndo = QT_TRANSLATE_NOOP("Session", "there is nothing to undo");
  const char* nothingToRedo = QT_TRANSLATE_NOOP("Session", "there is nothing to redo");
  const char* earlier = QT_TRANSLATE_NOOP("Session", "add.target names no earlier step");
  const char* noDraw = QT_TRANSLATE_NOOP("Session", "after it a change names no Draw of its page");
};

// Applies the journal's lines to the session. A line that cannot be
// applied gives the refusal, with its number and the member it concerns.
std::optional<TSessionError> ApplyJournal(TSession& session, const std::string& journal) {
  using E = TSessionError::TKind;
  const TJournalWords words;
  const auto bad = [](std::int64_t line, const char* why) {
    TSessionError error{E::BadJournal, {}, why, 0};
    error.Line = line;
    return error;
  };
  THistory history;
  history.Assign(std::move(session.Steps), session.Position);
  std::size_t begin = 0;
  std::int64_t number = 0;
  // Only whole lines: a last line without its end is an append that a
  // crash cut short.
  for (std::size_t end = journal.find('\n'); end != std::string::npos;
       begin = end + 1, end = journal.find('\n', begin)) {
    ++number;
    const QByteArray text =
        QByteArray::fromRawData(journal.data() + begin, static_cast<qsizetype>(end - begin));
    auto read = ReadJson(text);
    if (const auto* problem = std::get_if<std::string>(&read)) {
      TSessionError error{E::NotJson, {}, *problem, 0};
      error.Line = number;
      return error;
    }
    const QJsonObject line = std::get<QJsonDocument>(read).object();
    if (number == 1) {
      if (line.value(QLatin1String("journal")).toString().toStdString() != session.Journal) {
        break;  // an older journal, whose lines the file holds already
      }
      continue;
    }
    int changes = 0;
    for (const char* member : {"panel", "add", "undo", "redo", "graph"}) {
      changes += line.contains(QLatin1String(member)) ? 1 : 0;
    }
    if (changes == 0) return bad(number, words.noChange);
    if (changes > 1) return bad(number, words.twoChanges);
    TReader reader;
    const auto failed = [&reader, number] {
      TSessionError error = *reader.error;
      error.Line = number;
      return error;
    };
    if (line.contains(QLatin1String("graph"))) {
      // A workspace's document, whole: the newest replaces the one before.
      auto graph = ReadGraphJson(line.value(QLatin1String("graph")));
      if (auto* error = std::get_if<TSessionError>(&graph)) {
        error->Line = number;
        return *error;
      }
      session.Graph = std::move(std::get<TGraphSession>(graph));
    } else if (line.contains(QLatin1String("panel"))) {
      TDrawSettings panel =
          reader.Settings(reader.Object(line.value(QLatin1String("panel")), "panel"), "panel.");
      if (reader.Failed()) return failed();
      session.Panel = std::move(panel);
    } else if (line.contains(QLatin1String("add"))) {
      TStep step = reader.Step(line.value(QLatin1String("add")), "add");
      if (reader.Failed()) return failed();
      // A change names a step before it; whether that is a Draw of its
      // page is checked once at the end.
      if (NamesADraw(step.Kind) && step.Target >= history.Position()) {
        return bad(number, words.earlier);
      }
      if (step.Kind == TStep::TKind::Set) SetParameterText(session.Parameters, step, step.Value);
      history.Add(std::move(step));
    } else {
      const bool undo = line.contains(QLatin1String("undo"));
      const char* member = undo ? "undo" : "redo";
      if (line.value(QLatin1String(member)) != QJsonValue(true)) {
        reader.Fail(E::WrongType, member, "true");
        return failed();
      }
      const std::optional<std::size_t> moved = undo ? history.Undo() : history.Redo();
      if (!moved) return bad(number, undo ? words.nothingToUndo : words.nothingToRedo);
      const TStep& step = history.Steps()[*moved];
      if (step.Kind == TStep::TKind::Set) {
        SetParameterText(session.Parameters, step, undo ? step.Before : step.Value);
      }
    }
  }
  if (THistory::Check(history.Steps(), history.Position())) return bad(number, words.noDraw);
  session.Steps = history.Steps();
  session.Position = history.Position();
  return std::nullopt;
}

// Refuses what could not be written again: by the bound in all but the
// largest sessions, by writing it in those.
std::optional<TSessionError> Unwritable(const TSession& session) {
  std::size_t stepBytes = 0;
  for (const TStep& step : session.Steps) stepBytes += WrittenSizeBound(step);
  if (SessionSizeBound(stepBytes, session.Panel, session.Parameters) <=
      static_cast<std::size_t>(kMaxSessionBytes)) {
    return std::nullopt;
  }
  TSession plain = session;
  plain.Journal.clear();
  if (SessionJson(plain).size() <= kMaxSessionBytes) return std::nullopt;
  return TSessionError{TSessionError::TKind::Unwritable, {}, {}, 0};
}

}  // namespace

namespace {

// The session that JSON text read by ReadJson holds, every value checked.
std::variant<TSession, TSessionError> SessionOf(const QJsonDocument& document) {
  using E = TSessionError::TKind;
  const QJsonObject root = document.object();
  if (!document.isObject() ||
      root.value(QLatin1String("format")) != QJsonValue(QString::fromLatin1(kSessionFormat))) {
    return TSessionError{E::NotASession, {}, {}, 0};
  }
  TReader reader;
  const QJsonValue version = root.value(QLatin1String("version"));
  // Any whole number past this one is a newer version, however large: the
  // bound is only where a double stops holding whole numbers exactly.
  const std::int64_t number = reader.Integer(version, "version", 1, std::int64_t{1} << 53);
  if (reader.Failed()) return *reader.error;
  if (number > kSessionVersion) return TSessionError{E::FutureVersion, {}, {}, number};
  reader.CurveKinds = number >= 2;
  reader.Version3 = number >= 3;

  const QJsonValue stepsValue = root.value(QLatin1String("steps"));
  if (!stepsValue.isArray()) return TSessionError{E::WrongType, "steps", "an array", 0};
  const QJsonArray steps = stepsValue.toArray();
  if (static_cast<std::size_t>(steps.size()) > THistory::kMaxSteps) {
    return TSessionError{E::TooManySteps, {}, {}, steps.size()};
  }
  TSession session;
  session.Panel =
      reader.Settings(reader.Object(root.value(QLatin1String("panel")), "panel"), "panel.");
  session.Position = static_cast<std::size_t>(
      reader.Integer(root.value(QLatin1String("position")), "position", 0, steps.size()));
  session.Steps.reserve(static_cast<std::size_t>(steps.size()));
  for (qsizetype i = 0; i < steps.size() && !reader.Failed(); ++i) {
    session.Steps.push_back(reader.Step(steps[i], "steps[" + std::to_string(i) + "]"));
  }
  if (reader.CurveKinds && root.contains(QLatin1String("parameters"))) {
    session.Parameters = reader.Parameters(root.value(QLatin1String("parameters")));
  }
  for (const auto& [name, size] : {std::pair{"planeWidth", &session.PlaneWidth},
                                   std::pair{"planeHeight", &session.PlaneHeight}}) {
    if (root.contains(QLatin1String(name))) {
      *size = static_cast<int>(
          reader.Integer(root.value(QLatin1String(name)), name, kMinPlaneSide, kMaxPlaneSide));
    }
  }
  if (number >= 3 && root.contains(QLatin1String("graph")) && !reader.Failed()) {
    auto graph = ReadGraphJson(root.value(QLatin1String("graph")));
    if (auto* error = std::get_if<TSessionError>(&graph)) return *error;
    session.Graph = std::move(std::get<TGraphSession>(graph));
  }
  if (root.contains(QLatin1String("journal"))) {
    const QJsonValue journal = root.value(QLatin1String("journal"));
    if (!journal.isString()) reader.Fail(E::WrongType, "journal", "a string");
    session.Journal = journal.toString().toStdString();
  }
  if (reader.Failed()) return *reader.error;
  if (const auto bad = THistory::Check(session.Steps, session.Position)) {
    return TSessionError{E::BadStep, {}, {}, static_cast<std::int64_t>(*bad)};
  }
  return session;
}

}  // namespace

std::variant<TSession, TSessionError> ParseSession(const QByteArray& json) {
  using E = TSessionError::TKind;
  if (json.size() > kMaxSessionBytes) return TSessionError{E::TooLarge, {}, {}, 0};
  auto read = ReadJson(json);
  if (const auto* problem = std::get_if<std::string>(&read)) {
    return TSessionError{E::NotJson, {}, *problem, 0};
  }
  return SessionOf(std::get<QJsonDocument>(read));
}

std::variant<TSession, TSessionError> ReadSessionFile(const std::string& fileName) {
  using E = TSessionError::TKind;
  auto read = ReadOrdinaryFile(fileName, static_cast<std::size_t>(kMaxSessionBytes));
  if (const auto* refusal = std::get_if<TReadRefusal>(&read)) {
    if (refusal->Kind == TReadRefusal::TKind::TooLarge)
      return TSessionError{E::TooLarge, {}, {}, 0};
    return TSessionError{E::Unreadable, {}, refusal->Reason, 0};
  }
  std::variant<TSession, TSessionError> parsed;
  {
    std::string bytes = std::move(std::get<std::string>(read));
    auto json =
        ReadJson(QByteArray::fromRawData(bytes.data(), static_cast<qsizetype>(bytes.size())));
    // The text is not needed once parsed: the session's texts are read
    // out of the parse without it.
    std::string().swap(bytes);
    if (const auto* problem = std::get_if<std::string>(&json)) {
      return TSessionError{E::NotJson, {}, *problem, 0};
    }
    parsed = SessionOf(std::get<QJsonDocument>(json));
  }
  auto* session = std::get_if<TSession>(&parsed);
  if (session == nullptr) return parsed;
  if (!session->Journal.empty()) {
    // The journal may be missing (nothing happened since the file was
    // written); one that is there but cannot be read is a damage.
    auto journal = ReadOrdinaryFile(JournalFileName(fileName), kMaxJournalBytes);
    if (const auto* refusal = std::get_if<TReadRefusal>(&journal)) {
      if (refusal->Kind == TReadRefusal::TKind::TooLarge) {
        return TSessionError{E::JournalTooLarge, {}, {}, 0};
      }
      if (!refusal->Missing) return TSessionError{E::JournalUnreadable, {}, refusal->Reason, 0};
    } else if (auto error = ApplyJournal(*session, std::get<std::string>(journal))) {
      return *error;
    }
  }
  if (auto error = Unwritable(*session)) return *error;
  return parsed;
}

std::string SessionFileText(const TSessionParts& session, QByteArray& json) {
  json = SessionJson(session);
  if (json.size() <= kMaxSessionBytes) return {};
  json.clear();
  if (session.Graph != nullptr) {
    return QCoreApplication::translate("Session",
                                       "the session would be larger than 64 MiB, more than can be "
                                       "opened again (the graph's texts are too long)")
        .toStdString();
  }
  std::size_t stepBytes = 0;
  for (const TStep& step : session.Steps) stepBytes += WrittenSizeBound(step);
  if (stepBytes > THistory::kMaxWrittenBytes) {
    return QCoreApplication::translate("Session",
                                       "the session would be larger than 64 MiB, more than can be "
                                       "opened again (the texts of its steps are too long)")
        .toStdString();
  }
  return QCoreApplication::translate("Session",
                                     "the session would be larger than 64 MiB, more than can be "
                                     "opened again (the panel's texts are too long)")
      .toStdString();
}

std::string WriteSessionFile(const std::string& fileName, const TSession& session) {
  QByteArray json;
  const std::string reason = SessionFileText(session, json);
  if (!reason.empty()) return reason;
  return WriteWholeFile(fileName, std::string_view(json.constData(), json.size()));
}

namespace {

// %s is the detail or the field, %d the kind of value, %n the number: the
// same marks in every language, filled in after the translation.
struct TReasonWords {
  const char* unreadable = QT_TRANSLATE_NOOP("Session", "it cannot be read (%s)");
  const char* tooLarge = QT_TRANSLATE_NOOP("Session", "it is larger than 64 MiB");
  const char* notJson = QT_TRANSLATE_NOOP("Session", "it is not JSON text (%s)");
  const char* notSession = QT_TRANSLATE_NOOP(
      "Session", "it is not a graph2d session (\"format\" is not \"graph2d-session\")");
  const char* futureVersion =
      QT_TRANSLATE_NOOP("Session", "it is of version %n, newer than this program reads (3)");
  const char* tooManySteps = QT_TRANSLATE_NOOP("Session", "it holds %n steps, more than 10000");
  const char* wrongType = QT_TRANSLATE_NOOP("Session", "%s is not %d");
  const char* badValue = QT_TRANSLATE_NOOP("Session", "%s has a value out of its range or unknown");
  const char* badStep = QT_TRANSLATE_NOOP("Session", "step %n names no Draw of its page");
  const char* badJournal = QT_TRANSLATE_NOOP("Session", "its journal is damaged (line %n)");
  const char* inJournal = QT_TRANSLATE_NOOP("Session", "its journal is damaged (line %n): %s");
  const char* journalUnreadable = QT_TRANSLATE_NOOP("Session", "its journal cannot be read (%s)");
  const char* journalTooLarge =
      QT_TRANSLATE_NOOP("Session", "its journal is larger than 192 MiB, more than is read");
  const char* unwritable = QT_TRANSLATE_NOOP(
      "Session", "it holds more than a session can: written again it would be larger than 64 MiB");
};

// The kinds of value a field must have, as the reader names them; listed
// here so that they are translated.
[[maybe_unused]] const char* const kValueKinds[] = {
    QT_TRANSLATE_NOOP("Session", "a string"),
    QT_TRANSLATE_NOOP("Session", "true or false"),
    QT_TRANSLATE_NOOP("Session", "a whole number"),
    QT_TRANSLATE_NOOP("Session", "three numbers 0 to 255"),
    QT_TRANSLATE_NOOP("Session", "an object"),
    QT_TRANSLATE_NOOP("Session", "an array"),
    QT_TRANSLATE_NOOP("Session", "true"),
};

std::string Translated(const char* text) {
  return QCoreApplication::translate("Session", text).toStdString();
}

// One pass over the translated words: what is put in is never read again
// for marks (a member named "%d%n%s" stays as it is).
std::string Fill(const char* english, const std::string& s, const std::string& d, std::int64_t n) {
  const std::string pattern = Translated(english);
  std::string text;
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    const char mark = pattern[i] == '%' && i + 1 < pattern.size() ? pattern[i + 1] : '\0';
    if (mark == 's' || mark == 'd' || mark == 'n') {
      text += mark == 's' ? s : mark == 'd' ? d : std::to_string(n);
      ++i;
    } else {
      text += pattern[i];
    }
  }
  return text;
}

// The reason as in a file's member; a journal line's is put in its line.
std::string MemberReason(const TSessionError& error) {
  using E = TSessionError::TKind;
  const TReasonWords words;
  switch (error.Kind) {
    case E::Unreadable:
      return Fill(words.unreadable, error.Detail, {}, 0);
    case E::TooLarge:
      return Translated(words.tooLarge);
    case E::NotJson:
      return Fill(words.notJson, error.Detail, {}, 0);
    case E::NotASession:
      return Translated(words.notSession);
    case E::FutureVersion:
      return Fill(words.futureVersion, {}, {}, error.Number);
    case E::TooManySteps:
      return Fill(words.tooManySteps, {}, {}, error.Number);
    case E::WrongType:
      return Fill(words.wrongType, error.Field, Translated(error.Detail.c_str()), 0);
    case E::BadValue:
      return Fill(words.badValue, error.Field, {}, 0);
    case E::BadStep:
      return Fill(words.badStep, {}, {}, error.Number);
    case E::BadJournal:
      return Translated(error.Detail.c_str());
    case E::JournalUnreadable:
      return Fill(words.journalUnreadable, error.Detail, {}, 0);
    case E::JournalTooLarge:
      return Translated(words.journalTooLarge);
    case E::Unwritable:
      return Translated(words.unwritable);
  }
  return {};
}

std::string Reason(const TSessionError& error) {
  if (error.Line == 0) return MemberReason(error);
  const TReasonWords words;
  if (error.Kind == TSessionError::TKind::BadJournal && error.Detail.empty()) {
    return Fill(words.badJournal, {}, {}, error.Line);
  }
  return Fill(words.inJournal, MemberReason(error), {}, error.Line);
}

}  // namespace

std::string SessionRefusal(const std::string& fileName, const TSessionError& error) {
  // The file's name and the reason are put in after the translation: %1 or
  // %2 in either would otherwise be taken for a place to fill.
  const std::string pattern =
      QCoreApplication::translate("Session", "Cannot read session '%1': %2.").toStdString();
  std::string text;
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    if (pattern[i] == '%' && i + 1 < pattern.size() &&
        (pattern[i + 1] == '1' || pattern[i + 1] == '2')) {
      text += pattern[i + 1] == '1' ? fileName : Reason(error);
      ++i;
    } else {
      text += pattern[i];
    }
  }
  return text;
}
