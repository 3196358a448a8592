/*
 * Checks how the application object and its document manager divide the work: filter strings,
 * template lists, idle calls, the takeover of templates built before initialisation, and the file
 * prompt. The fixture starts a test with m_app.m_pDocManager pointing at m_pManager, a manager
 * that answers prompts from a script. Tests that clear or replace that pointer put m_pManager back
 * before they end. The last test uses a plain CDocManager instead, so a real QFileDialog opens,
 * and FileDialogAnswerer reads and rejects it while the prompt is still waiting.
 */
#include "Mac/MacMFC/Document/DocManager.h"

#include "Mac/MacMFC/Dialogs/ModalDriver.h"
#include "Mac/MacMFC/Document/DocTestSupport.h"

#include <QtCore/QStandardPaths>
#include <QtWidgets/QApplication>
#include <QtWidgets/QFileDialog>

namespace ov {
namespace test {
namespace {

using DocManagerTest = DocumentFixture;

TEST_F(DocManagerTest, FiltersNameTheTemplatesWithNameAndExtensions)
{
    CMultiDocTemplate* pScores = AddTemplate(129);
    CMultiDocTemplate* pImages = AddTemplate(130);
    CMultiDocTemplate* pMidi = AddTemplate(271);
    CMultiDocTemplate* pShort = AddTemplate(129);
    // Four fields only, at indexes 0 to 3: an empty one, Short, Short and Short Files. The
    // extensions at index 4 are absent. The string of pNoName below has five fields, but its
    // filter name at index 3 is empty.
    pShort->m_strDocStrings = "\nShort\nShort\nShort Files";
    CMultiDocTemplate* pNoName = AddTemplate(129);
    pNoName->m_strDocStrings = "\nNone\nNone\n\n.none";

    // The null template asks for the filters of the whole list. They come in the order the
    // templates were added, joined by two semicolons, and the two templates without a filter leave
    // no empty entry or extra separator.
    const struct {
        CDocTemplate* pTemplate;
        const char* filter;
    } cases[] = {
        {pScores, "ENF Files (*.enf)"},
        // A name without patterns gets them from the extensions.
        {pImages, "Image Files (*.tif *.tiff *.bmp *.pdf)"},
        // Patterns are separated by spaces.
        {pMidi, "MIDI (*.mid *.rmi)"},
        // Fewer than five fields, or an empty name: no filter.
        {pShort, ""},
        {pNoName, ""},
        {nullptr, "ENF Files (*.enf);;Image Files (*.tif *.tiff *.bmp *.pdf);;MIDI (*.mid *.rmi)"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(m_pManager->GetFileDialogFilter(c.pTemplate).toStdString(), c.filter);
}

TEST_F(DocManagerTest, OpenDocumentFileLeavesTheChoiceToTheApplication)
{
    // The template fits the extension and the file exists, so neither can be the reason for the
    // null results below.
    AddTemplate(129);
    const CString path = WriteFile("song.enf", "bytes");
    EXPECT_EQ(m_pManager->OpenDocumentFile(path), nullptr);
    EXPECT_EQ(m_app.OpenDocumentFile(path), nullptr);
    EXPECT_EQ(m_pManager->GetOpenDocumentCount(), 0);
}

TEST_F(DocManagerTest, TheApplicationForwardsToItsManager)
{
    CMultiDocTemplate* pFirst = AddTemplate(129);
    CMultiDocTemplate* pSecond = AddTemplate(130);
    POSITION position = m_app.GetFirstDocTemplatePosition();
    // GetNextDocTemplate moves the position on by reference; after the last template it becomes
    // null.
    EXPECT_EQ(m_app.GetNextDocTemplate(position), pFirst);
    EXPECT_EQ(m_app.GetNextDocTemplate(position), pSecond);
    EXPECT_EQ(position, nullptr);

    m_pManager->m_answers = {"/music/chosen.enf"};
    CString name("proposal");
    EXPECT_TRUE(m_app.DoPromptFileName(name, 61441, 0x804, FALSE, pFirst));
    EXPECT_STREQ(name, "/music/chosen.enf");
    ASSERT_EQ(m_pManager->m_prompts.size(), 1u);
    // The test manager copies the name before overwriting it with the scripted answer, so the
    // record still holds what was proposed.
    EXPECT_EQ(m_pManager->m_prompts[0].proposal, "proposal");
    EXPECT_EQ(m_pManager->m_prompts[0].pTemplate, pFirst);
    EXPECT_FALSE(m_app.OnDDECommand(nullptr));
}

TEST_F(DocManagerTest, WithoutAManagerTheApplicationAnswersSafely)
{
    m_app.m_pDocManager = nullptr;
    CString name("proposal");
    EXPECT_FALSE(m_app.DoPromptFileName(name, 61441, 0, FALSE, nullptr));
    EXPECT_EQ(m_app.GetFirstDocTemplatePosition(), nullptr);
    POSITION position = nullptr;
    EXPECT_EQ(m_app.GetNextDocTemplate(position), nullptr);
    EXPECT_EQ(m_app.OpenDocumentFile("/music/song.enf"), nullptr);
    EXPECT_TRUE(m_app.SaveAllModified());
    EXPECT_FALSE(m_app.OnDDECommand(nullptr));
    m_app.CloseAllDocuments(FALSE);
    EXPECT_TRUE(m_app.OnIdle(0));
    m_app.m_pDocManager = m_pManager;
}

TEST_F(DocManagerTest, IdleReachesEveryDocument)
{
    // A document that counts its idle calls.
    struct CIdleDoc : CTestDoc {
        void OnIdle() override { ++m_nIdle; }
        int m_nIdle = 0;
    };
    CMultiDocTemplate* pTemplate = AddTemplate(129);
    CIdleDoc first;
    CIdleDoc second;
    pTemplate->AddDocument(&first);
    pTemplate->AddDocument(&second);
    const struct {
        LONG count;
        int calls;
    } cases[] = {{0, 1}, {-1, 1}, {1, 0}, {2, 0}};
    for (const auto& c : cases) {
        // The counters restart for each case, so c.calls is the number for a single OnIdle call
        // and not a running sum.
        first.m_nIdle = second.m_nIdle = 0;
        m_app.OnIdle(c.count);
        EXPECT_EQ(first.m_nIdle, c.calls) << c.count;
        EXPECT_EQ(second.m_nIdle, c.calls) << c.count;
    }
    // Both documents are locals, so they are taken out by hand and not left for the
    // CloseAllDocuments call in TearDown.
    pTemplate->RemoveDocument(&first);
    pTemplate->RemoveDocument(&second);
}

TEST_F(DocManagerTest, TemplatesOfTheStartAreAdoptedByTheApplication)
{
    // As if the templates were built before the application initialised.
    m_app.m_pDocManager = nullptr;
    CDocManager::bStaticInit = TRUE;
    // While bStaticInit is set, construction alone puts a template on pStaticList; AddDocTemplate
    // is not called here.
    CMultiDocTemplate first(129, RUNTIME_CLASS(CTestDoc), RUNTIME_CLASS(CTestFrame), RUNTIME_CLASS(CTestView));
    CMultiDocTemplate second(130, RUNTIME_CLASS(CTestDoc), RUNTIME_CLASS(CTestFrame), RUNTIME_CLASS(CTestView));
    // The templates are locals, and the manager that adopts them is deleted while they still
    // exist, so it must not delete them too.
    EXPECT_FALSE(first.m_bAutoDelete);
    ASSERT_NE(CDocManager::pStaticList, nullptr);
    EXPECT_EQ(CDocManager::pStaticList->GetCount(), 2);
    CDocManager* pStaticManager = CDocManager::pStaticDocManager;
    ASSERT_NE(pStaticManager, nullptr);

    // With no manager of its own, the application takes over the static one, and the static
    // pointers and the flag are reset.
    EXPECT_TRUE(m_app.InitApplication());
    EXPECT_EQ(m_app.m_pDocManager, pStaticManager);
    EXPECT_EQ(CDocManager::pStaticDocManager, nullptr);
    EXPECT_EQ(CDocManager::pStaticList, nullptr);
    EXPECT_FALSE(CDocManager::bStaticInit);
    POSITION position = m_app.GetFirstDocTemplatePosition();
    EXPECT_EQ(m_app.GetNextDocTemplate(position), &first);
    EXPECT_EQ(m_app.GetNextDocTemplate(position), &second);
    EXPECT_STREQ(second.m_strDocStrings,
                 "\n Image\nImage\nImage Files\n.tif;.tiff;.bmp;.pdf\nImage.Document\nImage Document");

    // Templates of the start are not the manager's to delete.
    delete m_app.m_pDocManager;
    m_app.m_pDocManager = m_pManager;
}

TEST_F(DocManagerTest, AnApplicationWithAManagerTakesTheStartTemplatesIntoIt)
{
    CDocManager::bStaticInit = TRUE;
    CMultiDocTemplate early(129, RUNTIME_CLASS(CTestDoc), RUNTIME_CLASS(CTestFrame), RUNTIME_CLASS(CTestView));
    EXPECT_TRUE(m_app.InitApplication());
    // The application already had a manager, so it keeps that one and only the template moves
    // over.
    EXPECT_EQ(m_app.m_pDocManager, m_pManager);
    EXPECT_EQ(CDocManager::pStaticDocManager, nullptr);
    EXPECT_FALSE(CDocManager::bStaticInit);
    POSITION position = m_pManager->GetFirstDocTemplatePosition();
    EXPECT_EQ(m_pManager->GetNextDocTemplate(position), &early);
    // The template dies with this scope, but TearDown still uses the manager, so its list must not
    // keep the pointer.
    m_pManager->m_templateList.RemoveAll();
}

TEST_F(DocManagerTest, TheApplicationMakesItsManagerWithTheFirstTemplate)
{
    m_app.m_pDocManager = nullptr;
    auto* pTemplate = new CMultiDocTemplate(129, RUNTIME_CLASS(CTestDoc), nullptr, nullptr);
    EXPECT_TRUE(pTemplate->m_bAutoDelete);
    m_app.AddDocTemplate(pTemplate);
    ASSERT_NE(m_app.m_pDocManager, nullptr);
    EXPECT_EQ(m_app.m_pDocManager->m_templateList.GetHead(), pTemplate);
    // The manager deletes the templates it owns.
    delete m_app.m_pDocManager;
    m_app.m_pDocManager = m_pManager;
}

// Answers the next file dialog after recording where it started.
class FileDialogAnswerer {
public:
    // DoPromptFileName does not return until its dialog closes, so the answerer must exist before
    // the call. The callback captures this, so the object has to stay where it was built.
    FileDialogAnswerer() : m_watch([this](QWidget* top) { Answer(top); }, &test::CloseModal) {}

    bool m_bSeen = false;
    QString m_directory;
    QStringList m_nameFilters;
    QFileDialog::AcceptMode m_acceptMode = QFileDialog::AcceptOpen;

private:
    void Answer(QWidget* top)
    {
        auto* dialog = qobject_cast<QFileDialog*>(top);
        if (dialog == nullptr || m_bSeen)
            return;
        m_bSeen = true;
        m_directory = dialog->directory().absolutePath();
        m_nameFilters = dialog->nameFilters();
        m_acceptMode = dialog->acceptMode();
        // Rejecting ends the prompt, so the dialog's settings are read first.
        dialog->reject();
    }

    // Declared last, so it is built after the fields that Answer writes and destroyed before them.
    test::ModalStackWatch m_watch;
};

TEST_F(DocManagerTest, ThePromptStartsWhereTheProposalPointsAndCancels)
{
    CMultiDocTemplate* pScores = AddTemplate(129);
    // This manager has no templates of its own; the filter comes from the template passed to the
    // prompt.
    CDocManager manager;
    const struct {
        CString proposal;
        QString folder;
        BOOL openDialog;
    } cases[] = {
        {PathOf("song.enf"), m_dir.path(), FALSE},
        {CString("song.enf"), QStandardPaths::standardLocations(QStandardPaths::DocumentsLocation).value(0), FALSE},
        {PathOf("song.enf"), m_dir.path(), TRUE},
    };
    for (const auto& c : cases) {
        // The dialog falls back to another folder when the documents folder
        // does not exist.
        if (!QDir(c.folder).exists())
            continue;
        FileDialogAnswerer answerer;
        CString name = c.proposal;
        EXPECT_FALSE(manager.DoPromptFileName(name, 61441, 0x804, c.openDialog, pScores));
        ASSERT_TRUE(answerer.m_bSeen);
        // Canonical paths are compared because a temporary folder may be reached through a
        // symbolic link.
        EXPECT_EQ(QDir(answerer.m_directory).canonicalPath(), QDir(c.folder).canonicalPath()) << c.proposal;
        EXPECT_EQ(answerer.m_nameFilters, QStringList{"ENF Files (*.enf)"});
        EXPECT_EQ(answerer.m_acceptMode, c.openDialog ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
        // A cancelled prompt clears the proposal and does not hand it back.
        EXPECT_TRUE(name.IsEmpty());
    }
}

} // namespace
} // namespace test
} // namespace ov
