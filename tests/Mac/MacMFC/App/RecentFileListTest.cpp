/*
 * Checks the list of recent files: its order and limits, its way through the profile, and its
 * display in a menu. The first fixture clears the profile and removes the shared application's
 * list after each test, so no entries leak between tests. The second builds a small menu on top of
 * that, where the list replaces one placeholder item by numbered entries. Commands and entries are
 * tied by number: the first command id plus an index selects the entry at that index.
 */
#include "Mac/MacMFC/App/RecentFileList.h"

#include "Mac/MacMFC/App/MacPreferences.h"
#include "Mac/MacMFC/FileException.h"
#include "Mac/MacMFC/Input/FakeCommandActions.h"
#include "Mac/MacMFC/Input/Menu.h"
#include "Mac/MacMFC/Threads/TestApp.h"
#include "Mac/MacMFC/Threads/WinApp.h"
#include "Mac/MacMFC/Windows/CmdUI.h"

#include <gtest/gtest.h>

#include <QtCore/QDir>
#include <QtCore/QSettings>

#include <memory>
#include <string>

namespace ov {
namespace {

constexpr UINT kFirstRecentFile = 0xE110;

// Runs in the application's test program, whose profile lives in a
// temporary settings folder; each test starts from an empty profile.
class RecentFileListTest : public testing::Test {
protected:
    void SetUp() override { CMacPreferences("KandrelTest", "OrvellaTest").Clear(); }
    void TearDown() override
    {
        // The application object outlives the test, so the pointer must be cleared after the
        // delete, or the next test would meet a dangling list.
        delete m_app.m_pRecentFileList;
        m_app.m_pRecentFileList = nullptr;
        CMacPreferences("KandrelTest", "OrvellaTest").Clear();
    }

    static std::unique_ptr<CRecentFileList> NewList(int size = 4)
    {
        // The entry format takes numbers from 1, so the first path is stored as "File1". The last
        // argument limits the length of a displayed name.
        return std::make_unique<CRecentFileList>(0, "Recent File List", "File%d", size, 30);
    }

    // GetSize is the list's capacity, not the number of files, so unused places appear as empty
    // strings in the expected values.
    static std::vector<std::string> Entries(const CRecentFileList& list)
    {
        std::vector<std::string> entries;
        for (int i = 0; i < list.GetSize(); ++i)
            entries.emplace_back(static_cast<const char*>(list[i]));
        return entries;
    }

