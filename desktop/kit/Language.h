#pragma once

#include <QString>

#include <functional>

class QCoreApplication;
class QLocale;
class QMenuBar;

// The window's language: German as it always was, or English through Qt's translation system
// (desktop/translations/varnel_en.ts, compiled by lrelease into the program). The device's own
// texts on the OLED never change.
enum class Language { German, English };

// The language a person chose in "Sprache / Language", else the system locale's: English for an
// English locale, German for every other.
Language chosenLanguage(const QLocale& system);
// Installs the window texts' translation (English) or the toolkit's German (file dialogs); false
// when the translation cannot be loaded, and the window stays German.
bool installLanguage(QCoreApplication& application, Language language);

// A window text in the language installed: the German text is the source, and stays as it is
// where no translation is installed.
QString labTr(const char* german);

// The "Sprache / Language" menu: Deutsch and English, the one in use checked; a choice is kept in
// the preferences (unless remember is off) and takes effect at the next start, which told says.
void addLanguageMenu(QMenuBar& bar, bool remember, std::function<void(const QString&)> told);
