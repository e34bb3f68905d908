// graph2d-render as a user runs it: its table, its picture, its messages and
// exit statuses, and its refusals. Pictures and tables are compared with the
// same Draws made here with the program's own forms, so any difference
// between the command line and the window shows up.
#include <QAction>
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>
#include <QTemporaryDir>

#include <locale.h>
#include <signal.h>

#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "AppFixture.h"
#include "CurveWindow.h"
#include "FullDisk.h"
#include "HistoryControls.h"
#include "HistoryEdits.h"
#include "ProcessRun.h"
#include "Session.h"

namespace {

// Starts the program directly, not through a shell, so spaces, parentheses and commas in an
// argument need no quoting. No time limit is passed, which leaves RunProcess its default. Tests
// about locale or platform hand in a changed copy of the environment; the others inherit that of
// the test process.
TRun RunRender(const QStringList& arguments,
               const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment()) {
  return RunProcess(QStringLiteral(GRAPH2D_RENDER_PATH), arguments, environment);
}

// The standard output of --table cut into Draws: each Draw's lines, "x y".
std::vector<std::vector<std::string>> TableLines(const std::string& out) {
  // One Draw is open from the start; an empty line closes it and opens the next, so a well-formed
  // table ends with an open, empty Draw that the last step drops. "-2 3\n0 5\n\n" gives {{"-2 3",
  // "0 5"}, {}} and then one Draw of two lines. A lone "\n" gives one Draw without points, and an
  // empty text gives no Draw.
  std::vector<std::vector<std::string>> draws(1);
  std::size_t start = 0;
  while (start < out.size()) {
    const std::size_t end = out.find('\n', start);
    if (end == std::string::npos) {
      // ASSERT_ macros cannot be used in a function that returns a value, so the failure is
      // recorded and the loop left. The unfinished tail is dropped, and the caller still gets the
      // lines before it.
      ADD_FAILURE() << "the table does not end with a new line";
      break;
    }
    const std::string line = out.substr(start, end - start);
    if (line.empty()) {
      draws.emplace_back();
    } else {
      draws.back().push_back(line);
    }
    start = end + 1;
  }
  // Must be looked at before the pop: a last Draw that was never closed would otherwise vanish
  // without a word.
  if (!draws.back().empty()) ADD_FAILURE() << "the last Draw has no empty line after it";
  draws.pop_back();
  return draws;
}

// A Draw that printed no point counts as 0 and is not skipped, so comparing the result with a list
// checks the number of Draws as well as the length of each.
std::vector<std::size_t> PointCounts(const std::string& out) {
  std::vector<std::size_t> counts;
  for (const auto& draw : TableLines(out)) counts.push_back(draw.size());
  return counts;
}

// One table line of a y = f(x) curve, as doubles that can be compared exactly with the window's
// samples.
struct TPoint {
  double x;
  double y;
};
// The second strtod starts where the first stopped and skips the space between: "-4 4" gives x =
// -4 and y = 4. Anything left after the second number, such as a third column, is reported as a
// failure, but the point is still returned.
TPoint ParsePoint(const std::string& line) {
  char* end = nullptr;
  TPoint point{std::strtod(line.c_str(), &end), 0};
  point.y = std::strtod(end, &end);
  EXPECT_EQ(*end, '\0') << line;
  return point;
}

// Joins the two sides of a comparison: the window that AppFixture keeps in this process, and a
// folder for the files of the program, which runs as a process of its own. The two share nothing
// but those files, so a test has to repeat in the window what it asked of the command line before
// it compares.
class RenderFixture : public AppFixture {
 protected:
  // Names are read as Latin-1, which is enough for the plain ASCII names used here. The file need
  // not exist.
  QString Path(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }

  // Asserts that the file is a 500 x 500 PNG of 8-bit RGB, read from its
  // header, and that its pixels are the plane's.
  static void ExpectPngIsThePlane(const QString& path) {
    // The plane is read as it stands at this moment, so the window's Draws must be finished before
    // the call. A failed ASSERT leaves this helper but not the test that called it.
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    // The 26 bytes are the 8 of the signature, 4 of the chunk's length, 4 of its type, 4 each of
    // width and height, then bit depth and colour type. That puts the type at 12, the sizes at 16
    // and the last two at 24 and 25. They are read raw because a loaded QImage may have another
    // pixel format than the one stored in the file.
    const QByteArray header = file.read(26);
    ASSERT_EQ(header.size(), 26);
    ASSERT_EQ(header.left(8), QByteArray("\x89PNG\r\n\x1a\n", 8));
    ASSERT_EQ(header.mid(12, 4), QByteArray("IHDR"));
    // 0x01f4 is 256 + 244 = 500, written high byte first. The length 8 has to be given, since the
    // text begins with a zero byte and would otherwise count as empty.
    EXPECT_EQ(header.mid(16, 8), QByteArray("\0\0\x01\xf4\0\0\x01\xf4", 8)) << "500 x 500";
    EXPECT_EQ(header.at(24), 8) << "bit depth";
    EXPECT_EQ(header.at(25), 2) << "colour type: RGB without alpha";

    const QImage png(path);
    ASSERT_EQ(png.size(), QSize(500, 500));
    int differing = 0;
    for (int r = 0; r < 500; ++r) {
      for (int c = 0; c < 500; ++c) {
        // The plane packs red in the low byte, green in the next and blue above them, while a QRgb
        // has blue lowest. Both sides are therefore rebuilt with qRgb: the plane's 0x0000DC
        // becomes (220, 0, 0). Comparing the packed numbers directly would swap red and blue.
        if (qRgb(qRed(png.pixel(c, r)), qGreen(png.pixel(c, r)), qBlue(png.pixel(c, r))) !=
            qRgb(static_cast<int>(At(c, r) & 0xFFu), static_cast<int>((At(c, r) >> 8) & 0xFFu),
                 static_cast<int>(At(c, r) >> 16))) {
          // The first five differing pixels are named and the rest only counted; a wrong picture
          // could otherwise print up to 250000 failures. The total is checked after the loops.
          if (++differing <= 5) ADD_FAILURE() << "pixel " << c << "," << r << " differs";
        }
      }
    }
    EXPECT_EQ(differing, 0);
  }

  // Removed with its contents when the fixture is destroyed. Each test gets a new fixture, so file
  // names may repeat between tests.
  QTemporaryDir dir;
};

// ------------------------------------------------------------ the table

TEST_F(RenderFixture, DefaultTableHoldsTheWindowsSamplesToTheLastBit) {
  // With no --expr the run still makes one Draw from the default settings, which is what a click
  // on the untouched window makes below.
  const TRun run = RunRender({QStringLiteral("--table")});
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.err, "");
  const auto draws = TableLines(run.out);
  ASSERT_EQ(draws.size(), 1u);
  ASSERT_EQ(draws[0].size(), 801u);
  // Not 0: the additions of the step carry their rounding.
  EXPECT_EQ(draws[0][400].substr(0, draws[0][400].find(' ')), "-4.0991515737331952e-14");

  // The window's samples come from this click; Points and PointCount describe the Draw just made.
  Control_Panel->DrawButton->click();
  ASSERT_EQ(Control_Panel->PointCount, 801);
  for (std::size_t i = 0; i < 801; ++i) {
    const TPoint point = ParsePoint(draws[0][i]);
    // EXPECT_EQ compares doubles exactly, without a tolerance. It can hold only because the table
    // prints enough digits for strtod to give back the same double.
    EXPECT_EQ(point.x, Draw2D->Points[i].X) << "point " << i;
    EXPECT_EQ(point.y, Draw2D->Points[i].Y) << "point " << i;
  }
}

TEST_F(RenderFixture, ValuesMayBeginWithAMinus) {
  // x from -5 to 5 in 800 segments: 800 samples, the 801st x overshoots 5.
  const QStringList apart = {"--table", "--x-from", "-5", "--x-to", "5"};
  // The same values joined with "=", a spelling in which "-5" cannot be mistaken for an option.
  // Equal output shows that the separate spelling is read the same way.
  const QStringList joined = {"--table", "--x-from=-5", "--x-to=5"};
  const TRun a = RunRender(apart);
  const TRun b = RunRender(joined);
  EXPECT_EQ(a.exitCode, 0) << a.err;
  EXPECT_EQ(a.out, b.out);
  const auto draws = TableLines(a.out);
  ASSERT_EQ(draws.size(), 1u);
  ASSERT_EQ(draws[0].size(), 800u);
  EXPECT_EQ(ParsePoint(draws[0].front()).x, -5.0);
  // 799 steps of 10/800 = 0.0125 from -5 would be 4.9875 exactly. The excess of about 7.4e-14 is
  // rounding added up over the steps, and it is what carries the next x past 5.
  EXPECT_EQ(ParsePoint(draws[0].back()).x, 4.987500000000074);

  // Here the expression itself begins with a minus. At the first x, -4, it gives 4, so the table
  // starts with "-4 4".
  const TRun negated = RunRender({"--table", "--expr", "-x"});
  EXPECT_EQ(negated.exitCode, 0) << negated.err;
  EXPECT_EQ(negated.out.substr(0, negated.out.find('\n')), "-4 4");
}

// Qt adopts the user's locale; Czech writes decimals with a comma. The
// numbers read and printed must not follow it. (Where that locale is not
// installed, both runs use the C locale: the table is checked, but the case
// says it was skipped.)
TEST(Render, TableIgnoresTheLocale) {
  const QStringList arguments = {"--table", "--x-from=-0.5", "--x-to", "0.5", "--segments", "4"};
  QProcessEnvironment czech = QProcessEnvironment::systemEnvironment();
  czech.insert(QStringLiteral("LC_ALL"), QStringLiteral("cs_CZ.UTF-8"));
  QProcessEnvironment plain = QProcessEnvironment::systemEnvironment();
  plain.insert(QStringLiteral("LC_ALL"), QStringLiteral("C"));
  const TRun inCzech = RunRender(arguments, czech);
  EXPECT_EQ(inCzech.exitCode, 0) << inCzech.err;
  EXPECT_EQ(inCzech.out, RunRender(arguments, plain).out);
  EXPECT_EQ(inCzech.out.substr(0, inCzech.out.find('\n')), "-0.5 -0.47942553860420301");
  const locale_t czechLocale = ::newlocale(LC_ALL_MASK, "cs_CZ.UTF-8", locale_t{});
  if (czechLocale == locale_t{}) GTEST_SKIP() << "cs_CZ.UTF-8 is not installed; checked in C only";
  ::freelocale(czechLocale);
}

