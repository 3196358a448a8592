// CMidiClipboard: the transactions of cut, delete and paste, deleting the
// picked events, and clearing or opening a tick range of a track.

#include "MIDI/Edits/MidiClipboard.h"

#include "MIDI/Conversion/MidiWriteBack.h"
#include "MIDI/Edits/MidiClipboardEvents.h"
#include "MIDI/Events/MidiNote.h"
#include "MIDI/Events/MidiTrackEvent.h"
#include "MIDI/Model/Midi.h"
#include "MIDI/Model/MidiMeasure.h"
#include "MIDI/Model/MidiPart.h"
#include "MIDI/Model/MidiSystem.h"
#include "MIDI/Model/MidiTrack.h"
#include "Score/Operations/OperationRecorder.h"

#include <algorithm>
#include <memory>
#include <set>
#include <vector>

namespace ov {

using namespace midi_clipboard;

namespace {

// Compares addresses and never reads the event, so the callers can ask about a pointer whose event
// an earlier deletion has already destroyed.
bool Holds(const CMidiMeasure& measure, const CMidiTrackEvent* event)
{
    const auto& events = measure.GetEvents();
    return std::find(events.begin(), events.end(), event) != events.end();
}

// CutEvent and InsertSpace leave these events where they are. DeleteSelectedEvents has rules of
// its own and does remove a picked program change that doesn't follow its instrument.
bool StaysInRangeEdits(const CMidiTrackEvent& event)
{
    return IsProgramChange(event) || event.IsEndOfTrack();
}

} // namespace

// Opens the transaction that EndEdit must close on every path after a true result. False means the
// model has no recorder and nothing was begun, so the caller returns without calling EndEdit.
// Afterwards note edits go through m_pNoteRecorder and all other edits through
// m_pDocumentRecorder; the two are the same object unless the part is linked to a score.
bool CMidiClipboard::BeginEdit(CMidiPart& part, UINT nameId)
{
    CMidi& model = part.GetModel();
    m_pDocumentRecorder = model.GetRecorder();
    if (m_pDocumentRecorder == nullptr)
        return false;
    m_pNoteRecorder = m_pDocumentRecorder;
    if (part.GetScorePart() != nullptr) {
        // The notes of a score-linked part are rebuilt through the notation
        // afterwards; new ones still take ids from the document's counter.
        m_pLocalRecorder = std::make_unique<COperationRecorder>(m_pDocumentRecorder->GetDocument(), nullptr,
                                                                &m_pDocumentRecorder->GetIdCounter());
        m_pNoteRecorder = m_pLocalRecorder.get();
        m_pLocalRecorder->Begin(nameId);
    }
    m_pDocumentRecorder->Begin(nameId);
    return true;
}

// Closes what BeginEdit opened, either keeping or rolling back everything done in between. After a
// success m_changed keeps its measures, which is why DeleteRange and Paste empty it before they
// start collecting.
void CMidiClipboard::EndEdit(CMidiPart& part, bool success)
{
    if (success) {
        // The measures were listed in the order the edits met them, so they are put into
        // write-back order first; the stable sort keeps measures that compare equal in the order
        // they were added.
        std::stable_sort(m_changed.begin(), m_changed.end(), WriteBackOrder);
        // The notes of a score-linked part changed unrecorded: the notation
        // is rebuilt from them inside the same transaction.
        if (m_pLocalRecorder != nullptr && part.GetScorePart() != nullptr)
            WriteBackMidiMeasures(m_changed, *m_pDocumentRecorder, EMidiNoteEdits::Unrecorded);
        if (m_pLocalRecorder != nullptr)
            m_pLocalRecorder->End();
        // The document's transaction closes last, so the notation rebuilt above is still recorded
        // in it.
        m_pDocumentRecorder->End();
    } else {
        if (m_pLocalRecorder != nullptr)
            m_pLocalRecorder->Cancel();
        m_pDocumentRecorder->Cancel();
        // The rollback may have taken measures of the list away.
        m_changed.clear();
    }
    // m_pNoteRecorder may point at the local recorder destroyed here, so it is cleared along with
    // it.
    m_pLocalRecorder.reset();
    m_pDocumentRecorder = nullptr;
    m_pNoteRecorder = nullptr;
}

// The copy has to come first, since DeleteRange removes the very events it reads. The clipboard
// keeps the copy even when the deletion fails and is rolled back.
bool CMidiClipboard::CutPart(CMidiPart& part)
{
    CopyPart(part);
    return DeleteRange(part, nullptr);
}

// A track without a part is still copied, but nothing is deleted and the result is false.
bool CMidiClipboard::CutTrack(CMidiTrack& track)
{
    CopyTrack(track);
    return track.GetPart() != nullptr && DeleteRange(*track.GetPart(), &track);
}

bool CMidiClipboard::DeletePart(CMidiPart& part)
{
    return DeleteRange(part, nullptr);
}

bool CMidiClipboard::DeleteTrack(CMidiTrack& track)
{
    return track.GetPart() != nullptr && DeleteRange(*track.GetPart(), &track);
}

// Deletes the picked events of one track, or of all tracks of the part when track is null. The
// first failure ends the loop and cancels the transaction, so tracks already done get their events
// back. With nothing picked the result is still true.
bool CMidiClipboard::DeleteRange(CMidiPart& part, CMidiTrack* track)
{
    if (!BeginEdit(part, kCutName))
        return false;
    m_changed.clear();
    bool deleted = true;
    if (track != nullptr) {
        deleted = DeleteSelectedEvents(*track);
    } else {
        for (int index = 0; index < part.GetTrackCount() && deleted; ++index)
            deleted = DeleteSelectedEvents(*part.GetTrack(index));
    }
    EndEdit(part, deleted);
    return deleted;
}

// Collects the picked events of a measure before deleting them, because a deletion changes the
// list being walked. Returns false as soon as an event can't be deleted and leaves the rollback to
// DeleteRange.
bool CMidiClipboard::DeleteSelectedEvents(CMidiTrack& track)
{
    for (CMidiMeasure* measure = track.GetFirstMeasure(); measure != nullptr; measure = measure->GetNext()) {
        std::vector<CMidiTrackEvent*> picked;
        for (CMidiTrackEvent* event : measure->GetEvents()) {
            // A note is taken through its first piece: its end and its tied continuations go with
            // it, so a pick on a later piece alone has no effect here.
            if (IsNoteEnd(*event) || ContinuesEarlierPiece(*event) || !event->IsPicked() || event->IsEndOfTrack())
                continue;
            if (IsProgramChange(*event) && event->FollowsInstrument())
                continue;
            picked.push_back(event);
        }
        bool removed = false;
        for (CMidiTrackEvent* event : picked) {
            // Deleting one event may take others with it.
            if (!Holds(*measure, event))
                continue;
            // Generated events are detached directly, without a recorder; the others go through
            // DeleteEvent, whose failure ends the whole deletion.
            if (event->IsGenerated())
                event->DetachFromMeasure(*measure, true);
            else if (!DeleteEvent(*event))
                return false;
            removed = true;
        }
        if (removed)
            AddChanged(measure);
    }
    return true;
}

// Returns whether the event has left its measure; an event that had no measure counts as deleted.
// The measure is read up front, because the event may not exist any more at the final check, which
// compares only its address.
bool CMidiClipboard::DeleteEvent(CMidiTrackEvent& event)
{
    CMidiMeasure* measure = event.GetMeasure();
    if (auto* note = dynamic_cast<CMidiNote*>(&event)) {
        // The pieces that continue it go with the note.
        note->SetTiedDuration(*m_pNoteRecorder, note->GetDuration());
        note->Delete(*m_pNoteRecorder);
    } else {
        // Events other than notes are recorded in the document even when the part is linked to a
        // score.
        event.Delete(*m_pDocumentRecorder);
    }
    return measure == nullptr || !Holds(*measure, &event);
}

// Ignores null and measures without a system or track, and lists a measure once, so callers may
// pass the same one repeatedly or hand on a failed lookup unchecked.
void CMidiClipboard::AddChanged(CMidiMeasure* measure)
{
    if (measure != nullptr && measure->GetSystem() != nullptr && measure->GetTrack() != nullptr &&
        std::find(m_changed.begin(), m_changed.end(), measure) == m_changed.end())
        m_changed.push_back(measure);
}

// Callers use this before a note is shortened or moved, for the measures it is about to leave, and
// again afterwards for those it has reached.
void CMidiClipboard::AddNoteMeasures(const CMidiNote& note)
{
    CollectNoteMeasures(note, m_changed);
}

void CMidiClipboard::CutTrackRange(LONG a, LONG n, CMidiTrack& track)
{
    // Summed in 64 bits, so that a range near the upper limit of LONG can't wrap and end the loop
    // early.
    const long long end = static_cast<long long>(a) + n;
    for (CMidiMeasure* measure = track.GetMeasureAtTick(a, false);
         measure != nullptr && measure->GetSystem() != nullptr && measure->GetSystem()->GetStartTick() <= end;
         measure = measure->GetNext())
        CutMeasureRange(a, n, *measure);
}

// Works on a copy of the event list, since CutEvent removes and adds events while the loop runs.
void CMidiClipboard::CutMeasureRange(LONG a, LONG n, CMidiMeasure& measure)
{
    std::vector<CMidiTrackEvent*> candidates;
    for (CMidiTrackEvent* event : measure.GetEvents()) {
        if (IsNoteEnd(*event))
            continue;
        const auto* note = dynamic_cast<const CMidiNote*>(event);
        // Of a note with several pieces in this measure only the first is kept. A piece continued
        // from an earlier measure stays a candidate, because that measure may lie before the range
        // and not be visited.
        if (note != nullptr && note->GetPrevTie() != nullptr && note->GetPrevTie()->GetMeasure() == &measure)
            continue;
        candidates.push_back(event);
    }
    for (CMidiTrackEvent* event : candidates) {
        if (Holds(measure, event))
            CutEvent(a, n, *event);
    }
}

// Clears the range from one event by comparing its span with a and a + n. With a = 480 and n =
// 480, a note from 240 to 1200 is cut to 240 ticks and a copy of 240 ticks starts at 960; a note
// from 720 to 1200 becomes one from 960 to 1200; a note from 500 to 900 is deleted.
void CMidiClipboard::CutEvent(LONG a, LONG n, CMidiTrackEvent& event)
{
    if (StaysInRangeEdits(event))
        return;
    LONG start = 0;
    LONG end = 0;
    NotationSpan(event, start, end);
    const LONG rangeEnd = a + n;
    if (end < a || start > rangeEnd)
        return;
    CMidiMeasure* measure = event.GetMeasure();
    CMidiTrack* track = measure != nullptr ? measure->GetTrack() : nullptr;
    if (track == nullptr)
        return;
    // Listed before the event is touched, because a deleted or detached event can't name its
    // measure any more.
    AddChanged(measure);
    if (event.IsGenerated()) {
        event.DetachFromMeasure(*measure, true);
        return;
    }
    auto* note = dynamic_cast<CMidiNote*>(&event);
    if (note != nullptr && start < a) {
        // The event may be a later piece of its chain, while the tied duration set below counts
        // from the first.
        CMidiNote* first = note->GetFirstTiePiece();
        AddNoteMeasures(*first);
        first->SetTiedDuration(*m_pNoteRecorder, a - start);
        if (end > rangeEnd) {
            CMidiMeasure* after = track->GetMeasureAtTick(rangeEnd, false);
            if (after != nullptr && after->GetSystem() != nullptr) {
                // The copy wants its place relative to the measure: a range end of 2400 in a
                // system that starts at 1920 gives an offset of 480.
                if (CMidiNote* rest = first->CopyWithDuration(*m_pNoteRecorder, *after,
                                                              rangeEnd - after->GetSystem()->GetStartTick(),
                                                              end - rangeEnd))
                    AddNoteMeasures(*rest);
            }
        }
        return;
    }
    if (note != nullptr && end > rangeEnd) {
        CMidiNote* first = note->GetFirstTiePiece();
        AddNoteMeasures(*first);
        first->SetTimeAndTiedDuration(*m_pNoteRecorder, rangeEnd, end - rangeEnd);
        AddNoteMeasures(*first);
        return;
    }
    DeleteEvent(event);
}

void CMidiClipboard::InsertSpace(LONG a, LONG n, CMidiTrack& track)
{
    // Each note is shifted or split once, through the first of its pieces
    // met: a note whose pieces lie in several visited measures would
    // otherwise move twice, and one whose later pieces lie beyond them
    // would not move at all.
    std::set<const CMidiNote*> handled;
    CMidiMeasure* firstMeasure = track.GetMeasureAtTick(a, false);
    // Measures are visited from the last to the first, so an event pushed forward lands in a
    // measure already done and isn't pushed again.
    for (CMidiMeasure* measure = track.GetMeasureAtTick(a + n, false); measure != nullptr;
         measure = measure == firstMeasure ? nullptr : measure->GetPrevious()) {
        std::vector<CMidiTrackEvent*> candidates;
        for (CMidiTrackEvent* event : measure->GetEvents()) {
            if (!IsNoteEnd(*event))
                candidates.push_back(event);
        }
        for (CMidiTrackEvent* event : candidates) {
            // An earlier step of this loop may have removed the event, so it is looked up before
            // it is read. Time signatures keep their place as well.
            if (!Holds(*measure, event) || StaysInRangeEdits(*event) ||
                IsMeta(*event, CMidiTrackEvent::kMetaTimeSignature))
                continue;
            LONG start = 0;
            LONG end = 0;
            NotationSpan(*event, start, end);
            if (end < a)
                continue;
            AddChanged(measure);
            if (event->IsGenerated()) {
                event->DetachFromMeasure(*measure, true);
                continue;
            }
            auto* note = dynamic_cast<CMidiNote*>(event);
            if (note == nullptr) {
                event->MoveTo(*m_pDocumentRecorder, event->GetAbsoluteTime() + n);
                // The event may now lie in another measure, so both its old and its new one are
                // listed.
                AddChanged(event->GetMeasure());
                continue;
            }
            CMidiNote* first = note->GetFirstTiePiece();
            if (!handled.insert(first).second)
                continue;
            AddNoteMeasures(*first);
            if (start >= a) {
                // The note starts at or after a, so it moves as a whole and its length, end -
                // start, stays the same.
                first->SetTimeAndTiedDuration(*m_pNoteRecorder, first->GetAbsoluteTime() + n, end - start);
                AddNoteMeasures(*first);
                continue;
            }
            // A note that ends at a leaves nothing to continue.
            if (end <= a)
                continue;
            // The note began before a and is split there. With a = 480 and n = 960, a note from
            // 240 to 720 is shortened to 240 ticks, and its other 240 ticks continue at 1440.
            first->SetTiedDuration(*m_pNoteRecorder, a - start);
            CMidiMeasure* after = track.GetMeasureAtTick(a + n, false);
            if (after != nullptr && after->GetSystem() != nullptr) {
                if (CMidiNote* rest = first->CopyWithDuration(*m_pNoteRecorder, *after,
                                                              a + n - after->GetSystem()->GetStartTick(), end - a)) {
                    // The copy already stands behind the new space, so it is marked as done in
                    // case the loop meets it.
                    handled.insert(rest);
                    AddNoteMeasures(*rest);
                }
            }
        }
    }
}

} // namespace ov
