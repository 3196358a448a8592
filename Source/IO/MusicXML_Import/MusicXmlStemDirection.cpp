#include "IO/MusicXML_Import/MusicXmlStemDirection.h"

#include "IO/MusicXML_Import/MusicXmlMeasureVoices.h"
#include "Score/Chunks/Durations/StemChunk.h"
#include "Score/Chunks/Events/VerticalEventChunk.h"
#include "Score/Chunks/Notes/NoteChunk.h"
#include "Score/Measures/Measure.h"
#include "Score/Spans/Beams/BeamChunkData.h"

#include <algorithm>

namespace ov {

namespace {

// A head position: the staff selector above the 16-bit staff step.
constexpr int kHeadStepMask = 0xFFFF;

// How far a stem's heads reach above and below the middle line of its
// staff, in steps; false when a head lies in another staff or there is none.
bool Reach(const CStemChunk& stem, int& above, int& below)
{
    const CMeasure* measure = stem.GetMeasure();
    if (measure == nullptr || stem.GetNoteCount() == 0)
        return false;
    const int top = stem.GetTopPosition();
    const int bottom = stem.GetBottomPosition();
    if ((top & ~kHeadStepMask) != CNoteChunk::kOwnStaff || (bottom & ~kHeadStepMask) != CNoteChunk::kOwnStaff)
        return false;
    const int middle = measure->GetParam(CMeasure::kBottomLine) + measure->GetParam(CMeasure::kLineCount) - 1;
    above = std::max(above, (top & kHeadStepMask) - middle);
    below = std::max(below, middle - (bottom & kHeadStepMask));
    return true;
}

bool IsGraceStem(const CStemChunk& stem)
{
    const CVerticalEventChunk* event = stem.GetVerticalEvent();
    return event != nullptr && event->IsGrace();
}

void Point(CStemChunk& stem, bool down)
{
    if (stem.GetDurationCode() < CStemChunk::kFirstCodeWithLine)
        return;
    const int length = IsGraceStem(stem) ? CStemChunk::kDefaultLength / 2 : CStemChunk::kDefaultLength;
    const int wanted = down ? -length : length;
    if (stem.GetStemLength() != wanted)
        stem.SetStemLengthRaw(wanted);
}

// The direction the heads of the stems ask for; false when they cannot say.
bool DownByHeads(const std::vector<CStemChunk*>& stems, bool& down)
{
    int above = -kHeadStepMask;
    int below = -kHeadStepMask;
    for (const CStemChunk* stem : stems) {
        if (!Reach(*stem, above, below))
            return false;
    }
    down = above >= below;
    return true;
}

// The stems of the beam, when every one of them is an automatic note stem.
bool AutomaticBeamStems(const CBeamChunkData& beam, const std::set<const CStemChunk*>& automatic,
                        std::vector<CStemChunk*>& stems)
{
    for (CDurationChunk* chunk : beam.GetStems()) {
        auto* stem = dynamic_cast<CStemChunk*>(chunk);
        if (stem == nullptr || automatic.count(stem) == 0)
            return false;
        stems.push_back(stem);
    }
    return !stems.empty();
}

} // namespace

void TurnAutomaticStems(const std::vector<CStemChunk*>& stems, const std::set<const CStemChunk*>& automatic,
                        COperationRecorder& recorder)
{
    std::set<CBeamChunkData*> beams;
    for (CStemChunk* stem : stems) {
        const CMeasure* measure = stem->GetMeasure();
        if (measure == nullptr)
            continue;
        CBeamChunkData* beam = stem->GetBeam();
        // A beam's stems in earlier measures turn with the ones read last.
        std::vector<CStemChunk*> group{ stem };
        bool down = false;
        if (IsGraceStem(*stem)) {
            down = false;
        } else if (HoldsSeveralVoices(*measure)) {
            down = stem->GetVoice() % 2 != 0;
        } else if (beam != nullptr) {
            group.clear();
            if (!AutomaticBeamStems(*beam, automatic, group) || !DownByHeads(group, down))
                continue;
        } else if (!DownByHeads(group, down)) {
            continue;
        }
        for (CStemChunk* turned : group)
            Point(*turned, down);
        if (beam != nullptr)
            beams.insert(beam);
    }
    for (CBeamChunkData* beam : beams)
        beam->UpdateBeamHeights(recorder);
}

} // namespace ov
