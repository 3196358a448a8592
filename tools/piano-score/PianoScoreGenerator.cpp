#include "piano-score/PianoScoreGenerator.h"

#include "Score/Chunks/ClefChunk.h"
#include "Score/Chunks/Durations/StemChunk.h"
#include "Score/Chunks/Events/VerticalEventChunk.h"
#include "Score/Chunks/Notes/NoteChunk.h"
#include "Score/Measures/Measure.h"
#include "Score/Operations/OperationRecorder.h"
#include "Score/Parts/Part.h"
#include "Score/Score.h"
#include "Score/Spans/Arcs/SlurChunkData.h"
#include "Score/Spans/Beams/BeamChunkData.h"
#include "Score/Spans/Dynamics/DynamicCommonChunkData.h"
#include "Score/Spans/Pedals/LongPedalChunkData.h"
#include "Score/Spans/TupletChunkData.h"
#include "Score/Staves/Staff.h"
#include "Score/Systems/System.h"
#include "Score/Systems/SystemManager.h"

#include <algorithm>
#include <vector>

namespace ov::sample {

namespace {

// Duration codes.
constexpr int kPianoQuarter = 4;
constexpr int kPianoEighth = 5;
// A head's position: own staff, the step (0x8000 the bottom line).
constexpr int kPianoOwnStaff = 0x80000;
constexpr int kPianoBottomLine = 0x8000;
// Positions in a measure (0x8000 its content).
constexpr int kPianoEighthStep = 0x1000;
constexpr int kPianoQuarterStep = 0x2000;
constexpr int kPianoLastBeat = 3 * kPianoQuarterStep;
// Position codes (a step x 256 with the own-staff selector) of the spans
// placed as the editor places them: a hairpin drawn under the notes lies
// five steps under the lowest, at most six under the bottom line; a pedal
// band drawn under the lower staff from eight to five steps under it.
constexpr int kPianoBottomLineCode = 0x8800000;
constexpr int kPianoHairpinOffset = 0x500;
constexpr int kPianoHairpinHighest = 0x87FFA00;
constexpr int kPianoPedalCode = 0x87FF800;
constexpr int kPianoPedalHeight = 0x300;
// Hairpin sub-types: crescendo, decrescendo.
constexpr int kPianoCrescendo = 1;
constexpr int kPianoDecrescendo = 2;
// The run of the upper staff is beamed in groups of this many.
constexpr int kPianoBeamGroup = 4;
constexpr int kPianoTripletEvery = 4;
constexpr int kPianoTripletNotes = 3;

// Places a stem of the code with heads at the steps in a new vertical event
// at the position of the measure.
CStemChunk* PianoAddStem(CMeasure& measure, COperationRecorder& recorder, int position, int code,
                         const std::vector<int>& steps)
{
    auto* event = new CVerticalEventChunk(recorder.NewId());
    event->SetPositionDirect(position);
    measure.AddChunk(*event);
    auto* stem = dynamic_cast<CStemChunk*>(CStemChunk::Insert(recorder, *event, 0, code));
    if (stem == nullptr)
        return nullptr;
    for (const int step : steps) {
        if (CNoteChunk* note = stem->AddNewNote(recorder.NewId()))
            note->SetPositionRaw(kPianoOwnStaff | step);
    }
    stem->SortNotes();
    return stem;
}

void PianoBeam(CStaff& staff, COperationRecorder& recorder, const std::vector<CStemChunk*>& stems)
{
    CBeamChunkData* beam = CBeamChunkData::Create(&recorder, staff);
    if (beam == nullptr)
        return;
    for (CStemChunk* stem : stems) {
        if (stem != nullptr)
            beam->Associate(recorder, *stem);
    }
}

// The first (lowest) step of the upper staff's run in the measure.
int PianoRunStart(int index)
{
    return kPianoBottomLine - 2 + 2 * (index % 3);
}

// The upper staff's measure: a run of eighths rising from a step that moves
// with the measure, beamed in fours, the first four under a slur.
void PianoFillUpper(CMeasure& measure, int index, COperationRecorder& recorder)
{
    const int start = PianoRunStart(index);
    std::vector<CStemChunk*> group;
    // The columns are placed and beamed in one batch.
    measure.BeginChunkBatch();
    for (int note = 0; note < 8; ++note) {
        group.push_back(
            PianoAddStem(measure, recorder, note * kPianoEighthStep, kPianoEighth, { start + note }));
        if (group.size() == kPianoBeamGroup) {
            PianoBeam(*measure.GetStaff(), recorder, group);
            group.clear();
        }
    }
    measure.EndChunkBatch();
    CSlurChunkData::CreateSlur(recorder, measure, 0, measure, 3 * kPianoEighthStep);
}

// The lower staff's chord of the beat: a triad on a root that moves with
// the measure pair, so that a tie across a barline joins equal heads.
std::vector<int> PianoChord(int index, int beat)
{
    const int root = kPianoBottomLine + (index / 2 + beat) % 3;
    return { root, root + 2, root + 4 };
}

// The lower staff's measure: four quarter chords, or three and a triplet.
// Answers the first chord and the last (none where a triplet ends the
// measure).
void PianoFillLower(CMeasure& measure, int index, COperationRecorder& recorder, CStemChunk*& first,
                    CStemChunk*& last)
{
    const bool triplet = index % kPianoTripletEvery == kPianoTripletEvery - 1;
    const int chords = triplet ? 3 : 4;
    last = nullptr;
    // The columns are placed and beamed in one batch.
    measure.BeginChunkBatch();
    for (int beat = 0; beat < chords; ++beat) {
        // The chord a tie reaches repeats the previous measure's last one.
        const bool tiedTo = beat == 0 && index % 2 == 1;
        last = PianoAddStem(measure, recorder, beat * kPianoQuarterStep, kPianoQuarter,
                            tiedTo ? PianoChord(index - 1, 3) : PianoChord(index, beat));
        if (beat == 0)
            first = last;
    }
    if (!triplet) {
        measure.EndChunkBatch();
        return;
    }
    std::vector<CStemChunk*> notes;
    const int step = kPianoQuarterStep / kPianoTripletNotes;
    for (int note = 0; note < kPianoTripletNotes; ++note)
        notes.push_back(PianoAddStem(measure, recorder, kPianoLastBeat + note * step, kPianoEighth,
                                     { kPianoBottomLine + 4 - note }));
    PianoBeam(*measure.GetStaff(), recorder, notes);
    measure.EndChunkBatch();
    // The markers stand just outside the first and the last note, so that
    // all three sort between them.
    if (CTupletChunkData* tuplet = CTupletChunkData::Create(&recorder, measure, kPianoLastBeat - 1, measure,
                                                            kPianoLastBeat + 2 * step + 1))
        tuplet->RecordRatio(recorder, 3, 2, "3");
    last = nullptr;
}

// Ties every head of the chord to the head at the same place in the next.
void PianoTie(CStemChunk& from, CStemChunk& to, COperationRecorder& recorder)
{
    for (int index = 0; index < from.GetNoteCount() && index < to.GetNoteCount(); ++index) {
        auto* head = dynamic_cast<CNoteChunk*>(from.GetNote(index));
        auto* next = dynamic_cast<CNoteChunk*>(to.GetNote(index));
        if (head != nullptr && next != nullptr)
            head->CreateTieTo(recorder, *next, false);
    }
}

// A hairpin under the upper staff (crescendo and decrescendo by turns) and
// a pedal line under the lower one, over the line that starts with the
// column.
void PianoLineSpans(CSystemManager& grid, int upperRow, int column, int measures, COperationRecorder& recorder)
{
    if (column + 2 < measures) {
        const int subType = (column / kPianoMeasuresPerLine) % 2 == 0 ? kPianoCrescendo : kPianoDecrescendo;
        if (CDynamicCommonChunkData* hairpin
            = CreateHairpinSpan(recorder, *grid.GetSystem(column + 1)->GetMeasure(upperRow), 0,
                                *grid.GetSystem(column + 2)->GetMeasure(upperRow), kPianoLastBeat, subType)) {
            const int lowest = std::min(PianoRunStart(column + 1), PianoRunStart(column + 2)) - kPianoBottomLine;
            hairpin->SetBasePitch(recorder, std::min(kPianoBottomLineCode + lowest * 0x100 - kPianoHairpinOffset,
                                                     kPianoHairpinHighest));
        }
    }
    if (column + 3 < measures) {
        if (CLongPedalChunkData* pedal = CLongPedalChunkData::Create(
                recorder, CLongPedalChunkData::kNotched, *grid.GetSystem(column)->GetMeasure(upperRow + 1), 0,
                *grid.GetSystem(column + 3)->GetMeasure(upperRow + 1), kPianoLastBeat)) {
            pedal->SetBasePitch(recorder, kPianoPedalCode);
            pedal->RecordProperty0(recorder, kPianoPedalHeight);
        }
    }
}

} // namespace

CPart* BuildPianoPart(CScore& score, int measures, int pianos)
{
    LONG partIds = 0;
    LONG* scoreIds = score.GetIdCounter();
    auto* part = new CPart(static_cast<DWORD>(++(scoreIds != nullptr ? *scoreIds : partIds)));
    if (!score.AddPart(part)) {
        delete part;
        return nullptr;
    }
    part->AttachNew(&score);
    CSystemManager* grid = part->GetSystemManager();
    LONG& ids = grid->GetIdCounter();
    COperationRecorder recorder(nullptr, nullptr, &ids);
    const int rows = 2 * std::max(pianos, 1);
    for (int row = 1; row < rows; ++row)
        grid->AddStaff(recorder, CStaff::kNormal, row);
    for (int column = 1; column < measures; ++column)
        grid->AddSystem(recorder, column, false);
    grid->GetSystem(0)->SetTimeSignature(recorder, 4, 4);
    for (int row = 0; row < rows; ++row) {
        grid->GetStaff(row)->SetGroupingFlagsDirect(row % 2 == 0 ? kPianoUpperFlags : kPianoLowerFlags);
        auto* clef = new CClefChunk(static_cast<DWORD>(++ids));
        clef->SetKindDirect(row % 2 == 0 ? CClefChunk::kTreble : kPianoBassClef);
        grid->GetSystem(0)->GetMeasure(row)->AddChunk(*clef);
    }
    for (int upperRow = 0; upperRow < rows; upperRow += 2) {
        CStemChunk* tieFrom = nullptr;
        for (int column = 0; column < measures; ++column) {
            CSystem* system = grid->GetSystem(column);
            system->SetWidth(kPianoColumnWidth);
            CMeasure* upper = system->GetMeasure(upperRow);
            CMeasure* lower = system->GetMeasure(upperRow + 1);
            upper->SetVisible(true);
            lower->SetVisible(true);
            PianoFillUpper(*upper, column, recorder);
            CStemChunk* first = nullptr;
            CStemChunk* last = nullptr;
            PianoFillLower(*lower, column, recorder, first, last);
            if (tieFrom != nullptr && first != nullptr)
                PianoTie(*tieFrom, *first, recorder);
            tieFrom = column % 2 == 0 ? last : nullptr;
            if (column % kPianoMeasuresPerLine == 0)
                PianoLineSpans(*grid, upperRow, column, measures, recorder);
        }
    }
    return part;
}

} // namespace ov::sample
