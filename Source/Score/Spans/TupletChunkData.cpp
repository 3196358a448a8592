#include "Score/Spans/TupletChunkData.h"

#include "Score/Chunks/DurationChunk.h"
#include "Score/ScoreKind.h"

#include <algorithm>

namespace ov {

CTupletChunkData::CTupletChunkData(DWORD id) : CLongChunkData(MakeKind("tup-"), id), m_text("3") {}

CTupletChunkData::~CTupletChunkData()
{
    // Each member's RemoveTuplet calls back into RemoveMember; work on a copy.
    const std::vector<CDurationChunk*> members = m_members;
    for (CDurationChunk* member : members)
        member->RemoveTuplet(*this);
}

bool CTupletChunkData::SetRatio(int first, int second, const CString& text)
{
    if (first < 1 || second < 1)
        return false;
    m_first = first;
    m_second = second;
    m_text = text;
    return true;
}

bool CTupletChunkData::IsComplete() const
{
    return true;
}

void CTupletChunkData::AddMember(CDurationChunk& chunk)
{
    if (std::find(m_members.begin(), m_members.end(), &chunk) == m_members.end())
        m_members.push_back(&chunk);
}

void CTupletChunkData::RemoveMember(CDurationChunk& chunk)
{
    m_members.erase(std::remove(m_members.begin(), m_members.end(), &chunk), m_members.end());
}

} // namespace ov
