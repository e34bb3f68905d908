#pragma once
// The graph workspace window: a list of rows in the standard notation on
// the left, their picture filling the rest, the range boxes and the tools
// above it. It shows one document (GraphDocument.h) and changes it only
// through the document's operations; every change redraws what it touches
// at once (a keystroke that leaves a row readable draws it), keeps the
// document in the window's autosave, and can be undone.

#include <QCoreApplication>
#include <QMainWindow>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Autosave.h"
#include "Dialogs.h"
#include "GraphDocument.h"
#include "GraphPlot.h"
#include "GraphRowList.h"
#include "GraphRows.h"
#include "Session.h"

class QAction;
class QActionGroup;
class QLabel;
class QLineEdit;
class QMenu;
class QSplitter;
class QTimer;
class QToolBar;

/// One workspace window.
class TGraphWindow : public QMainWindow {
  Q_DECLARE_TR_FUNCTIONS(TGraphWindow)

 public:
  TGraphWindow();
  ~TGraphWindow() override;

  TGraphDocument& Document() { return document_; }
  /// The document as last read, and the scene its picture shows.
  const TGraphMeaning& Meaning() const { return meaning_; }

  QSplitter* Splitter;
  TGraphRowList* List;
  TGraphPlot* Plot;
  QLineEdit *XFrom, *XTo, *YFrom, *YTo;
  /// The axes' names.
  QLineEdit *XName, *YName;
  QLabel* Status;
  QToolBar* Tools;

  QAction *NewGraph, *Open, *Save, *SaveAs, *Restore, *SaveImage, *SaveImageAtSize, *CopyImage,
      *Print, *Close;
  QAction *Undo, *Redo, *NewRow, *DuplicateRow, *DeleteRow, *MoveRowUp, *MoveRowDown, *RemoveTools,
      *PreferencesAction;
  QAction *ZoomIn, *ZoomOut, *Home, *Grid, *MinorGrid, *Axes, *EqualScale, *PiX, *PiY, *Smooth,
      *Degrees;
  /// Each axis logarithmic: refused, with the picture's message in the
  /// status line and nothing changed, while the view's range on that axis
  /// is not wholly above 0.
  QAction *LogX, *LogY;
  /// The legend's places, Hidden first.
  std::vector<QAction*> Legend;
  QAction *Trace, *Interest, *Tangent, *Area;

  /// Opens a session file that holds a workspace into this window, as a
  /// new document (its history begins there). A file that cannot be read or
  /// holds no workspace changes nothing, and the error box says why (a
  /// control panel's session goes to OpenClassic instead). Returns whether
  /// it was opened.
  bool OpenFile(const std::string& fileName);
  /// Puts a workspace in place as a new document, with no file (Restore).
  void PutGraph(const TGraphSession& graph);
  /// Writes the document to the file; a failure is shown in the error box.
  bool SaveFile(const std::string& fileName);
  /// The file the document was last opened from or saved to (empty: none).
  const std::string& FileName() const { return fileName_; }
  /// Whether the document holds work that no file holds: changed since it
  /// was saved or opened, and not a new window's empty row.
  bool HasUnsavedWork() const;
  /// The document as a file holds it, with the plot's size.
  TGraphSession Session() const;

  /// Keeps the document in an autosave among the workspace's places from
  /// now on (empty: nowhere); the earlier runs' work found there is offered
  /// by Restore Last Graph.
  void SetAutosaveFile(const std::string& fileName);
  const std::string& AutosaveFile() const { return autosave_.File(); }
  const std::vector<TAutosaveOffer>& Offered() const { return autosave_.Offered(); }
  /// Restore Last Graph: the earlier work offered at index, in this window
  /// when it holds no work, else in a new one (NewWindow).
  void RestoreOffered(std::size_t index);

  /// Before the window closes (or the program ends): with AskOnExit and
  /// work in no file, asks Save / Discard / Cancel; Discard keeps the work
  /// beside the autosave. Work that a file holds lets its autosave go; any
  /// other stays there for the next start. Returns whether it may close.
  bool ConfirmClose();
  bool AskOnExit = false;

  /// The picture of the document for Save Image, Copy Image and Print: at
  /// the plot's size and ratio, or at width x height at a ratio of 1.
  QImage PlotImage() const;

  /// A new workspace window (New Graph, and a file opened beside work).
  std::function<TGraphWindow*()> NewWindow;
  /// A control panel's session that Open found.
  std::function<void(const std::string& fileName)> OpenClassic;
  /// The preferences were changed (Preferences…).
  std::function<void()> OnPreferences;
  /// The window was closed (after ConfirmClose).
  std::function<void(TGraphWindow&)> OnClosed;

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void BuildActions();
  void BuildMenus();
  // A change of the document: read again, shown, kept.
  void Changed(const TGraphChange& change);
  void ShowView();
  void ReadView();
  void Redraw();
  void Autosave();
  void UpdateActions();
  void UpdateTitle();
  // The points of interest of the rows in sight, once the edits settle.
  void FindMarks();
  // The areas' values, computed again only where their rows or bounds
  // changed.
  void LabelAreas();
  // The view as texts: the window given, each bound to a tenth of a pixel.
  void SetWindow(const TGraphView& window, bool gesture);
  void SetSetting(const std::function<void(TGraphSettings&)>& change);
  void AddMissingConstants();
  bool SaveAsked();
  void OpenAsked();
  void ExportImage(bool askSize);
  void PrintPicture();
  void ShowPreferences();
  std::optional<std::size_t> CurrentSceneRow() const;
  std::optional<std::uint32_t> CurveRowId(std::size_t sceneRow) const;

  TGraphDocument document_;
  std::size_t observer_ = 0;
  TGraphMeaning meaning_;
  TGraphView lastView_;
  std::string fileName_;
  std::uint64_t savedChanges_ = 0;
  TAutosave autosave_;
  bool autosaveFailed_ = false;
  std::string imageName_ = "graph.png";
  TPrintScale printScale_;
  QTimer* marksTimer_;
  std::map<std::string, std::string> areaLabels_;
  std::string marksKey_;
  QMenu* offeredMenu_;
  bool closing_ = false;
};
