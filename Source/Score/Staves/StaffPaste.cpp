// CStaff: pasting a clipboard staff into a staff of a part: its measures
// column by column, its spans, its voices' MIDI settings and its own values.

#include "Score/Staves/Staff.h"

#include "Score/Chunks/BarlineChunk.h"
#include "Score/Chunks/TimeSignatureChunk.h"
#include "Score/Measures/Measure.h"
#include "Score/Operations/Clipboard/PasteAssociationsMap.h"
#include "Score/Operations/Clipboard/PasteOptions.h"
#include "Score/Operations/OperationRecorder.h"
#include "Score/Progress.h"
#include "Score/Spans/All8ChunkData.h"
#include "Score/Spans/Arcs/SlurChunkData.h"
#include "Score/Spans/Arcs/TieChunkData.h"
#include "Score/Spans/Beams/BeamChunkData.h"
#include "Score/Spans/Beams/LongTremoloChunkData.h"
#include "Score/Spans/Dynamics/AccelerandoChunkData.h"
#include "Score/Spans/Dynamics/DynamicCommonChunkData.h"
#include "Score/Spans/Dynamics/OssiaChunkData.h"
#include "Score/Spans/GlissChunkData.h"
#include "Score/Spans/Pedals/LongPedalChunkData.h"
#include "Score/Spans/TrillChunkData.h"
#include "Score/Spans/TupletChunkData.h"
#include "Score/Systems/System.h"
#include "Score/Systems/SystemManager.h"

