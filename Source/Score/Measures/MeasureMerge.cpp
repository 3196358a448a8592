// CMeasure: taking over the content of the next measure of the row when the
// barline between their columns goes, rescaling positions, and handing texts
// to another measure.

#include "Score/Measures/Measure.h"

#include "Score/Chunks/Events/VerticalEventChunk.h"
#include "Score/Chunks/MeasureChunk.h"
#include "Score/Format/ScoreKind.h"
#include "Score/ModelOperations/MeasureOperations.h"
#include "Score/Operations/OperationRecorder.h"
#include "Score/Systems/System.h"

#include <memory>
#include <vector>

namespace ov {

void CMeasure::Merge(CMeasure& next, COperationRecorder& recorder, bool keepPositions)
{
    // Chunks of one position that leave and come back by undo would
    // otherwise return in another order.
    if (recorder.HasUndoHistory()) {
        recorder.Perform(std::make_unique<COpMeasureChunkOrder>(*this));
        recorder.Perform(std::make_unique<COpMeasureChunkOrder>(next));
    }
    if (!keepPositions) {
        constexpr LONGLONG kEnd = CMeasureChunk::kMeasureEnd;
        const LONGLONG width = m_pSystem != nullptr ? m_pSystem->GetWidth() : 0;
        const LONGLONG nextWidth = next.m_pSystem != nullptr ? next.m_pSystem->GetWidth() : 0;
        const auto share = static_cast<int>(width + nextWidth > 0 ? width * kEnd / (width + nextWidth) : kEnd / 2);
        RescalePositions(0, share, recorder);
        next.RescalePositions(share, CMeasureChunk::kMeasureEnd, recorder);
    }
    SetRepeatLast(recorder, IsRepeatLast() && next.IsRepeatLast());
    for (CMeasureChunk* chunk : next.GetSavedChunks())
        chunk->ChangeMeasure(recorder, *this);

    const CRecogRect& other = next.GetRecogRect();
    CRecogRect united;
    if (m_recogRect.HasPage() && other.HasPage() && m_recogRect.GetPage() == other.GetPage()) {
        united = m_recogRect;
        united.Unite(other);
    }
    SetRecogRect(recorder, united);
}

void CMeasure::RescalePositions(int from, int to, COperationRecorder& recorder)
{
    const std::vector<CMeasureChunk*> chunks = GetSavedChunks();
    for (CMeasureChunk* chunk : chunks) {
        // Span markers follow the events they are anchored at; pedal steps
        // belong to the pedal line's course and are rescaled.
        if (chunk->IsSpanMarker() && chunk->GetKind() != MakeKind("ped^"))
            continue;
        const LONGLONG moved = from + static_cast<LONGLONG>(to - from) * chunk->GetPosition() / CMeasureChunk::kMeasureEnd;
        chunk->SetPosition(&recorder, static_cast<int>(moved));
    }
    for (CMeasureChunk* chunk : chunks) {
        if (chunk->GetKind() == MakeKind("vert") && chunk->GetMeasure() == this)
            static_cast<CVerticalEventChunk*>(chunk)->ReanchorSpans(recorder);
    }
}

void CMeasure::MoveTextsTo(COperationRecorder& recorder, CMeasure& target)
{
    for (CMeasureChunk* chunk : GetSavedChunks()) {
        const DWORD kind = chunk->GetKind();
        if (kind == MakeKind("temk") || kind == MakeKind("temp") || kind == MakeKind("text"))
            chunk->ChangeMeasure(recorder, target);
    }
}

} // namespace ov
