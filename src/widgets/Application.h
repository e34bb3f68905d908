#pragma once
// The application object: creates the forms, runs the message loop, knows
// the main window, and while it exists gives the fault box its title (the
// guard that catches faults is in FaultGuard.h) and makes the progress
// window the default progress service.

#include <string>
#include <vector>

class TForm;
class TProgressService;

/// The application object. One instance, made after the QApplication.
class TApplication {
 public:
  /// title: the application's title, shown on the fault box.
  explicit TApplication(std::string title = "graph2d");
  ~TApplication();
  TApplication(const TApplication&) = delete;
  TApplication& operator=(const TApplication&) = delete;

  /// Builds a form of class T into ref: ref is set, the form is built (its
  /// constructor lays out the stored controls), its OnCreate handler runs
  /// (through the fault guard), and it is shown when it is Visible. The first
  /// form whose creation completes becomes the main window. The application
  /// owns the form; DestroyForms() frees it.
  template <class T>
  void CreateForm(T*& ref) {
    T* form = new T();
    ref = form;
    Adopt(form);
  }

  /// Runs the message loop until the main window is closed or Terminate()
  /// is called. Returns the exit code.
  int Run();
  /// Ends the message loop (the program's normal end, exit code 0). Nothing
  /// more is handled once the running handler returns.
  void Terminate();
  /// True once Terminate() was called or the main window was closed.
  bool Terminated() const { return terminated_; }
  /// The main window, or nullptr before any form completed its creation.
  TForm* MainForm() const { return mainForm_; }
  /// Frees every form, the last created first.
  void DestroyForms();
  /// The application's title.
  const std::string& Title() const { return title_; }

 private:
  void Adopt(TForm* form);

  std::string title_;
  TForm* mainForm_ = nullptr;
  bool terminated_ = false;
  TApplication* previous_;              // restored when this one goes
  TProgressService* previousProgress_;  // the default service before this one
  std::string previousFaultTitle_;      // the fault box's title before this one
  std::vector<TForm*> forms_;           // owned; freed by DestroyForms()
};

/// The one application object; nullptr when none exists.
extern TApplication* Application;
