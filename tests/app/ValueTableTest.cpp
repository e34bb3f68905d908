// The table of values: the rows of the last Draw, the text of Copy and of
// the CSV file, saving through the dialog service, and the window.
#include <QAction>
#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QTableView>
#include <QTemporaryDir>

#include "ValueTable.h"
#include "ViewFixture.h"

namespace {

// Checks the values of the last Draw on their way from rows to the Copy and CSV texts, and the
// window that shows, copies and saves them. LastDrawValues reads what a Draw left in the two
// windows, so tests that need its rows call Draw first. The window is opened through its menu
// action, and the save dialog is answered from dialogs.csvReplies.
class ValueTableTest : public ViewFixture {
 protected:
  // Asks anew at each call, so the result can be compared with what the window holds at that
  // moment.
  static std::vector<TValueRow> Rows() { return LastDrawValues(*Control_Panel, *Draw2D); }
  static std::string ReadFile(const QString& path) {
    QFile file(path);
    // A text instead of an empty result, so that a file that cannot be opened is not mistaken for
    // an empty one.
    if (!file.open(QIODevice::ReadOnly)) return "(cannot open)";
    return file.readAll().toStdString();
  }
  static QAction* Action(const char* text) {
    for (QAction* action : Draw2D->actions()) {
      if (action->text() == QString::fromUtf8(text)) return action;
    }
    return nullptr;
  }
};

TEST_F(ValueTableTest, RowsAreTheSamplesOfTheLastDraw) {
  // Four segments over -4 .. 4 give a step of 2 and five samples. For 1/x over -1 .. 1 the step is
  // 0.5: the third sample, x = 0, carries the message, and 0.5 and 1 get no row.
  const struct {
    const char* name;
    TSettings settings;
    std::vector<TValueRow> rows;
  } cases[] = {
      {"every sample",
       {.expression = "x*x", .segments = "4"},
       {{-4, 16, ""}, {-2, 4, ""}, {0, 0, ""}, {2, 4, ""}, {4, 16, ""}}},
      {"a message ends the Draw at its sample",
       {.expression = "1/x", .ranges = {"-1", "1", "-8", "8"}, .segments = "4"},
       {{-1, -1, ""}, {-0.5, -2, ""}, {0, 0, "Dělení nulou"}}},
      {"a text the engine refuses", {.expression = "sin(x"}, {{-4, 0, "Chybny vyraz"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Draw(c.settings);
    EXPECT_EQ(Rows(), c.rows);
  }
}

TEST_F(ValueTableTest, CopyAndCsvTexts) {
  const std::vector<TValueRow> rows = {
      {-4, 16, ""}, {0.1, -4.099151573733195e-14, ""}, {3.999999999999918, 0, "a \"quoted\" text"}};
  // Numbers have up to 17 significant digits, enough to read back the same double: 0.1 becomes
  // 0.10000000000000001. In a row with a message the message replaces y.
  EXPECT_EQ(ValuesAsTabText(rows),
            "x\ty\n"
            "-4\t16\n"
            "0.10000000000000001\t-4.0991515737331952e-14\n"
            "3.9999999999999178\ta \"quoted\" text\n");
  // A cell holding a comma or a quote is enclosed in quotes and its inner quotes are doubled; the
  // tab text leaves them alone.
  EXPECT_EQ(ValuesAsCsv(rows, {"sin(x)", -4, 4, -8, 8}),
            "x,\"f(x) = sin(x), x from -4 to 4, y from -8 to 8\"\n"
            "-4,16\n"
            "0.10000000000000001,-4.0991515737331952e-14\n"
            "3.9999999999999178,\"a \"\"quoted\"\" text\"\n");
  EXPECT_EQ(ValuesAsTabText({}), "x\ty\n");
  // The expression is named as typed, inside one cell whatever it holds;
  // the ranges as the numbers Draw used.
  EXPECT_EQ(ValuesAsCsv({}, {"x*2,5+\"", 0.5, 1e300, -0.25, 8}),
            "x,\"f(x) = x*2,5+\"\", x from 0.5 to 1e+300, y from -0.25 to 8\"\n");
}

TEST_F(ValueTableTest, TableOfValuesOpensWithTheLastDrawAndFollowsDraws) {
  Draw({});
  QAction* open = Action("Table of Values");
  ASSERT_NE(open, nullptr);
  EXPECT_EQ(open->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_T));
  open->trigger();
  TValueTableWindow& window = *ValueTableOf(*Draw2D);
  EXPECT_TRUE(window.isVisible());
  // This reference is kept through the later Draws, so the window has to refill its model and not
  // replace it.
  const QAbstractItemModel& model = *window.Table()->model();
  ASSERT_EQ(model.rowCount(), 801);
  EXPECT_EQ(model.columnCount(), 2);
  EXPECT_EQ(model.headerData(0, Qt::Horizontal).toString(), "x");
  EXPECT_EQ(model.headerData(1, Qt::Horizontal).toString(), "y");
  EXPECT_EQ(model.headerData(0, Qt::Vertical).toInt(), 1) << "rows counted from 1";
  EXPECT_EQ(model.headerData(800, Qt::Vertical).toInt(), 801);
  // 400 steps of 0.01 from -4 would give 0 on paper. The table shows the x really sampled,
  // rounding error included.
  EXPECT_EQ(model.data(model.index(400, 0)).toString(), "-4.0991515737331952e-14");
  EXPECT_EQ(model.data(model.index(800, 0)).toString(), "3.9999999999999178");

  Draw({.expression = "sqrt(x)"});  // refused at the first sample
  ASSERT_EQ(model.rowCount(), 1);
  EXPECT_EQ(model.data(model.index(0, 0)).toString(), "-4");
  EXPECT_EQ(model.data(model.index(0, 1)).toString(), "Záporný argument odmocniny");

  Draw({.ranges = {"0", "4", "-8", "8"}, .segments = "2"});
  // Zooming in halves the range about its centre: 0 .. 4 becomes 1 .. 3, so the first row moves to
  // x = 1.
  PlotViewOf(*Draw2D)->ZoomCentre(1);  // a view change replays: the table follows
  EXPECT_EQ(window.Model().Rows(), Rows());
  EXPECT_EQ(model.data(model.index(0, 0)).toString(), "1");
  EXPECT_EQ(LastDrawHeading(*Control_Panel, *Draw2D).XFrom, 1.0) << "the range sampled, the view's";
}

TEST_F(ValueTableTest, CopyPutsTheTableOnTheClipboard) {
  Draw({.expression = "x*x", .segments = "4"});
  Action("Table of Values")->trigger();
  TValueTableWindow& window = *ValueTableOf(*Draw2D);
  // Emptied first, so that the text found below can only come from Copy.
  QGuiApplication::clipboard()->clear();
  window.Copy();
  EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), ValuesAsTabText(Rows()));
}

TEST_F(ValueTableTest, SaveAsCsvThroughTheDialog) {
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  const QString path = folder.filePath(QStringLiteral("table.csv"));
  Draw({.expression = "x*x", .segments = "4"});
  Action("Table of Values")->trigger();
  TValueTableWindow& window = *ValueTableOf(*Draw2D);

  const std::string kSaved =
      "x,\"f(x) = x*x, x from -4 to 4, y from -8 to 8\"\n-4,16\n-2,4\n0,0\n2,4\n4,16\n";
  dialogs.csvReplies = {std::nullopt};  // Cancel
  window.SaveCsv();
  EXPECT_FALSE(QFile::exists(path));

  dialogs.csvReplies = {path.toStdString()};
  window.SaveCsv();
  EXPECT_EQ(ReadFile(path), kSaved);

  // A folder that is not there: refused, said, the earlier file kept.
  const std::string missing = folder.filePath(QStringLiteral("no/table.csv")).toStdString();
  dialogs.csvReplies = {missing};
  window.SaveCsv();
  // The list is not cleared in this test, so a single error also shows that the Cancel and the
  // good save reported nothing.
  ASSERT_EQ(dialogs.errors.size(), 1u);
  // rfind from position 0 tests for a beginning; the reason after the colon is left open.
  EXPECT_EQ(dialogs.errors[0].rfind("Cannot save the table to " + missing + ": ", 0), 0u)
      << dialogs.errors[0];
  EXPECT_EQ(ReadFile(path), kSaved);

  // A Cancel leaves the offered name as it was, and a good save makes its path the next offer. The
  // third name was offered before the failed save, so it says nothing about what follows a
  // failure.
  EXPECT_EQ(dialogs.csvNamesOffered,
            (std::vector<std::string>{"values.csv", "values.csv", path.toStdString()}));
}

}  // namespace
