#include "ControlPanel.h"

#include <QAction>
#include <QCoreApplication>

#include <algorithm>
#include <optional>
#include <vector>

#include "Application.h"
#include "Draw2D.h"
#include "HistoryEdits.h"
#include "NumberHint.h"

TControl_Panel* Control_Panel = nullptr;
std::string ExpressionText;

namespace {

// Form font and large font of the panel, characters 10 and 15 pixels high.
constexpr int kFormFont = -10;
constexpr int kLargeFont = -15;

}  // namespace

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
      ProvedAction(new QAction(QCoreApplication::translate("TControl_Panel", "Draw Proved"), this)),
      page_(std::make_unique<TPage>()) {
  ProvedAction->setCheckable(true);
  ProvedAction->setToolTip(QCoreApplication::translate(
      "TControl_Panel",
      "Prove every pixel of the curve: drawn where a point of the curve is proved to lie in it, "
      "tinted where neither that nor the opposite could be proved, instead of joining the "
      "samples by straight segments."));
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
  FollowBoxes();
  page_->Observe([this](const TPageChange& change) { PageChanged(change); });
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

void TControl_Panel::FollowBoxes() {
  // Each box writes its own text only: a text of megabytes in one box is
  // not copied again at every key typed in another.
  const auto follow = [this](QLineEdit* box, std::string TDrawSettings::*text,
                             const std::function<std::string()>& read) {
    QObject::connect(box, &QLineEdit::textChanged, this, [this, text, read] {
      if (!showing_) page_->Panel.*text = read();
    });
  };
  follow(ExpressionBox->lineEdit(), &TDrawSettings::Expression,
         [this] { return ExpressionBox->Text(); });
  follow(XFromEdit, &TDrawSettings::XFrom, [this] { return XFromEdit->Text(); });
  follow(XToEdit, &TDrawSettings::XTo, [this] { return XToEdit->Text(); });
  follow(YFromEdit, &TDrawSettings::YFrom, [this] { return YFromEdit->Text(); });
  follow(YToEdit, &TDrawSettings::YTo, [this] { return YToEdit->Text(); });
  follow(SegmentsEdit, &TDrawSettings::Segments, [this] { return SegmentsEdit->Text(); });
  QObject::connect(ShowAxesBox, &QCheckBox::toggled, this,
                   [this](bool checked) { page_->Panel.ShowAxes = checked; });
  QObject::connect(WhereDefinedAction, &QAction::toggled, this,
                   [this](bool checked) { page_->Panel.WhereDefined = checked; });
  QObject::connect(ProvedAction, &QAction::toggled, this, [this](bool checked) {
    page_->Panel.Method = checked ? TDrawMethod::Proved : TDrawMethod::Sampled;
  });
}

void TControl_Panel::PageChanged(const TPageChange& change) {
  // The plane first, so that the page is replayed once, at its size.
  if (change.PlaneSize) {
    Draw2D->SetPlaneArea(page_->PlaneWidth, page_->PlaneHeight);
    page_->PlaneWidth = Draw2D->AreaWidth();
    page_->PlaneHeight = Draw2D->AreaHeight();
  }
  if (change.Texts) ShowTexts(change.TextsKind);
  if (change.Replay) ReplayPage();
  HistoryChanged();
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
  ClearPage(*page_);
}

void TControl_Panel::HistoryChanged() {
  if (OnHistoryChange) OnHistoryChange();
}

void TControl_Panel::SetCurveColor(TColor color) {
  Draw2D->CurveRed = RedOf(color);
  Draw2D->CurveGreen = GreenOf(color);
  Draw2D->CurveBlue = BlueOf(color);
  page_->Panel.Color = color;
}

void TControl_Panel::ShowTexts(TCurveKind kind) {
  // The panel's own texts are read where they are: a copy of a text of
  // megabytes would be held beside the box's own.
  const TDrawSettings curve =
      kind == TCurveKind::Function ? TDrawSettings{} : page_->CurrentSettings(kind);
  const TDrawSettings& settings = kind == TCurveKind::Function ? page_->Panel : curve;
  // The page holds these texts already: the boxes' signals need not write
  // them back.
  showing_ = true;
  struct TShown {
    bool& showing;
    ~TShown() { showing = false; }
  } shown{showing_};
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
  ProvedAction->setChecked(settings.Method == TDrawMethod::Proved);
  SetCurveColor(settings.Color);
  // As if the colour had been confirmed in the dialog: a later Cancel
  // repaints the swatch with this colour, not an older one.
  CurveColorDialog->Color = settings.Color;
  PaintSwatch(settings.Color);
}

int TControl_Panel::ReplayPage(const std::optional<TViewRanges>& view) {
  const TReplayResult result = ::ReplayPage(*page_, *Draw2D, PointCount, TReplayMode::Replay, view);
  if (result.LastSettings) {
    lastSettings_ = *result.LastSettings;
    ExpressionText = lastSettings_.Expression;
  }
  if (result.LastSegments) SegmentCount = *result.LastSegments;
  return result.Ended;
}

void TControl_Panel::ColorChange() {
  // The dialog opens on the colour curves get now, so that Cancel paints
  // the swatch in that colour; a confirmed colour always was it.
  CurveColorDialog->Color = RGBColor(Draw2D->CurveRed, Draw2D->CurveGreen, Draw2D->CurveBlue);
  if (CurveColorDialog->Execute()) {
    const TColor color = CurveColorDialog->Color;
    const auto blue = static_cast<std::uint8_t>(color / 65536);
    const auto green = static_cast<std::uint8_t>((color - 65536 * blue) / 256);
    const auto red = static_cast<std::uint8_t>(color % 256);
    SetCurveColor(RGBColor(red, green, blue));
  }
  PaintSwatch(CurveColorDialog->Color);
}

void TControl_Panel::DrawCurve() { DrawWith(CurrentSettings()); }

void TControl_Panel::DrawWith(const TDrawSettings& settings) {
  ExpressionText = settings.Expression;
  lastSettings_ = settings;
  const TDrawResult result =
      DrawOnPage(*page_, *Draw2D, settings, PointCount, [this](const TDrawResult& sampled) {
        if (sampled.Segments) SegmentCount = *sampled.Segments;
        if (Told(sampled.Outcome)) Dialogs().ShowErrorMessage(sampled.Outcome.Text);
      });
  // Recorded, then left to the handler's guard, which shows the fault box.
  if (result.Fault) throw FloatingPointFault(*result.Fault);
}
