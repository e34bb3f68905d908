// The graph workspace in session files: written as version 3 and read back
// exactly, refused with the member named, continued by the autosave's
// journal a change a line, and offered by its own autosaves only.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <string>
#include <variant>

#include "Autosave.h"
#include "AutosavePlaces.h"
#include "GraphSession.h"
#include "Session.h"

namespace {

// Takes graph workspaces through session files and back, in memory with SessionJson and
// ParseSession and on disk with TAutosave and ReadSessionFile. Workspace builds the same value at
// each call, so a test can compare what it read with a fresh copy, and WithGraph puts it in an
// otherwise default session. Reading gives either a session or an error, and tests check which
// before taking it out. An autosave must be started on a path before it keeps changes, each of
// which carries a number.
TGraphSession Workspace() {
  TGraphSession graph;
  TGraphState& state = graph.State;
  TGraphRowEntry row;
  // Quotes, a backslash and a tab must be escaped in JSON, and the dot is not ASCII, so this text
  // comes back intact only if both directions agree.
  row.Text = "y = sin x \u00B7 \"quoted\" \\ \t";
  row.Visible = false;
  row.Color = RGBColor(1, 2, 3);
  row.Width = 5;
  row.Style = TLineStyle::Dotted;
  row.DomainFrom = "-pi";
  row.DomainTo = "";
  state.Rows.push_back(row);
  // Resetting the row keeps the first one's colour, width and domain out of the second.
  row = {};
  // The id equals the row's index. The areas and tangents below use the same numbering, which is
  // the one a file holds.
  row.Id = 1;
  row.Text = "a = 2";
  row.SliderFrom = "0";
  row.SliderTo = "5";
  row.SliderStep = "0.5";
  row.TFrom = "-1";
  row.Labels = true;
  row.Style = TLineStyle::Dashed;
  state.Rows.push_back(row);
  state.View = {"-2pi", "2pi", "-1.5", "1.5"};
  state.Settings.Grid = false;
  state.Settings.PiTicksX = true;
  state.Settings.EqualScale = false;
  state.Settings.XName = "t";
  state.Settings.Legend = TLegendPlace::BottomLeft;
  state.Settings.Degrees = true;
  state.Settings.Smooth = false;
  // One area between two rows and one with no second row, so both states of the optional member
  // are written and read.
  state.Areas.push_back({0, 1u, "0", "pi"});
  state.Areas.push_back({1, std::nullopt, "-1", "1"});
  state.Tangents.push_back({0, "pi/4"});
  graph.Size = std::pair{640, 480};
  return graph;
}

TSession WithGraph(const TGraphSession& graph) {
  TSession session;
  session.Graph = graph;
  return session;
}

TEST(GraphSession, AWorkspaceIsWrittenAsVersionThreeAndReadBackExactly) {
  const TSession session = WithGraph(Workspace());
  // It is the workspace that raises the version to 3; a default session needs only 1, as checked
  // at the end.
  EXPECT_EQ(NeedsVersion(TSessionParts::Of(session)), 3);
  const QByteArray json = SessionJson(session);
  EXPECT_TRUE(json.contains("\"version\": 3")) << json.toStdString();
  auto read = ParseSession(json);
  // An ASSERT, because std::get on the alternative not held would throw.
  ASSERT_TRUE(std::holds_alternative<TSession>(read))
      << SessionRefusal("x", std::get<TSessionError>(read));
  ASSERT_TRUE(std::get<TSession>(read).Graph);
  EXPECT_EQ(*std::get<TSession>(read).Graph, Workspace());
  // Written again, the same bytes.
  EXPECT_EQ(SessionJson(std::get<TSession>(read)), json);
  // A session without a workspace needs no more than it did.
  EXPECT_EQ(NeedsVersion(TSessionParts::Of(TSession{})), 1);
}

TEST(GraphSession, LogarithmicAxesAreKeptAndLinearOnesWriteNothingNew) {
  TGraphSession graph = Workspace();
  const QByteArray linear = SessionJson(WithGraph(graph));
  // The pattern ends in an opening quote, so it finds only a member whose name ends in Scale and
  // whose value is text. A true or false, as for EqualScale, does not match.
  EXPECT_FALSE(linear.contains("Scale\": \"")) << linear.toStdString();
  for (const auto& [x, y] : {std::pair{TAxisScale::Logarithmic, TAxisScale::Linear},
                             std::pair{TAxisScale::Linear, TAxisScale::Logarithmic},
                             std::pair{TAxisScale::Logarithmic, TAxisScale::Logarithmic}}) {
    // Both axes are set in each round, so nothing of the previous pair remains.
    graph.State.Settings.XScale = x;
    graph.State.Settings.YScale = y;
    const QByteArray json = SessionJson(WithGraph(graph));
    // Compares two truths: the member must be there for a logarithmic axis and absent for a linear
    // one.
    EXPECT_EQ(json.contains("\"xScale\": \"logarithmic\""), x == TAxisScale::Logarithmic);
    EXPECT_EQ(json.contains("\"yScale\": \"logarithmic\""), y == TAxisScale::Logarithmic);
    auto read = ParseSession(json);
    ASSERT_TRUE(std::holds_alternative<TSession>(read));
    ASSERT_TRUE(std::get<TSession>(read).Graph);
    EXPECT_EQ(*std::get<TSession>(read).Graph, graph);
  }
  // "linear" written by hand reads as the member left out.
  QByteArray json = linear;
  json.replace("\"smooth\"", "\"xScale\": \"linear\", \"smooth\"");
  // Makes sure the replacement found its place. Without this the unchanged text would be read and
  // the test would pass for nothing.
  ASSERT_NE(json, linear);
  auto read = ParseSession(json);
  ASSERT_TRUE(std::holds_alternative<TSession>(read));
  EXPECT_EQ(*std::get<TSession>(read).Graph, Workspace());
}

TEST(GraphSession, TheDocumentsIdsBecomeIndexesInAFile) {
  TGraphState state;
  state.Rows.resize(2);
  // The ids match neither the positions nor their order, so an id left unconverted would show. Row
  // 17 is at index 0 and row 4 at index 1, which turns the area of 4 and 17 into 1 and 0.
  state.Rows[0].Id = 17;
  state.Rows[1].Id = 4;
  state.Areas.push_back({4, 17u, "0", "1"});
  state.Tangents.push_back({17, "1"});
  const TGraphState indexed = StateWithIndexes(state);
  EXPECT_EQ(indexed.Areas[0].Row, 1u);
  EXPECT_EQ(indexed.Areas[0].Other, 0u);
  EXPECT_EQ(indexed.Tangents[0].Row, 0u);
}

// A value for the graph member, and the middle of the refusal it must cause; the test adds the
// opening words and the full stop.
struct TRefusal {
  const char* member;  // the graph member's text
  const char* reason;
};

// A missing member is refused like one of the wrong type, as the row without text shows. Width 6
// and width 1.5 fail for different reasons, range and wholeness. Area row 1 is out of range
// because a single row has only index 0, while the tangent's row 0 is accepted and the missing
// "at" is reported.
const TRefusal kRefusals[] = {
    {"[]", "graph is not an object"},
    {"{\"rows\": 1}", "graph.rows is not an array"},
    {"{\"rows\": [{}]}", "graph.rows[0].text is not a string"},
    {"{\"rows\": [{\"text\": \"x\", \"width\": 6}]}",
     "graph.rows[0].width has a value out of its range or unknown"},
    {"{\"rows\": [{\"text\": \"x\", \"width\": 1.5}]}",
     "graph.rows[0].width is not a whole number"},
    {"{\"rows\": [{\"text\": \"x\", \"style\": \"wavy\"}]}",
     "graph.rows[0].style has a value out of its range or unknown"},
    {"{\"rows\": [{\"text\": \"x\", \"color\": [1, 2]}]}",
     "graph.rows[0].color is not three numbers 0 to 255"},
    {"{\"rows\": [], \"options\": {\"legend\": \"middle\"}}",
     "graph.options.legend has a value out of its range or unknown"},
    {"{\"rows\": [], \"view\": {\"xFrom\": -1}}", "graph.view.xFrom is not a string"},
    {"{\"rows\": [], \"options\": {\"yScale\": \"ln\"}}",
     "graph.options.yScale has a value out of its range or unknown"},
    {"{\"rows\": [], \"options\": {\"xScale\": true}}", "graph.options.xScale is not a string"},
    {"{\"rows\": [{\"text\": \"x\"}], \"areas\": [{\"row\": 1, \"from\": \"0\", \"to\": \"1\"}]}",
     "graph.areas[0].row has a value out of its range or unknown"},
    {"{\"rows\": [{\"text\": \"x\"}], \"tangents\": [{\"row\": 0}]}",
     "graph.tangents[0].at is not a string"},
    {"{\"rows\": [], \"width\": 10, \"height\": 100}",
     "graph.width has a value out of its range or unknown"},
};

TEST(GraphSession, AWrongMemberIsRefusedByName) {
  for (const TRefusal& c : kRefusals) {
    // The rest of the session is filled in, so the refusal has to come from the graph member
    // spliced in at the end.
    const QByteArray json = QByteArray(R"({"format": "graph2d-session", "version": 3,
      "panel": {"expression": "x", "xFrom": "-4", "xTo": "4", "yFrom": "-8", "yTo": "8",
                "segments": "800", "showAxes": true, "color": [0, 0, 200]},
      "position": 0, "steps": [], "graph": )") +
                            c.member + "}";
    auto read = ParseSession(json);
    ASSERT_TRUE(std::holds_alternative<TSessionError>(read)) << c.member;
    EXPECT_EQ(SessionRefusal("w.graph2d", std::get<TSessionError>(read)),
              std::string("Cannot read session 'w.graph2d': ") + c.reason + ".")
        << c.member;
  }
}

TEST(GraphSession, AnOlderVersionKnowsNoWorkspaceAndIgnoresTheMember) {
  QByteArray json = SessionJson(WithGraph(Workspace()));
  // Only the version number changes and the graph member stays in the text, so the session must be
  // read without it and not refused.
  json.replace("\"version\": 3", "\"version\": 2");
  auto read = ParseSession(json);
  ASSERT_TRUE(std::holds_alternative<TSession>(read));
  EXPECT_FALSE(std::get<TSession>(read).Graph);
}

TEST(GraphSession, TheAutosaveKeepsEveryChangeAsAJournalLine) {
  QTemporaryDir folder;
  const std::string first = folder.filePath(QStringLiteral("graph.graph2d")).toStdString();
  TAutosave autosave;
  EXPECT_TRUE(autosave.Start(first).empty());
  ASSERT_EQ(autosave.File(), first);
  TGraphSession graph = Workspace();
  // The first change goes into the file itself. Its size is taken right after, so that the later
  // changes can be shown to leave it alone.
  EXPECT_EQ(autosave.KeepGraph(graph, 1), "");
  const auto fileBytes = QFile(QString::fromStdString(first)).size();
  // Four changes with rising numbers, each kept twice. The number tells a repeat from a new
  // change, so the second call succeeds without adding a line.
  for (int change = 2; change <= 5; ++change) {
    graph.State.Rows[1].Text = "a = " + std::to_string(change);
    EXPECT_EQ(autosave.KeepGraph(graph, static_cast<std::uint64_t>(change)), "");
    // The same change again writes nothing.
    EXPECT_EQ(autosave.KeepGraph(graph, static_cast<std::uint64_t>(change)), "");
  }
  EXPECT_TRUE(autosave.Kept());
  // The file as it was: the changes are in its journal.
  EXPECT_EQ(QFile(QString::fromStdString(first)).size(), fileBytes);
  auto read = ReadSessionFile(first);
  ASSERT_TRUE(std::holds_alternative<TSession>(read))
      << SessionRefusal(first, std::get<TSessionError>(read));
  ASSERT_TRUE(std::get<TSession>(read).Graph);
  // The file alone still holds the first change, so equality with the latest workspace shows that
  // reading replays the journal.
  EXPECT_EQ(*std::get<TSession>(read).Graph, graph);

  // A last line that a crash cut short is left out.
  {
    // The inner block matters: the QFile closes at its end, which puts the bytes on disk before
    // the session is read again.
    QFile journal(QString::fromStdString(JournalFileName(first)));
    ASSERT_TRUE(journal.open(QIODevice::Append));
    journal.write("{\"graph\": {\"rows\": [");
  }
  read = ReadSessionFile(first);
  ASSERT_TRUE(std::holds_alternative<TSession>(read));
  EXPECT_EQ(*std::get<TSession>(read).Graph, graph);
  // A whole line that is wrong is refused, with its number.
  {
    QFile journal(QString::fromStdString(JournalFileName(first)));
    ASSERT_TRUE(journal.open(QIODevice::Append));
    // The first characters complete the line cut short above into an empty rows array, which is a
    // valid line. Only the line after it, where rows is a number, is wrong, and that is the one
    // the refusal must count.
    journal.write("]}}\n{\"graph\": {\"rows\": 3}}\n");
  }
  read = ReadSessionFile(first);
  ASSERT_TRUE(std::holds_alternative<TSessionError>(read));
  EXPECT_EQ(SessionRefusal("g", std::get<TSessionError>(read)),
            "Cannot read session 'g': its journal is damaged (line 7): graph.rows is not an "
            "array.");
}

TEST(GraphSession, AnEarlierRunsWorkspaceIsOfferedWithItsRowsAndKeptApart) {
  QTemporaryDir folder;
  const std::string first = folder.filePath(QStringLiteral("graph.graph2d")).toStdString();
  {
    // The autosave object ends with this block, before the next run starts on the same path, and
    // its file stays behind to be found.
    TAutosave crashed;
    crashed.Start(first);
    TGraphSession graph = Workspace();
    graph.State.Rows.push_back({});  // an empty last row is not named
    crashed.KeepGraph(graph, 1);
    // It ends without removing its autosave, as a crash would.
  }
  TAutosave next;
  next.Start(first);
  // An ASSERT, because the offer is taken by index on the next line.
  ASSERT_EQ(next.Offered().size(), 1u);
  const TAutosaveOffer& offer = next.Offered()[0];
  EXPECT_TRUE(offer.Graph);
  // Steps counts all three rows, the empty one included, while LastCurve passes over it to the
  // last row with text.
  EXPECT_EQ(offer.Steps, 3u);
  EXPECT_EQ(offer.LastCurve, "a = 2");
  // Never written over: this run writes elsewhere.
  EXPECT_NE(next.File(), offer.File);
  // The control panel's autosaves, in the same folder, do not offer it.
  TAutosave panel;
  // Same folder but another file name: an autosave is offered only to a run started under its own
  // kind of name.
  panel.Start(folder.filePath(QStringLiteral("autosave.graph2d")).toStdString());
  EXPECT_TRUE(panel.Offered().empty());
}

}  // namespace
