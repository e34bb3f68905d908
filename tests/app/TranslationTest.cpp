// The windows in the user's language: under a Czech locale every text the
// program adds is Czech, under any other English; what the panel was
// designed with, the engine's messages and the fault texts stay as they are
// in both.
#include <gtest/gtest.h>
#include <QAbstractButton>
#include <QAction>
#include <QLocale>
#include <QMenuBar>

#include <string>
#include <vector>

#include "Application.h"
#include "ControlPanel.h"
#include "Draw2D.h"
#include "HistoryControls.h"
#include "HistoryEdits.h"
#include "PlotView.h"
#include "RecordingDialogs.h"
#include "Standard.h"
#include "StandardText.h"
#include "Translations.h"
#include "Windows.h"

namespace {

// The windows as the program makes them once the translation for the locale
// is installed (QLocale's default too, as the system's would be); English
// again afterwards, whatever the test found.
class InLocale {
 public:
  explicit InLocale(const QLocale& locale) : translated(InstallTranslations(locale)) {
    QLocale::setDefault(locale);
    CreateWindows(app);
  }
  ~InLocale() {
    app.DestroyForms();
    Control_Panel = nullptr;
    Draw2D = nullptr;
    QLocale::setDefault(QLocale::c());
    InstallTranslations(QLocale::c());
  }
  InLocale(const InLocale&) = delete;
  InLocale& operator=(const InLocale&) = delete;

