// CMeasure: deleting chunks by kind and range, and deleting the measure
// itself with what must survive it (the key and the clef of the measures
// after it).

#include "Score/Measures/Measure.h"

#include "Score/Chunks/ClefChunk.h"
#include "Score/Chunks/KeySignatureChunk.h"
#include "Score/Chunks/MeasureChunk.h"
#include "Score/MidiModel.h"
#include "Score/ModelOperations/Chunks/ClefOperations.h"
#include "Score/ModelOperations/MeasureOperations.h"
#include "Score/Operations/OperationRecorder.h"
#include "Score/Parts/Part.h"
#include "Score/Score.h"
#include "Score/Staves/Staff.h"
#include "Score/Systems/System.h"

#include <algorithm>
#include <vector>

namespace ov {

namespace {

// Compares addresses without following the pointer, so it may be asked about a chunk that has
// already been destroyed.
bool MeasureDeleteIsListed(const CScoreObjectList& chunks, const CScoreObject* chunk)
{
    return std::find(chunks.begin(), chunks.end(), chunk) != chunks.end();
}

} // namespace

// Deletes the chunks whose position lies from from to to, both ends included; a kind of 0 matches
// every kind. With startOnly just position 0 qualifies, and so nothing at all when from is above
// 0.
void CMeasure::DeleteChunks(COperationRecorder& recorder, DWORD kind, int from, int to, bool force, bool startOnly)
{
    // The range is cut to the measure: from -5 to 100 becomes 0 to 100, provided the measure end
    // is not below 100. A reversed range matches nothing.
    const int first = std::max(from, 0);
    const int last = std::min(to, static_cast<int>(CMeasureChunk::kMeasureEnd));
    const std::vector<CScoreObject*> chunks(m_chunks.begin(), m_chunks.end());
    for (CScoreObject* object : chunks) {
        // The list test must come first: an earlier deletion may have removed this object too, and
        // GetKind would then read a dead one.
        if (!MeasureDeleteIsListed(m_chunks, object) || (kind != 0 && object->GetKind() != kind))
            continue;
        CMeasureChunk* chunk = object->AsMeasureChunk();
        if (chunk == nullptr)
            continue;
        const int position = chunk->GetPosition();
        if (position < first || position > last || (startOnly && position != 0))
            continue;
        // Span markers and free spans stay unless forced, even when their kind was asked for.
        if (!force && (chunk->IsSpanMarker() || chunk->IsFreeSpanKind()))
            continue;
        chunk->Delete(recorder);
    }
}

void CMeasure::DeleteChunksOfKind(COperationRecorder& recorder, DWORD kind, bool force)
{
    DeleteChunks(recorder, kind, 0, CMeasureChunk::kMeasureEnd, force, false);
}

// The order matters: the key and clef are handed on to the next measure first, then the content is
// cleared, and the measure goes last. The object may be gone when this returns, so callers must
// not use it again.
void CMeasure::Delete(COperationRecorder& recorder)
{
    CMeasure* next = GetNext();
    if (StartsKeySignature()) {
        CKeySignatureChunk* key = m_pKeySignature;
        // The key's values are copied out before key->Delete, as the replacement in the next
        // measure is built from them afterwards.
        const int count = key->GetCount();
        const int accidentalKind = key->GetAccidentalKind();
        const bool showAtLineEnd = key->ShowsAtLineEnd();
        key->Delete(recorder);
        // With or without a history: the measures after it keep their key.
        if (next != nullptr && !next->StartsKeySignature()) {
            if (CKeySignatureChunk* kept = CKeySignatureChunk::Insert(recorder, recorder.NewId(), *next))
                kept->Change(recorder, count, accidentalKind, showAtLineEnd);
        }
    }
    CClefChunk* endClef = m_pEndClef;
    // Applies when the clef changes inside this measure and the next one begins under the new
    // clef. If a treble clef holds at the start and a bass clef follows midway, the next measure
    // gets a bass clef of its own at position 0. This runs before Clear, while the old clef can
    // still be read.
    if (endClef != nullptr && m_pStartClef != endClef && next != nullptr && next->GetStartClef() == endClef) {
        const int clefKind = endClef->GetClefKind();
        if (CClefChunk* kept = CClefChunk::Insert(recorder, *next, 0, recorder.NewId())) {
            RecordOrApply(
                &recorder, [&] { return std::make_unique<COpClefChg>(*kept, clefKind); },
                [&] { return ChangeClefKind(*kept, clefKind); });
        }
    }
    const bool history = recorder.HasUndoHistory();
    // The rectangle is set to the value it already has, for the sake of the recorded step that
    // lets undo restore it.
    if (history)
        SetRecogRect(recorder, m_recogRect);
    Clear(recorder, true);
    // Without a history there is nothing to record. Detach ends in delete this, so no member may
    // be touched after it.
    if (!history) {
        Detach(nullptr);
        return;
    }
    // The hidden lines too: undo makes the measure again with the default
    // values and would otherwise lose them.
    SetLayout(recorder, m_params[kSpaceAbove], m_params[kSpaceBelow], m_params[kLineSpacing]);
    for (int param : { kLowerMark, kBottomLine, kLineCount, kHiddenLines })
        SetParam(recorder, param, m_params[static_cast<std::size_t>(param)]);
    // Recorded last, so that undo, which runs backwards, makes the measure first and then gives it
    // back its parameters and chunks.
    recorder.Perform(std::make_unique<COpMeasureDel>(*this));
}

void CMeasure::RemoveMidiMeasure()
{
    if (GetMidiObject() == nullptr)
        return;
    const CScore* score = GetScore();
    if (IMidiModel* midi = score != nullptr ? score->GetMidi() : nullptr)
        midi->RemoveMeasure(*this);
}

// Unlinks the measure from its MIDI counterpart, column and staff and then destroys it. A negative
// index means that the measure is not listed there, and that step is skipped.
void CMeasure::Detach(CScoreObjectList* removed)
{
    // The MIDI model is reached through the column, so it goes first.
    RemoveMidiMeasure();
    if (m_pSystem != nullptr) {
        const int row = m_pSystem->IndexOfMeasure(this);
        if (row >= 0)
            m_pSystem->TakeMeasure(row);
    }
    if (m_pStaff != nullptr) {
        const int column = m_pStaff->GetMeasureIndex(this);
        if (column >= 0)
            m_pStaff->DetachMeasure(column, true);
    }
    Destroy(removed);
}

// Unlike Detach, this leaves the staff alone. The MIDI and system steps are repeated here so that
// Destroy can also be called by itself.
void CMeasure::Destroy(CScoreObjectList* removed)
{
    RemoveMidiMeasure();
    if (m_pSystem != nullptr) {
        const int row = m_pSystem->IndexOfMeasure(this);
        if (row >= 0)
            m_pSystem->TakeMeasure(row);
    }
    // The list receives just the address. The object is deleted right after, so the entry can
    // serve for comparison but must not be followed.
    if (removed != nullptr)
        removed->push_back(this);
    delete this;
}

} // namespace ov
