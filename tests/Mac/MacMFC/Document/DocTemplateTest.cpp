/*
 * Follows documents through their templates: a path is matched to a template, the template makes
 * the document, its frame and its first view, and the document is later saved, closed or left
 * behind by its template. Failure cases check that one message box was recorded and that no
 * half-made object remains. They rely on the static sets CTestDoc::s_live and CTestFrame::s_live,
 * which hold the objects that exist at the moment, and on the records in m_app. Loops over several
 * failures call m_app.Reset() for each case so that the box counts start from zero.
 */
#include "Mac/MacMFC/Document/DocTemplate.h"

#include "Mac/MacMFC/Document/DocTestSupport.h"

#include "Mac/MacMFC/Document/MultiDocTemplate.h"
#include "Mac/MacMFC/Document/PartDocument.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtWidgets/QMdiSubWindow>

namespace ov {
namespace test {
namespace {

using DocTemplateTest = DocumentFixture;

// Score files (.enf, resource 129) and MIDI files (.mid, resource 136).
class TwoTemplatesTest : public DocumentFixture {
protected:
    // The base must run first because it creates the manager that AddTemplate relies on. The order
    // of the two templates matters as well: the score template is first in the list and so becomes
    // the one used when no extension matches.
    void SetUp() override
    {
        DocumentFixture::SetUp();
        m_pScores = AddTemplate(129, RUNTIME_CLASS(CTestDoc));
        m_pMidi = AddTemplate(136, RUNTIME_CLASS(CMidiTestDoc));
    }

    // What the application's open operation does: the matching template
    // opens the path, unless a document of the path is open already.
    CDocument* Open(const CString& path, CDocTemplate** ppTemplate = nullptr)
    {
        // MatchDocTemplate gives two results: the template as its return value and, through pOpen,
        // a document that already has the path. The open document wins, so the file is not loaded
        // twice. Null comes back when the manager has no template or when opening fails.
        CDocument* pOpen = nullptr;
        CDocTemplate* pTemplate = m_pManager->MatchDocTemplate(path, pOpen);
        if (ppTemplate != nullptr)
            *ppTemplate = pTemplate;
        if (pOpen != nullptr)
            return pOpen;
        return pTemplate != nullptr ? pTemplate->OpenDocumentFile(path) : nullptr;
    }