namespace ov {

namespace {

// The column's width and parameters 0, 3, 1 and 2 become the model's.
void StaffPasteSizeLike(CSystem& column, const CSystem& model, COperationRecorder& recorder)
{
    column.Resize(recorder, model.GetWidth());
    for (const int param : { CSystem::kLineGap, CSystem::kNameOffset, CSystem::kLeftIndent, CSystem::kRightIndent })
        column.SetParam(recorder, param, model.GetParamValue(param));
}

// Existing columns take the source's width and parameters only for whole
// columns replaced, or when no options turn the optional steps off.
bool StaffPasteTakesColumnSizes(const SPasteOptions* options)
{
    // With options given, both values must be non-zero: wholeColumns 1 with replace 0 leaves the
    // widths of existing columns alone, while a null pointer counts as yes.
    return options == nullptr || (options->wholeColumns != 0 && options->replace != 0);
}

// The column at the index of the target's grid, added at the end when the
// grid runs out of columns (the first column of a part without any) and
// sized like the model, so that a paste never loses measures.
CSystem* StaffPasteColumn(CSystemManager& grid, int index, const CSystem& model, COperationRecorder& recorder)
{
    // A column that is already there comes back unchanged. Whether it is resized is for the caller
    // to decide, since that depends on the paste options.
    if (CSystem* column = grid.GetSystem(index))
        return column;
    // The new column goes in at the current count, so a grid of 4 columns asked for index 4 gets
    // its fifth column there.
    CSystem* column = grid.AddSystem(recorder, grid.GetSystemCount(), false);
    if (column != nullptr)
        StaffPasteSizeLike(*column, model, recorder);
    return column;
}

// Each span class pastes itself with its own operation.
void StaffPasteSpan(CScoreObject& object, CStaff& target, COperationRecorder& recorder, CPasteAssociationsMap& map,
                    int offset)
{
    // An object that matches no class in this chain is passed over silently, so a new span class
    // needs its own branch here to be pasted at all. Beams, ties, glissandos and long tremolos
    // take no offset; the other classes are handed the one given to CStaff::PasteInto.
    if (auto* beam = dynamic_cast<CBeamChunkData*>(&object))
        beam->PasteInto(target, recorder, map);
    else if (auto* tie = dynamic_cast<CTieChunkData*>(&object))
        tie->PasteInto(target, recorder, map);
    else if (auto* slur = dynamic_cast<CSlurChunkData*>(&object))
        slur->PasteInto(target, recorder, map, offset);
    else if (auto* tuplet = dynamic_cast<CTupletChunkData*>(&object))
        tuplet->PasteInto(target, recorder, map, offset);
    else if (auto* trill = dynamic_cast<CTrillChunkData*>(&object))
        trill->PasteInto(target, recorder, map, offset);
    else if (auto* glissando = dynamic_cast<CGlissChunkData*>(&object))
        glissando->PasteInto(target, recorder, map);
    else if (auto* tremolo = dynamic_cast<CLongTremoloChunkData*>(&object))
        tremolo->PasteInto(target, recorder, map);
    else if (auto* ottava = dynamic_cast<CAll8ChunkData*>(&object))
        ottava->PasteInto(target, recorder, map, offset);
    else if (auto* ossia = dynamic_cast<COssiaChunkData*>(&object))
        ossia->PasteInto(target, recorder, map, offset);
    else if (auto* dynamic = dynamic_cast<CDynamicCommonChunkData*>(&object))
        dynamic->PasteInto(target, recorder, map, offset);
    else if (auto* accelerando = dynamic_cast<CAccelerandoChunkData*>(&object))
        accelerando->PasteInto(target, recorder, map, offset);
    else if (auto* pedal = dynamic_cast<CLongPedalChunkData*>(&object))
        pedal->Paste(target, recorder, map, offset);
}

} // namespace

// Works in a fixed order: missing first column, measures, spans, voice settings, own values,
// association. With spansOnly the measures and the staff's own values are left out, but the spans,
// the voice settings and the association are still done.
void CStaff::PasteInto(CStaff& target, COperationRecorder& recorder, CPasteAssociationsMap& map,
                       const SPasteOptions* options, IProgress* progress, int systemIndex, int offset, bool spansOnly)
{
    CSystemManager* grid = target.GetManager();
    const CMeasure* firstSource = GetMeasure(0);
    const CSystem* firstSourceColumn = firstSource != nullptr ? firstSource->GetSystem() : nullptr;
    if (grid == nullptr)
        return;
    // Stands before the spansOnly test, so even a spans-only paste adds a column when the grid has
    // none at systemIndex. The left barline step below looks up the same column again.
    if (firstSourceColumn != nullptr && grid->GetSystem(systemIndex) == nullptr)
        StaffPasteColumn(*grid, systemIndex, *firstSourceColumn, recorder);

    if (!spansOnly && firstSourceColumn != nullptr) {
        // Only the first source column hands on its left barline. In the loop below, each column
        // gives just its right one.
        CSystem* firstTarget = grid->GetSystem(systemIndex);
        if (firstSourceColumn->GetLeftBarline() != nullptr && firstTarget != nullptr
            && firstTarget->GetLeftBarline() != nullptr)
            firstSourceColumn->GetLeftBarline()->PasteProperties(*firstTarget->GetLeftBarline(), recorder);
        // Counts target columns, not source measures: with systemIndex 5 and source measures A,
        // null, B, measure A lands in column 5 and B in column 6.
        int index = systemIndex;
        // Runs over a copy, so the loop keeps to the measures listed at the start even if adding
        // columns or pasting changes m_measures.
        for (CMeasure* source : std::vector<CMeasure*>(m_measures)) {
            const CSystem* sourceColumn = source != nullptr ? source->GetSystem() : nullptr;
            if (sourceColumn == nullptr)
                continue;
            CSystem* column = grid->GetSystem(index);
            // A column made here has already been sized by StaffPasteColumn, so only one that
            // existed before goes through the options test. One with a width of 0 keeps it.
            if (column == nullptr)
                column = StaffPasteColumn(*grid, index, *sourceColumn, recorder);
            else if (StaffPasteTakesColumnSizes(options) && column->GetWidth() > 0)
                StaffPasteSizeLike(*column, *sourceColumn, recorder);
            // Advanced before the check for a target measure, so a column that has none for this
            // staff still uses up its source measure and the later ones stay aligned.
            ++index;
            CMeasure* into = column != nullptr ? column->GetMeasure(target.GetIndex()) : nullptr;
            if (into == nullptr)
                continue;
            source->PasteInto(*into, recorder, map, options, 0);
            // The signature belongs to the column and not to the staff's measure, so it is pasted
            // separately, and only from a source column that starts one.
            if (sourceColumn->StartsTimeSignature()) {
                if (auto* signature = dynamic_cast<CTimeSignatureChunk*>(sourceColumn->GetTimeSignature()))
                    signature->Paste(*column, recorder, map);
            }
            // Set for existing columns too, even where the options kept their width and other
            // parameters.
            column->SetParam(recorder, CSystem::kLineGap, sourceColumn->GetParamValue(CSystem::kLineGap));
            if (sourceColumn->GetRightBarline() != nullptr && column->GetRightBarline() != nullptr)
                sourceColumn->GetRightBarline()->PasteProperties(*column->GetRightBarline(), recorder);
            if (progress != nullptr)
                progress->Step(1);
        }
    }

    // A copy again, because pasting may change the list when the target is this same staff. The
    // spans follow the measures and receive the same association map.
    for (CScoreObject* span : CScoreObjectList(m_spanData))
        StaffPasteSpan(*span, target, recorder, map, offset);
    // Rebuilds the pieces once, when all spans are in place, instead of after each one.
    target.UpdateSpans();

    PasteVoiceSettings(target, recorder);

    // These values describe the staff as a whole, so a paste of spans alone must not overwrite
    // those of the target.
    if (!spansOnly) {
        target.SetGroupingFlags(recorder, m_groupingFlags);
        target.SetTemplate(recorder, m_templateRow);
        // An ossia staff's name is its label, not a name of its own.
        if (IsOssia())
            target.SetNameAndAbbreviation(recorder, m_name, CString());
        else
            target.SetNameAndAbbreviation(recorder, GetName(), GetAbbreviation());
    }
    // Files the target under the source staff's id, so that a lookup of that id in the map leads
    // to the staff pasted into. The early return for a missing grid leaves no association.
    map.AddAssociation(GetId(), &target);
}

} // namespace ov
