/*
 * Checks how the chosen language is kept as a name in the application's profile, read back as a
 * number and turned into installed translations. The tests reach the profile entry through
 * AfxGetApp, so the application object must exist before the fixture is built. The loading tests
 * set German first, then load from a chosen folder and judge the result by
 * QCoreApplication::translate and by the warnings that a ShellWarnings object records. The profile
 * entry outlives a test, so TearDown stores English again.
 */
#include "LanguageManager.h"

#include "Mac/MacMFC/App/AfxState.h"
#include "Mac/MacMFC/Threads/WinApp.h"

#include <gtest/gtest.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>

#include <cstring>
#include <vector>

namespace ov {
namespace {

// Serves as both the section and the entry name in the profile calls.
constexpr char kSection[] = "Language";

// The warnings of the shell's category while it lives.
class ShellWarnings {
public:
    // The list is static because Qt takes a plain function as its handler; clearing it here keeps
    // the texts of an earlier object out of this one.
    ShellWarnings() { s_texts.clear(), m_previous = qInstallMessageHandler(Record); }
    ~ShellWarnings() { qInstallMessageHandler(m_previous); }
    static const std::vector<QString>& Texts() { return s_texts; }

private:
    // Messages that don't match are dropped while the object lives, not passed on to the previous
    // handler.
    static void Record(QtMsgType type, const QMessageLogContext& context, const QString& text)
    {
        if (type == QtWarningMsg && context.category != nullptr && std::strcmp(context.category, "ov.shell") == 0)
            s_texts.push_back(text);
    }
    static inline std::vector<QString> s_texts;
    QtMessageHandler m_previous;
};

class LanguageManagerTest : public testing::Test {
protected:
    void TearDown() override { AfxGetApp()->WriteProfileString(kSection, kSection, "English"); }

    LanguageManager m_manager{*AfxGetApp()};
};

TEST_F(LanguageManagerTest, TheStoredNameGivesTheLanguageExactly)
{
    struct Case {
        const char* stored;
        int language;
    };
    // The match is exact: another case or a trailing space gives 0, the same as an empty entry.
    const Case cases[] = {{"English", 31}, {"Deutsch", 42}, {"english", 0}, {"", 0}, {"Deutsch ", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        AfxGetApp()->WriteProfileString(kSection, kSection, c.stored);
        EXPECT_EQ(m_manager.GetLanguage(), c.language);
    }
}

TEST_F(LanguageManagerTest, NamesAndCodesOfTheOfferedLanguagesOnly)
{
    EXPECT_EQ(LanguageManager::GetLanguages(), (std::vector<int>{31, 42}));
    struct Case {
        int language;
        const char* name;
        const char* code;
    };
    const Case cases[] = {{31, "English", "eng"}, {42, "Deutsch", "ger"}, {0, "", ""}, {7, "", ""}};
    for (const Case& c : cases) {
        EXPECT_EQ(LanguageManager::GetLanguageName(c.language), CString(c.name));
        EXPECT_EQ(LanguageManager::GetLanguageCode(c.language), CString(c.code));
    }
}

TEST_F(LanguageManagerTest, SettingByNameStoresOnlyAnOfferedName)
{
    struct Case {
        const char* name;
        const char* stored;
        int language;
    };
    // Francais comes right after English, so the empty entry it leaves shows that an unknown name
    // clears the old choice instead of keeping it.
    const Case cases[] = {{"Deutsch", "Deutsch", 42}, {"English", "English", 31}, {"Francais", "", 0},
                          {"deutsch", "", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_manager.SetLanguageByName(c.name);
        // The default "none" tells a missing entry from one that is stored empty.
        EXPECT_EQ(AfxGetApp()->GetProfileString(kSection, kSection, "none"), CString(c.stored));
        EXPECT_EQ(m_manager.GetLanguage(), c.language);
    }
    m_manager.SetLanguage(0);
    EXPECT_EQ(AfxGetApp()->GetProfileString(kSection, kSection, "none"), CString());
}

TEST_F(LanguageManagerTest, WithoutTranslationFilesOneWarningAndNothingInstalled)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    m_manager.SetLanguage(LanguageManager::kGerman);
    // Taken before the load, so the later comparison shows that the failed load changed nothing,
    // whatever the text is at this point.
    const QString before = QCoreApplication::translate("QObject", "&Open...");
    ShellWarnings warnings;
    EXPECT_FALSE(m_manager.LoadTranslationsFrom(folder.path() + "/"));
    EXPECT_EQ(ShellWarnings::Texts(), std::vector<QString>{"Translation file not loaded"});
    EXPECT_EQ(QCoreApplication::translate("QObject", "&Open..."), before);
}

// The translations folder beside the test program, as the build lays it.
QString BuiltTranslations()
{
    return QCoreApplication::applicationDirPath() + "/translations/";
}

TEST_F(LanguageManagerTest, WithBothFilesTheProgramsAndQtsTextsComeBackGerman)
{
    m_manager.SetLanguage(LanguageManager::kGerman);
    ShellWarnings warnings;
    EXPECT_TRUE(m_manager.LoadTranslationsFrom(BuiltTranslations()));
    EXPECT_TRUE(ShellWarnings::Texts().empty());
    // The first two texts come from the program's file and the third from Qt's, so all three hold
    // only with both installed.
    EXPECT_EQ(QCoreApplication::translate("QObject", "&Help"), "&Hilfe");
    EXPECT_EQ(QCoreApplication::translate("CTaskDlg", "Open at any time with "), "Jederzeit zu öffnen mit ");
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), "Abbrechen");
    m_manager.RemoveTranslations();
    EXPECT_EQ(QCoreApplication::translate("QObject", "&Help"), "&Help");
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), "Cancel");
}

TEST_F(LanguageManagerTest, WithoutQtsFileTheProgramsTextsComeBackAndOneWarningNamesTheFolder)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // Only the program's file is copied, which leaves Qt's as the missing one; the load still
    // returns true and gives a single warning.
    ASSERT_TRUE(QFile::copy(BuiltTranslations() + "Orvella_de.qm", folder.filePath("Orvella_de.qm")));
    m_manager.SetLanguage(LanguageManager::kGerman);
    ShellWarnings warnings;
    EXPECT_TRUE(m_manager.LoadTranslationsFrom(folder.path() + "/"));
    EXPECT_EQ(ShellWarnings::Texts(),
              std::vector<QString>{"Qt translation file not loaded from directory: " + folder.path() + "/"});
    EXPECT_EQ(QCoreApplication::translate("QObject", "&Help"), "&Hilfe");
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), "Cancel");
}

} // namespace
} // namespace ov
