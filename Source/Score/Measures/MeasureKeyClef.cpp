// CMeasure: key signature and clef changes that keep the rest of the staff
// as it was.

#include "Score/Measures/Measure.h"

#include "Score/Chunks/ClefChunk.h"
#include "Score/Chunks/KeySignatureChunk.h"
#include "Score/ModelOperations/Chunks/ClefOperations.h"
#include "Score/ModelOperations/MeasureOperations.h"
#include "Score/Operations/OperationRecorder.h"

#include <memory>
#include <vector>

namespace ov {

namespace {

// No clef counts as treble, so a measure without one and a measure with a treble clef compare as
// equal and no needless clef is inserted.
int MeasureKeyClefKindOf(const CClefChunk* clef)
{
    return clef != nullptr ? clef->GetClefKind() : CClefChunk::kTreble;
}

} // namespace

// Sets the key that holds from this measure on. With restoreNext the next measure keeps the key it
// had, by getting one of its own if the change would run into it. Returns null when no key could
// be started here, and the present key without recording anything when it already has this count
// and kind.
CKeySignatureChunk* CMeasure::SetKeySignature(COperationRecorder& recorder, int count, int accidentalKind,
                                              bool restoreNext)
{
    if (m_pKeySignature != nullptr && m_pKeySignature->GetCount() == count
        && m_pKeySignature->GetAccidentalKind() == accidentalKind)
        return m_pKeySignature;
    // The next measure's key is noted before any change, because afterwards it may already show
    // the new one. No key counts as 0 and 0.
    CMeasure* next = restoreNext ? GetNext() : nullptr;
    const CKeySignatureChunk* nextKey = next != nullptr ? next->GetKeySignature() : nullptr;
    const int nextCount = nextKey != nullptr ? nextKey->GetCount() : 0;
    const int nextKind = nextKey != nullptr ? nextKey->GetAccidentalKind() : 0;

    CKeySignatureChunk* key = StartsKeySignature() ? m_pKeySignature
                                                   : CKeySignatureChunk::Insert(recorder, recorder.NewId(), *this);
    // Asked again after the insertion: the change below may only touch a key that starts in this
    // measure, not one that runs in from before.
    if (key == nullptr || !StartsKeySignature())
        return nullptr;
    key->Change(recorder, count, accidentalKind, true);

    if (next != nullptr) {
        const CKeySignatureChunk* now = next->GetKeySignature();
        const int nowCount = now != nullptr ? now->GetCount() : 0;
        const int nowKind = now != nullptr ? now->GetAccidentalKind() : 0;
        // Say the next measure showed 2 accidentals and this one now gets 4. If the next then
        // reads 4, it is set back to 2. Passing false for restoreNext stops the chain after that
        // one measure.
        if (nowCount != nextCount || nowKind != nextKind)
            next->SetKeySignature(recorder, nextCount, nextKind, false);
    }
    return m_pKeySignature;
}

// Makes clefKind hold from position from up to, but not including, position to, and keeps the clef
// that held after the range. -1 stands for the start or the end of the measure. Returns the clef
// inserted at from, or null when the right kind already held there.
CClefChunk* CMeasure::SetClefRange(COperationRecorder& recorder, int clefKind, int from, int to)
{
    constexpr int kEnd = CMeasureChunk::kMeasureEnd;
    if (to == -1)
        to = kEnd;
    if (from == -1)
        from = 0;
    CMeasure* next = to == kEnd ? GetNext() : nullptr;
    // Has to be read before the deletions, which can change what holds at the end of the range.
    // When the range reaches the measure's end, the next measure's start is what counts.
    const int endKind = MeasureKeyClefKindOf(next != nullptr ? next->GetClefAt(0) : GetClefAt(to));

    // Collected first, since deleting a clef changes the list being walked. A clef exactly at to
    // is outside the range and stays.
    std::vector<CClefChunk*> inRange;
    for (CScoreObject* object : m_chunks) {
        auto* clef = AsClef(object);
        if (clef != nullptr && clef->GetPosition() >= from && clef->GetPosition() < to)
            inRange.push_back(clef);
    }
    for (CClefChunk* clef : inRange)
        clef->Delete(recorder);

    CClefChunk* inserted = nullptr;
    // With the range cleared, this finds the clef that runs in from before it; a new one is needed
    // only if that is of another kind.
    const CClefChunk* atStart = GetClefAt(from);
    if (atStart == nullptr || atStart->GetClefKind() != clefKind)
        inserted = CClefChunk::InsertOfKind(recorder, *this, from, clefKind);

    if (to == kEnd) {
        if (next != nullptr && MeasureKeyClefKindOf(next->GetClefAt(0)) != endKind)
            CClefChunk::InsertOfKind(recorder, *next, 0, endKind);
    } else if (MeasureKeyClefKindOf(GetClefAt(to)) != endKind) {
        // Example: treble throughout, bass set from 100 to 200. endKind is treble, position 200
        // now reads bass, so a treble clef goes in at 200.
        CClefChunk::InsertOfKind(recorder, *this, to, endKind);
    }
    return inserted;
}

// Takes out a clef at position 0 that only repeats the clef running in from the previous measure;
// later clefs in the measure are kept even when they repeat. With a removed list the clefs are
// detached into it, otherwise they are deleted through the recorder.
void CMeasure::RemoveRedundantClefs(COperationRecorder& recorder, CScoreObjectList* removed)
{
    const auto takeOut = [&](CClefChunk& clef) {
        return removed != nullptr ? clef.DetachFromMeasure(*this, false, removed) : clef.Delete(recorder);
    };
    const CMeasure* previous = GetPrevious();
    CClefChunk* running = previous != nullptr ? previous->GetEndClef() : nullptr;
    bool restart = true;
    while (restart) {
        restart = false;
        for (CScoreObject* object : m_chunks) {
            auto* clef = AsClef(object);
            if (clef == nullptr)
                continue;
            if (clef->GetPosition() == 0 && running != nullptr && clef != running
                && clef->GetClefKind() == running->GetClefKind() && takeOut(*clef)) {
                // Taking a clef out changes m_chunks, so the loop is left at once and begun again.
                // If takeOut fails, the clef stays and simply becomes the running one.
                restart = true;
                break;
            }
            running = clef;
        }
        // The pass starts over, so the running clef has to go back to the one from the previous
        // measure as well.
        if (restart)
            running = previous != nullptr ? previous->GetEndClef() : nullptr;
    }
    // After the last pass this is the last clef listed here, or the one that ran in; with neither,
    // the end clef is left as it was.
    if (running != nullptr)
        SetEndClef(running);
}

CClefChunk* CMeasure::SetStartClefKind(COperationRecorder& recorder, int clefKind)
{
    CClefChunk* clef = m_pStartClef;
    if (clef != nullptr && clef->GetClefKind() == clefKind)
        return clef;
    // The measure's own opening clef changes; a clef that runs in from the
    // measures before stays theirs and a new one starts here.
    if (clef == nullptr || clef->GetMeasure() != this || clef->GetPosition() != 0)
        return CClefChunk::InsertOfKind(recorder, *this, 0, clefKind);
    RecordOrApply(
        &recorder, [&] { return std::make_unique<COpClefChg>(*clef, clefKind); },
        [&] { return ChangeClefKind(*clef, clefKind); });
    return clef;
}

// Moves the key and, if asked, the opening clef to the target, each only when it starts here and
// the target has none of its own. Moving means deleting here and inserting anew there, so every
// property to be kept must be read before the deletion.
void CMeasure::MoveSignaturesTo(COperationRecorder& recorder, CMeasure& target, bool withClef)
{
    const bool movesKey = StartsKeySignature() && !target.StartsKeySignature();
    const CClefChunk* startClef = withClef ? m_pStartClef : nullptr;
    const bool movesClef = startClef != nullptr && startClef->GetMeasure() == this && startClef->GetPosition() == 0
        && target.FindStartClefChunk() == nullptr;
    // Leaves before the order operations, so that a call with nothing to move records nothing.
    if (!movesKey && !movesClef)
        return;
    // Undo re-creates the signatures here after the chunks that share
    // their position, and inserting them re-sorts the target: both orders,
    // recorded first, come back last.
    recorder.Perform(std::make_unique<COpMeasureChunkOrder>(*this));
    recorder.Perform(std::make_unique<COpMeasureChunkOrder>(target));
    if (movesKey) {
        CKeySignatureChunk* key = m_pKeySignature;
        const int count = key->GetCount();
        const int accidentalKind = key->GetAccidentalKind();
        const bool showAtLineEnd = key->ShowsAtLineEnd();
        const bool hidden = key->IsHidden();
        key->Delete(recorder);
        if (CKeySignatureChunk* moved = CKeySignatureChunk::Insert(recorder, recorder.NewId(), target)) {
            moved->Change(recorder, count, accidentalKind, showAtLineEnd);
            if (hidden)
                moved->SetHidden(recorder, true);
        }
    }
    // Read again rather than taken from startClef, since the key has been deleted and inserted in
    // between; a null is caught below.
    CClefChunk* clef = m_pStartClef;
    if (!movesClef || clef == nullptr)
        return;
    const int clefKind = clef->GetClefKind();
    const bool hidden = clef->IsHidden();
    // A tablature clef keeps its tuning.
    const std::vector<int> pitches = clef->GetStringPitches();
    clef->Delete(recorder);
    CClefChunk* moved = CClefChunk::InsertOfKind(recorder, target, 0, clefKind);
    if (moved == nullptr)
        return;
    // The strings are numbered by their index in the saved list. When that list is empty, the loop
    // does nothing.
    for (std::size_t string = 0; string < pitches.size(); ++string)
        moved->SetTabStringPitch(&recorder, static_cast<int>(string), pitches[string]);
    if (hidden)
        moved->SetHidden(recorder, true);
}

} // namespace ov
