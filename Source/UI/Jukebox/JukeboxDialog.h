#pragma once

// CJukeboxDialog: "Jukebox" (template 364), the modal editor of the
// jukebox's playlist and of the pause between files. Playlist edits act on
// the jukebox at once; the pause is stored when the dialog ends with "Play
// this list" (OK, result 1), which stays disabled while anything plays.
// GUI thread only.

#include "MIDI/Playback/MidiPlaybackListener.h"
#include "Mac/MacMFC/Controls/Button.h"
#include "Mac/MacMFC/Controls/ListBox.h"
#include "Mac/MacMFC/Controls/SliderCtrl.h"
#include "Mac/MacMFC/Dialogs/Dialog.h"

namespace ov {

class CJukebox;

class CJukeboxDialog : public CDialog, public CMidiPlaybackListener {
public:
    enum { IDD = 364 };
    static constexpr int kIdAdd = 2012;
    static constexpr int kIdPlaylist = 2039;
    static constexpr int kIdMoveUp = 2017;
    static constexpr int kIdMoveDown = 2018;
    static constexpr int kIdRemove = 3;
    static constexpr int kIdPause = 2174;
    static constexpr int kMaximumPause = 5;

    // Makes the jukebox when it is missing and starts from its pause (2 s
    // when there is no jukebox to be had).
    explicit CJukeboxDialog(CWnd* pParentWnd = nullptr);
    // Stops listening to the playback controller.
    ~CJukeboxDialog() override;

    // Starts listening to the playback controller.
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;

    // "Play this list" is enabled only while the controller plays nothing.
    void OnPlaybackStarted(bool started) override;
    void OnPlaybackStopped() override;

    // Appends the files chosen in the open dialog to the playlist.
    void Add();
    // Removes the first entry whose path is that of the selected row.
    void Remove();
    // Swap the selected row with its neighbour; nothing at the list's ends.
    void MoveUp();
    void MoveDown();

    // The playlist's file names, the row selected unless it is -1.
    void Fill(int selection);

    int GetPause() const { return m_nPause; }

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    // Swaps the selected row with the one delta rows away when both exist.
    void MoveSelection(int delta);
    void StopListening();
    void EnablePlay();

    CListBox m_list;
    CButton m_playButton;
    CSliderCtrl m_pauseSlider;
    int m_nPause;
};

} // namespace ov
