#include "ControlPanel.h"

#include <QAction>
#include <QCoreApplication>

#include <algorithm>
#include <optional>
#include <vector>

#include "Application.h"
#include "Draw2D.h"
#include "History.h"
#include "NumberHint.h"
#include "ProgressWatch.h"
#include "Sampler.h"

TControl_Panel* Control_Panel = nullptr;
std::string ExpressionText;

namespace {

// Form font and large font of the panel, characters 10 and 15 pixels high.
constexpr int kFormFont = -10;
constexpr int kLargeFont = -15;

}  // namespace

std::string CancelledMessage(std::int32_t samples) {
  const std::string n = IntToText(samples);
  std::string text = "Kreslení přerušeno: ";
  if (samples == 0) return text + "nevykreslen žádný bod";
  if (samples == 1) return text + "vykreslen jen první bod";
  if (samples >= 2 && samples <= 4) return text + "vykresleny první " + n + " body";
  return text + "vykresleno prvních " + n + " bodů";
}

std::string ReplayStoppedMessage(std::int32_t samples) {
  return QCoreApplication::translate("TControl_Panel", "Replay stopped here (samples drawn: %1)")
      .arg(samples)
      .toStdString();
}

std::string SkippedMessage(std::int32_t skipped, const std::string& reason) {
  return QCoreApplication::translate("TControl_Panel", "%n sample(s) skipped where undefined: %1",
                                     nullptr, skipped)
      .arg(QString::fromStdString(reason))
      .toStdString();
}

std::string NotDrawnMessage() {
  return QCoreApplication::translate("TControl_Panel",
                                     "Not drawn: the replay was stopped before it")
      .toStdString();
}

TControl_Panel::TControl_Panel()
    : DrawButton(new TButton(this, "Draw")),
      ExitButton(new TButton(this, "Exit")),
      ScaleLabel(new TStaticText(this, "Scale")),
      XFromEdit(new TEdit(this, "-4")),
      XToEdit(new TEdit(this, "4")),
      YFromEdit(new TEdit(this, "-8")),
      YToEdit(new TEdit(this, "8")),
      XLabel(new TStaticText(this, "x")),
      YLabel(new TStaticText(this, "y")),
      ShowAxesBox(new TCheckBox(this, "Show Axes", true)),
      ExpressionLabel(new TStaticText(this, "f(x)=")),
      SegmentsEdit(new TEdit(this, "800")),
      SegmentsLabel(new TStaticText(this, "Number of Segments")),
      ClearButton(new TButton(this, "Clear")),
      CurveColorButton(new TButton(this, "Curve Color")),
      ColorIndicator(new TImage(this)),
      CurveColorDialog(&colorDialog_),
      ExpressionBox(new TComboBox(this, {"sin(x)", "((x*x+abs(x)-6)/(x*x+abs(x)+2)-sqrt(16-x*x))",
                                         "((x*x+abs(x)-6)/(x*x+abs(x)+2)+sqrt(16-x*x))"})),
      WhereDefinedAction(
          new QAction(QCoreApplication::translate("TControl_Panel", "Draw Where Defined"), this)),
      history_(std::make_unique<THistory>()) {
  WhereDefinedAction->setCheckable(true);
  WhereDefinedAction->setToolTip(QCoreApplication::translate(
      "TControl_Panel",
      "Skip the samples where f(x) is undefined or faults, breaking the curve there, instead "
      "of ending the Draw at the first one."));
  SetCaption("y=f(x) control panel");
  // The stored outer size is 327 x 283; this is its client area.
  SetClientSize(319, 256);
  move(172, 107);

  Place(DrawButton, 7, 7, 65, 26);
  Place(ExitButton, 189, 7, 59, 26);
  Place(ScaleLabel, 33, 85, 39, 20);
  Place(XFromEdit, 33, 111, 39, 21);
  Place(XToEdit, 85, 111, 39, 21);
  Place(YFromEdit, 156, 110, 40, 21);
  Place(YToEdit, 208, 110, 40, 21);
  Place(XLabel, 20, 111, 10, 20);
  Place(YLabel, 143, 110, 11, 20);
  Place(ShowAxesBox, 33, 224, 112, 20);
  Place(ExpressionLabel, 13, 52, 28, 20);
  Place(SegmentsEdit, 208, 143, 40, 21);
  Place(SegmentsLabel, 52, 143, 130, 20);
  Place(ClearButton, 88, 8, 75, 25);
  Place(CurveColorButton, 32, 176, 89, 25);
  Place(ExpressionBox, 44, 44, 189, 24);
  Place(ColorIndicator, 128, 176, 97, 25);

  for (QWidget* large :
       std::initializer_list<QWidget*>{ScaleLabel, XLabel, YLabel, ShowAxesBox, ExpressionLabel,
                                       SegmentsLabel, ExpressionBox}) {
    large->setFont(StoredFont(kLargeFont));
  }
  for (QWidget* normal :
       std::initializer_list<QWidget*>{DrawButton, ExitButton, XFromEdit, XToEdit, YFromEdit,
                                       YToEdit, SegmentsEdit, ClearButton, CurveColorButton}) {
    normal->setFont(StoredFont(kFormFont));
  }
  for (QLabel* text : {static_cast<QLabel*>(ScaleLabel), static_cast<QLabel*>(XLabel),
                       static_cast<QLabel*>(YLabel), static_cast<QLabel*>(ExpressionLabel),
                       static_cast<QLabel*>(SegmentsLabel)}) {
    FitCaption(text, text->text());
  }
  FitCaption(ShowAxesBox, ShowAxesBox->text());
  // Static texts hold places in the tab order but never take the focus.
  SetTabOrder({DrawButton, ExitButton, XFromEdit, XToEdit, YFromEdit, YToEdit, ShowAxesBox,
               SegmentsEdit, ClearButton, CurveColorButton, ExpressionBox});
  ColorIndicator->setFocusPolicy(Qt::NoFocus);

  DrawButton->OnClick = [this] { DrawCurve(); };
  ExitButton->OnClick = [this] { Finish(); };
  ClearButton->OnClick = [this] { Clear(); };
  CurveColorButton->OnClick = [this] { ColorChange(); };
  ColorIndicator->OnClick = [this] { ColorChange(); };
  OnCreate = [this] { SetDraw2D(); };

  DescribeControls();
  // The plot window's shortcuts (Save Image, Copy Image...) work from here
  // too.
  JoinSharedActions();

  // Enter in the expression or in an edit box presses Draw, as in any panel
  // with a default button.
  for (QLineEdit* edit : {static_cast<QLineEdit*>(XFromEdit), static_cast<QLineEdit*>(XToEdit),
                          static_cast<QLineEdit*>(YFromEdit), static_cast<QLineEdit*>(YToEdit),
                          static_cast<QLineEdit*>(SegmentsEdit), ExpressionBox->lineEdit()}) {
    QObject::connect(edit, &QLineEdit::returnPressed, DrawButton, &QPushButton::click);
  }
}

