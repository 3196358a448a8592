/*
 * Saves documents to real files in a temporary folder and checks what is left on disk, in the
 * document and in front of the user. Most tests open "song.enf" through a template, change the
 * content in memory, run a save and then compare file bytes, folder listing, modified flag, stored
 * path, message boxes and name prompts. The document manager takes chosen names from a scripted
 * queue, and an empty queue means cancel. Failures come from the document's own write flag, from
 * errors forced in CMirrorFile, or from file permissions.
 */
#include "Mac/MacMFC/Document/Document.h"

#include "Mac/MacMFC/Document/DocTestSupport.h"
#include "Mac/MacMFC/IO/MirrorFile.h"
#include "UnprivilegedScope.h"

#include <QtCore/QDir>
#include <QtCore/QFile>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace ov {
namespace test {
namespace {

class DocumentSaveTest : public DocumentFixture {
protected:
    void SetUp() override
    {
        // The base installs the document manager and windows, so it runs before the template is
        // added.
        DocumentFixture::SetUp();
        m_pTemplate = AddTemplate(129);
        m_path = WriteFile("song.enf", "old version");
    }

    // The document of the file, changed to new content.
    CTestDoc* OpenChanged()
    {
        auto* pDoc = dynamic_cast<CTestDoc*>(m_pTemplate->OpenDocumentFile(m_path));
        // EXPECT is used because ASSERT cannot return from a function that yields a value; callers
        // repeat the null check with ASSERT.
        EXPECT_NE(pDoc, nullptr);
        if (pDoc != nullptr) {
            // Opening has loaded "old version", so the file and the document now differ and the
            // flag says so.
            pDoc->m_content = "new version";
            pDoc->SetModifiedFlag();
        }
        return pDoc;
    }

    static ino_t InodeOf(const CString& path)
    {
        struct stat status {};
        // Zero stands for a file that cannot be examined.
        return ::stat(path, &status) == 0 ? status.st_ino : 0;
    }

