// The session format's versions: a session is written as the lowest
// version that holds it, so a page without proved Draws, implicit curves or
// the standard notation keeps the bytes it always had; what version 3 adds
// reads back exactly; a member of the wrong kind is refused by its name;
// and an older version's file never takes a member it did not know.
#include <gtest/gtest.h>

#include <QByteArray>

#include <functional>
#include <string>
#include <variant>
#include <vector>

#include "PageFixture.h"
#include "Session.h"
#include "WrittenSize.h"

namespace {

// A session of one step (after a plain Draw, for a change that names it).
TSession OneDraw(const std::function<void(TStep&)>& change) {
  TStep step;
  step.Settings = Curve("sin(x)");
  change(step);
  TSession session;
  session.Panel = Curve("x");
  if (NamesADraw(step.Kind)) {
    TStep plain;
    plain.Settings = Curve("x");
    session.Steps.push_back(plain);
  }
  session.Steps.push_back(step);
  session.Position = session.Steps.size();
  return session;
}

int VersionOf(const QByteArray& json) {
  const auto at = json.indexOf("\"version\": ");
  return at < 0 ? -1 : json.mid(at + 11, 1).toInt();
}

struct TVersionCase {
  const char* name;
  std::function<void(TStep&)> change;
  int version;
};

class SessionVersion : public testing::TestWithParam<TVersionCase> {};

// Written as the version it needs, and read back exactly as it was.
TEST_P(SessionVersion, IsTheLowestThatHoldsTheDrawAndReadsBackExactly) {
  const TSession session = OneDraw(GetParam().change);
  const QByteArray json = SessionJson(session);
  EXPECT_EQ(VersionOf(json), GetParam().version);
  EXPECT_EQ(NeedsVersion(TSessionParts::Of(session)), GetParam().version);
  auto read = ParseSession(json);
  ASSERT_TRUE(std::holds_alternative<TSession>(read)) << json.toStdString();
  const TSession& back = std::get<TSession>(read);
  ASSERT_EQ(back.Steps.size(), session.Steps.size());
  EXPECT_EQ(back.Steps.back().Settings, session.Steps.back().Settings);
  EXPECT_EQ(back.Steps.back().ProofLimit, session.Steps.back().ProofLimit);
  EXPECT_EQ(back.Steps.back().SampleLimit, session.Steps.back().SampleLimit);
  EXPECT_EQ(SessionJson(back), json);
}

INSTANTIATE_TEST_SUITE_P(
    Members, SessionVersion,
    testing::Values(
        TVersionCase{"Sampled", [](TStep&) {}, 1},
        TVersionCase{"Polar", [](TStep& s) { s.Settings.Kind = TCurveKind::Polar; }, 2},
        TVersionCase{"Proved", [](TStep& s) { s.Settings.Method = TDrawMethod::Proved; }, 3},
        TVersionCase{"StoppedProof",
                     [](TStep& s) {
                       s.Settings.Method = TDrawMethod::Proved;
                       s.ProofLimit = 0;
                       s.SampleLimit = 801;
                     },
                     3},
        TVersionCase{"Implicit",
                     [](TStep& s) {
                       s.Settings.Kind = TCurveKind::Implicit;
                       s.Settings.Expression = "x^2+y^2<9";
                     },
                     3},
        TVersionCase{"StandardNotation",
                     [](TStep& s) { s.Settings.Notation = TNotation::Standard; }, 3},
        TVersionCase{"Definitions",
                     [](TStep& s) {
                       s.Settings.Notation = TNotation::Standard;
                       s.Settings.Definitions = {"f(x) = x^2 - 1", "a = 2", "\"\\\x01\xC3\xA9"};
                     },
                     3},
        TVersionCase{"Degrees", [](TStep& s) { s.Settings.Degrees = true; }, 3},
        // A Use keeps the panel's settings before it, which may be proved.
        TVersionCase{"AUseOfAProvedPanel",
                     [](TStep& s) {
                       s.Kind = TStep::TKind::Use;
                       s.Settings.Method = TDrawMethod::Proved;
                     },
                     3}),
    [](const testing::TestParamInfo<TVersionCase>& c) { return std::string(c.param.name); });

TEST(SessionVersionPanel, APanelSetToProveMakesTheFileVersion3) {
  TSession session = OneDraw([](TStep&) {});
  session.Panel.Method = TDrawMethod::Proved;
  EXPECT_EQ(VersionOf(SessionJson(session)), 3);
  auto read = ParseSession(SessionJson(session));
  ASSERT_TRUE(std::holds_alternative<TSession>(read));
  EXPECT_EQ(std::get<TSession>(read).Panel, session.Panel);
}

// ---------------------------------------------------------- refusals

QByteArray FileWith(const char* members, const char* version = "3") {
  return QByteArray("{\"format\": \"graph2d-session\", \"version\": ") + version +
         ", \"position\": 1, \"panel\": {\"expression\": \"x\", \"xFrom\": \"-4\", \"xTo\": "
         "\"4\", \"yFrom\": \"-8\", \"yTo\": \"8\", \"segments\": \"800\", \"showAxes\": true, "
         "\"color\": [0, 0, 200]}, \"steps\": [{\"kind\": \"draw\", \"expression\": \"x\", "
         "\"xFrom\": \"-4\", \"xTo\": \"4\", \"yFrom\": \"-8\", \"yTo\": \"8\", \"segments\": "
         "\"800\", \"showAxes\": true, \"color\": [0, 0, 200]" +
         members + "}]}";
}

struct TRefusalCase {
  const char* members;
  TSessionError::TKind kind;
  const char* field;
};

class SessionMemberRefused : public testing::TestWithParam<TRefusalCase> {};

TEST_P(SessionMemberRefused, ByItsName) {
  const auto read = ParseSession(FileWith(GetParam().members));
  ASSERT_TRUE(std::holds_alternative<TSessionError>(read)) << GetParam().members;
  const TSessionError& error = std::get<TSessionError>(read);
  EXPECT_EQ(error.Kind, GetParam().kind);
  EXPECT_EQ(error.Field, GetParam().field);
}

INSTANTIATE_TEST_SUITE_P(
    Members, SessionMemberRefused,
    testing::Values(
        TRefusalCase{", \"method\": \"guessed\"", TSessionError::TKind::BadValue,
                     "steps[0].method"},
        TRefusalCase{", \"method\": true", TSessionError::TKind::WrongType, "steps[0].method"},
        TRefusalCase{", \"notation\": \"Standard\"", TSessionError::TKind::BadValue,
                     "steps[0].notation"},
        TRefusalCase{", \"notation\": 2", TSessionError::TKind::WrongType, "steps[0].notation"},
        TRefusalCase{", \"definitions\": \"a = 2\"", TSessionError::TKind::WrongType,
                     "steps[0].definitions"},
        TRefusalCase{", \"definitions\": [\"a = 2\", 3]", TSessionError::TKind::WrongType,
                     "steps[0].definitions[1]"},
        TRefusalCase{", \"degrees\": \"yes\"", TSessionError::TKind::WrongType, "steps[0].degrees"},
        TRefusalCase{", \"curve\": \"spiral\"", TSessionError::TKind::BadValue, "steps[0].curve"},
        TRefusalCase{", \"proofLimit\": -1", TSessionError::TKind::BadValue, "steps[0].proofLimit"},
        TRefusalCase{", \"proofLimit\": 2.5", TSessionError::TKind::WrongType,
                     "steps[0].proofLimit"}),
    [](const testing::TestParamInfo<TRefusalCase>& c) { return "Case" + std::to_string(c.index); });

// An older version's file is read as that version was: what version 3
// added is an unknown member there, ignored, and an implicit curve an
// unknown kind.
TEST(SessionVersionOlder, IgnoresWhatVersion3AddedAndRefusesAnImplicitCurve) {
  const auto read = ParseSession(FileWith(
      ", \"method\": \"proved\", \"notation\": \"standard\", \"degrees\": 7, \"proofLimit\": 0",
      "2"));
  ASSERT_TRUE(std::holds_alternative<TSession>(read));
  const TStep& step = std::get<TSession>(read).Steps.at(0);
  EXPECT_EQ(step.Settings, Curve("x"));
  EXPECT_EQ(step.ProofLimit, -1);
  const auto implicit = ParseSession(FileWith(", \"curve\": \"implicit\"", "2"));
  ASSERT_TRUE(std::holds_alternative<TSessionError>(implicit));
  EXPECT_EQ(std::get<TSessionError>(implicit).Field, "steps[0].curve");
}

// The bound the history keeps its steps within holds for every new text: a
// definition of control characters is written six bytes a byte.
TEST(SessionVersionBounds, AStepsWrittenSizeStaysWithinItsBound) {
  const std::string escaped(300, '\x01');
  // Long definitions; and every member written at its longest around empty
  // texts, where the frame is all there is.
  TStep defined;
  defined.Settings = Curve("x");
  defined.Settings.Notation = TNotation::Standard;
  defined.Settings.Definitions.assign(200, escaped);
  defined.Settings.Definitions.push_back("");
  TStep framed;
  framed.Settings = TDrawSettings{};
  framed.Settings.Kind = TCurveKind::Parametric;
  framed.Settings.WhereDefined = true;
  framed.Settings.Method = TDrawMethod::Proved;
  framed.Settings.Notation = TNotation::Standard;
  framed.Settings.Degrees = true;
  framed.Settings.Definitions = {""};
  framed.Settings.Color = RGBColor(255, 255, 255);
  framed.SampleLimit = 801;
  framed.ProofLimit = std::int64_t{1} << 53;
  framed.Target = 9999;
  for (const TStep& base : {defined, framed}) {
    for (const TStep::TKind kind : {TStep::TKind::Draw, TStep::TKind::Use}) {
      TStep step = base;
      step.Kind = kind;
      TSession session;
      if (kind == TStep::TKind::Use) {
        // A Use names a Draw before it.
        TStep draw;
        draw.Settings = Curve("x");
        session.Steps.assign(10000, draw);
        step.Target = 9998;
        session.Steps.back() = step;
      } else {
        session.Steps = {step};
      }
      TSession alone = session;
      alone.Steps.pop_back();
      const auto stepBytes =
          static_cast<std::size_t>(SessionJson(session).size() - SessionJson(alone).size());
      EXPECT_LE(stepBytes, WrittenSizeBound(step)) << static_cast<int>(kind);
    }
  }
}

}  // namespace
