#include "ImageDocumentHost.h"

#include "Mac/MacMFC/App/AfxState.h"
#include "Mac/MacMFC/NotImplemented.h"
#include "Orvella4.h"
#include "Recognition/RecognitionPipeline.h"
#include "UI/TaskDlg.h"

namespace ov {

void CImageDocumentHost::ShowPageImageTools()
{
    NotImplementedWarn("CImageDocumentHost::ShowPageImageTools: the main frame's image palettes", __FILE__,
                       __LINE__);
}

void CImageDocumentHost::CloseTaskWindow()
{
    ov::CloseTaskWindow();
}

bool CImageDocumentHost::RecognizeFile(const CString& path)
{
    auto* app = dynamic_cast<COrvella4App*>(AfxGetApp());
    if (app == nullptr)
        return false;
    constexpr DWORD kScoreTemplateBit = 0x1;
    const int before = app->CountDocuments(kScoreTemplateBit);
    GetRecognitionPipeline().SetPendingFile(path);
    app->OnRecognition();
    return app->CountDocuments(kScoreTemplateBit) > before;
}

bool CImageDocumentHost::PressLineWidthButton(CPoint*)
{
    NotImplementedWarn("CImageDocumentHost::PressLineWidthButton: the main frame's line-width tool button",
                       __FILE__, __LINE__);
    return false;
}

void CImageDocumentHost::ReleaseLineWidthButton() {}

} // namespace ov
