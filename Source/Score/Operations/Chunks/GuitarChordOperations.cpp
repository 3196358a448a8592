/*
 * Undoable edits of guitar chords in a measure: insert, delete, and replacing the chord's content.
 * Insert and delete convert into each other, sharing position and path and differing only in
 * depth, while a change is undone by another change with the records exchanged. Apply resolves the
 * path first and reports failure if the measure or chord is not there. The two free functions add
 * the chord to the measure and take it out again.
 */
#include "Score/ModelOperations/Chunks/GuitarChordOperations.h"

#include "Score/Measures/Measure.h"

namespace ov {

namespace {

// Null for a chunk of another type, which makes the operation fail without touching it.
CGuitarChordChunk* ResolvedGuitarChord(const SScorePath& path)
{
    return dynamic_cast<CGuitarChordChunk*>(path.GetChunk(SScorePath::kChunk));
}

} // namespace

bool InsertGuitarChord(CMeasure& measure, int position, DWORD id)
{
    // Id 0 is refused along with an id already present in the measure, so a new chord can be found
    // by its id later.
    if (id == 0 || measure.FindChunk(id) != nullptr)
        return false;
    auto* chord = new CGuitarChordChunk(id);
    chord->SetPositionDirect(position);
    chord->AttachToMeasure(measure);
    return true;
}

bool DeleteGuitarChord(CGuitarChordChunk& chord)
{
    if (CMeasure* measure = chord.GetMeasure())
        return chord.DetachFromMeasure(*measure, true, nullptr);
    // Without a measure there is nothing to detach from, so the chord is freed here and the
    // caller's reference ends with it.
    delete &chord;
    return true;
}

COpGuitarChordChunkIns::COpGuitarChordChunkIns(CMeasure& measure, DWORD id, int position)
    : CScoreAtomOperation(0u), m_position(position)
{
    CaptureMeasurePath(&measure, Path());
    // The id of the chord to be created travels in the path, although no such chunk exists yet;
    // Apply reads it from there.
    Path().ids[SScorePath::kChunk] = id;
}

COpGuitarChordChunkIns::COpGuitarChordChunkIns(const COpGuitarChordChunkDel& deletion)
    : CScoreAtomOperation(0u), m_position(deletion.m_position)
{
    deletion.CopyPathInto(*this);
    // Only the measure can be resolved once the chord is deleted, hence depth 0.
    SetChunkDepth(0);
}

std::unique_ptr<CAtomOperation> COpGuitarChordChunkIns::CreateAtomInverse() const
{
    return std::unique_ptr<CAtomOperation>(new COpGuitarChordChunkDel(*this));
}

bool COpGuitarChordChunkIns::Apply()
{
    if (!ResolveTargets())
        return false;
    CMeasure* measure = GetPath().GetMeasure();
    return measure != nullptr && InsertGuitarChord(*measure, m_position, GetPath().ids[SScorePath::kChunk]);
}

COpGuitarChordChunkDel::COpGuitarChordChunkDel(CGuitarChordChunk& chord)
    : CScoreAtomOperation(0u), m_position(chord.GetPosition())
{
    SetChunkDepth(1);
    CaptureMeasurePath(chord.GetMeasure(), Path());
    SetPathLevel(SScorePath::kChunk, &chord);
}

COpGuitarChordChunkDel::COpGuitarChordChunkDel(const COpGuitarChordChunkIns& insertion)
    : CScoreAtomOperation(0u), m_position(insertion.m_position)
{
    insertion.CopyPathInto(*this);
    // The inverse runs when the chord exists, so it resolves one level further than the insertion.
    SetChunkDepth(1);
}

std::unique_ptr<CAtomOperation> COpGuitarChordChunkDel::CreateAtomInverse() const
{
    return std::unique_ptr<CAtomOperation>(new COpGuitarChordChunkIns(*this));
}

bool COpGuitarChordChunkDel::Apply()
{
    CGuitarChordChunk* chord = ResolveTargets() ? ResolvedGuitarChord(GetPath()) : nullptr;
    return chord != nullptr && DeleteGuitarChord(*chord);
}

// Takes a copy of the present record and display mode, since Apply overwrites both in one call.
COpGuitarChordChunkChange::COpGuitarChordChunkChange(CGuitarChordChunk& chord,
                                                     const CGuitarChordChunk::ChordRecord& record,
                                                     int displayModeByte)
    : CScoreAtomOperation(0u),
      m_record(record),
      m_oldRecord(chord.GetRecord()),
      m_mode(displayModeByte),
      m_oldMode(chord.GetDisplayModeByte())
{
    SetChunkDepth(1);
    CaptureMeasurePath(chord.GetMeasure(), Path());
    SetPathLevel(SScorePath::kChunk, &chord);
}

COpGuitarChordChunkChange::COpGuitarChordChunkChange(const CGuitarChordChunk::ChordRecord& record,
                                                     const CGuitarChordChunk::ChordRecord& oldRecord, int mode,
                                                     int oldMode)
    : CScoreAtomOperation(0u), m_record(record), m_oldRecord(oldRecord), m_mode(mode), m_oldMode(oldMode)
{
}

std::unique_ptr<CAtomOperation> COpGuitarChordChunkChange::CreateAtomInverse() const
{
    // The arguments go in pairs, new before old: first the two records, then the two modes. With
    // mode 1 replaced by 2 the last two are (1, 2), and the inverse sets 1.
    std::unique_ptr<COpGuitarChordChunkChange> inverse(
        new COpGuitarChordChunkChange(m_oldRecord, m_record, m_oldMode, m_mode));
    CopyPathInto(*inverse);
    return inverse;
}

bool COpGuitarChordChunkChange::Apply()
{
    CGuitarChordChunk* chord = ResolveTargets() ? ResolvedGuitarChord(GetPath()) : nullptr;
    if (chord == nullptr)
        return false;
    chord->SetChordDirect(m_record, m_mode);
    return true;
}

} // namespace ov
