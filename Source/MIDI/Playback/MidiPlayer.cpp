/*
 * Walks a model's events in performance order and writes them as timed entries into a circular
 * buffer for the Timer16 engine. Start places the iterator, and Fill writes until the buffer is
 * full, leaving in m_resumeIndex the message at which the next Refill goes on. Entries for events
 * carry a key that is also kept in m_sent with the event's position. m_sounding lists by part the
 * notes struck and not yet ended, and m_noteOffs holds the latest end for each channel and pitch;
 * markers flush them and a loop resets them. Scrub mode refills through ScrubFill instead.
 */
#include "MIDI/Playback/MidiPlayer.h"

#include "MIDI/Events/MidiDurationEndEvent.h"
#include "MIDI/Events/MidiNote.h"
#include "MIDI/Events/MidiTrackEvent.h"
#include "MIDI/Instruments/MidiInstrument.h"
#include "MIDI/Model/Midi.h"
#include "MIDI/Model/MidiMeasure.h"
#include "MIDI/Model/MidiPart.h"
#include "MIDI/Model/MidiTrack.h"
#include "MIDI/Playback/MidiFlatIterator.h"
#include "MIDI/Playback/MidiTrackIterator.h"
#include "MIDI/Playback/MidiTransport.h"
#include "MIDI/Timer/Timer16Facade.h"

#include <algorithm>
#include <limits>

