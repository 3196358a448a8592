// CStemChunk: the slurs that cover the stem and the ties of its heads.

#include "Score/Chunks/StemChunk.h"

#include "Score/Spans/SlurChunkData.h"

#include <algorithm>

namespace ov {

// The link has two sides: the stem lists the slur and the slur is told of the stem. RemoveSlur
// undoes both.
void CStemChunk::AddSlur(CSlurChunkData& slur)
{
    m_slurs.push_back(&slur);
    slur.AddStem(*this);
}

void CStemChunk::RemoveSlur(CSlurChunkData& slur)
{
    m_slurs.erase(std::remove(m_slurs.begin(), m_slurs.end(), &slur), m_slurs.end());
    slur.RemoveStem(*this);
}

CSlurChunkData* CStemChunk::GetSlur(int n) const
{
    return n >= 0 && n < GetSlurCount() ? m_slurs[static_cast<std::size_t>(n)] : nullptr;
}

void CStemChunk::UpdateSlurSides(COperationRecorder& recorder)
{
    const bool up = !IsStemDown();
    // The loop runs over a copy, so a change to the stem's own list during SetArch cannot
    // invalidate it.
    const std::vector<CSlurChunkData*> slurs = m_slurs;
    for (CSlurChunkData* slur : slurs)
        slur->SetArch(recorder, !up);
}

} // namespace ov