// ------------------------------------------------- messages and faults

struct TOutcomeCase {
  // Becomes part of the test's name, where GoogleTest accepts only letters, digits and
  // underscores.
  const char* name;
  // Without --table, which the test appends itself.
  QStringList arguments;
  int exitCode;
  std::string err;                  // standard error, exactly
  // One entry per Draw, in order; 0 stands for a Draw that ended before its first point but still
  // printed its empty line.
  std::vector<std::size_t> points;  // table lines of each Draw
};

// Needs no window: the expected texts and counts are written out in the cases.
class RenderOutcome : public testing::TestWithParam<TOutcomeCase> {};

// The cases show how the status is formed: 0 when each Draw ends normally, 1 when one ends with a
// message, 2 when one faults, and the highest of these for the run. A Draw that ends early adds
// its line to standard error and does not keep the following Draws from being made.
TEST_P(RenderOutcome, ExitStatusStandardErrorAndTable) {
  const TOutcomeCase& c = GetParam();
  QStringList arguments = c.arguments;
  arguments << QStringLiteral("--table");
  const TRun run = RunRender(arguments);
  EXPECT_EQ(run.exitCode, c.exitCode);
  EXPECT_EQ(run.err, c.err);
  EXPECT_EQ(PointCounts(run.out), c.points);
}

// The counts follow from the default window, x from -4 in steps of 0.01. For sqrt(-x) the samples
// 0 to 400 have a root and sample 401 has none, hence 401 lines. With 2000 segments the table
// stops at 801 points with the message. From x = 1 to x = 1 the fault comes before any sample,
// hence 0. In the mixed case the message (1) and the fault (2) give status 2.
INSTANTIATE_TEST_SUITE_P(
    Draws, RenderOutcome,
    testing::Values(TOutcomeCase{"BadExpression", {"--expr", "sin(x"}, 1, "Chybny vyraz\n", {0}},
                    // x = -4.1e-14 still has a root; the next sample, 0.01, does not.
                    TOutcomeCase{"DomainErrorPrintsThePointsBeforeIt",
                                 {"--expr", "sqrt(-x)"},
                                 1,
                                 "Z\xc3\xa1porn\xc3\xbd argument odmocniny\n",
                                 {401}},
                    TOutcomeCase{"TooManySegments",
                                 {"--segments", "2000"},
                                 1,
                                 std::string(msgTooManyPoints) + "\n",
                                 {801}},
                    TOutcomeCase{"FaultBeforeSampling",
                                 {"--x-from", "1", "--x-to", "1"},
                                 2,
                                 "Floating point division by zero.\n",
                                 {0}},
                    // 1/x at x = -4.1e-14 maps beyond the 32-bit pixel range while the
                    // curve is drawn, after every sample was taken.
                    TOutcomeCase{"FaultWhileDrawing",
                                 {"--expr", "1/x"},
                                 2,
                                 "Invalid floating point operation.\n",
                                 {801}},
                    TOutcomeCase{"EarlyEndsDoNotStopTheNextDraw",
                                 {"--expr", "sin(x", "--expr", "1/x", "--expr", "cos(x)"},
                                 2,
                                 "Chybny vyraz\nInvalid floating point operation.\n",
                                 {0, 801, 801}},
                    TOutcomeCase{
                        "AllNormal", {"--expr", "sin(x)", "--expr", "x/4"}, 0, "", {801, 801}}),
    [](const testing::TestParamInfo<TOutcomeCase>& p) { return std::string(p.param.name); });

// ------------------------------------------------------ bad usage

struct TUsageCase {
  const char* name;
  // Added after the test's own --table and --output. A case with an --output of its own thus gives
  // the option twice, and the refusal it expects is about the second.
  QStringList arguments;
  const char* reason;  // part of the one line on standard error
};

// Each case must be refused with status 64 before the run has had any effect.
class RenderUsage : public testing::TestWithParam<TUsageCase> {};

TEST_P(RenderUsage, RefusedWithOneLineBeforeAnythingIsDrawn) {
  const TUsageCase& c = GetParam();
  QTemporaryDir dir;
  const QString never = dir.filePath(QStringLiteral("never.png"));
  // Both kinds of result are asked for, so that an empty standard output and a missing file prove
  // that no Draw was made and no picture written.
  QStringList arguments = {"--table", "--output", never};
  // A copy on purpose: replace() changes the string in place, and the case's own list is const.
  for (QString argument : c.arguments) {
    arguments << argument.replace(QStringLiteral("%1"), dir.path());  // %1: the temporary folder
  }
  const TRun run = RunRender(arguments);
  EXPECT_EQ(run.exitCode, 64);
  EXPECT_EQ(run.out, "") << "no Draw";
  // rfind with position 0 looks at the very start of the text only, so a result of 0 means "begins
  // with".
  EXPECT_EQ(run.err.rfind("graph2d-render: ", 0), 0u) << run.err;
  // The first new line must be the last character, which means exactly one line. For an empty text
  // both sides would be the largest size_t and so equal; the check of the prefix above is the one
  // that catches silence.
  EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << "one line: " << run.err;
  EXPECT_NE(run.err.find(c.reason), std::string::npos) << run.err;
  EXPECT_FALSE(QFile::exists(never)) << "no picture";
}

INSTANTIATE_TEST_SUITE_P(
    Errors, RenderUsage,
    testing::Values(
        TUsageCase{"UnknownOption", {"--bogus"}, "'bogus'"},
        TUsageCase{"QtsOwnOption", {"-platform", "xcb"}, "Unknown option"},
        TUsageCase{"MissingValue", {"--x-from"}, "'--x-from'"},
        TUsageCase{"StrayArgument", {"sin(x)"}, "'sin(x)'"},
        TUsageCase{"ColorOfTwoNumbers", {"--color", "1,2"}, "'1,2'"},
        TUsageCase{"ColorOfFourNumbers", {"--color", "1,2,3,4"}, "'1,2,3,4'"},
        TUsageCase{"ColorAbove255", {"--color", "0,256,0"}, "'0,256,0'"},
        TUsageCase{"NegativeColor", {"--color", "-1,0,0"}, "'-1,0,0'"},
        TUsageCase{"ColorByName", {"--color", "red"}, "'red'"},
        TUsageCase{"EmptyColorPart", {"--color", "1,,3"}, "'1,,3'"},
        TUsageCase{"SecondColorBad", {"--color", "1,2,3", "--color", "4,5,x"}, "'4,5,x'"},
        TUsageCase{"OutputInMissingFolder", {"--output", "%1/no/such.png"}, "No such file"},
        TUsageCase{"OutputIsAFolder", {"--output", "%1"}, "Is a directory"},
        TUsageCase{"EmptyOutputName", {"--output="}, "Cannot write ''"},
        TUsageCase{"OutputOfAnUnknownExtension",
                   {"--output", "%1/plane.jpg"},
                   "plane.jpg' from its extension"},
        TUsageCase{"UnknownFormat", {"--format", "gif", "--output", "%1/plane"}, "'gif'"},
        TUsageCase{"FormatWithADot", {"--format", ".svg", "--output", "%1/plane"}, "'.svg'"},
        TUsageCase{"TimeLimitNotANumber", {"--time-limit", "abc"}, "'abc'"},
        TUsageCase{"TimeLimitWithAComma", {"--time-limit", "1,5"}, "'1,5'"},
        TUsageCase{"TimeLimitNegative", {"--time-limit=-1"}, "'-1'"},
        TUsageCase{"TimeLimitZero", {"--time-limit", "0"}, "'0'"},
        TUsageCase{"TimeLimitInfinite", {"--time-limit", "inf"}, "'inf'"},
        TUsageCase{"XOfTAlone", {"--x-of-t", "t"}, "--y-of-t"},
        TUsageCase{"YOfTAlone", {"--expr", "x", "--y-of-t", "t"}, "--y-of-t"},
        TUsageCase{
            "XOfTThenAnotherCurve", {"--x-of-t", "t", "--expr", "x", "--y-of-t", "t"}, "--y-of-t"},
        TUsageCase{
            "TwoXOfTInARow", {"--x-of-t", "t", "--x-of-t", "t", "--y-of-t", "t"}, "--y-of-t"},
        TUsageCase{"SetOfX", {"--set", "x=1"}, "'x=1'"},
        TUsageCase{"SetOfAnotherLetter", {"--set", "q=1"}, "'q=1'"},
        TUsageCase{"SetOfTwoLetters", {"--set", "kn=1"}, "'kn=1'"},
        TUsageCase{"SetWithoutEquals", {"--set", "k"}, "'k'"},
        TUsageCase{"SetWithoutLetter", {"--set", "=1"}, "'=1'"},
        TUsageCase{"SetOfNoNumber", {"--set", "k=abc"}, "'k=abc'"},
        TUsageCase{"SetWithAComma", {"--set", "k=1,5"}, "'k=1,5'"},
        TUsageCase{"SetBeyondTheDoubles", {"--set", "k=1e999"}, "'k=1e999'"},
        TUsageCase{"SetBeyondTheDoublesSaysSo",
                   {"--set", "k=1e400"},
                   "'k=1e400' for --set: the number is beyond the range of the doubles"},
        // Quoted text neither acts on the terminal nor breaks the line.
        TUsageCase{"ControlCharactersAreEscaped", {"--color", "\x1b[2J\n\\"}, "'\\x1B[2J\\n\\\\'"},
        TUsageCase{"ControlCharactersOfAnOptionAreEscaped", {"--bo\x1bgus"}, "'bo\\x1Bgus'"}),
    [](const testing::TestParamInfo<TUsageCase>& p) { return std::string(p.param.name); });

