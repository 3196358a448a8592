// CMeasure: taking over the content of the next measure of the row when the
// barline between their columns goes.

#include "Score/Measure.h"

#include "Mac/MacMFC/NotImplemented.h"
#include "Score/Chunks/MeasureChunk.h"
#include "Score/Operations/OperationRecorder.h"
#include "Score/System.h"

#include <vector>

namespace ov {

namespace {

// Sets keptAsRead when it skips an object that is no CMeasureChunk, and never clears it, so one
// flag can gather the result of several lists.
std::vector<CMeasureChunk*> MeasureMergeChunksOf(const CScoreObjectList& list, bool& keptAsRead)
{
    std::vector<CMeasureChunk*> chunks;
    for (CScoreObject* object : list) {
        if (auto* chunk = dynamic_cast<CMeasureChunk*>(object))
            chunks.push_back(chunk);
        else
            keptAsRead = true;
    }
    return chunks;
}

} // namespace

// Moves the next measure's chunks into this one. Its key signature and layout parameters are not
// taken over.
void CMeasure::Merge(CMeasure& next, COperationRecorder& recorder, bool keepPositions)
{
    recorder.WarnUnrecorded("recorded measure merge");
    bool keptAsRead = false;
    const std::vector<CMeasureChunk*> own = MeasureMergeChunksOf(m_chunks, keptAsRead);
    const std::vector<CMeasureChunk*> taken = MeasureMergeChunksOf(next.m_chunks, keptAsRead);
    if (keptAsRead)
        NotImplementedWarn("merging chunks kept as read", __FILE__, __LINE__);

    if (!keepPositions) {
        constexpr LONGLONG kEnd = CMeasureChunk::kMeasureEnd;
        const LONGLONG width = m_pSystem != nullptr ? m_pSystem->GetWidth() : 0;
        const LONGLONG nextWidth = next.m_pSystem != nullptr ? next.m_pSystem->GetWidth() : 0;
        // The old barline's place in the merged measure follows from the column widths: 300 and
        // 100 put it at three quarters. A chunk halfway through this measure then moves to 3/8,
        // one halfway through the next to 7/8. Without widths the barline counts as the middle.
        const LONGLONG share = width + nextWidth > 0 ? width * kEnd / (width + nextWidth) : kEnd / 2;
        for (CMeasureChunk* chunk : own)
            chunk->SetPosition(&recorder, static_cast<int>(chunk->GetPosition() * share / kEnd));
        for (CMeasureChunk* chunk : taken)
            chunk->SetPosition(&recorder, static_cast<int>(share + chunk->GetPosition() * (kEnd - share) / kEnd));
    }
    // Only two measures that both repeat can still be one repeat.
    SetRepeatLast(IsRepeatLast() && next.IsRepeatLast());
    for (CMeasureChunk* chunk : taken)
        chunk->ChangeMeasure(recorder, *this);

    // Rectangles on different pages, or on none, have no common area, so the result is then reset.
    const CRecogRect& other = next.GetRecogRect();
    if (m_recogRect.HasPage() && other.HasPage() && m_recogRect.GetPage() == other.GetPage())
        m_recogRect.Unite(other);
    else
        m_recogRect = CRecogRect();
}

} // namespace ov
