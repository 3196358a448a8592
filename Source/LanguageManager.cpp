/*
 * Turns the stored language name into a locale and installs the translators for it. The profile
 * holds the name, not the number, so reading and writing both go through GetLanguageName and the
 * list of offered languages. Setting a language only writes the profile; the texts change when the
 * translations are next loaded. The translators live in a map owned by the manager and are
 * uninstalled before they are destroyed.
 */
#include "LanguageManager.h"

#include "Mac/MacMFC/Threads/WinApp.h"
#include "ShellLogging.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QLocale>
#include <QtCore/QTranslator>

namespace ov {

namespace {

constexpr char kLanguageSection[] = "Language";
constexpr char kLanguageEntry[] = "Language";
constexpr int kProgramTranslator = 0;
constexpr int kQtTranslator = 1;

} // namespace

LanguageManager::LanguageManager(CWinApp& app) : m_app(app) {}

LanguageManager::~LanguageManager()
{
    RemoveTranslations();
}

const std::vector<int>& LanguageManager::GetLanguages()
{
    static const std::vector<int> languages = {kEnglish, kGerman};
    return languages;
}

CString LanguageManager::GetLanguageName(int language)
{
    switch (language) {
    case kEnglish:
        return "English";
    case kGerman:
        return "Deutsch";
    default:
        return CString();
    }
}

CString LanguageManager::GetLanguageCode(int language)
{
    switch (language) {
    case kEnglish:
        return "eng";
    case kGerman:
        return "ger";
    default:
        return CString();
    }
}

int LanguageManager::GetLanguage() const
{
    // The names must stay as they are: a changed display name would make choices already stored
    // read as no language.
    const CString stored = m_app.GetProfileString(kLanguageSection, kLanguageEntry, "");
    for (int language : GetLanguages()) {
        if (stored == GetLanguageName(language))
            return language;
    }
    return kNoLanguage;
}

void LanguageManager::SetLanguage(int language)
{
    m_app.WriteProfileString(kLanguageSection, kLanguageEntry, GetLanguageName(language));
}

void LanguageManager::SetLanguageByName(const CString& name)
{
    // An unknown name leaves this at 0, whose display name is empty; GetLanguage then reads that
    // back as 0.
    int chosen = kNoLanguage;
    for (int language : GetLanguages()) {
        if (name == GetLanguageName(language))
            chosen = language;
    }
    SetLanguage(chosen);
}

void LanguageManager::LoadTranslations()
{
    LoadTranslationsFrom(QCoreApplication::applicationDirPath() + QStringLiteral("/translations/"));
}

bool LanguageManager::LoadTranslationsFrom(const QString& folder)
{
    const int language = GetLanguage();
    // Without a stored choice the default locale decides, which is normally the system's.
    const QLocale locale = language != kNoLanguage ? QLocale(static_cast<QLocale::Language>(language))
                                                   : QLocale();
    QTranslator& program = GetTranslator(kProgramTranslator);
    // The load tries file names from the specific to the general, such as "Orvella_de_DE.qm"
    // before "Orvella_de.qm".
    if (!program.load(locale, QStringLiteral("Orvella"), QStringLiteral("_"), folder)) {
        qCWarning(lcShell) << "Translation file not loaded";
        return false;
    }
    QCoreApplication::installTranslator(&program);
    QTranslator& qt = GetTranslator(kQtTranslator);
    if (qt.load(locale, QStringLiteral("qt"), QStringLiteral("_"), folder))
        QCoreApplication::installTranslator(&qt);
    else
        qCWarning(lcShell).noquote() << "Qt translation file not loaded from directory: " + folder;
    // True even when Qt's own file was missing: the program's texts are translated, and only Qt's
    // stay in English.
    return true;
}

void LanguageManager::RemoveTranslations()
{
    // Uninstalled before the map frees them, so the application never holds a dangling translator.
    for (auto& entry : m_translators)
        QCoreApplication::removeTranslator(entry.second.get());
    m_translators.clear();
}

QTranslator& LanguageManager::GetTranslator(int key)
{
    // A new key makes a null entry that is filled below. References handed out earlier stay valid,
    // as a map doesn't move its objects.
    std::unique_ptr<QTranslator>& translator = m_translators[key];
    if (translator == nullptr)
        translator = std::make_unique<QTranslator>();
    return *translator;
}

} // namespace ov