void TControl_Panel::DescribeControls() {
  // The tooltips are the program's own words, in the user's language; the
  // captions they describe stay as the panel was designed.
  const auto Tr = [](const char* text) {
    return QCoreApplication::translate("TControl_Panel", text);
  };
  DrawButton->setToolTip(
      Tr(QT_TRANSLATE_NOOP("TControl_Panel",
                           "Draw the curve of f(x) over the x range in the curve colour; curves "
                           "accumulate. Enter in any box does the same.")) +
      QStringLiteral(" ") +
      Tr(QT_TRANSLATE_NOOP("TControl_Panel",
                           "A Draw ends at the first sample where f(x) is undefined; with "
                           "Draw Where Defined (the plot window's menu) it skips such "
                           "samples and goes on.")));
  ExitButton->setToolTip(Tr(QT_TRANSLATE_NOOP("TControl_Panel", "End the program.")));
  ClearButton->setToolTip(
      Tr(QT_TRANSLATE_NOOP("TControl_Panel", "Whiten the plane; the settings stay.")));
  CurveColorButton->setToolTip(
      Tr(QT_TRANSLATE_NOOP("TControl_Panel", "Choose the colour of the next curves.")));
  ColorIndicator->setToolTip(Tr(QT_TRANSLATE_NOOP(
      "TControl_Panel", "The colour of the next curves; click to choose another.")));
  ShowAxesBox->setToolTip(Tr(QT_TRANSLATE_NOOP(
      "TControl_Panel", "Draw the x and y axes, in red with numbered ticks, before each curve.")));
  ExpressionBox->SetDescription(
      Tr(QT_TRANSLATE_NOOP("TControl_Panel",
                           "f(x): numbers (2.5 or 2,5), x, pi, + - * / ^, brackets and sin cos "
                           "tan exp ln sqrt sqr abs arctan arcsin arccos fa; pick a prepared "
                           "expression from the list."))
          .toStdString());
  const QString howRead =
      QStringLiteral(" ") +
      Tr(QT_TRANSLATE_NOOP("TControl_Panel",
                           "Read as a number: blanks in front, a sign, digits, a decimal point "
                           "\u201c.\u201d and an exponent (1.5e-3); nothing may follow it."));
  const auto describe = [&howRead, &Tr](TEdit* box, const char* what, const char* more = nullptr) {
    QString description = Tr(what) + howRead;
    if (more != nullptr) description += QStringLiteral(" ") + Tr(more);
    box->SetDescription(description.toStdString());
  };
  describe(XFromEdit, QT_TRANSLATE_NOOP("TControl_Panel", "x from: the left end of the plane."));
  describe(XToEdit, QT_TRANSLATE_NOOP("TControl_Panel", "x to: the right end of the plane."));
  describe(YFromEdit, QT_TRANSLATE_NOOP("TControl_Panel", "y from: the bottom of the plane."));
  describe(YToEdit, QT_TRANSLATE_NOOP("TControl_Panel", "y to: the top of the plane."));
  describe(SegmentsEdit,
           QT_TRANSLATE_NOOP("TControl_Panel",
                             "Number of segments: how many straight segments join the samples "
                             "(at most 800)."),
           QT_TRANSLATE_NOOP("TControl_Panel", "Its fraction is dropped."));
  // A text that Draw would read as another value (or stop at), and values
  // that make Draw fail, stop early or mirror the plane, are flagged as soon
  // as they are typed; what Draw reads is not changed. A box's hint depends
  // on the others' values, so every box is looked at again on each change.
  for (TEdit* box : {XFromEdit, XToEdit, YFromEdit, YToEdit, SegmentsEdit}) {
    QObject::connect(box, &QLineEdit::textChanged, box, [this] { ShowHints(); });
  }
  ShowHints();
}

