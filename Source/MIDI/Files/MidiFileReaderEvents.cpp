// CMidiFileReader: the events of a chunk, the pairing of notes, the 14-bit
// controllers, the channels' instruments and the places of events in the
// systems.

#include "MIDI/Files/MidiFileReader.h"

#include "MIDI/Model/Midi.h"
#include "MIDI/Events/MidiControlEvent.h"
#include "MIDI/Events/MidiEventFactory.h"
#include "MIDI/Instruments/MidiInstrument.h"
#include "MIDI/MetaEvents/MidiInstrumentNameText.h"
#include "MIDI/Model/MidiMeasure.h"
#include "MIDI/MetaEvents/MidiMetaEvent.h"
#include "MIDI/MetaEvents/MidiMetaNumber.h"
#include "MIDI/Events/MidiNote.h"
#include "MIDI/Model/MidiPart.h"
#include "MIDI/Events/MidiProgramChange.h"
#include "MIDI/Events/MidiSysExEvent.h"
#include "MIDI/Model/MidiSystem.h"
#include "MIDI/Model/MidiTrack.h"

#include <algorithm>
#include <limits>
#include <memory>

namespace ov {

namespace {

// Counted from 0: this is channel 10 of General MIDI, the percussion channel.
constexpr int kDrumChannel = 9;
// The meta event type that names a channel for the meta events after it.
constexpr int kChannelPrefix = 32;
// Beyond this many systems in a part, a time is taken for a damaged one.
constexpr int kMaxSystems = CMidiPart::kMaxAppendedSystems;
// Beyond this many measures in the model (every system gives each track of
// its part a measure of a few hundred bytes), a file is taken for a damaged
// one: many tracks and one far event would otherwise ask for gigabytes.
constexpr long long kMaxMeasures = 200000;
// The last tick a system may reach: times are LONG in the model.
constexpr long long kLastTick = std::numeric_limits<LONG>::max();

// The first tick after the system. The sum is made in long long because start and length together
// may pass what a LONG holds.
long long SystemEnd(const CMidiSystem& system)
{
    return static_cast<long long>(system.GetStartTick()) + system.GetLength();
}
constexpr int kVarLenBytes = 4;

} // namespace

// On success the cursor stands on the first byte of the body.
bool CMidiFileReader::ReadBodyLength(const TTrackState& state, int& length)
{
    const int start = m_buffer.GetPosition();
    if (!m_buffer.ReadVarLen(length)) {
        if (m_buffer.GetPosition() - start >= kVarLenBytes)
            return Fail("A length in the MIDI file runs over four bytes");
        return Fail(kUnexpectedEnd);
    }
    // If the length itself ran past the chunk, the right side is negative and the test fails even
    // for a length of 0.
    if (length > state.chunkEnd - m_buffer.GetPosition())
        return Fail(kUnexpectedEnd);
    return true;
}

// Builds the event, reads its body, and then either uses it up (a note-off, or the fine half of a
// controller) or places it in the track's measure. What is used up is freed with the unique_ptr on
// return.
bool CMidiFileReader::ReadChannelEvent(int index, BYTE status)
{
    TTrackState& state = m_tracks[static_cast<std::size_t>(index)];
    const LONG tick = static_cast<LONG>(state.time);
    const int kind = status & 0xF0;
    const int channel = status & 0x0F;
    std::unique_ptr<CMidiTrackEvent> created = kind == CMidiTrackEvent::kNoteOff
        ? std::make_unique<CMidiNote>(m_pModel->NewId(), CMidiTrackEvent::kNoteOff)
        : CreateMidiEvent(m_pModel->NewId(), kind, 0);
    auto* event = dynamic_cast<CMidiEvent*>(created.get());
    if (event == nullptr)
        return false;
    // Fetched before the kind is looked at, so any channel event, even a lone note-off, gives its
    // channel an instrument.
    CMidiInstrument* instrument = GetChannelInstrument(channel);
    if (!event->ReadBody(m_buffer) || m_buffer.GetPosition() > state.chunkEnd)
        return Fail(kUnexpectedEnd);

    // The event is asked for its status after its body is read, rather than the status byte, so
    // that a note-on of velocity 0 goes this way too.
    if (event->GetStatus() == CMidiTrackEvent::kNoteOff)
        return EndNoteFromNoteOff(static_cast<const CMidiNote&>(*event), channel, tick);
    if (kind == CMidiTrackEvent::kProgramChange) {
        auto& change = static_cast<CMidiProgramChange&>(*event);
        const int program = change.GetOwnProgram();
        // Events already placed keep the instrument they were given, so a different program needs
        // a new one instead of a change to the old. If the instrument has program 5 of its own,
        // another change to 5 keeps it, while a change to 12 replaces it for the events that
        // follow.
        if (instrument != nullptr && instrument->HasOwnProgram() && instrument->GetOwnProgram() != program) {
            instrument = NewChannelInstrument(channel);
            m_channels[static_cast<std::size_t>(channel)].instrument = instrument;
        }
        if (instrument != nullptr)
            instrument->SetProgram(static_cast<BYTE>(program));
        change.SetFollow(true);
    }
    // The fine half adds its value to the controller already placed and gets no event of its own.
    if (kind == CMidiTrackEvent::kControlChange
        && MergeFineController(static_cast<const CMidiControlEvent&>(*event), channel, tick))
        return true;

    event->SetInstrument(instrument);
    if (!PlaceEvent(index, *event, tick))
        return false;
    // The measure holds the event from here on. Releasing only after PlaceEvent has succeeded
    // leaves the event with the unique_ptr on every failure, since PlaceEvent adds it as its last
    // step.
    created.release();
    // The index of the reading track is kept with the note, because the note-off may come from
    // another track on the same channel.
    if (kind == CMidiTrackEvent::kNoteOn) {
        auto* note = static_cast<CMidiNote*>(event);
        m_channels[static_cast<std::size_t>(channel)].pending[static_cast<std::size_t>(note->GetPitch())].push_back(
            { note, index });
    } else if (kind == CMidiTrackEvent::kControlChange) {
        auto* control = static_cast<CMidiControlEvent*>(event);
        // The slot keeps only the latest event of its number; the tick stored with it decides
        // whether a later fine half belongs to it.
        if (control->HasFinePart())
            m_channels[static_cast<std::size_t>(channel)].controllers[static_cast<std::size_t>(
                control->GetController())] = { control, tick };
    }
    return true;
}

// Controller 39 is the fine half of controller 7, as 39 - 32 = 7. Numbers outside 32 to 63 fall
// out of the range test. The coarse half must have been read first, at the same tick; otherwise
// the fine one is placed as an event of its own.
bool CMidiFileReader::MergeFineController(const CMidiControlEvent& event, int channel, LONG tick)
{
    const int coarse = event.GetController() - kFineControllers;
    if (coarse < 0 || coarse >= kFineControllers)
        return false;
    TControllerSlot& slot = m_channels[static_cast<std::size_t>(channel)].controllers[static_cast<std::size_t>(coarse)];
    if (slot.event == nullptr || slot.tick != tick)
        return false;
    slot.event->StoreFine(event.GetValue());
    // Emptied, so that a second fine value at the same tick stands alone instead of overwriting
    // the first.
    slot = TControllerSlot();
    return true;
}

// The pending notes belong to a channel and key, whichever track read them. If notes on one key
// start at ticks 0 and 240, the first note-off ends the one from 240 and the second the one from
// 0.
bool CMidiFileReader::EndNoteFromNoteOff(const CMidiNote& noteOff, int channel, LONG tick)
{
    std::vector<TPendingNote>& stack =
        m_channels[static_cast<std::size_t>(channel)].pending[static_cast<std::size_t>(noteOff.GetPitch())];
    // A note-off with nothing to end is dropped and reading goes on.
    if (stack.empty())
        return true;
    const TPendingNote pending = stack.back();
    stack.pop_back();
    pending.note->StoreReleaseVelocities(noteOff.GetVelocity(), noteOff.GetVelocity(), false);
    return EndNote(*pending.note, pending.track, tick);
}

bool CMidiFileReader::EndTrackNotes(int index, LONG tick)
{
    for (TChannel& channel : m_channels) {
        for (std::vector<TPendingNote>& stack : channel.pending) {
            std::vector<TPendingNote> ending;
            // Notes of other tracks stay pending in their old order, which later note-offs rely on
            // to find the newest. This track's notes leave the stack before they are ended.
            const auto kept = std::stable_partition(stack.begin(), stack.end(),
                                                    [index](const TPendingNote& pending) { return pending.track != index; });
            ending.assign(kept, stack.end());
            stack.erase(kept, stack.end());
            for (const TPendingNote& pending : ending) {
                // No note-off gave a release velocity, so the note's own velocity stands in for
                // it.
                pending.note->StoreReleaseVelocities(pending.note->GetVelocity(), pending.note->GetVelocity(), false);
                if (!EndNote(*pending.note, pending.track, tick))
                    return false;
            }
        }
    }
    return true;
}

// The index is that of the track that read the note-on, so the end is searched for from that
// track's place in the systems.
bool CMidiFileReader::EndNote(CMidiNote& note, int index, LONG tick)
{
    TTrackState& state = m_tracks[static_cast<std::size_t>(index)];
    CMidiTrack* track = note.GetTrack();
    const CMidiMeasure* end = FindTrackMeasure(state, tick, true);
    if (end == nullptr)
        return false;
    // Every system the note reaches past its own takes a tie piece.
    const CMidiMeasure* start = note.GetMeasure();
    if (start != nullptr && start->GetSystem() != nullptr) {
        // A note that starts in system 2 and ends in system 5 asks for three pieces. This has to
        // come before the duration is set, so that a refused note is never stretched over the
        // systems.
        if (!AllowPieces(end->GetSystem()->GetIndex() - start->GetSystem()->GetIndex(), *state.track))
            return false;
    }
    if (track != nullptr)
        track->SetNoteDuration(note, tick - note.GetAbsoluteTime());
    return true;
}

bool CMidiFileReader::ReadMetaEvent(int index, BYTE type)
{
    TTrackState& state = m_tracks[static_cast<std::size_t>(index)];
    const LONG tick = static_cast<LONG>(state.time);
    int length = 0;
    if (!ReadBodyLength(state, length))
        return false;
    const int bodyStart = m_buffer.GetPosition();
    if (type == CMidiTrackEvent::kMetaEndOfTrack) {
        // Notes still sounding end at the track's last tick, and the systems must reach that tick
        // before the end is set. The ended flag then makes ReadEvents drop the track, even if
        // bytes remain in its chunk.
        if (!EndTrackNotes(index, tick) || FindTrackMeasure(state, tick, true) == nullptr)
            return false;
        state.track->SetEndOfTrack(tick);
        state.ended = true;
    } else {
        std::unique_ptr<CMidiTrackEvent> created =
            CreateMetaOrSystemEvent(m_pModel->NewId(), CMidiTrackEvent::kMeta, type);
        auto* event = dynamic_cast<CMidiMetaEvent*>(created.get());
        if (event == nullptr || !PlaceEvent(index, *event, tick))
            return false;
        created.release();
        // The range test leaves out both kNoChannel, when no channel is known yet, and a channel
        // prefix above 15, which would index past m_channels.
        if (auto* name = dynamic_cast<CMidiInstrumentNameText*>(event); name != nullptr && state.channel < kChannels)
            name->SetInstrument(GetChannelInstrument(state.channel));
        // The event already belongs to its measure, so a failed read has to take it out there; the
        // unique_ptr no longer holds it.
        if (length > 0 && !event->ReadData(length, m_buffer)) {
            event->GetMeasure()->RemoveEvent(*event, true);
            return false;
        }
        // Holds until the next channel event or prefix of this track sets the channel again.
        if (type == kChannelPrefix)
            state.channel = static_cast<BYTE>(static_cast<const CMidiMetaNumber&>(*event).GetValue());
    }
    // The stated length decides where the next delta time starts, however many bytes the event
    // read of its body.
    m_buffer.SetPosition(bodyStart + length);
    return true;
}

// Goes the same way as a meta event: length, place, then data. The status is handed to the factory
// because two kinds of event come through here.
bool CMidiFileReader::ReadSysExEvent(int index, BYTE status)
{
    TTrackState& state = m_tracks[static_cast<std::size_t>(index)];
    int length = 0;
    if (!ReadBodyLength(state, length))
        return false;
    const int bodyStart = m_buffer.GetPosition();
    std::unique_ptr<CMidiTrackEvent> created = CreateMetaOrSystemEvent(m_pModel->NewId(), status, 0);
    auto* event = dynamic_cast<CMidiSysExEvent*>(created.get());
    if (event == nullptr || !PlaceEvent(index, *event, static_cast<LONG>(state.time)))
        return false;
    created.release();
    if (length > 0 && !event->ReadData(length, m_buffer)) {
        event->GetMeasure()->RemoveEvent(*event, true);
        return Fail(kUnexpectedEnd);
    }
    m_buffer.SetPosition(bodyStart + length);
    return true;
}

// Events are stored with times relative to their system: tick 2400 in a system that starts at 1920
// gets the offset 480.
bool CMidiFileReader::PlaceEvent(int index, CMidiTrackEvent& event, LONG tick)
{
    TTrackState& state = m_tracks[static_cast<std::size_t>(index)];
    CMidiMeasure* measure = FindTrackMeasure(state, tick);
    if (measure == nullptr)
        return false;
    CMidiSystem* system = measure->GetSystem();
    LONG offset = tick - system->GetStartTick();
    const bool timeSignature =
        event.GetStatus() == CMidiTrackEvent::kMeta && event.GetSubType() == CMidiTrackEvent::kMetaTimeSignature;
    // In a system of 1920 ticks, a time signature at offset 960 or less stays at that offset,
    // while one at 1000 moves to offset 0 of the next system, which is appended if there is none.
    if (timeSignature && offset > system->GetLength() / 2) {
        // A time signature late in its system starts the next one. The
        // track's search keeps its place, so that the track's events up to
        // that system still find theirs.
        const long long end = SystemEnd(*system);
        CMidiSystem* next = end <= kLastTick ? FindSystem(system, *state.track, static_cast<LONG>(end)) : nullptr;
        measure = next != nullptr ? next->GetTrackMeasure(*state.track) : nullptr;
        if (measure == nullptr)
            return end <= kLastTick ? false : FailBeyondTheLastTick(*state.track);
        offset = 0;
    }
    event.SetTimes(offset, offset);
    measure->AddEvent(event);
    return true;
}

// The system found is remembered in the state, so the track's next search starts there instead of
// at the first system. A failed search leaves the old one in place.
CMidiMeasure* CMidiFileReader::FindTrackMeasure(TTrackState& state, LONG tick, bool ending)
{
    CMidiSystem* system = FindSystem(state.system, *state.track, tick, ending);
    if (system == nullptr)
        return nullptr;
    state.system = system;
    return system->GetTrackMeasure(*state.track);
}

// Looks back from the given system, then forward, and appends systems only when the part has none
// that reaches the tick. Without a system to start from, it begins at the part's first.
CMidiSystem* CMidiFileReader::FindSystem(CMidiSystem* from, CMidiTrack& track, LONG tick, bool ending)
{
    CMidiPart* part = track.GetPart();
    if (part == nullptr)
        return nullptr;
    // Whether the tick lies past the system (an ending tick may be its end).
    const auto beyond = [tick, ending](const CMidiSystem& system) {
        // For a system from 0 to 1920, tick 1920 lies beyond it for an ordinary event but not for
        // an ending one.
        const long long end = SystemEnd(system);
        return ending ? tick > end : tick >= end;
    };
    CMidiSystem* system = from != nullptr ? from : part->GetFirstSystem();
    while (system != nullptr && system->GetPrev() != nullptr && tick < system->GetStartTick())
        system = system->GetPrev();
    while (system != nullptr && beyond(*system))
        system = system->GetNext();
    while (system == nullptr) {
        // Systems of the last one's length up to the tick, counted and
        // checked against the caps before any is made.
        CMidiSystem* last = part->GetLastSystem();
        const long long length = last == nullptr ? 0 : last->GetLength();
        const long long past = last == nullptr ? 0 : tick - SystemEnd(*last);
        // With the last system ending at 1920, its length 1920 and the tick at 5760, an ordinary
        // event needs 3840 / 1920 + 1 = 3 more systems and an ending one (3840 + 1919) / 1920 = 2.
        // A length of 0 or less could never reach the tick, so the count is set where the cap
        // below refuses it. In a part without systems only one is counted; the next round measures
        // from that one.
        const long long needed = last == nullptr ? 1
            : length <= 0                         ? kMaxSystems
            : ending                              ? (past + length - 1) / length
                                                  : past / length + 1;
        if (part->GetSystemCount() + needed > kMaxSystems) {
            Fail("An event of the MIDI file lies too far beyond the measures before it");
            return nullptr;
        }
        if (m_measureCount + needed * part->GetTrackCount() > kMaxMeasures) {
            Fail("The MIDI file's tracks and length ask for more measures than a piece can hold");
            return nullptr;
        }
        if (last != nullptr && SystemEnd(*last) + needed * length > kLastTick) {
            FailBeyondTheLastTick(track);
            return nullptr;
        }
        // Each system gives every track of the part a measure, so 3 systems for 16 tracks ask for
        // 48.
        if (!AllowMeasures(needed * part->GetTrackCount(), track))
            return nullptr;
        CMidiSystem* added = part->AppendSystem(true);
        // Both counts grow as each system is made, so the next round, which needs one system less,
        // is checked against the true totals.
        m_measureCount += part->GetTrackCount();
        m_madeMeasures += part->GetTrackCount();
        if (last != nullptr)
            added->ApplyTimeSignatureRecord(last->GetTimeSignatureRecord());
        // Until an added system holds the tick, system stays null and the loop goes round again.
        if (!beyond(*added))
            system = added;
    }
    return system;
}

// The chunk number is the track's place in m_tracks plus 1; a track that is not there would give
// one more than the number of chunks.
int CMidiFileReader::ChunkNumber(const CMidiTrack& track) const
{
    const auto state = std::find_if(m_tracks.begin(), m_tracks.end(),
                                    [&track](const TTrackState& candidate) { return candidate.track == &track; });
    return static_cast<int>(state - m_tracks.begin()) + 1;
}

bool CMidiFileReader::FailBeyondTheLastTick(const CMidiTrack& track)
{
    m_error.Format("An event of the MIDI file lies beyond the last tick a piece can hold (track %d, byte %d)",
                   ChunkNumber(track), m_buffer.GetPosition());
    return false;
}

// Only asks; FindSystem does the counting when it appends a system.
bool CMidiFileReader::AllowMeasures(long long count, const CMidiTrack& track)
{
    return m_madeMeasures + count <= m_measureBound || FailBound("measures", m_measureBound, track);
}

// Unlike AllowMeasures, this also counts the pieces once they are allowed, so it must be called
// once for each note that ends. The bound for a single note is tested first, so one very long note
// is named as such in the text.
bool CMidiFileReader::AllowPieces(long long notePieces, const CMidiTrack& track)
{
    if (notePieces > m_notePieceBound)
        return FailBound("tied pieces of one held note", m_notePieceBound, track);
    if (m_madePieces + notePieces > m_pieceBound)
        return FailBound("tied note pieces", m_pieceBound, track);
    m_madePieces += notePieces;
    return true;
}

bool CMidiFileReader::FailBound(const char* what, long long bound, const CMidiTrack& track)
{
    m_error.Format("The MIDI file asks for more than the %lld %s that a file of %d bytes may make, and is taken "
                   "for a damaged one (track %d, byte %d)",
                   bound, what, m_buffer.GetLength(), ChunkNumber(track), m_buffer.GetPosition());
    return false;
}

// One instrument serves the channel in all tracks. If none could be made, the entry stays null and
// the next event on the channel tries again.
CMidiInstrument* CMidiFileReader::GetChannelInstrument(int channel)
{
    TChannel& entry = m_channels[static_cast<std::size_t>(channel)];
    if (entry.instrument == nullptr)
        entry.instrument = NewChannelInstrument(channel);
    return entry.instrument;
}

// Sets up the instrument but does not enter it in m_channels; the caller stores it, either on
// first use or to replace the one before a program change.
CMidiInstrument* CMidiFileReader::NewChannelInstrument(int channel)
{
    CMidiInstrument* instrument = m_pModel->CreateInstrument();
    if (instrument == nullptr)
        return nullptr;
    instrument->SetDevice(0);
    instrument->SetChannel(static_cast<BYTE>(channel));
    instrument->SetOwnTransposition(0);
    instrument->SetLocked(true);
    instrument->SetPercussion(channel == kDrumChannel);
    instrument->SetProgram(0);
    return instrument;
}

} // namespace ov