    // Borrowed pointers: the manager owns the templates and deletes them in TearDown.
    CMultiDocTemplate* m_pScores = nullptr;
    CMultiDocTemplate* m_pMidi = nullptr;
};

TEST_F(DocTemplateTest, DocStringsAreTheFieldsOfTheResource)
{
    CMultiDocTemplate* pTemplate = AddTemplate(129);
    const struct {
        CDocTemplate::DocStringIndex index;
        const char* text;
    } fields[] = {
        {CDocTemplate::windowTitle, ""},      {CDocTemplate::docName, "ENF"},
        {CDocTemplate::fileNewName, "ENF"},   {CDocTemplate::filterName, "ENF Files (*.enf)"},
        {CDocTemplate::filterExt, ".enf"},    {CDocTemplate::regFileTypeId, "enffile"},
        {CDocTemplate::regFileTypeName, "Enhanced Notation Format"},
    };
    for (const auto& field : fields) {
        // The old text shows that the call really writes its result. The window title at index 0
        // is empty, yet the call returns TRUE, because an empty field still counts as present.
        CString text("stale");
        EXPECT_TRUE(pTemplate->GetDocString(text, field.index)) << field.index;
        EXPECT_STREQ(text, field.text) << field.index;
    }
    CString text("stale");
    // The seven fields have indexes 0 to 6, so 7 is the first one past the end: the result is
    // FALSE and the text is cleared.
    EXPECT_FALSE(pTemplate->GetDocString(text, static_cast<CDocTemplate::DocStringIndex>(7)));
    EXPECT_TRUE(text.IsEmpty());
}

TEST_F(TwoTemplatesTest, MatchingFollowsTheExtension)
{
    CMultiDocTemplate* pImages = AddTemplate(130);
    const struct {
        const char* path;
        CDocTemplate::Confidence scores;
        CDocTemplate::Confidence midi;
        CDocTemplate::Confidence images;
    } cases[] = {
        {"/music/song.enf", CDocTemplate::yesAttemptNative, CDocTemplate::yesAttemptForeign,
         CDocTemplate::yesAttemptForeign},
        {"/music/SONG.ENF", CDocTemplate::yesAttemptNative, CDocTemplate::yesAttemptForeign,
         CDocTemplate::yesAttemptForeign},
        {"/music/song.mid", CDocTemplate::yesAttemptForeign, CDocTemplate::yesAttemptNative,
         CDocTemplate::yesAttemptForeign},
        // A field of several extensions never matches by itself.
        {"/scans/page.tif", CDocTemplate::yesAttemptForeign, CDocTemplate::yesAttemptForeign,
         CDocTemplate::yesAttemptForeign},
        {"/music/song", CDocTemplate::yesAttemptForeign, CDocTemplate::yesAttemptForeign,
         CDocTemplate::yesAttemptForeign},
        // A dot in a folder name is no extension.
        {"/music/old.enf/song", CDocTemplate::yesAttemptForeign, CDocTemplate::yesAttemptForeign,
         CDocTemplate::yesAttemptForeign},
    };
    for (const auto& c : cases) {
        // The address serves only as a non-null start value, so the null check after the first
        // call proves that MatchDocType wrote to the pointer.
        CDocument* pMatch = reinterpret_cast<CDocument*>(this);
        EXPECT_EQ(m_pScores->MatchDocType(c.path, pMatch), c.scores) << c.path;
        EXPECT_EQ(pMatch, nullptr);
        EXPECT_EQ(m_pMidi->MatchDocType(c.path, pMatch), c.midi) << c.path;
        EXPECT_EQ(pImages->MatchDocType(c.path, pMatch), c.images) << c.path;
    }
}

TEST_F(TwoTemplatesTest, APathOpensThroughTheTemplateOfItsType)
{
    const CString midiPath = WriteFile("song.mid", "midi bytes");
    const CString scorePath = WriteFile("song.enf", "score bytes");

    CDocTemplate* pTemplate = nullptr;
    // CMidiTestDoc derives from CTestDoc, so this cast succeeds for both kinds of document. The
    // IsKindOf checks are what tell the two apart.
    auto* pMidiDoc = dynamic_cast<CTestDoc*>(Open(midiPath, &pTemplate));
    ASSERT_NE(pMidiDoc, nullptr);
    EXPECT_EQ(pTemplate, m_pMidi);
    EXPECT_TRUE(pMidiDoc->IsKindOf(RUNTIME_CLASS(CMidiTestDoc)));
    EXPECT_EQ(pMidiDoc->m_pDocTemplate, m_pMidi);
    EXPECT_EQ(pMidiDoc->m_content, "midi bytes");
    EXPECT_FALSE(pMidiDoc->IsModified());
    EXPECT_STREQ(pMidiDoc->GetPathName(), midiPath);
    EXPECT_STREQ(pMidiDoc->GetTitle(), "song");
    EXPECT_EQ(m_app.m_recentFiles, std::vector<std::string>{std::string(midiPath)});

    auto* pScoreDoc = dynamic_cast<CTestDoc*>(Open(scorePath, &pTemplate));
    ASSERT_NE(pScoreDoc, nullptr);
    EXPECT_EQ(pTemplate, m_pScores);
    EXPECT_FALSE(pScoreDoc->IsKindOf(RUNTIME_CLASS(CMidiTestDoc)));
    EXPECT_EQ(m_pManager->GetOpenDocumentCount(), 2);

    // The frame of each went into the MDI area, styled and arranged.
    EXPECT_EQ(m_windows.m_area.subWindowList().size(), 2);
    EXPECT_EQ(m_windows.m_nStyled, 2);
    EXPECT_EQ(m_windows.m_nArranged, 2);
    EXPECT_TRUE(m_app.m_messageBoxCalls.empty());
}

TEST_F(TwoTemplatesTest, ASecondOpenOfTheSamePathAnswersTheOpenDocument)
{
    const CString path = WriteFile("song.mid", "midi bytes");
    // The folder has to exist for the spelling that goes through sub/.. to resolve, and link.mid
    // is a symbolic link to the same file. Comparing the path strings alone would miss these
    // matches.
    ASSERT_TRUE(QDir(m_dir.path()).mkdir("sub"));
    ASSERT_TRUE(QFile::link(path.ToQString(), m_dir.filePath("link.mid")));
    CDocument* pFirst = Open(path);
    ASSERT_NE(pFirst, nullptr);

    // The same file by other spellings of its path.
    const CString spellings[] = {path, PathOf("sub/../song.mid"), PathOf("./song.mid"), PathOf("link.mid")};
    for (const CString& spelling : spellings) {
        CDocument* pMatch = nullptr;
        EXPECT_EQ(m_pMidi->MatchDocType(spelling, pMatch), CDocTemplate::yesAlreadyOpen) << spelling;
        EXPECT_EQ(pMatch, pFirst) << spelling;
        EXPECT_EQ(Open(spelling), pFirst) << spelling;
    }
    // Five opens in total, the first and one for each spelling, have produced a single document.
    EXPECT_EQ(m_pManager->GetOpenDocumentCount(), 1);
    // The other template has no document of the path.
    CDocument* pMatch = nullptr;
    EXPECT_EQ(m_pScores->MatchDocType(path, pMatch), CDocTemplate::yesAttemptForeign);
}

TEST_F(TwoTemplatesTest, PathsThatDifferInCaseAreDifferentFiles)
{
    // This needs a file system that tells upper and lower case apart; elsewhere the second write
    // would replace the first file. Only extensions are matched without regard to case, as
    // SONG.ENF shows in the matching test.
    const CString lower = WriteFile("song.mid", "lower");
    const CString upper = WriteFile("SONG.mid", "upper");
    CDocument* pLower = Open(lower);
    ASSERT_NE(pLower, nullptr);

    CDocument* pMatch = nullptr;
    // The extension fits, so the answer is native, but the open document with the lower-case name
    // must not count as already open.
    EXPECT_EQ(m_pMidi->MatchDocType(upper, pMatch), CDocTemplate::yesAttemptNative);
    EXPECT_EQ(pMatch, nullptr);
    auto* pUpper = dynamic_cast<CTestDoc*>(Open(upper));
    ASSERT_NE(pUpper, nullptr);
    EXPECT_NE(pUpper, pLower);
    EXPECT_EQ(pUpper->m_content, "upper");
}

TEST_F(TwoTemplatesTest, WithoutAMatchTheFirstTemplateOpens)
{
    // Neither template claims .txt, so both match equally weakly and the first in the list is
    // taken.
    const CString path = WriteFile("notes.txt", "text");
    CDocTemplate* pTemplate = nullptr;
    CDocument* pDoc = Open(path, &pTemplate);
    EXPECT_EQ(pTemplate, m_pScores);
    ASSERT_NE(pDoc, nullptr);
    EXPECT_EQ(pDoc->m_pDocTemplate, m_pScores);

    // A manager without templates has nothing to fall back on, so even an existing file gets no
    // template.
    CTestDocManager empty;
    CDocument* pMatch = nullptr;
    EXPECT_EQ(empty.MatchDocTemplate(path, pMatch), nullptr);
}

TEST_F(DocTemplateTest, NewDocumentsAreNumberedFromTheDocumentName)
{
    CMultiDocTemplate* pScores = AddTemplate(129);
    CMultiDocTemplate* pImages = AddTemplate(130);
    // The title is the document name followed by the template's count plus one: the count goes
    // from 0 to 3 while the titles go from ENF1 to ENF3.
    for (const char* title : {"ENF1", "ENF2", "ENF3"}) {
        CDocument* pDoc = pScores->OpenDocumentFile(nullptr);
        ASSERT_NE(pDoc, nullptr);
        EXPECT_STREQ(pDoc->GetTitle(), title);
        EXPECT_TRUE(pDoc->GetPathName().IsEmpty());
        EXPECT_FALSE(pDoc->IsModified());
    }
    // Each template counts for itself, so the first image document gets number 1 after three
    // scores. The leading space in the title belongs to the document name in resource 130.
    CDocument* pImage = pImages->OpenDocumentFile(nullptr);
    ASSERT_NE(pImage, nullptr);
    EXPECT_STREQ(pImage->GetTitle(), " Image1");
    EXPECT_EQ(pScores->m_nUntitledCount, 3u);
    EXPECT_TRUE(m_app.m_recentFiles.empty());
}

TEST_F(DocTemplateTest, WithoutADocumentNameNewDocumentsAreUntitled)
{
    CMultiDocTemplate* pTemplate = AddTemplate(129);
    // A single field leaves only the window title at index 0. The document name at index 1 is
    // missing, so the title falls back to a fixed word without a number.
    pTemplate->m_strDocStrings = "Title";
    CDocument* pDoc = pTemplate->OpenDocumentFile(nullptr);
    ASSERT_NE(pDoc, nullptr);
    EXPECT_STREQ(pDoc->GetTitle(), "untitled");
}

// A new document that refuses to start.
class CRefusingDoc : public CTestDoc {
    DECLARE_DYNCREATE(CRefusingDoc)
public:
    // The failure comes from a document that was created successfully, so the template has an
    // object to clean up.
    BOOL OnNewDocument() override { return FALSE; }
};
IMPLEMENT_DYNCREATE(CRefusingDoc, CTestDoc)

TEST_F(DocTemplateTest, AFailedNewDocumentLeavesNothingAndKeepsItsNumber)
{
    CMultiDocTemplate* pTemplate = AddTemplate(129, RUNTIME_CLASS(CRefusingDoc));
    EXPECT_EQ(pTemplate->OpenDocumentFile(nullptr), nullptr);
    // The count moves only on success, so the refused attempt does not use up number 1.
    EXPECT_EQ(pTemplate->m_nUntitledCount, 0u);
    EXPECT_TRUE(CTestDoc::s_live.empty());
    EXPECT_TRUE(CTestFrame::s_live.empty());
}

// A document that starts from a part of another document: it keeps what
// it was given, and refuses a part it is told to refuse.
class CPartTestDoc : public CTestDoc, public IPartDocument {
    DECLARE_DYNCREATE(CPartTestDoc)
public:
    BOOL InitFromPart(CDocument* pSource, CPart* pPart) override
    {
        m_pSource = pSource;
        m_pPart = pPart;
        // With s_pRefused at null, any real part is accepted. The test of failures sets it to the
        // part it passes and must reset it afterwards, because the static outlives the test.
        return pPart != s_pRefused;
    }