void TControl_Panel::ShowHints() {
  const TDrawHints together = DrawHints(XFromEdit->Text(), XToEdit->Text(), YFromEdit->Text(),
                                        YToEdit->Text(), SegmentsEdit->Text());
  const auto show = [](TEdit* box, TNumberBox kind, const std::string& withOthers) {
    std::string hint = NumberHint(box->Text(), kind);
    if (!hint.empty() && !withOthers.empty()) hint += ' ';
    box->SetWarning(hint + withOthers);
  };
  show(XFromEdit, TNumberBox::Range, together.XFrom);
  show(XToEdit, TNumberBox::Range, together.XTo);
  show(YFromEdit, TNumberBox::Range, together.YFrom);
  show(YToEdit, TNumberBox::Range, together.YTo);
  show(SegmentsEdit, TNumberBox::Segments, together.Segments);
}
TControl_Panel::~TControl_Panel() = default;

void TControl_Panel::SetDraw2D() {
  Application->CreateForm(Draw2D);
  Draw2D->SetPlaneSize(500, 500);
  Draw2D->FillPlane(255, 255, 255);
  Draw2D->SetCaption("Function y=f(x)");
  Draw2D->SetVisible(true);
  Draw2D->SetLeft(400);
  Draw2D->SetTop(40);
  Draw2D->CurveBlue = 200;
  Draw2D->CurveGreen = 0;
  Draw2D->CurveRed = 0;
  PaintSwatch(RGBColor(Draw2D->CurveRed, Draw2D->CurveGreen, Draw2D->CurveBlue));
}

void TControl_Panel::PaintSwatch(TColor color) {
  TCanvas& canvas = ColorIndicator->Canvas();
  canvas.Pen.Color = color;
  canvas.Brush.Color = color;
  canvas.Rectangle(0, 0, ColorIndicator->width(), ColorIndicator->height());
}

void TControl_Panel::Finish() {
  if (CanFinish && !CanFinish()) return;
  Draw2D->SetVisible(false);
  Application->Terminate();
}

void TControl_Panel::Clear() {
  Draw2D->FillPlane(255, 255, 255);
  Draw2D->Picture->Repaint();
  TStep step;
  step.Kind = TStep::TKind::Clear;
  history_->Add(std::move(step));
  HistoryChanged();
}

void TControl_Panel::HistoryChanged() {
  if (OnHistoryChange) OnHistoryChange();
}

TDrawSettings TControl_Panel::CurrentSettings() const {
  return {ExpressionBox->Text(),
          XFromEdit->Text(),
          XToEdit->Text(),
          YFromEdit->Text(),
          YToEdit->Text(),
          SegmentsEdit->Text(),
          ShowAxesBox->Checked(),
          RGBColor(Draw2D->CurveRed, Draw2D->CurveGreen, Draw2D->CurveBlue),
          WhereDefinedAction->isChecked()};
}

