#include "ImageDocumentHost.h"

#include "Mac/MacMFC/NotImplemented.h"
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

bool CImageDocumentHost::RecognizeFile(const CString&)
{
    NotImplementedWarn("CImageDocumentHost::RecognizeFile: COrvella4App::OnRecognition", __FILE__, __LINE__);
    return false;
}

bool CImageDocumentHost::PressLineWidthButton(CPoint*)
{
    NotImplementedWarn("CImageDocumentHost::PressLineWidthButton: the main frame's line-width tool button",
                       __FILE__, __LINE__);
    return false;
}

void CImageDocumentHost::ReleaseLineWidthButton() {}

} // namespace ov
