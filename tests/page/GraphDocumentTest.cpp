// The workspace document: every edit undone and redone exactly, typing and
// sliders as one step per row, the rows' ids and colours, and the tools that
// go with their rows.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "GraphDocument.h"

namespace {

// A document of three rows, an area and a tangent.
struct TDocument {
  // A new document already holds one row, which becomes the first. The tangent is added last, so
  // one Undo from here removes it. Ending the typing keeps a test's first edit from joining a step
  // made during this setup.
  TDocument() {
    first = doc.Rows().front().Id;
    doc.SetRowText(first, "y = x^2");
    second = doc.InsertRow(1, "y = x");
    third = doc.InsertRow(2, "a = 2");
    doc.AddArea({first, second, "0", "1"});
    doc.AddTangent({first, "1"});
    doc.EndTyping();
  }
  TGraphDocument doc;
  // These are ids, not positions: they keep naming the same rows after a move or an insertion,
  // whereas indices into Rows() shift.
  std::uint32_t first = 0, second = 0, third = 0;
};

// Each edit must really alter the fixture's state and do so through a single document call,
// because the test expects exactly one notification and one undo step.
struct TEditCase {
  const char* name;
  std::function<void(TDocument&)> edit;
};

const TEditCase kEdits[] = {
    {"every area and tangent", [](TDocument& d) { d.doc.RemoveTools(); }},
    {"text", [](TDocument& d) { d.doc.SetRowText(d.second, "y = 2x"); }},
    {"look",
     [](TDocument& d) {
       // Works on a copy and hands it back whole, so three changed fields make one step. The
       // pointer is dereferenced unchecked, so the id must exist.
       TGraphRowEntry row = *d.doc.Row(d.second);
       row.Width = 4;
       row.Style = TLineStyle::Dashed;
       row.Visible = false;
       d.doc.SetRow(d.second, row);
     }},
    {"insert", [](TDocument& d) { d.doc.InsertRow(0, "y = 3"); }},
    {"duplicate", [](TDocument& d) { d.doc.DuplicateRow(d.first); }},
    {"remove", [](TDocument& d) { d.doc.RemoveRow(d.first); }},
    {"move", [](TDocument& d) { d.doc.MoveRow(d.third, 0); }},
    {"view",
     [](TDocument& d) {
       d.doc.SetView({"-2pi", "2pi", "-1", "1"});
     }},
    {"settings",
     [](TDocument& d) {
       TGraphSettings settings = d.doc.State().Settings;
       settings.Grid = false;
       settings.Legend = TLegendPlace::BottomLeft;
       d.doc.SetSettings(settings);
     }},
    {"logarithmic axes",
     [](TDocument& d) {
       TGraphSettings settings = d.doc.State().Settings;
       settings.XScale = TAxisScale::Logarithmic;
       settings.YScale = TAxisScale::Logarithmic;
       d.doc.SetSettings(settings);
     }},
    {"area",
     [](TDocument& d) {
       d.doc.AddArea({d.second, std::nullopt, "-1", "1"});
     }},
    {"remove area", [](TDocument& d) { d.doc.RemoveArea(0); }},
    {"tangent",
     [](TDocument& d) {
       d.doc.AddTangent({d.second, "0"});
     }},
    {"remove tangent", [](TDocument& d) { d.doc.RemoveTangent(0); }},
    {"replace",
     [](TDocument& d) {
       TGraphState state;
       state.Rows.resize(2);
       state.Rows[0].Text = "y = sin x";
       state.Rows[1].Text = "y = cos x";
       // In a state given to Replace, tools name their rows by position, since the new rows have
       // no ids yet: this area lies between row 1 and row 0.
       state.Areas.push_back({1, 0u, "0", "pi"});
       d.doc.Replace(state);
     }},
};

TEST(GraphDocument, EveryEditIsOneStepThatUndoAndRedoTakeBackAndBring) {
  for (const TEditCase& c : kEdits) {
    // A fresh document for each case keeps one edit from influencing the next.
    TDocument d;
    const TGraphState before = d.doc.State();
    const auto changes = d.doc.Changes();
    int told = 0;
    // Observing starts after the setup, and the count is checked before Undo and Redo, so it
    // covers the edit alone. Removing all tools, for instance, must notify once although it
    // empties two lists.
    d.doc.Observe([&told](const TGraphChange&) { ++told; });
    c.edit(d);
    const TGraphState after = d.doc.State();
    EXPECT_NE(after, before) << c.name;
    EXPECT_GT(d.doc.Changes(), changes) << c.name;
    EXPECT_EQ(told, 1) << c.name;
    d.doc.Undo();
    EXPECT_EQ(d.doc.State(), before) << c.name;
    d.doc.Redo();
    EXPECT_EQ(d.doc.State(), after) << c.name;
    EXPECT_FALSE(d.doc.CanRedo()) << c.name;
  }
}

TEST(GraphDocument, TypingIntoOneRowIsOneStepUntilItEnds) {
  TDocument d;
  const TGraphState before = d.doc.State();
  for (const char* text : {"y = s", "y = si", "y = sin", "y = sin x"}) {
    d.doc.SetRowText(d.second, text);
  }
  // The four texts share one step, so a single Undo skips "y = sin", "y = si" and "y = s" and
  // returns to the state before the typing.
  d.doc.Undo();
  EXPECT_EQ(d.doc.State(), before);
  d.doc.Redo();
  EXPECT_EQ(d.doc.Row(d.second)->Text, "y = sin x");

  // Another row, the end of the typing or another edit each begin a step.
  d.doc.SetRowText(d.second, "y = sin 2x");
  d.doc.SetRowText(d.first, "y = x^3");
  d.doc.EndTyping();
  d.doc.SetRowText(d.first, "y = x^4");
  // Three steps are now pending, newest first: x^4, x^3 and sin 2x. The last Undo below stops at
  // "y = sin x", which shows that typing after a Redo does not merge into the redone step, even in
  // the same row.
  d.doc.Undo();
  EXPECT_EQ(d.doc.Row(d.first)->Text, "y = x^3");
  d.doc.Undo();
  EXPECT_EQ(d.doc.Row(d.first)->Text, "y = x^2");
  EXPECT_EQ(d.doc.Row(d.second)->Text, "y = sin 2x");
  d.doc.Undo();
  EXPECT_EQ(d.doc.Row(d.second)->Text, "y = sin x");
}

TEST(GraphDocument, ASliderDraggedAndAViewGesturedAreOneStepEach) {
  TDocument d;
  const TGraphState before = d.doc.State();
  TGraphRowEntry row = *d.doc.Row(d.third);
  for (const char* text : {"a = 2.1", "a = 2.2", "a = 2.3"}) {
    row.Text = text;
    // The final true lets successive calls for the same row share a step. Without it each
    // intermediate slider value would need its own Undo.
    d.doc.SetRow(d.third, row, true);
  }
  for (const char* to : {"11", "12", "13"}) {
    d.doc.SetView({"-10", to, "-10", "10"}, true);
  }
  // The view gesture came last and goes first, leaving the slider's final value in place. The two
  // runs stay separate although both were made with merging on.
  d.doc.Undo();
  EXPECT_EQ(d.doc.Row(d.third)->Text, "a = 2.3");
  EXPECT_EQ(d.doc.State().View, TGraphViewTexts{});
  d.doc.Undo();
  EXPECT_EQ(d.doc.State(), before);
}

TEST(GraphDocument, NothingChangedIsNoStep) {
  TDocument d;
  const auto changes = d.doc.Changes();
  d.doc.SetRowText(d.first, "y = x^2");
  // No row has this id. Unknown ids, and the out-of-range area index below, are ignored without an
  // exception, a change or a step.
  d.doc.SetRowText(12345, "y = 1");
  d.doc.SetView(d.doc.State().View);
  d.doc.MoveRow(d.first, 0);
  d.doc.AddArea({12345, std::nullopt, "0", "1"});
  d.doc.RemoveArea(7);
  EXPECT_EQ(d.doc.Changes(), changes);
  // Had one of the ignored calls recorded a step, this Undo would have taken that back and left
  // the tangent standing.
  d.doc.Undo();  // the tangent added last
  EXPECT_TRUE(d.doc.State().Tangents.empty());
}

TEST(GraphDocument, ARemovedRowTakesItsAreasAndTangentsAndTheLastRowIsEmptied) {
  TDocument d;
  // The second row is only the other boundary of the area, yet removing it removes the area too.
  // The tangent belongs to the first row and stays.
  d.doc.RemoveRow(d.second);
  EXPECT_TRUE(d.doc.State().Areas.empty());
  EXPECT_EQ(d.doc.State().Tangents.size(), 1u);
  d.doc.RemoveRow(d.first);
  EXPECT_TRUE(d.doc.State().Tangents.empty());
  // A document never drops to zero rows: removing the only one left clears its text instead.
  d.doc.RemoveRow(d.third);
  ASSERT_EQ(d.doc.Rows().size(), 1u);
  EXPECT_EQ(d.doc.Rows()[0].Text, "");
  // Emptying an empty row changes nothing.
  const auto changes = d.doc.Changes();
  d.doc.RemoveRow(d.doc.Rows()[0].Id);
  EXPECT_EQ(d.doc.Changes(), changes);
}

TEST(GraphDocument, NewRowsTakeColoursNoRowHasAndNeverTheAxesOrTheGrids) {
  TGraphDocument doc;
  // Together with the row a new document starts with, this makes six rows.
  for (int i = 0; i < 5; ++i) doc.InsertRow(doc.Rows().size());
  std::vector<TColor> colors;
  for (const TGraphRowEntry& row : doc.Rows()) colors.push_back(row.Color);
  std::vector<TColor> distinct = colors;
  // std::unique finds only adjacent duplicates, so the colours must be sorted first; if it returns
  // the end, all six differ.
  std::sort(distinct.begin(), distinct.end());
  EXPECT_EQ(std::unique(distinct.begin(), distinct.end()), distinct.end());
  // A seventh row repeats a colour; none is ever a colour of the picture's own.
  doc.InsertRow(6);
  for (const TGraphRowEntry& row : doc.Rows()) {
    for (const TColor own : {kPaperColor, kAxisColor, kMajorGridColor, kMinorGridColor}) {
      EXPECT_NE(row.Color, own);
    }
  }
  // The colour of a removed row comes back first.
  const TColor removed = doc.Rows()[2].Color;
  doc.RemoveRow(doc.Rows()[2].Id);
  // After the removal above, index 5 is the seventh row, the one with a repeated colour. With it
  // gone, the five rows left have five different colours and the removed colour is surely free.
  doc.RemoveRow(doc.Rows()[5].Id);
  EXPECT_EQ(doc.Row(doc.InsertRow(0))->Color, removed);
}

TEST(GraphDocument, ReplacedRowsGetNewIdsAndToolsFollowThem) {
  TDocument d;
  TGraphState state;
  state.Rows.resize(3);
  state.Areas.push_back({2, 0u, "0", "1"});
  state.Areas.push_back({7, std::nullopt, "0", "1"});  // names no row: left out
  state.Tangents.push_back({1, "2"});
  // Passing true also discards the undo history; the plain Replace among the edits above can be
  // undone.
  d.doc.Replace(state, true);
  EXPECT_FALSE(d.doc.CanUndo());
  const auto& rows = d.doc.Rows();
  ASSERT_EQ(d.doc.State().Areas.size(), 1u);
  EXPECT_EQ(d.doc.State().Areas[0].Row, rows[2].Id);
  EXPECT_EQ(d.doc.State().Areas[0].Other, rows[0].Id);
  EXPECT_EQ(d.doc.State().Tangents[0].Row, rows[1].Id);
  // Old ids are not given out again, so an id kept from before the replacement cannot come to mean
  // one of the new rows.
  for (const TGraphRowEntry& row : rows) {
    EXPECT_NE(row.Id, d.first);
    EXPECT_NE(row.Id, d.second);
    EXPECT_NE(row.Id, d.third);
  }
}

TEST(GraphDocument, TheOldestStepsGoFirstAndTheNewestStays) {
  TGraphDocument doc;
  const std::uint32_t id = doc.Rows()[0].Id;
  for (std::size_t i = 0; i < TGraphDocument::kMaxUndoSteps + 10; ++i) {
    doc.SetRowText(id, "y = " + std::to_string(i));
    // Without this, all the texts would merge into one step, as they go into the same row.
    doc.EndTyping();
  }
  std::size_t undone = 0;
  while (doc.CanUndo()) {
    doc.Undo();
    ++undone;
  }
  EXPECT_EQ(undone, TGraphDocument::kMaxUndoSteps);
  // The ten oldest steps, texts 0 to 9, were dropped, so undoing everything that remains ends at
  // the text the tenth edit left.
  EXPECT_EQ(doc.Rows()[0].Text, "y = 9");

  // A text larger than the bound is still one step that Undo takes back.
  TGraphDocument large;
  const std::uint32_t row = large.Rows()[0].Id;
  // One byte above the bound, so a limit applied strictly would discard this text's step. The
  // short text that follows must still be undoable back to it.
  large.SetRowText(row, std::string(TGraphDocument::kMaxUndoBytes + 1, 'x'));
  large.EndTyping();
  large.SetRowText(row, "y = 1");
  large.Undo();
  EXPECT_EQ(large.Rows()[0].Text.size(), TGraphDocument::kMaxUndoBytes + 1);
}

}  // namespace
