// CMidiTrack: the uses of instruments by its events and notes, the automatic
// program changes of a staff track, and the instrument in force.

#include "MIDI/Model/MidiTrack.h"

#include "MIDI/Events/MidiEvent.h"
#include "MIDI/Events/MidiProgramChange.h"
#include "MIDI/Instruments/MidiInstrument.h"
#include "MIDI/MidiDocument.h"
#include "MIDI/Model/Midi.h"
#include "MIDI/Model/MidiMeasure.h"
#include "MIDI/Model/MidiPart.h"
#include "MIDI/Playback/MidiTrackIterator.h"
#include "Score/Operations/OperationRecorder.h"
#include "Score/Staves/Staff.h"

#include <map>
#include <utility>

namespace ov {

namespace {

// Counts how often a track's events and notes use each instrument, and ties automatic program
// changes to those counts. A note is counted in both m_eventUses and m_noteUses, because the note
// methods call the event methods first; each use added must therefore be released through the
// matching method. On staff and drum tracks the first use of an instrument adds a program change
// and the loss of the last other use removes it. The remaining code works out which instrument is
// in force and reassigns events by device and channel.
constexpr UINT kTrackChangeChannelName = 44140;

} // namespace

bool CMidiTrack::KeepsProgramChanges() const
{
    return GetStaff() != nullptr || IsDrumTrack();
}

CMidiTrackEvent* CMidiTrack::FindAutomaticProgramChange(const CMidiInstrument& instrument) const
{
    for (const CMidiMeasure* measure = m_pFirst; measure != nullptr; measure = measure->GetNext()) {
        for (CMidiTrackEvent* event : measure->GetEvents()) {
            // All three conditions matter: a program change that does not follow its instrument
            // was not made automatically and must not be taken for one that was. Instruments are
            // compared by address.
            if (event->GetStatus() == CMidiTrackEvent::kProgramChange && event->FollowsInstrument()
                && event->GetInstrument() == &instrument)
                return event;
        }
    }
    return nullptr;
}

void CMidiTrack::AddEventInstrument(CMidiInstrument& instrument)
{
    // A missing entry starts at 0, so the first use gives 1.
    const int count = ++m_eventUses[&instrument];
    // Only the first use may add a change. The change's own use raises the count to 2, and this
    // test ends that inner call.
    if (count > 1 || !KeepsProgramChanges() || m_pFirst == nullptr || m_pPart == nullptr
        || FindAutomaticProgramChange(instrument) != nullptr)
        return;
    // Makes the instrument sound from the start of the track; its own use
    // is counted when it takes the instrument.
    auto* change = new CMidiProgramChange(m_pPart->GetModel().NewId());
    change->SetFollow(true);
    // The change joins the first measure before it takes its instrument, so that it already
    // belongs to this track when its use is counted.
    m_pFirst->AddEvent(*change);
    change->SetInstrument(&instrument);
}

void CMidiTrack::AddNoteInstrument(CMidiInstrument& instrument)
{
    AddEventInstrument(instrument);
    const int count = ++m_noteUses[&instrument];
    // Views are told only when the instrument gets its first note in this track, not for each
    // further note.
    if (count <= 1 && m_pPart != nullptr)
        m_pPart->GetModel().NotifyViews(IMidiDocument::kHintTrackInstruments, nullptr);
}

void CMidiTrack::ReleaseEventInstrument(CMidiInstrument& instrument)
{
    const auto held = m_eventUses.find(&instrument);
    // An instrument that was never counted is ignored, so no count drops below zero.
    if (held == m_eventUses.end())
        return;
    if (--held->second <= 0)
        m_eventUses.erase(held);
    // Two notes and the automatic change make 3 uses. Releasing one note leaves 2 and the change
    // stays; releasing the other leaves 1 and the change goes. An erased entry counts as 0.
    if (GetInstrumentUseCount(instrument) >= 2 || !KeepsProgramChanges())
        return;
    // Only the automatic program change itself is left, or nothing.
    CMidiTrackEvent* change = FindAutomaticProgramChange(instrument);
    if (change != nullptr && change->GetMeasure() != nullptr)
        change->GetMeasure()->RemoveEvent(*change, true);
}

void CMidiTrack::ReleaseNoteInstrument(CMidiInstrument& instrument)
{
    // The event count goes first and regardless of the note count, mirroring AddNoteInstrument.
    ReleaseEventInstrument(instrument);
    const auto held = m_noteUses.find(&instrument);
    if (held == m_noteUses.end())
        return;
    if (--held->second <= 0) {
        m_noteUses.erase(held);
        if (m_pPart != nullptr)
            m_pPart->GetModel().NotifyViews(IMidiDocument::kHintTrackInstruments, nullptr);
    }
}

int CMidiTrack::GetInstrumentUseCount(const CMidiInstrument& instrument) const
{
    // The map's keys are pointers to non-const instruments; the cast serves the lookup only and
    // changes nothing.
    const auto held = m_eventUses.find(const_cast<CMidiInstrument*>(&instrument));
    return held != m_eventUses.end() ? held->second : 0;
}

// Tries in turn the first program change, the first note, the staff's voice 0 and the counted
// instruments. Null means that none of them names one.
CMidiInstrument* CMidiTrack::GetMainInstrument() const
{
    const CMidiTrackEvent* change = FindNextEvent(nullptr, CMidiTrackEvent::kProgramChange, -1);
    if (change != nullptr && change->GetInstrument() != nullptr)
        return change->GetInstrument();
    const CMidiTrackEvent* note = FindNextEvent(nullptr, CMidiTrackEvent::kNoteOn, -1);
    if (note != nullptr && note->GetInstrument() != nullptr)
        return note->GetInstrument();
    if (CStaff* staff = GetStaff()) {
        if (CMidiInstrument* voice = staff->GetVoiceInstrument(0))
            return voice;
    }
    // This is whichever instrument the map lists first, not the one used earliest in the track.
    return m_eventUses.empty() ? nullptr : m_eventUses.begin()->first;
}

CMidiInstrument* CMidiTrack::GetInstrumentAt(LONG tick) const
{
    // A staff track has one answer for its whole length, so the tick is ignored.
    if (GetStaff() != nullptr)
        return GetMainInstrument();
    // The search looks before its bound, so tick 480 becomes 481 and a change at 480 itself
    // counts. The largest LONG is left alone, as adding 1 would overflow.
    const LONG after = tick < 0x7FFFFFFF ? tick + 1 : tick;
    const CMidiTrackEvent* change = FindLastEventBefore(after, CMidiTrackEvent::kProgramChange, -1);
    return change != nullptr ? change->GetInstrument() : nullptr;
}

// Walks the track once, remembering the latest program change per device and channel, and points
// the other channel events at that instrument.
void CMidiTrack::ReassignInstrumentsByChannel(COperationRecorder& recorder)
{
    using ChannelKey = std::pair<DWORD, int>;
    std::map<ChannelKey, CMidiInstrument*> table;
    recorder.Begin(kTrackChangeChannelName);
    CMidiTrackIterator walk(true, *this, nullptr, false);
    while (walk.Next()) {
        CMidiTrackEvent* event = walk.GetPosition().event;
        auto* channelEvent = dynamic_cast<CMidiEvent*>(event);
        CMidiInstrument* own = channelEvent != nullptr ? channelEvent->GetInstrument() : nullptr;
        if (own == nullptr)
            continue;
        const ChannelKey key{ own->GetDevice(), own->GetChannel() };
        if (event->GetStatus() == CMidiTrackEvent::kProgramChange) {
            // Applies from here on: events already passed keep what they got, and a later change
            // with the same key replaces the entry.
            table[key] = own;
            continue;
        }
        const auto entered = table.find(key);
        CMidiInstrument* found = entered != table.end() ? entered->second : nullptr;
        if (found == nullptr && m_pPart != nullptr)
            found = m_pPart->FindInstrumentForEvent(*event, own->GetChannel(), own->GetDevice());
        // The last resort after the table and the part is the instrument in force at the event's
        // tick, whatever its channel.
        if (found == nullptr)
            found = GetInstrumentAt(event->GetAbsoluteTime());
        // Only a real change is recorded; an event whose instrument is already right adds no
        // operation.
        if (found != nullptr && found != own)
            channelEvent->SetInstrumentRecorded(recorder, found);
    }
    recorder.End();
}

} // namespace ov
