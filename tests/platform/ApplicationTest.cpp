// The application object: the fault guard around handlers, the main window
// rule, and closing forms.
#include <gtest/gtest.h>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QTimer>

#include "Application.h"
#include "FaultGuard.h"
#include "Forms.h"
#include "Numeric.h"
#include "RecordingDialogs.h"

namespace {

TEST(FaultGuard, AFaultEndsTheHandlerAndShowsTheFaultBox) {
  // Collects the text and title of each fault box, so the test can read what would have been
  // shown.
  TRecordingDialogs dialogs;
  const struct {
    TFaultKind kind;
    const char* shown;
  } cases[] = {
      {TFaultKind::Overflow, "Floating point overflow."},
      {TFaultKind::ZeroDivide, "Floating point division by zero."},
      {TFaultKind::InvalidOperation, "Invalid floating point operation."},
  };
  for (const auto& c : cases) {
    bool after = false;
    InvokeHandler([&] {
      RaiseFault(c.kind);
      // Runs only if RaiseFault returns, so the flag tells whether the handler was really
      // abandoned.
      after = true;
    });
    EXPECT_FALSE(after) << "the handler goes on after its fault";
    // Fatal on purpose: back() on an empty vector is undefined.
    ASSERT_FALSE(dialogs.faults.empty());
    EXPECT_EQ(dialogs.faults.back(), c.shown);
    EXPECT_EQ(dialogs.faultTitles.back(), Application->Title());
  }
  // The next handler runs normally.
  bool ran = false;
  InvokeHandler([&] { ran = true; });
  EXPECT_TRUE(ran);
  // One box for each of the three faults, and none for the handler that ran cleanly.
  EXPECT_EQ(dialogs.faults.size(), 3u);
}

// Qt does not support exceptions thrown through its signal delivery, so the fault has to be caught
// before it leaves the click handler.
TEST(FaultGuard, AButtonClickThatFaultsIsReportedNotThrown) {
  TRecordingDialogs dialogs;
  TForm form;
  TButton button(&form, "Go");
  button.OnClick = [] { StoreReal(1e400L); };
  button.click();
  EXPECT_EQ(dialogs.faults, std::vector<std::string>{"Floating point overflow."});
}

class PlainForm : public TForm {};
// Creates a second form from inside its own OnCreate, so the inner form is complete while the
// outer one is still being created.
class CreatingForm : public TForm {
 public:
  CreatingForm() {
    OnCreate = [this] { Application->CreateForm(inner); };
  }
  PlainForm* inner = nullptr;
};

TEST(ApplicationForms, TheFirstFormToCompleteIsTheMainWindowAndClosingItEndsTheLoop) {
  TApplication application("test");
  CreatingForm* outer = nullptr;
  application.CreateForm(outer);
  ASSERT_NE(outer->inner, nullptr);
  // The outer form was requested first, but the inner one finished first, and completion is what
  // counts.
  EXPECT_EQ(application.MainForm(), outer->inner);
  EXPECT_TRUE(outer->isVisible());

  // Closing another form only hides it.
  outer->close();
  EXPECT_FALSE(outer->isVisible());
  EXPECT_FALSE(application.Terminated());

  // Closing the main window ends the message loop.
  QTimer::singleShot(0, outer->inner, [&] { outer->inner->close(); });
  // If closing the main window failed to end the loop, Run would return 99 and fail the check
  // below instead of hanging.
  QTimer::singleShot(5000, [] { QCoreApplication::exit(99); });  // safety net
  EXPECT_EQ(application.Run(), 0);
  EXPECT_TRUE(application.Terminated());
}

// The replies are used up in order, the empty one standing for Cancel. The second call is offered
// 0 again, which shows that the cancelled one left the colour alone.
TEST(Dialogs, ColorDialogKeepsItsColourOnCancel) {
  TRecordingDialogs dialogs;
  TColorDialog dialog;
  dialogs.colorReplies = {std::nullopt, TColor{255}};
  EXPECT_FALSE(dialog.Execute());
  EXPECT_EQ(dialog.Color, 0u);
  EXPECT_TRUE(dialog.Execute());
  EXPECT_EQ(dialog.Color, 255u);
  EXPECT_EQ(dialogs.colorsOffered, (std::vector<TColor>{0, 0}));
}

}  // namespace
