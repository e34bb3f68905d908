/*
 * Turns a graph workspace into the JSON member "graph" and back. A file stores no row ids: a row's
 * place in the array names it, so a document's state has to pass through StateWithIndexes before
 * GraphJson writes it. ReadGraphJson goes the other way with one TReader shared by all its steps:
 * the first refusal stays in it, the loops over rows, areas and tangents stop there, and it is
 * returned in place of the graph. Rows are read before areas and tangents, because their count
 * bounds the indexes those may hold. The same name tables serve writing and reading, which keeps
 * the two in step.
 */
#include "GraphSession.h"

#include <QJsonArray>
#include <QString>

#include <cmath>
#include <cstdint>
#include <utility>

#include "MemberReading.h"
#include "PlotRecord.h"
#include "Session.h"

namespace {

// Pairs a word of the file format with an enum's value held as int, so that one type of table
// serves several enums. The compiler therefore does not check that a table belongs to the enum it
// is used with; the caller has to pass the matching one.
struct TNamed {
  const char* Name;
  int Value;
};

// These words are what files contain: changing one makes files that hold the old word unreadable.
// In each table the first entry is also what NameOf falls back to.
constexpr TNamed kStyles[] = {{"solid", static_cast<int>(TLineStyle::Solid)},
                              {"dashed", static_cast<int>(TLineStyle::Dashed)},
                              {"dotted", static_cast<int>(TLineStyle::Dotted)}};
constexpr TNamed kLegends[] = {{"hidden", static_cast<int>(TLegendPlace::Hidden)},
                               {"top-left", static_cast<int>(TLegendPlace::TopLeft)},
                               {"top-right", static_cast<int>(TLegendPlace::TopRight)},
                               {"bottom-left", static_cast<int>(TLegendPlace::BottomLeft)},
                               {"bottom-right", static_cast<int>(TLegendPlace::BottomRight)}};
constexpr TNamed kScales[] = {{"linear", static_cast<int>(TAxisScale::Linear)},
                              {"logarithmic", static_cast<int>(TAxisScale::Logarithmic)}};

// Searches the table in order; N is deduced from the array, so a new entry needs no change here. A
// value without an entry is written as the table's first name, for example "solid" from kStyles or
// "hidden" from kLegends.
template <std::size_t N>
QString NameOf(const TNamed (&names)[N], int value) {
  for (const TNamed& named : names) {
    if (named.Value == value) return QString::fromLatin1(named.Name);
  }
  return QString::fromLatin1(names[0].Name);
}

// Takes the bytes as UTF-8, the encoding that Utf8Of gives back when the text is read.
QString Text(const std::string& text) { return QString::fromStdString(text); }

// An array of three numbers in the order red, green, blue.
QJsonArray ColorJson(TColor color) {
  return {static_cast<int>(RedOf(color)), static_cast<int>(GreenOf(color)),
          static_cast<int>(BlueOf(color))};
}

// Reading: each helper checks one value and keeps the first refusal.
class TReader : public TMemberReading {
 public:
  // A value of another type is refused but still yields an empty object, so the caller can go on
  // asking for members without a check of its own.
  QJsonObject Object(const QJsonValue& value, const std::string& field) {
    if (!value.isObject()) Fail(TSessionError::TKind::WrongType, field, "an object");
    return value.toObject();
  }
  QJsonArray Array(const QJsonValue& value, const std::string& field, std::size_t most) {
    if (!value.isArray()) {
      Fail(TSessionError::TKind::WrongType, field, "an array");
      return {};
    }
    const QJsonArray array = value.toArray();
    // Too long an array is refused yet returned whole; the callers' loops test the reader's error
    // before their first element, so none of it is read.
    if (static_cast<std::size_t>(array.size()) > most) Fail(TSessionError::TKind::BadValue, field);
    return array;
  }
  // The optional members keep what they hold when absent.
  void Text(const QJsonObject& object, const char* name, const std::string& where,
            std::string& text, bool required = false) {
    const QJsonValue value = object.value(QLatin1String(name));
    // A required member that is absent falls through to the type check and is refused there as not
    // being a string. A JSON null is not undefined, so it is refused even where the member is
    // optional.
    if (value.isUndefined() && !required) return;
    if (!value.isString()) {
      Fail(TSessionError::TKind::WrongType, where + name, "a string");
      return;
    }
    text = Utf8Of(value.toString());
  }
  void Bool(const QJsonObject& object, const char* name, const std::string& where, bool& truth) {
    const QJsonValue value = object.value(QLatin1String(name));
    if (value.isUndefined()) return;
    // Numbers and strings do not count as truth values: 1 or "true" is refused.
    if (!value.isBool()) {
      Fail(TSessionError::TKind::WrongType, where + name, "true or false");
      return;
    }
    truth = value.toBool();
  }
  void Color(const QJsonObject& object, const char* name, const std::string& where, TColor& color) {
    const QJsonValue value = object.value(QLatin1String(name));
    if (value.isUndefined()) return;
    color = ColorOf(value, where + name);
  }
  // The reverse of NameOf, without its fallback: a word that is not in the table is refused and
  // value stays as it was. The comparison is exact, so "Dashed" does not match "dashed". T comes
  // from the member passed in, and the table's int is cast to it.
  template <std::size_t N, class T>
  void Named(const QJsonObject& object, const char* name, const std::string& where,
             const TNamed (&names)[N], T& value) {
    const QJsonValue member = object.value(QLatin1String(name));
    if (member.isUndefined()) return;
    if (!member.isString()) {
      Fail(TSessionError::TKind::WrongType, where + name, "a string");
      return;
    }
    for (const TNamed& named : names) {
      if (member.toString() == QLatin1String(named.Name)) {
        value = static_cast<T>(named.Value);
        return;
      }
    }
    Fail(TSessionError::TKind::BadValue, where + name);
  }
  // A row's index.
  std::uint32_t Row(const QJsonValue& value, const std::string& field, std::size_t rows) {
    // The count is made signed before 1 is taken off, since an unsigned 0 would wrap round to a
    // huge limit. With 3 rows the range is 0 to 2; with none it is 0 to -1, which holds no index.
    return static_cast<std::uint32_t>(
        Integer(value, field, 0, static_cast<std::int64_t>(rows) - 1));
  }
};

}  // namespace

