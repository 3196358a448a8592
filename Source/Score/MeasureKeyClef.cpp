// CMeasure: key signature and clef changes that keep the rest of the staff
// as it was.

#include "Score/Measure.h"

#include "Score/Chunks/ClefChunk.h"
#include "Score/Chunks/KeySignatureChunk.h"
#include "Score/Operations/ClefOperations.h"
#include "Score/Operations/OperationRecorder.h"

#include <vector>

namespace ov {

namespace {

// A clef of the kind at the position, recorded with an undo history.
CClefChunk* MeasureKeyClefInsert(COperationRecorder& recorder, CMeasure& measure, int position, int kind)
{
    // The insertion takes no kind, so a clef that comes out different is changed in a second step;
    // a failed insertion is passed on as null.
    CClefChunk* clef = CClefChunk::Insert(recorder, measure, position, recorder.NewId());
    if (clef != nullptr && clef->GetClefKind() != kind) {
        RecordOrApply(
            &recorder, [&] { return std::make_unique<COpClefChg>(*clef, kind); },
            [&] { return ChangeClefKind(*clef, kind); });
    }
    return clef;
}

// Where no clef is in force the staff reads as treble, so callers can compare kinds without a null
// case.
int MeasureKeyClefKindOf(const CClefChunk* clef)
{
    return clef != nullptr ? clef->GetClefKind() : CClefChunk::kTreble;
}

} // namespace

// Changes the key from this measure on. With restoreNext the next measure keeps the key it had, so
// the change stays within this one measure. Returns null when no key signature could be made to
// start here.
CKeySignatureChunk* CMeasure::SetKeySignature(COperationRecorder& recorder, int count, int accidentalKind,
                                              bool restoreNext)
{
    if (m_pKeySignature != nullptr && m_pKeySignature->GetCount() == count
        && m_pKeySignature->GetAccidentalKind() == accidentalKind)
        return m_pKeySignature;
    CMeasure* next = restoreNext ? GetNext() : nullptr;
    // The next measure's key is noted as plain numbers before the edit, since the edit may change
    // or replace the object; no key counts as 0 accidentals of kind 0.
    const CKeySignatureChunk* nextKey = next != nullptr ? next->GetKeySignature() : nullptr;
    const int nextCount = nextKey != nullptr ? nextKey->GetCount() : 0;
    const int nextKind = nextKey != nullptr ? nextKey->GetAccidentalKind() : 0;

    // A key signature that merely reaches in from an earlier measure is not changed, as that would
    // alter the earlier measures too; a new one is inserted here instead.
    CKeySignatureChunk* key = StartsKeySignature() ? m_pKeySignature
                                                   : CKeySignatureChunk::Insert(recorder, recorder.NewId(), *this);
    if (key == nullptr || !StartsKeySignature())
        return nullptr;
    key->Change(recorder, count, accidentalKind, true);

    if (next != nullptr) {
        const CKeySignatureChunk* now = next->GetKeySignature();
        const int nowCount = now != nullptr ? now->GetCount() : 0;
        const int nowKind = now != nullptr ? now->GetAccidentalKind() : 0;
        // Passing false keeps the restoring call from looking at the measure after next, so it
        // goes no further.
        if (nowCount != nextCount || nowKind != nextKind)
            next->SetKeySignature(recorder, nextCount, nextKind, false);
    }
    return m_pKeySignature;
}

// Puts a clef kind in force from one position up to, but not including, another; -1 stands for the
// measure's start or end. Returns the inserted clef, or null when none was inserted, as when the
// kind already held there.
CClefChunk* CMeasure::SetClefRange(COperationRecorder& recorder, int clefKind, int from, int to)
{
    constexpr int kEnd = CMeasureChunk::kMeasureEnd;
    if (to == -1)
        to = kEnd;
    if (from == -1)
        from = 0;
    CMeasure* next = to == kEnd ? GetNext() : nullptr;
    // The clef in force behind the range must be read before any clef goes, because it may depend
    // on one inside the range.
    const int endKind = MeasureKeyClefKindOf(next != nullptr ? next->GetClefAt(0) : GetClefAt(to));

    // The clefs are gathered first so that deleting them cannot disturb a walk over m_chunks.
    std::vector<CClefChunk*> inRange;
    for (CScoreObject* object : m_chunks) {
        auto* clef = dynamic_cast<CClefChunk*>(object);
        if (clef != nullptr && clef->GetPosition() >= from && clef->GetPosition() < to)
            inRange.push_back(clef);
    }
    for (CClefChunk* clef : inRange)
        clef->Delete(recorder);

    CClefChunk* inserted = nullptr;
    const CClefChunk* atStart = GetClefAt(from);
    if (atStart == nullptr || atStart->GetClefKind() != clefKind)
        inserted = MeasureKeyClefInsert(recorder, *this, from, clefKind);

    if (to == kEnd) {
        if (next != nullptr && MeasureKeyClefKindOf(next->GetClefAt(0)) != endKind)
            MeasureKeyClefInsert(recorder, *next, 0, endKind);
    } else if (MeasureKeyClefKindOf(GetClefAt(to)) != endKind) {
        // With a bass clef set over the first half of a treble measure, the second half would now
        // read bass, so a treble clef is put at the boundary.
        MeasureKeyClefInsert(recorder, *this, to, endKind);
    }
    return inserted;
}

// Drops clefs at position 0 that repeat the kind already running, then records the last clef as
// the measure's end clef. Clefs further in stay even when they repeat.
void CMeasure::RemoveRedundantClefs(COperationRecorder& recorder)
{
    const CMeasure* previous = GetPrevious();
    CClefChunk* running = previous != nullptr ? previous->GetEndClef() : nullptr;
    bool restart = true;
    while (restart) {
        restart = false;
        for (CScoreObject* object : m_chunks) {
            auto* clef = dynamic_cast<CClefChunk*>(object);
            if (clef == nullptr)
                continue;
            if (clef->GetPosition() == 0 && running != nullptr && clef != running
                && clef->GetClefKind() == running->GetClefKind() && clef->Delete(recorder)) {
                // The deletion invalidates the loop's iterators, so the walk starts over from the
                // previous measure's end clef; each restart follows a successful deletion, so the
                // loop ends.
                restart = true;
                break;
            }
            running = clef;
        }
        if (restart)
            running = previous != nullptr ? previous->GetEndClef() : nullptr;
    }
    if (running != nullptr)
        SetEndClef(running);
}

} // namespace ov
