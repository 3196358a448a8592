// CStemChunk: joining beams, leaving a beam, the beam link.

#include "Score/Chunks/Durations/StemChunk.h"

#include "Score/Chunks/Events/VerticalEventChunk.h"
#include "Score/Measures/Measure.h"
#include "Score/Operations/OperationRecorder.h"
#include "Score/Spans/Beams/BeamChunkData.h"

namespace ov {

// Moves a stem into, between and out of beams. The beaming commands take a neighbour's beam or
// create one, JoinBeam leaves the old beam before associating with the new one, and the beam
// heights are updated last, once membership is settled. Each change of beam that the base class
// accepts also lays out the notes again.
bool CStemChunk::SetBeam(CBeamChunkData* beam)
{
    if (!CDurationChunk::SetBeam(beam))
        return false;
    UpdateNoteLayout();
    return true;
}

// Grace and normal stems never share a beam through this search. Only zero against nonzero is
// compared, so the two grace kinds do match each other.
CStemChunk* CStemChunk::BeamedNeighbour(int direction) const
{
    CMeasure* measure = GetMeasure();
    if (measure == nullptr)
        return nullptr;
    CChunk* entry = direction > 0 ? measure->FindNextInVoice(this, GetVoice())
                                  : measure->FindPreviousInVoice(this, GetVoice());
    auto* stem = dynamic_cast<CStemChunk*>(entry);
    if (stem == nullptr || !stem->IsBeamed() || (stem->GetGraceKind() != 0) != (GetGraceKind() != 0))
        return nullptr;
    return stem;
}

void CStemChunk::OnPositionChanged()
{
    if (CBeamChunkData* beam = GetBeam())
        beam->RebuildChunks();
    if (CVerticalEventChunk* event = GetVerticalEvent())
        event->Restack();
}

// Direction 0 skips the search and goes straight to a new beam. The result is null when the stem
// has no measure or staff.
CBeamChunkData* CStemChunk::NeighbourBeamOrNew(COperationRecorder& recorder, int direction)
{
    if (CStemChunk* neighbour = direction != 0 ? BeamedNeighbour(direction) : nullptr)
        return neighbour->GetBeam();
    CMeasure* measure = GetMeasure();
    CStaff* staff = measure != nullptr ? measure->GetStaff() : nullptr;
    return staff != nullptr ? CBeamChunkData::Create(&recorder, *staff) : nullptr;
}

void CStemChunk::JoinBeam(COperationRecorder& recorder, CBeamChunkData& beam)
{
    if (GetBeam() == &beam)
        return;
    if (GetBeam() != nullptr)
        LeaveBeam(recorder);
    beam.Associate(recorder, *this);
}

void CStemChunk::BeamWithNeighbours(COperationRecorder& recorder)
{
    CStemChunk* next = BeamedNeighbour(1);
    CStemChunk* previous = BeamedNeighbour(-1);
    CBeamChunkData* beam = previous != nullptr ? previous->GetBeam() : nullptr;
    // With beams on both sides the previous one is kept and the next one's stems are merged into
    // it, unless both neighbours already share a beam.
    if (next != nullptr) {
        if (beam == nullptr)
            beam = next->GetBeam();
        else if (next->GetBeam() != beam)
            beam->MergeFrom(recorder, *next->GetBeam());
    }
    if (beam == nullptr)
        beam = NeighbourBeamOrNew(recorder, 0);
    if (beam == nullptr)
        return;
    JoinBeam(recorder, *beam);
    beam->UpdateBeamHeights(recorder);
}

void CStemChunk::BeamWithNext(COperationRecorder& recorder)
{
    CBeamChunkData* beam = NeighbourBeamOrNew(recorder, 1);
    if (beam == nullptr)
        return;
    JoinBeam(recorder, *beam);
    // The stem has to be in the beam before it can be split there; afterwards it starts its beam.
    beam->SplitBefore(recorder, *this);
    beam->UpdateBeamHeights(recorder);
}

void CStemChunk::BeamWithPrevious(COperationRecorder& recorder)
{
    CBeamChunkData* beam = NeighbourBeamOrNew(recorder, -1);
    if (beam == nullptr)
        return;
    JoinBeam(recorder, *beam);
    beam->SplitAfter(recorder, *this);
    beam->UpdateBeamHeights(recorder);
}

// A beam of three keeps its other two stems. A beam of two drops to one, so that stem is released
// as well and the empty beam is deleted; do not use the old beam pointer after this call.
void CStemChunk::LeaveBeam(COperationRecorder& recorder)
{
    CBeamChunkData* beam = GetBeam();
    if (beam == nullptr)
        return;
    beam->Deassociate(recorder, *this);
    // What the staff's clean-up after a deletion does for this beam.
    if (beam->GetStemCount() == 1)
        beam->Deassociate(recorder, *beam->GetFirstStem());
    if (beam->GetStemCount() == 0)
        beam->Delete(recorder, 0);
}

} // namespace ov
