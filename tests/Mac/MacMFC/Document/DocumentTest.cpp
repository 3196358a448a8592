/*
 * Follows a document from opening to closing: the question before a close, its path and title, its
 * frames and views, load errors and command routing. Documents that need frames come from the
 * template and die when they are closed; tests of a single method mostly use a document on the
 * stack. The application object records message boxes and recent files and plays back queued
 * answers, so loops over cases that count them reset it first. Deletion is checked by looking a
 * pointer up in the s_live sets, never by using it.
 */
#include "Mac/MacMFC/Document/Document.h"

#include "Mac/MacMFC/Document/DocTestSupport.h"

#include "Mac/MacMFC/ArchiveException.h"
#include "Mac/MacMFC/FileException.h"
#include "Mac/MacMFC/Input/CommandActions.h"
#include "Mac/MacMFC/Windows/WinMessages.h"

#include <QtCore/QDir>

#include <functional>
#include <iterator>
#include <memory>
#include <string>

namespace ov {
namespace test {
namespace {

class DocumentTest : public DocumentFixture {
protected:
    void SetUp() override
    {
        DocumentFixture::SetUp();
        m_pTemplate = AddTemplate(129);
    }

    // A new document of the template, in a frame of its own.
    CTestDoc* NewDocument()
    {
        // A null path makes an empty untitled document instead of loading one, with a frame and a
        // view.
        auto* pDoc = dynamic_cast<CTestDoc*>(m_pTemplate->OpenDocumentFile(nullptr));
        EXPECT_NE(pDoc, nullptr);
        return pDoc;
    }

    // The frames of the document's views, in view order.
    static std::vector<CTestFrame*> FramesOf(CDocument* pDoc)
    {
        std::vector<CTestFrame*> frames;
        // GetNextView returns the view at the position and moves on, ending with null; each view's
        // parent frame is expected to be a CTestFrame.
        POSITION position = pDoc->GetFirstViewPosition();
        while (position != nullptr)
            frames.push_back(dynamic_cast<CTestFrame*>(FromView(pDoc->GetNextView(position))->GetParentFrame()));
        return frames;
    }