// The notation and its definitions are read before anything is drawn.
INSTANTIATE_TEST_SUITE_P(
    Notation, RenderUsage,
    testing::Values(
        TUsageCase{"UnknownNotation", {"--notation", "latex"}, "'latex' for --notation"},
        TUsageCase{"DefineWithoutTheStandardNotation",
                   {"--define", "f(x)=x"},
                   "--define 'f(x)=x' needs --notation standard"},
        TUsageCase{"ADefinitionThatDoesNotRead",
                   {"--notation", "standard", "--define", "a=2", "--define", "f(x)=(x"},
                   "Invalid definition 'f(x)=(x' for --define: Missing"},
        TUsageCase{"AnExpressionForADefinition",
                   {"--notation", "standard", "--define", "x^2"},
                   "'x^2' for --define: it is no definition"},
        TUsageCase{"DegreesWithoutTheStandardNotation",
                   {"--degrees", "--expr", "sin(x)"},
                   "--degrees needs --notation standard"},
        TUsageCase{"ADefinitionOfACycle",
                   {"--notation", "standard", "--define", "f(x)=g(x)", "--define", "g(x)=f(x)"},
                   "Invalid definition 'f(x)=g(x)'"}),
    [](const testing::TestParamInfo<TUsageCase>& p) { return std::string(p.param.name); });

// --format says what --output writes; alone it would be ignored.
TEST(Render, AFormatWithoutAnOutputIsBadUsage) {
  const TRun run = RunRender({"--format", "svg", "--table"});
  EXPECT_EQ(run.exitCode, 64);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err,
            "graph2d-render: --format names the format of the --output picture, but no --output "
            "is given.\n");
}

// Blanks around the letter and the number are taken as --color and --size
// take them, wherever they stand.
TEST(Render, SetTakesBlanksAroundTheLetterAndTheNumber) {
  const TRun plain = RunRender({"--set", "k=1.5", "--expr", "k", "--segments", "1", "--table"});
  ASSERT_EQ(plain.exitCode, 0) << plain.err;
  for (const char* set : {"k= 1.5", "k=1.5 ", " k = 1.5\t"}) {
    SCOPED_TRACE(set);
    const TRun run = RunRender({"--set", set, "--expr", "k", "--segments", "1", "--table"});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out, plain.out);
  }
}

TEST(Render, OutputThatFailsWhileWritingIsReported) {
  if (!QFile::exists(QStringLiteral("/dev/full"))) GTEST_SKIP() << "no /dev/full";
  for (const char* format : {"png", "svg", "pdf", "tex"}) {
    SCOPED_TRACE(format);
    const TRun run = RunRender({"--format", format, "--output", "/dev/full"});
    EXPECT_EQ(run.exitCode, 74) << "a write failure after the Draws, not bad usage";
    EXPECT_EQ(run.err, "graph2d-render: Cannot write '/dev/full': No space left on device.\n");
  }
}

TEST(Render, ThePicturesFormatIsTheExtensionsOrFormats) {
  QTemporaryDir dir;
  const struct {
    const char* name;
    QStringList format;
    const char* begins;
  } cases[] = {
      {"plane.png", {}, "\x89PNG"},
      {"page.svg", {}, "<?xml"},
      {"PAGE.SVG", {}, "<?xml"},
      {"page.Pdf", {}, "%PDF-"},
      {"page.png", {"--format", "pdf"}, "%PDF-"},
      {"page.jpg", {"--format", "svg"}, "<?xml"},
      {"page.tex", {}, "% A pgfplots picture"},
      {"page.TeX", {}, "% A pgfplots picture"},
      {"page.svg", {"--format", "tex"}, "% A pgfplots picture"},
      {"plane", {}, "\x89PNG"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const QString path = dir.filePath(QString::fromLatin1(c.name));
    const TRun run = RunRender(QStringList{"--output", path} + c.format);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.readAll().startsWith(c.begins));
    file.close();
    file.remove();
  }
}

// ------------------------------------------------- writes that fail

struct TWriteFailureCase {
  const char* name;
  // Shell syntax: ">/dev/full" makes writes to standard output fail, ">&-" closes it before the
  // program starts, and an empty text leaves it alone.
  const char* redirection;  // applied to graph2d-render by the shell
  QStringList arguments;
  // This, the reason's line and errAfter together make up the whole of standard error. The split
  // exists because only a part of the middle line is pinned.
  std::string errBefore;  // standard error before the reason's line
  const char* reason;     // part of the reason's line
  std::string errAfter;   // standard error after it
};

// The status must be 74 whatever the Draws themselves ended with.
class RenderWriteFailure : public testing::TestWithParam<TWriteFailureCase> {};

