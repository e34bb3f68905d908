#pragma once
// The list of a graph workspace window's rows: one line of text each, in the
// standard notation, with its colour and visibility, its message under it
// (the part it is about marked), a slider for a constant, the t range of a
// parametric or polar curve, a domain where one is set, and a menu of the
// rest. Every change goes to the document through its operations; the list
// shows the document again when told (Show).

#include <QCoreApplication>
#include <QFrame>
#include <QScrollArea>

#include <cstdint>
#include <functional>
#include <map>
#include <optional>

#include "GraphDocument.h"
#include "GraphRows.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QMenu;
class QSlider;
class QTimer;
class QToolButton;
class QVBoxLayout;

/// One row of the list.
class TGraphRowWidget : public QFrame {
  Q_DECLARE_TR_FUNCTIONS(TGraphRowWidget)

 public:
  TGraphRowWidget(TGraphDocument& document, std::uint32_t id, QWidget* parent);

  /// Shows the row's entry and meaning (the text only when it differs from
  /// what the box holds, so that typing is never disturbed).
  void Show(const TGraphRowEntry& entry, const TGraphRowMeaning& meaning);
  std::uint32_t Id() const { return id_; }

  QLineEdit* Text;
  QCheckBox* Visible;
  QToolButton* Color;
  QToolButton* Menu;
  QLabel* Message;
  QWidget* SliderLine;
  QSlider* Slider;
  QLineEdit *SliderFrom, *SliderTo, *SliderStep;
  QToolButton* Play;
  QWidget* RangeLine;
  QLineEdit *TFrom, *TTo;
  QWidget* DomainLine;
  QLineEdit *DomainFrom, *DomainTo;

  /// Enter in the text, the arrows past its ends, Escape, and the text's
  /// focus.
  std::function<void(std::uint32_t)> OnEnter, OnUp, OnDown, OnEscape, OnFocus;
  /// Backspace in an empty text.
  std::function<void(std::uint32_t)> OnRemoveEmpty;
  /// The typing in the row ended (Enter, or the focus went elsewhere).
  std::function<void(std::uint32_t)> OnTypingEnded;

  /// The row's menu (its width, style, domain, labels, duplicate, move,
  /// delete), owned by the row, for the caller to show; nullptr for a row
  /// that is gone.
  QMenu* RowMenu();

  /// Plays the slider (a step each tick, back and forth) or stops it.
  void SetPlaying(bool playing);
  bool Playing() const;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // Sets the entry's field through the document (one step).
  void Change(const std::function<void(TGraphRowEntry&)>& change, bool sliding = false);
  void SliderMoved(int position);
  void PlayStep();
  void ShowMenu();

  TGraphDocument& document_;
  std::uint32_t id_;
  TGraphRowMeaning meaning_;
  bool domainShown_ = false;
  bool showing_ = false;
  QTimer* player_;
  int direction_ = 1;
};

/// The list.
class TGraphRowList : public QScrollArea {
 public:
  TGraphRowList(TGraphDocument& document, QWidget* parent);

  /// Shows the document's rows with what they mean (index for index), new
  /// rows' widgets made and removed rows' let go; the focus stays where it
  /// was.
  void Show(const TGraphMeaning& meaning);
  /// The row's widget (nullptr for none).
  TGraphRowWidget* RowWidget(std::uint32_t id) const;
  /// The row last given the focus (the first when none was).
  std::optional<std::uint32_t> CurrentRow() const;
  /// Gives the row's text the focus.
  void Focus(std::uint32_t id);

  /// Told when the current row changes, and of Escape in a row.
  std::function<void(std::uint32_t)> OnCurrentRow;
  std::function<void()> OnEscape;
  /// The typing in a row ended.
  std::function<void(std::uint32_t)> OnTypingEnded;

 private:
  void Arrange();

  TGraphDocument& document_;
  QWidget* inside_;
  QVBoxLayout* layout_;
  std::map<std::uint32_t, TGraphRowWidget*> widgets_;
  std::optional<std::uint32_t> current_;
};
