// graph2d: draws the graph of y = f(x). Takes no arguments of its own.
#include <QApplication>

#include <cstdio>
#include <cstdlib>

#include "Application.h"
#include "ControlPanel.h"

namespace {

// Qt aborts with a stack dump when it cannot reach a display; say it plainly
// instead, before Qt tries.
bool DisplayReachable() {
  const char* platform = std::getenv("QT_QPA_PLATFORM");
  if (platform != nullptr && *platform != '\0') return true;
  const char* x11 = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  return (x11 != nullptr && *x11 != '\0') || (wayland != nullptr && *wayland != '\0');
}

}  // namespace

int main(int argc, char** argv) {
  if (!DisplayReachable()) {
    std::fputs("graph2d needs a display: run it in a desktop session "
               "(or set DISPLAY, e.g. under xvfb-run).\n", stderr);
    return 1;
  }
  QApplication qt(argc, argv);
  TApplication application("graph2d");
  application.CreateForm(Control_Panel);
  const int code = application.Run();
  application.DestroyForms();
  ExpressionText.clear();
  return code;
}
