/*
 * Rearranges the voice slots of a vertical event as an undoable step; the order itself is the only
 * value stored, and undo uses its inverse permutation.
 */
#include "Score/ModelOperations/Chunks/OpVeReorderVoices.h"

#include "Score/Chunks/Events/VerticalEventChunk.h"

namespace ov {

// Stops the build if the order and the event's voice count drift apart.
static_assert(std::tuple_size<COpVeReorderVoices::Order>::value == CVerticalEventChunk::kVoiceCount,
              "one entry per voice slot");

COpVeReorderVoices::COpVeReorderVoices(CVerticalEventChunk& event, const Order& order)
    : CScoreAtomOperation(0u), m_order(order)
{
    SetChunkDepth(1);
    CaptureMeasurePath(event.GetMeasure(), Path());
    SetPathLevel(SScorePath::kChunk, &event);
}

COpVeReorderVoices::COpVeReorderVoices(const COpVeReorderVoices& inverted, const Order& order)
    : CScoreAtomOperation(0u), m_order(order)
{
    inverted.CopyPathInto(*this);
}

// Turns each "slot takes from" entry round. The order {1, 2, 0, 3} gives {2, 0, 1, 3}: slot 0 held
// 1, so entry 1 becomes 0, and so on. Entries out of range are skipped to keep the write inside
// the array.
std::unique_ptr<CAtomOperation> COpVeReorderVoices::CreateAtomInverse() const
{
    Order inverse{ 0, 1, 2, 3 };
    for (std::size_t slot = 0; slot < m_order.size(); ++slot) {
        const int from = m_order[slot];
        if (from >= 0 && from < static_cast<int>(inverse.size()))
            inverse[static_cast<std::size_t>(from)] = static_cast<int>(slot);
    }
    return std::unique_ptr<CAtomOperation>(new COpVeReorderVoices(*this, inverse));
}

bool COpVeReorderVoices::Apply()
{
    if (!ResolveTargets())
        return false;
    auto* event = dynamic_cast<CVerticalEventChunk*>(GetPath().GetChunk(SScorePath::kChunk));
    return event != nullptr && event->ReorderVoices(m_order);
}

} // namespace ov
