/*
 * Carries out requests from page-image documents by passing them to the application object, the
 * recognition pipeline or the main window's line-width button. The object keeps no state and looks
 * its targets up on each call.
 */
#include "ImageDocumentHost.h"

#include "Mac/MacMFC/App/AfxState.h"
#include "Orvella4.h"
#include "QtKit/Controls/OVToolBtn.h"
#include "Recognition/RecognitionPipeline.h"
#include "UI/Frames/MainFrame.h"
#include "UI/TaskDlg.h"

namespace ov {

namespace {

// The main window's line-width button; none without a main window or its
// tool pages.
COVToolBtn* LineWidthButton()
{
    const auto* frame = dynamic_cast<CMainFrame*>(AfxGetMainWnd());
    return frame != nullptr ? frame->GetLineWidthButton() : nullptr;
}

} // namespace

void CImageDocumentHost::ShowPageImageTools()
{
    if (auto* app = dynamic_cast<COrvella4App*>(AfxGetApp()))
        app->SetEditorModeForDocument(kEditorDocumentPageImage, false);
}

void CImageDocumentHost::CloseTaskWindow()
{
    // The qualifier selects the namespace function; without it the member would call itself.
    ov::CloseTaskWindow();
}

bool CImageDocumentHost::RecognizeFile(const CString& path)
{
    auto* app = dynamic_cast<COrvella4App*>(AfxGetApp());
    if (app == nullptr)
        return false;
    constexpr DWORD kScoreTemplateBit = 0x1;
    const int before = app->CountDocuments(kScoreTemplateBit);
    // The file must be pending before OnRecognition runs. Success is judged by the document count
    // alone: 2 before and 3 after gives true, an unchanged count false.
    GetRecognitionPipeline().SetPendingFile(path);
    app->OnRecognition();
    return app->CountDocuments(kScoreTemplateBit) > before;
}

bool CImageDocumentHost::PressLineWidthButton(CPoint* point)
{
    COVToolBtn* button = LineWidthButton();
    if (button == nullptr)
        return false;
    button->setDown(true);
    // The button's lower left corner in screen coordinates. The point stays untouched when there
    // is no button.
    const QPoint below = button->mapToGlobal(QPoint(0, button->height()));
    point->x = below.x();
    point->y = below.y();
    return true;
}

void CImageDocumentHost::ReleaseLineWidthButton()
{
    if (COVToolBtn* button = LineWidthButton()) {
        button->setDown(false);
        // Draws the released state at once instead of waiting for the event loop.
        button->repaint();
    }
}

} // namespace ov
