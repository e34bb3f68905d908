/*
 * Builds one window per curve kind other than Function, whose boxes edit the page's own texts in
 * place, and ties the windows to the plot window's Curves menu. Typed text goes straight into the
 * page's TCurveTexts; a Draw then asks the panel for the settings of that kind and hands them back
 * to it to draw. In the other direction the panel's ApplyCurveTexts puts a recorded Draw's texts
 * back into the boxes. Controls that a kind lacks are null pointers, so code that walks the
 * controls has to test for them.
 */
#include "CurveWindow.h"

#include <QAction>
#include <QCheckBox>
#include <QCoreApplication>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QVBoxLayout>

#include "ControlPanel.h"
#include "Draw2D.h"
#include "FaultGuard.h"
#include "Forms.h"
#include "NumberHint.h"

namespace {

// The literals are marked with QT_TRANSLATE_NOOP where they are written, and looked up here. Both
// must name the same context, "TCurveWindow", or the text stays untranslated.
QString Tr(const char* text) { return QCoreApplication::translate("TCurveWindow", text); }

}  // namespace

TCurveWindow::TCurveWindow(TControl_Panel& panel, TCurveKind kind, QWidget* parent)
    : QWidget(parent, Qt::Window), panel_(panel), kind_(kind) {
  CloseOnEscape(*this);
  // Where neither flag is set, the three-way choices below fall through to polar.
  const bool parametric = kind == TCurveKind::Parametric;
  const bool implicit = kind == TCurveKind::Implicit;
  setWindowTitle(parametric ? Tr(QT_TRANSLATE_NOOP("TCurveWindow", "Parametric Curve"))
                 : implicit ? Tr(QT_TRANSLATE_NOOP("TCurveWindow", "Implicit Curve"))
                            : Tr(QT_TRANSLATE_NOOP("TCurveWindow", "Polar Curve")));
  // The page's texts of this kind: the boxes start with them and write
  // into them as they change.
  TCurveTexts& texts = panel.Page().CurveTexts(kind);
  FirstEdit = new TEdit(this, "");
  YEdit = parametric ? new TEdit(this, "") : nullptr;
  TFromEdit = implicit ? nullptr : new TEdit(this, "");
  TToEdit = implicit ? nullptr : new TEdit(this, "");
  SegmentsEdit = implicit ? nullptr : new TEdit(this, "");
  ProvedBox = nullptr;
  // Pairs a box with the member it edits. The null entries of a kind are skipped in the loop; an
  // implicit window, for example, binds only FirstEdit.
  const std::pair<TEdit*, std::string TCurveTexts::*> boxes[] = {
      {FirstEdit, &TCurveTexts::Expression},
      {YEdit, &TCurveTexts::YOfT},
      {TFromEdit, &TCurveTexts::TFrom},
      {TToEdit, &TCurveTexts::TTo},
      {SegmentsEdit, &TCurveTexts::Segments}};
  for (const auto& [box, text] : boxes) {
    if (box == nullptr) continue;
    // The box is filled before it is connected, so this first text is not written back. The lambda
    // keeps a reference to texts, so that object must stay in place for as long as the window can
    // change.
    box->SetText(texts.*text);
    QObject::connect(box, &QLineEdit::textChanged, this,
                     [&texts, box = box, text = text] { texts.*text = box->Text(); });
  }
  DrawButton = new TButton(this, "Draw");
  DrawButton->setText(Tr(QT_TRANSLATE_NOOP("TCurveWindow", "Draw")));

  // The shared tail of the parametric and polar descriptions; the implicit relation has its own
  // wording, as it is written in x and y.
  const std::string language =
      Tr(QT_TRANSLATE_NOOP(
             "TCurveWindow",
             "The language of f(x) with t as the variable: numbers, t, pi, + - * / ^, brackets "
             "and the functions; x cannot be used here."))
          .toStdString();
  if (implicit) {
    FirstEdit->SetDescription(
        Tr(QT_TRANSLATE_NOOP(
               "TCurveWindow",
               "The relation: two sides in x and y with =, <, <=, > or >= between them "
               "(x^2+y^2=4, y<sin(x), 1<x^2+y^2<4), in the language of f(x) with y as a "
               "second variable. Every pixel is proved on, off or left unknown."))
            .toStdString());
  } else if (parametric) {
    FirstEdit->SetDescription(
        Tr(QT_TRANSLATE_NOOP("TCurveWindow", "x(t): the x of the curve's point at t."))
            .toStdString() +
        ' ' + language);
    YEdit->SetDescription(
        Tr(QT_TRANSLATE_NOOP("TCurveWindow", "y(t): the y of the curve's point at t."))
            .toStdString() +
        ' ' + language);
  } else {
    FirstEdit->SetDescription(
        Tr(QT_TRANSLATE_NOOP(
               "TCurveWindow",
               "r(t): the distance from the origin at the angle t (radians); the point is "
               "(r*cos(t), r*sin(t))."))
            .toStdString() +
        ' ' + language);
  }
  if (!implicit) {
    TFromEdit->SetDescription(
        Tr(QT_TRANSLATE_NOOP("TCurveWindow", "t from: the first sample's t.")).toStdString());
    TToEdit->SetDescription(
        Tr(QT_TRANSLATE_NOOP("TCurveWindow", "t to: the last sample's t at most.")).toStdString());
    SegmentsEdit->SetDescription(
        Tr(QT_TRANSLATE_NOOP(
               "TCurveWindow",
               "Number of segments: how many straight segments join the samples (at most 800)."))
            .toStdString());
    // The panel's own option, shown where the curve is drawn from.
    QAction* proved = panel.ProvedAction;
    ProvedBox = new QCheckBox(proved->text(), this);
    ProvedBox->setToolTip(proved->toolTip());
    // The state is copied before the two are connected. After that each follows the other, and
    // this does not loop because toggled is emitted only when the state really changes.
    ProvedBox->setChecked(proved->isChecked());
    QObject::connect(ProvedBox, &QCheckBox::toggled, proved, &QAction::setChecked);
    QObject::connect(proved, &QAction::toggled, ProvedBox, &QCheckBox::setChecked);
  }
  DrawButton->setToolTip(Tr(QT_TRANSLATE_NOOP(
      "TCurveWindow",
      "Add the curve to the plane, in the control panel's x and y ranges, axes and colour.")));

  auto* form = new QFormLayout;
  form->addRow(parametric ? QStringLiteral("x(t) =")
               : implicit ? Tr(QT_TRANSLATE_NOOP("TCurveWindow", "Relation"))
                          : QStringLiteral("r(t) ="),
               FirstEdit);
  if (YEdit != nullptr) form->addRow(QStringLiteral("y(t) ="), YEdit);
  if (!implicit) {
    form->addRow(Tr(QT_TRANSLATE_NOOP("TCurveWindow", "t from")), TFromEdit);
    form->addRow(Tr(QT_TRANSLATE_NOOP("TCurveWindow", "t to")), TToEdit);
    form->addRow(Tr(QT_TRANSLATE_NOOP("TCurveWindow", "Number of Segments")), SegmentsEdit);
  }
  auto* buttons = new QHBoxLayout;
  if (ProvedBox != nullptr) buttons->addWidget(ProvedBox);
  buttons->addStretch();
  buttons->addWidget(DrawButton);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addLayout(buttons);
  // The height comes from the finished layout, so this has to follow the rows and buttons added
  // above.
  resize(380, sizeHint().height());

  // The settings are collected at the click, not when the window is built, so a Draw uses the
  // panel's state of that moment.
  DrawButton->OnClick = [this] { panel_.DrawWith(panel_.CurrentSettings(kind_)); };
  for (TEdit* box : {FirstEdit, YEdit, TFromEdit, TToEdit, SegmentsEdit}) {
    if (box == nullptr) continue;
    // Enter in any box draws, as in the panel.
    QObject::connect(box, &QLineEdit::returnPressed, DrawButton, &QPushButton::click);
  }
  // The three number boxes below are null for an implicit curve. Set-up meant for all kinds must
  // therefore stand above this return.
  if (implicit) return;
  for (TEdit* box : {TFromEdit, TToEdit, SegmentsEdit}) {
    QObject::connect(box, &QLineEdit::textChanged, box, [this] { ShowHints(); });
  }
  // The boxes got their texts before the hints were connected, so the first hints have to be asked
  // for.
  ShowHints();
}

