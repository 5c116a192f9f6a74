#include "desktop/kit/Language.h"

#include "desktop/kit/Preferences.h"

#include <QActionGroup>
#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QTranslator>

// Q_INIT_RESOURCE names a function in the global namespace.
static void initTranslations() { Q_INIT_RESOURCE(varnel_translations); }

namespace {

Language installed = Language::German;

}  // namespace

Language chosenLanguage(const QLocale& system) {
    if (const std::optional<int> stored = Preferences().integer(Preferences::language); stored == 0 || stored == 1)
        return Language(*stored);
    return system.language() == QLocale::English ? Language::English : Language::German;
}

bool installLanguage(QCoreApplication& application, Language language) {
    initTranslations();  // built into a static library: linked only when asked for
    auto* translator = new QTranslator(&application);
    // English: the lab's own texts (the toolkit's are English already); German: the toolkit's.
    const bool loaded = language == Language::English
                            ? translator->load(QStringLiteral(":/i18n/varnel_en.qm"))
                            : translator->load(QLocale(QLocale::German, QLocale::Germany), QStringLiteral("qtbase"),
                                               QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath));
    if (!loaded || !QCoreApplication::installTranslator(translator)) {
        delete translator;
        return false;
    }
    installed = language;
    return true;
}

QString labTr(const char* german) { return QCoreApplication::translate("Lab", german); }

void addLanguageMenu(QMenuBar& bar, bool remember, std::function<void(const QString&)> told) {
    QMenu* menu = bar.addMenu(QStringLiteral("Sprache / Language"));
    auto* group = new QActionGroup(menu);
    const struct {
        Language language;
        const char* title;
        const char* notice;
    } choices[] = {
        {Language::German, "Deutsch", "Sprache: Deutsch, ab dem n\u00e4chsten Start / Language: German, from the next start"},
        {Language::English, "English", "Sprache: Englisch, ab dem n\u00e4chsten Start / Language: English, from the next start"},
    };
    for (const auto& choice : choices) {
        QAction* action = menu->addAction(QString::fromUtf8(choice.title));
        action->setCheckable(true);
        action->setChecked(choice.language == installed);
        group->addAction(action);
        QObject::connect(action, &QAction::triggered, menu, [remember, told, choice] {
            if (remember) Preferences().setInteger(Preferences::language, int(choice.language));
            told(QString::fromUtf8(choice.notice));
        });
    }
}
