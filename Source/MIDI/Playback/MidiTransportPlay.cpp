// CMidiTransport: starting and ending play, and the engine's notifications
// as the controller hands them on.

#include "MIDI/Playback/MidiTransport.h"

#include "MIDI/MetaEvents/MidiTempo.h"
#include "MIDI/MidiDocument.h"
#include "MIDI/Model/Midi.h"
#include "MIDI/Model/MidiPart.h"
#include "MIDI/Model/MidiSystem.h"
#include "MIDI/Playback/MidiPlayback.h"
#include "MIDI/Playback/MidiPlayer.h"
#include "MIDI/Playback/MidiPortSetup.h"
#include "MIDI/Playback/PlayTimeHint.h"
#include "MIDI/Playback/SharedPlayState.h"
#include "MIDI/Timer/Timer16Facade.h"
#include "Mac/MacMFC/Document/Document.h"
#include "Mac/MacMFC/Input/CommandActions.h"
#include "QtKit/Console/OVMiniConsole.h"

namespace ov {

namespace {

// SendSetupMessages shifts the first two codes into the top byte of their messages.
constexpr DWORD kEngineResetCode = 152;
constexpr DWORD kDivisionCode = 136;
constexpr DWORD kTranspositionCode = 130;

// Whether the part still holds the system (edits may have removed it).
bool HoldsSystem(const CMidiPart& part, const CMidiSystem* system)
{
    // Only addresses are compared and the given system is never read, so a pointer to a system
    // that has been deleted can be tested. Null matches nothing.
    for (const CMidiSystem* own = part.GetFirstSystem(); own != nullptr; own = own->GetNext()) {
        if (own == system)
            return true;
    }
    return false;
}

} // namespace

// Needs a model; ResendSetup and Activate test for one first. The reset goes out ahead of the
// division, tempo and transposition. A master transposition of -3 is sent as 0xFFD.
void CMidiTransport::SendSetupMessages()
{
    SendMidiMessage(kEngineResetCode << 24, 0);
    // The division sits from bit 10 up, below the code in the top byte: 480 becomes 491520. It
    // must stay under 16384 to leave the code's bits alone.
    CMidiPlayback::SendToEnabledDevices(kDivisionCode << 24 | static_cast<DWORD>(m_pModel->GetDivision()) << 10);
    if (!m_bUserTempo)
        TakeTempoAtPosition();
    SendTempo();
    // All devices and channels (0xFFF) with the transposition as a 12-bit
    // two's complement.
    SendMidiMessage(PackTableCode(kTranspositionCode, static_cast<DWORD>(-1),
                                  static_cast<DWORD>(m_pModel->GetMasterTransposition()) & 0xFFF),
                    0);
}

// The model's instruments are released before they are registered, so Activate can run again for
// the same model. EndPlay makes the closing release.
void CMidiTransport::Activate()
{
    if (m_pModel == nullptr)
        return;
    SendSetupMessages();
    CMidiPortSetup& setup = CMidiPortSetup::GetInstance();
    setup.ReleaseModelInstruments(*m_pModel);
    setup.RegisterModelInstruments(*m_pModel);
}

// Setup goes to the engine before the player is created and started, and the views hear of the
// start only after that. Play without a model still gets a player, but no setup messages.
void CMidiTransport::PrepareStart()
{
    if (m_pModel != nullptr)
        Activate();
    m_bAtStart = false;
    m_bLoop = m_pModel != nullptr && m_pModel->IsLooping();
    // OnPeriod and OnTakenEvent add this offset to the engine's time, so a new start counts from
    // the engine's own zero.
    m_offset = 0;
    SetPlayPosition(m_playPosition, true);
    CreatePlayer().Start();
    if (CDocument* document = GetDocument())
        document->UpdateAllViews(nullptr, kHintPlaybackStarts, nullptr);
    NotifyPositionReset();
}

// The player is reset even when the model has gone; the instruments, views and command states are
// looked after only while there is one.
void CMidiTransport::EndPlay()
{
    if (m_pPlayer != nullptr)
        m_pPlayer->Reset();
    if (m_pModel == nullptr)
        return;
    CMidiPortSetup::GetInstance().ReleaseModelInstruments(*m_pModel);
    SendPlayTimeHint(false, true);
    NotifyPositionReset();
    if (ICommandActions* actions = AfxGetCommandActions())
        actions->UpdateAllActions();
}

// The hint lives on this stack frame, so a view must not keep its address. Without toAllViews the
// model is dereferenced, which is why callers check it first. A transport without a player reports
// forward play.
void CMidiTransport::SendPlayTimeHint(bool playing, bool toAllViews) const
{
    CPlayTimeHint hint(m_pModel, m_partPositions, m_playPosition, playing, m_bScrub,
                       m_pPlayer == nullptr || m_pPlayer->IsForward());
    if (toAllViews) {
        if (CDocument* document = GetDocument())
            document->UpdateAllViews(nullptr, kHintPlayTime, &hint);
    } else if (IMidiDocument* document = m_pModel->GetDocument()) {
        document->UpdateMidiViews(nullptr, kHintPlayTime, &hint);
    }
}

void CMidiTransport::TakeTempoAtPosition()
{
    if (m_pModel == nullptr)
        return;
    // The last tempo event at or before the position.
    const CMidiTrackEvent* event = m_pModel->GetTempoEventAt(static_cast<LONG>(m_position) + 1);
    const auto* tempo = dynamic_cast<const CMidiTempo*>(event);
    // A missing event, or one that is not a CMidiTempo, falls back to the model's own tempo event
    // and then to kDefaultTempo.
    if (tempo == nullptr)
        tempo = m_pModel->GetTempoEvent();
    m_pTempo->SetTempo(tempo != nullptr ? tempo->GetTempo() : CMidi::kDefaultTempo);
    // Cleared before SendTempo, so that the tempo goes out with the play position as its time and
    // not with -1.
    m_bUserTempo = false;
    if (IsPlaying())
        SendTempo();
}

// Stores the value and tells the console, but sends nothing to the engine and leaves m_bUserTempo
// as it was.
void CMidiTransport::TakeTempoValue(int tempo)
{
    m_pTempo->SetTempo(tempo);
    NotifyMidiConsole(kConsoleTempoHint);
}

void CMidiTransport::SendTempo()
{
    // A user tempo carries the time -1 in place of a tick. Any other tempo carries the play
    // position, with a negative one raised to 0.
    const DWORD time = m_bUserTempo ? static_cast<DWORD>(-1) : static_cast<DWORD>(std::max(m_playPosition, 0));
    MidiMessage16(m_pTempo->GetMessage(1), time);
    NotifyMidiConsole(kConsoleTempoHint);
}

// Turns the engine's time into the performance position and moves the parts along with it. The
// pending mark is cleared even when play has ended, provided there is a player.
void CMidiTransport::OnPeriod(LONG time)
{
    if (IsPlaying()) {
        const int now = static_cast<int>(time) + m_offset;
        if (m_bScrub) {
            // Scrubbing puts the running parts on the same tick. A part at -2 has ended and stays
            // so.
            for (int& position : m_partPositions) {
                if (position >= -1)
                    position = now;
            }
            m_position = now;
        } else {
            // Parts move by the distance covered, so each keeps its own model tick: going from 960
            // to 1000 takes a part at 480 to 520.
            const int step = now - m_playPosition;
            for (int& position : m_partPositions) {
                if (position >= -1)
                    position += step;
            }
            m_position += step;
        }
        m_playPosition = now;
        GetSharedPlayState().playPosition = m_playPosition;
        UpdatePosition(m_position);
    }
    if (m_pPlayer != nullptr)
        SetPending_WM_PERIOD16(m_pPlayer->GetBuffer(), 0);
}

// Takes a model tick, finds its system again, marks the parts that have ended and tells the
// console and the MIDI views. Going past the range end also stops play, so a caller must expect
// the transport to be reset on return.
void CMidiTransport::UpdatePosition(int modelTick)
{
    if (m_pModel == nullptr)
        return;
    m_position = modelTick;
    m_extraSystems = 0;
    if (const CMidiPart* first = m_pModel->GetPartCount() > 0 ? m_pModel->GetPart(0) : nullptr) {
        // Edits may have removed the remembered system, so it serves as the search's starting
        // point only if the part still holds it.
        CMidiSystem* hint = HoldsSystem(*first, m_pCurrentSystem) ? m_pCurrentSystem : nullptr;
        if (CMidiSystem* system = first->FindSystemNear(hint, modelTick, false)) {
            m_pCurrentSystem = system;
            const LONG start = system->GetStartTick();
            const LONG length = system->GetLength();
            // For a last system at 3840, 1920 long, tick 5760 still counts as inside, while 6000
            // gives 240 / 1920 + 1 = 1 extra system. The test for a positive length also guards
            // the division.
            if (system == first->GetLastSystem() && length > 0 && start + length < modelTick)
                m_extraSystems = static_cast<int>((modelTick - start - length) / length + 1);
        }
    }
    if (!m_bScrub) {
        for (std::size_t index = 0; index < m_partEnds.size() && index < m_partPositions.size(); ++index) {
            // The ends are compared with the performance position, not with modelTick. A negative
            // end never closes its part, and -2 keeps OnPeriod from moving it again.
            if (m_partEnds[index] >= 0 && m_partEnds[index] < m_playPosition)
                m_partPositions[index] = -2;
        }
    }
    COVMiniConsole::OnTransportPosition(m_pModel);
    NotifyMidiConsolePosition();
    SendPlayTimeHint(true, false);
    // The range end itself still plays; only a later tick stops. A negative m_rangeEnd means no
    // limit.
    if (m_rangeEnd >= 0 && modelTick > m_rangeEnd) {
        m_bAtStart = true;
        if (CMidiPlayback* playback = CMidiPlayback::GetExisting())
            playback->Stop();
        Reset();
    }
}

void CMidiTransport::OnTakenEvent(LONG time, void* record)
{
    // An event that cannot be used still has its pending mark cleared here. A usable one goes to
    // the player with its record, and this method leaves the mark alone.
    if (!IsPlaying() || record == nullptr || time < 0 || m_pPlayer == nullptr) {
        if (m_pPlayer != nullptr)
            SetPending_WM_TAKENEVENT16(m_pPlayer->GetBuffer(), 0);
        return;
    }
    m_playPosition = static_cast<int>(time) + m_offset;
    GetSharedPlayState().playPosition = m_playPosition;
    m_pPlayer->OnTakenEvent(record);
}

// Asks the player for more data. When none is left, normal play stops and resets, while scrubbing
// goes on without stopping.
void CMidiTransport::OnBufferEmpty()
{
    if (m_pPlayer == nullptr)
        return;
    if (IsPlaying()) {
        const bool more = m_pPlayer->Refill();
        if (!more && !m_bScrub) {
            m_bAtStart = true;
            if (CMidiPlayback* playback = CMidiPlayback::GetExisting())
                playback->Stop();
            Reset();
        } else if (more && m_bScrub) {
            // After a refill during scrubbing the engine's time is set to the place the player has
            // reached.
            if (CMidiPlayback* playback = CMidiPlayback::GetExisting())
                playback->GoToTime(m_pPlayer->GetScrubPosition());
        }
    }
    SetPending_WM_BUFFEREMPTY16(m_pPlayer->GetBuffer(), 0);
}

} // namespace ov