TEST_P(RenderWriteFailure, ExitsWith74AndSaysWhy) {
  if (!QFile::exists(QStringLiteral("/dev/full"))) GTEST_SKIP() << "no /dev/full";
  const TWriteFailureCase& c = GetParam();
  // The argument after the script becomes $0, here the program's path, and the rest become "$@",
  // so they reach the program unchanged by the shell. Through exec the program takes the shell's
  // place, and the exit status seen below is its own.
  const QStringList shell =
      QStringList{QStringLiteral("-c"),
                  QStringLiteral("exec \"$0\" \"$@\" ") + QString::fromLatin1(c.redirection),
                  QStringLiteral(GRAPH2D_RENDER_PATH)} +
      c.arguments;
  QProcess process;
  process.start(QStringLiteral("/bin/sh"), shell);
  ASSERT_TRUE(process.waitForFinished(90'000));
  // exitCode() means something only after a normal exit, so a crash has to be ruled out first.
  ASSERT_EQ(process.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(process.exitCode(), 74);
  const std::string err = process.readAllStandardError().toStdString();
  // Must be an ASSERT: if standard error were shorter than errBefore, the substr below would
  // throw.
  ASSERT_EQ(err.rfind(c.errBefore, 0), 0u) << err;
  const std::string rest = err.substr(c.errBefore.size());
  const std::string reason = rest.substr(0, rest.find('\n'));
  EXPECT_EQ(reason.rfind("graph2d-render: Cannot write ", 0), 0u) << reason;
  EXPECT_NE(reason.find(c.reason), std::string::npos) << reason;
  // Exact again from the end of the reason's line onwards, so a second complaint about the same
  // failure would be noticed.
  EXPECT_EQ(rest.substr(reason.size()), "\n" + c.errAfter) << err;
}

// In TableAfterMessages the first Draw has no point, yet its empty line is already a write and
// fails, so the reason stands between the two Draws' messages. That the reason appears once shows
// that the second table is not tried again. 74 wins over the 1 of a message and over the 2 of a
// fault.
INSTANTIATE_TEST_SUITE_P(
    Writes, RenderWriteFailure,
    testing::Values(TWriteFailureCase{"TableToAFullDevice",
                                      ">/dev/full",
                                      {"--table"},
                                      "",
                                      "the table to standard output: No space left on device",
                                      ""},
                    TWriteFailureCase{"TableToAClosedOutput",
                                      ">&-",
                                      {"--table"},
                                      "",
                                      "the table to standard output: Bad file descriptor",
                                      ""},
                    // Every Draw is still made and told; the table stops at the failure.
                    TWriteFailureCase{"TableAfterMessages",
                                      ">&-",
                                      {"--table", "--expr", "sin(x", "--expr", "sqrt(-x)"},
                                      "Chybny vyraz\n",
                                      "Bad file descriptor",
                                      "Z\xc3\xa1porn\xc3\xbd argument odmocniny\n"},
                    // The fault's line is printed, the write failure decides the status.
                    TWriteFailureCase{"PictureAfterAFault",
                                      "",
                                      {"--expr", "1/x", "--output", "/dev/full"},
                                      "Invalid floating point operation.\n",
                                      "'/dev/full'",
                                      ""}),
    [](const testing::TestParamInfo<TWriteFailureCase>& p) { return std::string(p.param.name); });

TEST(Render, LongTextsReachTheDrawWhole) {
  // Beyond the 32767 characters a Qt line edit keeps by default.
  const QString expression =
      QStringLiteral("x+") + QString(39'997, QLatin1Char('0')) + QStringLiteral("5");
  // This text has 100000 characters and the expression 40000, both with their deciding digit at
  // the very end. Cut at 32767 characters, the first would read as -0 instead of -2 and the other
  // as x+0 instead of x+5.
  const QString xFrom =
      QStringLiteral("-") + QString(99'998, QLatin1Char('0')) + QStringLiteral("2");
  const TRun run = RunRender(
      {"--expr", expression, "--x-from", xFrom, "--x-to", "2", "--segments", "2", "--table"});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  // Two segments from -2 to 2 give x = -2, 0 and 2, and x+5 gives 3, 5 and 7; a lost last digit in
  // either text would change the first line.
  EXPECT_EQ(run.out, "-2 3\n0 5\n2 7\n\n");
}

// --analyze=scan prints each Draw's scan after its table lines, over the x
// range the Draw read, also for a Draw that ended with a message, in the
// table that --analyze printed before the complete analysis.
TEST(Render, AnalyzePrintsEachDrawsCurveAfterItsTable) {
  const TRun run = RunRender({"--x-from", "-5", "--x-to", "5", "--segments", "2", "--table",
                              "--analyze=scan", "--expr", "x*x-2", "--expr", "sqrt(16-x*x)"});
  EXPECT_EQ(run.exitCode, 1) << run.err;  // the Draw of the root ends at -5 with its message
  EXPECT_EQ(run.err, "Záporný argument odmocniny\n");
  const std::string header = "kind\tx\ty\tx_to\ty_to\tnote\n";
  const std::string scan =
      "scan\t0.0025006251562890722\t\t\t\tzeros closer than this may be missed\n";
  EXPECT_EQ(run.out, "-5 23\n0 -2\n5 23\n\n" + header +
                         "zero\t-1.4142135623730951\t4.4408920985006262e-16\t-1.4142135623730949\t"
                         "-4.4408920985006262e-16\t\n"
                         "minimum\t-1.0539284253265965e-08\t-2\t1.0539284253265965e-08\t-2\t\n"
                         "y-intercept\t0\t-2\t\t\t\n"
                         "zero\t1.4142135623730949\t-4.4408920985006262e-16\t1.4142135623730951\t"
                         "4.4408920985006262e-16\t\n"
                         "area\t-5\t63.333333333333343\t5\t\terror 7.9144623994091333e-13\n" +
                         scan + "\n" + "\n" + header +
                         "defined-from\t-4.0000000000000009\t0\t-4\t\tZáporný argument odmocniny\n"
                         "zero\t-4\t0\t\t\t\n"
                         "maximum\t-5.1614935612004603e-08\t4\t5.1614935612004603e-08\t4\t\n"
                         "y-intercept\t0\t4\t\t\t\n"
                         "zero\t4\t0\t\t\t\n"
                         "undefined-from\t4\t0\t4.0000000000000009\t\tZáporný argument odmocniny\n"
                         "area\t-5\t\t5\t\tedge of the domain in the interval\n" +
                         scan + "\n");
}

// The lines of each Draw's analysis of a kind, as kind-less texts:
// "<x>\t<note>" of its intersections, the notes of its proof lines.
struct TAnalysisBlock {
  std::vector<std::string> intersections, proofs;
};

std::vector<TAnalysisBlock> AnalysisBlocks(const std::string& out) {
  std::vector<TAnalysisBlock> blocks;
  for (const std::vector<std::string>& lines : TableLines(out)) {
    TAnalysisBlock& block = blocks.emplace_back();
    for (const std::string& line : lines) {
      const QStringList columns = QString::fromStdString(line).split(QLatin1Char('\t'));
      if (columns.size() != 6) continue;
      if (columns[0] == QLatin1String("intersection")) {
        block.intersections.push_back((columns[1] + "\t" + columns[5]).toStdString());
      } else if (columns[0] == QLatin1String("proof")) {
        block.proofs.push_back(columns[5].toStdString());
      }
    }
  }
  return blocks;
}

// --analyze proves each curve on its own, with its derivatives, and then
// its intersections with every shown y = f(x) curve drawn before it, each
// once: the session's page holds sin(x), x*x/8-2, a hidden 1/x and
// sin(x)+sin(3*x)/3; a polar curve is none, nor is a curve its own copy.
TEST(Render, AnalyzeAddsTheIntersectionsWithTheShownCurvesDrawnBefore) {
  const TRun run = RunRender({"--session", GRAPH2D_DOCS_DIR "/example.graph2d", "--analyze",
                              "--expr", "cos(x)", "--polar", "1", "--expr", "sin(x)"});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  const std::vector<TAnalysisBlock> blocks = AnalysisBlocks(run.out);
  ASSERT_EQ(blocks.size(), 3u) << run.out;
  const std::string own[] = {"breaks: all in the range", "zeros: all in the range",
                             "extrema: all in the range", "inflections: all in the range"};
  auto with = [&own](std::initializer_list<const char*> others) {
    std::vector<std::string> proofs(std::begin(own), std::end(own));
    for (const char* other : others) {
      proofs.push_back("intersections with " + std::string(other) + ": all in the range");
    }
    return proofs;
  };
  EXPECT_EQ(blocks[0].proofs, with({"sin(x)", "x*x/8-2", "sin(x)+sin(3*x)/3"})) << run.out;
  EXPECT_TRUE(blocks[1].proofs.empty()) << "a polar curve is not analysed";
  EXPECT_EQ(blocks[2].proofs, with({"x*x/8-2", "sin(x)+sin(3*x)/3", "cos(x)"})) << run.out;
  // cos and sin meet at pi/4 + k pi within -6 .. 6, each bracketed on the
  // doubles.
  std::vector<std::string> sine;
  for (const std::string& line : blocks[0].intersections) {
    if (line.ends_with("\twith sin(x)")) sine.push_back(line);
  }
  ASSERT_EQ(sine.size(), 4u) << run.out;
  for (std::size_t k = 0; k < sine.size(); ++k) {
    EXPECT_NEAR(std::stod(sine[k]), M_PI / 4 + (static_cast<double>(k) - 2) * M_PI, 1e-15);
  }
}

// --analyze=MODE chooses the complete analysis or the scan alone; any other
// mode is bad usage, and the text of an option's value is that text.
TEST(Render, AnalyzeTakesAModeInItsOwnArgument) {
  const QStringList draw = {"--expr", "x*x-2", "--segments", "2"};
  const TRun complete = RunRender(QStringList{"--analyze=complete"} + draw);
  EXPECT_EQ(complete.exitCode, 0) << complete.err;
  EXPECT_EQ(complete.out, RunRender(QStringList{"--analyze"} + draw).out);
  EXPECT_NE(complete.out.find("\nproof\t"), std::string::npos) << complete.out;
  const TRun scan = RunRender(QStringList{"--analyze=scan"} + draw);
  EXPECT_EQ(scan.out.find("\nproof\t"), std::string::npos) << scan.out;
  EXPECT_NE(scan.out.find("\nscan\t"), std::string::npos) << scan.out;

  const TRun other = RunRender(QStringList{"--analyze=fast"} + draw);
  EXPECT_EQ(other.exitCode, 64);
  EXPECT_EQ(other.out, "");
  EXPECT_EQ(other.err,
            "graph2d-render: Invalid analysis 'fast' for --analyze: complete or scan.\n");
  // The expression "--analyze=scan" is typed into the panel as it is.
  const TRun typed = RunRender({"--table", "--segments", "1", "--expr", "--analyze=scan"});
  EXPECT_EQ(typed.exitCode, 1);
  EXPECT_EQ(typed.err, "Chybny vyraz\n");
  EXPECT_EQ(typed.out, "\n") << "no analysis";
}

// The analysis of curves with known answers, as the command line prints it
// over the default window, pinned whole: a change of any digit, bracket or
// kind shows here. After a deliberate change, regenerate it with
//   graph2d-render --analyze --output /dev/null --expr 'x*x-2' ... > analysis.tsv
// (the expressions below, in order) and read the difference.
TEST(Render, AnalysisOfCurvesWithKnownAnswersIsPinned) {
  const char* const expressions[] = {
      "x*x-2",  "sin(x)", "3*x^3+5*x^2-7*x+1", "abs(3*x-1)", "x^2", "x^3", "(x-1)^2*(x+2)",
      "tan(x)", "1/x",    "sqrt(16-x*x)",      "ln(x)",      "x*0"};
  // The picture goes to /dev/null and --table is left out, so standard output holds the analyses
  // and nothing else.
  QStringList arguments = {"--analyze", "--output", "/dev/null"};
  for (const char* expression : expressions) arguments << "--expr" << expression;
  const TRun run = RunRender(arguments);
  // The Draw of 1/x faults (a sample next to 0 maps beyond the pixel
  // range), that of ln(x) ends with a message: a fault's status, 2. The
  // analysis is printed for every Draw all the same.
  EXPECT_EQ(run.exitCode, 2) << run.err;
  // The folder is fixed when the test is built. The file holds one analysis per expression in the
  // order of the list above, so adding, removing or moving an expression requires a new file.
  QFile golden(QStringLiteral(GRAPH2D_RENDER_GOLDEN_DIR "/analysis.tsv"));
  ASSERT_TRUE(golden.open(QIODevice::ReadOnly));
  EXPECT_EQ(run.out, golden.readAll().toStdString());
}

TEST(Render, HelpAndVersion) {
  for (const char* option : {"--help", "-h"}) {
    const TRun help = RunRender({QString::fromLatin1(option)});
    EXPECT_EQ(help.exitCode, 0) << option;
    EXPECT_EQ(help.err, "") << option;
    // A sample of options and exit statuses that the help must mention. Only their presence is
    // checked, so the text around them may be reworded freely.
    for (const char* word :
         {"Usage:", "--expr", "--x-from", "--no-axes", "--color", "--output", "--table",
          "--analyze", "--time-limit", "Exit status", "130", "143", "74", "64, 65, 130/143,"}) {
      EXPECT_NE(help.out.find(word), std::string::npos) << option << " lacks " << word;
    }
  }
  // One line that begins with the program's name. The version itself is not pinned, so a new one
  // does not break the test.
  const TRun version = RunRender({QStringLiteral("--version")});
  EXPECT_EQ(version.exitCode, 0);
  EXPECT_EQ(version.out.rfind("graph2d-render ", 0), 0u) << version.out;
  EXPECT_EQ(version.out.find('\n'), version.out.size() - 1) << version.out;
}

// ------------------------------------------------------- the picture

struct TPictureCase {
  // Part of the test's name, so letters, digits and underscores only.
  const char* name;
  // Without --output, which the test appends.
  QStringList arguments;
  // Makes the same Draws in the window.
  std::function<void(TControl_Panel&, TRecordingDialogs&)> drawInWindow;
  // A picture is expected for a non-zero status too: a Draw that ends early leaves a plane that is
  // still written.
  int exitCode;
};

// RenderFixture already derives from testing::Test, so the parameter comes in through
// WithParamInterface; TestWithParam would bring in a second Test base.
class RenderPicture : public RenderFixture, public testing::WithParamInterface<TPictureCase> {};

TEST_P(RenderPicture, PngIsThePlaneOfTheSameDrawsInTheWindow) {
  const TPictureCase& c = GetParam();
  const QString png = Path("plane.png");
  QStringList arguments = c.arguments;
  arguments << QStringLiteral("--output") << png;
  const TRun run = RunRender(arguments);
  EXPECT_EQ(run.exitCode, c.exitCode) << run.err;

  // The recorded dialogs are passed along so that a case can prepare the answers of the colour
  // dialog before it presses the button. The comparison has to follow this call, because it reads
  // the window's plane.
  c.drawInWindow(*Control_Panel, dialogs);
  ExpectPngIsThePlane(png);
}

// The same Draws saved through Save Image as a LaTeX file: the same bytes,
// so the command line's picture is the window's.
TEST_P(RenderPicture, TexIsThePictureSaveImageMakesOfTheSameDraws) {
  const TPictureCase& c = GetParam();
  const QString rendered = Path("rendered.tex");
  QStringList arguments = c.arguments;
  arguments << QStringLiteral("--output") << rendered;
  const TRun run = RunRender(arguments);
  EXPECT_EQ(run.exitCode, c.exitCode) << run.err;

  c.drawInWindow(*Control_Panel, dialogs);
  const QString saved = Path("saved.tex");
  dialogs.errors.clear();
  dialogs.saveReplies = {saved.toStdString()};
  for (QAction* action : Draw2D->actions()) {
    if (action->text() == QStringLiteral("Save Image\u2026")) action->trigger();
  }
  EXPECT_TRUE(dialogs.errors.empty()) << dialogs.errors.front();
  QFile fromRender(rendered), fromWindow(saved);
  ASSERT_TRUE(fromRender.open(QIODevice::ReadOnly));
  ASSERT_TRUE(fromWindow.open(QIODevice::ReadOnly));
  const QByteArray bytes = fromRender.readAll();
  EXPECT_TRUE(bytes.contains("\\addplot")) << bytes.left(400).toStdString();
  EXPECT_EQ(bytes, fromWindow.readAll());
}

// A free function because the lambdas in the table below have no fixture to call; RenderSession
// has a method of the same name that can set a colour too.
void Press(TControl_Panel& panel, const char* expression) {
  panel.ExpressionBox->SetText(expression);
  panel.DrawButton->click();
}

INSTANTIATE_TEST_SUITE_P(
    Draws, RenderPicture,
    testing::Values(
        TPictureCase{"Default",
                     {},
                     [](TControl_Panel& panel, TRecordingDialogs&) { panel.DrawButton->click(); },
                     0},
        // Three curves, two colours: the third keeps the second colour.
        TPictureCase{
            "ThreeCurvesTwoColoursNoAxes",
            {"--no-axes", "--x-from",   "-5",     "--x-to=5", "--y-from", "-2",           "--y-to",
             "2",         "--segments", "400",    "--color",  "220,0,0",  "--expr",       "sin(x)",
             "--color",   " 0, 160 ,0", "--expr", "cos(x)",   "--expr",   "sin(x)*cos(x)"},
            [](TControl_Panel& panel, TRecordingDialogs& dialogs) {
              panel.XFromEdit->SetText("-5");
              panel.XToEdit->SetText("5");
              panel.YFromEdit->SetText("-2");
              panel.YToEdit->SetText("2");
              panel.SegmentsEdit->SetText("400");
              panel.ShowAxesBox->SetChecked(false);
              dialogs.colorReplies = {RGBColor(220, 0, 0), RGBColor(0, 160, 0)};
              panel.CurveColorButton->click();
              Press(panel, "sin(x)");
              panel.CurveColorButton->click();
              Press(panel, "cos(x)");
              Press(panel, "sin(x)*cos(x)");
            },
            0},
        // The plane as the fault left it: the sine and the left branch.
        TPictureCase{"EndedByAFault",
                     {"--expr", "sin(x)", "--expr", "1/x"},
                     [](TControl_Panel& panel, TRecordingDialogs&) {
                       Press(panel, "sin(x)");
                       Press(panel, "1/x");
                     },
                     2},
        // The curve kinds mixed with y = f(x) in the order given, with the
        // t range and segments typed into both curve windows.
        TPictureCase{
            "ParametricAndPolarAmongYOfX",
            {"--polar", "3*cos(3*t)", "--expr", "x*x/4-6", "--y-of-t", "7*sin(t)", "--x-of-t",
             "3*cos(t)", "--t-to", "3", "--segments", "90", "--color", "0,140,0"},
            [](TControl_Panel& panel, TRecordingDialogs& dialogs) {
              dialogs.colorReplies = {RGBColor(0, 140, 0)};
              panel.CurveColorButton->click();
              panel.SegmentsEdit->SetText("90");
              for (const TCurveKind kind : {TCurveKind::Polar, TCurveKind::Parametric}) {
                TCurveWindow& window = *CurveWindowOf(*Draw2D, kind);
                window.TToEdit->SetText("3");
                window.SegmentsEdit->SetText("90");
              }
              TCurveWindow& polar = *CurveWindowOf(*Draw2D, TCurveKind::Polar);
              polar.FirstEdit->SetText("3*cos(3*t)");
              polar.DrawButton->click();
              Press(panel, "x*x/4-6");
              TCurveWindow& ellipse = *CurveWindowOf(*Draw2D, TCurveKind::Parametric);
              ellipse.FirstEdit->SetText("3*cos(t)");
              ellipse.YEdit->SetText("7*sin(t)");
              ellipse.DrawButton->click();
            },
            0},
        // Parameters: the later value of a letter wins, either case names
        // it, and a polar Draw reads k too.
        TPictureCase{"Parameters",
                     {"--set", "k=5", "--set", "k=2", "--set", "Z=-0.5", "--expr", "sin(k*x)+z",
                      "--polar", "k"},
                     [](TControl_Panel& panel, TRecordingDialogs&) {
                       SetParameter(panel.Page(), 'k', "2");
                       SetParameter(panel.Page(), 'z', "-0.5");
                       Press(panel, "sin(k*x)+z");
                       TCurveWindow& polar = *CurveWindowOf(*Draw2D, TCurveKind::Polar);
                       polar.FirstEdit->SetText("k");
                       polar.DrawButton->click();
                     },
                     0},
        // Where defined: the root's right half, the hyperbola's two
        // branches, no box, and a clean exit.
        TPictureCase{"WhereDefined",
                     {"--where-defined", "--expr", "sqrt(x)", "--expr", "1/x"},
                     [](TControl_Panel& panel, TRecordingDialogs&) {
                       panel.WhereDefinedAction->setChecked(true);
                       Press(panel, "sqrt(x)");
                       Press(panel, "1/x");
                     },
                     0}),
    [](const testing::TestParamInfo<TPictureCase>& p) { return std::string(p.param.name); });

// Proved Draws, implicit curves and the standard notation: the picture is
// the window's plane of the same Draws.
INSTANTIATE_TEST_SUITE_P(
    Kinds, RenderPicture,
    testing::Values(TPictureCase{"ProvedAndImplicitInTheOrderGiven",
                                 {"--proved", "--expr", "1/(x-0.30303)", "--implicit", "x^2+y^2<9",
                                  "--polar", "3*cos(3*t)", "--implicit", "x*y=1"},
                                 [](TControl_Panel& panel, TRecordingDialogs&) {
                                   panel.ProvedAction->setChecked(true);
                                   Press(panel, "1/(x-0.30303)");
                                   TCurveWindow& implicit =
                                       *CurveWindowOf(*Draw2D, TCurveKind::Implicit);
                                   implicit.FirstEdit->SetText("x^2+y^2<9");
                                   implicit.DrawButton->click();
                                   TCurveWindow& polar = *CurveWindowOf(*Draw2D, TCurveKind::Polar);
                                   polar.FirstEdit->SetText("3*cos(3*t)");
                                   polar.DrawButton->click();
                                   implicit.FirstEdit->SetText("x*y=1");
                                   implicit.DrawButton->click();
                                 },
                                 0},
                    TPictureCase{
                        "StandardNotationWithDefinitions",
                        {"--notation", "standard", "--define", "f(x) = x^2 - 1", "--define",
                         "a = 1/2", "--expr", "a f(x) + sin x", "--implicit", "|x| + |y| = 2",
                         "--proved", "--x-of-t", "3cos t", "--y-of-t", "6 sin 2t"},
                        [](TControl_Panel& panel, TRecordingDialogs&) {
                          panel.Page().Panel.Notation = TNotation::Standard;
                          panel.Page().Panel.Definitions = {"f(x) = x^2 - 1", "a = 1/2"};
                          panel.ProvedAction->setChecked(true);
                          Press(panel, "a f(x) + sin x");
                          TCurveWindow& implicit = *CurveWindowOf(*Draw2D, TCurveKind::Implicit);
                          implicit.FirstEdit->SetText("|x| + |y| = 2");
                          implicit.DrawButton->click();
                          TCurveWindow& curve = *CurveWindowOf(*Draw2D, TCurveKind::Parametric);
                          curve.FirstEdit->SetText("3cos t");
                          curve.YEdit->SetText("6 sin 2t");
                          curve.DrawButton->click();
                        },
                        0}),
    [](const testing::TestParamInfo<TPictureCase>& p) { return std::string(p.param.name); });

// The standard notation's messages are its own, in English, each saying
// where and why; the classic language's stay the engine's.
TEST(Render, TheStandardNotationsMessagesSayWhereAndWhy) {
  const struct {
    QStringList arguments;
    std::string err;
  } cases[] = {
      {{"--notation", "standard", "--expr", "sinx"},
       "Unknown word \u2018sinx\u2019 at 1\u20134: write sin x or sin(x)\n"},
      {{"--notation", "standard", "--expr", "ln x", "--x-from", "-1"},
       "ln is defined for x > 0 only (x = -1)\n"},
      {{"--notation", "standard", "--x-of-t", "x", "--y-of-t", "t"},
       "x at 1 is not a variable here: the variable is t\n"},
      {{"--notation", "standard", "--implicit", "x^2 + y^2 = sinx"},
       "The side \u00absinx\u00bb: Unknown word \u2018sinx\u2019 at 1\u20134: write sin x or "
       "sin(x)\n"},
      {{"--notation", "standard", "--degrees", "--expr", "asin x", "--x-from", "2"},
       "asin is defined for -1 \u2264 x \u2264 1 only (x = 2)\n"},
      {{"--expr", "ln(x)", "--x-from", "-1"}, "Nep\u0159\u00edpustn\u00fd argument logaritmu\n"},
      {{"--implicit", "x^2+y^2"}, "No =, <, <=, > or >= outside brackets in \u00abx^2+y^2\u00bb\n"},
  };
  for (const auto& c : cases) {
    const TRun run = RunRender(c.arguments);
    EXPECT_EQ(run.exitCode, 1) << c.arguments.join(' ').toStdString();
    EXPECT_EQ(run.err, c.err);
  }
}

// An implicit curve has no samples and no analysis: it gets its empty
// lines, and a word why. A curve of the standard notation is analysed as its
// Draw read it: the same table as its classic twin's, its intersections with
// the earlier curves too; and its own message where it does not read.
TEST(Render, TheNewKindsGetTheirEmptyLinesOfTableAndAnalysis) {
  const TRun implicit = RunRender({"--implicit", "x=y", "--table", "--analyze"});
  EXPECT_EQ(implicit.exitCode, 0);
  EXPECT_EQ(implicit.out, "\n\n");
  EXPECT_EQ(implicit.err, "graph2d-render: --analyze: an implicit curve is not analysed.\n");
  for (const char* mode : {"--analyze", "--analyze=scan"}) {
    const TRun standard = RunRender({"--notation", "standard", "--define", "f(x) = x^2 - 2",
                                     "--expr", "sin(x)", "--expr", "f(x)", mode});
    const TRun classic = RunRender({"--expr", "sin(x)", "--expr", "x*x-2", mode});
    EXPECT_EQ(standard.exitCode, 0) << mode << standard.err;
    EXPECT_EQ(standard.err, "") << mode;
    EXPECT_EQ(standard.out.substr(standard.out.find('\n')),
              classic.out.substr(classic.out.find('\n')))
        << mode;
  }
  const TRun unread =
      RunRender({"--notation", "standard", "--expr", "sin x", "--expr", "ln(", "--analyze"});
  EXPECT_NE(unread.out.find("message"), std::string::npos) << unread.out;
}

// --save-session keeps the method, the relations, the notation and the
// definitions, as a session of version 3 that replays to the same plane.
TEST_F(RenderFixture, SaveSessionKeepsProvedImplicitAndStandardDraws) {
  const QString saved = Path("kinds.graph2d");
  const QString first = Path("first.png");
  const TRun run = RunRender({"--notation", "standard", "--define", "g(x) = |x| - 2", "--proved",
                              "--expr", "g(x)", "--degrees", "--implicit", "y < 4 sin(45x)",
                              "--save-session", saved, "--output", first});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  auto read = ReadSessionFile(saved.toStdString());
  ASSERT_TRUE(std::holds_alternative<TSession>(read));
  const TSession& session = std::get<TSession>(read);
  ASSERT_EQ(session.Steps.size(), 2u);
  EXPECT_EQ(session.Steps[0].Settings.Method, TDrawMethod::Proved);
  EXPECT_EQ(session.Steps[1].Settings.Kind, TCurveKind::Implicit);
  for (const TStep& step : session.Steps) {
    EXPECT_EQ(step.Settings.Notation, TNotation::Standard);
    EXPECT_EQ(step.Settings.Definitions, std::vector<std::string>{"g(x) = |x| - 2"});
    EXPECT_TRUE(step.Settings.Degrees);
  }
  QFile file(saved);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_TRUE(file.readAll().contains("\"version\": 3"));

  const QString again = Path("again.png");
  ASSERT_EQ(RunRender({"--session", saved, "--output", again}).exitCode, 0);
  ApplySession(Control_Panel->Page(), session);
  ExpectPngIsThePlane(first);
  ExpectPngIsThePlane(again);
}

TEST(Render, TableOfAParametricOrPolarCurveHoldsTXAndY) {
  const TRun run =
      RunRender({"--polar", "2", "--t-to", "3.141592653589793", "--segments", "2", "--expr", "x",
                 "--x-of-t", "t", "--y-of-t", "sqrt(t)", "--t-from", "-1", "--table", "--analyze"});
  EXPECT_EQ(run.exitCode, 1) << "the root's message";
  const auto draws = TableLines(run.out);
  // Three Draws with two parts each, a table and an analysis, each closed by an empty line. Even
  // numbers are the tables in the order polar, y = f(x), parametric; odd numbers are the analyses.
  ASSERT_EQ(draws.size(), 6u) << run.out;
  // r = 2 at t = -1, 1.07… and pi: (2 cos t, 2 sin t).
  EXPECT_EQ(draws[0],
            (std::vector<std::string>{"-1 1.0806046117362795 -1.682941969615793",
                                      "1.0707963267948966 0.95885107720840612 1.7551651237807453",
                                      "3.1415926535897931 -2 2.4492935982947064e-16"}));
  EXPECT_TRUE(draws[1].empty()) << "a polar curve is not analysed";
  // Two segments over the default range give three samples, at -4, 0 and 4.
  EXPECT_EQ(draws[2].size(), 3u) << "y = f(x) in two columns";
  // t starts at -1, where sqrt(t) has no value, so the table holds no line.
  EXPECT_EQ(draws[4], std::vector<std::string>{}) << "the root ends at its first sample";
  EXPECT_NE(run.err.find("Záporný argument odmocniny"), std::string::npos) << run.err;
  EXPECT_NE(run.err.find("--analyze: a parametric or polar curve is not analysed."),
            std::string::npos)
      << run.err;
}

// Drawn where defined, a skipped sample of a curve has no point: x is not
// printed as whatever its table held (0 for r(t) = sqrt(t) at t = -2).
TEST(Render, ASkippedSampleOfACurvePrintsNoX) {
  const TRun run = RunRender({"--where-defined", "--segments", "2", "--table", "--t-from", "-2",
                              "--t-to", "2", "--polar", "sqrt(t)", "--x-of-t", "sqrt(t)",
                              "--y-of-t", "t", "--expr", "sqrt(x)"});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  const auto draws = TableLines(run.out);
  ASSERT_EQ(draws.size(), 3u) << run.out;
  EXPECT_EQ(draws[0].front(), "-2 nan nan");
  EXPECT_EQ(draws[1].front(), "-2 nan nan");
  EXPECT_EQ(draws[2].front(), "-4 nan") << "y = f(x) keeps its x";
}

TEST_F(RenderFixture, CurvesKeepTheirColours) {
  const QString png = Path("colours.png");
  const TRun run = RunRender({"--no-axes", "--color", "220,0,0", "--expr", "sin(x)", "--color",
                              "0,160,0", "--expr", "x/4", "--output", png});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  // One known format makes pixel() return opaque colours, which can be compared directly with qRgb
  // values.
  const QImage image = QImage(png).convertToFormat(QImage::Format_RGB888);
  int red = 0;
  int green = 0;
  int other = 0;
  for (int r = 0; r < 500; ++r) {
    for (int c = 0; c < 500; ++c) {
      const QRgb pixel = image.pixel(c, r);
      if (pixel == qRgb(220, 0, 0)) {
        ++red;
      } else if (pixel == qRgb(0, 160, 0)) {
        ++green;
      } else if (pixel != qRgb(255, 255, 255)) {
        ++other;
      }
    }
  }
  // Both curves run across the 500 columns of the picture. 400 leaves room for pixels of the first
  // that the second one covers, and still fails if one colour were used for both.
  EXPECT_GT(red, 400);
  EXPECT_GT(green, 400);
  EXPECT_EQ(other, 0) << "no axes, no start-up blue";
}

TEST_F(RenderFixture, OffscreenWhateverTheEnvironmentAsks) {
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  // With xcb asked for and both display variables removed below, a program that followed the
  // environment could not open a display. The run can succeed only if it chooses its own platform.
  environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
  environment.remove(QStringLiteral("DISPLAY"));
  environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
  const QString png = Path("offscreen.png");
  const TRun run = RunRender({QStringLiteral("--output"), png}, environment);
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.err, "");
  Control_Panel->DrawButton->click();
  ExpectPngIsThePlane(png);
}

// ------------------------------------------------------------ sessions

class RenderSession : public RenderFixture {
 protected:
  // Without a colour the curve keeps the one set last. With one, a single reply is queued for the
  // single click on the colour button.
  void Press(const char* expression, std::optional<TColor> color = std::nullopt) {
    if (color) {
      dialogs.colorReplies = {*color};
      Control_Panel->CurveColorButton->click();
    }
    Control_Panel->ExpressionBox->SetText(expression);
    Control_Panel->DrawButton->click();
  }
  void Save(const QString& file) {
    // A failed ASSERT returns from this method only; the test that called it goes on.
    ASSERT_TRUE(HistoryControlsOf(*Control_Panel).SaveSessionFile(file.toStdString()));
  }
};

TEST_F(RenderSession, ReplaysTheSessionToThePlaneOfTheWindow) {
  // Three Draws in two colours, a Clear, two more Draws.
  Press("sin(x)");
  Press("x*x/8-2", RGBColor(0, 140, 0));
  Press("cos(x)");
  Control_Panel->ClearButton->click();
  // The axes are switched off after the first page was drawn, so the replay has to use the
  // settings stored with each Draw and not one set for the whole session.
  Control_Panel->ShowAxesBox->SetChecked(false);
  Press("x/2", RGBColor(0, 0, 200));
  Press("sqrt(16-x*x)");
  const QString session = Path("round.graph2d");
  Save(session);

  const QString png = Path("round.png");
  const TRun run = RunRender({"--session", session, "--output", png, "--table"});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(run.out, "") << "the replay presses no Draw of its own";
  ExpectPngIsThePlane(png);

  // The history goes on in the file it writes: Undo there reaches the first page.
  const QString resaved = Path("resaved.graph2d");
  // Neither a picture nor a table is asked for; reading a session and writing it again is a
  // complete run.
  ASSERT_EQ(RunRender({"--session", session, "--save-session", resaved}).exitCode, 0);
  const auto read = ReadSessionFile(resaved.toStdString());
  ASSERT_TRUE(std::holds_alternative<TSession>(read));
  // Three Draws, one Clear and two Draws make 6 steps; the changes of colour and axes are not
  // steps of their own. Position 6 means that all of them are in force and nothing is undone.
  EXPECT_EQ(std::get<TSession>(read).Steps.size(), 6u);
  EXPECT_EQ(std::get<TSession>(read).Position, 6u);
}

TEST_F(RenderSession, TheDrawsFollowWithTheSessionsSettingsAsDefaults) {
  // Saved as the session's settings: x from -2, 4 segments, no axes and, with the Draw below,
  // green. The run then gives --x-to 2 alone, so its step is (2 + 2)/4 = 1 and the table has five
  // lines.
  Control_Panel->XFromEdit->SetText("-2");
  Control_Panel->SegmentsEdit->SetText("4");
  Control_Panel->ShowAxesBox->SetChecked(false);
  Press("x", RGBColor(0, 140, 0));
  const QString session = Path("settings.graph2d");
  Save(session);

  const QString png = Path("more.png");
  const TRun run = RunRender({"--session", session, "--expr", "x*x", "--x-to", "2", "--table",
                              "--output", png, "--save-session", Path("more.graph2d")});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.out, "-2 4\n-1 1\n0 0\n1 1\n2 4\n\n") << "x from the session, x to given";
  // Changed in the window only after the session was saved, since the session's own Draw still
  // reaches to the default end of x. The plane then holds that curve and the new one, as the run's
  // picture must.
  Control_Panel->XToEdit->SetText("2");
  Press("x*x");
  ExpectPngIsThePlane(png);
  const auto read = ReadSessionFile(Path("more.graph2d").toStdString());
  ASSERT_TRUE(std::holds_alternative<TSession>(read));
  // The saved panel has to include what the command line changed, the end of x and the expression,
  // besides what came from the session.
  EXPECT_EQ(std::get<TSession>(read).Panel, Control_Panel->CurrentSettings());
}

TEST_F(RenderSession, ReplayedMessagesAndFaultsCountForTheExitStatus) {
  Press("sqrt(x)");
  const QString message = Path("message.graph2d");
  // Saved now, with one Draw in it; the file saved further down holds this Draw and the next. That
  // is why the first run reports one early end and status 1, the second two early ends and status
  // 2.
  Save(message);
  Control_Panel->ShowAxesBox->SetChecked(false);
  Press("1/x");
  const QString fault = Path("fault.graph2d");
  Save(fault);
  // One line in English naming each Draw and why it ended; the window's
  // pointer to the curve list means nothing here.
  const TRun withMessage = RunRender({"--session", message});
  EXPECT_EQ(withMessage.exitCode, 1);
  EXPECT_EQ(withMessage.err,
            "In the replayed session 1 Draw ended early: "
            "Draw 1 \u201Csqrt(x)\u201D: Z\u00E1porn\u00FD argument odmocniny.\n");
  const TRun withFault = RunRender({"--session", fault});
  EXPECT_EQ(withFault.exitCode, 2);
  // Both ends stand in one line, separated by a semicolon and numbered by their place in the
  // session; the fault decides the status although the message came first.
  EXPECT_EQ(withFault.err,
            "In the replayed session 2 Draws ended early: "
            "Draw 1 \u201Csqrt(x)\u201D: Z\u00E1porn\u00FD argument odmocniny; "
            "Draw 2 \u201C1/x\u201D: Invalid floating point operation.\n");
}

// A replayed Draw is named by its expression, but not by all of a long one.
TEST_F(RenderSession, TheReplayReportCutsALongExpression) {
  std::string expression = "sqrt(x";
  for (int i = 0; i < 50'000; ++i) expression += "+0";
  Press(expression.c_str());  // a message: the bracket is not closed
  const QString session = Path("long.graph2d");
  Save(session);
  const TRun run = RunRender({"--session", session});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(run.err, "In the replayed session 1 Draw ended early: Draw 1 \u201C" +
                         expression.substr(0, 200) +
                         "\u2026 (100006 characters)\u201D: Chybny vyraz.\n");
}

TEST_F(RenderSession, AnUnreadableSessionIsRefusedBeforeAnythingIsDrawn) {
  const QString notJson = Path("not-json.graph2d");
  {
    QFile file(notJson);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("sin(x)\n");
  }
  const QString future = Path("future.graph2d");
  {
    QFile file(future);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("{\"format\": \"graph2d-session\", \"version\": 4}");
  }
  const struct {
    QString file;
    std::string reason;
  } cases[] = {
      {Path("missing.graph2d"), "it cannot be read (No such file or directory)"},
      {notJson, "it is not JSON text (illegal value at byte 1)"},
      {future, "it is of version 4, newer than this program reads (3)"},
  };
  for (const auto& c : cases) {
    const QString png = Path("never.png");
    const TRun run = RunRender({"--session", c.file, "--table", "--output", png});
    EXPECT_EQ(run.exitCode, 65);
    EXPECT_EQ(run.err, "graph2d-render: Cannot read session '" + c.file.toStdString() +
                           "': " + c.reason + ".\n");
    EXPECT_EQ(run.out, "");
    EXPECT_TRUE(QImage(png).isNull()) << "no picture drawn";
  }
  // Bad usage is told first.
  EXPECT_EQ(RunRender({"--session", Path("missing.graph2d"), "--bogus"}).exitCode, 64);
  // English under a Czech locale too, which translates the window's boxes:
  // scripts read these lines.
  QProcessEnvironment czech = QProcessEnvironment::systemEnvironment();
  czech.remove(QStringLiteral("LC_ALL"));
  czech.insert(QStringLiteral("LANG"), QStringLiteral("cs_CZ.UTF-8"));
  czech.insert(QStringLiteral("LANGUAGE"), QStringLiteral("cs"));
  EXPECT_EQ(RunRender({"--session", future}, czech).err,
            "graph2d-render: Cannot read session '" + future.toStdString() +
                "': it is of version 4, newer than this program reads (3).\n");
}

TEST(Render, ASessionThatCannotBeWrittenExits74) {
  const TRun run = RunRender({"--expr", "1/x", "--save-session", "/nonexistent-folder/s.graph2d"});
  EXPECT_EQ(run.exitCode, 74);
  // The fault's line comes first and the write failure after it, and status 74 wins over the
  // fault's 2. The system's own reason at the end of the line is not pinned.
  EXPECT_EQ(run.err.rfind("Invalid floating point operation.\n"
                          "graph2d-render: Cannot write session '/nonexistent-folder/s.graph2d': ",
                          0),
            0u)
      << run.err;
}

TEST(Render, HelpTellsOfSessions) {
  const TRun help = RunRender({QStringLiteral("--help")});
  for (const char* word :
       {"--session", "--save-session", "65  the --session file cannot be read", "74"}) {
    EXPECT_NE(help.out.find(word), std::string::npos) << word;
  }
}

// The example of the documentation still renders to the picture shown there.
TEST(Render, TheDocumentedExampleGivesItsPicture) {
  QTemporaryDir dir;
  const QString png = dir.filePath(QStringLiteral("example.png"));
  const TRun run = RunRender({"--session", GRAPH2D_DOCS_DIR "/example.graph2d", "--output", png});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const QImage made(png);
  const QImage shown(QStringLiteral(GRAPH2D_DOCS_DIR "/example.png"));
  ASSERT_EQ(made.size(), QSize(500, 500));
  // QImage compares the pixel format as well as the pixels, so both are brought to the same one.
  // If the shown picture could not be loaded it would be null and the comparison would fail.
  EXPECT_EQ(made.convertToFormat(QImage::Format_RGB888),
            shown.convertToFormat(QImage::Format_RGB888));
}

// ------------------------------------------------- stopping a long run

// One sample of this power near 1 takes seconds (2^31 rounded steps); no
// axes over so narrow a window.
const QStringList kLongDraw = {"--no-axes",  "--x-from", "0.9999999",   "--x-to",
                               "0.99999991", "--expr",   "x^2147483647"};
// Deliberately no picture at all: any write by the stopped run, even of a valid PNG, changes these
// bytes.
const QByteArray kEarlierPicture = "an earlier picture";

// A folder holding an earlier picture that a stopped run must leave alone.
class RenderStop : public testing::Test {
 protected:
  // A constructor cannot use ASSERT, hence EXPECT. The file is closed at the end of the body, so
  // the bytes are on disk before a test starts the program.
  RenderStop() {
    QFile file(keep);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(kEarlierPicture);
  }
  void ExpectTheEarlierPictureAlone() const {
    QFile file(keep);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), kEarlierPicture);
    // Hidden files are listed too, so a temporary file left under a dotted name would be found. A
    // test must therefore put none of its own files into this folder.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("keep.png")})
        << "no temporary file left";
  }
  QTemporaryDir dir;
  // Its initializer uses dir, and members are initialized in the order of declaration, so dir has
  // to stay above it.
  QString keep = dir.filePath(QStringLiteral("keep.png"));
};

TEST_F(RenderStop, TimeLimitStopsTheRunningDrawAndTheRest) {
  const TRun run =
      RunRender(kLongDraw + QStringList{"--expr", "sin(x)", "--time-limit", "1", "--output", keep});
  // The limit falls within the first sample of the long Draw, which therefore ends with a message
  // and no points. That Draw was begun, so the count of Draws not made covers sin(x) alone.
  EXPECT_EQ(run.exitCode, 1) << "a message";
  EXPECT_EQ(run.err,
            "Kreslení přerušeno: nevykreslen žádný bod\n"
            "graph2d-render: The time limit of 1 s was reached; 1 Draw not made.\n");
  ExpectTheEarlierPictureAlone();
}

TEST_F(RenderStop, TimeLimitStopsTheReplayOfASession) {
  // Three Draws of seconds each sample: the limit falls in the first.
  TStep slow;
  // The step is filled in by hand, because drawing it in the window would take seconds for each
  // sample.
  slow.Settings.Expression = "x^2147483647";
  slow.Settings.XFrom = "0.9999999";
  slow.Settings.XTo = "0.99999991";
  slow.Settings.YFrom = "-8";
  slow.Settings.YTo = "8";
  slow.Settings.Segments = "800";
  slow.Settings.ShowAxes = false;  // no axes over so narrow a window
  slow.Settings.Color = RGBColor(0, 0, 200);
  // Three equal Draws, with the position after the last, so that all three are due for replay.
  const TSession session{{slow, slow, slow}, 3, slow.Settings, {}};
  const QTemporaryDir sessionDir;  // apart: the picture's folder must hold only it
  const QString file = sessionDir.filePath(QStringLiteral("slow.graph2d"));
  ASSERT_EQ(WriteSessionFile(file.toStdString(), session), "");
  // The first Draw is stopped and two remain; an --expr to follow the session adds one more, hence
  // 2 and 3.
  const struct {
    const char* name;
    QStringList more;
    const char* notMade;
  } cases[] = {
      {"no --expr", {}, "2 Draws not made"},
      {"with --expr", {"--expr", "sin(x)"}, "3 Draws not made"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const TRun run = RunRender(
        QStringList{"--session", file, "--time-limit", "1", "--table", "--output", keep} + c.more);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.err, std::string("In the replayed session 1 Draw ended early: Draw 1 "
                                   "\u201Cx^2147483647\u201D: Replay stopped here (samples "
                                   "drawn: 0).\n"
                                   "graph2d-render: The time limit of 1 s was reached; ") +
                           c.notMade + ".\n");
    EXPECT_EQ(run.out, "") << "no later Draw";
    ExpectTheEarlierPictureAlone();
  }
}

TEST_F(RenderStop, SignalsStopTheRunWithTheShellsStatus) {
  // The shell's convention is 128 plus the signal's number: 128 + 15 = 143 for SIGTERM and 128 + 2
  // = 130 for SIGINT.
  const struct {
    const char* name;
    int signal;
    int exitCode;
  } cases[] = {{"SIGTERM", SIGTERM, 143}, {"SIGINT", SIGINT, 130}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A quick Draw first: its table shows that the long one has begun.
    QProcess process;
    // The quick Draw shares the narrow x range, since the range options hold for the whole run.
    // With one segment its table is the two ends of that range.
    process.start(QStringLiteral(GRAPH2D_RENDER_PATH),
                  QStringList{"--table", "--segments", "1", "--expr", "x"} + kLongDraw +
                      QStringList{"--output", keep});
    // A signal sent at once could meet a process that is still starting. Waiting for output ties
    // the signal to a run whose first Draw is done; nothing is consumed here, so the table can
    // still be read in full below.
    ASSERT_TRUE(process.waitForReadyRead(60'000)) << "the first table";
    ::kill(static_cast<pid_t>(process.processId()), c.signal);
    ASSERT_TRUE(process.waitForFinished(60'000));
    // QProcess reports a process killed by a signal as crashed. A normal exit shows that the
    // program handled the signal and ended by itself.
    ASSERT_EQ(process.exitStatus(), QProcess::NormalExit) << "the signal was caught";
    EXPECT_EQ(process.exitCode(), c.exitCode);
    EXPECT_EQ(process.readAllStandardOutput().toStdString(),
              "0.99999990000000005 0.99999990000000005\n"
              "0.99999990999999999 0.99999990999999999\n\n")
        << "the first Draw's table, nothing of the stopped one";
    ExpectTheEarlierPictureAlone();
  }
}

// A limit beyond what a timer holds (2^63 ns is about 9.2e18 s) is one
// that never comes: the run ends as without one.
// An analysis is stopped where a Draw is, also within one evaluation: the
// Draw of this power ends at its first sample (it overflows), but the scan
// points of the analysis near 1 take seconds each. A run of a second that
// has not ended after 30 s is not stopped.
TEST(Render, TheTimeLimitAndSignalsStopAnAnalysis) {
  const QStringList arguments = {"--analyze", "--expr", "x^2147483647", "--expr", "x"};
  const TRun limited =
      RunProcess(QStringLiteral(GRAPH2D_RENDER_PATH), arguments + QStringList{"--time-limit", "1"},
                 QProcessEnvironment::systemEnvironment(), 30'000);
  EXPECT_EQ(limited.exitCode, 2) << "the Draw's fault";
  EXPECT_EQ(limited.err,
            "Floating point overflow.\n"
            "graph2d-render: The time limit of 1 s was reached; 1 Draw not made.\n");
  EXPECT_NE(limited.out.find("\ncancelled\t"), std::string::npos) << limited.out;

  QProcess process;
  process.start(QStringLiteral(GRAPH2D_RENDER_PATH), arguments);
  ASSERT_TRUE(process.waitForStarted());
  while (process.state() == QProcess::Running &&
         !process.readAllStandardError().contains("overflow")) {
    process.waitForReadyRead(1'000);  // the Draw's fault: the analysis follows
  }
  ::kill(static_cast<pid_t>(process.processId()), SIGTERM);
  ASSERT_TRUE(process.waitForFinished(60'000));
  EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(process.exitCode(), 143);
}

TEST(Render, AHugeTimeLimitNeverFires) {
  for (const char* limit :
       {"9300000000000000000", "1000000000", "100000000000000000000000000000"}) {
    SCOPED_TRACE(limit);
    const TRun run = RunRender({"--time-limit", limit, "--segments", "1", "--table"});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out, "-4 0.7568024953079282\n4 -0.7568024953079282\n\n");
  }
}

// Writes the picture named into the full disk: it fails as it is written,
// after the Draws, and the earlier picture stays.
void ExpectTheEarlierPictureKeptOn(const TFullDisk& disk, const QString& name) {
  const QString keep = disk.Path(name);
  const TRun run = RunRender({"--output", keep});
  EXPECT_EQ(run.exitCode, 74);
  EXPECT_EQ(run.err, "graph2d-render: Cannot write '" + keep.toStdString() +
                         "': No space left on device.\n");
  QFile file(keep);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_EQ(file.readAll(), kEarlierPicture);
}

TEST(Render, AFullDiskKeepsTheEarlierPicture) {
  // The picture fails as it is written, after the Draws, in every format.
  for (const char* name : {"keep.png", "keep.svg", "keep.pdf", "keep.tex"}) {
    SCOPED_TRACE(name);
    const TFullDisk disk({{QString::fromLatin1(name), kEarlierPicture}});
    if (!disk.Mounted()) GTEST_SKIP() << "cannot mount a small file system here";
    ExpectTheEarlierPictureKeptOn(disk, QString::fromLatin1(name));
    EXPECT_EQ(QDir(disk.Folder()).entryList(QDir::Files | QDir::Hidden, QDir::Name),
              (QStringList{"filler", QString::fromLatin1(name)}))
        << "no temporary file left";
  }
}

// No free inode: nothing new can be made although bytes are left. The
// picture is refused as it is written, like a full disk, not as bad usage.
TEST(Render, AFullDiskOfInodesIsAWriteFailureToo) {
  const TFullDisk disk({{QStringLiteral("keep.png"), kEarlierPicture}}, TFullDisk::TFill::Inodes);
  if (!disk.Mounted()) GTEST_SKIP() << "cannot mount a small file system here";
  ExpectTheEarlierPictureKeptOn(disk, QStringLiteral("keep.png"));
}

TEST_F(RenderFixture, AnOutputThatIsNoFileIsWrittenDirectly) {
  // /dev/stdout leads to the pipe that this test reads, so the picture arrives as the run's
  // standard output, beginning with the PNG signature.
  const TRun run = RunRender({"--output", "/dev/stdout"});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.out.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
}

// A value given with --set draws what the number in the letter's place
// draws: the same picture, standard error and exit status, also when the
// value is tiny, negative or makes the Draw fault.
TEST_F(RenderFixture, ASetLetterDrawsAsTheNumberInItsPlace) {
  struct TCase {
    const char* set;
    std::string withLetter, withNumber;
  };
  // 1e-300 is spelled out as "0.", 299 zeros and a 1, and 1e308 as a 1 with 308 zeros. t/t must
  // still be 1 for so small a value, and k*k exceeds the largest double, so both spellings must
  // end in the same way.
  const TCase cases[] = {
      {"k=2", "sin(k*x)", "sin(2*x)"},
      {"n=-3.5", "x*x/4+n", "x*x/4+(-3.5)"},
      {"t=1e-300", "t/t*x",
       "(0." + std::string(299, '0') + "1)/(0." + std::string(299, '0') + "1)*x"},
      {"k=1e308", "k*k*x", "(1" + std::string(308, '0') + ")*(1" + std::string(308, '0') + ")*x"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.set);
    const QString a = Path("letter.png"), b = Path("number.png");
    const TRun letter =
        RunRender({"--set", c.set, "--expr", QString::fromStdString(c.withLetter), "--output", a});
    const TRun number = RunRender({"--expr", QString::fromStdString(c.withNumber), "--output", b});
    EXPECT_EQ(letter.exitCode, number.exitCode);
    EXPECT_EQ(letter.err, number.err);
    QFile first(a), second(b);
    ASSERT_TRUE(first.open(QIODevice::ReadOnly));
    ASSERT_TRUE(second.open(QIODevice::ReadOnly));
    // The files must agree byte for byte. Comparing inside EXPECT_TRUE keeps a failure from
    // printing the contents of both pictures.
    EXPECT_TRUE(first.readAll() == second.readAll());
  }
}

// With --session the values replace the file's as the window's steps do:
// the page is replayed with them, and --save-session keeps them.
TEST_F(RenderFixture, SetAfterASessionReplaysItsPageAndIsSaved) {
  Press(*Control_Panel, "sin(k*x)");
  const std::string session = Path("page.graph2d").toStdString();
  ASSERT_EQ(WriteSessionFile(session, CurrentSession(Control_Panel->Page())), "");
  const QString png = Path("page.png");
  const QString saved = Path("saved.graph2d");
  const TRun run = RunRender({"--session", QString::fromStdString(session), "--set", "k=2",
                              "--output", png, "--save-session", saved});
  ASSERT_EQ(run.exitCode, 0) << run.err;

  SetParameter(Control_Panel->Page(), 'k', "2");
  ExpectPngIsThePlane(png);
  auto read = ReadSessionFile(saved.toStdString());
  ASSERT_TRUE(std::holds_alternative<TSession>(read));
  const TSession& written = std::get<TSession>(read);
  EXPECT_EQ(written.Parameters[0], "2");
  ASSERT_FALSE(written.Steps.empty());
  EXPECT_EQ(written.Steps.back().Kind, TStep::TKind::Set);
}

}  // namespace
