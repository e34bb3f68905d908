/*
 * Swaps this object into the program's globals for as long as it lives: the constructor keeps the
 * earlier application pointer, progress service and fault title, and the destructor puts them
 * back. Forms arrive through Adopt, and the first one adopted ends the message loop when it
 * closes.
 */
#include "Application.h"

#include <QCoreApplication>
#include <QGuiApplication>

#include "FaultGuard.h"
#include "Forms.h"
#include "ProgressWindow.h"

TApplication* Application = nullptr;

TApplication::TApplication(std::string title)
    : title_(std::move(title)),
      previous_(Application),
      previousProgress_(SetDefaultProgress(&QtProgress())),
      previousFaultTitle_(SetFaultBoxTitle(title_)) {
  Application = this;
  // The program ends with its main window, not with its last visible one.
  QGuiApplication::setQuitOnLastWindowClosed(false);
}

TApplication::~TApplication() {
  // Forms go first, while Application still points here, so code run by their destruction can
  // still reach it.
  DestroyForms();
  if (Application == this) Application = previous_;
  SetDefaultProgress(previousProgress_);
  SetFaultBoxTitle(previousFaultTitle_);
}

void TApplication::Adopt(TForm* form) {
  forms_.push_back(form);
  InvokeHandler(form->OnCreate);
  if (form->StoredVisible) form->show();
  if (mainForm_ == nullptr) {
    mainForm_ = form;
    // Closing the main window ends the message loop.
    form->OnClose = [this] { Terminate(); };
  }
}

int TApplication::Run() {
  // An OnCreate handler may already have called Terminate(), and exit() has no effect on a loop
  // not yet started, so the flag is checked here.
  if (terminated_ || mainForm_ == nullptr) return 0;
  return QCoreApplication::exec();
}

void TApplication::Terminate() {
  terminated_ = true;
  QCoreApplication::exit(0);
}

void TApplication::DestroyForms() {
  while (!forms_.empty()) {
    TForm* form = forms_.back();
    forms_.pop_back();
    if (form == mainForm_) mainForm_ = nullptr;
    delete form;
  }
}
