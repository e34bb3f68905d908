/*
 * Keeps named on/off switches behind one replaceable service: Preferences() yields the one backed
 * by the settings file until SetPreferences installs another.
 */
#include "Preferences.h"

#include <QSettings>
#include <QString>

namespace {

// Qt's settings file of the program: ~/.config/graph2d/graph2d.conf.
class TSettingsPreferences final : public TPreferenceService {
 public:
  bool Switch(const std::string& name, bool fallback) override {
    return Settings().value(QString::fromStdString(name), fallback).toBool();
  }
  void SetSwitch(const std::string& name, bool on) override {
    QSettings settings = Settings();
    settings.setValue(QString::fromStdString(name), on);
    settings.sync();
  }

 private:
  static QSettings Settings() {
    // QSettings cannot be copied; returning the temporary directly builds it in the caller's
    // place.
    return QSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("graph2d"),
                     QStringLiteral("graph2d"));
  }
};

TSettingsPreferences qtPreferences;
TPreferenceService* installed = nullptr;

}  // namespace

TPreferenceService& Preferences() {
  return installed != nullptr ? *installed : static_cast<TPreferenceService&>(qtPreferences);
}

// Only the pointer is kept, so the service must outlive its installation. A nullptr result means
// the default was in use, and passing it back restores that.
TPreferenceService* SetPreferences(TPreferenceService* service) {
  TPreferenceService* previous = installed;
  installed = service;
  return previous;
}

bool TMemoryPreferences::Switch(const std::string& name, bool fallback) {
  const auto found = switches_.find(name);
  // An unknown name gives the fallback without being stored.
  return found != switches_.end() ? found->second : fallback;
}

void TMemoryPreferences::SetSwitch(const std::string& name, bool on) { switches_[name] = on; }
