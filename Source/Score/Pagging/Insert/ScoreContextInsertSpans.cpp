// ScoreContext: the spans and span marks a click makes on the clicked
// chunk: two-note tremolos, the trill's accidental, a step on a pedal line,
// ties, multiple ties and glissandi.

#include "Score/Pagging/ScoreContext.h"

#include "Score/Chunks/Durations/StemChunk.h"
#include "Score/Chunks/Events/VerticalEventChunk.h"
#include "Score/Chunks/Notes/NoteChunk.h"
#include "Score/Measures/Measure.h"
#include "Score/ModelOperations/Chunks/TrillOperations.h"
#include "Score/Operations/OperationRecorder.h"
#include "Score/PageLayout/Pages/ChunkBox.h"
#include "Score/PageLayout/Pages/ENFStaff.h"
#include "Score/Pagging/Palette/PaletteManager.h"
#include "Score/Parts/Part.h"
#include "Score/Spans/Beams/BeamChunkData.h"
#include "Score/Spans/Beams/LongTremoloChunkData.h"
#include "Score/Spans/LongChunk.h"
#include "Score/Spans/Pedals/LongPedalChunkData.h"
#include "Score/Spans/Pedals/LongPedalStepChunk.h"
#include "Score/Spans/TrillChunkData.h"
#include "Score/Systems/System.h"

#include <memory>

