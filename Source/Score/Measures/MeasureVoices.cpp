// CMeasure: voice normalisation along the staff and the beam grouping taken
// over from a model measure.

#include "Score/Measures/Measure.h"

#include "Score/Chunks/Durations/DurationChunk.h"
#include "Score/Chunks/Durations/DurationCode.h"
#include "Score/Chunks/Events/VerticalEventChunk.h"
#include "Score/Format/ScoreKind.h"
#include "Score/MidiModel.h"
#include "Score/Operations/OperationRecorder.h"
#include "Score/Score.h"
#include "Score/Spans/Beams/BeamChunkData.h"
#include "Score/Systems/System.h"

#include <algorithm>
#include <vector>

namespace ov {

namespace {

// The note value from which a stem ends a beam group: the eighth.
constexpr int kVoicesFirstBeamedCode = kDurationEighth;

bool MeasureVoicesIsStem(const CChunk* chunk)
{
    return chunk != nullptr && (chunk->GetKind() == MakeKind("stem") || chunk->GetKind() == MakeKind("tstm"));
}

// The stems standing in the slot of the measure's vertical events, in list
// order.
std::vector<CDurationChunk*> MeasureVoicesStemsOf(const CMeasure& measure, int slot)
{
    std::vector<CVerticalEventChunk*> events;
    measure.CollectVerticalEvents(events);
    std::vector<CDurationChunk*> stems;
    for (const CVerticalEventChunk* event : events) {
        CChunk* voice = event->GetVoiceChunk(slot);
        if (MeasureVoicesIsStem(voice)) {
            if (auto* stem = dynamic_cast<CDurationChunk*>(voice))
                stems.push_back(stem);
        }
    }
    return stems;
}

void MeasureVoicesBeam(COperationRecorder& recorder, CStaff& staff, const std::vector<CDurationChunk*>& group)
{
    if (group.size() < 2)
        return;
    CBeamChunkData* beam = CBeamChunkData::Create(&recorder, staff);
    if (beam == nullptr)
        return;
    for (CDurationChunk* stem : group)
        beam->Associate(recorder, *stem);
    beam->UpdateBeamHeights(recorder);
}

} // namespace

void CMeasure::NormalizeEventVoices(COperationRecorder& recorder, bool graceOnly)
{
    std::vector<CVerticalEventChunk*> events;
    CollectVerticalEvents(events);
    if (!graceOnly) {
        for (CVerticalEventChunk* event : events) {
            if (!event->IsGrace())
                event->NormalizeVoices(recorder, true);
        }
    }
    // A grace column orders its voices after the column that follows it.
    for (auto event = events.rbegin(); event != events.rend(); ++event) {
        if ((*event)->IsGrace())
            (*event)->NormalizeVoices(recorder, true);
    }
}

void CMeasure::FinishVoiceNormalization()
{
    if (m_pSystem != nullptr)
        m_pSystem->UpdateTiming();
    const CScore* score = GetMidiObject() != nullptr ? GetScore() : nullptr;
    if (IMidiModel* midi = score != nullptr ? score->GetMidi() : nullptr)
        midi->RefreshMeasure(*this);
}

void CMeasure::NormalizeVoices(COperationRecorder& recorder, bool graceOnly, bool noNeighbours)
{
    if (IsTablature())
        return;
    if (graceOnly || noNeighbours) {
        NormalizeEventVoices(recorder, graceOnly);
        FinishVoiceNormalization();
        return;
    }
    // The pass runs on to the end of the staff; each measure then has the
    // grace columns of the one before it ordered again (their order depends
    // on the column after them) before its own timing is recomputed, the
    // last measure first. A loop, not one call per measure: a staff may
    // hold thousands of measures.
    std::vector<CMeasure*> run;
    for (CMeasure* measure = this; measure != nullptr; measure = measure->GetNext()) {
        measure->NormalizeEventVoices(recorder, false);
        run.push_back(measure);
    }
    for (auto measure = run.rbegin(); measure != run.rend(); ++measure) {
        if (CMeasure* previous = (*measure)->GetPrevious()) {
            previous->NormalizeEventVoices(recorder, true);
            previous->FinishVoiceNormalization();
        }
        (*measure)->FinishVoiceNormalization();
    }
}

void CMeasure::NormalizeOwnVoices(COperationRecorder& recorder)
{
    NormalizeVoices(recorder, false, true);
}

void CMeasure::ApplyAutoBeams(COperationRecorder& recorder)
{
    // Beams that reach into another measure and grace beams stay; every
    // other beam of the measure goes, each once, before the voices are
    // beamed again.
    std::vector<CBeamChunkData*> beams;
    for (int slot = 0; slot < CVerticalEventChunk::kVoiceCount; ++slot) {
        for (const CDurationChunk* stem : MeasureVoicesStemsOf(*this, slot)) {
            CBeamChunkData* beam = stem->GetBeam();
            if (beam == nullptr || beam->GetChunks().size() != 1 || beam->IsGraceBeam())
                continue;
            if (std::find(beams.begin(), beams.end(), beam) == beams.end())
                beams.push_back(beam);
        }
    }
    for (CBeamChunkData* beam : beams)
        beam->Delete(recorder, 0);
    BeamAutomatically(recorder);
}

void CMeasure::CopyBeamGrouping(COperationRecorder& recorder, const CMeasure& model)
{
    if (m_pStaff == nullptr)
        return;
    for (int slot = 0; slot < CVerticalEventChunk::kVoiceCount; ++slot) {
        std::vector<const CBeamChunkData*> beams;
        for (const CDurationChunk* stem : MeasureVoicesStemsOf(model, slot)) {
            const CBeamChunkData* beam = stem->GetBeam();
            if (beam != nullptr && beam->IsFirstStem(*stem))
                beams.push_back(beam);
        }
        for (const CBeamChunkData* beam : beams) {
            const int from = beam->GetFirstStem()->GetTimeOffset();
            const int to = beam->GetLastStem()->GetTimeOffset();
            std::vector<CDurationChunk*> group;
            for (CDurationChunk* stem : MeasureVoicesStemsOf(*this, slot)) {
                const int time = stem->GetTimeOffset();
                if (time < from || time > to)
                    continue;
                if (stem->GetDurationCode() < kVoicesFirstBeamedCode) {
                    MeasureVoicesBeam(recorder, *m_pStaff, group);
                    group.clear();
                } else if (!stem->IsBeamed()) {
                    group.push_back(stem);
                }
            }
            MeasureVoicesBeam(recorder, *m_pStaff, group);
        }
    }
}

} // namespace ov
