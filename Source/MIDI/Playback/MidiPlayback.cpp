/*
 * Runs the Timer16 engine for one current transport and brings the engine's notifications back to
 * it. A start goes from Play through the transport's own preparation to StartEngine, which hands
 * the engine the player's buffer, this window's handle and the mask of enabled devices.
 * Notifications arrive through the receiver calls or as window messages, which PreTranslateMessage
 * unpacks for the same handlers. The starts, stops and seeks depend on m_bPlaying, which
 * SetPlaying also copies to the shared play state. To stop, the engine is halted first and then
 * the transport's play is ended.
 */
#include "MIDI/Playback/MidiPlayback.h"

#include "MIDI/Events/MidiNote.h"
#include "MIDI/Events/MidiTrackEvent.h"
#include "MIDI/Model/Midi.h"
#include "MIDI/Model/MidiSystem.h"
#include "MIDI/Playback/MidiPlaybackListener.h"
#include "MIDI/Playback/MidiPlayer.h"
#include "MIDI/Playback/MidiPortSetup.h"
#include "MIDI/Playback/MidiTransport.h"
#include "MIDI/Playback/SharedPlayState.h"
#include "MIDI/Timer/Timer16Facade.h"
#include "Mac/MacMFC/App/AfxState.h"
#include "QtKit/TaskEvent.h"

#include <QtWidgets/QWidget>

#include <algorithm>
#include <cstdlib>

