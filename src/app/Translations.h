#pragma once
// The program's own texts in the user's language. They are written in
// English in the code; a translation (translations/graph2d_<language>.ts,
// embedded at build time) is loaded at start for the user's locale. What the
// program was designed to show verbatim (the panel's captions, the engine's
// Czech messages, the floating-point fault texts) is never translated.

class QLocale;

/// Installs the translation of the program's texts for the first of the
/// locale's languages (QLocale::uiLanguages, which LANGUAGE orders) that is
/// English or has a translation: a Czech locale gives Czech, LANGUAGE=en:cs
/// English. Qt's own translation of its standard buttons and dialogs comes
/// with it when that is installed. Removes the ones installed before; a
/// locale without a translation leaves the texts English. Call after the
/// QApplication exists and before the windows are made. Returns whether a
/// translation of the program was installed.
bool InstallTranslations(const QLocale& locale);
