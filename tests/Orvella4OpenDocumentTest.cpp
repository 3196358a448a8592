/*
 * Checks how opening a file by name chooses a document template, both through the application's
 * OpenDocumentFile and directly through MatchDocType. The fixture starts the program with six
 * templates of text documents in a fixed order, so a case names the expected template by its
 * index. Cases write files into a temporary folder, open them and compare the template, the text
 * read and the confidence. Two special names post a command instead of opening a document; a
 * recorder put in place of the command actions collects these.
 */
#include "UI/MultiExtDocTemplate.h"

#include "Mac/MacMFC/App/AfxState.h"
#include "Mac/MacMFC/Input/CommandActions.h"
#include "Orvella4.h"
#include "UI/Frames/MainFrame.h"

#include "OpenDocumentSupport.h"
#include "StartupOffers.h"
#include "TaskEventScope.h"

#include <gtest/gtest.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>

#include <memory>
#include <string>
#include <vector>

namespace ov {
namespace {

COrvella4App& OpeningApp()
{
    return *static_cast<COrvella4App*>(AfxGetApp());
}

// Command actions that only record the commands posted to them.
class PostedCommands : public ICommandActions {
public:
    PostedCommands() : m_previous(AfxGetCommandActionsAccessor())
    {
        s_current = this;
        AfxSetCommandActionsAccessor([]() -> ICommandActions* { return s_current; });
    }
    ~PostedCommands()
    {
        // The accessor goes back before the pointer is cleared, so nobody reaches the recorder's
        // lambda once it would return null.
        AfxSetCommandActionsAccessor(m_previous);
        s_current = nullptr;
    }
    QAction* FindAction(UINT) override { return nullptr; }
    void PostCommand(UINT nID) override { m_ids.push_back(nID); }
    void UpdateAllActions() override {}

    std::vector<UINT> m_ids;

private:
    // The lambda captures nothing and finds the recorder here, so one recorder may live at a time:
    // a second would take over the pointer and leave it null for the first.
    static inline PostedCommands* s_current = nullptr;
    CommandActionsAccessor m_previous;
};

// The program started with templates of the six document strings in the
// program's order; files of the test live in a folder of their own.
class MultiExtDocTemplateTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The first case of a process ends the static registration of
        // templates; else the templates below would wait in its list and
        // come back in the next case's manager.
        ASSERT_TRUE(OpeningApp().InitApplication());
        // The position in this list is the index the cases compare with: 0 is 129, 1 to 3 share
        // 20753, 4 is 271 and 5 is 130.
        m_pTemplates = std::make_unique<test::TemplateScope>(OpeningApp(), std::initializer_list<UINT>{
                                                                               129, 20753, 20753, 20753, 271, 130});
        test::SwitchOffStartupOffers(OpeningApp());
        ASSERT_TRUE(OpeningApp().InitInstance());
        ASSERT_TRUE(m_dir.isValid());
    }
    void TearDown() override
    {
        // Also runs after a SetUp that stopped early: resetting an empty pointer does nothing, and
        // deleting the null of a failed cast is harmless.
        m_pTemplates.reset();
        delete dynamic_cast<CMainFrame*>(AfxGetMainWnd());
    }

    // Writes the file (folders made) and gives its path.
    std::string WriteFile(const QString& name, const QByteArray& text = "text")
    {
        const QString path = m_dir.filePath(name);
        // QFile makes no folders, so a name such as "dir.v2/readme" needs its folder first.
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
        return path.toStdString();
    }

    test::TaskEventScope m_taskEvents;
    std::unique_ptr<test::TemplateScope> m_pTemplates;
    QTemporaryDir m_dir;
};