    CDocument* m_pSource = nullptr;
    CPart* m_pPart = nullptr;
    static CPart* s_pRefused;
};
IMPLEMENT_DYNCREATE(CPartTestDoc, CTestDoc)
CPart* CPartTestDoc::s_pRefused = nullptr;

TEST_F(DocTemplateTest, ANewDocumentFromAPartIsTitledCountedAndShown)
{
    CMultiDocTemplate* pTemplate = AddTemplate(129, RUNTIME_CLASS(CPartTestDoc));
    CTestDoc source;
    // The part is just a distinct non-null address. CPartTestDoc stores and compares it but never
    // reads through it, so no real CPart is needed.
    auto* pPart = reinterpret_cast<CPart*>(&source);
    auto* pDoc = dynamic_cast<CPartTestDoc*>(pTemplate->NewDocumentFromPart(&source, pPart));
    ASSERT_NE(pDoc, nullptr);
    EXPECT_EQ(pDoc->m_pSource, &source);
    EXPECT_EQ(pDoc->m_pPart, pPart);
    EXPECT_STREQ(pDoc->GetTitle(), "ENF1");
    EXPECT_EQ(pTemplate->m_nUntitledCount, 1u);
    EXPECT_EQ(CTestFrame::s_live.size(), 1u);
    EXPECT_TRUE(m_app.m_messageBoxCalls.empty());
}

TEST_F(DocTemplateTest, ADocumentThatCannotStartFromThePartIsReportedAndGone)
{
    CTestDoc source;
    auto* pRefused = reinterpret_cast<CPart*>(&source);
    CPartTestDoc::s_pRefused = pRefused;
    // Three different stages fail: the document refuses the part, the document does not implement
    // IPartDocument, or there is no class to create a document from. The outcome has to be the
    // same each time: one message box, no number used and nothing left in the template.
    const struct {
        const char* name;
        const CRuntimeClass* docClass;
    } cases[] = {
        {"the part refused", RUNTIME_CLASS(CPartTestDoc)},
        {"no document of parts", RUNTIME_CLASS(CTestDoc)},
        {"no document class", nullptr},
    };
    for (const auto& c : cases) {
        // Without this the box of the previous case would still be counted, and the check for
        // exactly one box would fail from the second case on.
        m_app.Reset();
        CMultiDocTemplate* pTemplate = AddTemplate(129, c.docClass);
        EXPECT_EQ(pTemplate->NewDocumentFromPart(&source, pRefused), nullptr) << c.name;
        ASSERT_EQ(m_app.m_messageBoxCalls.size(), 1u) << c.name;
        EXPECT_EQ(m_app.m_messageBoxCalls[0].helpId, 61700u) << c.name;
        EXPECT_EQ(pTemplate->GetFirstDocPosition(), nullptr) << c.name;
        EXPECT_EQ(pTemplate->m_nUntitledCount, 0u) << c.name;
        EXPECT_EQ(CTestDoc::s_live.size(), 1u) << c.name << ": only the source";
        EXPECT_TRUE(CTestFrame::s_live.empty()) << c.name;
    }
    CPartTestDoc::s_pRefused = nullptr;
}

TEST_F(DocTemplateTest, AFileThatCannotBeReadLeavesNothingOpen)
{
    CMultiDocTemplate* pTemplate = AddTemplate(129);
    // PathOf only builds the name; the file is never written.
    const CString missing = PathOf("missing.enf");
    EXPECT_EQ(pTemplate->OpenDocumentFile(missing), nullptr);
    ASSERT_EQ(m_app.m_messageBoxCalls.size(), 1u);
    EXPECT_EQ(m_app.m_messageBoxCalls[0].prompt, "File was not found");
    EXPECT_EQ(m_app.m_messageBoxCalls[0].type, MB_ICONEXCLAMATION);
    EXPECT_EQ(m_pManager->GetOpenDocumentCount(), 0);
    EXPECT_TRUE(CTestDoc::s_live.empty());
    EXPECT_TRUE(CTestFrame::s_live.empty());
    EXPECT_TRUE(m_app.m_recentFiles.empty());
}

TEST_F(DocTemplateTest, ADocumentOrFrameThatCannotBeMadeIsReported)
{
    // The first two rows fail on the document. The other three have a document class that can be
    // created and fail on the frame, so the empty CTestDoc set also shows that a document without
    // a frame does not stay behind.
    const struct {
        const char* name;
        const CRuntimeClass* docClass;
        const CRuntimeClass* frameClass;
    } cases[] = {
        {"no document class", nullptr, RUNTIME_CLASS(CTestFrame)},
        {"document class not creatable", RUNTIME_CLASS(CDocument), RUNTIME_CLASS(CTestFrame)},
        {"no frame class", RUNTIME_CLASS(CTestDoc), nullptr},
        {"frame class of no frame", RUNTIME_CLASS(CTestDoc), RUNTIME_CLASS(CTestView)},
        {"frame fails to load", RUNTIME_CLASS(CTestDoc), RUNTIME_CLASS(CFailingFrame)},
    };
    for (const auto& c : cases) {
        m_app.Reset();
        CMultiDocTemplate* pTemplate = AddTemplate(129, c.docClass, c.frameClass);
        EXPECT_EQ(pTemplate->OpenDocumentFile(nullptr), nullptr) << c.name;
        ASSERT_EQ(m_app.m_messageBoxCalls.size(), 1u) << c.name;
        EXPECT_EQ(m_app.m_messageBoxCalls[0].prompt, "Failed to create an empty document.") << c.name;
        EXPECT_EQ(m_app.m_messageBoxCalls[0].helpId, 61700u) << c.name;
        EXPECT_EQ(pTemplate->GetFirstDocPosition(), nullptr) << c.name;
        EXPECT_TRUE(CTestDoc::s_live.empty()) << c.name;
        EXPECT_TRUE(CTestFrame::s_live.empty()) << c.name;
    }
}

TEST_F(DocTemplateTest, WithoutTheFrameLayerNoFrameCanBeMade)
{
    // Takes away the windows object that SetUp installed. The classes are the same ones that work
    // in other tests, so the missing layer is the only cause of the failure.
    AfxSetDocumentWindows(nullptr);
    CMultiDocTemplate* pTemplate = AddTemplate(129);
    EXPECT_EQ(pTemplate->OpenDocumentFile(nullptr), nullptr);
    EXPECT_EQ(m_app.m_messageBoxCalls.size(), 1u);
    EXPECT_TRUE(CTestDoc::s_live.empty());
    EXPECT_TRUE(CTestFrame::s_live.empty());
}

TEST_F(DocTemplateTest, TheFrameIsMadeWithAContextForItsFirstView)
{
    CMultiDocTemplate* pTemplate = AddTemplate(129);
    CDocument* pDoc = pTemplate->OpenDocumentFile(nullptr);
    ASSERT_NE(pDoc, nullptr);
    POSITION position = pDoc->GetFirstViewPosition();
    CTestView* pView = FromView(pDoc->GetNextView(position));
    ASSERT_NE(pView, nullptr);
    // Null after one step means that the document has exactly one view.
    EXPECT_EQ(position, nullptr);
    EXPECT_EQ(pView->m_pDocument, pDoc);
    auto* pFrame = dynamic_cast<CTestFrame*>(pView->GetParentFrame());
    ASSERT_NE(pFrame, nullptr);
    EXPECT_EQ(pFrame->m_nIDResource, 129u);
    EXPECT_EQ(pFrame->m_dwLoadStyle, 0xCF8000u);
    // Shown as the document's only frame, with its title set.
    EXPECT_TRUE(pView->IsWindowVisible());
    EXPECT_EQ(pFrame->m_nWindow, 0);
    EXPECT_GE(pFrame->m_nTitleUpdates, 1);
    EXPECT_FALSE(pFrame->GetSafeHwnd()->windowIcon().isNull());
}

TEST_F(DocTemplateTest, AnInvisibleNewDocumentIsEmbedded)
{
    CMultiDocTemplate* pTemplate = AddTemplate(129);
    // FALSE asks for a document that is not shown, which marks it as embedded. Giving it a path
    // further down ends that state.
    CDocument* pDoc = pTemplate->OpenDocumentFile(nullptr, FALSE);
    ASSERT_NE(pDoc, nullptr);
    EXPECT_TRUE(pDoc->m_bEmbedded);
    const CString path = WriteFile("song.enf", "bytes");
    pDoc->SetPathName(path, FALSE);
    EXPECT_FALSE(pDoc->m_bEmbedded);
}

TEST_F(DocTemplateTest, SaveAllAndCloseAllGoOverEveryDocument)
{
    CMultiDocTemplate* pScores = AddTemplate(129);
    CMultiDocTemplate* pImages = AddTemplate(130);
    CDocument* pFirst = pScores->OpenDocumentFile(nullptr);
    CDocument* pSecond = pImages->OpenDocumentFile(nullptr);
    ASSERT_NE(pFirst, nullptr);
    ASSERT_NE(pSecond, nullptr);
    // Only modified documents ask to be saved, so both flags are set to get a question from each.
    pFirst->SetModifiedFlag();
    pSecond->SetModifiedFlag();

    // No for the first, Cancel for the second stops.
    m_app.m_answers = {IDNO, IDCANCEL};
    EXPECT_FALSE(m_app.SaveAllModified());
    // Two boxes show that No let the walk go on to the second document, where Cancel ended it.
    EXPECT_EQ(m_app.m_messageBoxCalls.size(), 2u);
    m_app.m_answers = {IDNO, IDNO};
    EXPECT_TRUE(m_app.SaveAllModified());

    m_app.CloseAllDocuments(FALSE);
    EXPECT_EQ(m_pManager->GetOpenDocumentCount(), 0);
    EXPECT_TRUE(CTestDoc::s_live.empty());
    EXPECT_TRUE(CTestFrame::s_live.empty());
}

TEST_F(DocTemplateTest, ADeletedTemplateLeavesItsDocumentsWithoutTemplate)
{
    // This template is never given to a manager, so the test itself owns both the template and the
    // document. CreateNewDocument makes the document without a frame, which is why the frame and
    // view classes can be null.
    auto* pTemplate = new CMultiDocTemplate(129, RUNTIME_CLASS(CTestDoc), nullptr, nullptr);
    CDocument* pDoc = pTemplate->CreateNewDocument();
    ASSERT_NE(pDoc, nullptr);
    EXPECT_EQ(pDoc->m_pDocTemplate, pTemplate);
    delete pTemplate;
    // The cleared pointer keeps the document from reaching into the deleted template when it is
    // destroyed itself.
    EXPECT_EQ(pDoc->m_pDocTemplate, nullptr);
    // No template lists the document any more, so CloseAllDocuments would not find it and TearDown
    // would report it as left over.
    delete pDoc;
}

} // namespace
} // namespace test
} // namespace ov