    CTestApp& m_app = CTestApp::Get();
};

TEST_F(RecentFileListTest, KeepsFourEntriesMostRecentFirst)
{
    auto list = NewList();
    for (const char* path : {"/scores/a.enf", "/scores/b.enf", "/scores/c.enf", "/scores/d.enf"})
        list->Add(path);
    EXPECT_EQ(Entries(*list),
              (std::vector<std::string>{"/scores/d.enf", "/scores/c.enf", "/scores/b.enf", "/scores/a.enf"}));
    list->Add("/scores/e.enf");
    EXPECT_EQ(Entries(*list),
              (std::vector<std::string>{"/scores/e.enf", "/scores/d.enf", "/scores/c.enf", "/scores/b.enf"}))
        << "a fifth path drops the oldest";
}

TEST_F(RecentFileListTest, PathsThatDifferOnlyInCaseAreTwoFiles)
{
    auto list = NewList();
    list->Add("/scores/Lied.enf");
    list->Add("/scores/other.enf");
    list->Add("/SCORES/lied.ENF");
    EXPECT_EQ(Entries(*list),
              (std::vector<std::string>{"/SCORES/lied.ENF", "/scores/other.enf", "/scores/Lied.enf", ""}));
    // The path is already in third place, so it moves up and the two before it shift down, with no
    // duplicate.
    list->Add("/scores/Lied.enf");
    EXPECT_EQ(Entries(*list),
              (std::vector<std::string>{"/scores/Lied.enf", "/SCORES/lied.ENF", "/scores/other.enf", ""}))
        << "the same path moves to the top";
}

TEST_F(RecentFileListTest, PathsAreMadeAbsolute)
{
    auto list = NewList();
    list->Add("x.enf");
    EXPECT_EQ(QString::fromUtf8((*list)[0]), QDir::currentPath() + QStringLiteral("/x.enf"));
}

TEST_F(RecentFileListTest, BadPathsRaiseAndLeaveTheList)
{
    auto list = NewList();
    list->Add("/scores/a.enf");
    // One slash and MAX_PATH letters cannot fit a path buffer, so making the path absolute fails
    // as it does for null.
    const std::string tooLong = "/" + std::string(MAX_PATH, 'x');
    for (const char* path : {static_cast<const char*>(nullptr), tooLong.c_str()}) {
        try {
            list->Add(path);
            ADD_FAILURE() << "no exception";
        } catch (CFileException* e) {
            EXPECT_EQ(e->m_cause, CFileException::badPath);
            EXPECT_TRUE(e->m_strFileName.IsEmpty());
            // The exception is thrown by pointer, and the handler that catches it has to release
            // it.
            e->Delete();
        }
    }
    EXPECT_EQ(Entries(*list), (std::vector<std::string>{"/scores/a.enf", "", "", ""}));
}

TEST_F(RecentFileListTest, RemoveMovesTheLaterEntriesUp)
{
    auto list = NewList();
    for (const char* path : {"/a", "/b", "/c"})
        list->Add(path);
    // The list is "/c", "/b", "/a" at this point, so index 0 removes the path added last.
    list->Remove(0);
    EXPECT_EQ(Entries(*list), (std::vector<std::string>{"/b", "/a", "", ""}));
    // Indexes outside the list, on either side, are ignored.
    list->Remove(7);
    list->Remove(-1);
    EXPECT_EQ(Entries(*list), (std::vector<std::string>{"/b", "/a", "", ""}));
    CString name;
    EXPECT_TRUE(list->GetDisplayName(name, 1, "/", 1));
    EXPECT_STREQ(name, "/a");
    // Index 2 is an empty place and index 9 lies beyond the capacity of 4. Both give no name.
    EXPECT_FALSE(list->GetDisplayName(name, 2, "/", 1));
    EXPECT_FALSE(list->GetDisplayName(name, 9, "/", 1));
}

TEST_F(RecentFileListTest, SurvivesARestartThroughTheProfile)
{
    m_app.LoadStdProfileSettings(4);
    ASSERT_NE(m_app.m_pRecentFileList, nullptr);
    m_app.AddToRecentFileList("/scores/Präludium.enf");
    m_app.AddToRecentFileList("/scores/Fuge.enf");
    // Leaving the application writes the list to the profile, where the settings object below
    // finds it.
    m_app.ExitInstance();

    QSettings store(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("KandrelTest"),
                    QStringLiteral("OrvellaTest"));
    EXPECT_EQ(store.value(QStringLiteral("Recent File List/File1")).toString(), QStringLiteral("/scores/Fuge.enf"));
    EXPECT_EQ(store.value(QStringLiteral("Recent File List/File2")).toString(),
              QStringLiteral("/scores/Präludium.enf"));
    EXPECT_FALSE(store.contains(QStringLiteral("Recent File List/File3"))) << "empty entries leave no trace";

    // The next run of the program.
    m_app.LoadStdProfileSettings(4);
    EXPECT_EQ(Entries(*m_app.m_pRecentFileList),
              (std::vector<std::string>{"/scores/Fuge.enf", "/scores/Präludium.enf", "", ""}));
}

TEST_F(RecentFileListTest, WritingAnEmptyListRemovesTheSection)
{
    m_app.WriteProfileString("Recent File List", "File1", "/old.enf");
    // Number 9 lies beyond the list's four places, so it disappears only if the whole section is
    // removed and not just File1 to File4.
    m_app.WriteProfileString("Recent File List", "File9", "/stray.enf");
    auto list = NewList();
    list->WriteList();
    QSettings store(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("KandrelTest"),
                    QStringLiteral("OrvellaTest"));
    EXPECT_FALSE(store.childGroups().contains(QStringLiteral("Recent File List")));
}

TEST_F(RecentFileListTest, OpenRecentFileDropsAnEntryThatFails)
{
    m_app.LoadStdProfileSettings(4);
    m_app.AddToRecentFileList("/scores/a.enf");
    m_app.AddToRecentFileList("/scores/b.enf");
    m_app.AddToRecentFileList("/scores/c.enf");
    // The application is shared, so files recorded by earlier tests would upset the comparison.
    m_app.m_openedFiles.clear();
    // The order is c, b, a, so offset 2 means "/scores/a.enf", the oldest entry.
    EXPECT_TRUE(m_app.OnOpenRecentFile(kFirstRecentFile + 2));
    EXPECT_EQ(m_app.m_openedFiles, (std::vector<std::string>{"/scores/a.enf"})) << "the third entry";
    EXPECT_EQ(Entries(*m_app.m_pRecentFileList),
              (std::vector<std::string>{"/scores/c.enf", "/scores/b.enf", "", ""}))
        << "the test application opens nothing, so the entry goes";
    // An offset past the list still counts as handled.
    EXPECT_TRUE(m_app.OnOpenRecentFile(kFirstRecentFile + 40));
}

// A File menu as its template has it: Open, the first recent file, Quit.
class RecentFileMenuTest : public RecentFileListTest {
protected:
    void SetUp() override
    {
        RecentFileListTest::SetUp();
        for (UINT id : {57601u, 57665u})
            m_actions.Add(id);
        // Sixteen consecutive ids give each entry of the largest list used here its own action.
        for (UINT id = kFirstRecentFile; id < kFirstRecentFile + 16; ++id)
            m_actions.Add(id);
        for (UINT id : {57601u, kFirstRecentFile, 57665u})
            ASSERT_TRUE(m_menu.InsertMenu(m_menu.GetMenuItemCount(), MF_BYPOSITION, id, "x"));
        // This has to follow the insertion, which gives each action the text "x".
        m_actions.FindAction(kFirstRecentFile)->setText(QStringLiteral("Recent ENF Files"));
    }

