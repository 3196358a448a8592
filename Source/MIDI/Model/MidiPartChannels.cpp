// CMidiPart: channels: splitting a MIDI file's first track by channel and
// giving events the instruments of the program changes before them.

#include "MIDI/Model/MidiPart.h"

#include "MIDI/Events/MidiTrackEvent.h"
#include "MIDI/Instruments/MidiInstrument.h"
#include "MIDI/Model/Midi.h"
#include "MIDI/Model/MidiMeasure.h"
#include "MIDI/Model/MidiSystem.h"
#include "MIDI/Model/MidiTrack.h"
#include "MIDI/Playback/MidiFlatIterator.h"
#include "Score/Operations/Midi/MidiValueOperations.h"
#include "Score/Operations/OperationRecorder.h"

#include <algorithm>
#include <array>
#include <map>
#include <utility>

namespace ov {

namespace {

// Sorts events by MIDI channel. SplitByChannel moves the events of the first track to new tracks:
// it fills a table from channel to track, which each measure then uses to hand over its events.
// ReassignInstrumentsByChannel walks the part in merged order and remembers the latest program
// change for each device and channel, so that later events take over its instrument.
// FindInstrumentForEvent answers the same question for a single event by asking the tracks for the
// program change before its tick. kChannelCount must equal the array size MoveEventsToTracks
// takes.
constexpr int kChannelCount = 16;
constexpr UINT kChangeChannelName = 44140;

using ChannelKey = std::pair<DWORD, int>;

ChannelKey KeyOf(const CMidiInstrument& instrument)
{
    return { instrument.GetDevice(), instrument.GetChannel() };
}

} // namespace

void CMidiPart::SplitByChannel(bool split)
{
    CMidiTrack* first = GetFirstTrack();
    if (m_pFirstSystem == nullptr || first == nullptr)
        return;
    // The part's end serves when the first track has no end-of-track event; with several, the last
    // one found wins.
    LONG end = GetEndTick();
    for (const CMidiMeasure* measure = first->GetFirstMeasure(); measure != nullptr; measure = measure->GetNext()) {
        for (const CMidiTrackEvent* event : measure->GetEvents()) {
            if (event->IsEndOfTrack())
                end = event->GetAbsoluteTime();
        }
    }
    // Makes a track with an empty measure in every system, so that MoveEventsToTracks finds a
    // target wherever the first track has events. The lambda copies end, so it must stay below the
    // loop that settles the value.
    const auto newTrack = [this, end](int index) {
        auto created = std::make_unique<CMidiTrack>(m_model.NewId(), this, false);
        CMidiTrack* track = created.get();
        InsertTrack(index, std::move(created));
        for (CMidiSystem* system = m_pFirstSystem; system != nullptr; system = system->GetNext())
            track->AppendMeasure(*new CMidiMeasure(m_model.NewId()), system);
        track->SetEndOfTrack(end);
        return track;
    };

    std::array<CMidiTrack*, kChannelCount> byChannel{};
    CMidiTrack* fallback = nullptr;
    if (split) {
        for (const auto& [instrument, count] : first->GetEventUses()) {
            const int channel = instrument->GetChannel() % kChannelCount;
            if (count <= 0 || byChannel[static_cast<std::size_t>(channel)] != nullptr)
                continue;
            // Counts the tracks already made for lower channels, which keeps the new tracks in
            // channel order behind track 0. With tracks for channels 2 and 9 in place, channel 5
            // has one below it and goes in at index 2, in front of channel 9.
            const auto lower = std::count_if(byChannel.begin(), byChannel.begin() + channel,
                                             [](const CMidiTrack* track) { return track != nullptr; });
            byChannel[static_cast<std::size_t>(channel)] = newTrack(1 + static_cast<int>(lower));
        }
        // Track 1 is the lowest channel's track when any was made; a part with nothing but its
        // first track keeps the events there.
        fallback = GetTrackCount() > 1 ? GetTrack(1) : first;
    } else {
        fallback = newTrack(GetTrackCount());
        // With every slot naming the same track, the measures need no special case for the unsplit
        // form.
        byChannel.fill(fallback);
    }
    for (CMidiMeasure* measure = first->GetFirstMeasure(); measure != nullptr; measure = measure->GetNext())
        measure->MoveEventsToTracks(byChannel, *fallback);
}

void CMidiPart::ReassignInstrumentsByChannel(COperationRecorder& recorder)
{
    // Every event of the part in merged order: time, then the track order.
    std::map<ChannelKey, CMidiInstrument*> partTable;
    // Both tables hold the instrument of the latest program change met so far, one for the whole
    // part and one for each track.
    std::map<std::pair<const CMidiTrack*, ChannelKey>, CMidiInstrument*> trackTables;
    recorder.Begin(kChangeChannelName);
    CMidiFlatIterator walk(true, *this, nullptr, false);
    while (walk.Next()) {
        CMidiTrackEvent* event = walk.GetPosition().event;
        CMidiInstrument* own = event != nullptr ? event->GetInstrument() : nullptr;
        if (own == nullptr || !event->IsChannelEvent())
            continue;
        const ChannelKey key = KeyOf(*own);
        if (event->GetStatus() == CMidiTrackEvent::kProgramChange) {
            partTable[key] = own;
            trackTables[{ event->GetTrack(), key }] = own;
            continue;
        }
        // A change in the event's own track wins over a later one elsewhere. If track A changes a
        // channel at tick 0 and track B changes it at 480, a note in A at 960 takes A's
        // instrument, and one in a track without a change takes B's.
        const auto inTrack = trackTables.find({ event->GetTrack(), key });
        const auto inPart = partTable.find(key);
        CMidiInstrument* found = inTrack != trackTables.end() ? inTrack->second
            : inPart != partTable.end()                        ? inPart->second
                                                               : nullptr;
        // An event that already has the right instrument records nothing.
        if (found != nullptr && found != own) {
            RecordOrApply(
                &recorder,
                [&] { return std::make_unique<COpMidiEventInstrChg>(m_model, *event, static_cast<DWORD>(found->GetId())); },
                [&] { m_model.SetEventInstrument(*event, static_cast<DWORD>(found->GetId())); });
        }
    }
    recorder.End();
}

CMidiInstrument* CMidiPart::FindInstrumentForEvent(CMidiTrackEvent& event, int channel, DWORD device) const
{
    const LONG tick = event.GetAbsoluteTime();
    const CMidiTrackEvent* change = nullptr;
    if (const CMidiTrack* track = event.GetTrack())
        change = track->FindProgramChangeBefore(tick, channel, device);
    // The other tracks count only when the event's own track has no such change. The latest in
    // time wins; at equal times the strict comparison keeps the one from the lower track index.
    if (change == nullptr) {
        for (const std::unique_ptr<CMidiTrack>& track : m_tracks) {
            const CMidiTrackEvent* found = track->FindProgramChangeBefore(tick, channel, device);
            if (found != nullptr && (change == nullptr || found->GetAbsoluteTime() > change->GetAbsoluteTime()))
                change = found;
        }
    }
    return change != nullptr ? change->GetInstrument() : nullptr;
}

} // namespace ov
