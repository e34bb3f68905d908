#include "FaultGuard.h"

#include <string>

#include "Application.h"
#include "Dialogs.h"
#include "Fault.h"

void InvokeHandler(const std::function<void()>& handler) {
  if (!handler) return;
  try {
    handler();
  } catch (const FloatingPointFault& fault) {
    // The handler is over; the fault is reported and the next event is
    // handled normally.
    if (Application != nullptr) {
      Application->ShowFault(fault);
    } else {
      Dialogs().ShowFaultBox("graph2d", std::string(fault.what()) + ".");
    }
  }
}
