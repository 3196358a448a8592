// CStaff: making span data in the staff's list, rebuilding the spans'
// pieces and placing them.

#include "Score/Staff.h"

#include "Score/ObjectFactory.h"
#include "Score/Spans/LongChunkData.h"

#include <memory>

namespace ov {

bool CStaff::CreateSpanDirect(DWORD kind, DWORD id, int subType)
{
    if (FindSpanData(id) != nullptr)
        return false;
    std::unique_ptr<CScoreObject> made(CreateSpanOfKind(kind, id, subType));
    auto* span = dynamic_cast<CLongChunkData*>(made.get());
    if (span == nullptr || !span->SetStaff(this))
        return false;
    made.release();
    return true;
}

void CStaff::UpdateSpans()
{
    // On a copy: a span may leave the list while it rebuilds.
    const CScoreObjectList spans = m_spanData;
    for (CScoreObject* object : spans) {
        if (auto* span = dynamic_cast<CLongChunkData*>(object)) {
            span->RebuildChunks();
            span->UpdateGeometry();
        }
    }
}

void CStaff::LayoutSpans()
{
    for (CScoreObject* object : m_spanData) {
        if (auto* span = dynamic_cast<CLongChunkData*>(object))
            span->UpdateGeometry();
    }
}

} // namespace ov
