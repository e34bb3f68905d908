#include "Translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QString>
#include <QTranslator>

#include <memory>

namespace {

std::unique_ptr<QTranslator>& Installed(int which) {
  static std::unique_ptr<QTranslator> translators[2];
  return translators[which];
}

}  // namespace

bool InstallTranslations(const QLocale& locale) {
  for (int which : {0, 1}) {
    if (auto& translator = Installed(which)) {
      QCoreApplication::removeTranslator(translator.get());
      translator.reset();
    }
  }
  auto program = std::make_unique<QTranslator>();
  if (!program->load(locale, QStringLiteral("graph2d"), QStringLiteral("_"),
                     QStringLiteral(":/i18n"))) {
    return false;
  }
  QCoreApplication::installTranslator(program.get());
  Installed(0) = std::move(program);
  // Qt's own words (Save, Discard, the file dialogs) only with ours, so that
  // a window is in one language.
  auto qt = std::make_unique<QTranslator>();
  if (qt->load(locale, QStringLiteral("qtbase"), QStringLiteral("_"),
               QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    QCoreApplication::installTranslator(qt.get());
    Installed(1) = std::move(qt);
  }
  return true;
}
