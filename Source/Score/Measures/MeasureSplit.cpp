// CMeasure: splitting a measure in two where its column is split.

#include "Score/Measures/Measure.h"

#include "Score/Chunks/Events/VerticalEventChunk.h"
#include "Score/Chunks/MeasureChunk.h"
#include "Score/Format/ScoreKind.h"
#include "Score/ModelOperations/MeasureOperations.h"
#include "Score/Operations/OperationRecorder.h"
#include "Score/Systems/System.h"

#include <cmath>
#include <memory>
#include <vector>

namespace ov {

bool CMeasure::SplitAt(int x, CMeasure& target, COperationRecorder& recorder)
{
    const int contentWidth = GetContentWidth();
    if (m_pSystem == nullptr || contentWidth <= 0)
        return false;
    const double fraction = static_cast<double>(x - GetContentLeft()) / contentWidth;
    const double scaled = std::trunc(fraction * CMeasureChunk::kMeasureEnd);
    // Both sides are rescaled by their width: a split at either edge would
    // leave one side without any.
    if (!(scaled > 0 && scaled < CMeasureChunk::kMeasureEnd))
        return false;
    const auto split = static_cast<LONGLONG>(scaled);
    // Chunks of one position that go into the target and come back by undo
    // would otherwise return in another order.
    if (recorder.HasUndoHistory())
        recorder.Perform(std::make_unique<COpMeasureChunkOrder>(*this));

    const std::vector<CMeasureChunk*> chunks = GetSavedChunks();
    for (CMeasureChunk* chunk : chunks) {
        if (chunk->GetPosition() >= split)
            chunk->ChangeMeasure(recorder, target);
    }
    constexpr LONGLONG kEnd = CMeasureChunk::kMeasureEnd;
    for (CMeasureChunk* chunk : chunks) {
        // Span markers stay where their spans put them; pedal steps follow
        // the pedal they step.
        if (chunk->IsSpanMarker() && chunk->GetKind() != MakeKind("ped^"))
            continue;
        const LONGLONG position = chunk->GetPosition();
        const LONGLONG rescaled = position < split ? position * kEnd / split : (position - split) * kEnd / (kEnd - split);
        chunk->SetPosition(&recorder, static_cast<int>(rescaled));
    }
    // The markers left in place follow the columns they belong to.
    for (CMeasureChunk* chunk : chunks) {
        if (chunk->GetKind() == MakeKind("vert"))
            static_cast<CVerticalEventChunk*>(chunk)->ReanchorSpans(recorder);
    }

    if (m_recogRect.HasPage()) {
        const int nominal = GetNominalWidth();
        const int width = m_recogRect.GetRight() - m_recogRect.GetLeft();
        const int cut = nominal != 0 ? m_recogRect.GetLeft() + static_cast<int>(static_cast<LONGLONG>(width) * x / nominal)
                                     : m_recogRect.GetLeft();
        const CRecogRect whole = m_recogRect;
        SetRecogRect(recorder, CRecogRect(whole.GetLeft(), whole.GetTop(), cut, whole.GetBottom(), whole.GetPage()));
        target.SetRecogRect(recorder,
                            CRecogRect(cut, whole.GetTop(), whole.GetRight(), whole.GetBottom(), whole.GetPage()));
    }
    return true;
}

} // namespace ov