    CCmdUI StateOfFirstItem()
    {
        CCmdUI state;
        state.m_nID = kFirstRecentFile;
        // The recent file item is in the middle, between Open at 0 and Quit at 2.
        state.m_nIndex = 1;
        state.m_pMenu = &m_menu;
        state.m_pAction = m_actions.FindAction(kFirstRecentFile);
        return state;
    }

    QStringList Texts() const
    {
        QStringList texts;
        for (const QAction* action : m_menu.actions())
            texts << action->text();
        return texts;
    }

    FakeCommandActions m_actions;
    CMenu m_menu;
};

TEST_F(RecentFileMenuTest, WithoutFilesTheCommandShowsItsTextDisabled)
{
    auto list = NewList();
    CCmdUI state = StateOfFirstItem();
    list->UpdateMenu(&state);
    // With no entries the placeholder stays in the menu under its own text, so the command keeps a
    // visible place.
    EXPECT_EQ(Texts(), (QStringList{QStringLiteral("x"), QStringLiteral("Recent ENF Files"), QStringLiteral("x")}));
    EXPECT_FALSE(m_actions.FindAction(kFirstRecentFile)->isEnabled());
}

TEST_F(RecentFileMenuTest, EntriesReplaceTheItem)
{
    auto list = NewList();
    list->Add("/scores/a.enf");
    list->Add("/scores/b.enf");
    CCmdUI state = StateOfFirstItem();
    list->UpdateMenu(&state);
    EXPECT_EQ(Texts(), (QStringList{QStringLiteral("x"), QStringLiteral("1 /scores/b.enf"),
                                    QStringLiteral("2 /scores/a.enf"), QStringLiteral("x")}));
    // The second entry uses the action of the next command id, so choosing it leads back to index
    // 1 of the list.
    EXPECT_EQ(m_menu.actions().at(2), m_actions.FindAction(kFirstRecentFile + 1));
    // The entries went in at positions 1 and 2. The index stops at 2 so that a loop over the menu
    // goes on with the item behind them.
    EXPECT_EQ(state.m_nIndex, 2u) << "the last inserted item";
    EXPECT_EQ(state.m_nIndexMax, 4u);
    EXPECT_TRUE(state.m_bEnableChanged);

    // Again after removing one: the old items go first.
    list->Remove(0);
    // A fresh state is needed because the first update moved the old one's index to 2.
    CCmdUI again = StateOfFirstItem();
    list->UpdateMenu(&again);
    EXPECT_EQ(Texts(), (QStringList{QStringLiteral("x"), QStringLiteral("1 /scores/a.enf"), QStringLiteral("x")}));
}

TEST_F(RecentFileMenuTest, NumbersKeepTheirLowFourBits)
{
    auto list = NewList(16);
    // Adding from 16 down to 1 puts 1.enf on top, so each file's name matches its position in the
    // menu.
    for (int i = 16; i >= 1; --i)
        list->Add(("/scores/" + std::to_string(i) + ".enf").c_str());
    CCmdUI state = StateOfFirstItem();
    list->UpdateMenu(&state);
    const QStringList texts = Texts();
    // Sixteen entries take the placeholder's place between the two outer items.
    ASSERT_EQ(texts.size(), 18);
    EXPECT_EQ(texts.at(1), QStringLiteral("1 /scores/1.enf"));
    EXPECT_EQ(texts.at(10), QStringLiteral("10 /scores/10.enf"));
    // The number shown is the position modulo 16: 10 stays 10, but 16 becomes 0.
    EXPECT_EQ(texts.at(16), QStringLiteral("0 /scores/16.enf"));
}

TEST_F(RecentFileMenuTest, ApplicationDisablesTheCommandWithoutList)
{
    // LoadStdProfileSettings has not run in this test, so the application has no list and must
    // disable the command itself.
    CCmdUI state = StateOfFirstItem();
    m_app.OnUpdateRecentFileMenu(&state);
    EXPECT_FALSE(m_actions.FindAction(kFirstRecentFile)->isEnabled());
}

} // namespace
} // namespace ov