    CMultiDocTemplate* m_pTemplate = nullptr;
};

TEST_F(DocumentTest, AnUnmodifiedDocumentClosesWithoutAQuestion)
{
    CTestDoc* pDoc = NewDocument();
    ASSERT_NE(pDoc, nullptr);
    // TRUE means that the close may go ahead, not that something was saved.
    EXPECT_TRUE(pDoc->SaveModified());
    EXPECT_TRUE(m_app.m_messageBoxCalls.empty());
}

TEST_F(DocumentTest, AModifiedDocumentAsksBeforeClose)
{
    const struct {
        const char* name;
        int answer;
        bool closed;
        size_t saves;
    } cases[] = {
        {"cancel keeps it open", IDCANCEL, false, 0},
        {"no closes without saving", IDNO, true, 0},
    };
    for (const auto& c : cases) {
        // Drops the message boxes of the previous case, so that exactly one is counted below.
        m_app.Reset();
        CTestDoc* pDoc = NewDocument();
        ASSERT_NE(pDoc, nullptr);
        pDoc->SetModifiedFlag();
        m_app.m_answers = {c.answer};
        pDoc->OnFileClose();
        ASSERT_EQ(m_app.m_messageBoxCalls.size(), 1u) << c.name;
        EXPECT_EQ(m_app.m_messageBoxCalls[0].prompt, "Save changes to ENF1?") << c.name;
        EXPECT_EQ(m_app.m_messageBoxCalls[0].type, MB_YESNOCANCEL) << c.name;
        EXPECT_EQ(m_app.m_messageBoxCalls[0].helpId, 61699u) << c.name;
        // After a close the pointer may be dead, so it is only compared with the live set and not
        // followed.
        EXPECT_EQ(CTestDoc::s_live.count(pDoc) == 0, c.closed) << c.name;
        EXPECT_EQ(CTestFrame::s_live.empty(), c.closed) << c.name;
        if (!c.closed) {
            EXPECT_TRUE(pDoc->IsModified());
            EXPECT_TRUE(pDoc->m_savedPaths.empty());
            // Ends the document that Cancel kept, or its frame would still be alive in the next
            // case.
            pDoc->OnCloseDocument();
        }
        // Untitled documents are numbered by this counter; without the reset the next one would be
        // ENF2 and the expected prompt would not match.
        m_pTemplate->m_nUntitledCount = 0;
    }
}

TEST_F(DocumentTest, YesSavesBeforeClose)
{
    const CString path = WriteFile("song.enf", "old");
    auto* pDoc = dynamic_cast<CTestDoc*>(m_pTemplate->OpenDocumentFile(path));
    ASSERT_NE(pDoc, nullptr);
    pDoc->m_content = "new";
    pDoc->SetModifiedFlag();
    // The file exists and is writable, so Yes saves straight to it without asking for a name.
    m_app.m_answers = {IDYES};
    pDoc->OnFileClose();
    EXPECT_EQ(ReadFile(path), "new");
    EXPECT_TRUE(CTestDoc::s_live.empty());
    ASSERT_EQ(m_app.m_messageBoxCalls.size(), 1u);
    EXPECT_EQ(m_app.m_messageBoxCalls[0].prompt, "Save changes to song?");
}

TEST_F(DocumentTest, YesWithAFailedSaveKeepsTheDocumentOpen)
{
    CTestDoc* pDoc = NewDocument();
    ASSERT_NE(pDoc, nullptr);
    pDoc->SetModifiedFlag();
    // Yes, then the name prompt is cancelled.
    m_app.m_answers = {IDYES};
    // An untitled document has no path, so Yes leads to the name prompt. The empty queue cancels
    // it, the save fails, and the close is given up.
    pDoc->OnFileClose();
    EXPECT_EQ(CTestDoc::s_live.count(pDoc), 1u);
    EXPECT_EQ(m_pManager->m_prompts.size(), 1u);
}

TEST_F(DocumentTest, ThePromptNamesTheFileTitleElseTheTitleElseUntitled)
{
    // The file name wins over the title, and the title over "untitled". The extension is looked
    // for in the last part of the path alone: in "/a/b.c/Song" the dot belongs to the folder and
    // nothing is cut.
    const struct {
        const char* path;
        const char* title;
        const char* prompt;
    } cases[] = {
        {"/a/b/Song.enf", "ignored", "Save changes to Song?"},
        {"/a/b.c/Song", "ignored", "Save changes to Song?"},
        {"", "ENF4", "Save changes to ENF4?"},
        {"", "", "Save changes to untitled?"},
    };
    for (const auto& c : cases) {
        m_app.Reset();
        CTestDoc doc;
        // Set directly, because SetPathName would derive the title from the path and the "ignored"
        // titles could not be tried.
        doc.m_strPathName = c.path;
        doc.m_strTitle = c.title;
        doc.SetModifiedFlag();
        // No lets SaveModified return TRUE without saving, so the document needs neither a
        // template nor a file.
        m_app.m_answers = {IDNO};
        EXPECT_TRUE(doc.SaveModified());
        ASSERT_EQ(m_app.m_messageBoxCalls.size(), 1u);
        EXPECT_EQ(m_app.m_messageBoxCalls[0].prompt, c.prompt) << c.path;
    }
}

TEST_F(DocumentTest, TheStoredPathIsAbsoluteAndGivesTheTitle)
{
    const QString previousFolder = QDir::currentPath();
    // Relative paths are completed from the current folder. It belongs to the whole process, so
    // the old one is put back at the end.
    ASSERT_TRUE(QDir::setCurrent(m_dir.path()));
    const std::string folder = m_dir.path().toStdString();
    const struct {
        std::string path;
        std::string stored;
        const char* title;
    } cases[] = {
        {"/music/folder/Song.enf", "/music/folder/Song.enf", "Song"},
        // An absolute path is stored as it is, whatever it spells.
        {"/music/./folder/../Song.ENF", "/music/./folder/../Song.ENF", "Song"},
        {"relative.enf", folder + "/relative.enf", "relative"},
        {"/music/no extension", "/music/no extension", "no extension"},
    };
    for (const auto& c : cases) {
        m_app.Reset();
        CTestDoc doc;
        doc.SetPathName(c.path.c_str(), TRUE);
        EXPECT_EQ(std::string(doc.GetPathName()), c.stored);
        EXPECT_STREQ(doc.GetTitle(), c.title);
        // TRUE also enters the file in the recent list, in its stored form: "relative.enf" appears
        // with the folder in front.
        EXPECT_EQ(m_app.m_recentFiles, std::vector<std::string>{c.stored});
        doc.SetPathName(c.path.c_str(), FALSE);
        // FALSE sets the same path but leaves the list at its single entry.
        EXPECT_EQ(m_app.m_recentFiles.size(), 1u);
    }
    QDir::setCurrent(previousFolder);
}

TEST_F(DocumentTest, APathOfMaxPathBytesIsRefusedAndChangesNothing)
{
    CTestDoc doc;
    doc.SetPathName("/music/song.enf", FALSE);
    // One slash and MAX_PATH - 2 letters make MAX_PATH - 1 bytes, the longest path accepted, which
    // leaves room for a closing zero. The refused path below has one byte more.
    const std::string accepted = "/" + std::string(MAX_PATH - 2, 'a');
    doc.SetPathName(accepted.c_str(), FALSE);
    EXPECT_EQ(std::string(doc.GetPathName()), accepted);

    const std::string refused = "/" + std::string(MAX_PATH - 1, 'b');
    // The exception is thrown as a pointer and must be released with its own Delete. The holder
    // does that even when an ASSERT leaves the test early.
    std::unique_ptr<CFileException, void (*)(CFileException*)> caught(nullptr, [](CFileException* e) { e->Delete(); });
    try {
        doc.SetPathName(refused.c_str(), TRUE);
    } catch (CFileException* e) {
        caught.reset(e);
    }
    ASSERT_NE(caught, nullptr);
    EXPECT_EQ(caught->m_cause, CFileException::badPath);
    EXPECT_EQ(caught->m_lOsError, -1);
    // Path, title and recent list all keep their earlier state, so the length has to be checked
    // before anything is stored.
    EXPECT_EQ(std::string(doc.GetPathName()), accepted);
    // The accepted path has no extension or folder, so its title is everything after the slash.
    EXPECT_EQ(std::string(doc.GetTitle()), accepted.substr(1));
    EXPECT_TRUE(m_app.m_recentFiles.empty());
}

TEST_F(DocumentTest, FramesAreNumberedWhenADocumentHasSeveral)
{
    CTestDoc* pDoc = NewDocument();
    ASSERT_NE(pDoc, nullptr);
    // Adds a second frame with its own view on the same document; InitialUpdateFrame then numbers
    // the frames.
    CFrameWnd* pSecond = m_pTemplate->CreateNewFrame(pDoc, nullptr);
    ASSERT_NE(pSecond, nullptr);
    m_pTemplate->InitialUpdateFrame(pSecond, pDoc);

    std::vector<CTestFrame*> frames = FramesOf(pDoc);
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_EQ(frames[0]->m_nWindow, 1);
    EXPECT_EQ(frames[1]->m_nWindow, 2);
    // Remembered so that the retitling after the other frame has gone can be told from earlier
    // updates.
    const int titleUpdates = frames[0]->m_nTitleUpdates;
    // Another numbered frame still shows it: no question.
    pDoc->SetModifiedFlag();
    EXPECT_TRUE(pDoc->CanCloseFrame(AsFrame(frames[1])));
    EXPECT_TRUE(m_app.m_messageBoxCalls.empty());

    // This deletes the frame, so frames[1] must not be used from here on; frames[0] stays valid.
    frames[1]->DestroyWindow();
    ASSERT_EQ(FramesOf(pDoc).size(), 1u);
    // A lone frame carries 0, as numbers from 1 up are for documents with several frames.
    EXPECT_EQ(frames[0]->m_nWindow, 0);
    EXPECT_GT(frames[0]->m_nTitleUpdates, titleUpdates);
    // The last frame asks.
    m_app.m_answers = {IDCANCEL};
    // Closing the last frame would close the document, so the modified document asks and Cancel
    // refuses the close.
    EXPECT_FALSE(pDoc->CanCloseFrame(AsFrame(frames[0])));
    EXPECT_EQ(m_app.m_messageBoxCalls.size(), 1u);
}

TEST_F(DocumentTest, UpdateAllViewsSkipsTheSender)
{
    CTestDoc* pDoc = NewDocument();
    ASSERT_NE(pDoc, nullptr);
    CFrameWnd* pSecond = m_pTemplate->CreateNewFrame(pDoc, nullptr);
    ASSERT_NE(pSecond, nullptr);
    // Views come in the order they joined, so the first belongs to the original frame and the
    // second to the new one.
    POSITION position = pDoc->GetFirstViewPosition();
    CTestView* pFirstView = FromView(pDoc->GetNextView(position));
    CTestView* pSecondView = FromView(pDoc->GetNextView(position));

    pDoc->UpdateAllViews(AsView(pFirstView), 7);
    EXPECT_TRUE(pFirstView->m_updates.empty());
    ASSERT_EQ(pSecondView->m_updates.size(), 1u);
    EXPECT_EQ(pSecondView->m_updates[0].sender, AsView(pFirstView));
    EXPECT_EQ(pSecondView->m_updates[0].hint, 7);

    // With no sender no view is skipped: the first gets its first update, the second its second.
    pDoc->UpdateAllViews(nullptr, 8);
    EXPECT_EQ(pFirstView->m_updates.size(), 1u);
    EXPECT_EQ(pSecondView->m_updates.size(), 2u);
}

TEST_F(DocumentTest, LosingTheLastViewClosesOnlyAnAutoDeletingDocument)
{
    for (const BOOL bAutoDelete : {TRUE, FALSE}) {
        CTestDoc* pDoc = NewDocument();
        ASSERT_NE(pDoc, nullptr);
        pDoc->m_bAutoDelete = bAutoDelete;
        // The frame takes its view out of the document, and losing the last view is what makes an
        // auto-deleting document delete itself.
        FramesOf(pDoc).front()->DestroyWindow();
        EXPECT_EQ(CTestDoc::s_live.count(pDoc) == 0, bAutoDelete != FALSE) << bAutoDelete;
        if (!bAutoDelete) {
            EXPECT_EQ(pDoc->GetFirstViewPosition(), nullptr);
            // Without auto-delete the document outlives its views and the test has to delete it;
            // that also takes it off the open documents, as the count of 0 shows.
            delete pDoc;
        }
        EXPECT_EQ(m_pManager->GetOpenDocumentCount(), 0);
    }
}

TEST_F(DocumentTest, ClosingDestroysEveryFrameAndDeletesTheDocument)
{
    CTestDoc* pDoc = NewDocument();
    ASSERT_NE(pDoc, nullptr);
    ASSERT_NE(m_pTemplate->CreateNewFrame(pDoc, nullptr), nullptr);
    EXPECT_EQ(CTestFrame::s_live.size(), 2u);
    // Destroying the last frame removes the last view, which alone would delete an auto-deleting
    // document. The close must get through all frames and still delete the document just once.
    pDoc->OnCloseDocument();
    EXPECT_TRUE(CTestFrame::s_live.empty());
    EXPECT_TRUE(CTestDoc::s_live.empty());
    EXPECT_EQ(m_pTemplate->GetFirstDocPosition(), nullptr);
}

TEST_F(DocumentTest, AnEmptyFileOpensWithoutReading)
{
    const CString path = WriteFile("empty.enf", "");
    CTestDoc doc;
    doc.m_content = "stale";
    // A file of zero bytes opens successfully, but no archive is read, so Serialize is not called.
    EXPECT_TRUE(doc.OnOpenDocument(path));
    EXPECT_EQ(doc.m_nSerializeCalls, 0);
    EXPECT_FALSE(doc.IsModified());

    const CString full = WriteFile("full.enf", "content");
    EXPECT_TRUE(doc.OnOpenDocument(full));
    // The same document is used again, so the count of 1 comes from this second file alone.
    EXPECT_EQ(doc.m_nSerializeCalls, 1);
    EXPECT_EQ(doc.m_content, "content");
}

TEST_F(DocumentTest, AFileOfAnUnexpectedFormatIsReportedAndLeavesTheDocumentModified)
{
    // The text itself does not matter, as the error comes from m_nLoadError. It must not be empty,
    // though, because an empty file skips Serialize and the error would never be raised.
    const CString path = WriteFile("broken.enf", "not a score");
    // The four format causes share one message; the generic cause falls back to the default
    // prompt. Both name the file without its extension.
    const struct {
        int cause;
        const char* prompt;
    } cases[] = {
        {CArchiveException::badSchema, "Unexpected file format in broken."},
        {CArchiveException::endOfFile, "Unexpected file format in broken."},
        {CArchiveException::badIndex, "Unexpected file format in broken."},
        {CArchiveException::badClass, "Unexpected file format in broken."},
        {CArchiveException::genericException, "broken was not found."},
    };
    for (const auto& c : cases) {
        m_app.Reset();
        CTestDoc doc;
        doc.m_nLoadError = c.cause;
        EXPECT_FALSE(doc.OnOpenDocument(path)) << c.cause;
        // The failed load leaves the flag set, whereas a successful open clears it.
        EXPECT_TRUE(doc.IsModified()) << c.cause;
        ASSERT_EQ(m_app.m_messageBoxCalls.size(), 1u) << c.cause;
        EXPECT_EQ(m_app.m_messageBoxCalls[0].prompt, c.prompt) << c.cause;
        EXPECT_EQ(m_app.m_messageBoxCalls[0].type, MB_ICONEXCLAMATION) << c.cause;
        // The help id stays the default prompt's.
        EXPECT_EQ(m_app.m_messageBoxCalls[0].helpId, 61697u) << c.cause;
    }
}

TEST_F(DocumentTest, ReportsNameTheCause)
{
    CTestDoc doc;
    CUserException userException;
    doc.ReportSaveLoadException("/music/song.enf", &userException, FALSE, 61697);
    EXPECT_TRUE(m_app.m_messageBoxCalls.empty()) << "the user has been told already";

    // On the stack and without a file name: the report has to leave the object alive and fill in
    // the missing name from the path it was given.
    CFileException unnamed(CFileException::accessDenied, 13, nullptr);
    doc.ReportSaveLoadException("/music/song.enf", &unnamed, TRUE, 61704);
    ASSERT_EQ(m_app.m_messageBoxCalls.size(), 1u);
    EXPECT_EQ(m_app.m_messageBoxCalls[0].prompt, "Access denied");
    // A file error brings its own help id, computed from the cause, which replaces the 61704
    // passed as the default prompt.
    EXPECT_EQ(m_app.m_messageBoxCalls[0].helpId, 61856u + CFileException::accessDenied);
    EXPECT_STREQ(unnamed.m_strFileName, "/music/song.enf");

    // Without an exception there is no cause to name, so the default prompt is shown with the
    // title "song".
    doc.ReportSaveLoadException("/music/song.enf", nullptr, TRUE, 61697);
    ASSERT_EQ(m_app.m_messageBoxCalls.size(), 2u);
    EXPECT_EQ(m_app.m_messageBoxCalls[1].prompt, "song was not found.");
}

// Records the handler entries a command table registers.
class CRecordingCommandActions : public ICommandActions {
public:
    QAction* FindAction(UINT) override { return nullptr; }
    void PostCommand(UINT) override {}
    void UpdateAllActions() override {}
    // Keeps the callbacks so that the test can run them itself; no action is created, hence the
    // null result.
    QAction* RegisterCommand(UINT nID, int nKind, ActionTargetTest test, ActionHandler handler,
                             ActionUpdateHandler updateHandler) override
    {
        m_entries.push_back({nID, nKind, std::move(test), std::move(handler), std::move(updateHandler)});
        return nullptr;
    }

