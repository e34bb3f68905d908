#include "Draw2D.h"

#include <QAction>
#include <QCoreApplication>
#include <QMenu>
#include <QMenuBar>
#include <QVBoxLayout>

#include "PlaneExport.h"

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
  JoinSharedActions();
  AddPlaneExport(*this);
}

QMenu* TDraw2D::MenuOf(TMenuPlace place) const { return menus_[static_cast<std::size_t>(place)]; }

void TDraw2D::AddMenuAction(TMenuPlace place, QAction* action, TContextMenu context) {
  const auto at = static_cast<std::size_t>(place);
  menus_[at]->insertAction(groupEnds_[at], action);
  if (context == TContextMenu::Include) addAction(action);
}

void TDraw2D::SetPlaneSize(int width, int height) {
  // The picture sits in no layout, and the bitmap is always 24 bits a
  // pixel: sizes are all there is to set. The panel's size is set too until
  // the window's layout, which keeps it under the menu bar, next lays it out.
  PlanePanel->SetWidth(width);
  PlanePanel->SetHeight(height);
  TBitmap& bitmap = Picture->Bitmap();
  bitmap.SetWidth(width);
  bitmap.SetHeight(height);
  Picture->SetWidth(width);
  Picture->SetHeight(height);
  SetVisible(true);
}
