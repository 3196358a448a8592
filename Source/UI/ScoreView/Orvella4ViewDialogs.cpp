// COrvella4View: the dialogs the score window opens on the score as a
// whole or one of its parts, what the view holds while they run and what
// it refreshes afterwards.

#include "UI/ScoreView/Orvella4View.h"

#include "Dialogs/Formatting/EMFSystemDlg.h"
#include "ImageEditor/Dialogs/AssociateDlg.h"
#include "ImageEditor/Document/ImageInfoDlg.h"
#include "ImageEditor/Files/ImgList.h"
#include "Mac/MacMFC/Controls/SplitterWnd.h"
#include "Mac/MacMFC/Document/Document.h"
#include "Mac/MacMFC/WinApi/WinApiWindows.h"
#include "Mac/MacMFC/Windows/CmdUI.h"
#include "Mac/MacMFC/App/AfxMessageBox.h"
#include "Mac/MacMFC/App/AfxState.h"
#include "Mac/MacMFC/Document/DocManager.h"
#include "Mac/MacMFC/Document/DocTemplate.h"
#include "Mac/MacMFC/Document/MultiDocTemplate.h"
#include "Mac/MacMFC/Threads/AppFlags.h"
#include "Orvella4.h"
#include "Document/Orvella4Doc.h"
#include "Score/Operations/OperationRecorder.h"
#include "Score/Pagging/Texts/RunTextStylesDialog.h"
#include "Score/Pagging/ScoreContext.h"
#include "Score/Pagging/Properties/ScoreDialogs.h"
#include "Score/Parts/Part.h"
#include "Score/Score.h"
#include "UI/EmfSplitter.h"

#include <algorithm>
#include <memory>