// Works on a copy and leaves the document's state alone. With row ids 7, 3, 9, an area on row 9
// comes out on row 2, and the rows' own ids become 0, 1, 2.
TGraphState StateWithIndexes(const TGraphState& state) {
  TGraphState indexed = state;
  // Looks ids up in the untouched state, so rewriting the copy cannot disturb a search. If two
  // rows shared an id the first would be taken.
  const auto index = [&state](std::uint32_t id) {
    for (std::size_t i = 0; i < state.Rows.size(); ++i) {
      if (state.Rows[i].Id == id) return static_cast<std::uint32_t>(i);
    }
    // An id that no row has becomes the count of rows, one past the last index, and so names no
    // row.
    return static_cast<std::uint32_t>(state.Rows.size());
  };
  for (TGraphAreaEntry& area : indexed.Areas) {
    area.Row = index(area.Row);
    if (area.Other) area.Other = index(*area.Other);
  }
  for (TGraphTangentEntry& tangent : indexed.Tangents) tangent.Row = index(tangent.Row);
  // The rows are renumbered as well, so that id and index agree, as they do in a state that
  // ReadGraphJson returns.
  for (std::size_t i = 0; i < indexed.Rows.size(); ++i) {
    indexed.Rows[i].Id = static_cast<std::uint32_t>(i);
  }
  return indexed;
}