namespace ov {

namespace {

CMidiPlayback*& Instance()
{
    static CMidiPlayback* instance = nullptr;
    return instance;
}

} // namespace

CMidiPlayback::CMidiPlayback()
{
    Create(nullptr, "MidiPlaybackWnd", 0, CRect(0, 0, 0, 0), AfxGetMainWnd(), kControlId);
    Instance() = this;
    GetMidiModelPlayback() = this;
    SetTimer16Receiver(this);
}

CMidiPlayback::~CMidiPlayback()
{
    // The engine was given this window's handle and the player's buffer, so it has to stop before
    // the transports are torn down below.
    if (m_bPlaying) {
        StopEngine();
        if (m_pTransport != nullptr)
            m_pTransport->EndPlay();
    }
    StopPreview(m_pPreviewEvent);
    m_pPreviewEvent = nullptr;
    SetTimer16Receiver(nullptr);
    if (GetMidiModelPlayback() == this)
        GetMidiModelPlayback() = nullptr;
    if (Instance() == this)
        Instance() = nullptr;
    // A detached transport has left m_transports and needs its own delete; one with a model is
    // still owned by the map and goes with clear().
    DeleteIfDetached(m_pTransport);
    m_pTransport = nullptr;
    m_transports.clear();
}

CMidiPlayback* CMidiPlayback::GetExisting()
{
    return Instance();
}

CMidiPlayback& CMidiPlayback::GetInstance()
{
    // The result of new is dropped because the constructor stores itself in Instance(), which the
    // return below relies on.
    if (Instance() == nullptr)
        new CMidiPlayback();
    return *Instance();
}

BOOL CMidiPlayback::CreateWidget(QWidget* pParentWidget, const CRect& rect, DWORD, LPCSTR, UINT)
{
    if (pParentWidget == nullptr)
        return FALSE;
    auto* widget = new QWidget(pParentWidget);
    widget->setGeometry(rect.ToQRect());
    SetOuterWidget(widget);
    return TRUE;
}

bool CMidiPlayback::InitializePlayback()
{
    return InitPlayback16(GetSafeHwnd());
}

// A null model marks a transport that DetachTransport released from the map. Deleting one that
// still has its model would free it twice.
void CMidiPlayback::DeleteIfDetached(CMidiTransport* transport)
{
    if (transport != nullptr && transport->GetModel() == nullptr)
        delete transport;
}

void CMidiPlayback::SetTransport(CMidiTransport* transport)
{
    if (m_bPlaying) {
        StopEngine();
        if (m_pTransport != nullptr)
            m_pTransport->EndPlay();
    }
    // Setting the same transport again must not delete it, since it is stored and activated just
    // below.
    if (m_pTransport != transport)
        DeleteIfDetached(m_pTransport);
    m_pTransport = transport;
    if (m_pTransport != nullptr)
        m_pTransport->Activate();
}

CMidi* CMidiPlayback::GetPlayingMidi() const
{
    return m_pTransport != nullptr ? m_pTransport->GetModel() : nullptr;
}

void CMidiPlayback::SetPlaying(bool playing)
{
    m_bPlaying = playing;
    GetSharedPlayState().playing = playing;
}

void CMidiPlayback::Play()
{
    if (m_pTransport == nullptr || m_pTransport->GetPlayer() == nullptr)
        return;
    StopPreview(m_pPreviewEvent);
    m_pPreviewEvent = nullptr;
    // The flag goes up before PrepareStart so that a start which runs out at once can clear it,
    // which the next test looks for.
    SetPlaying(true);
    m_pTransport->PrepareStart();
    // The start may have run out at once and ended play already.
    if (!m_bPlaying || m_pTransport == nullptr)
        return;
    // The engine starts one tick before the play position, but not below 0: position 480 gives
    // 479, position 0 gives 0.
    const LONG start = std::max(m_pTransport->GetPlayPosition() - 1, 0);
    const bool started = m_pTransport->IsScrubMode() ? StartScrubTimer(start) : StartTimer(start);
    // The failed start has already stopped the engine, so just the transport is left to wind back.
    if (!started && m_pTransport != nullptr) {
        m_pTransport->EndPlay();
        m_pTransport->Reset();
    }
}

void CMidiPlayback::Stop()
{
    if (!m_bPlaying)
        return;
    StopEngine();
    if (m_pTransport != nullptr)
        m_pTransport->EndPlay();
}

// Needs a current transport with a player, as Play has checked; both are used here without a test.
// The flag ends up matching the engine's result, where 0 means failure.
bool CMidiPlayback::StartEngine(LONG start, bool scrub)
{
    CMidiPortSetup& setup = CMidiPortSetup::GetInstance();
    const DWORD mask = setup.GetEnabledMask();
    EnableSound16(mask);
    for (const CMidiPortInfo& port : setup.GetPorts())
        port.SendDeviceVolumes();
    const CMidi* model = m_pTransport->GetModel();
    const CMidiSystem* system = m_pTransport->GetCurrentSystem();
    // A model without any system has nothing to time the engine by.
    if (model == nullptr || system == nullptr) {
        SetPlaying(false);
        return false;
    }
    // Length and beat go to the engine in milliseconds, while start stays in ticks.
    const auto length = static_cast<DWORD>(model->TicksToMilliseconds(system->GetLength()));
    const auto beat = static_cast<DWORD>(model->TicksToMilliseconds(system->GetBeatTicks()));
    const HCIRCBUF16 buffer = m_pTransport->GetPlayer()->GetBuffer();
    const int result = scrub ? SetTimerData16(1, length, beat, -1, start, GetSafeHwnd(), buffer, 0, mask)
                             : StartTimer16(1, length, beat, -1, start, GetSafeHwnd(), buffer, 0, mask);
    SetPlaying(result != 0);
    return m_bPlaying;
}

// Listeners hear of a failed start too: first the start with false, then the stop that StopEngine
// posts.
bool CMidiPlayback::StartTimer(LONG start)
{
    const bool started = StartEngine(start, false);
    TellStarted(started);
    if (!started)
        StopEngine();
    return started;
}

bool CMidiPlayback::StartScrubTimer(LONG start)
{
    const bool started = StartEngine(start, true);
    if (!started)
        StopEngine();
    return started;
}

// The timer stops before the notes are silenced, so that it cannot strike another one afterwards.
// There is no test of m_bPlaying, because failed starts clean up through here with the flag
// already false.
void CMidiPlayback::StopEngine()
{
    StopTimer16();
    AllNotesOff16();
    SetPlaying(false);
    TellStopped();
}

void CMidiPlayback::TellStarted(bool started)
{
    // By the time a task runs, the controller or the listener may be gone. Both are looked up
    // again, and the pointer is merely compared until it is found in the list.
    for (CMidiPlaybackListener* listener : m_listeners)
        PostTask([listener, started] {
            CMidiPlayback* playback = GetExisting();
            if (playback != nullptr && std::count(playback->m_listeners.begin(), playback->m_listeners.end(), listener))
                listener->OnPlaybackStarted(started);
        });
}

void CMidiPlayback::TellStopped()
{
    for (CMidiPlaybackListener* listener : m_listeners)
        PostTask([listener] {
            CMidiPlayback* playback = GetExisting();
            if (playback != nullptr && std::count(playback->m_listeners.begin(), playback->m_listeners.end(), listener))
                listener->OnPlaybackStopped();
        });
}

void CMidiPlayback::GoToTime(LONG tick)
{
    if (m_bPlaying && m_pTransport != nullptr && m_pTransport->GetPlayer() != nullptr)
        GoToTime16(tick, GetSafeHwnd(), m_pTransport->GetPlayer()->GetBuffer(), 0);
}

void CMidiPlayback::AddListener(CMidiPlaybackListener* listener)
{
    m_listeners.push_back(listener);
}

// Removes every entry of the listener. AddListener does not check for duplicates, so one added
// twice is called twice until this call.
void CMidiPlayback::RemoveListener(CMidiPlaybackListener* listener)
{
    m_listeners.erase(std::remove(m_listeners.begin(), m_listeners.end(), listener), m_listeners.end());
}

void CMidiPlayback::SendToEnabledDevices(DWORD message)
{
    MidiMessage16(message, CMidiPortSetup::GetInstance().GetEnabledMask());
}

// Message indexes count from 1, and negative ones from the end. With three messages, step 1 and
// first 2 send 2 and 3; step -1 and first 0 send -1, -2 and -3.
void CMidiPlayback::SendEventMessages(const CMidiTrackEvent& event, int step, int first, int count)
{
    if (count <= 0)
        count = event.GetMessageCount();
    const int start = first != 0 ? first : step;
    if (step == 0 || count < std::abs(start))
        return;
    const DWORD mask = CMidiPortSetup::GetInstance().GetEnabledMask();
    int index = start;
    for (int sent = 0; sent < count - std::abs(start) + 1; ++sent, index += step)
        MidiMessage16(event.GetMessage(index), mask);
}

bool CMidiPlayback::StartEcho()
{
    return StartEcho16(0, CMidiPortSetup::GetInstance().GetEnabledMask()) == 1;
}

bool CMidiPlayback::StopEcho()
{
    return StopEcho16() == 1;
}

void CMidiPlayback::OnPeriod(LONG ticks)
{
    if (m_pTransport != nullptr)
        m_pTransport->OnPeriod(ticks);
}

void CMidiPlayback::OnTakenEvent(const TTakenEvent16& entry)
{
    if (m_pTransport != nullptr)
        m_pTransport->OnTakenEvent(entry.time, entry.record);
}

// With no transport to ask for more events, a running engine is simply stopped.
void CMidiPlayback::OnBufferEmpty()
{
    if (m_pTransport != nullptr)
        m_pTransport->OnBufferEmpty();
    else if (m_bPlaying)
        StopEngine();
}

void CMidiPlayback::OnInputEvent()
{
    if (m_pTransport != nullptr)
        m_pTransport->OnInputEvent();
}

BOOL CMidiPlayback::PreTranslateMessage(MSG* pMsg)
{
    if (pMsg == nullptr)
        return FALSE;
    switch (pMsg->message) {
    case WM_PERIOD:
        OnPeriod(static_cast<LONG>(pMsg->lParam));
        return TRUE;
    case WM_TAKENEVENT:
        // The record is a number cast to a pointer, not an address; the player gives its sent
        // records such keys.
        OnTakenEvent(TTakenEvent16{ static_cast<LONG>(pMsg->wParam), 0, reinterpret_cast<void*>(pMsg->lParam) });
        return TRUE;
    case WM_BUFFEREMPTY:
        OnBufferEmpty();
        return TRUE;
    case WM_INPUTEVENT:
        OnInputEvent();
        return TRUE;
    case kIgnoredNotification:
        return TRUE;
    default:
        return FALSE;
    }
}

void CMidiPlayback::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent != kPreviewTimer) {
        CWnd::OnTimer(nIDEvent);
        return;
    }
    // StopPreview also kills the timer, so the preview timer fires once per note.
    StopPreview(m_pPreviewEvent);
    m_pPreviewEvent = nullptr;
}

} // namespace ov