TDrawSettings TControl_Panel::CurrentSettings(TCurveKind kind) const {
  TDrawSettings settings = CurrentSettings();
  if (kind == TCurveKind::Function) return settings;
  settings.Kind = kind;
  settings.Expression.clear();
  settings.Segments.clear();
  if (ReadCurveTexts) ReadCurveTexts(settings);
  return settings;
}

void TControl_Panel::ApplySettings(const TDrawSettings& settings) {
  if (settings.Kind == TCurveKind::Function) {
    ExpressionBox->SetText(settings.Expression);
    SegmentsEdit->SetText(settings.Segments);
  } else if (ApplyCurveTexts) {
    ApplyCurveTexts(settings);
  }
  XFromEdit->SetText(settings.XFrom);
  XToEdit->SetText(settings.XTo);
  YFromEdit->SetText(settings.YFrom);
  YToEdit->SetText(settings.YTo);
  ShowAxesBox->SetChecked(settings.ShowAxes);
  WhereDefinedAction->setChecked(settings.WhereDefined);
  Draw2D->CurveRed = RedOf(settings.Color);
  Draw2D->CurveGreen = GreenOf(settings.Color);
  Draw2D->CurveBlue = BlueOf(settings.Color);
  // As if the colour had been confirmed in the dialog: a later Cancel
  // repaints the swatch with this colour, not an older one.
  CurveColorDialog->Color = settings.Color;
  PaintSwatch(settings.Color);
}

int TControl_Panel::ReplayPage(const std::optional<TViewRanges>& asked) {
  const std::optional<TViewRanges> view = asked ? asked : View;
  TDraw2D& plot = *Draw2D;
  plot.FillPlane(255, 255, 255);
  int ended = 0;
  // Whatever ends the replay, the panel is itself again afterwards: loud,
  // with its own curve colour and the outcome of its own last Draw.
  struct TRestore {
    TControl_Panel& panel;
    TDrawOutcome outcome;
    std::uint8_t red, green, blue;
    ~TRestore() {
      panel.quiet_ = false;
      Draw2D->CurveRed = red;
      Draw2D->CurveGreen = green;
      Draw2D->CurveBlue = blue;
      panel.LastOutcome = outcome;
    }
  } restore{*this, LastOutcome, plot.CurveRed, plot.CurveGreen, plot.CurveBlue};
  quiet_ = true;
  LastReplayStop.reset();
  const std::vector<TPageEntry> page = history_->Page();
  const auto draws =
      std::count_if(page.begin(), page.end(), [](const TPageEntry& entry) { return entry.Shown; });
  // One watch for all the Draws, timed from the start: sixty Draws of a
  // quarter of a second are a long replay that must show its progress and
  // stop as a whole, although none of them is long on its own.
  std::optional<TProgressWatch> watch;
  if (draws > 0) watch.emplace(PointCount, 0, static_cast<int>(draws));
  int number = 0;
  for (std::size_t row = 0; row < page.size(); ++row) {
    const TPageEntry& entry = page[row];
    if (!entry.Shown) continue;
    // Stopped: the rest of the page is marked instead of drawn, so the curve
    // list tells which curves the plane lacks.
    if (LastReplayStop) {
      history_->SetOutcome(entry.Step, {TDrawOutcome::TKind::NotDrawn, NotDrawnMessage()});
      ++LastReplayStop->NotDrawn;
      continue;
    }
    watch->NextDraw(++number);
    const TDrawInput input{SettingsOnPage(entry, view), history_->Steps()[entry.Step].SampleLimit};
    LastOutcome = {};
    try {
      SampleAndDraw(input);
    } catch (const FloatingPointFault& fault) {
      LastOutcome = {TDrawOutcome::TKind::Fault, std::string(fault.what()) + "."};
    }
    // A step's own sample limit ends it as Normal, so a Cancelled outcome
    // here is the replay being stopped now.
    if (LastOutcome.Kind == TDrawOutcome::TKind::Cancelled) {
      LastReplayStop = TReplayStop{entry.Step, row + 1, PointCount, 0};
      history_->SetOutcome(entry.Step, {TDrawOutcome::TKind::Cancelled,
                                        ReplayStoppedMessage(PointCount), PointCount});
      continue;
    }
    if (LastOutcome.Kind != TDrawOutcome::TKind::Normal) ++ended;
    // A step stopped by its own sample limit keeps the outcome it was
    // recorded with: the replay ends where that Draw ended.
    if (!(input.SampleLimit >= 0 && PointCount == input.SampleLimit &&
          LastOutcome.Kind == TDrawOutcome::TKind::Normal)) {
      history_->SetOutcome(entry.Step, LastOutcome);
    }
  }
  return ended;
}

