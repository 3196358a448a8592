// COrvella4Doc: opening a file by its extension.

#include "Document/Orvella4Doc.h"

#include "ApplicationProperties.h"
#include "IO/MusicXML_Import/MusicXmlImport.h"
#include "MIDI/Instruments/MidiInstrumentList.h"
#include "Mac/MacMFC/App/AfxMessageBox.h"
#include "Mac/MacMFC/App/AfxState.h"
#include "Mac/MacMFC/Collections/PathParts.h"
#include "Mac/MacMFC/Threads/AppFlags.h"
#include "Mac/MacMFC/Threads/WinApp.h"
#include "Mac/MacMFC/Windows/WinMessages.h"
#include "Orvella4.h"
#include "Score/Format/ENFReader.h"
#include "Score/Operations/OperationRecorder.h"
#include "Score/Parts/Part.h"
#include "Score/Score.h"
#include "UI/Frames/MainFrame.h"
#include "UI/ImageAssociateNotFoundDlg.h"

namespace ov {

namespace {

// "File corrupted"
constexpr UINT kFileCorruptedMessage = 162;

enum class EFileKind { Unknown, Enf, MusicXml, Midi };

// The kind named by the extension of the path's file-name part, in any
// case; a dot in a folder name does not count.
EFileKind FileKindOf(const CString& path)
{
    // The first character, the dot, is dropped before comparing: "Song.MIDI" becomes "midi" and
    // counts as Midi. A name without an extension gives an empty string and so Unknown.
    const QString extension = GetFileExtension(path).ToQString().mid(1).toLower();
    if (extension == QLatin1String("enf"))
        return EFileKind::Enf;
    if (extension == QLatin1String("xml"))
        return EFileKind::MusicXml;
    if (extension == QLatin1String("mid") || extension == QLatin1String("midi") || extension == QLatin1String("rmi"))
        return EFileKind::Midi;
    return EFileKind::Unknown;
}

// Whether the file opens quietly (for the jukebox or for rendering): the
// user sees nothing of it, so it asks nothing and leaves the editor mode and
// the remembered files alone.
bool IsQuietOpen()
{
    return (AfxGetApp()->m_dwAppFlags & kAppFlagOpenForRendering) != 0;
}

// Without a settings owner the value is silently not stored.
void SetAppString(UINT id, const CString& text)
{
    if (IPropertiesOwner* settings = GetAppPropertiesOwner())
        settings->SetString(id, text);
}

} // namespace

// The base class goes first, then the instrument list is created, and the loader for the file's
// kind fills the document. The history is marked saved only after a successful load.
BOOL COrvella4Doc::OnOpenDocument(LPCSTR lpszPathName)
{
    CFlagScope ready(m_bReady, false);
    if (!CDocument::OnOpenDocument(lpszPathName))
        return FALSE;
    m_pInstruments = std::make_unique<CMidiInstrumentList>(this);
    // OpenRecoveryFile clears this flag only after OpenDocumentFile returns, so it is still set
    // while the recovered file loads.
    if ((AfxGetApp()->m_dwAppFlags & kAppFlagRecoveryDocument) != 0)
        m_bRetrieved = true;

    BOOL opened = FALSE;
    switch (FileKindOf(CString(lpszPathName))) {
    case EFileKind::Enf:
        opened = OpenEnf(lpszPathName);
        break;
    case EFileKind::MusicXml:
        opened = OpenMusicXml(lpszPathName);
        break;
    case EFileKind::Midi:
        // The MIDI branch needs its recorder made here; OpenEnf and OpenMusicXml make their own,
        // right after creating the score.
        m_pRecorder = std::make_unique<COperationRecorder>(this, &m_history, &m_idCounter);
        opened = OpenMidiFile(lpszPathName);
        break;
    // No loader runs and no message is shown from here; the open simply returns FALSE.
    case EFileKind::Unknown:
        break;
    }
    if (opened)
        m_history.MarkSaved();
    return opened;
}

// Loading has two stages: the reader takes in the file, then the score builds itself from the
// reader. The MIDI model is attached and the timing updated only once both have succeeded.
BOOL COrvella4Doc::OpenEnf(LPCSTR path)
{
    m_pScore = std::make_unique<CScore>();
    m_pRecorder = std::make_unique<COperationRecorder>(this, &m_history, &m_idCounter);
    CENFReader reader(path, this);
    if (!reader.Load()) {
        ShowErrorMessage(kFileCorruptedMessage);
        return FALSE;
    }
    if (!m_pScore->Load(this, reader)) {
        // A file of another kind under the extension gets the loader's
        // corruption message too, so that no failure goes unexplained.
        if (m_pScore->GetLoadResult() == EScoreLoadResult::NotAScoreFile)
            ShowErrorMessage(kFileCorruptedMessage);
        return FALSE;
    }
    const bool quiet = IsQuietOpen();
    // The file is remembered as soon as the score has loaded, the folder only at the end. A quiet
    // open stores neither.
    if (!quiet)
        SetAppString(kSettingLastScoreFile, CString(path));
    // The user is asked only if the score refers to page images and at least one of them did not
    // load. Whatever the answer, the open carries on.
    if (!quiet && m_pScore->HasPageImages() && !m_pScore->AllPageImagesLoaded())
        AskForMissingImages();
    AttachMidiModel();
    m_pScore->UpdateAllTiming();
    SetScoreDocumentMode();
    if (!quiet)
        SetAppString(kSettingLastScoreFolder, GetFolderPart(CString(path), TRUE));
    return TRUE;
}

// The importer fills a fresh score directly, with no reader in between. Unlike OpenEnf, this path
// does not store the last file or folder.
BOOL COrvella4Doc::OpenMusicXml(LPCSTR path)
{
    m_pScore = std::make_unique<CScore>();
    m_pRecorder = std::make_unique<COperationRecorder>(this, &m_history, &m_idCounter);
    CString errorText;
    if (!ImportMusicXml(*m_pScore, *this, CString(path), &errorText)) {
        // The importer only logs why it refused the file: the user is told
        // too.
        if (!errorText.IsEmpty())
            AfxMessageBox(errorText, MB_ICONERROR);
        return FALSE;
    }
    AttachMidiModel();
    SetScoreDocumentMode();
    return TRUE;
}

// Also called by InitFromPart, so a document made from a part switches the editor in the same way
// as an opened file.
void COrvella4Doc::SetScoreDocumentMode()
{
    if (IsQuietOpen())
        return;
    if (auto* app = dynamic_cast<COrvella4App*>(AfxGetApp()))
        app->SetEditorModeForDocument(kEditorDocumentScore, false);
}

// Returns nothing because missing images do not fail the open: a cancelled dialog, a failed search
// and an unhandled choice all leave the score loaded.
void COrvella4Doc::AskForMissingImages()
{
    // View > Associate Image Files.
    constexpr UINT kAssociateImagesCommand = 32814;
    CImageAssociateNotFoundDlg dialog(AfxGetMainWnd());
    if (dialog.DoModal() != IDOK)
        return;
    switch (dialog.GetChoice()) {
    case CImageAssociateNotFoundDlg::kSearch: {
        CScore& score = *m_pScore;
        const ETaskResult searched = RunProgressTask("Searching associated image files", [&score](IProgress& progress) {
            // One part without its images makes the whole search fail, yet the others are still
            // tried: RelinkPageImages stands before the && so that an earlier false cannot skip
            // the call. With two parts, a failure then a success gives false, but the second part
            // is relinked. A cancel ends the loop before the next part.
            bool found = true;
            for (int index = 0; index < score.GetPartCount() && !progress.IsCancelled(); ++index) {
                if (CPart* part = score.GetPart(index))
                    found = part->RelinkPageImages(&progress) && found;
            }
            return found;
        });
        // Only a Failed result brings up the message; other results pass silently.
        if (searched == ETaskResult::Failed) {
            AfxMessageBox("Searching failed.\nThe TIF image associated with this file was not found in home "
                          "directory.\nYou may reconnect TIF/ENF files here: VIEW > Associate Image Files.",
                          MB_ICONEXCLAMATION);
        }
        break;
    }
    case CImageAssociateNotFoundDlg::kOpenAssociation:
        // The command is posted, not sent, because the document is still being opened: OpenEnf has
        // yet to attach the MIDI model and update the timing. The queued command is handled once
        // control returns to the message loop.
        if (CWnd* mainWindow = AfxGetMainWnd())
            mainWindow->PostMessage(WM_COMMAND, kAssociateImagesCommand, 0);
        break;
    default:
        break;
    }
}

} // namespace ov
