#include "Draw2D.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QMenu>
#include <QMenuBar>
#include <QResizeEvent>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

#include "FaultGuard.h"

TDraw2D* Draw2D = nullptr;

TDraw2D::TDraw2D()
    : TPlotRecord(static_cast<TPlotPlane&>(*this)),
      MenuBar(new QMenuBar(this)),
      PlanePanel(new TPanel(this)),
      Picture(new TImage(PlanePanel)) {
  SetCaption("2D Graphic Plane");
  SetColor(0xFFFFFF);
  // A desktop's global menu would take the bar out of the window and move
  // the plane up by its height.
  MenuBar->setNativeMenuBar(false);
  const struct {
    const char* title;
    TMenuPlace first, last;
  } menus[] = {
      {QT_TRANSLATE_NOOP("TDraw2D", "&File"), TMenuPlace::FileSession, TMenuPlace::FileExit},
      {QT_TRANSLATE_NOOP("TDraw2D", "&Edit"), TMenuPlace::EditHistory, TMenuPlace::EditCopy},
      {QT_TRANSLATE_NOOP("TDraw2D", "&View"), TMenuPlace::ViewZoom, TMenuPlace::ViewOptions},
      {QT_TRANSLATE_NOOP("TDraw2D", "&Curves"), TMenuPlace::Curves, TMenuPlace::CurveData},
      {QT_TRANSLATE_NOOP("TDraw2D", "&Help"), TMenuPlace::Help, TMenuPlace::Help},
  };
  for (const auto& menu : menus) {
    QMenu* added = MenuBar->addMenu(QCoreApplication::translate("TDraw2D", menu.title));
    for (int place = static_cast<int>(menu.first); place <= static_cast<int>(menu.last); ++place) {
      menus_[static_cast<std::size_t>(place)] = added;
      // Lines between empty groups, and at either end, are not shown.
      if (place != static_cast<int>(menu.last)) {
        groupEnds_[static_cast<std::size_t>(place)] = added->addSeparator();
      }
    }
  }
  // The stored outer size is 508 x 527; its client area is the plane, with
  // the menu bar above it. The layout keeps the plane right under the bar.
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->setMenuBar(MenuBar);
  layout->addWidget(PlanePanel);
  SetClientSize(500, 500 + MenuBar->sizeHint().height());
  move(363, 99);
  Place(PlanePanel, 0, MenuBar->sizeHint().height(), 500, 500);
  Place(Picture, 0, 0, 500, 500);
  // The window manager keeps the client area within the plane's limits;
  // the largest depends on the ratio and is set with the plane.
  setMinimumSize(kMinPlaneSide, kMinPlaneSide + MenuBarHeight());
  JoinSharedActions();
}

int TDraw2D::MenuBarHeight() const { return MenuBar->sizeHint().height(); }

QMenu* TDraw2D::MenuOf(TMenuPlace place) const { return menus_[static_cast<std::size_t>(place)]; }

void TDraw2D::AddMenuAction(TMenuPlace place, QAction* action, TContextMenu context) {
  const auto at = static_cast<std::size_t>(place);
  menus_[at]->insertAction(groupEnds_[at], action);
  if (context == TContextMenu::Include) addAction(action);
}

void TDraw2D::SetPlaneSize(int width, int height) {
  ratio_ = devicePixelRatioF();
  areaWidth_ = width;
  areaHeight_ = height;
  const auto device = [this](int length) {
    return ratio_ == 1.0 ? length : static_cast<int>(std::lround(length * ratio_));
  };
  planeWidth_ = device(width);
  planeHeight_ = device(height);
  // The controls sit in no layout, and the bitmap is always 24 bits a
  // pixel: sizes are all there is to set.
  PlanePanel->SetWidth(width);
  PlanePanel->SetHeight(height);
  TBitmap& bitmap = Picture->Bitmap();
  bitmap.SetWidth(planeWidth_);
  bitmap.SetHeight(planeHeight_);
  Picture->SetPixelRatio(ratio_);
  Picture->SetWidth(width);
  Picture->SetHeight(height);
  // A client area that would need a plane beyond the largest is not
  // offered.
  const int largest = static_cast<int>(std::floor(kMaxPlaneSide / std::max(ratio_, 1.0)));
  setMaximumSize(largest, largest + MenuBarHeight());
  SetVisible(true);
}

bool TDraw2D::SizePlane(int width, int height) {
  const double ratio = devicePixelRatioF();
  // The limits hold for the plane's pixels: the client area is cut to
  // what they allow.
  const auto clamp = [ratio](int length) {
    const int least = static_cast<int>(std::ceil(kMinPlaneSide / ratio));
    const int most = static_cast<int>(std::floor(kMaxPlaneSide / ratio));
    return std::clamp(length, std::min(least, most), most);
  };
  width = clamp(width);
  height = clamp(height);
  if (width == areaWidth_ && height == areaHeight_ && ratio == ratio_) return false;
  const int oldWidth = planeWidth_, oldHeight = planeHeight_;
  const double oldRatio = ratio_;
  SetPlaneSize(width, height);
  return planeWidth_ != oldWidth || planeHeight_ != oldHeight || ratio_ != oldRatio;
}

bool TDraw2D::SetPlaneArea(int width, int height) {
  if (isMaximized() || isFullScreen()) showNormal();
  SetClientSize(width, height + MenuBarHeight());
  if (!SizePlane(width, height)) return false;
  FillPlane(255, 255, 255);
  return true;
}

bool TDraw2D::FitPlane() {
  fitPending_ = false;
  // The plane is the client area below the menu bar.
  if (!SizePlane(this->width(), this->height() - MenuBarHeight())) return false;
  FillPlane(255, 255, 255);
  if (OnPlaneResized) OnPlaneResized();
  return true;
}

void TDraw2D::FitLater() {
  if (fitPending_) return;
  fitPending_ = true;
  // Queued: a window dragged larger sends many resizes at once, and the
  // page is drawn again once for all of them.
  QMetaObject::invokeMethod(
      this, [this] { FitWhenFree(); }, Qt::QueuedConnection);
}

void TDraw2D::FitWhenFree() {
  // A modal window (a long Draw's progress, a box a Draw shows before it is
  // recorded) runs its loop while a Draw or a replay is under way beneath
  // it, writing into the plane: the plane keeps its size until that is done.
  if (QApplication::activeModalWidget() != nullptr) {
    QTimer::singleShot(100, this, [this] { FitWhenFree(); });
    return;
  }
  InvokeHandler([this] { FitPlane(); });
}

void TDraw2D::resizeEvent(QResizeEvent* event) {
  TForm::resizeEvent(event);
  // The first resize of a window being shown has no size before it: the
  // plane was made for the client area it is shown with.
  if (event->oldSize().isValid() && event->oldSize() != event->size()) FitLater();
}

bool TDraw2D::event(QEvent* event) {
  // Moved to a screen of another density: the plane follows its ratio.
  if (event->type() == QEvent::ScreenChangeInternal) FitLater();
  return TForm::event(event);
}
