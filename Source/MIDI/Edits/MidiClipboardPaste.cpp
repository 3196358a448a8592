// CMidiClipboard: pasting into a target part, with the maps of tracks and
// instruments and the preparation of the target range.

#include "MIDI/Edits/MidiClipboard.h"

#include "MIDI/Edits/MidiClipboardEvents.h"
#include "MIDI/Events/MidiEvent.h"
#include "MIDI/Events/MidiNote.h"
#include "MIDI/Events/MidiTrackEvent.h"
#include "MIDI/Instruments/MidiInstrument.h"
#include "MIDI/Instruments/MidiInstrumentList.h"
#include "MIDI/MetaEvents/MidiInstrumentNameText.h"
#include "MIDI/Model/Midi.h"
#include "MIDI/Model/MidiMeasure.h"
#include "MIDI/Model/MidiPart.h"
#include "MIDI/Model/MidiSystem.h"
#include "MIDI/Model/MidiTrack.h"
#include "Mac/MacMFC/Collections/String.h"
#include "Score/Staves/Staff.h"

#include <algorithm>
#include <limits>
#include <vector>

namespace ov {

using namespace midi_clipboard;

namespace {

// The target's measure holding the tick; its score measure no longer
// repeats the previous one, since events go beside it.
CMidiMeasure* TakeTargetMeasure(COperationRecorder& recorder, CMidiMeasure* measure)
{
    // Null is passed through, so PasteOnce can walk past the last measure and stop there.
    if (measure != nullptr)
        measure->PrepareScoreInsert(recorder, 0);
    return measure;
}

} // namespace

// Checks its arguments before the transaction begins, so a refused call changes nothing. After
// that, tracks, range and instruments are prepared in this order: the range is cleared on the
// mapped tracks, and the instruments are chosen by their staves.
bool CMidiClipboard::Paste(CMidiPart& target, int count, LONG position, int trackIndex, int kind, bool mergeTracks,
                           bool newTracks)
{
    if (IsEmpty() || count < 1 || position < 0 || trackIndex < 0)
        return false;
    // Multiplied in 64 bits, so a huge count can't wrap before the check below. Keeping the end
    // under half of LONG's maximum leaves room for the sums of ticks made later.
    const long long total = static_cast<long long>(count) * m_length;
    if (static_cast<long long>(position) + total > std::numeric_limits<LONG>::max() / 2)
        return false;
    if (!BeginEdit(target, kPasteName))
        return false;
    m_changed.clear();
    // A failure in either step cancels the transaction, which also takes back tracks inserted by
    // the first.
    if (!MapPasteTracks(target, trackIndex, mergeTracks, newTracks) ||
        !PrepareTargetRange(target, position, static_cast<LONG>(total), kind)) {
        EndEdit(target, false);
        return false;
    }
    MapPasteInstruments(target);
    // The copies follow each other without a gap: with a length of 1920, the third one starts at
    // position + 3840.
    for (int copy = 0; copy < count; ++copy)
        PasteOnce(position + copy * m_length);
    EndEdit(target, true);
    return true;
}

// Pairs the clipboard's tracks from the second on with target tracks starting at trackIndex, or
// with new ones behind the last. With trackIndex 2, clipboard tracks 1, 2 and 3 go to 2, 3 and 4;
// with mergeTracks all three go to 2.
bool CMidiClipboard::MapPasteTracks(CMidiPart& target, int trackIndex, bool mergeTracks, bool newTracks)
{
    m_trackMap.clear();
    CMidiPart* clip = m_pModel->GetPart(0);
    int index = newTracks ? target.GetTrackCount() : trackIndex;
    for (int clipIndex = 1; clipIndex < clip->GetTrackCount(); ++clipIndex) {
        if (index >= target.GetTrackCount()) {
            // Clipboard tracks beyond the target's last track stay out of the map, and PasteOnce
            // passes over them.
            if (!newTracks)
                break;
            // index equals the track count here, so the track is appended and index then names it.
            // When merging, index stays put and a single new track serves all.
            if (CMidiTrack::InsertTrack(*m_pDocumentRecorder, target, index, CString()) == nullptr)
                return false;
        }
        m_trackMap[clip->GetTrack(clipIndex)] = target.GetTrack(index);
        if (!mergeTracks)
            ++index;
    }
    // The first tracks belong together whatever trackIndex says.
    m_trackMap[clip->GetFirstTrack()] = target.GetFirstTrack();
    return true;
}

// Lists each target track once, in the clipboard's order. With merged tracks several entries of
// the map name the same target, and its range would otherwise be cleared more than once.
std::vector<CMidiTrack*> CMidiClipboard::MappedTargetTracks() const
{
    std::vector<CMidiTrack*> tracks;
    const CMidiPart* clip = m_pModel->GetPart(0);
    for (int index = 0; index < clip->GetTrackCount(); ++index) {
        const auto mapped = m_trackMap.find(clip->GetTrack(index));
        if (mapped != m_trackMap.end() && std::find(tracks.begin(), tracks.end(), mapped->second) == tracks.end())
            tracks.push_back(mapped->second);
    }
    return tracks;
}

// Makes sure the target has systems as far as the paste needs, then clears or opens the range
// according to kind. Needs m_trackMap to be filled. False leaves the cancelling to Paste.
bool CMidiClipboard::PrepareTargetRange(CMidiPart& target, LONG position, LONG length, int kind)
{
    COperationRecorder& recorder = *m_pDocumentRecorder;
    LONG reach = position;
    if (kind == kMix || kind == kReplace)
        reach = position + length;
    else if (kind == kInsert)
        reach = target.GetEndTick() + length;
    if (target.GetOrCreateSystemAtRecorded(recorder, reach, false) == nullptr ||
        target.PrepareRange(recorder, position, length) == nullptr)
        return false;
    const std::vector<CMidiTrack*> mapped = MappedTargetTracks();
    if (kind == kReplace) {
        for (CMidiTrack* track : mapped)
            CutTrackRange(position, length, *track);
    } else if (kind == kInsert) {
        // A replace clears only the tracks that receive events, while an insert opens the space in
        // the unmapped tracks too, so that they stay in step; drum tracks are left out.
        for (int index = 0; index < target.GetTrackCount(); ++index) {
            CMidiTrack* track = target.GetTrack(index);
            if (!track->IsDrumTrack())
                InsertSpace(position, length, *track);
        }
    }
    // Every kind lists the measures of the paste range of the tracks it
    // fills; a replace or insert keeps those it changed beside them.
    const CMidiSystem* last = target.FindSystem(position + length, false);
    // The loop includes the system that holds the end of the range. If none is found there, it
    // runs on to the part's last system.
    for (const CMidiSystem* system = target.FindSystem(position, false); system != nullptr;
         system = system == last ? nullptr : system->GetNext()) {
        for (CMidiTrack* track : mapped)
            AddChanged(system->GetTrackMeasure(*track));
    }
    return true;
}

// Must run after MapPasteTracks, whose map FindTargetInstrument reads. Instruments that no event
// uses are passed over, so that none is inserted into the target for them.
void CMidiClipboard::MapPasteInstruments(CMidiPart& target)
{
    m_instrumentMap.clear();
    CMidiInstrumentList* list = m_pModel->GetInstrumentList();
    for (int index = 0; list != nullptr && index < list->GetCount(); ++index) {
        CMidiInstrument* instrument = list->GetInstrument(index);
        if (instrument->GetEventUses() == 0)
            continue;
        if (CMidiInstrument* mapped = FindTargetInstrument(target, *instrument))
            m_instrumentMap[instrument] = mapped;
    }
}

// Tries three sources in turn: the instrument of the matching voice on the target's staff, one of
// the target's instruments on the same channel, and finally a new one with the same settings. Null
// comes back if the target has no instrument list or the insertion yields nothing.
CMidiInstrument* CMidiClipboard::FindTargetInstrument(CMidiPart& target, CMidiInstrument& instrument)
{
    CMidi& model = target.GetModel();
    if (model.GetScore() != nullptr) {
        // The first clipboard track that plays the instrument and has a
        // target decides.
        for (CMidiTrack* track = m_pModel->GetFirstTrack(); track != nullptr; track = m_pModel->GetNextTrack(track)) {
            const auto mapped = m_trackMap.find(track);
            if (track->GetInstrumentUseCount(instrument) == 0 || mapped == m_trackMap.end())
                continue;
            if (CStaff* staff = mapped->second->GetStaff()) {
                // The voice comes from the clipboard, so it is limited to the voices a staff has
                // before it is used as an index.
                const int voice = std::clamp(instrument.GetVoice(), 0, CStaff::kVoiceCount - 1);
                if (CMidiInstrument* voiceInstrument = staff->GetVoiceInstrument(voice))
                    return voiceInstrument;
            }
            // The search ends with this track even if its staff gave no instrument; the channel
            // decides then.
            break;
        }
    }
    // Without a staff to decide, the channel does: the pasted events never
    // stay without an instrument.
    CMidiInstrumentList* list = model.GetInstrumentList();
    if (list == nullptr)
        return nullptr;
    if (CMidiInstrument* same = list->FindByChannel(instrument.GetChannel()))
        return same;
    return CMidiInstrument::Insert(*m_pDocumentRecorder, model, instrument.GetProgram(),
                                   static_cast<int>(instrument.GetDevice()), instrument.GetChannel(),
                                   instrument.GetOwnPercussion(), instrument.IsLocked());
}

// Places one copy of the clipboard, going through the clipboard's measures and the target's side
// by side. The target measure only moves forward, so the events of a track are expected in rising
// order of time.
void CMidiClipboard::PasteOnce(LONG position)
{
    const CMidiPart* clip = m_pModel->GetPart(0);
    for (int clipIndex = 0; clipIndex < clip->GetTrackCount(); ++clipIndex) {
        const CMidiTrack* clipTrack = clip->GetTrack(clipIndex);
        const auto mapped = m_trackMap.find(clipTrack);
        if (mapped == m_trackMap.end() || mapped->second == nullptr || mapped->second->IsDrumTrack())
            continue;
        CMidiMeasure* measure =
            TakeTargetMeasure(*m_pDocumentRecorder, mapped->second->GetMeasureAtTick(position, false));
        for (const CMidiMeasure* clipMeasure = clipTrack->GetFirstMeasure(); clipMeasure != nullptr && measure;
             clipMeasure = clipMeasure->GetNext()) {
            const std::vector<CMidiTrackEvent*> events(clipMeasure->GetEvents().begin(),
                                                       clipMeasure->GetEvents().end());
            for (CMidiTrackEvent* event : events) {
                // Shifts the event from the clipboard's start to the paste position: an event at
                // 2400 with m_start 1920 and position 5760 lands on 6240.
                const LONG tick = event->GetAbsoluteTime() + position - m_start;
                if (tick < 0)
                    continue;
                // One step may not be enough, since a rest in the clipboard can span several
                // target measures.
                while (measure != nullptr && measure->GetSystem() != nullptr &&
                       tick >= measure->GetSystem()->GetEndTick())
                    measure = TakeTargetMeasure(*m_pDocumentRecorder, measure->GetNext());
                // The target has no further measure, so the rest of this track is dropped.
                if (measure == nullptr || measure->GetSystem() == nullptr)
                    break;
                PasteEvent(tick - measure->GetSystem()->GetStartTick(), *event, *measure);
            }
        }
    }
}

// Copies one event to offset ticks from the start of the measure. Tied continuations and note ends
// are passed over, because the first piece is copied with the duration of its whole chain.
void CMidiClipboard::PasteEvent(LONG offset, CMidiTrackEvent& event, CMidiMeasure& measure)
{
    if (ContinuesEarlierPiece(event) || IsNoteEnd(event) || event.IsEndOfTrack() ||
        IsMeta(event, CMidiTrackEvent::kMetaTimeSignature))
        return;
    // Where the measure belongs to notation, program changes are not pasted.
    if (IsProgramChange(event) && measure.GetScoreMeasure() != nullptr)
        return;
    const auto mapped = [this](CMidiInstrument* instrument) -> CMidiInstrument* {
        const auto found = m_instrumentMap.find(instrument);
        return found != m_instrumentMap.end() ? found->second : nullptr;
    };
    // The copy takes the target's instrument from the event it is made of.
    auto* channelEvent = dynamic_cast<CMidiEvent*>(&event);
    auto* name = dynamic_cast<CMidiInstrumentNameText*>(&event);
    CMidiInstrument* own = channelEvent != nullptr ? channelEvent->GetInstrument()
                           : name != nullptr       ? name->GetNamedInstrument()
                                                   : nullptr;
    // The clipboard's own event carries the target's instrument only while it is copied. An
    // instrument missing from the map becomes null.
    if (channelEvent != nullptr)
        channelEvent->SetInstrument(mapped(own));
    else if (name != nullptr)
        name->SetInstrument(mapped(own));
    if (auto* note = dynamic_cast<CMidiNote*>(&event)) {
        // A long note can reach beyond the measures PrepareTargetRange has listed, so its own are
        // added.
        if (CMidiNote* copy = note->CopyWithDuration(*m_pNoteRecorder, measure, offset, note->GetTiedDuration(0)))
            AddNoteMeasures(*copy);
    } else {
        event.CopyTo(*m_pDocumentRecorder, measure, offset);
    }
    // Puts the clipboard's instrument back, since the next copy looks this event up in
    // m_instrumentMap by it again. A return added between the exchange and this point would break
    // that.
    if (channelEvent != nullptr)
        channelEvent->SetInstrument(own);
    else if (name != nullptr)
        name->SetInstrument(own);
}

} // namespace ov