namespace ov {

namespace {

// Keys of sent records, never reused in the process, so that a stale
// notification can match no later record.
std::uintptr_t NextRecordKey()
{
    // The first key is 1, so a null record pointer can mean an entry without a record.
    static std::uintptr_t key = 0;
    return ++key;
}

void* KeyRecord(std::uintptr_t key)
{
    return reinterpret_cast<void*>(key);
}

// The index of a note's channel and pitch in the note-off table, or -1.
int NoteOffIndex(const CMidiTrackEvent& note)
{
    const CMidiInstrument* instrument = note.GetInstrument();
    if (instrument == nullptr)
        return -1;
    // Each channel takes 128 slots, one per pitch: channel 9 and pitch 38 give 9 * 128 + 38 =
    // 1190.
    const int index = instrument->GetChannel() * 128 + (note.GetPitch() & 0x7F);
    return index < CMidiPlayer::kNoteOffTableSize ? index : -1;
}

} // namespace

CMidiPlayer::CMidiPlayer(CMidiTransport& transport)
    : m_transport(transport), m_buffer(AllocCircularBuffer(kBufferCapacity))
{
}

CMidiPlayer::~CMidiPlayer()
{
    if (m_buffer != 0)
        FreeCircularBuffer(m_buffer);
}

bool CMidiPlayer::IsForward() const
{
    return m_pIterator == nullptr || m_pIterator->IsForward();
}

// A buffer that could not be allocated counts as full, so nothing is written to it.
bool CMidiPlayer::IsFull() const
{
    return m_buffer == 0 || IsBufFull(m_buffer) != 0;
}

// The key for backward play is set only on request. Callers test IsFull before they pass a new
// record, because AddRecord has already queued it when this function refuses the entry.
bool CMidiPlayer::Put(LONG time, DWORD message, DWORD backward, const SSentRecord* record, bool backwardToo)
{
    if (IsFull())
        return false;
    void* key = record != nullptr ? KeyRecord(record->key) : nullptr;
    const TEvent16 entry{ time, message, backward, key, backwardToo ? key : nullptr };
    PutEvent(m_buffer, &entry);
    return true;
}

const CMidiPlayer::SSentRecord& CMidiPlayer::AddRecord(const TMidiEventPos& position)
{
    m_sent.push_back({ NextRecordKey(), position });
    return m_sent.back();
}

void CMidiPlayer::ClearNoteOffTable()
{
    std::fill(m_noteOffs.begin(), m_noteOffs.end(), 0);
}

void CMidiPlayer::ResetSounding()
{
    const CMidi* model = m_transport.GetModel();
    m_sounding.assign(static_cast<std::size_t>(model != nullptr ? model->GetPartCount() : 0), {});
}

void CMidiPlayer::ClearQueues()
{
    m_sent.clear();
    for (std::vector<CMidiNote*>& notes : m_sounding)
        notes.clear();
}

void CMidiPlayer::Start()
{
    if (m_noteOffs.empty())
        m_noteOffs.assign(kNoteOffTableSize, 0);
    else
        ClearNoteOffTable();
    const bool scrub = m_transport.IsScrubMode();
    // Scrubbing seeks by the model's own ticks, normal play by performance ticks with repeats
    // unfolded.
    PrepareIterator(scrub, m_transport.GetPlayPosition());
    ResetSounding();
    if (scrub) {
        m_scrubPosition = m_transport.GetPlayPosition();
        m_scrubLow = std::numeric_limits<LONG>::min();
        m_scrubHigh = std::numeric_limits<LONG>::max();
    } else {
        // An entry with message 0 and no record marks the play position, so the buffer is not
        // empty even if the fill finds no event.
        Put(m_transport.GetPlayPosition(), 0, 0, nullptr, false);
        if (!Fill())
            m_transport.OnBufferEmpty();
    }
    SetPending_WM_TAKENEVENT(m_buffer, 0);
}

void CMidiPlayer::PrepareIterator(bool byModelTick, LONG tick)
{
    ClearHighlights();
    m_resumeIndex = 0;
    const bool usePlayOrders = !m_transport.IsScrubMode();
    // An iterator made for the other mode cannot be reused: normal play needs play orders,
    // scrubbing must have none.
    if (m_pIterator != nullptr && (m_pIterator->GetPlayOrder(0) != nullptr) != usePlayOrders)
        m_pIterator.reset();
    CMidi* model = m_transport.GetModel();
    if (m_pIterator == nullptr && model != nullptr)
        m_pIterator = std::make_unique<CMidiFlatIterator>(true, *model, usePlayOrders);
    if (m_pIterator == nullptr)
        return;
    if (byModelTick)
        m_pIterator->SeekModelTime(0, tick);
    else
        m_pIterator->Seek(0, tick);
    m_pIterator->Next();
    // Next above has made the first position current: the fill takes it.
    m_resumeIndex = m_pIterator->IsValid() ? 1 : 0;
}

bool CMidiPlayer::Skips(const CMidiTrackEvent& event, LONG time) const
{
    const int status = event.GetStatus();
    // From the stop tick on no note is struck. With a stop at 1920, a note-on at 1920 is dropped,
    // while this test lets a note-off there through. A negative stop tick means none.
    const int stopTick = m_transport.GetStopTick();
    if (stopTick >= 0 && time >= stopTick && status == CMidiTrackEvent::kNoteOn)
        return true;
    if (status == CMidiTrackEvent::kMeta) {
        // Only the first track's tempo drives the engine, and a meta event
        // goes to the engine as an engine code or not at all.
        const CMidi* model = m_transport.GetModel();
        if (event.GetSubType() == CMidiTrackEvent::kMetaTempo && event.GetTrack() != model->GetFirstTrack())
            return true;
        if (event.GetMessageCount() > 0 && (event.GetMessage(1) & 0x80000000) == 0)
            return true;
    }
    if (!event.CanEdit(false))
        return true;
    if (status == CMidiTrackEvent::kNoteOn) {
        const auto* note = dynamic_cast<const CMidiNote*>(&event);
        const CMidiNote* previous = note != nullptr ? note->GetPrevTie() : nullptr;
        if (previous != nullptr) {
            // A tied continuation sounds on from its previous piece unless
            // the play order jumped in between.
            if (previous->GetMeasure() == event.GetMeasure())
                return true;
            // Take a tie from system 4 into 5: after 4 the note sounds on and is skipped, but if a
            // repeat jumps from 8 back to 5, the previous played system is 8 and the note is
            // struck again.
            const CMidiTrackIterator* head = m_pIterator->GetHead();
            const CMidiMeasure* measure = previous->GetMeasure();
            if (head != nullptr && measure != nullptr && measure->GetSystem() != nullptr
                && head->GetPreviousPlayedSystem() == measure->GetSystem())
                return true;
        }
    }
    return false;
}

// Grows the table for a part it does not cover yet. Growing can move the lists, so a returned
// pointer must not be kept across another call.
std::vector<CMidiNote*>* CMidiPlayer::SoundingOf(const TMidiEventPos& position)
{
    const CMidiPart* part = position.GetPart();
    if (part == nullptr || part->GetIndex() < 0)
        return nullptr;
    const auto index = static_cast<std::size_t>(part->GetIndex());
    if (index >= m_sounding.size())
        m_sounding.resize(index + 1);
    return &m_sounding[index];
}

void CMidiPlayer::NoteSounds(CMidiNote& note)
{
    // The head stands for the whole chain, because the end of the note is looked up by the head as
    // well.
    auto* head = static_cast<CMidiNote*>(note.GetChainHead());
    if (std::vector<CMidiNote*>* sounding = SoundingOf(m_pIterator->GetPosition()))
        sounding->push_back(head);
    const CMidiTrackEvent* end = note.GetChainEndEvent();
    const int index = NoteOffIndex(note);
    if (!m_noteOffs.empty() && end != nullptr && index >= 0) {
        // Overlapping notes on one key share a slot, and the later end wins: ends at 480 and 960
        // leave 960.
        int& latest = m_noteOffs[static_cast<std::size_t>(index)];
        latest = std::max(latest, static_cast<int>(end->GetAbsoluteTime()));
    }
}

// Returns false once nothing more will come. The call that reaches the end of the walk still
// returns true; the next one finds the iterator at its end and loops or gives up.
bool CMidiPlayer::Fill()
{
    if (m_transport.GetModel() == nullptr || m_pIterator == nullptr)
        return false;
    if (m_pIterator->IsAtEnd() && m_resumeIndex == 0) {
        // Without a stop tick the loop falls due once the longest part has
        // played, not at the end of the walk (the largest tick).
        const int stopTick = m_transport.GetStopTick();
        if (!LoopOrEnd(stopTick >= 0 ? stopTick : m_transport.GetPerformanceEnd()))
            return false;
    }
    if (IsFull())
        return true;
    // The current position still has messages to write, so the walk must not advance before they
    // are out.
    bool resume = m_resumeIndex > 0 && m_pIterator->IsValid();
    for (;;) {
        if (!resume) {
            m_resumeIndex = 0;
            if (!m_pIterator->Next())
                return true;
        }
        const int first = resume ? m_resumeIndex : 1;
        resume = false;
        m_resumeIndex = 0;
        const LONG time = m_pIterator->GetCurrentTime();
        // Queued times are relative to the transport's offset: time 2000 with offset 500 is queued
        // at 1500. The stop tick is compared with the full time.
        const LONG queued = time - m_transport.GetOffset();
        const int stopTick = m_transport.GetStopTick();
        // Events exactly at the stop tick still pass, so that note-offs falling on it go out.
        if (stopTick >= 0 && time > stopTick)
            return LoopOrEnd(stopTick);
        const TMidiEventPos position = m_pIterator->GetPosition();

        if (position.event == nullptr) {
            ClearNoteOffTable();
            if (position.GetPart() == nullptr)
                continue;
            // Set before the flush, so that a full buffer brings the next fill back to this
            // marker. Notes flushed by then have left the list and are not ended twice.
            m_resumeIndex = 1;
            if (!FlushSoundingNotes(queued, position))
                return true;
            if (IsFull())
                return true;
            Put(queued, 0, 0, &AddRecord(position), false);
            m_resumeIndex = 0;
            continue;
        }

        CMidiTrackEvent& event = *position.event;
        const int status = event.GetStatus();
        const int count = event.GetMessageCount();
        if (first == 1) {
            // An event that would be skipped still goes out if it ends a note already struck;
            // otherwise that note would hang.
            if (Skips(event, time) && !EndsSoundingNote(position))
                continue;
            // Tested before the bookkeeping below, which must run once per event. A resume at
            // message 1 comes through here again, a resume at a later message passes it by.
            if (IsFull()) {
                m_resumeIndex = 1;
                return true;
            }
            if (status == CMidiTrackEvent::kNoteOn) {
                if (auto* note = dynamic_cast<CMidiNote*>(&event))
                    NoteSounds(*note);
            } else if (status == CMidiTrackEvent::kNoteOff && !AcceptNoteOff(position)) {
                continue;
            }
        }
        for (int index = first; index <= count; ++index) {
            TMidiEventPos sent = position;
            sent.messageIndex = index;
            if (IsFull()) {
                // An event cut off before its third message leaves 3 here, and the next fill
                // starts with that message.
                m_resumeIndex = index;
                return true;
            }
            Put(queued, event.GetMessage(index), 0, &AddRecord(sent), false);
        }
    }
}

// Looks without changing anything; AcceptNoteOff is what takes the note off the list.
bool CMidiPlayer::EndsSoundingNote(const TMidiEventPos& position)
{
    const auto* end = dynamic_cast<const CMidiDurationEndEvent*>(position.event);
    auto* note = end != nullptr ? dynamic_cast<CMidiNote*>(end->GetOwner()) : nullptr;
    const std::vector<CMidiNote*>* sounding = note != nullptr ? SoundingOf(position) : nullptr;
    if (sounding == nullptr)
        return false;
    // The chain was struck at its first tie piece.
    const CMidiTrackEvent* head = note->GetFirstTiePiece()->GetChainHead();
    return std::find(sounding->begin(), sounding->end(), head) != sounding->end();
}

// The note leaves the list even if its note-off is refused. With a latest end of 960 on the key, a
// note-off at 480 is dropped so that it does not cut the longer note, and the one at 960 passes.
bool CMidiPlayer::AcceptNoteOff(const TMidiEventPos& position)
{
    const auto* end = dynamic_cast<const CMidiDurationEndEvent*>(position.event);
    auto* note = end != nullptr ? dynamic_cast<CMidiNote*>(end->GetOwner()) : nullptr;
    if (note == nullptr)
        return true;
    CMidiTrackEvent* head = note->GetChainHead();
    if (std::vector<CMidiNote*>* sounding = SoundingOf(position))
        sounding->erase(std::remove(sounding->begin(), sounding->end(), head), sounding->end());
    const int index = NoteOffIndex(*note);
    if (m_noteOffs.empty() || index < 0)
        return true;
    return end->GetAbsoluteTime() >= m_noteOffs[static_cast<std::size_t>(index)];
}

bool CMidiPlayer::FlushSoundingNotes(LONG time, const TMidiEventPos& marker)
{
    std::vector<CMidiNote*>* sounding = SoundingOf(marker);
    if (sounding == nullptr)
        return true;
    std::size_t done = 0;
    bool room = true;
    for (; done < sounding->size(); ++done) {
        if (IsFull()) {
            room = false;
            break;
        }
        CMidiTrackEvent* end = (*sounding)[done]->GetChainEndEvent();
        if (end == nullptr)
            continue;
        TMidiEventPos record{ marker.measure != end->GetMeasure() ? marker.measure : nullptr, end, 1 };
        // Both directions carry the same key, with the end event's first message for forward play
        // and its last for backward.
        Put(time, end->GetMessage(1), end->GetMessage(-1), &AddRecord(record), true);
    }
    // Only the notes dealt with are erased, so after a full buffer the next call goes on with the
    // rest. Notes without an end event count as dealt with.
    sounding->erase(sounding->begin(), sounding->begin() + static_cast<std::ptrdiff_t>(done));
    return room;
}

bool CMidiPlayer::LoopOrEnd(LONG time)
{
    if (!m_transport.IsLooping())
        return false;
    // The position moves back first, because both the loop message and the new seek read it.
    m_transport.SetPlayPositionFromModel(m_transport.GetRangeStart(), false);
    // The message holds the loop code in its top 8 bits and the target in the lower 24. Position
    // 1920 fills those with 0x000780; ticks from 16,777,216 on lose their upper bits.
    const DWORD position = static_cast<DWORD>(m_transport.GetPlayPosition()) & 0xFFFFFF;
    const DWORD message = kLoopCode << 24 | position;
    Put(time, message, message, nullptr, false);
    ResetSounding();
    PrepareIterator(false, m_transport.GetPlayPosition());
    ClearNoteOffTable();
    return true;
}

bool CMidiPlayer::Refill()
{
    if (m_transport.IsScrubMode())
        return ScrubFill();
    // With nothing left to write, play still goes on while sent records are waiting.
    return Fill() || !m_sent.empty();
}

// Also tries again to allocate a buffer that is missing. Dropping the iterator makes the next
// PrepareIterator build a new one for the model.
void CMidiPlayer::Reset()
{
    if (m_buffer != 0)
        ClearCircularBuffer(m_buffer);
    else
        m_buffer = AllocCircularBuffer(kBufferCapacity);
    ClearQueues();
    ClearHighlights();
    m_pIterator.reset();
    m_resumeIndex = 0;
    ClearNoteOffTable();
}

} // namespace ov
