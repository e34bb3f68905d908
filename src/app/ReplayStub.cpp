// A stand-in for the replay of a page until the Draw history exists: the
// plane is whitened and the panel's one current Draw runs again, quietly,
// with the view's ranges in the boxes for its duration.
#include <memory>

#include "ControlPanel.h"
#include "Dialogs.h"
#include "Draw2D.h"
#include "Fault.h"

namespace {

// Keeps every box to itself and puts the service in force back at the end.
class TQuietDialogs final : public TDialogService {
 public:
  TQuietDialogs() : previous_(SetDialogs(this)) {}
  ~TQuietDialogs() override { SetDialogs(previous_); }
  TQuietDialogs(const TQuietDialogs&) = delete;
  TQuietDialogs& operator=(const TQuietDialogs&) = delete;
  bool ExecuteColorDialog(TColor&) override { return false; }
  bool ExecuteSaveImageDialog(std::string&) override { return false; }
  bool ExecuteSaveCsvDialog(std::string&) override { return false; }
  void ShowErrorMessage(const std::string&) override {}
  void ShowFaultBox(const std::string&, const std::string&) override {}

 private:
  TDialogService* previous_;
};

}  // namespace

int TControl_Panel::ReplayPage(const std::optional<TViewRanges>& view) {
  const TViewRanges own{EditX1->Text(), EditX2->Text(), EditY1->Text(), EditY2->Text()};
  if (view) {
    EditX1->SetText(view->XFrom);
    EditX2->SetText(view->XTo);
    EditY1->SetText(view->YFrom);
    EditY2->SetText(view->YTo);
  }
  Draw2D->FillPlane(255, 255, 255);
  {
    TQuietDialogs quiet;
    try {
      DrawCurve();
    } catch (const FloatingPointFault&) {
      // Recorded in LastOutcome; a replay shows no box.
    }
  }
  EditX1->SetText(own.XFrom);
  EditX2->SetText(own.XTo);
  EditY1->SetText(own.YFrom);
  EditY2->SetText(own.YTo);
  return LastOutcome.Kind == TDrawOutcome::TKind::Normal ? 0 : 1;
}
