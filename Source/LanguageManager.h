#pragma once

// LanguageManager: the language of the user interface (English or German).
// The choice is kept in the profile (section and entry "Language", holding
// the language's display name) and read anew on every query; the
// translators of the program's texts and of Qt's own texts are loaded from
// the program folder's "translations" folder at start-up, and take effect
// for the whole run. Owned by the application object; GUI thread only.

#include "Mac/MacMFC/Collections/String.h"

#include <QtCore/QString>

#include <map>
#include <memory>
#include <vector>

class QTranslator;

namespace ov {

class CWinApp;

class LanguageManager {
public:
    // Qt's language values; 0 is no language chosen.
    static constexpr int kNoLanguage = 0;
    static constexpr int kEnglish = 31;
    static constexpr int kGerman = 42;

    // The profile of the application keeps the choice.
    explicit LanguageManager(CWinApp& app);
    ~LanguageManager();
    LanguageManager(const LanguageManager&) = delete;
    LanguageManager& operator=(const LanguageManager&) = delete;

    // The offered languages: English, then German.
    static const std::vector<int>& GetLanguages();
    // "English", "Deutsch"; empty for any other id.
    static CString GetLanguageName(int language);
    // "eng", "ger"; empty for any other id.
    static CString GetLanguageCode(int language);

    // The stored language: 31 for exactly "English", 42 for exactly
    // "Deutsch", else 0.
    int GetLanguage() const;
    // Stores the id's display name (empty for an id without one).
    void SetLanguage(int language);
    // Stores the language of the display name; any other text stores the
    // empty name.
    void SetLanguageByName(const CString& name);

    // Loads the translators of the stored language from the program
    // folder's "translations" folder and installs them.
    void LoadTranslations();
    // The same from the folder (with its closing "/"): the program's
    // translator ("Orvella") first; when it does not load, the warning
    // "Translation file not loaded" and nothing installed; else it is
    // installed and Qt's ("qt") follows, a missing one warned about with
    // the folder's name. Whether the program's translator was installed.
    bool LoadTranslationsFrom(const QString& folder);
    // Uninstalls the translators and empties them: the program's texts and
    // Qt's come back in English.
    void RemoveTranslations();

private:
    // The translator of the key (0 the program's, 1 Qt's), made empty on
    // first use.
    QTranslator& GetTranslator(int key);

    CWinApp& m_app;
    std::map<int, std::unique_ptr<QTranslator>> m_translators;
};

} // namespace ov
