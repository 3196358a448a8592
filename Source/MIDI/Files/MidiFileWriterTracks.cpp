// CMidiFileWriter: which tracks are written, the walks through the play
// order, and the notes that repeats and jumps cut.

#include "MIDI/Files/MidiFileWriter.h"

#include "MIDI/Events/MidiDurationEndEvent.h"
#include "MIDI/Events/MidiNote.h"
#include "MIDI/Instruments/MidiInstrument.h"
#include "MIDI/Model/Midi.h"
#include "MIDI/Model/MidiMeasure.h"
#include "MIDI/Model/MidiPart.h"
#include "MIDI/Model/MidiTrack.h"
#include "MIDI/Playback/MidiFlatIterator.h"
#include "MIDI/Playback/MidiTrackIterator.h"
#include "Score/Parts/PlayOrder.h"

#include <algorithm>

namespace ov {

namespace {

bool IsEndOfTrack(const CMidiTrackEvent& event)
{
    return event.GetStatus() == CMidiTrackEvent::kMeta && event.GetSubType() == CMidiTrackEvent::kMetaEndOfTrack;
}

} // namespace

std::vector<CMidiTrack*> CMidiFileWriter::WrittenTracks() const
{
    std::vector<CMidiTrack*> tracks;
    // The first part's fixed track carries the time signatures and the
    // initial tempo; the other parts' fixed tracks repeat them, except in
    // parts without a score part (a format 2 file's patterns), whose fixed
    // track holds its chunk's own events.
    if (CMidiTrack* first = m_model.GetFirstTrack())
        tracks.push_back(first);
    for (int partIndex = 0; partIndex < m_model.GetPartCount(); ++partIndex) {
        const CMidiPart* part = m_model.GetPart(partIndex);
        for (int trackIndex = 0; trackIndex < part->GetTrackCount(); ++trackIndex) {
            CMidiTrack* track = part->GetTrack(trackIndex);
            const bool written = !track->IsFixed() || (partIndex > 0 && part->GetScorePart() == nullptr);
            if (written && (tracks.empty() || track != tracks.front()))
                tracks.push_back(track);
        }
    }
    return tracks;
}

bool CMidiFileWriter::WriteTrack(int index, CMidiTrack& track)
{
    if (!BeginChunk(index))
        return false;
    TChunkWalk walk;
    walk.record = index;
    walk.pending.resize(1);
    const CMidiPart* part = track.GetPart();
    std::unique_ptr<CPlayOrder> order = part != nullptr ? part->BuildPlayOrder() : nullptr;
    CMidiTrackIterator iterator(true, track, order.release(), true);
    while (iterator.Next()) {
        if (!WriteStep(walk, iterator.GetPosition(), iterator.GetTime(m_mode), &iterator))
            return false;
    }
    return EndChunk(walk);
}

bool CMidiFileWriter::WriteSingleTrack()
{
    if (!BeginChunk(0))
        return false;
    TChunkWalk walk;
    walk.pending.resize(static_cast<std::size_t>(std::max(m_model.GetPartCount(), 1)));
    CMidiFlatIterator iterator(true, WrittenTracks(), true);
    // The merge follows the times the mode writes.
    iterator.Seek(m_mode, -1);
    while (iterator.Next()) {
        if (!WriteStep(walk, iterator.GetPosition(), iterator.GetTime(m_mode), iterator.GetHead()))
            return false;
    }
    return EndChunk(walk) && WriteTrackHeaders();
}

bool CMidiFileWriter::WriteStep(
    TChunkWalk& walk, const TMidiEventPos& position, LONG time, const CMidiTrackIterator* head)
{
    std::size_t slot = 0;
    const CMidiPart* part = position.GetPart();
    if (walk.pending.size() > 1 && part != nullptr && part->GetIndex() >= 0
        && static_cast<std::size_t>(part->GetIndex()) < walk.pending.size())
        slot = static_cast<std::size_t>(part->GetIndex());
    PendingNotes& pending = walk.pending[slot];
    // A marker: the order jumps, and the notes sounding into the jump end
    // where it lands.
    if (position.IsMarker()) {
        walk.silentEnds.clear();
        return EndPending(walk.record, pending, time);
    }
    CMidiTrackEvent* event = position.event;
    if (event == nullptr)
        return true;
    const auto* end = dynamic_cast<const CMidiDurationEndEvent*>(event);
    const auto* owner = end != nullptr ? dynamic_cast<const CMidiNote*>(end->GetOwner()) : nullptr;
    const CMidiNote* first = owner != nullptr ? owner->GetFirstTiePiece() : nullptr;
    // The end of a chain whose note-on was written is written too, even
    // when its last piece is one the mode leaves out (a piece of no length
    // at its measure's end): else the note would sound to the file's end.
    const bool endsPending = first != nullptr && std::find(pending.begin(), pending.end(), first) != pending.end();
    if (!endsPending && !event->CanEdit(m_mode == kModeNotation))
        return true;
    if (IsEndOfTrack(*event)) {
        walk.endOfTrack = event;
        walk.endOfTrackTime = time;
        return true;
    }
    if (event->GetStatus() == CMidiTrackEvent::kNoteOn) {
        if (auto* note = dynamic_cast<CMidiNote*>(event)) {
            if (ContinuesTie(*note, head))
                return true;
            // A note left without an end (a score note of no length at the
            // model's division) sounds nothing: its note-on would find no
            // note-off.
            if (note->GetChainEndEvent() == nullptr)
                return true;
            if (m_unisonsOnce && JoinsUnison(walk, pending, *note, time))
                return true;
            pending.push_back(note->GetFirstTiePiece());
            walk.started[note->GetFirstTiePiece()] = time;
            if (m_noteObserver)
                m_noteObserver(*note, time);
        }
    } else if (end != nullptr) {
        if (walk.silentEnds.erase(event) > 0)
            return true;
        if (first != nullptr)
            pending.erase(std::remove(pending.begin(), pending.end(), first), pending.end());
    }
    return WriteEvent(walk.record, event, time);
}

bool CMidiFileWriter::ContinuesTie(const CMidiNote& note, const CMidiTrackIterator* head) const
{
    const CMidiNote* previous = note.GetPrevTie();
    if (previous == nullptr)
        return false;
    const CMidiMeasure* measure = previous->GetMeasure();
    if (measure == note.GetMeasure())
        return true;
    return head != nullptr && measure != nullptr && measure->GetSystem() != nullptr
        && head->GetPreviousPlayedSystem() == measure->GetSystem();
}

bool CMidiFileWriter::JoinsUnison(TChunkWalk& walk, PendingNotes& pending, CMidiNote& note, LONG time) const
{
    const auto key = [](const CMidiNote& n) {
        const CMidiInstrument* instrument = n.GetInstrument();
        const int pitch = n.GetPitch() + (instrument != nullptr ? instrument->GetTransposition() : 0);
        return std::make_pair(n.GetStatus(1) & 0x0F, std::clamp(pitch, 0, 127));
    };
    CMidiNote* first = note.GetFirstTiePiece();
    for (CMidiNote*& sounding : pending) {
        const auto started = walk.started.find(sounding);
        if (started == walk.started.end() || started->second != time || key(*sounding) != key(note))
            continue;
        if (first->GetTiedDuration(m_mode) > sounding->GetTiedDuration(m_mode)) {
            walk.silentEnds.insert(sounding->GetChainEndEvent());
            sounding = first;
            walk.started[first] = time;
        } else {
            walk.silentEnds.insert(first->GetChainEndEvent());
        }
        return true;
    }
    return false;
}

bool CMidiFileWriter::EndPending(int index, PendingNotes& pending, LONG time)
{
    for (const CMidiNote* note : pending) {
        if (!WriteEvent(index, note->GetChainEndEvent(), time))
            return false;
    }
    pending.clear();
    return true;
}

bool CMidiFileWriter::EndChunk(TChunkWalk& walk)
{
    TTrackRecord& record = m_records[static_cast<std::size_t>(walk.record)];
    // A note whose tie runs past the end of the play order (a Fine inside
    // the tie) still ends.
    const LONG end = std::max(record.lastTime, walk.endOfTrack != nullptr ? walk.endOfTrackTime : record.lastTime);
    for (PendingNotes& pending : walk.pending) {
        if (!EndPending(walk.record, pending, end))
            return false;
    }
    if (walk.endOfTrack != nullptr) {
        if (!WriteEvent(walk.record, walk.endOfTrack, std::max(walk.endOfTrackTime, record.lastTime)))
            return false;
    } else {
        // A track without its end-of-track event still ends its chunk.
        const BYTE endOfTrack[4] = {0x00, 0xFF, 0x2F, 0x00};
        if (!m_buffer.Write(4, endOfTrack))
            return Fail("There is not enough memory to write the MIDI file.");
        record.byteCount += 4;
    }
    m_total += record.byteCount + 8;
    return true;
}

} // namespace ov