    CMultiDocTemplate* m_pTemplate = nullptr;
    CString m_path;
};

TEST_F(DocumentSaveTest, ASaveReplacesTheFileWithANewOneInOneStep)
{
    CTestDoc* pDoc = OpenChanged();
    ASSERT_NE(pDoc, nullptr);
    // Taken before the save: writing in place would keep this inode, while renaming a new file
    // onto the path brings another one.
    const ino_t before = InodeOf(m_path);
    EXPECT_TRUE(pDoc->DoFileSave());
    EXPECT_EQ(ReadFile(m_path), "new version");
    EXPECT_NE(InodeOf(m_path), before) << "the new version was renamed onto the old file";
    // A listing with just this name also shows that no working file stayed behind.
    EXPECT_EQ(Entries(), QStringList{"song.enf"});
    EXPECT_FALSE(pDoc->IsModified());
    EXPECT_TRUE(m_pManager->m_prompts.empty());
    EXPECT_STREQ(pDoc->GetPathName(), m_path);
}

TEST_F(DocumentSaveTest, AFailedSaveLeavesTheOldFileIntact)
{
    CTestDoc* pDoc = OpenChanged();
    ASSERT_NE(pDoc, nullptr);
    pDoc->m_bFailWrite = true;
    EXPECT_FALSE(pDoc->DoFileSave());
    EXPECT_EQ(ReadFile(m_path), "old version");
    EXPECT_EQ(Entries(), QStringList{"song.enf"}) << "no temporary file is left";
    // The flag has to survive a failure, since an unmodified document closes without a question
    // and the changes would be lost.
    EXPECT_TRUE(pDoc->IsModified());
    ASSERT_EQ(m_app.m_messageBoxCalls.size(), 1u);
    EXPECT_EQ(m_app.m_messageBoxCalls[0].prompt, "The disk is full");
}

TEST_F(DocumentSaveTest, AFailedSaveAsNeverRemovesTheFileThatWasPicked)
{
    // This file exists before the save starts, so the clean-up after a failed Save As must leave
    // it alone.
    const CString picked = WriteFile("precious.enf", "precious");
    CTestDoc* pDoc = OpenChanged();
    ASSERT_NE(pDoc, nullptr);
    pDoc->m_bFailWrite = true;
    m_pManager->m_answers = {std::string(picked)};
    // A null name makes DoSave ask the manager, which answers with the picked path; TRUE would
    // move the document there on success.
    EXPECT_FALSE(pDoc->DoSave(nullptr, TRUE));
    EXPECT_EQ(ReadFile(picked), "precious");
    EXPECT_EQ(Entries(), (QStringList{"precious.enf", "song.enf"}));
    EXPECT_STREQ(pDoc->GetPathName(), m_path);
    EXPECT_STREQ(pDoc->GetTitle(), "song");
}

// A document that writes its file itself, straight to the target, and then
// fails.
class CDirectWriteDoc : public CTestDoc {
public:
    // Leaves "half" on disk and reports failure, so whatever removes the file afterwards is DoSave
    // and not this override.
    BOOL OnSaveDocument(LPCSTR lpszPathName) override
    {
        QFile file(QString::fromUtf8(lpszPathName));
        if (file.open(QIODevice::WriteOnly))
            file.write("half");
        return FALSE;
    }
};

TEST_F(DocumentSaveTest, AFailedSaveAsRemovesOnlyAFileItCreated)
{
    // Lives on the stack without a frame; it joins the template only so that DoSave can prompt for
    // a name.
    CDirectWriteDoc doc;
    doc.m_strTitle = "ENF1";
    m_pTemplate->AddDocument(&doc);
    const CString fresh = PathOf("fresh.enf");
    m_pManager->m_answers = {std::string(fresh)};
    EXPECT_FALSE(doc.DoSave(nullptr, TRUE));
    // The prompt gave a name that did not exist, so the half-written file was created by this save
    // and is removed again.
    EXPECT_FALSE(QFile::exists(fresh.ToQString()));
    EXPECT_EQ(Entries(), QStringList{"song.enf"});

    // A name given by the caller is not the prompt's: nothing is removed.
    EXPECT_FALSE(doc.DoSave(fresh, TRUE));
    EXPECT_TRUE(QFile::exists(fresh.ToQString()));
    // Takes the stack document off the template's list before it goes out of scope.
    m_pTemplate->RemoveDocument(&doc);
}

// Sets the mirror file's test failures for one test: saves fail as they do
// where permissions refuse them, whoever runs the tests.
class DocumentSaveFailures {
public:
    // The first error hits the creation of the new version, the second its rename onto the old
    // file; 0 lets a step succeed. The setting is static, so the destructor must clear it or later
    // saves would fail too.
    DocumentSaveFailures(int createError, int renameError) { CMirrorFile::SetFailuresForTesting(createError, renameError); }
    ~DocumentSaveFailures() { CMirrorFile::SetFailuresForTesting(0, 0); }
};

TEST_F(DocumentSaveTest, ASaveWhoseNewVersionCannotBeCreatedFailsAndKeepsTheOldFile)
{
    CTestDoc* pDoc = OpenChanged();
    ASSERT_NE(pDoc, nullptr);
    BOOL bSaved = TRUE;
    {
        // The scope ends right after the save, so the checks below run without forced errors.
        const DocumentSaveFailures failures(EACCES, 0);
        bSaved = pDoc->DoFileSave();
    }
    EXPECT_FALSE(bSaved);
    EXPECT_EQ(ReadFile(m_path), "old version");
    EXPECT_EQ(Entries(), QStringList{"song.enf"});
    EXPECT_TRUE(pDoc->IsModified());
    ASSERT_EQ(m_app.m_messageBoxCalls.size(), 1u);
    EXPECT_EQ(m_app.m_messageBoxCalls[0].prompt, "Access denied");
    EXPECT_TRUE(m_pManager->m_prompts.empty()) << "no other name is proposed";
}

TEST_F(DocumentSaveTest, ASaveWhoseNewVersionCannotReplaceTheOldFileFailsAndKeepsIt)
{
    CTestDoc* pDoc = OpenChanged();
    ASSERT_NE(pDoc, nullptr);
    BOOL bSaved = TRUE;
    {
        // The rename comes after the new version has been written, so this failure also has a
        // temporary file to clear away.
        const DocumentSaveFailures failures(0, ENOSPC);
        bSaved = pDoc->DoFileSave();
    }
    EXPECT_FALSE(bSaved);
    EXPECT_EQ(ReadFile(m_path), "old version");
    EXPECT_EQ(Entries(), QStringList{"song.enf"}) << "no temporary file is left";
    EXPECT_TRUE(pDoc->IsModified());
    ASSERT_EQ(m_app.m_messageBoxCalls.size(), 1u);
    EXPECT_EQ(m_app.m_messageBoxCalls[0].prompt, "The disk is full");
}

TEST_F(DocumentSaveTest, ASaveIntoAFolderThatCannotBeWrittenFailsAndKeepsTheOldFile)
{
    CTestDoc* pDoc = OpenChanged();
    ASSERT_NE(pDoc, nullptr);
    const QByteArray folder = m_dir.path().toUtf8();
    // The file itself stays writable for the user the save runs as.
    ASSERT_EQ(::chmod(m_path, 0666), 0);
    // Without write permission on the folder no entry can be created or renamed in it, although
    // the file itself can be written. The save therefore gets past the read-only check and fails
    // later, with a message instead of a prompt.
    ASSERT_EQ(::chmod(folder.constData(), 0555), 0);
    BOOL bSaved = FALSE;
    {
        // Mode bits do not hold back a superuser, so the save has to run as an ordinary user.
        const test::UnprivilegedScope user;
        bSaved = pDoc->DoFileSave();
    }
    ::chmod(folder.constData(), 0755);

    // The folder is writable again by now, so it can be removed even if an ASSERT below ends the
    // test early.
    EXPECT_FALSE(bSaved);
    EXPECT_EQ(ReadFile(m_path), "old version");
    EXPECT_EQ(Entries(), QStringList{"song.enf"});
    EXPECT_TRUE(pDoc->IsModified());
    ASSERT_EQ(m_app.m_messageBoxCalls.size(), 1u);
    EXPECT_EQ(m_app.m_messageBoxCalls[0].prompt, "Access denied");
    EXPECT_TRUE(m_pManager->m_prompts.empty()) << "the file itself is writable";
}

TEST_F(DocumentSaveTest, AReadOnlyFileIsSavedUnderANameProposedFromTheWholePath)
{
    CTestDoc* pDoc = OpenChanged();
    ASSERT_NE(pDoc, nullptr);
    // Opens the folder to the ordinary user, so that the file's own mode is the sole reason for
    // the prompt and the copy can be created later.
    ASSERT_EQ(::chmod(m_dir.path().toUtf8(), 0777), 0);
    ASSERT_EQ(::chmod(m_path, 0444), 0);

    // Cancelled: the stored path stays whole.
    {
        const test::UnprivilegedScope user;
        // No answer is queued, so the prompt cancels and the save returns FALSE.
        EXPECT_FALSE(pDoc->DoFileSave());
    }
    ASSERT_EQ(m_pManager->m_prompts.size(), 1u);
    EXPECT_EQ(m_pManager->m_prompts[0].proposal, std::string(m_path));
    EXPECT_STREQ(pDoc->GetPathName(), m_path);
    EXPECT_EQ(ReadFile(m_path), "old version");

    const CString copy = PathOf("copy.enf");
    // The file is still read-only, so the second save prompts again; this time the document moves
    // to the answered name.
    m_pManager->m_answers = {std::string(copy)};
    {
        const test::UnprivilegedScope user;
        EXPECT_TRUE(pDoc->DoFileSave());
    }
    EXPECT_EQ(ReadFile(copy), "new version");
    EXPECT_EQ(ReadFile(m_path), "old version");
    EXPECT_STREQ(pDoc->GetPathName(), copy);
    EXPECT_STREQ(pDoc->GetTitle(), "copy");
}

TEST_F(DocumentSaveTest, AFileThatIsGoneIsSavedUnderANameProposedFromTheWholePath)
{
    CTestDoc* pDoc = OpenChanged();
    ASSERT_NE(pDoc, nullptr);
    ASSERT_TRUE(QFile::remove(m_path.ToQString()));

    // A missing file takes the same way as a read-only one: a prompt, cancelled here because the
    // queue is empty.
    EXPECT_FALSE(pDoc->DoFileSave());
    ASSERT_EQ(m_pManager->m_prompts.size(), 1u);
    EXPECT_EQ(m_pManager->m_prompts[0].proposal, std::string(m_path));
    EXPECT_EQ(m_pManager->m_prompts[0].titleId, 61441u);
    EXPECT_STREQ(pDoc->GetPathName(), m_path) << "the stored path is never cut to its name";
    EXPECT_TRUE(pDoc->m_savedPaths.empty());

    // Accepting the proposal creates the file again at its old path.
    m_pManager->m_answers = {std::string(m_path)};
    EXPECT_TRUE(pDoc->DoFileSave());
    EXPECT_EQ(ReadFile(m_path), "new version");
    EXPECT_STREQ(pDoc->GetPathName(), m_path);
}

TEST_F(DocumentSaveTest, AnAbsolutePathPassesThroughSaveAsUnchanged)
{
    // The folder must exist, because the system walks through it to resolve "sub/../chosen.enf".
    ASSERT_TRUE(QDir(m_dir.path()).mkdir("sub"));
    CTestDoc* pDoc = OpenChanged();
    ASSERT_NE(pDoc, nullptr);
    const CString chosen = PathOf("sub/../chosen.enf");
    m_pManager->m_answers = {std::string(chosen)};
    pDoc->OnFileSaveAs();
    ASSERT_EQ(m_pManager->m_prompts.size(), 1u);
    EXPECT_EQ(m_pManager->m_prompts[0].proposal, std::string(m_path));
    // The stored path keeps "sub/.." as typed, while the bytes land in "chosen.enf" of the test
    // folder.
    EXPECT_STREQ(pDoc->GetPathName(), chosen);
    EXPECT_STREQ(pDoc->GetTitle(), "chosen");
    EXPECT_EQ(ReadFile(PathOf("chosen.enf")), "new version");
    EXPECT_EQ(m_app.m_recentFiles.back(), std::string(chosen));
}

TEST_F(DocumentSaveTest, SaveAsProposesANameFromTheTitleAndTheExtension)
{
    // The title is cut at the first slash, backslash or colon: "A/B:C" gives "A" and, with the
    // extension, "A.enf". Of several extensions the first counts, so ".tif;.tiff;.bmp;.pdf" adds
    // ".tif". Without an extension the title stands alone, and a leading space is kept. A null
    // docStrings leaves the template's own strings in place.
    const struct {
        const char* title;
        const char* docStrings;
        BOOL replace;
        const char* proposal;
        UINT titleId;
    } cases[] = {
        {"ENF1", nullptr, TRUE, "ENF1.enf", 61441},
        {"A/B:C", nullptr, TRUE, "A.enf", 61441},
        {"C:\\D", nullptr, TRUE, "C.enf", 61441},
        {" Image1", "\n Image\nImage\nImage Files\n.tif;.tiff;.bmp;.pdf", TRUE, " Image1.tif", 61441},
        {"Plain", "\nPlain\nPlain\nPlain Files", TRUE, "Plain", 61441},
        // A copy proposes no name of its own.
        {"ENF1", nullptr, FALSE, "", 61444},
    };
    for (const auto& c : cases) {
        m_pManager->m_prompts.clear();
        // A fresh template for each case, since a case may overwrite its strings; the fixture
        // deletes them all afterwards.
        CMultiDocTemplate* pTemplate = AddTemplate(129);
        if (c.docStrings != nullptr)
            pTemplate->m_strDocStrings = c.docStrings;
        CTestDoc doc;
        doc.m_strTitle = c.title;
        pTemplate->AddDocument(&doc);
        // With no answer queued each prompt cancels, which leaves just the recorded proposal to
        // check.
        EXPECT_FALSE(doc.DoSave(nullptr, c.replace)) << c.title;
        ASSERT_EQ(m_pManager->m_prompts.size(), 1u) << c.title;
        const auto& prompt = m_pManager->m_prompts[0];
        EXPECT_EQ(prompt.proposal, c.proposal) << c.title;
        EXPECT_EQ(prompt.titleId, c.titleId) << c.title;
        EXPECT_EQ(prompt.flags, 0x804u) << c.title;
        EXPECT_FALSE(prompt.openDialog) << c.title;
        EXPECT_EQ(prompt.pTemplate, pTemplate) << c.title;
        EXPECT_TRUE(doc.m_savedPaths.empty()) << "a cancelled prompt writes nothing";
        pTemplate->RemoveDocument(&doc);
    }
}

TEST_F(DocumentSaveTest, ASavedCopyLeavesTheDocumentItsPath)
{
    CTestDoc* pDoc = OpenChanged();
    ASSERT_NE(pDoc, nullptr);
    const CString copy = PathOf("copy.enf");
    // A given name skips the prompt, and FALSE writes a copy without making it the document's
    // file.
    EXPECT_TRUE(pDoc->DoSave(copy, FALSE));
    EXPECT_EQ(ReadFile(copy), "new version");
    EXPECT_STREQ(pDoc->GetPathName(), m_path);
    EXPECT_EQ(m_app.m_recentFiles.size(), 1u) << "only the open added the file";
}

} // namespace
} // namespace test
} // namespace ov