void TCurveWindow::ShowHints() {
  // The three number boxes are created or left out together, so testing one is enough.
  if (TFromEdit == nullptr) return;
  // How the numbers will be read, flagged as in the panel; what they give
  // together is the sampler's to tell.
  TFromEdit->SetWarning(NumberHint(TFromEdit->Text(), TNumberBox::Range));
  TToEdit->SetWarning(NumberHint(TToEdit->Text(), TNumberBox::Range));
  SegmentsEdit->SetWarning(NumberHint(SegmentsEdit->Text(), TNumberBox::Segments));
}

// The kind of settings is not checked here: the caller picks the window that matches it. The
// page's texts follow through the textChanged connections made in the constructor.
void TCurveWindow::ApplyTexts(const TDrawSettings& settings) {
  FirstEdit->SetText(settings.Expression);
  if (YEdit != nullptr) YEdit->SetText(settings.YOfT);
  if (TFromEdit == nullptr) return;
  TFromEdit->SetText(settings.TFrom);
  TToEdit->SetText(settings.TTo);
  SegmentsEdit->SetText(settings.Segments);
}

// A show() alone does nothing for a window that is already open behind others, so it is also
// raised and given the keyboard.
void TCurveWindow::ShowInFront() {
  show();
  raise();
  activateWindow();
}