// Writes the row numbers of areas and tangents as they stand, without looking them up: they must
// already be indexes.
QJsonObject GraphJson(const TGraphSession& graph) {
  const TGraphState& state = graph.State;
  QJsonArray rows;
  // The id is left out of the object; the order of appending carries it.
  for (const TGraphRowEntry& row : state.Rows) {
    QJsonObject object;
    object.insert(QStringLiteral("text"), Text(row.Text));
    object.insert(QStringLiteral("visible"), row.Visible);
    object.insert(QStringLiteral("color"), ColorJson(row.Color));
    object.insert(QStringLiteral("width"), row.Width);
    object.insert(QStringLiteral("style"), NameOf(kStyles, static_cast<int>(row.Style)));
    object.insert(QStringLiteral("domainFrom"), Text(row.DomainFrom));
    object.insert(QStringLiteral("domainTo"), Text(row.DomainTo));
    object.insert(QStringLiteral("tFrom"), Text(row.TFrom));
    object.insert(QStringLiteral("tTo"), Text(row.TTo));
    object.insert(QStringLiteral("sliderFrom"), Text(row.SliderFrom));
    object.insert(QStringLiteral("sliderTo"), Text(row.SliderTo));
    object.insert(QStringLiteral("sliderStep"), Text(row.SliderStep));
    object.insert(QStringLiteral("labels"), row.Labels);
    rows.append(object);
  }
  const TGraphViewTexts& view = state.View;
  const QJsonObject viewJson{{QStringLiteral("xFrom"), Text(view.XFrom)},
                             {QStringLiteral("xTo"), Text(view.XTo)},
                             {QStringLiteral("yFrom"), Text(view.YFrom)},
                             {QStringLiteral("yTo"), Text(view.YTo)}};
  const TGraphSettings& s = state.Settings;
  QJsonObject options{
      {QStringLiteral("grid"), s.Grid},
      {QStringLiteral("minorGrid"), s.MinorGrid},
      {QStringLiteral("axes"), s.Axes},
      {QStringLiteral("equalScale"), s.EqualScale},
      {QStringLiteral("piTicksX"), s.PiTicksX},
      {QStringLiteral("piTicksY"), s.PiTicksY},
      {QStringLiteral("xName"), Text(s.XName)},
      {QStringLiteral("yName"), Text(s.YName)},
      {QStringLiteral("legend"), NameOf(kLegends, static_cast<int>(s.Legend))},
      {QStringLiteral("degrees"), s.Degrees},
      {QStringLiteral("smooth"), s.Smooth},
  };
  // Written only when logarithmic, so that a file of linear axes reads as
  // it did before there was a choice.
  for (const auto& [name, scale] : {std::pair{"xScale", s.XScale}, std::pair{"yScale", s.YScale}}) {
    if (scale == TAxisScale::Logarithmic) {
      options.insert(QLatin1String(name), NameOf(kScales, static_cast<int>(scale)));
    }
  }
  QJsonArray areas;
  for (const TGraphAreaEntry& area : state.Areas) {
    // The cast picks one of QJsonValue's number types; an unsigned 32-bit value would be ambiguous
    // between its constructors.
    QJsonObject object{{QStringLiteral("row"), static_cast<qint64>(area.Row)},
                       {QStringLiteral("from"), Text(area.From)},
                       {QStringLiteral("to"), Text(area.To)}};
    // Left out for an area without a second row, which reading turns back into an empty Other.
    if (area.Other) object.insert(QStringLiteral("other"), static_cast<qint64>(*area.Other));
    areas.append(object);
  }
  QJsonArray tangents;
  for (const TGraphTangentEntry& tangent : state.Tangents) {
    tangents.append(QJsonObject{{QStringLiteral("row"), static_cast<qint64>(tangent.Row)},
                                {QStringLiteral("at"), Text(tangent.At)}});
  }
  QJsonObject root{{QStringLiteral("rows"), rows},
                   {QStringLiteral("view"), viewJson},
                   {QStringLiteral("options"), options},
                   {QStringLiteral("areas"), areas},
                   {QStringLiteral("tangents"), tangents}};
  // Both sides are written or neither.
  if (graph.Size) {
    root.insert(QStringLiteral("width"), graph.Size->first);
    root.insert(QStringLiteral("height"), graph.Size->second);
  }
  return root;
}

