// CDocument: opening, saving, the save prompt and failure reports.

#include "Mac/MacMFC/Document/Document.h"

#include "Mac/MacMFC/App/AfxFormat.h"
#include "Mac/MacMFC/App/AfxMessageBox.h"
#include "Mac/MacMFC/App/AfxPath.h"
#include "Mac/MacMFC/App/AfxState.h"
#include "Mac/MacMFC/App/PromptTexts.h"
#include "Mac/MacMFC/ArchiveException.h"
#include "Mac/MacMFC/Document/DocTemplate.h"
#include "Mac/MacMFC/FileException.h"
#include "Mac/MacMFC/IO/Archive.h"
#include "Mac/MacMFC/IO/MirrorFile.h"
#include "Mac/MacMFC/Threads/WinApp.h"
#include "Mac/MacMFC/Try.h"
#include "Mac/MacMFC/WinApi/WinApiFiles.h"
#include "Mac/MacMFC/WinApi/WinApiFind.h"

#include <QtCore/QFileInfo>

#include <memory>

namespace ov {

namespace {

// Prompt and title ids of the framework's string table.
constexpr UINT AFX_IDS_SAVEFILE = 61441;
constexpr UINT AFX_IDS_UNTITLED = 61443;
constexpr UINT AFX_IDS_SAVEFILECOPY = 61444;
constexpr UINT AFX_IDP_FAILED_TO_OPEN_DOC = 61697;
constexpr UINT AFX_IDP_ASK_TO_SAVE = 61699;
constexpr UINT AFX_IDP_FAILED_INVALID_FORMAT = 61728;
constexpr UINT AFX_IDP_FAILED_INVALID_PATH = 61729;
constexpr UINT AFX_IDP_FAILED_DISK_FULL = 61730;
constexpr UINT AFX_IDP_FAILED_ACCESS_READ = 61731;
constexpr UINT AFX_IDP_FAILED_ACCESS_WRITE = 61732;

// The flags of the Save As prompt (hide read-only, path must exist); the
// prompt does not use them.
constexpr DWORD kSaveAsPromptFlags = 0x804;
constexpr UINT kErrorMessageSize = 256;
constexpr UINT kFileTitleSize = MAX_PATH;

CString FileTitleOf(LPCSTR lpszPathName)
{
    char title[kFileTitleSize];
    AfxGetFileTitle(lpszPathName, title, kFileTitleSize);
    return CString(title);
}

// Whether anything, even a dangling link, has the name.
bool PathExists(LPCSTR lpszPathName)
{
    const QFileInfo info(QString::fromUtf8(lpszPathName));
    return info.exists() || info.isSymLink();
}

} // namespace

BOOL CDocument::OnOpenDocument(LPCSTR lpszPathName)
{
    CFileException fileException(CFileException::none, -1, nullptr);
    CFile* pFile = GetFile(lpszPathName, CFile::modeRead | CFile::shareDenyWrite, &fileException);
    if (pFile == nullptr) {
        ReportSaveLoadException(lpszPathName, &fileException, FALSE, AFX_IDP_FAILED_TO_OPEN_DOC);
        return FALSE;
    }

    DeleteContents();
    // The document counts as changed while it is being read.
    SetModifiedFlag(TRUE);

    TRY
    {
        CArchive loadArchive(pFile, CArchive::load | CArchive::bNoFlushOnDelete);
        loadArchive.m_pDocument = this;
        BeginWaitCursor();
        if (pFile->GetLength() != 0)
            Serialize(loadArchive);
        loadArchive.Close();
        // ReleaseFile deletes the file whatever happens.
        CFile* pReleased = pFile;
        pFile = nullptr;
        ReleaseFile(pReleased, FALSE);
        EndWaitCursor();
    }
    CATCH_ALL(e)
    {
        if (pFile != nullptr)
            ReleaseFile(pFile, TRUE);
        DeleteContents();
        TRY
        {
            ReportSaveLoadException(lpszPathName, e, FALSE, AFX_IDP_FAILED_TO_OPEN_DOC);
        }
        CATCH_ALL(reportException)
        {
        }
        END_CATCH_ALL
        EndWaitCursor();
        return FALSE;
    }
    END_CATCH_ALL

    SetModifiedFlag(FALSE);
    return TRUE;
}

BOOL CDocument::OnSaveDocument(LPCSTR)
{
    return FALSE;
}

void CDocument::ReportSaveLoadException(LPCSTR lpszPathName, CException* e, BOOL bSaving, UINT nIDPDefault)
{
    UINT nIDP = nIDPDefault;
    UINT nHelpContext = nIDPDefault;
    CString prompt;

    if (e != nullptr) {
        if (e->IsKindOf(RUNTIME_CLASS(CUserException)))
            return;
        if (e->IsKindOf(RUNTIME_CLASS(CArchiveException))) {
            switch (static_cast<CArchiveException*>(e)->m_cause) {
            case CArchiveException::endOfFile:
            case CArchiveException::badIndex:
            case CArchiveException::badClass:
            case CArchiveException::badSchema:
                nIDP = AFX_IDP_FAILED_INVALID_FORMAT;
                break;
            default:
                break;
            }
        } else if (e->IsKindOf(RUNTIME_CLASS(CFileException))) {
            auto* fileException = static_cast<CFileException*>(e);
            if (fileException->m_strFileName.IsEmpty())
                fileException->m_strFileName = lpszPathName;
            char message[kErrorMessageSize];
            // The message's help context is 61856 plus the cause.
            if (fileException->GetErrorMessage(message, kErrorMessageSize, &nHelpContext)) {
                prompt = message;
            } else {
                switch (fileException->m_cause) {
                case CFileException::fileNotFound:
                case CFileException::badPath:
                    nIDP = AFX_IDP_FAILED_INVALID_PATH;
                    break;
                case CFileException::diskFull:
                    nIDP = AFX_IDP_FAILED_DISK_FULL;
                    break;
                case CFileException::accessDenied:
                    nIDP = bSaving ? AFX_IDP_FAILED_ACCESS_WRITE : AFX_IDP_FAILED_ACCESS_READ;
                    break;
                default:
                    break;
                }
            }
        }
    }

    if (prompt.IsEmpty()) {
        const CString format = AfxLoadPromptString(nIDP);
        const CString title = FileTitleOf(lpszPathName);
        LPCSTR arguments[] = {title};
        AfxFormatStrings(prompt, format, arguments, 1);
    }
    AfxMessageBox(prompt, MB_ICONEXCLAMATION, nHelpContext);
}

CFile* CDocument::GetFile(LPCSTR lpszFileName, UINT nOpenFlags, CFileException* pError)
{
    // A save never writes the old file in place: a folder that refuses the
    // new version fails the save instead.
    auto pFile = std::make_unique<CMirrorFile>(FALSE);
    if (!pFile->Open(lpszFileName, nOpenFlags, pError))
        return nullptr;
    return pFile.release();
}

void CDocument::ReleaseFile(CFile* pFile, BOOL bAbort)
{
    const std::unique_ptr<CFile> owned(pFile);
    if (pFile == nullptr)
        return;
    if (bAbort)
        pFile->Abort();
    else
        pFile->Close();
}

BOOL CDocument::SaveModified()
{
    if (!IsModified())
        return TRUE;

    CString name;
    if (!m_strPathName.IsEmpty())
        name = FileTitleOf(m_strPathName);
    else
        name = m_strTitle;
    if (name.IsEmpty())
        name.LoadString(AFX_IDS_UNTITLED);

    CString prompt;
    AfxFormatString1(prompt, AFX_IDP_ASK_TO_SAVE, name);
    switch (AfxMessageBox(prompt, MB_YESNOCANCEL, AFX_IDP_ASK_TO_SAVE)) {
    case IDCANCEL:
        return FALSE;
    case IDYES:
        return DoFileSave();
    default:
        return TRUE;
    }
}

BOOL CDocument::DoSave(LPCSTR lpszPathName, BOOL bReplace)
{
    CString newName = lpszPathName;
    if (newName.IsEmpty()) {
        newName = m_strPathName;
        if (bReplace && newName.IsEmpty()) {
            newName = m_strTitle;
            const int cut = newName.FindOneOf(":/\\");
            if (cut >= 0)
                newName = newName.Left(cut);
            CString extensions;
            if (m_pDocTemplate != nullptr && m_pDocTemplate->GetDocString(extensions, CDocTemplate::filterExt)
                && !extensions.IsEmpty()) {
                int position = 0;
                newName += extensions.Tokenize(";", position);
            }
        }
        CWinApp* app = AfxGetApp();
        if (app == nullptr
            || !app->DoPromptFileName(newName, bReplace ? AFX_IDS_SAVEFILE : AFX_IDS_SAVEFILECOPY,
                                      kSaveAsPromptFlags, FALSE, m_pDocTemplate))
            return FALSE;
    }

    // Only a file this save created may be removed after a failure: a file
    // that was there before, also one picked in the prompt, stays untouched.
    const bool existedBefore = PathExists(newName);
    BeginWaitCursor();
    if (!OnSaveDocument(newName)) {
        if (lpszPathName == nullptr && !existedBefore && PathExists(newName)) {
            TRY
            {
                CFile::Remove(newName);
            }
            CATCH_ALL(e)
            {
            }
            END_CATCH_ALL
        }
        EndWaitCursor();
        return FALSE;
    }
    EndWaitCursor();
    if (bReplace) {
        // A name the system cannot take as the document's path is reported
        // here, not raised out of the command that saved.
        TRY
        {
            SetPathName(newName, TRUE);
        }
        CATCH(CFileException, e)
        {
            ReportSaveLoadException(newName, e, TRUE, AFX_IDP_FAILED_INVALID_PATH);
            return FALSE;
        }
        END_CATCH
    }
    return TRUE;
}

BOOL CDocument::DoFileSave()
{
    // A file that is missing, unreadable or read-only is saved under a name
    // the user picks; the stored path stays whole and is the proposal.
    const DWORD attributes = GetFileAttributesA(m_strPathName);
    if ((attributes & FILE_ATTRIBUTE_READONLY) != 0)
        return DoSave(nullptr, TRUE);
    const CString path = m_strPathName;
    return DoSave(path, TRUE);
}

} // namespace ov