// Searches by dynamic_cast because TCurveWindow declares no Q_OBJECT, without which findChildren
// cannot tell it from other widgets.
TCurveWindow* CurveWindowOf(const TDraw2D& plot, TCurveKind kind) {
  for (QWidget* child : plot.findChildren<QWidget*>()) {
    auto* window = dynamic_cast<TCurveWindow*>(child);
    if (window != nullptr && window->Kind() == kind) return window;
  }
  return nullptr;
}

// The windows are children of plot, which deletes them. They keep a reference to panel, so panel
// must still exist whenever one of them is used.
void AttachCurveWindows(TControl_Panel& panel, TDraw2D& plot) {
  auto* parametric = new TCurveWindow(panel, TCurveKind::Parametric, &plot);
  auto* polar = new TCurveWindow(panel, TCurveKind::Polar, &plot);
  auto* implicit = new TCurveWindow(panel, TCurveKind::Implicit, &plot);
  // Whatever is neither Parametric nor Implicit gets the polar window, Function included; callers
  // must turn Function away first.
  const auto windowOf = [parametric, polar, implicit](TCurveKind kind) {
    return kind == TCurveKind::Parametric ? parametric
           : kind == TCurveKind::Implicit ? implicit
                                          : polar;
  };
  // A Use fills the window of its Draw's kind and shows it, so that the
  // texts put in place are seen.
  panel.ApplyCurveTexts = [windowOf](const TDrawSettings& settings) {
    if (settings.Kind == TCurveKind::Function) return;
    TCurveWindow* window = windowOf(settings.Kind);
    window->ApplyTexts(settings);
    // Only show(): a window that is already open is not raised over the others, unlike when its
    // menu action is used.
    window->show();
  };
  const auto open = [&plot](TCurveWindow* window, const QString& text, const QKeySequence& keys) {
    auto* action = new QAction(text, &plot);
    action->setShortcut(keys);
    QObject::connect(action, &QAction::triggered, window, [window] { window->ShowInFront(); });
    // On every form, as the Table of Values is: the keys work from the
    // panel too.
    ShareAction(action);
    plot.AddMenuAction(TMenuPlace::Curves, action);
  };
  // The menu lists the three in the order of these calls, since AddMenuAction appends to the
  // group.
  open(parametric, Tr(QT_TRANSLATE_NOOP("TCurveWindow", "Parametric Curve\u2026")),
       QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_P));
  open(polar, Tr(QT_TRANSLATE_NOOP("TCurveWindow", "Polar Curve\u2026")),
       QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_R));
  open(implicit, Tr(QT_TRANSLATE_NOOP("TCurveWindow", "Implicit Curve\u2026")),
       QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_I));
}
