// CMidiPlayer: the entries the engine reports taken (positions, the play
// highlight, the channels' programs, pans and volumes, the tempo), and the
// model's edits while it plays.

#include "MIDI/Playback/MidiPlayer.h"

#include "MIDI/Events/MidiControlEvent.h"
#include "MIDI/Events/MidiDurationEndEvent.h"
#include "MIDI/Events/MidiNote.h"
#include "MIDI/Events/MidiProgramChange.h"
#include "MIDI/Instruments/MidiInstrument.h"
#include "MIDI/MetaEvents/MidiTempo.h"
#include "MIDI/Model/Midi.h"
#include "MIDI/Model/MidiPart.h"
#include "MIDI/Model/MidiTrack.h"
#include "MIDI/Playback/MidiFlatIterator.h"
#include "MIDI/Playback/MidiPortSetup.h"
#include "MIDI/Playback/MidiTransport.h"
#include "MIDI/Playback/PlayHighlight.h"
#include "MIDI/Timer/Timer16Facade.h"
#include "Mac/MacMFC/Document/Document.h"

#include <algorithm>

namespace ov {

namespace {

constexpr int kPanController = 10;
constexpr int kVolumeController = 7;

// The first piece of the chain of the note an event starts or ends.
const CMidiTrackEvent* ChainHeadOf(CMidiTrackEvent* event)
{
    if (auto* end = dynamic_cast<CMidiDurationEndEvent*>(event))
        event = end->GetOwner();
    return event != nullptr ? event->GetChainHead() : nullptr;
}

} // namespace

// Records are appended in the order they are put, so a matching key also confirms every record in
// front of it: with keys 5, 6 and 7 waiting, a notification for 7 handles 5, 6 and 7 in turn and
// leaves the list empty. The search comes before any popping, so an unknown key takes nothing off
// the list.
void CMidiPlayer::OnTakenEvent(void* record)
{
    const auto key = reinterpret_cast<std::uintptr_t>(record);
    const auto found = std::find_if(m_sent.begin(), m_sent.end(),
                                    [key](const SSentRecord& sent) { return sent.key == key; });
    if (key != 0 && found != m_sent.end()) {
        for (bool last = false; !last;) {
            // A copy, because pop_front destroys the record while its position is still needed
            // below.
            const SSentRecord taken = m_sent.front();
            m_sent.pop_front();
            last = taken.key == key;
            // A record without an event only keeps its place in the order; it is dropped with no
            // further effect.
            if (taken.position.event != nullptr)
                OnEventTaken(taken.position);
        }
    }
    SetPending_WM_TAKENEVENT(m_buffer, 0);
}

// Needs a position with an event, which OnTakenEvent checks. The part's position moves with each
// message of an event, while the rest is done for message 1 alone, so an event of several messages
// lights, unlights or sets its slot once.
void CMidiPlayer::OnEventTaken(const TMidiEventPos& position)
{
    if (const CMidiPart* part = position.GetPart())
        m_transport.TakePartPosition(part->GetIndex(), static_cast<int>(position.GetTime()));

    CMidiTrackEvent& event = *position.event;
    const int status = event.GetStatus();
    if (position.messageIndex != 1)
        return;
    CMidiInstrument* instrument = event.GetInstrument();
    switch (status) {
    case CMidiTrackEvent::kNoteOn:
        SendHighlight(position, true);
        m_highlighted.push_back(position);
        break;
    case CMidiTrackEvent::kNoteOff: {
        SendHighlight(position, false);
        // The piece that ends may not be the piece that was lit, as tied notes form one chain.
        // Comparing chain heads finds the lit entry from any piece, and one note-off takes out one
        // entry at most.
        const CMidiTrackEvent* head = ChainHeadOf(&event);
        const auto lit = std::find_if(m_highlighted.begin(), m_highlighted.end(), [head](const TMidiEventPos& on) {
            return ChainHeadOf(on.event) == head;
        });
        if (lit != m_highlighted.end())
            m_highlighted.erase(lit);
        break;
    }
    case CMidiTrackEvent::kProgramChange:
        if (const auto* change = dynamic_cast<const CMidiProgramChange*>(&event); change != nullptr && instrument)
            CMidiPortSetup::GetInstance().SetSlotProgram(change->GetProgram(), *instrument);
        break;
    case CMidiTrackEvent::kMeta:
        // A tempo chosen by the user outranks the tempo events met on the way.
        if (const auto* tempo = dynamic_cast<const CMidiTempo*>(&event); tempo != nullptr && !m_transport.HasUserTempo())
            m_transport.TakeTempoValue(tempo->GetTempo());
        break;
    case CMidiTrackEvent::kControlChange: {
        const auto* control = dynamic_cast<const CMidiControlEvent*>(&event);
        if (control == nullptr || instrument == nullptr)
            break;
        // The event's value reaches the port slot only while the instrument has no pan of its own
        // set; volume below follows the same rule.
        if (control->GetController() == kPanController && !instrument->IsPanSet())
            CMidiPortSetup::GetInstance().SetSlotPan(control->GetCoarseValue(), *instrument);
        else if (control->GetController() == kVolumeController && !instrument->IsVolumeSet())
            CMidiPortSetup::GetInstance().SetSlotVolume(control->GetCoarseValue(), *instrument);
        break;
    }
    default:
        break;
    }
}

void CMidiPlayer::SendHighlight(const TMidiEventPos& position, bool on) const
{
    CDocument* document = m_transport.GetDocument();
    if (document == nullptr)
        return;
    // The highlight lives on the stack, so a view may use it only during the update call.
    CPlayHighlight highlight(position, on);
    document->UpdateAllViews(nullptr, kHintPlayHighlight, &highlight);
}

void CMidiPlayer::ClearHighlights()
{
    // The list is emptied before the views are told, so code they call back into finds nothing lit
    // and cannot disturb the loop. The clear that follows is needed because a moved-from vector
    // has no guaranteed content.
    const std::vector<TMidiEventPos> lit = std::move(m_highlighted);
    m_highlighted.clear();
    for (const TMidiEventPos& position : lit)
        SendHighlight(position, false);
}

void CMidiPlayer::OnEventRemoved(CMidiTrackEvent& event)
{
    const auto lit = std::find_if(m_highlighted.begin(), m_highlighted.end(),
                                  [&event](const TMidiEventPos& on) { return on.event == &event; });
    if (lit != m_highlighted.end())
        m_highlighted.erase(lit);
    if (m_pIterator != nullptr) {
        // Read before the iterator hears of the removal, since that call moves it off the event. A
        // resume index of 1 then makes the fill begin with the position it now stands on instead
        // of stepping past it.
        const bool standing = m_pIterator->GetPosition().event == &event;
        m_pIterator->OnEventRemoved(event);
        // The walk stepped on to a position the fill has not taken yet.
        if (standing)
            m_resumeIndex = m_pIterator->IsValid() ? 1 : 0;
    }
    // Unconfirmed records hold plain pointers to their events. With these gone, a late
    // notification for the event finds no key and never touches the deleted object.
    m_sent.remove_if([&event](const SSentRecord& sent) { return sent.position.event == &event; });
    // A note that goes is no longer sounding.
    for (std::vector<CMidiNote*>& notes : m_sounding)
        notes.erase(std::remove(notes.begin(), notes.end(), &event), notes.end());
}

void CMidiPlayer::OnTrackAdded(CMidiTrack& track)
{
    if (m_pIterator != nullptr)
        m_pIterator->AddTrack(track);
}

// Does for all events of a track what OnEventRemoved does for one: highlights, walk, unconfirmed
// records and sounding notes each let go of their pointers.
void CMidiPlayer::OnTrackRemoved(CMidiTrack& track)
{
    const auto onTrack = [&track](const CMidiTrackEvent* event) {
        return event != nullptr && event->GetTrack() == &track;
    };
    m_highlighted.erase(std::remove_if(m_highlighted.begin(), m_highlighted.end(),
                                       [&onTrack](const TMidiEventPos& on) { return onTrack(on.event); }),
                        m_highlighted.end());
    if (m_pIterator != nullptr) {
        // Asked before RemoveTrack, which may move the iterator to an event of another track.
        const bool standing = onTrack(m_pIterator->GetPosition().event);
        m_pIterator->RemoveTrack(track);
        if (standing)
            m_resumeIndex = m_pIterator->IsValid() ? 1 : 0;
    }
    m_sent.remove_if([&onTrack](const SSentRecord& sent) { return onTrack(sent.position.event); });
    for (std::vector<CMidiNote*>& notes : m_sounding)
        notes.erase(std::remove_if(notes.begin(), notes.end(), onTrack), notes.end());
}

// The deletion of a model other than the transport's is ignored. For its own, the walk ends first,
// so the iterator and resume index are already gone when the views are updated.
void CMidiPlayer::OnModelDeleted(CMidi& model)
{
    if (&model != m_transport.GetModel())
        return;
    m_pIterator.reset();
    m_resumeIndex = 0;
    ClearHighlights();
    ClearQueues();
}

} // namespace ov
