/*
 * Edits the shared jukebox's playlist through a list box. Each edit changes the playlist itself
 * and then refills the box, so that row n stands for entry n. The pause takes another path: it is
 * copied into m_nPause at construction, shown on the slider and written back only when the
 * dialog's data is saved. From OnInitDialog until it closes, the dialog listens to the playback
 * controller, which keeps the play button in step with the engine.
 */
#include "UI/Jukebox/JukeboxDialog.h"

#include "ApplicationProperties.h"
#include "MIDI/Playback/Jukebox.h"
#include "MIDI/Playback/MidiPlayback.h"
#include "Mac/MacMFC/Collections/PathParts.h"
#include "Mac/MacMFC/Dialogs/DataExchange.h"
#include "Mac/MacMFC/Windows/ControlID.h"
#include "QtKit/Dialogs/OVQtDialog.h"
#include "QtKit/Dialogs/OVQtFileDialog.h"
#include "Resources/Properties/PropertiesOwner.h"
#include "QtKit/FolderPaths.h"

#include "ui_JukeboxDialog.h"

#include <QtCore/QCoreApplication>
#include <QtWidgets/QPushButton>

#include <algorithm>
#include <utility>
#include <vector>

namespace ov {

namespace {

// The files the jukebox plays: scores, MIDI files and MusicXML, or anything.
constexpr int kPlaylistFilters = kFilterAllFiles | kFilterOrvella | kFilterMidi | kFilterMusicXml;

// Where the open dialog starts: the folder music files were last taken
// from, else the user's music folder.
CString PlaylistFolder()
{
    const IPropertiesOwner* settings = GetAppPropertiesOwner();
    const CString folder = settings != nullptr ? settings->GetString(kSettingLastMidiFolder) : CString();
    // The text "error" counts as no folder, just like an empty setting, and both lead to the music
    // folder.
    return folder.IsEmpty() || folder == "error" ? GetStandardFolder(kMusicFolder) : folder;
}

// A free function has no tr() of its own, so the translation context is spelled out here.
QString Translated(const char* text)
{
    return QCoreApplication::translate("CJukeboxDialog", text);
}

void RememberPlaylistFolder(const QString& path)
{
    if (IPropertiesOwner* settings = GetAppPropertiesOwner())
        settings->SetString(kSettingLastMidiFolder, GetFolderPart(CString(path), TRUE));
}

} // namespace

CJukeboxDialog::CJukeboxDialog(CWnd* pParentWnd) : CDialog(IDD, pParentWnd), m_nPause(CJukebox::kDefaultPause)
{
    // The one call in this class that may create the jukebox. The others pass false and cope with
    // a null result.
    if (const CJukebox* jukebox = CJukebox::GetInstance(true))
        m_nPause = jukebox->GetPause();
    RegisterWidgetFactory([this](int) {
        OVQtDialog* pDialog = OVQtCreateDialog<Ui::CJukeboxDialog>(this);
        Ui::CJukeboxDialog* pForm = pDialog->GetFormAs<Ui::CJukeboxDialog>();
        SetControlID(pForm->listWidget, kIdPlaylist, 0);
        SetControlID(pForm->pauseSlider, kIdPause, 0);
        const struct {
            QAbstractButton* button;
            int id;
            void (CJukeboxDialog::*handler)();
        } buttons[] = {
            { pForm->add, kIdAdd, &CJukeboxDialog::Add },
            { pForm->remove, kIdRemove, &CJukeboxDialog::Remove },
            { pForm->moveup, kIdMoveUp, &CJukeboxDialog::MoveUp },
            { pForm->movedown, kIdMoveDown, &CJukeboxDialog::MoveDown },
        };
        for (const auto& button : buttons) {
            SetControlID(button.button, button.id, 0);
            // The handler is copied into the capture because the table is gone once the factory
            // returns. With the dialog as context object, Qt drops the connection when the dialog
            // is destroyed.
            QObject::connect(button.button, &QAbstractButton::clicked, this,
                             [this, h = button.handler] { (this->*h)(); });
        }
        pForm->buttonBox->button(QDialogButtonBox::Ok)->setText(Translated("Play this list"));
        pForm->buttonBox->button(QDialogButtonBox::Cancel)->setText(Translated("Close Jukebox"));
        return pDialog;
    });
}

// Covers a dialog destroyed without OnOK or OnCancel; after either of those, the removal is merely
// asked for again.
CJukeboxDialog::~CJukeboxDialog()
{
    StopListening();
}

void CJukeboxDialog::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, kIdPlaylist, m_list);
    DDX_Control(pDX, IDOK, m_playButton);
    DDX_Control(pDX, kIdPause, m_pauseSlider);
    // The range must be in place before DDX_Slider sets the position, since a slider keeps its
    // position within the range it has at that moment.
    if (!pDX->m_bSaveAndValidate) {
        Fill(-1);
        m_pauseSlider.SetRange(0, kMaximumPause);
    }
    DDX_Slider(pDX, kIdPause, m_nPause);
    DDV_MinMaxInt(pDX, m_nPause, 0, kMaximumPause);
    // Stands after the range check: in MFC a failed check leaves the exchange by an exception, so
    // a pause outside 0 to 5 does not get this far.
    if (pDX->m_bSaveAndValidate) {
        if (CJukebox* jukebox = CJukebox::GetInstance(false))
            jukebox->SetPause(m_nPause);
    }
}

