// CNotatedValues: ties between the heads written for two pieces of one note
// in neighbouring measures.

#include "MIDI/Conversion/NotatedValues.h"

#include "MIDI/Events/MidiNote.h"
#include "MIDI/Model/MidiMeasure.h"
#include "MIDI/Model/MidiSystem.h"
#include "Score/Chunks/Durations/StemChunk.h"
#include "Score/Chunks/Events/VerticalEventChunk.h"
#include "Score/Chunks/Notes/NoteChunk.h"
#include "Score/Measures/Measure.h"
#include "Score/Staves/Staff.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace ov {

namespace {

// The note's place in its measure as a fraction, on a grid of 128 per beat.
double TieFractionOf(const CMidiNote& note)
{
    const CMidiSystem* system = note.GetMeasure() != nullptr ? note.GetMeasure()->GetSystem() : nullptr;
    const LONG beat = system != nullptr ? system->GetBeatTicks() : 0;
    const LONG length = system != nullptr ? system->GetLength() : 0;
    if (beat < 1 || length < 1)
        return -1.0;
    const double steps = std::floor(static_cast<double>(note.GetSecondTime()) * 128.0 / beat);
    return static_cast<double>(beat) / length * steps / 128.0;
}

// The head of the note's pitch in the stem of its voice at its place.
CNoteChunk* TieHeadOf(const CMidiNote& note, const CMeasure& measure)
{
    const double fraction = TieFractionOf(note);
    const int voice = note.GetVoice();
    if (fraction < 0.0 || voice < 0 || voice >= CVerticalEventChunk::kVoiceCount)
        return nullptr;
    const CVerticalEventChunk* event = measure.FindVerticalEventAtFraction(fraction, false);
    const auto* stem = event != nullptr ? dynamic_cast<const CStemChunk*>(event->GetVoiceChunk(voice)) : nullptr;
    return stem != nullptr ? dynamic_cast<CNoteChunk*>(stem->FindNoteByPitch(note.GetPitch())) : nullptr;
}

bool InPart(const CMeasure& measure, const CPart* part)
{
    return measure.GetStaff() != nullptr && measure.GetStaff()->GetPart() == part;
}

// The measure the offset away on the same staff, none at the ends.
CMeasure* NeighbourOf(const CMeasure& measure, int offset)
{
    CStaff* staff = measure.GetStaff();
    const int index = staff != nullptr ? staff->GetMeasureIndex(&measure) : -1;
    if (index < 0 || index + offset < 0 || index + offset >= staff->GetMeasureCount())
        return nullptr;
    return staff->GetMeasure(index + offset);
}

} // namespace

void CNotatedValues::TieAcrossMeasures(COperationRecorder& recorder, const PendingTies& pending, CPart* part)
{
    TieAcrossMeasures(recorder, pending, part, [](const CMidiMeasure& measure) { return measure.GetScoreMeasure(); });
}

void CNotatedValues::TieAcrossMeasures(COperationRecorder& recorder, const PendingTies& pending, CPart* part,
                                       const ScoreMeasureLookup& scoreMeasureOf)
{
    for (const auto& [from, to] : pending) {
        if (from == nullptr || to == nullptr || from->GetMeasure() == nullptr || to->GetMeasure() == nullptr)
            continue;
        CMeasure* before = scoreMeasureOf(*from->GetMeasure());
        CMeasure* after = scoreMeasureOf(*to->GetMeasure());
        if (before == nullptr || after == nullptr)
            continue;
        const bool beforeIn = InPart(*before, part);
        const bool afterIn = InPart(*after, part);
        if (!beforeIn && afterIn)
            before = NeighbourOf(*after, -1);
        else if (beforeIn && !afterIn)
            after = NeighbourOf(*before, 1);
        if (before == nullptr || after == nullptr)
            continue;
        CNoteChunk* head = TieHeadOf(*from, *before);
        CNoteChunk* next = TieHeadOf(*to, *after);
        if (head == nullptr || next == nullptr)
            continue;
        // The end of the chain the first head starts; a pair whose second
        // head the chain reaches already (a pair handed in twice) is done.
        std::vector<const CNoteChunk*> seen{ head };
        while (CNoteChunk* tied = head->GetTiedTo()) {
            if (std::find(seen.begin(), seen.end(), tied) != seen.end())
                break;
            seen.push_back(tied);
            head = tied;
        }
        if (head->GetTiedTo() == nullptr && std::find(seen.begin(), seen.end(), next) == seen.end())
            head->CreateTieTo(recorder, *next, false);
    }
}

} // namespace ov