namespace ov {

namespace {

// Handed to the recorder as the step's identifier in InsertPedalStep.
constexpr UINT kSpanPedalStep = 44131; // "Insert pedal"
// The four tremolo tools have consecutive ids, and InsertTremolo takes the stroke count from the
// distance to this first one, so the order of the ids matters.
constexpr UINT kSpanFirstTremolo = 16564;
constexpr UINT kSpanLastTremolo = 16567;
// A head on or below the middle line of a five-line staff (staff step
// without selector) takes its tie on the side the flag names.
constexpr int kSpanMiddleLine = 0x8004;

// The span data of the box's chunk: a span piece's, or the line a pedal
// step belongs to.
CLongChunkData* SpanDataOf(CChunk* chunk)
{
    // A span piece and a pedal step are reached by separate casts. A null chunk fails both and
    // gives null, which InsertPedalStep relies on when there is no current box.
    if (auto* piece = dynamic_cast<CLongChunk*>(chunk))
        return piece->GetSpanData();
    if (auto* step = dynamic_cast<CLongPedalStepChunk*>(chunk))
        return step->GetLine();
    return nullptr;
}

} // namespace

// Puts a two-note tremolo on the stem, or changes the strokes of the one it has. False means that
// no recorder step was opened and nothing changed.
bool ScoreContext::InsertTremolo(CStemChunk& stem)
{
    const UINT tool = GetPaletteManager().FindCheckedTool(kSpanFirstTremolo, kSpanLastTremolo);
    if (tool == 0 || !GetPaletteManager().IsToolActive(tool))
        return false;
    // Tool 16564 gives 1 stroke, 16567 gives 4.
    const int strokes = static_cast<int>(tool - kSpanFirstTremolo) + 1;
    // A stem already in a tremolo keeps its partner and only gets the new stroke count, so this
    // path neither touches beams nor retimes the measure.
    if (CLongTremoloChunkData* present = stem.GetTremolo()) {
        m_pRecorder->Begin(CLongTremoloChunkData::kInsertTremoloStep);
        present->SetProperty(*m_pRecorder, CLongTremoloChunkData::kPropertyStrokes, strokes);
        m_pRecorder->End();
        return true;
    }
    CStemChunk* partner = stem.GetTremoloCandidate();
    if (partner == nullptr)
        return false;
    m_pRecorder->Begin(CLongTremoloChunkData::kInsertTremoloStep);
    // Both beams are fetched before either is deleted. When the two stems share one beam, the
    // comparison below keeps it from being deleted a second time.
    CBeamChunkData* firstBeam = stem.GetBeam();
    CBeamChunkData* secondBeam = partner->GetBeam();
    if (firstBeam != nullptr)
        firstBeam->Delete(*m_pRecorder, 0);
    if (secondBeam != nullptr && secondBeam != firstBeam)
        secondBeam->Delete(*m_pRecorder, 0);
    if (CLongTremoloChunkData* tremolo = CLongTremoloChunkData::CreateTremolo(*m_pRecorder, stem, *partner))
        tremolo->SetProperty(*m_pRecorder, CLongTremoloChunkData::kPropertyStrokes, strokes);
    // Retiming comes first because the column's MIDI refresh and the new beaming both work from
    // the changed times. All of it stays before End, so it belongs to the same recorded step as
    // the tremolo.
    if (CMeasure* measure = stem.GetMeasure()) {
        measure->UpdateTiming();
        // Each stem of the tremolo now counts half: its notes sound at the
        // new times, and the tremolo plays over them.
        if (CVerticalEventChunk* column = stem.GetVerticalEvent())
            column->RefreshMidiMeasure();
        AutoBeamAndSpace(*measure, false);
    }
    m_pRecorder->End();
    return true;
}

// Sets the accidental of the trill the chunk is a piece of. Unlike the tremolo and pedal
// insertions, it opens no recorder step itself.
bool ScoreContext::InsertTrillAccidental(CChunk& chunk)
{
    auto* trill = dynamic_cast<CTrillChunkData*>(SpanDataOf(&chunk));
    if (trill == nullptr)
        return false;
    const CPaletteManager& palette = GetPaletteManager();
    // Zero means that no accidental tool is active, so the three note constants must stay
    // non-zero. If several tools were active, sharp would win over flat, and flat over natural.
    int accidental = 0;
    if (palette.IsToolActive(kToolSharp))
        accidental = CNoteChunk::kSharp;
    else if (palette.IsToolActive(kToolFlat))
        accidental = CNoteChunk::kFlat;
    else if (palette.IsToolActive(kToolNatural))
        accidental = CNoteChunk::kNatural;
    if (accidental == 0)
        return false;
    trill->SetTrillAccidental(*m_pRecorder, accidental);
    return true;
}

// The current box decides which pedal line gets the step, while layoutX only decides where it
// goes. The staff row must be set before the call.
bool ScoreContext::InsertPedalStep(int layoutX)
{
    CChunkBox* box = GetCurrentBox();
    auto* line = dynamic_cast<CLongPedalChunkData*>(SpanDataOf(box != nullptr ? box->GetChunk() : nullptr));
    int offset = 0;
    // FindMeasureAt also fills offset, the place within the measure that MeasurePositionAt
    // converts for the new step.
    CMeasure* measure = m_pStaffRow->FindMeasureAt(layoutX, true, offset);
    if (line == nullptr || measure == nullptr)
        return false;
    m_pRecorder->Begin(kSpanPedalStep);
    CLongPedalStepChunk::Create(*m_pRecorder, *measure, MeasurePositionAt(*measure, offset), *line);
    m_pRecorder->End();
    m_pPart->Relayout();
    return true;
}

// The three tools are tested independently, and the result is true if at least one acted. Ties and
// glissandi need a note, multiple ties a stem; an active tool on another kind of chunk does
// nothing.
bool ScoreContext::InsertTies(CChunk& chunk, bool primary, bool hidden)
{
    const CPaletteManager& palette = GetPaletteManager();
    bool acted = false;
    if (palette.IsToolActive(kToolTie)) {
        if (auto* note = dynamic_cast<CNoteChunk*>(&chunk)) {
            DrawBoxState(GetCurrentBox(), false, false);
            const bool low = note->GetStaffStep() <= kSpanMiddleLine;
            // The side flag is 1 when low and primary agree. At step 0x8003 (low) primary gives 1
            // and non-primary 0; at 0x8005 primary gives 0 and non-primary 1.
            note->TieToPartner(*m_pRecorder, hidden, low == primary ? 1 : 0);
            m_pPart->Relayout();
            acted = true;
        }
    }
    if (palette.IsToolActive(kToolMultipleTie)) {
        if (auto* stem = dynamic_cast<CStemChunk*>(&chunk)) {
            DrawBoxState(GetCurrentBox(), false, false);
            // Here the side follows primary alone, whatever the staff position of the notes.
            stem->InsertMultipleTie(*m_pRecorder, !primary);
            m_pPart->Relayout();
            acted = true;
        }
    }
    // The glissando ignores primary and hidden, and no relayout is asked for here.
    if (palette.IsToolActive(kToolGlissando)) {
        if (auto* note = dynamic_cast<CNoteChunk*>(&chunk)) {
            DrawBoxState(GetCurrentBox(), false, false);
            note->CreateGlissando(*m_pRecorder);
            acted = true;
        }
    }
    return acted;
}

} // namespace ov
