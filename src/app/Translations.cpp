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
  // The user's languages in the order preferred (LANGUAGE=en:cs first
  // English): the first that is English, or has a translation, wins.
  for (QString language : locale.uiLanguages()) {
    language.replace(QLatin1Char('-'), QLatin1Char('_'));
    if (language == QStringLiteral("C") || language.startsWith(QStringLiteral("en"))) break;
    auto program = std::make_unique<QTranslator>();
    if (!program->load(QStringLiteral("graph2d_") + language, QStringLiteral(":/i18n"))) continue;
    QCoreApplication::installTranslator(program.get());
    Installed(0) = std::move(program);
    // Qt's own words (Save, Discard, the file dialogs) only with ours, so
    // that a window is in one language.
    auto qt = std::make_unique<QTranslator>();
    if (qt->load(QStringLiteral("qtbase_") + language,
                 QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
      QCoreApplication::installTranslator(qt.get());
      Installed(1) = std::move(qt);
    }
    return true;
  }
  return false;
}
