// CJukebox: life, the playlist, the listeners and the posted calls.

#include "MIDI/Playback/Jukebox.h"

#include "MIDI/Playback/MidiPlayback.h"
#include "Mac/MacMFC/App/KitServices.h"
#include "Mac/MacMFC/Collections/PathParts.h"

#include <algorithm>
#include <utility>

namespace ov {

namespace {

CJukebox*& TheJukebox()
{
    static CJukebox* instance = nullptr;
    return instance;
}

} // namespace

void CJukebox::SDocumentCloser::operator()(IJukeboxDocument* document) const
{
    // The document's auto-delete flag is off: its close leaves the deleting
    // to the jukebox.
    document->OnCloseDocument();
    delete document;
}

// The empty deleter keeps m_self from deleting an object it does not own; m_self is declared
// before m_weakSelf, so it is set when the weak pointer is taken from it.
CJukebox::CJukebox()
    : m_self(this, [](CJukebox*) {})
    , m_weakSelf(m_self)
{
}

CJukebox::~CJukebox()
{
    // Calls still on their way find nothing from here on.
    m_self.reset();
    // Called directly, as a posted call would no longer find the jukebox; it also takes this
    // object off the playback controller's list before the memory goes.
    Stop();
    m_deferred.clear();
    m_playlist.clear();
    m_listeners.clear();
    if (TheJukebox() == this)
        TheJukebox() = nullptr;
}

CJukebox* CJukebox::GetInstance(bool create)
{
    if (TheJukebox() == nullptr && create)
        TheJukebox() = new CJukebox();
    return TheJukebox();
}

bool CJukebox::IsPlaying()
{
    // Both lookups take only what exists, so asking creates neither the jukebox nor the playback.
    const CJukebox* jukebox = TheJukebox();
    const CMidiPlayback* playback = CMidiPlayback::GetExisting();
    return jukebox != nullptr && jukebox->m_pCurrent != nullptr && playback != nullptr
        && playback->IsEngineRunning();
}

CString CJukebox::GetFileName(UINT index) const
{
    if (index >= m_playlist.size())
        return CString();
    return GetFileNamePart(m_playlist[index]);
}

void CJukebox::AddListener(CJukeboxListener* listener)
{
    if (listener != nullptr)
        m_listeners.push_back(listener);
    // Start returns at once while a document is current, so a further listener does not restart
    // the list.
    PostCall(&CJukebox::Start);
}

void CJukebox::RemoveListener(CJukeboxListener* listener)
{
    m_listeners.erase(std::remove(m_listeners.begin(), m_listeners.end(), listener), m_listeners.end());
    PostCall(&CJukebox::Stop);
}

bool CJukebox::RequestTogglePause()
{
    // Read before the toggle is posted, so the answer is the state being left; a flag of 0 counts
    // as running.
    const bool running = m_pPauseFlag == nullptr || *m_pPauseFlag == 0;
    PostCall(&CJukebox::TogglePause);
    return running;
}

void CJukebox::NotifyListeners(Notification notification)
{
    for (CJukeboxListener* listener : m_listeners) {
        AfxPostTask([weak = m_weakSelf, listener, notification] {
            // A listener that left meanwhile may be gone.
            const std::shared_ptr<CJukebox> jukebox = weak.lock();
            if (jukebox != nullptr
                && std::find(jukebox->m_listeners.begin(), jukebox->m_listeners.end(), listener)
                       != jukebox->m_listeners.end())
                (listener->*notification)();
        });
    }
}

void CJukebox::PostCall(Operation operation)
{
    AfxPostTask([weak = m_weakSelf, operation = std::move(operation)] {
        if (const std::shared_ptr<CJukebox> jukebox = weak.lock())
            jukebox->RunWhenLoaded(operation);
    });
}

void CJukebox::RunWhenLoaded(Operation operation)
{
    if (m_bLoading) {
        // LoadNext posts these again in order of arrival, and each passes this check anew in case
        // another file is being opened by then.
        m_deferred.push_back(std::move(operation));
        return;
    }
    operation(*this);
}

void CJukebox::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent != kPauseTimer) {
        CWnd::OnTimer(nIDEvent);
        return;
    }
    if (m_bLoading) {
        RunWhenLoaded([nIDEvent](CJukebox& jukebox) { jukebox.OnTimer(nIDEvent); });
        return;
    }
    KillPauseTimer();
    // Set to 0 and not cleared, because PlayNext takes a null flag as a wait not yet begun and
    // would start the timer again.
    if (m_pPauseFlag != nullptr)
        *m_pPauseFlag = 0;
    PlayNext();
}

void CJukebox::KillPauseTimer()
{
    KillTimer(kPauseTimer);
}

} // namespace ov