    struct Entry {
        UINT nID;
        int nKind;
        ActionTargetTest test;
        ActionHandler handler;
        ActionUpdateHandler updateHandler;
    };
    std::vector<Entry> m_entries;
};

// A document that records which command handler ran.
class CRoutedCommandDoc : public CTestDoc {
public:
    // The overrides only note their name, so a handler can be run without closing or saving
    // anything.
    void OnFileClose() override { m_ran = "close"; }
    void OnFileSave() override { m_ran = "save"; }
    void OnFileSaveAs() override { m_ran = "save as"; }
    std::string m_ran;
};

TEST_F(DocumentTest, TheCommandTableRegistersCloseSaveAndSaveAsForDocuments)
{
    CRecordingCommandActions actions;
    CDocument::RegisterCommands(actions);
    const struct {
        UINT nID;
        const char* handler;
    } expected[] = {{57602, "close"}, {57603, "save"}, {57604, "save as"}};
    // Must hold before the loop indexes the entries; the order of registration is compared as
    // well.
    ASSERT_EQ(actions.m_entries.size(), std::size(expected));
    CRoutedCommandDoc doc;
    // A command target of another kind, which the target test of each entry has to refuse.
    CTestFrame notADocument;
    for (size_t i = 0; i < std::size(expected); ++i) {
        const auto& entry = actions.m_entries[i];
        EXPECT_EQ(entry.nID, expected[i].nID);
        EXPECT_EQ(entry.nKind, kActionTargetDocument);
        EXPECT_FALSE(entry.updateHandler) << "the registry's default update handler serves";
        EXPECT_TRUE(entry.test(&doc));
        EXPECT_FALSE(entry.test(&notADocument));
        // The handler reaches the override through a virtual call, so m_ran tells which command
        // was bound.
        entry.handler(&doc);
        EXPECT_EQ(doc.m_ran, expected[i].handler);
    }
}

// A template that answers one command in its own map.
class CCommandTemplate : public CMultiDocTemplate {
public:
    // The frame and view classes can be null because this template never opens a document window.
    CCommandTemplate() : CMultiDocTemplate(129, RUNTIME_CLASS(CTestDoc), nullptr, nullptr) {}
    void OnTemplateCommand() { ++m_nCalls; }
    int m_nCalls = 0;

