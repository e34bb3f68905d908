#include "FaultGuard.h"

#include <string>
#include <utility>

#include "Dialogs.h"
#include "Fault.h"

namespace {

std::string& Title() {
  static std::string title = "graph2d";
  return title;
}

}  // namespace

const std::string& FaultBoxTitle() { return Title(); }

std::string SetFaultBoxTitle(std::string title) { return std::exchange(Title(), std::move(title)); }

void InvokeHandler(const std::function<void()>& handler) {
  if (!handler) return;
  try {
    handler();
  } catch (const FloatingPointFault& fault) {
    // The handler is over; the fault is reported and the next event is
    // handled normally.
    Dialogs().ShowFaultBox(FaultBoxTitle(), std::string(fault.what()) + ".");
  }
}
