/*
 * Changes one numeric parameter of a note head, ordinary or tablature, as an undoable step. Both
 * public constructors read the old value and share CaptureNote for the path; Apply tells the two
 * head classes apart again, and runs of changes to one parameter can be merged.
 */
#include "Score/ModelOperations/Chunks/OpNoteParam.h"

#include "Score/Chunks/Events/VerticalEventChunk.h"
#include "Score/Chunks/Notes/NoteChunk.h"
#include "Score/Chunks/Notes/TabulatureNoteChunk.h"

namespace ov {

COpNoteParam::COpNoteParam(CNoteChunk& note, int kind, int value)
    : CScoreAtomOperation(0u), m_kind(kind), m_value(value), m_oldValue(note.GetParam(kind))
{
    CaptureNote(note);
}

COpNoteParam::COpNoteParam(CTabulatureNoteChunk& note, int kind, int value)
    : CScoreAtomOperation(0u), m_kind(kind), m_value(value), m_oldValue(note.GetParam(kind))
{
    CaptureNote(note);
}

// The measure is reached through the event, so a head without an event gets a null measure. The
// levels are event, stem and head, matching depth 3.
void COpNoteParam::CaptureNote(CNoteBaseChunk& note)
{
    SetMergeKind(kMergeNoteParam);
    SetChunkDepth(3);
    CVerticalEventChunk* event = note.GetVerticalEvent();
    CaptureMeasurePath(event != nullptr ? event->GetMeasure() : nullptr, Path());
    SetPathLevel(SScorePath::kChunk, event);
    SetPathLevel(SScorePath::kSubChunk, note.GetStemChunk());
    SetPathLevel(SScorePath::kSubSubChunk, &note);
}

COpNoteParam::COpNoteParam(int kind, int value, int oldValue)
    : CScoreAtomOperation(0u), m_kind(kind), m_value(value), m_oldValue(oldValue)
{
    SetMergeKind(kMergeNoteParam);
}

std::unique_ptr<CAtomOperation> COpNoteParam::CreateAtomInverse() const
{
    std::unique_ptr<COpNoteParam> inverse(new COpNoteParam(m_kind, m_oldValue, m_value));
    CopyPathInto(*inverse);
    return inverse;
}

bool COpNoteParam::Apply()
{
    CChunk* chunk = ResolveTargets() ? GetPath().GetChunk(SScorePath::kSubSubChunk) : nullptr;
    // The tablature head takes the value through its raw setter, the ordinary head through
    // ApplyParam.
    if (auto* tabNote = dynamic_cast<CTabulatureNoteChunk*>(chunk)) {
        tabNote->SetParamRaw(m_kind, m_value);
        return true;
    }
    auto* note = dynamic_cast<CNoteChunk*>(chunk);
    if (note == nullptr)
        return false;
    note->ApplyParam(m_kind, m_value);
    return true;
}

// The parameter kind must match too, or values of different parameters would be chained. For one
// kind, 2 to 3 joins with 3 to 5.
bool COpNoteParam::CanMerge(const COperation& later) const
{
    const auto* change = dynamic_cast<const COpNoteParam*>(&later);
    return change != nullptr && ContinuesOnSameTarget(later) && change->m_kind == m_kind
        && change->m_oldValue == m_value;
}

// The old value stays, so 2 to 3 and 3 to 5 become 2 to 5.
void COpNoteParam::Merge(std::unique_ptr<COperation> later)
{
    if (const auto* change = dynamic_cast<const COpNoteParam*>(later.get()))
        m_value = change->m_value;
}

} // namespace ov
