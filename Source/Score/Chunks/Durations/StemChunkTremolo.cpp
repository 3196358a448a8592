// CStemChunk: the two-note tremolo the stem belongs to and the ottava lines
// that cover it.

#include "Score/Chunks/Durations/StemChunk.h"

#include "Score/Spans/All8ChunkData.h"
#include "Score/Spans/Beams/LongTremoloChunkData.h"

#include <algorithm>

namespace ov {

bool CStemChunk::IsFirstInTremolo() const
{
    return m_pTremolo != nullptr && m_pTremolo->GetFirstStem() == this;
}

// Null when the stem belongs to no tremolo.
CStemChunk* CStemChunk::GetTremoloPartner() const
{
    return m_pTremolo != nullptr ? m_pTremolo->GetOtherStem(*this) : nullptr;
}

// Like the slur links, this one is kept on both sides, and RemoveOttava must undo both.
void CStemChunk::AddOttava(CAll8ChunkData& ottava)
{
    m_ottavas.push_back(&ottava);
    ottava.AddCoveredStem(*this);
}

void CStemChunk::RemoveOttava(CAll8ChunkData& ottava)
{
    m_ottavas.erase(std::remove(m_ottavas.begin(), m_ottavas.end(), &ottava), m_ottavas.end());
    ottava.ForgetStem(*this);
}

// Each alta line adds 1 and each other line takes 1 away, so one of each cancels to 0.
int CStemChunk::GetOctaveOffset() const
{
    int offset = 0;
    for (const CAll8ChunkData* ottava : m_ottavas)
        offset += ottava->IsAlta() ? 1 : -1;
    return offset;
}

} // namespace ov
