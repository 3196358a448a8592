// CStaff: the edits of the selected stems and columns that run over every
// measure of a staff.

#include "Score/Staves/Staff.h"

#include "Score/Chunks/Durations/DurationChunk.h"
#include "Score/Chunks/Durations/DurationCode.h"
#include "Score/Chunks/Durations/StemChunk.h"
#include "Score/Chunks/Events/VerticalEventChunk.h"
#include "Score/Chunks/Notes/NoteChunk.h"
#include "Score/Format/ScoreKind.h"
#include "Score/Measures/Measure.h"
#include "Score/Spans/Beams/BeamChunkData.h"

#include <functional>
#include <set>

namespace ov {

namespace {

// Shorter than a quarter: beamable.
constexpr int kStaffPassFirstBeamedCode = kDurationEighth;

// Every voice chunk of the measures in staff order (columns in list order,
// slots 0 to 3). The events are collected per measure first: the visit may
// change what a measure lists.
void StaffPassForEachVoice(const std::vector<CMeasure*>& measures, const std::function<void(CDurationChunk&)>& visit)
{
    // The caller's list is walked directly, without a copy, so a visit must not add or remove
    // measures of the staff.
    for (CMeasure* measure : measures) {
        if (measure == nullptr)
            continue;
        std::vector<CVerticalEventChunk*> events;
        measure->CollectVerticalEvents(events);
        // The events are held as plain pointers while the visits run, so a visit must not delete
        // an event of the measure. Edits that could do so are better made after the walk, on a
        // gathered list.
        for (const CVerticalEventChunk* event : events) {
            for (int slot = 0; slot < CVerticalEventChunk::kVoiceCount; ++slot) {
                // The cast gives null for an empty slot as well as for a chunk of another class,
                // so the visit needs no null test.
                if (auto* voice = dynamic_cast<CDurationChunk*>(event->GetVoiceChunk(slot)))
                    visit(*voice);
            }
        }
    }
}

bool StaffPassIsStem(const CDurationChunk& chunk)
{
    // Tests the kind and not the class, so duration chunks of other kinds are left out by the beam
    // functions below. The functions that need stem methods cast to CStemChunk instead.
    return chunk.GetKind() == MakeKind("stem") || chunk.GetKind() == MakeKind("tstm");
}

} // namespace

// Joins all matching stems of the staff under one new beam, across measures if the selection spans
// them. Voice and grace act as filters: with three selected eighths in voice 1 and one in voice 2,
// a call for voice 1 beams the three and leaves the other.
void CStaff::BeamSelectedStems(COperationRecorder& recorder, int voice, bool grace)
{
    std::vector<CDurationChunk*> stems;
    StaffPassForEachVoice(m_measures, [&](CDurationChunk& chunk) {
        // Whether a stem is a grace note is known only through its event, so a chunk without an
        // event matches neither value of grace.
        const CVerticalEventChunk* event = chunk.GetVerticalEvent();
        if (StaffPassIsStem(chunk) && chunk.IsSelected() && chunk.GetVoice() == voice
            && chunk.GetDurationCode() >= kStaffPassFirstBeamedCode && event != nullptr && event->IsGrace() == grace)
            stems.push_back(&chunk);
    });
    // A beam needs two stems to stand.
    if (stems.size() < 2)
        return;
    CBeamChunkData* beam = CBeamChunkData::Create(&recorder, *this);
    if (beam == nullptr)
        return;
    // The stems join in the order of the walk, by column and then by slot. The heights are worked
    // out once afterwards, when the beam has its full set.
    for (CDurationChunk* stem : stems)
        beam->Associate(recorder, *stem);
    beam->UpdateBeamHeights(recorder);
}

// Returns true only if each selected stem had a beam when its turn came and all of them had the
// same one. Stems from two beams, a stem without a beam, or an empty selection give false, though
// the beamed stems are detached in the first two cases.
bool CStaff::UnbeamSelectedStems(COperationRecorder& recorder)
{
    std::vector<CDurationChunk*> stems;
    StaffPassForEachVoice(m_measures, [&](CDurationChunk& chunk) {
        if (StaffPassIsStem(chunk) && chunk.IsSelected())
            stems.push_back(&chunk);
    });
    std::set<const CBeamChunkData*> beams;
    bool allBeamed = true;
    for (CDurationChunk* stem : stems) {
        CBeamChunkData* beam = stem->GetBeam();
        if (beam == nullptr) {
            allBeamed = false;
            continue;
        }
        // The set is used only to count different beams. Its pointers are not followed later, so
        // it does not matter what becomes of a beam once its stems are gone.
        beams.insert(beam);
        beam->Deassociate(recorder, *stem);
    }
    return allBeamed && beams.size() == 1;
}

void CStaff::RemoveSingleStemBeams(COperationRecorder& recorder)
{
    // Gathered first and detached afterwards, so that the stem counts tested during the walk are
    // not altered by it.
    std::vector<CDurationChunk*> lonely;
    StaffPassForEachVoice(m_measures, [&](CDurationChunk& chunk) {
        const CBeamChunkData* beam = chunk.GetBeam();
        if (StaffPassIsStem(chunk) && beam != nullptr && beam->GetStemCount() < 2)
            lonely.push_back(&chunk);
    });
    for (CDurationChunk* stem : lonely) {
        // The beam is asked for again, because an earlier turn of this loop may already have
        // changed it.
        if (CBeamChunkData* beam = stem->GetBeam())
            beam->Deassociate(recorder, *stem);
    }
}

// Returns whether any stem was selected, which is also the condition for normalizing the voices.
bool CStaff::FlipSelectedStems(COperationRecorder& recorder)
{
    std::vector<CStemChunk*> stems;
    StaffPassForEachVoice(m_measures, [&](CDurationChunk& chunk) {
        if (auto* stem = dynamic_cast<CStemChunk*>(&chunk); stem != nullptr && stem->IsSelected())
            stems.push_back(stem);
    });
    for (CStemChunk* stem : stems)
        stem->FlipStem(recorder, false);
    // Called on the first measure only, and after the last flip, so that it sees all the new
    // directions.
    if (!stems.empty() && GetMeasure(0) != nullptr)
        GetMeasure(0)->NormalizeVoices(recorder, false, false);
    return !stems.empty();
}

void CStaff::ClearSelectedPermanentVoices(COperationRecorder& recorder)
{
    // Applies to selected duration chunks of all kinds, not just stems, and edits them during the
    // walk.
    StaffPassForEachVoice(m_measures, [&](CDurationChunk& chunk) {
        if (chunk.IsSelected())
            chunk.ClearPermanentVoice(recorder);
    });
}

void CStaff::SplitSelectedChords(COperationRecorder& recorder)
{
    // Gathering first also means that a stem made by a split is not itself split in the same call.
    std::vector<CStemChunk*> stems;
    StaffPassForEachVoice(m_measures, [&](CDurationChunk& chunk) {
        if (auto* stem = dynamic_cast<CStemChunk*>(&chunk); stem != nullptr && stem->IsSelected())
            stems.push_back(stem);
    });
    for (CStemChunk* stem : stems)
        stem->SplitChord(recorder);
}

void CStaff::ToggleSelectedHalfBeams(COperationRecorder& recorder)
{
    StaffPassForEachVoice(m_measures, [&](CDurationChunk& chunk) {
        if (auto* stem = dynamic_cast<CStemChunk*>(&chunk); stem != nullptr && stem->IsSelected())
            stem->ToggleHalfBeamDirection(recorder);
    });
}

void CStaff::SetHeadShapeOfSelectedStems(COperationRecorder& recorder, int shape)
{
    StaffPassForEachVoice(m_measures, [&](CDurationChunk& chunk) {
        auto* stem = dynamic_cast<CStemChunk*>(&chunk);
        // Leaves only the visit of this chunk; the walk goes on with the next one.
        if (stem == nullptr || !stem->IsSelected())
            return;
        for (int index = 0; index < stem->GetNoteCount(); ++index) {
            if (CNoteChunk* note = stem->GetNoteHead(index))
                note->SetHeadShape(recorder, shape);
        }
    });
}

void CStaff::SwapColumnsAll(COperationRecorder& recorder)
{
    // On a copy, so a change to the staff's list during the swaps cannot upset the loop.
    for (CMeasure* measure : std::vector<CMeasure*>(m_measures)) {
        if (measure != nullptr)
            measure->SwapColumnsAll(recorder);
    }
}

bool CStaff::HasSelection(DWORD kind) const
{
    // Stops at the first measure that reports a match. A staff without measures gives false.
    for (const CMeasure* measure : m_measures) {
        if (measure != nullptr && measure->HasSelection(kind))
            return true;
    }
    return false;
}

} // namespace ov
