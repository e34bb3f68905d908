#pragma once
// The user's preferences, reached through one replaceable service: Qt's
// settings file of the program by default, and a service of their own in the
// tests, which leave the user's file alone. A command-line option that says
// the same (--ask-on-exit) still works beside its preference.

#include <map>
#include <string>

/// The switches a user keeps from one run to the next.
class TPreferenceService {
 public:
  virtual ~TPreferenceService() = default;
  /// The switch of that name, or `fallback` when it was never set.
  virtual bool Switch(const std::string& name, bool fallback) = 0;
  virtual void SetSwitch(const std::string& name, bool on) = 0;
};

/// Start with a graph workspace window (off unless set).
inline constexpr const char* kStartWithGraph = "startWithGraph";
/// Exit (and closing a workspace window) asks Save / Discard / Cancel while
/// work is in no file, as --ask-on-exit does (off unless set).
inline constexpr const char* kAskOnExit = "askOnExit";

/// The service in force: Qt's settings (the organisation and the program
/// "graph2d") unless replaced.
TPreferenceService& Preferences();

/// Installs service (nullptr restores Qt's settings) and returns the one it
/// replaces. The caller keeps ownership.
TPreferenceService* SetPreferences(TPreferenceService* service);

/// A service that keeps the switches in memory only, as tests want them.
class TMemoryPreferences final : public TPreferenceService {
 public:
  bool Switch(const std::string& name, bool fallback) override;
  void SetSwitch(const std::string& name, bool on) override;

 private:
  std::map<std::string, bool> switches_;
};
