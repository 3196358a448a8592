#pragma once

// CJukebox: plays a list of files one after the other without showing them.
// Each file opens into a hidden score document (OpenJukeboxDocument) that
// the jukebox owns and deletes; it plays through the document's own play command, and while it
// plays the next file is opened already (preloaded) so that the change is
// quick. When a file's playback ends its document is closed and, after the
// pause between files (window timer 23), the next one starts. A file that
// cannot be opened is skipped.
//
// The jukebox is a program-wide singleton, made by its first user and
// deleted when the program's playback goes. Its listeners (the now-playing
// window) hear of titles and loading as posted task events; its own
// requests and the playback controller's notifications arrive posted as
// well, so every change of state happens between two event-loop turns. A
// posted call holds a weak reference and does nothing once the jukebox is
// gone. GUI thread only.
//
// The implementation is split: Jukebox.cpp (life, playlist, listeners,
// posting) and JukeboxPlay.cpp (opening, playing, pausing, stopping).

#include "MIDI/Playback/JukeboxDocument.h"
#include "MIDI/Playback/MidiPlaybackListener.h"
#include "Mac/MacMFC/Collections/String.h"
#include "Mac/MacMFC/Windows/Wnd.h"

#include <functional>
#include <memory>
#include <vector>

namespace ov {

// Who hears of the jukebox's progress (the now-playing window). The calls
// arrive as posted tasks on the GUI thread, never inside a jukebox call, and
// only while the listener is still registered.
class CJukeboxListener {
public:
    virtual ~CJukeboxListener() = default;

    // The current or the next file changed, or the list ended.
    virtual void OnTitlesChanged() = 0;
    // The jukebox begins to open a file.
    virtual void OnLoadingStarted() = 0;
    // Opening has ended.
    virtual void OnLoadingFinished() = 0;
};

class CJukebox : public CWnd, public CMidiPlaybackListener {
public:
    // The window timer of the pause between files.
    static constexpr UINT_PTR kPauseTimer = 23;
    // The pause between files, in seconds, of a new jukebox.
    static constexpr int kDefaultPause = 2;

    // Does what Stop does, then forgets the playlist and the listeners;
    // posted calls that are still on their way do nothing.
    ~CJukebox() override;

    // The singleton, made on the first call with create set (pause 2 s, an
    // empty playlist, no listeners); null before that when create is false.
    static CJukebox* GetInstance(bool create = true);
    // True when the jukebox exists, has a current document and the playback
    // engine plays.
    static bool IsPlaying();

    // ---- the playlist (full paths in playing order; entries may repeat) ----
    std::vector<CString>& GetPlaylist() { return m_playlist; }
    const std::vector<CString>& GetPlaylist() const { return m_playlist; }
    // The entry's text after its last '/', the whole entry when it has
    // none; empty for an index outside the playlist.
    CString GetFileName(UINT index) const;
    // The playlist index of the current document.
    UINT GetCurrentIndex() const { return m_nCurrentIndex; }
    // The pause between files in seconds (the dialog keeps it within 0..5;
    // a negative value counts as 0).
    int GetPause() const { return m_nPause; }
    void SetPause(int seconds) { m_nPause = seconds; }
    // Whether a file is being opened.
    bool IsLoading() const { return m_bLoading; }

    // ---- listeners ----
    // Appends the listener (null is not added), then posts Start.
    void AddListener(CJukeboxListener* listener);
    // Removes every entry of the listener, then posts Stop.
    void RemoveListener(CJukeboxListener* listener);
    // Posts TogglePause; true when the jukebox was running at the call (not
    // waiting between files and not paused by the user).
    bool RequestTogglePause();

    // ---- playing (JukeboxPlay.cpp) ----
    // From the first file of the playlist; nothing while a document is
    // current. A wait and a preloaded file left from an earlier run go
    // first. A list of which no file opens ends at once, idle.
    void Start();
    // Pauses the current file; the next call resumes it. During the wait
    // between files it ends the wait and starts the next file.
    void TogglePause();
    // Ends the wait and closes and deletes every document of the jukebox:
    // idle.
    void Stop();

    // The document now playing and the one opened for the next file (both
    // owned by the jukebox), or null.
    IJukeboxDocument* GetCurrentDocument() const { return m_pCurrent.get(); }
    IJukeboxDocument* GetPreloadedDocument() const { return m_pPreloaded.get(); }
    // Whether the jukebox waits between files or was paused by the user.
    bool IsWaiting() const { return m_pPauseFlag != nullptr && *m_pPauseFlag != 0; }

    // ---- the playback controller's notifications ----
    void OnPlaybackStarted(bool started) override;
    void OnPlaybackStopped() override;
    // Timer 23: the wait between files has ended.
    void OnTimer(UINT_PTR nIDEvent) override;

private:
    // A notification of the listeners and a call on the jukebox.
    using Notification = void (CJukeboxListener::*)();
    using Operation = std::function<void(CJukebox&)>;

    // Documents close through their close command before they go.
    struct SDocumentCloser {
        void operator()(IJukeboxDocument* document) const;
    };
    using DocumentPtr = std::unique_ptr<IJukeboxDocument, SDocumentCloser>;

    CJukebox();

    // Every listener in order hears the notification later, as a posted
    // task.
    void NotifyListeners(Notification notification);
    // Posts the call, which runs later on the jukebox if it still exists.
    void PostCall(Operation operation);
    // Runs the call now, or, while a file is being opened (a failing open's
    // message box runs the event loop), posts it when the opening has ended.
    void RunWhenLoaded(Operation operation);

    // Opens the files from the next index on until one opens; the document
    // or null when the list is used up. Loading is set meanwhile.
    DocumentPtr LoadNext();
    // Opens one file quietly into a new hidden document; null on failure.
    static DocumentPtr OpenHidden(const CString& path);
    // The preloaded document becomes current and plays, after the pause
    // between files; at the end of the list the jukebox stops itself.
    void PlayNext();
    // Registers with the playback controller (once) or unregisters.
    void ListenToPlayback(bool listen);
    void KillPauseTimer();

    std::vector<CString> m_playlist;
    UINT m_nCurrentIndex = 0;
    UINT m_nNextIndex = 0;
    DocumentPtr m_pCurrent;
    DocumentPtr m_pPreloaded;
    // Not owned.
    std::vector<CJukeboxListener*> m_listeners;
    bool m_bLoading = false;
    // The calls that arrived while a file was being opened.
    std::vector<Operation> m_deferred;
    int m_nPause = kDefaultPause;
    // None: running. 1: waiting (between files, or paused by the user). 0:
    // the wait between files has ended.
    std::unique_ptr<BYTE> m_pPauseFlag;
    // The strong reference (which deletes nothing) lives as long as the
    // jukebox; posted calls hold the weak one.
    std::shared_ptr<CJukebox> m_self;
    std::weak_ptr<CJukebox> m_weakSelf;
};

} // namespace ov