  const bool translated;
  TRecordingDialogs dialogs;
  TApplication app{"graph2d"};
};

std::vector<std::string> MenuTitles() {
  std::vector<std::string> titles;
  for (const QAction* action : Draw2D->MenuBar->actions()) {
    titles.push_back(action->text().toStdString());
  }
  return titles;
}

void Draw(const char* expression) {
  Control_Panel->ExpressionBox->SetText(expression);
  Control_Panel->DrawButton->click();
}

// What the design fixed, the engine's messages and the fault texts: the
// same in every language.
void ExpectTheFixedTexts(TRecordingDialogs& dialogs) {
  EXPECT_EQ(Control_Panel->Caption(), "y=f(x) control panel");
  EXPECT_EQ(Draw2D->Caption(), "Function y=f(x)");
  for (const auto& [button, caption] : std::vector<std::pair<QAbstractButton*, const char*>>{
           {Control_Panel->DrawButton, "Draw"},
           {Control_Panel->ExitButton, "Exit"},
           {Control_Panel->ClearButton, "Clear"},
           {Control_Panel->CurveColorButton, "Curve Color"},
           {Control_Panel->ShowAxesBox, "Show Axes"}}) {
    EXPECT_EQ(button->text().toStdString(), caption);
  }
  EXPECT_EQ(Control_Panel->SegmentsLabel->text().toStdString(), "Number of Segments");
  Draw("1/0");
  Draw("sin(x");
  Draw("exp(710)");
  EXPECT_EQ(dialogs.errors, (std::vector<std::string>{"Dělení nulou", "Chybny vyraz"}));
  EXPECT_EQ(dialogs.faults, std::vector<std::string>{"Floating point overflow."});
  dialogs.errors.clear();
  dialogs.faults.clear();
}

TEST(Translation, UnderACzechLocaleTheProgramsOwnTextsAreCzech) {
  InLocale czech(QLocale(QLocale::Czech, QLocale::CzechRepublic));
  ASSERT_TRUE(czech.translated) << "the Czech translation is built into the program";
  EXPECT_EQ(MenuTitles(),
            (std::vector<std::string>{"&Soubor", "Úpr&avy", "&Zobrazení", "&Křivky", "&Nápověda"}));
  THistoryControls& history = HistoryControlsOf(*Control_Panel);
  EXPECT_EQ(history.Undo->text().toStdString(), "Zpět");
  EXPECT_EQ(history.Open->text().toStdString(), "Otevřít relaci…");
  EXPECT_EQ(Control_Panel->WhereDefinedAction->text().toStdString(), "Kreslit, kde je definováno");
  EXPECT_EQ(Control_Panel->ClearButton->toolTip().toStdString(),
            "Vybílí rovinu; nastavení zůstane.");
  ExpectTheFixedTexts(czech.dialogs);

  // A box of the program's own: the file named byte for byte, the reason in
  // Czech.
  EXPECT_FALSE(history.OpenSessionFile("/nonexistent/čtvrtek.graph2d"));
  ASSERT_EQ(czech.dialogs.errors.size(), 1u);
  EXPECT_EQ(czech.dialogs.errors[0].rfind(
                "Soubor „/nonexistent/čtvrtek.graph2d“ nelze otevřít: nelze jej přečíst (", 0),
            0u)
      << czech.dialogs.errors[0];
  // Czech counts one, two to four, and five or more with different forms.
  const struct {
    int ended;
    const char* words;
  } counts[] = {{1, "1 kreslení skončilo "},
                {2, "2 kreslení skončila "},
                {4, "4 kreslení skončila "},
                {5, "5 kreslení skončilo "},
                {22, "22 kreslení skončilo "}};
  for (const auto& c : counts) {
    EXPECT_NE(ReplaySummary(c.ended).find(c.words), std::string::npos)
        << c.ended << ": " << ReplaySummary(c.ended);
  }

  // Numbers keep "." as the decimal point: three zooms about the centre of
  // -4 .. 4 write -0.5 .. 0.5, not the Czech -0,5.
  Draw("sin(x)");
  TPlotView& view = *PlotViewOf(*Draw2D);
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(view.ZoomCentre(1));
  EXPECT_EQ(Control_Panel->XFromEdit->Text(), "-0.5");
  EXPECT_EQ(Control_Panel->YToEdit->Text(), "1");
}

TEST(Translation, UnderAnyOtherLocaleTheyAreEnglish) {
  for (const QLocale& locale : {QLocale(QLocale::English, QLocale::UnitedStates),
                                QLocale(QLocale::German, QLocale::Germany), QLocale::c()}) {
    InLocale other(locale);
    EXPECT_FALSE(other.translated) << locale.name().toStdString();
    EXPECT_EQ(MenuTitles(),
              (std::vector<std::string>{"&File", "&Edit", "&View", "&Curves", "&Help"}));
    EXPECT_EQ(HistoryControlsOf(*Control_Panel).Open->text().toStdString(), "Open Session…");
    ExpectTheFixedTexts(other.dialogs);
  }
  EXPECT_EQ(ReplaySummary(3),
            "3 Draws of the replay ended with a message or a fault; the curve list shows their "
            "outcomes (Ctrl+L).");
}

// The standard notation's messages come from the engine in English and are
// shown translated, their words, places and numbers as they are; one about a
// definition is wrapped in a translated "In the definition of".
TEST(Translation, TheStandardNotationsMessages) {
  const TStandardMessage unknown = CompileStandard("sinx").Error;
  const TStandardMessage inDefinition = CompileStandard("f(x)", {"f(x) = x +"}).Error;
  const TStandardProgram logarithm = CompileStandard("ln x");
  std::string error;
  TRefusalSite site;
  const double x = -1;
  const double zero = 0;
  const TVariables vars{&zero, &zero, &zero, &zero, &zero, &x, &zero, &zero};
  EvaluatePostfix(logarithm.Program, error, vars, site);
  const TStandardMessage domain = DescribeRefusal(logarithm, error, site, x);
  {
    InLocale czech(QLocale(QLocale::Czech, QLocale::CzechRepublic));
    EXPECT_EQ(StandardMessageText(unknown).toStdString(),
              "Neznámé slovo „sinx“ na pozici 1–4: napište sin x nebo sin(x)");
    EXPECT_EQ(StandardMessageText(inDefinition).toStdString(),
              "V definici f: Za „+“ na pozici 10 něco chybí");
    EXPECT_EQ(StandardMessageText(domain).toStdString(),
              "Funkce ln je definována jen pro x > 0 (x = -1)");
  }
  InLocale english(QLocale::c());
  EXPECT_EQ(StandardMessageText(unknown).toStdString(), EnglishText(unknown));
  EXPECT_EQ(StandardMessageText(inDefinition).toStdString(),
            "In the definition of f: Something is missing after ‘+’ at 10");
  EXPECT_EQ(StandardMessageText(domain).toStdString(), "ln is defined for x > 0 only (x = -1)");
  EXPECT_EQ(StandardMessageText(TStandardMessage{}).toStdString(), "");
}

}  // namespace