namespace ov {

namespace {

// Runs the score window's dialogs on the context and the score, then brings layout and views up to
// date. Part Linking, Spacing and System Manager are passed by an image pane to the other view;
// they switch the context's system emphasis on before the dialog and off before the views are
// told. Image association is a round trip: a list with a row per score page is filled, edited in a
// dialog and, on OK, written back to the score. Several commands refresh however their dialog was
// closed, since its result isn't looked at.
constexpr UINT kCommandStaffPropertiesAlt = 33225;
constexpr UINT kFailedToCreateDocument = 61700;

// "Apply to New": the System Manager's choices go to a new document that
// holds a copy of the part; the view's own document stays as it was. The
// new document's undo history starts empty.
void ApplyToNewDocument(COrvella4Doc& document, CPart& part, CEMFSystemDlg& dialog)
{
    auto* docTemplate = dynamic_cast<CMultiDocTemplate*>(document.GetDocTemplate());
    if (docTemplate == nullptr) {
        AfxMessageBox(kFailedToCreateDocument);
        return;
    }
    // A failed creation leaves created null, which the score test below catches. The source
    // document must have a score; RunSystemManager tests that before it calls.
    auto* created = dynamic_cast<COrvella4Doc*>(docTemplate->NewDocumentFromPart(&document, &part));
    CScore* score = created != nullptr ? created->GetScore() : nullptr;
    if (score == nullptr || score->GetPart(0) == nullptr)
        return;
    score->SetInstrumentTemplates(document.GetScore()->GetInstrumentTemplates());
    COperationRecorder recorder(created, nullptr, &created->GetIdCounter());
    dialog.ApplyToPart(recorder, *score->GetPart(0));
    created->UpdateAllViews(nullptr);
}

} // namespace

void COrvella4View::OnTextStyles()
{
    COrvella4Doc* document = GetScoreDocument();
    CScore* score = document != nullptr ? document->GetScore() : nullptr;
    if (score == nullptr || m_pContext == nullptr)
        return;
    RunTextStylesDialog(*score, *m_pContext->GetRecorder(), 0, false);
    RedrawPageArea();
    score->Relayout(nullptr);
    Invalidate(FALSE);
}

void COrvella4View::OnGoTo()
{
    if (m_pContext == nullptr)
        return;
    m_pContext->GoTo();
    if (CDocument* document = GetDocument())
        document->UpdateAllViews(nullptr);
}

void COrvella4View::OnPartLinking()
{
    // An image pane passes the command on and, with no other view, runs the dialog itself. The
    // other view must not be an image pane too, or the call would go back and forth.
    if (IsImagePane()) {
        if (COrvella4View* other = GetOtherView()) {
            other->OnPartLinking();
            return;
        }
    }
    RunScoreWalkingDialog(false);
}

void COrvella4View::OnSpacing()
{
    if (IsImagePane()) {
        if (COrvella4View* other = GetOtherView()) {
            other->OnSpacing();
            return;
        }
    }
    RunScoreWalkingDialog(true);
}

void COrvella4View::RunScoreWalkingDialog(bool spacing)
{
    if (m_pContext == nullptr)
        return;
    // This only marks the view; the painting comes when messages are handled again, with the
    // emphasis and guides below already set.
    Invalidate(FALSE);
    // While the dialog owns the score only its current system line is
    // active; the spacing dialog also shows that line's spacing guides.
    m_pContext->SetSystemEmphasis(true);
    m_pContext->SetSpacingGuides(spacing);
    if (spacing)
        m_pContext->GetDialogs().Spacing(this, *m_pContext);
    else
        m_pContext->GetDialogs().PartLinking(this, *m_pContext);
    // Both are cleared before UpdateAllViews, so that the views repaint without them. After Part
    // Linking the guides were off already.
    m_pContext->SetSpacingGuides(false);
    m_pContext->SetSystemEmphasis(false);
    if (CDocument* document = GetDocument())
        document->UpdateAllViews(nullptr);
}

void COrvella4View::OnSystemManager()
{
    if (IsImagePane()) {
        if (COrvella4View* other = GetOtherView()) {
            other->OnSystemManager();
            return;
        }
    }
    RunSystemManager(false);
}

void COrvella4View::RunSystemManager(bool startOnSuper)
{
    if (m_pContext == nullptr)
        return;
    // A static call, made before the dialog object exists, so the choice is in place when its
    // constructor runs.
    CEMFSystemDlg::SetStartOnSuper(startOnSuper);
    CEMFSystemDlg dialog;
    // While the dialog owns the score only its current system line is
    // active.
    m_pContext->SetSystemEmphasis(true);
    Invalidate(FALSE);
    dialog.SetContext(m_pContext.get());
    const INT_PTR result = dialog.DoModal();
    COrvella4Doc* document = GetScoreDocument();
    // Applying to a new document needs the dialog's special result, a score and a current part; if
    // one is lacking, the code goes straight on to the common refresh. The dialog object must
    // still be alive here, because its choices are read from it after it has closed.
    if (result == CEMFSystemDlg::kResultApplyToNew && document != nullptr && document->GetScore() != nullptr
        && m_pContext->GetPart() != nullptr)
        ApplyToNewDocument(*document, *m_pContext->GetPart(), dialog);
    m_pContext->SetSystemEmphasis(false);
    // The layout is made anew whatever the result, a cancel included, and before the views are
    // told, so that they draw the new one.
    if (CScore* score = document != nullptr ? document->GetScore() : nullptr)
        score->Relayout(nullptr);
    if (document != nullptr)
        document->UpdateAllViews(nullptr);
}

void COrvella4View::OnStaffProperties(UINT nID)
{
    if (m_pContext == nullptr)
        return;
    // The point is the one stored in m_ptLastButton, not the cursor's present place, which
    // choosing from a menu may have moved. Command 33225 passes true as the second argument,
    // another id false.
    m_pContext->StaffPropertiesAt(ToPagePoint(m_ptLastButton), nID == kCommandStaffPropertiesAlt);
}

void COrvella4View::OnAutomaticDrumTrack()
{
    RunTableCommand(kCommandAutomaticDrumTrack);
    // The issuing view is the sender and is left as it is.
    if (CDocument* document = GetDocument())
        document->UpdateAllViews(this);
}

void COrvella4View::OpenDrumPatternDocument(int result, const CDrumData& pattern)
{
    auto* app = static_cast<COrvella4App*>(AfxGetApp());
    if (result == IScoreDialogs::kDrumPatternNewDocumentResult) {
        // The pattern travels by way of the application object: pattern and flag are stored there
        // before OpenDocumentFile, which is passed neither. Its null path asks for an untitled
        // document. The other branch sets a different flag and doesn't use the pattern argument.
        app->SetDrumPattern(pattern);
        app->m_dwAppFlags |= kAppFlagMidiDrumTrack;
        POSITION position = app->m_pDocManager->GetFirstDocTemplatePosition();
        if (position != nullptr)
            app->m_pDocManager->GetNextDocTemplate(position)->OpenDocumentFile(nullptr, TRUE);
    } else {
        app->m_dwAppFlags |= kAppFlagScoreDrumTrack;
        app->OnFileNew();
    }
}

void COrvella4View::OnFormatScore()
{
    // The save must come before the formatting and the check after it, as the two bracket the
    // command.
    SaveScannedLayoutFlag();
    RunTableCommand(kCommandFormatScore);
    if (CDocument* document = GetDocument())
        document->UpdateAllViews(nullptr);
    CheckScannedLayout(false);
}

void COrvella4View::OnDocumentPreferences()
{
    COrvella4Doc* document = GetScoreDocument();
    if (document == nullptr)
        return;
    document->DoPropertiesDialog(this, true, -1);
    if (m_pContext != nullptr)
        m_pContext->RefreshIfStale();
    // The starting measure number (document setting 8242) may have changed.
    if (CScore* score = document->GetScore())
        score->RenumberAllBars();
    document->UpdateAllViews(nullptr);
}

void COrvella4View::OnScoreProperties()
{
    CPoint cursor;
    if (!GetCursorPos(&cursor))
        return;
    ScreenToClient(&cursor);
    ShowScorePropertiesMenu(cursor);
}

void COrvella4View::OnAssociateImages()
{
    COrvella4Doc* document = GetScoreDocument();
    CScore* score = document != nullptr ? document->GetScore() : nullptr;
    if (score == nullptr)
        return;
    CImgList associations;
    FillImageAssociations(*score, associations);
    CAssociateDlg dialog(&associations, this);
    if (dialog.DoModal() != IDOK)
        return;
    for (int index = 0; index < associations.GetCount(); ++index) {
        const CImgItem& item = *associations.GetAt(index);
        if (item.m_nImagePageCount < 1)
            continue;
        // Image pages count from 1 in the list and from 0 in the score: a row showing page 3
        // passes 2, undoing the + 1 of FillImageAssociations.
        score->AssociateImage(item.m_nPart, item.m_nScorePage, item.m_nScorePage, item.m_strFile,
                              item.m_nImagePage - 1, document->GetPathName());
        document->SetModifiedFlag(TRUE);
    }
    if (score->HasPageImages()) {
        if (auto* splitter = dynamic_cast<CEMFSplitter*>(GetParentSplitter(this, TRUE))) {
            CRect client;
            GetClientRect(&client);
            splitter->SplitAt(client.Height() / 2);
        }
    }
    document->UpdateAllViews(nullptr, kHintPageImages, nullptr);
}

// Makes a row for each page of each part, with or without an image, so that the dialog also lists
// pages that have none yet. Such a row keeps the item's default file, image page and count.
void COrvella4View::FillImageAssociations(const CScore& score, CImgList& associations)
{
    associations.RemoveAll();
    associations.m_nParts = score.GetPartCount();
    for (int partIndex = 0; partIndex < score.GetPartCount(); ++partIndex) {
        const CPart* part = score.GetPart(partIndex);
        for (int page = 0; page < part->GetPageCount(); ++page) {
            auto item = std::make_unique<CImgItem>();
            item->m_nPart = partIndex;
            item->m_nScorePage = page;
            CString path;
            int pageInFile = 0;
            if (part->GetPageImage(page, path, pageInFile)) {
                // The index isn't checked here, which relies on GetPageImage answering true only
                // for a page that has an entry. A count of 0 becomes 1 below; otherwise
                // OnAssociateImages would pass the row over.
                const int count = part->GetPageImages()[static_cast<std::size_t>(page)].pageCount;
                item->m_strFile = path;
                item->m_nImagePage = pageInFile + 1;
                // A file not found keeps a row the dialog can take away.
                item->m_nImagePageCount = std::max(count, 1);
            }
            associations.AddTail(std::move(item));
        }
    }
}

void COrvella4View::OnImageInfo()
{
    CString path;
    int page = 0;
    if (m_pContext != nullptr && m_pContext->GetPageImage(path, page))
        ShowImageInfo(path, page);
}

void COrvella4View::OnUpdateImageInfo(CCmdUI* pCmdUI)
{
    CString path;
    int page = 0;
    // The same test as in OnImageInfo, so the command is enabled just when that handler has an
    // image to show; path and page are thrown away.
    pCmdUI->Enable(m_pContext != nullptr && m_pContext->GetPageImage(path, page));
}

} // namespace ov