TDrawSettings TControl_Panel::SettingsOnPage(const TPageEntry& entry,
                                             const std::optional<TViewRanges>& view) const {
  TDrawSettings settings = history_->Steps()[entry.Step].Settings;
  settings.Color = entry.Color;
  if (view) {
    settings.XFrom = view->XFrom;
    settings.XTo = view->XTo;
    settings.YFrom = view->YFrom;
    settings.YTo = view->YTo;
  }
  return settings;
}

void TControl_Panel::ColorChange() {
  // The dialog opens on the colour curves get now, so that Cancel paints
  // the swatch in that colour; a confirmed colour always was it.
  CurveColorDialog->Color = RGBColor(Draw2D->CurveRed, Draw2D->CurveGreen, Draw2D->CurveBlue);
  if (CurveColorDialog->Execute()) {
    const TColor color = CurveColorDialog->Color;
    Draw2D->CurveBlue = static_cast<std::uint8_t>(color / 65536);
    Draw2D->CurveGreen = static_cast<std::uint8_t>((color - 65536 * Draw2D->CurveBlue) / 256);
    Draw2D->CurveRed = static_cast<std::uint8_t>(color % 256);
  }
  PaintSwatch(CurveColorDialog->Color);
}

void TControl_Panel::DrawCurve() { DrawWith(CurrentSettings()); }

void TControl_Panel::DrawWith(const TDrawSettings& settings) {
  PointCount = 0;
  LastOutcome = {};
  const TDrawInput input{settings};
  // Ranges typed over the view's end it: the page now holds a Draw at
  // ranges of its own, and replays give every step its own again.
  if (View && !(*View == TViewRanges{input.Settings.XFrom, input.Settings.XTo, input.Settings.YFrom,
                                     input.Settings.YTo})) {
    View.reset();
  }
  TStep step;
  step.Settings = input.Settings;
  try {
    SampleAndDraw(input);
  } catch (const FloatingPointFault& fault) {
    // Recorded, then left to the handler's guard, which shows the fault box.
    LastOutcome = {TDrawOutcome::TKind::Fault, std::string(fault.what()) + ".", PointCount};
    step.Outcome = LastOutcome;
    history_->Add(std::move(step));
    HistoryChanged();
    throw;
  }
  LastOutcome.Samples = PointCount;
  // A stopped Draw is a step that replays only the samples it finished.
  if (LastOutcome.Kind == TDrawOutcome::TKind::Cancelled) step.SampleLimit = PointCount;
  step.Outcome = LastOutcome;
  history_->Add(std::move(step));
  HistoryChanged();
}

void TControl_Panel::SampleAndDraw(const TDrawInput& input) {
  ExpressionText = input.Settings.Expression;
  lastSettings_ = input.Settings;
  SetParameters(*Draw2D, ParametersInForce());
  TJoinedWatch watch;
  TSampling sampling = SampleCurve(*Draw2D, input.Settings, input.SampleLimit, PointCount, watch);
  if (sampling.End == TSamplingEnd::Message && sampling.Text == kMsgCurveReadsX) {
    sampling.Text = QCoreApplication::translate("TSampler", kMsgCurveReadsX).toStdString();
  }
  if (sampling.Segments) SegmentCount = *sampling.Segments;
  if (sampling.Skipped > 0) {
    // Said in the curve list, never in a box: a Draw where defined is
    // expected to meet such samples.
    LastOutcome.Skipped = sampling.Skipped;
    LastOutcome.Text = SkippedMessage(sampling.Skipped, sampling.SkipReason);
  }
  switch (sampling.End) {
    case TSamplingEnd::Fault:
      // Recorded by the caller, which leaves it to the handler's guard.
      throw FloatingPointFault(*sampling.FaultKind);
    case TSamplingEnd::Message:
      LastOutcome = {TDrawOutcome::TKind::Message, sampling.Text};
      break;
    case TSamplingEnd::PointLimit:
      LastOutcome = {TDrawOutcome::TKind::PointLimit, sampling.Text, 0, sampling.Skipped};
      break;
    case TSamplingEnd::Cancelled:
      LastOutcome = {TDrawOutcome::TKind::Cancelled, CancelledMessage(PointCount), 0,
                     sampling.Skipped};
      break;
    case TSamplingEnd::Range:
    case TSamplingEnd::SampleLimit:
      return;
  }
  if (!quiet_) Dialogs().ShowErrorMessage(LastOutcome.Text);
}