BOOL CJukeboxDialog::OnInitDialog()
{
    // The base class runs the first data exchange, which attaches m_playButton; EnablePlay needs
    // that button and so has to follow.
    const BOOL result = CDialog::OnInitDialog();
    CMidiPlayback::GetInstance().AddListener(this);
    // The list is not to be played over a playback already running.
    EnablePlay();
    return result;
}

void CJukeboxDialog::OnOK()
{
    // Listening ends before the base class closes the dialog, so no playback notification calls
    // EnablePlay on a dialog that is going away.
    StopListening();
    CDialog::OnOK();
}

void CJukeboxDialog::OnCancel()
{
    StopListening();
    CDialog::OnCancel();
}

void CJukeboxDialog::StopListening()
{
    if (CMidiPlayback* playback = CMidiPlayback::GetExisting())
        playback->RemoveListener(this);
}

// The argument is not used: the start and stop notifications both make EnablePlay ask the
// controller for its present state.
void CJukeboxDialog::OnPlaybackStarted(bool)
{
    EnablePlay();
}

void CJukeboxDialog::OnPlaybackStopped()
{
    EnablePlay();
}

// No controller counts as nothing playing, which leaves the button enabled.
void CJukeboxDialog::EnablePlay()
{
    const CMidiPlayback* playback = CMidiPlayback::GetExisting();
    m_playButton.EnableWindow(playback == nullptr || !playback->IsEngineRunning());
}

// ResetContent drops the selection with the rows, so a caller that wants one must pass it in.
// Without a jukebox the box stays empty.
void CJukeboxDialog::Fill(int selection)
{
    m_list.ResetContent();
    if (const CJukebox* jukebox = CJukebox::GetInstance(false)) {
        for (UINT index = 0; index < jukebox->GetPlaylist().size(); ++index)
            m_list.AddString(jukebox->GetFileName(index));
    }
    if (selection != -1)
        m_list.SetCurSel(selection);
}

void CJukeboxDialog::Add()
{
    CJukebox* jukebox = CJukebox::GetInstance(false);
    if (jukebox == nullptr)
        return;
    const QStringList paths =
        OVQtFileDialog::GetOpenFileNames(kPlaylistFilters, kFilterOrvella, PlaylistFolder().ToQString());
    // A cancelled open dialog ends here, with the playlist and the remembered folder unchanged.
    if (paths.isEmpty())
        return;
    RememberPlaylistFolder(paths.front());
    for (const QString& path : paths)
        jukebox->GetPlaylist().push_back(CString(path));
    // New entries go to the end, so the selected row keeps its number. The argument is read before
    // Fill clears the box, and -1 for no selection is passed on as it is.
    Fill(m_list.GetCurSel());
}

void CJukeboxDialog::Remove()
{
    CJukebox* jukebox = CJukebox::GetInstance(false);
    const int selection = m_list.GetCurSel();
    if (jukebox == nullptr || selection < 0)
        return;
    std::vector<CString>& playlist = jukebox->GetPlaylist();
    if (static_cast<size_t>(selection) >= playlist.size())
        return;
    // The first entry with the row's path goes: with a path listed twice,
    // that is the earlier entry whichever of its rows is selected.
    playlist.erase(std::find(playlist.begin(), playlist.end(), playlist[static_cast<size_t>(selection)]));
    // Nothing is selected afterwards, so a second press of Remove does nothing until a row is
    // chosen.
    Fill(-1);
}

void CJukeboxDialog::MoveUp()
{
    MoveSelection(-1);
}

void CJukeboxDialog::MoveDown()
{
    MoveSelection(1);
}

// In a list of three, row 0 with delta 1 swaps entries 0 and 1, while row 2 with delta 1 gives
// target 3 and is refused, as is row 0 with delta -1. Selecting the target row lets repeated
// presses carry the same entry further.
void CJukeboxDialog::MoveSelection(int delta)
{
    CJukebox* jukebox = CJukebox::GetInstance(false);
    const int selection = m_list.GetCurSel();
    if (jukebox == nullptr || selection < 0)
        return;
    std::vector<CString>& playlist = jukebox->GetPlaylist();
    const int target = selection + delta;
    const int count = static_cast<int>(playlist.size());
    if (selection >= count || target < 0 || target >= count)
        return;
    std::swap(playlist[static_cast<size_t>(selection)], playlist[static_cast<size_t>(target)]);
    Fill(target);
}

} // namespace ov
