#include "Score/Spans/Arcs/TieChunkData.h"

#include "Score/Chunks/Durations/StemChunk.h"
#include "Score/Chunks/Notes/NoteChunk.h"
#include "Score/Measures/Measure.h"
#include "Score/PageLayout/Pages/ChunkBox.h"
#include "Score/PageLayout/Pages/ENFStaff.h"
#include "Score/PageLayout/Pages/RecordPool.h"

#include <algorithm>
#include <cmath>

namespace ov {

namespace {

// Line spacings between a head and the tie's end: just past a head beside
// the stem line, past the whole head on the far side of it.
constexpr double kTieNearFactor = 0.2;
constexpr double kTieFarFactor = 1.2;
// Line spacings from the stem line to a dotted head's first augmentation
// dot (a spacing further with heads right of the stem), between its dots,
// and from the last dot to the tie's start, clear of the dot.
constexpr double kFirstDotFactor = 0.75;
constexpr double kDotStepFactor = 0.75;
constexpr double kPastDotFactor = 0.65;

// Where the tie from a head of the stem starts, in line spacings from the
// stem line: past the stem's augmentation dots when it has any, which the
// tie would otherwise start on.
double TieStartFactor(const CStemChunk& stem, double factor)
{
    const int dots = stem.GetDots();
    if (dots <= 0)
        return factor;
    const double pastDots = kFirstDotFactor + (stem.HasHeadsRight() ? 1.0 : 0.0) + kDotStepFactor * (dots - 1)
                            + kPastDotFactor;
    return std::max(factor, pastDots);
}

// The box of the piece in the row, or none.
const CChunkBox* TieBoxInRow(const CLongChunk& piece, CChunkBoxPool& pool, const CENFStaff* row)
{
    for (const int index : piece.GetBoxList()) {
        const CChunkBox* box = pool.FindRecord(index);
        if (box != nullptr && box->GetRow() == row)
            return box;
    }
    return nullptr;
}

CMeasure* TieHeadMeasure(const CNoteChunk* note)
{
    const CStemChunk* stem = note != nullptr ? note->GetStem() : nullptr;
    return stem != nullptr ? stem->GetMeasure() : nullptr;
}

} // namespace

int CTieChunkData::ArcHeight(int unit, int length) const
{
    int height = 256;
    if (length < unit)
        height = 48;
    else if (length < 4 * unit)
        height = 128;
    else if (length > 16 * unit)
        height = 768;
    else if (length > 8 * unit)
        height = 512;
    return m_below ? -height : height;
}

void CTieChunkData::RebuildChunks()
{
    CMeasure* first = TieHeadMeasure(m_notes[0]);
    CMeasure* last = TieHeadMeasure(m_notes[1]);
    if (first == nullptr || last == nullptr) {
        RebuildPieces(nullptr, nullptr);
        return;
    }
    RebuildPieces(first, last);
    UpdateGeometry();
}

void CTieChunkData::UpdateGeometry()
{
    if (GetPieces().empty() || m_notes[0] == nullptr || m_notes[1] == nullptr)
        return;
    const CStemChunk* startStem = m_notes[0]->GetStem();
    const CStemChunk* endStem = m_notes[1]->GetStem();
    const CMeasure* startMeasure = TieHeadMeasure(m_notes[0]);
    const CMeasure* endMeasure = TieHeadMeasure(m_notes[1]);
    if (startStem == nullptr || endStem == nullptr || startMeasure == nullptr || endMeasure == nullptr)
        return;
    const int total = LayPiecesEndToEnd(startStem->GetX(-1), endStem->GetX(-1));
    m_startFactor = TieStartFactor(*startStem, m_notes[0]->IsLeftOfStem() ? kTieNearFactor : kTieFarFactor);
    m_endFactor = m_notes[1]->IsLeftOfStem() ? kTieFarFactor : kTieNearFactor;
    const int distance = ControlDistance(total);
    const int clearance = m_below ? -kHeadClearance : kHeadClearance;
    // A head's position code shifted by 8 is its vertical code.
    SetArcPoint(0, SArcPoint{ GetPoint(0).x, m_notes[0]->GetPosition() * 256 + clearance });
    SetArcPoint(3, SArcPoint{ GetPoint(3).x, m_notes[1]->GetPosition() * 256 + clearance });
    const int unit = (startMeasure->GetParam(CMeasure::kLineSpacing) + endMeasure->GetParam(CMeasure::kLineSpacing)) / 2;
    const int height = ArcHeight(unit, total);
    SetArcPoint(1, SArcPoint{ distance, height });
    SetArcPoint(2, SArcPoint{ distance, height });
}

void CTieChunkData::ComputeRowLengths(const std::vector<const void*>& rows, const std::vector<int>& widths,
                                      std::vector<int>& before, std::vector<int>& after)
{
    const std::size_t count = std::min(rows.size(), widths.size());
    before.assign(count, 0);
    after.assign(count, 0);
    for (std::size_t index = 0; index < count; ++index) {
        for (std::size_t other = 0; other < count; ++other) {
            if (rows[other] != rows[index])
                continue;
            if (other < index)
                before[index] += widths[other];
            else if (other > index)
                after[index] += widths[other];
        }
    }
}

ArcCurve CTieChunkData::GetDrawnCurve(const CLongChunk& piece, const CRect& box, int before, int after,
                                      int lineSpacing, int rowWidth) const
{
    int b = before;
    bool pullStart = true;
    if (b == 0 && box.left == 0) {
        // The tie comes from the previous row: it starts half a line space
        // before the measure's content.
        const CMeasure* measure = piece.GetMeasure();
        b = measure != nullptr ? measure->GetSpacingInForce() / 2 - measure->GetContentLeft() : 0;
        pullStart = false;
    }
    const bool pullEnd = !(after == 0 && box.right == rowWidth);
    const int length = b + box.Width() + after;
    const int distance = ControlDistance(length);
    const int height = ArcHeight(lineSpacing, length);
    ArcCurve curve;
    curve[0] = SArcPoint{ box.left - b, GetPoint(0).y };
    if (pullStart)
        curve[0].x += static_cast<int>(std::trunc(lineSpacing * m_startFactor));
    curve[3] = SArcPoint{ box.right + after, GetPoint(3).y };
    if (pullEnd)
        curve[3].x -= static_cast<int>(std::trunc(lineSpacing * m_endFactor));
    curve[1] = SArcPoint{ curve[0].x + distance, GetPoint(0).y + height };
    curve[2] = SArcPoint{ curve[3].x - distance, GetPoint(3).y + height };
    if (curve[1].x > curve[2].x) {
        const int middle = (curve[1].x + curve[2].x) / 2;
        curve[1].x = middle;
        curve[2].x = middle;
    }
    return curve;
}

bool CTieChunkData::GetRowCurve(const CLongChunk& piece, const CChunkBox& box, ArcCurve& curve) const
{
    const CENFStaff* row = box.GetRow();
    CChunkBoxPool* pool = box.GetPool();
    if (row == nullptr || pool == nullptr)
        return false;
    std::vector<const void*> rows;
    std::vector<int> widths;
    std::size_t own = GetPieces().size();
    for (const CLongChunk* other : GetPieces()) {
        const CChunkBox* found = other == &piece ? &box : TieBoxInRow(*other, *pool, row);
        if (found == nullptr)
            continue;
        if (other == &piece)
            own = rows.size();
        rows.push_back(row);
        widths.push_back(found->GetRect().Width());
    }
    std::vector<int> before;
    std::vector<int> after;
    ComputeRowLengths(rows, widths, before, after);
    int rowWidth = 0;
    for (const CMeasure* measure : row->GetMeasures()) {
        if (measure != nullptr)
            rowWidth += measure->GetWidth();
    }
    const bool listed = own < before.size();
    curve = GetDrawnCurve(piece, box.GetRect(), listed ? before[own] : 0, listed ? after[own] : 0,
                          row->GetLineSpacing(), rowWidth);
    return true;
}

CRect CTieChunkData::GetBoxRect(const CLongChunk& piece, int x) const
{
    const int heights[] = { GetPoint(0).y, GetPoint(0).y + GetPoint(1).y, GetPoint(3).y,
                            GetPoint(3).y + GetPoint(2).y };
    const auto [low, high] = std::minmax_element(std::begin(heights), std::end(heights));
    return CRect(x + piece.GetStartX(), *low, x + piece.GetEndX(), *high);
}

} // namespace ov
