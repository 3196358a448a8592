// CJukebox: opening the files, playing them one after the other, the pause
// between files, pausing and stopping.

#include "MIDI/Playback/Jukebox.h"

#include "MIDI/Playback/MidiPlayback.h"

namespace ov {

CJukebox::DocumentPtr CJukebox::OpenHidden(const CString& path)
{
    return DocumentPtr(OpenJukeboxDocument(path));
}

// On return m_nNextIndex stands on the file that opened, or is not below the playlist's size when
// none did. With three files and the index at 1, a failure at 1 and a success at 2 leave it at 2.
CJukebox::DocumentPtr CJukebox::LoadNext()
{
    m_bLoading = true;
    DocumentPtr document;
    while (m_nNextIndex < m_playlist.size()) {
        document = OpenHidden(m_playlist[m_nNextIndex]);
        if (document != nullptr)
            break;
        ++m_nNextIndex;
    }
    m_bLoading = false;
    // Posted and not run here, so the caller has stored the returned document before these calls
    // see the jukebox.
    std::vector<Operation> deferred;
    deferred.swap(m_deferred);
    for (Operation& operation : deferred)
        PostCall(std::move(operation));
    return document;
}

void CJukebox::ListenToPlayback(bool listen)
{
    // Unregistering looks only for an existing controller, so stopping does not create one.
    CMidiPlayback* playback = listen ? &CMidiPlayback::GetInstance() : CMidiPlayback::GetExisting();
    if (playback == nullptr)
        return;
    // The controller tells a listener as often as it is listed.
    playback->RemoveListener(this);
    if (listen)
        playback->AddListener(this);
}

void CJukebox::Start()
{
    if (m_pCurrent != nullptr)
        return;
    ListenToPlayback(true);
    // A wait and a preloaded file left from an earlier run must not cut
    // this one short or play out of turn.
    KillPauseTimer();
    m_pPauseFlag.reset();
    m_pPreloaded.reset();
    m_nCurrentIndex = m_nNextIndex = 0;
    NotifyListeners(&CJukeboxListener::OnLoadingStarted);
    m_pCurrent = LoadNext();
    m_nCurrentIndex = m_nNextIndex;
    NotifyListeners(&CJukeboxListener::OnLoadingFinished);
    if (m_pCurrent != nullptr) {
        m_pCurrent->OnPlay();
        return;
    }
    Stop();
    NotifyListeners(&CJukeboxListener::OnTitlesChanged);
}

void CJukebox::OnPlaybackStarted(bool started)
{
    if (m_bLoading) {
        RunWhenLoaded([started](CJukebox& jukebox) { jukebox.OnPlaybackStarted(started); });
        return;
    }
    if (!started) {
        OnPlaybackStopped();
        return;
    }
    NotifyListeners(&CJukeboxListener::OnTitlesChanged);
    // A further start report for the same file must not move the index on or open another
    // document.
    if (m_pPreloaded != nullptr)
        return;
    ++m_nNextIndex;
    m_pPreloaded = LoadNext();
    NotifyListeners(&CJukeboxListener::OnLoadingFinished);
    if (m_pPreloaded != nullptr && m_pCurrent == nullptr)
        PlayNext();
}

void CJukebox::OnPlaybackStopped()
{
    if (m_bLoading) {
        RunWhenLoaded([](CJukebox& jukebox) { jukebox.OnPlaybackStopped(); });
        return;
    }
    // Paused by the user: the document stays for the resume.
    if (m_pPauseFlag != nullptr && *m_pPauseFlag == 1)
        return;
    // Released first, as PlayNext does nothing while a document is current.
    m_pCurrent.reset();
    PlayNext();
}

void CJukebox::PlayNext()
{
    if (m_pCurrent != nullptr)
        return;
    // The wait takes two passes. With a pause of 2 the first call sets the flag to 1 and a timer
    // of 2000 ms; OnTimer sets it to 0 and calls again, and that pass goes on to the next file. A
    // pause of 0 or less goes straight on.
    if (m_nPause > 0) {
        if (m_pPauseFlag == nullptr) {
            m_pPauseFlag = std::make_unique<BYTE>(1);
            SetTimer(kPauseTimer, static_cast<UINT>(m_nPause) * 1000);
            return;
        }
        if (*m_pPauseFlag == 1)
            return;
    }
    m_pPauseFlag.reset();
    // The move leaves m_pPreloaded null, which lets OnPlaybackStarted open the file after this
    // one.
    m_pCurrent = std::move(m_pPreloaded);
    m_nCurrentIndex = m_nNextIndex;
    if (m_pCurrent != nullptr) {
        m_pCurrent->OnPlay();
        return;
    }
    Stop();
    NotifyListeners(&CJukeboxListener::OnTitlesChanged);
}

void CJukebox::TogglePause()
{
    if (m_pPauseFlag == nullptr) {
        // This pause sets no timer, so it lasts until the next toggle or a Stop.
        m_pPauseFlag = std::make_unique<BYTE>(1);
    } else if (m_pCurrent == nullptr) {
        // The wait between files: resuming ends it at once.
        KillPauseTimer();
        *m_pPauseFlag = 0;
        PlayNext();
        return;
    } else {
        m_pPauseFlag.reset();
        KillPauseTimer();
    }
    if (m_pCurrent != nullptr)
        m_pCurrent->OnPlayPause();
}

void CJukebox::Stop()
{
    KillPauseTimer();
    m_pPauseFlag.reset();
    // Off the controller's list before OnStop, so that this stop is not taken for the file's own
    // end, which would lead on to PlayNext.
    ListenToPlayback(false);
    m_pPreloaded.reset();
    if (m_pCurrent == nullptr)
        return;
    const CMidiPlayback* playback = CMidiPlayback::GetExisting();
    if (playback != nullptr && playback->IsEngineRunning())
        m_pCurrent->OnStop();
    m_pCurrent.reset();
}

} // namespace ov
