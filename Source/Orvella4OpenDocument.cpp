// COrvella4App: opening files by name.

#include "Orvella4.h"

#include "Mac/MacMFC/App/AfxFormat.h"
#include "Mac/MacMFC/App/AfxMessageBox.h"
#include "Mac/MacMFC/Collections/PathParts.h"
#include "Mac/MacMFC/Document/DocManager.h"
#include "Mac/MacMFC/Document/DocTemplate.h"
#include "Mac/MacMFC/Document/Document.h"
#include "Mac/MacMFC/Document/View.h"
#include "Mac/MacMFC/Frames/FrameWnd.h"
#include "Mac/MacMFC/WinApi/WinApiMessageBox.h"
#include "Mac/MacMFC/Windows/WinMessages.h"
#include "QtKit/TaskEvent.h"
#include "UI/Frames/MainFrame.h"
#include "UI/TaskDlg.h"

#include <utility>

namespace ov {

namespace {

// The commands that the two pseudo-file names stand for.
constexpr UINT kRecognitionCommand = 32863;
constexpr UINT kAcquireCommand = 32867;
// "Document %1 has been modified since last saving.\nReload ?"
constexpr UINT kReloadModifiedPrompt = 26;

// Brings the window of the document's first framed view to the front. The
// MIDI console's invisible view has no frame and may stand first, once the
// document's first window closed and another opened.
void ActivateFirstFrame(CDocument& document)
{
    for (POSITION position = document.GetFirstViewPosition(); position != nullptr;) {
        CView* pView = document.GetNextView(position);
        if (auto* pFrame = dynamic_cast<CFrameWnd*>(pView->GetParentFrame())) {
            pFrame->ActivateFrame();
            return;
        }
    }
}

} // namespace

CDocument* COrvella4App::OpenDocumentFile(LPCSTR lpszFileName)
{
    const QByteArray name(lpszFileName != nullptr ? lpszFileName : "");
    if (m_pDocManager == nullptr || m_pMainWnd == nullptr || m_pMainWnd->GetSafeHwnd() == nullptr) {
        m_waitingFileNames.push_back(name);
        return nullptr;
    }
    CloseTaskWindow();
    if (auto* pMainFrame = dynamic_cast<CMainFrame*>(m_pMainWnd))
        pMainFrame->CloseOpenPrompts();

    const CString fileName = GetFileNamePart(CString(name.constData()));
    if (fileName == ".startrecognition" || fileName == ".startscanning") {
        m_pMainWnd->PostMessage(WM_COMMAND, fileName == ".startscanning" ? kAcquireCommand : kRecognitionCommand, 0);
        return nullptr;
    }

    CDocument* pOpen = nullptr;
    CDocTemplate* pTemplate = m_pDocManager->MatchDocTemplate(name.constData(), pOpen);
    if (pTemplate == nullptr || (pOpen != nullptr && !MayReopen(*pOpen)))
        return nullptr;
    return pTemplate->OpenDocumentFile(name.constData(), TRUE);
}

BOOL COrvella4App::MayReopen(CDocument& document)
{
    const CString path = document.GetPathName();
    if (!document.IsModified()) {
        const CString text = "Document " + path + " is already open.";
        MessageBoxA(m_pMainWnd->GetSafeHwnd(), text, m_pszAppName, MB_OK);
        ActivateFirstFrame(document);
        return FALSE;
    }
    CString prompt;
    AfxFormatString1(prompt, kReloadModifiedPrompt, path);
    if (AfxMessageBox(prompt, MB_YESNO) != IDYES) {
        ActivateFirstFrame(document);
        return FALSE;
    }
    // The user chose to lose the changes: no save question.
    document.OnCloseDocument();
    return TRUE;
}

void COrvella4App::PostWaitingFiles()
{
    // Posted once: a later start-up of the same object does not open them
    // again.
    std::vector<QByteArray> names;
    names.swap(m_waitingFileNames);
    for (QByteArray& name : names)
        PostTask([this, name = std::move(name)] { OpenDocumentFile(name.constData()); });
}

} // namespace ov