// Members that are absent keep the defaults of the document's types, except those read as
// required. Texts are checked for being strings and not for what they say, so a range or bound
// that gives no number still loads.
std::variant<TGraphSession, TSessionError> ReadGraphJson(const QJsonValue& value) {
  TReader reader;
  TGraphSession graph;
  TGraphState& state = graph.State;
  const QJsonObject root = reader.Object(value, "graph");
  // The rows are not optional: an absent member is undefined, not an array, and is refused.
  const QJsonArray rows =
      reader.Array(root.value(QLatin1String("rows")), "graph.rows", kMaxGraphRows);
  for (qsizetype i = 0; i < rows.size() && !reader.error; ++i) {
    const std::string where = "graph.rows[" + std::to_string(i) + "].";
    // Drops the trailing dot, so a wrong element is named "graph.rows[2]" and its members
    // "graph.rows[2].width".
    const QJsonObject object = reader.Object(rows[i], where.substr(0, where.size() - 1));
    TGraphRowEntry row;
    // Id and index are equal from here on, so the row numbers in areas and tangents hold as
    // either.
    row.Id = static_cast<std::uint32_t>(i);
    reader.Text(object, "text", where, row.Text, true);
    reader.Bool(object, "visible", where, row.Visible);
    reader.Color(object, "color", where, row.Color);
    if (object.contains(QLatin1String("width"))) {
      row.Width = static_cast<int>(reader.Integer(object.value(QLatin1String("width")),
                                                  where + "width", kMinRowWidth, kMaxRowWidth));
    }
    reader.Named(object, "style", where, kStyles, row.Style);
    reader.Text(object, "domainFrom", where, row.DomainFrom);
    reader.Text(object, "domainTo", where, row.DomainTo);
    reader.Text(object, "tFrom", where, row.TFrom);
    reader.Text(object, "tTo", where, row.TTo);
    reader.Text(object, "sliderFrom", where, row.SliderFrom);
    reader.Text(object, "sliderTo", where, row.SliderTo);
    reader.Text(object, "sliderStep", where, row.SliderStep);
    reader.Bool(object, "labels", where, row.Labels);
    state.Rows.push_back(std::move(row));
  }
  if (root.contains(QLatin1String("view"))) {
    const QJsonObject view = reader.Object(root.value(QLatin1String("view")), "graph.view");
    reader.Text(view, "xFrom", "graph.view.", state.View.XFrom);
    reader.Text(view, "xTo", "graph.view.", state.View.XTo);
    reader.Text(view, "yFrom", "graph.view.", state.View.YFrom);
    reader.Text(view, "yTo", "graph.view.", state.View.YTo);
  }
  if (root.contains(QLatin1String("options"))) {
    const QJsonObject options =
        reader.Object(root.value(QLatin1String("options")), "graph.options");
    TGraphSettings& s = state.Settings;
    const std::string where = "graph.options.";
    reader.Bool(options, "grid", where, s.Grid);
    reader.Bool(options, "minorGrid", where, s.MinorGrid);
    reader.Bool(options, "axes", where, s.Axes);
    reader.Bool(options, "equalScale", where, s.EqualScale);
    reader.Bool(options, "piTicksX", where, s.PiTicksX);
    reader.Bool(options, "piTicksY", where, s.PiTicksY);
    reader.Text(options, "xName", where, s.XName);
    reader.Text(options, "yName", where, s.YName);
    reader.Named(options, "legend", where, kLegends, s.Legend);
    reader.Bool(options, "degrees", where, s.Degrees);
    reader.Bool(options, "smooth", where, s.Smooth);
    // Absent for linear axes as GraphJson writes them, in which case the scale keeps its default;
    // the word "linear" is accepted too.
    reader.Named(options, "xScale", where, kScales, s.XScale);
    reader.Named(options, "yScale", where, kScales, s.YScale);
  }
  // Taken after the row loop has ended. If a refusal cut that loop short the count is too small,
  // but then the loops below do not run.
  const std::size_t count = state.Rows.size();
  if (root.contains(QLatin1String("areas"))) {
    const QJsonArray areas =
        reader.Array(root.value(QLatin1String("areas")), "graph.areas", kMaxGraphRows);
    for (qsizetype i = 0; i < areas.size() && !reader.error; ++i) {
      const std::string where = "graph.areas[" + std::to_string(i) + "].";
      const QJsonObject object = reader.Object(areas[i], where.substr(0, where.size() - 1));
      TGraphAreaEntry area;
      area.Row = reader.Row(object.value(QLatin1String("row")), where + "row", count);
      // Tested first because its absence has a meaning: the area has no second row.
      if (object.contains(QLatin1String("other"))) {
        area.Other = reader.Row(object.value(QLatin1String("other")), where + "other", count);
      }
      reader.Text(object, "from", where, area.From, true);
      reader.Text(object, "to", where, area.To, true);
      state.Areas.push_back(std::move(area));
    }
  }
  if (root.contains(QLatin1String("tangents"))) {
    const QJsonArray tangents =
        reader.Array(root.value(QLatin1String("tangents")), "graph.tangents", kMaxGraphRows);
    for (qsizetype i = 0; i < tangents.size() && !reader.error; ++i) {
      const std::string where = "graph.tangents[" + std::to_string(i) + "].";
      const QJsonObject object = reader.Object(tangents[i], where.substr(0, where.size() - 1));
      TGraphTangentEntry tangent;
      tangent.Row = reader.Row(object.value(QLatin1String("row")), where + "row", count);
      reader.Text(object, "at", where, tangent.At, true);
      state.Tangents.push_back(std::move(tangent));
    }
  }
  // One of the two is enough to have both read, so Size is never set from a single side without
  // the other being looked at.
  if (root.contains(QLatin1String("width")) || root.contains(QLatin1String("height"))) {
    const int width = static_cast<int>(reader.Integer(root.value(QLatin1String("width")),
                                                      "graph.width", kMinPlaneSide, kMaxPlaneSide));
    const int height = static_cast<int>(reader.Integer(
        root.value(QLatin1String("height")), "graph.height", kMinPlaneSide, kMaxPlaneSide));
    graph.Size = std::pair{width, height};
  }
  // Whatever was filled in before or after the refusal is dropped with the graph; a caller never
  // receives a partly read one.
  if (reader.error) return *reader.error;
  return graph;
}