TEST_F(MultiExtDocTemplateTest, TheExtensionChoosesTheTemplateAndTheScoreTemplateTakesTheRest)
{
    struct Case {
        const char* name;
        int templateIndex;
    };
    // Song.MID shows that capitals do not matter and that the first of the three templates sharing
    // an id wins. The dot in "dir.v2/readme" belongs to the folder, so the file counts as having
    // no extension and goes to index 0.
    const Case cases[] = {
        {"Song.MID", 1}, {"Scan.pdf", 5}, {"Page.tiff", 5}, {"Notes.txt", 0}, {"Plain", 0}, {"dir.v2/readme", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = WriteFile(c.name);
        CDocument* pDocument = OpeningApp().OpenDocumentFile(path.c_str());
        ASSERT_NE(pDocument, nullptr);
        EXPECT_EQ(m_pTemplates->IndexOf(pDocument), c.templateIndex);
        EXPECT_EQ(dynamic_cast<test::CTextFileDoc*>(pDocument)->m_text, QByteArray("text"));
    }
    EXPECT_EQ(test::CTextFileDoc::s_reads.size(), std::size(cases));
}

TEST_F(MultiExtDocTemplateTest, ConfidenceOfListedExtensionsOpenDocumentsAndOtherFiles)
{
    CDocTemplate* pMidi = m_pTemplates->Template(1);
    const std::string path = WriteFile("Song.mid");
    CDocument* pMatch = nullptr;
    struct Case {
        std::string path;
        CDocTemplate::Confidence expected;
    };
    // Matching works on the name alone: the first five files are never written. A beginning of a
    // listed extension (.mi), an extension on a folder and one that is not the last do not count.
    const Case before[] = {
        {"a/b.RMI", CDocTemplate::yesAttemptNative},
        {"a/b.midi", CDocTemplate::yesAttemptNative},
        {"a/b.mi", CDocTemplate::yesAttemptForeign},
        {"a.mid/b", CDocTemplate::yesAttemptForeign},
        {"a/b.mid.txt", CDocTemplate::yesAttemptForeign},
        {path, CDocTemplate::yesAttemptNative},
    };
    for (const Case& c : before) {
        EXPECT_EQ(pMidi->MatchDocType(c.path.c_str(), pMatch), c.expected) << c.path;
        EXPECT_EQ(pMatch, nullptr) << c.path;
    }

    CDocument* pDocument = OpeningApp().OpenDocumentFile(path.c_str());
    ASSERT_NE(pDocument, nullptr);
    // The folder x is never made, yet the name has to be recognised as the open document's file.
    const std::string roundabout = m_dir.filePath("x/../Song.mid").toStdString();
    EXPECT_EQ(pMidi->MatchDocType(roundabout.c_str(), pMatch), CDocTemplate::yesAlreadyOpen);
    EXPECT_EQ(pMatch, pDocument);
    const std::string otherCase = m_dir.filePath("Song.MID").toStdString();
    EXPECT_EQ(pMidi->MatchDocType(otherCase.c_str(), pMatch), CDocTemplate::yesAttemptNative)
        << "two names that differ in case are two files";
    // The variable still held the document from the match before, so this shows that a match
    // without an open document clears it.
    EXPECT_EQ(pMatch, nullptr);
    EXPECT_EQ(m_pTemplates->Template(0)->MatchDocType(path.c_str(), pMatch), CDocTemplate::yesAttemptForeign)
        << "another template's document";
}

TEST_F(MultiExtDocTemplateTest, EmptyPiecesOfTheExtensionListMatchNothing)
{
    CDocTemplate* pTemplate = m_pTemplates->Template(4);
    // The fifth field is the extension list. Split at the semicolons, ";.a;;.b;" gives .a, .b and
    // three empty pieces, and an empty piece must not match a name without an extension.
    pTemplate->m_strDocStrings = "\nX\nX\nX Files\n;.a;;.b;\nx.Document\nX Document";
    CDocument* pMatch = nullptr;
    EXPECT_EQ(pTemplate->MatchDocType("f.b", pMatch), CDocTemplate::yesAttemptNative);
    EXPECT_EQ(pTemplate->MatchDocType("f.A", pMatch), CDocTemplate::yesAttemptNative);
    EXPECT_EQ(pTemplate->MatchDocType("f", pMatch), CDocTemplate::yesAttemptForeign);
    EXPECT_EQ(pTemplate->MatchDocType("f.", pMatch), CDocTemplate::yesAttemptForeign);
    pTemplate->m_strDocStrings = "\nX\nX\nX Files\n\nx.Document\nX Document";
    EXPECT_EQ(pTemplate->MatchDocType("f.b", pMatch), CDocTemplate::yesAttemptForeign);
}

TEST_F(MultiExtDocTemplateTest, TheTwoStartNamesPostTheirCommandsInAnyFolderAndOnlyInLowerCase)
{
    // Written to disk because this name, unlike the lower-case one, has to open as an ordinary
    // document.
    const std::string capitals = WriteFile(".StartScanning");
    struct Case {
        std::string name;
        std::vector<UINT> posted;
    };
    const Case cases[] = {
        {".startscanning", {32867}},
        {"/no/such/folder/.startscanning", {32867}},
        {"/no/such/folder/.startrecognition", {32863}},
        {"/no/such/folder/x.startscanning", {}},
    };
    for (const Case& c : cases) {
        // A new recorder for each name, so the ids of the name before do not count.
        PostedCommands commands;
        EXPECT_EQ(OpeningApp().OpenDocumentFile(c.name.c_str()), nullptr) << c.name;
        EXPECT_EQ(commands.m_ids, c.posted) << c.name;
    }
    EXPECT_TRUE(test::CTextFileDoc::s_reads.empty());

    PostedCommands commands;
    CDocument* pDocument = OpeningApp().OpenDocumentFile(capitals.c_str());
    ASSERT_NE(pDocument, nullptr);
    EXPECT_EQ(m_pTemplates->IndexOf(pDocument), 0);
    EXPECT_TRUE(commands.m_ids.empty());
}

} // namespace
} // namespace ov