    DECLARE_MESSAGE_MAP()
};

// Naming the base class passes commands not listed here on to its map.
BEGIN_MESSAGE_MAP(CCommandTemplate, CMultiDocTemplate)
    ON_COMMAND(4711, &CCommandTemplate::OnTemplateCommand)
END_MESSAGE_MAP()

TEST_F(DocumentTest, CommandsTheDocumentDoesNotTakeGoToItsTemplate)
{
    // Declared before the document, so it is destroyed after it.
    CCommandTemplate commandTemplate;
    CTestDoc doc;
    // Without a template the command ends at the document, which has no entry for it.
    EXPECT_FALSE(doc.OnCmdMsg(4711, CN_COMMAND, nullptr, nullptr));
    commandTemplate.AddDocument(&doc);
    // The same command now succeeds, because the document hands on to its template what it does
    // not handle itself.
    EXPECT_TRUE(doc.OnCmdMsg(4711, CN_COMMAND, nullptr, nullptr));
    EXPECT_EQ(commandTemplate.m_nCalls, 1);
    // Neither map lists 4712, so having a template does not make every command succeed.
    EXPECT_FALSE(doc.OnCmdMsg(4712, CN_COMMAND, nullptr, nullptr));
    commandTemplate.RemoveDocument(&doc);
}

} // namespace
} // namespace test
} // namespace ov
