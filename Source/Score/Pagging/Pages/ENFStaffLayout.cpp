// CENFStaff: what the page layout asks of a staff row: its measures and
// extent, its group marks, the room of its signatures and its lookups.

#include "Score/PageLayout/Pages/ENFStaff.h"

#include "Score/Chunks/Chunk.h"
#include "Score/Format/ScoreKind.h"
#include "Score/Measures/Measure.h"
#include "Score/Staves/Staff.h"
#include "Score/Systems/SystemManager.h"

#include <algorithm>

namespace ov {

namespace {

// Far beyond any real staff (a few dozen steps), small enough that the
// extent of a row stays in range.
constexpr long long kStepLimit = 1LL << 20;

// Whether a staff from the row's own index walking by step (-1 upwards, +1
// downwards) until the neighbour's index (exclusive) has the bit; reaching
// the end of the part counts as found.
bool EnfStaffWalkFinds(const CSystemManager& grid, int from, int until, int step, DWORD bit)
{
    for (int index = from; index != until; index += step) {
        const CStaff* staff = grid.GetStaff(index);
        if (staff == nullptr)
            return true;
        if ((staff->GetGroupingFlags() & bit) != 0)
            return true;
    }
    return false;
}

} // namespace

void CENFStaff::AddMeasure(CMeasure* measure)
{
    if (measure != nullptr) {
        // The row's extent is worked out from stored line positions; a
        // damaged file may hold any value there, so keep the steps within a
        // range whose differences and products stay in an int.
        const long long storedBottom = measure->GetParam(CMeasure::kBottomLine);
        const long long storedTop = storedBottom + 2LL * measure->GetParam(CMeasure::kLineCount) - 2;
        const int bottom = static_cast<int>(std::clamp(storedBottom, -kStepLimit, kStepLimit));
        const int top = static_cast<int>(std::clamp(storedTop, -kStepLimit, kStepLimit));
        if (m_measures.empty()) {
            m_lineSpacing = std::max(1, measure->GetParam(CMeasure::kLineSpacing));
            m_above = measure->GetParam(CMeasure::kSpaceAbove);
            m_below = measure->GetParam(CMeasure::kSpaceBelow);
            m_topStep = top;
            m_bottomStep = bottom;
        }
        measure->SetSpacingInForce(m_lineSpacing);
        m_topStep = std::max(m_topStep, top);
        m_bottomStep = std::min(m_bottomStep, bottom);
    }
    m_measures.push_back(measure);
}

void CENFStaff::SetSpaces(int above, int below)
{
    m_above = above;
    m_below = below;
}

void CENFStaff::NormalizeExtent()
{
    if (m_topStep - m_bottomStep <= 4) {
        m_topStep = kTopLineStep;
        m_bottomStep = kBottomLineStep;
    }
}

int CENFStaff::GetHeight() const
{
    return static_cast<int>(static_cast<long long>(m_topStep - m_bottomStep) * m_lineSpacing / 2);
}

void CENFStaff::SetGeometry(int leftX, int topY, int rightX, int bottomY)
{
    m_leftX = leftX;
    m_topY = topY;
    m_rightX = rightX;
    m_bottomY = bottomY;
}

void CENFStaff::UpdateLinkFlags(const CStaff* previous, const CStaff* next)
{
    const CSystemManager* grid = m_pStaff != nullptr ? m_pStaff->GetManager() : nullptr;
    const int own = m_pStaff != nullptr ? m_pStaff->GetIndex() : 0;
    const int above = previous != nullptr ? previous->GetIndex() : -1;
    const int below = next != nullptr ? next->GetIndex() : (grid != nullptr ? grid->GetStaffCount() : own + 1);
    // The walk towards the neighbour; a missing neighbour (or grid) sets
    // the bit directly.
    const auto walk = [&](DWORD bit, bool upwards) {
        if ((m_flags & bit) != 0)
            return;
        const bool missing = upwards ? previous == nullptr : next == nullptr;
        if (missing || grid == nullptr
            || EnfStaffWalkFinds(*grid, own, upwards ? above : below, upwards ? -1 : 1, bit))
            m_flags |= bit;
    };
    walk(kNoJoinAbove, true);
    walk(kNoJoinBelow, false);
    if ((m_flags & kInBracket) != 0) {
        walk(kBracketFirst, true);
        walk(kBracketLast, false);
    }
    if ((m_flags & kInBrace) != 0) {
        walk(kBraceFirst, true);
        walk(kBraceLast, false);
    }
}

int CENFStaff::GetStaffIndex() const
{
    return m_pStaff != nullptr ? m_pStaff->GetIndex() : -1;
}

int CENFStaff::GetNormalStaffIndex() const
{
    if (m_pStaff == nullptr || m_pStaff->IsOssia() || m_pStaff->GetManager() == nullptr)
        return -1;
    return m_pStaff->GetManager()->GetNormalStaffIndex(m_pStaff);
}

int CENFStaff::GetClefWidth(int column) const
{
    const CMeasure* measure = column >= 0 && column < static_cast<int>(m_measures.size())
        ? m_measures[static_cast<std::size_t>(column)]
        : nullptr;
    return measure != nullptr ? measure->GetStartClefWidth(m_lineSpacing) : 0;
}

int CENFStaff::GetKeySignatureWidth(int column) const
{
    const CMeasure* measure = column >= 0 && column < static_cast<int>(m_measures.size())
        ? m_measures[static_cast<std::size_t>(column)]
        : nullptr;
    return measure != nullptr ? measure->GetKeySignatureWidth(m_lineSpacing, column == 0) : 0;
}

CChunk* CENFStaff::FindFirstVerticalEvent() const
{
    return FindNextChunk(nullptr, MakeKind("vert"));
}

CChunk* CENFStaff::FindNextChunk(const CChunk* chunk, DWORD kind) const
{
    std::size_t from = 0;
    if (chunk != nullptr) {
        const auto holds = [chunk](const CMeasure* measure) {
            if (measure == nullptr)
                return false;
            const CScoreObjectList& chunks = measure->GetChunks();
            return std::find(chunks.begin(), chunks.end(), chunk) != chunks.end();
        };
        const auto found = std::find_if(m_measures.begin(), m_measures.end(), holds);
        if (found == m_measures.end())
            return nullptr;
        if (CChunk* next = (*found)->FindNextChunk(chunk, kind))
            return next;
        from = static_cast<std::size_t>(found - m_measures.begin()) + 1;
    }
    for (std::size_t index = from; index < m_measures.size(); ++index) {
        if (m_measures[index] == nullptr)
            continue;
        if (CChunk* next = m_measures[index]->FindChunkByKind(kind))
            return next;
    }
    return nullptr;
}

int CENFStaff::GetLyricLineCount() const
{
    int count = 0;
    for (const CMeasure* measure : m_measures) {
        if (measure != nullptr)
            count = std::max(count, measure->GetLyricLineCount());
    }
    return count;
}

bool CENFStaff::HasLyrics() const
{
    return GetLyricLineCount() > 0;
}

int CENFStaff::GetLyricPosition() const
{
    const CMeasure* first = m_measures.empty() ? nullptr : m_measures.front();
    return first != nullptr ? first->GetParam(CMeasure::kLowerMark) : 0;
}

} // namespace ov
