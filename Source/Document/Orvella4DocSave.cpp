// COrvella4Doc: saving by format, the Save and Save As commands and the
// proposal of the save dialog.

#include "Document/Orvella4Doc.h"

#include "ApplicationProperties.h"
#include "IO/MusicXML_Export/ExportMusicXmlTask.h"
#include "Mac/MacMFC/App/AfxMessageBox.h"
#include "Mac/MacMFC/App/AfxState.h"
#include "Mac/MacMFC/Collections/PathParts.h"
#include "Mac/MacMFC/Threads/AppFlags.h"
#include "Mac/MacMFC/Threads/WinApp.h"
#include "QtKit/Dialogs/OVQtFileDialog.h"
#include "Score/Format/ENFWriter.h"
#include "Score/Score.h"
#include "UI/ScoreView/Orvella4View.h"

#include <algorithm>
#include <iterator>

namespace ov {

namespace {

// "%1 could not be saved."
constexpr UINT kSaveFailedPrompt = 61698;
// "This ENF contains %d score parts.\nEach one will be saved in a separate
// file."
constexpr UINT kSeparatePartFilesMessage = 24763;
// "Unnamed.enf"
constexpr UINT kUnnamedFileName = 63527;

// The save dialog's filters and the save type each one writes.
struct SSaveFilter {
    int bit;
    int type;
    const char* extension;
};
constexpr SSaveFilter kSaveFilters[] = {
    { kFilterOrvella, COrvella4Doc::kSaveEnf, ".enf" },
    { kFilterMusicXml, COrvella4Doc::kSaveMusicXml, ".xml" },
    { kFilterMidiFormat0, COrvella4Doc::kSaveMidiFormat0, ".mid" },
    { kFilterMidiFormat1, COrvella4Doc::kSaveMidiFormat1, ".mid" },
};

const SSaveFilter& SaveFilterOf(int bit)
{
    for (const SSaveFilter& filter : kSaveFilters) {
        if (filter.bit == bit)
            return filter;
    }
    return kSaveFilters[0];
}

bool IsSaveExtension(const CString& extension)
{
    return std::any_of(std::begin(kSaveFilters), std::end(kSaveFilters),
                       [&extension](const SSaveFilter& filter) { return extension.CompareNoCase(filter.extension) == 0; });
}

IPropertiesOwner& AppSettings()
{
    return *GetAppPropertiesOwner();
}

} // namespace

BOOL COrvella4Doc::OnSaveDocument(LPCSTR lpszPathName)
{
    if (OwnsScore()) {
        if (!WriteEnf(lpszPathName))
            return FALSE;
        SetPathName(lpszPathName, TRUE);
        AppSettings().SetString(kSettingLastScoreFolder, GetFolderPart(CString(lpszPathName), TRUE));
        // The file now holds the document as it is.
        SetModifiedFlag(FALSE);
        m_history.MarkSaved();
        return TRUE;
    }
    if (OwnsMidi()) {
        if (!SaveAs(lpszPathName, MidiSaveType(), false))
            return FALSE;
        AppSettings().SetString(kSettingLastMidiFolder, GetFolderPart(CString(lpszPathName), TRUE));
        return TRUE;
    }
    return FALSE;
}

bool COrvella4Doc::SaveMidiFile(const CString& path)
{
    return SaveAs(path, kSaveMidiFormat0, true) != FALSE;
}

BOOL COrvella4Doc::SaveAs(LPCSTR path, int type, bool quiet)
{
    CFlagScope ready(m_bReady, false);
    const CString pathName(path);
    switch (type) {
    case kSaveEnf:
        if (!WriteEnf(path))
            return FALSE;
        SetModifiedFlag(FALSE);
        m_history.MarkSaved();
        SetPathName(path, FALSE);
        AppSettings().SetString(kSettingLastScoreFile, pathName);
        AfxGetApp()->AddToRecentFileList(path);
        AppSettings().SetString(kSettingLastScoreFolder, GetFolderPart(pathName, TRUE));
        return TRUE;
    case kSaveMidiFormat0:
    case kSaveMidiFormat1: {
        const bool notation = AskRemoveArticulations(quiet);
        if (!WriteMidiFile(path, type == kSaveMidiFormat0 ? 0 : 1, notation))
            return FALSE;
        if ((AfxGetApp()->m_dwAppFlags & kAppFlagOpenForRendering) == 0)
            AfxGetApp()->AddToRecentFileList(path);
        if (!OwnsScore()) {
            SetModifiedFlag(FALSE);
            m_history.MarkSaved();
            SetPathName(path, FALSE);
        }
        AppSettings().SetString(kSettingLastMidiFolder, GetFolderPart(pathName, TRUE));
        return TRUE;
    }
    case kSaveMusicXml:
        return ExportMusicXml(path) ? TRUE : FALSE;
    default:
        AfxMessageBox("Not Implemented!");
        return FALSE;
    }
}

bool COrvella4Doc::WriteEnf(LPCSTR path)
{
    // The writer replaces the file in one rename: a failed save leaves the
    // old file whole.
    CENFWriter writer(path);
    if (m_pScore->Save(writer, false) && writer.SaveToFile()) {
        // The work of a retrieved document is now safe in the user's file.
        m_autosave.ReleaseRetrievedFile();
        return true;
    }
    ReportSaveLoadException(path, nullptr, TRUE, kSaveFailedPrompt);
    return false;
}

bool COrvella4Doc::ExportMusicXml(LPCSTR path)
{
    CFlagScope busy(m_bBusy, true);
    bool exported = false;
    if (m_pScore != nullptr) {
        const bool centre = AppSettings().GetOptionBool(kOptionCenterMusicOnPage);
        SHistoryPosition remembered;
        if (centre)
            remembered = RememberHistoryPosition(nullptr);
        if (m_pScore->GetPartCount() > 1) {
            CString message;
            message.Format(kSeparatePartFilesMessage, m_pScore->GetPartCount());
            AfxMessageBox(message);
        }
        exported = RunMusicXmlExport(path);
        if (centre)
            RestoreHistoryPosition(remembered);
    }
    return exported;
}

bool COrvella4Doc::RunMusicXmlExport(LPCSTR path)
{
    // The exporter names the part files itself; the path goes as chosen.
    return ov::ExportMusicXml(*this, *m_pScore, CString(path)) == ETaskResult::Succeeded;
}

COrvella4Doc::SHistoryPosition COrvella4Doc::RememberHistoryPosition(COrvella4View* view)
{
    SHistoryPosition position;
    position.modified = IsModified() != FALSE;
    position.aside = m_history.SetAside();
    if (view == nullptr)
        view = GetFirstScoreView();
    if (view != nullptr)
        view->PageSetupFromPreview(true);
    return position;
}

void COrvella4Doc::RestoreHistoryPosition(SHistoryPosition& position)
{
    // The centring leaves no trace: its steps are undone and forgotten, the
    // steps to redo and the saved point come back.
    const int depth = m_history.GetUndoCount();
    m_history.PutBack(position.aside);
    SetModifiedFlag(position.modified);
    if (m_pScore == nullptr || depth == m_history.GetUndoCount())
        return;
    m_pScore->Relayout(nullptr);
    m_pScore->Relayout(nullptr);
    m_pScore->UpdateAllTiming();
    UpdateAllViews(nullptr);
}

COrvella4View* COrvella4Doc::GetFirstScoreView()
{
    POSITION pos = GetFirstViewPosition();
    while (pos != nullptr) {
        auto* view = dynamic_cast<COrvella4View*>(GetNextView(pos));
        if (view != nullptr && view->GetContext() != nullptr && !view->IsImagePane())
            return view;
    }
    return nullptr;
}

void COrvella4Doc::OnFileSave()
{
    if (m_strPathName.IsEmpty() || m_bRecognised) {
        OnFileSaveAs();
        return;
    }
    const CString path = m_strPathName;
    if (OwnsScore())
        SaveAs(path, kSaveEnf, false);
    else if (OwnsMidi())
        SaveAs(path, MidiSaveType(), false);
}

void COrvella4Doc::OnFileSaveAs()
{
    const bool score = OwnsScore();
    const int offered =
        score ? kFilterOrvella | kFilterMusicXml | kFilterMidiFormat0 | kFilterMidiFormat1
              : kFilterMidiFormat0 | kFilterMidiFormat1;
    const int selected = score ? kFilterOrvella : kFilterMidiFormat0;
    // The dialog takes the text after a name's last dot for its extension
    // and puts the selected filter's in its place: a name proposed without
    // one ("chorale.5-1" of "chorale.5-1.tif") would lose its last part.
    const CString proposal = GetDefaultFileName(m_strPathName, "enf") + SaveFilterOf(selected).extension;
    int chosenBit = 0;
    const QString chosen = OVQtFileDialog::GetSaveFileName(offered, selected, proposal.ToQString(), &chosenBit);
    if (chosen.isEmpty())
        return;
    const SSaveFilter& filter = SaveFilterOf(chosenBit);
    // A name typed without an extension of the save formats ("song",
    // "chorale.5-1") takes the chosen format's, so that the file opens again
    // by its name.
    CString path(chosen);
    if (!IsSaveExtension(GetFileExtension(path)))
        path += filter.extension;
    SaveAs(path, filter.type, false);
    m_bRecognised = false;
}

CString COrvella4Doc::GetDefaultFileName(const CString& path, const CString& extension) const
{
    CString name = path;
    if (name.IsEmpty() && m_pScore != nullptr) {
        name = AppSettings().GetString(kSettingLastScoreFolder);
        if (!name.IsEmpty() && name.Right(1) != "/")
            name += "/";
        if (!m_pScore->GetTitle().IsEmpty()) {
            name += m_pScore->GetTitle();
        } else {
            CString unnamed;
            unnamed.LoadString(kUnnamedFileName);
            name += unnamed;
        }
        name += "." + extension;
    }
    // Only a dot of the file-name part starts the extension.
    const CString extensionPart = GetFileExtension(name);
    return name.Left(name.GetLength() - extensionPart.GetLength());
}

} // namespace ov
