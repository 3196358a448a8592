// CArpeggioChunk: the recorded edits, deletion of a chain, paste, and what
// the page view asks of an arpeggio.

#include "Score/Chunks/ArpeggioChunk.h"

#include "Score/Chunks/Events/VerticalEventChunk.h"
#include "Score/ModelOperations/Chunks/ArpeggioOperations.h"
#include "Score/Operations/Clipboard/PasteAssociationsMap.h"
#include "Score/Operations/OperationRecorder.h"
#include "Score/PageLayout/Drawing/ScoreDrawContext.h"
#include "Score/PageLayout/Pages/ChunkBox.h"
#include "Score/PageLayout/Pages/ChunkHitArea.h"
#include "Score/PageLayout/Pages/RecordPool.h"

#include <algorithm>
#include <limits>
#include <memory>

namespace ov {

namespace {

// One position spans 256 vertical codes. MoveTo undoes this factor with a shift by 8, so the two
// must change together.
constexpr int kArpeggioStep = 256;
constexpr DWORD kArpeggioDeleteMode = 0x40;
constexpr DWORD kArpeggioOtherModes = 0x100 | 0x100000;
constexpr DWORD kArpeggioHideToggle = 0x10 | 0x10000;

// The vertical code of a position code moved by steps, clamped to the
// range of a code.
int ArpeggioCode(int position, int steps)
{
    // The product is formed in 64 bits because an open top of 0x7fffffff times 256 overflows an
    // int; it is then clamped to the highest int. Ordinary positions stay exact: position 3 moved
    // by 1 gives 4 * 256 = 1024.
    const long long code = (static_cast<long long>(position) + steps) * kArpeggioStep;
    constexpr long long lowest = std::numeric_limits<int>::min();
    constexpr long long highest = std::numeric_limits<int>::max();
    return static_cast<int>(std::clamp(code, lowest, highest));
}

} // namespace

bool CArpeggioChunk::LinkRecorded(CArpeggioChunk& upper, COperationRecorder& recorder, CArpeggioChunk& lower)
{
    return RecordOrApply(
        &recorder, [&] { return std::make_unique<COpArpeggioConnect>(upper, lower, true); },
        [&] { return upper.Link(&lower, true); });
}

bool CArpeggioChunk::UnlinkRecorded(COperationRecorder& recorder, CArpeggioChunk& other)
{
    // The partner may lie on either side: if it is the one above, it takes the upper role,
    // otherwise this arpeggio does.
    CArpeggioChunk* upper = &other == m_pAbove ? &other : this;
    CArpeggioChunk* lower = &other == m_pAbove ? this : &other;
    // Stops an arpeggio that is no neighbour. It would fall into the lower role by default, and
    // the link to the real partner below would be cut instead.
    if (upper->m_pBelow != lower)
        return false;
    return RecordOrApply(
        &recorder, [&] { return std::make_unique<COpArpeggioConnect>(*upper, *lower, false); },
        [&] { return upper->Link(nullptr, true); });
}

// Nothing here orders the two positions; MoveTo does so before it calls.
bool CArpeggioChunk::SetExtentRecorded(CArpeggioChunk& arpeggio, COperationRecorder& recorder, int top, int bottom)
{
    return RecordOrApply(
        &recorder, [&] { return std::make_unique<COpArpeggioChangePitches>(arpeggio, top, bottom); },
        [&] { arpeggio.SetExtent(top, bottom); });
}

bool CArpeggioChunk::SetSpreadRecorded(CArpeggioChunk& arpeggio, COperationRecorder& recorder, int spread)
{
    return RecordOrApply(
        &recorder, [&] { return std::make_unique<COpArpeggioProperty>(arpeggio, spread); },
        [&] { arpeggio.SetSpread(spread); });
}

CArpeggioChunk* CArpeggioChunk::InsertArpeggio(COperationRecorder& recorder, CVerticalEventChunk& event, int type)
{
    if (event.GetArpeggio() != nullptr)
        return nullptr;
    // Taken before either path runs, so that the operation and the direct insertion use the same
    // id, by which the new arpeggio is recognised below.
    const DWORD id = recorder.NewId();
    const bool done = RecordOrApply(
        &recorder, [&] { return std::make_unique<COpArpeggioIns>(event, id, type); },
        [&] { return COpArpeggioIns::InsertDirect(event, id, type); });
    auto* arpeggio = dynamic_cast<CArpeggioChunk*>(event.GetArpeggio());
    return done && arpeggio != nullptr && arpeggio->GetId() == id ? arpeggio : nullptr;
}

bool CArpeggioChunk::Delete(COperationRecorder& recorder)
{
    DeleteWithPartners(recorder, GetChainLimit());
    return true;
}

// Walks the chain in both directions. In a chain A-B-C with the deletion started at B, A is cut
// off and deleted, then C, and B goes last; each partner's call gets one step fewer.
void CArpeggioChunk::DeleteWithPartners(COperationRecorder& recorder, int steps)
{
    recorder.Begin(kDeleteStep);
    if (recorder.HasUndoHistory()) {
        // The deletion keeps kind, type and id: undo restores extent and
        // spread from these.
        SetExtentRecorded(*this, recorder, m_top, m_bottom);
        SetSpreadRecorded(*this, recorder, kDefaultSpread);
    }
    // Unlinked first, each partner cannot come back here; should an unlink
    // fail, the steps still end the walk within the chain's longest length.
    for (CArpeggioChunk* partner : { m_pAbove, m_pBelow }) {
        // The loop runs over copies of both pointers taken before the first pass, so an unlink
        // that clears a member does not disturb it.
        if (partner != nullptr && steps > 0) {
            UnlinkRecorded(recorder, *partner);
            partner->DeleteWithPartners(recorder, steps - 1);
        }
    }
    RecordOrApply(
        &recorder, [&] { return std::make_unique<COpArpeggioDel>(*this); }, [&] { Detach(true); });
    recorder.End();
}

bool CArpeggioChunk::MatchesTool(DWORD toolFlags, UINT command, int mode) const
{
    if ((mode & 1) != 0)
        return true;
    // Another command is not refused here but falls through to the tests below, which may still
    // accept it.
    if ((toolFlags & kArpeggioDeleteMode) != 0 && (command == kCommand || command == 0))
        return true;
    if ((toolFlags & kArpeggioOtherModes) != 0)
        return true;
    // Comparing with the full mask demands both bits; a mere non-zero test would accept either
    // one.
    return (toolFlags & kArpeggioHideToggle) == kArpeggioHideToggle && command == 0;
}

void CArpeggioChunk::Select()
{
    if (IsSelected())
        return;
    // Marked before the partners are visited: they look back at this one, and its selected state
    // ends the recursion.
    CChunk::Select();
    for (CArpeggioChunk* partner : { m_pAbove, m_pBelow }) {
        if (partner != nullptr && !partner->IsSelected())
            partner->Select();
    }
}

void CArpeggioChunk::Deselect()
{
    if (!IsSelected())
        return;
    // Cleared first for the same reason: a partner that still found this one selected would call
    // back without end.
    CChunk::Deselect();
    for (CArpeggioChunk* partner : { m_pAbove, m_pBelow }) {
        if (partner != nullptr && partner->IsSelected())
            partner->Deselect();
    }
}

void CArpeggioChunk::PasteInto(CVerticalEventChunk& event, int /*slot*/, COperationRecorder& recorder,
                               CPasteAssociationsMap& map)
{
    // An event that already has an arpeggio keeps it. No association is made then, so partners
    // pasted later find nothing to link to.
    CArpeggioChunk* copy = InsertArpeggio(recorder, event, m_type);
    if (copy == nullptr)
        return;
    SetExtentRecorded(*copy, recorder, m_top, m_bottom);
    SetSpreadRecorded(*copy, recorder, m_spread);
    map.AddAssociation(GetId(), copy);
    // The chain comes back whichever of its arpeggios is pasted last.
    auto* above = m_pAbove != nullptr ? dynamic_cast<CArpeggioChunk*>(map.FindObject(m_pAbove->GetId())) : nullptr;
    // A partner not pasted yet is not found; it makes the link itself when its own turn comes and
    // it finds this copy.
    if (above != nullptr)
        LinkRecorded(*above, recorder, *copy);
    auto* below = m_pBelow != nullptr ? dynamic_cast<CArpeggioChunk*>(map.FindObject(m_pBelow->GetId())) : nullptr;
    if (below != nullptr)
        LinkRecorded(*copy, recorder, *below);
}

// Codes grow with the position, so the rectangle's top edge comes from the lowest position and its
// bottom edge from the highest: an extent from 2 to 6 gives 256 and 1792.
CRect CArpeggioChunk::GetArpeggioBox(int x, int lineSpacing) const
{
    // With a line spacing of 16 the head width is 18; a chain width of 2 then makes e = 18 * 2 / 4
    // = 9, and the box runs from x - 27 to x - 9.
    const int headWidth = 9 * lineSpacing / 8;
    const int e = headWidth * ChainWidth(true, true) / 4;
    // Vertical codes: the position codes shifted by 8, kept within range
    // for the open extent (top 0x7fffffff).
    return CRect(x - headWidth - e, ArpeggioCode(m_bottom, -1), x - e, ArpeggioCode(m_top, 1));
}

void CArpeggioChunk::RegisterArpeggioBoxes(CChunkBoxPool& pool, int x, int lineSpacing, std::vector<int>& rowBoxes)
{
    const CRect rect = GetArpeggioBox(x, lineSpacing);
    const int index = pool.Take();
    pool.GetRecord(index).Set(this, rect.left, rect.top, rect.right, rect.bottom, rect.right);
    rowBoxes.push_back(index);
}

void CArpeggioChunk::RegisterHitAreas(CChunkHitAreaPool& pool, std::vector<int>& rowHitAreas, CChunkBox* box)
{
    if (box == nullptr)
        return;
    const int middle = (box->GetRect().left + box->GetRect().right) / 2;
    // Handles sit only at the ends of a chain. A lone arpeggio gets both, one in the middle
    // neither.
    if (m_pAbove == nullptr) {
        const int index = pool.Take();
        pool.GetRecord(index).Set(middle, ArpeggioCode(m_top, 0), kHitAreaKind, this, kHandleTop);
        rowHitAreas.push_back(index);
    }
    if (m_pBelow == nullptr) {
        const int index = pool.Take();
        pool.GetRecord(index).Set(middle, ArpeggioCode(m_bottom, 0), kHitAreaKind, this, kHandleBottom);
        rowHitAreas.push_back(index);
    }
}

void CArpeggioChunk::MoveTo(CChunkHitArea* hitArea, int /*x*/, int y, COperationRecorder& recorder)
{
    if (hitArea == nullptr)
        return;
    // Rounds down to a whole position: a drag to 1000 gives 3, whose code is 768.
    const int position = y >> 8;
    // The dragged end pushes the other along rather than crossing it: with top 6 and bottom 2,
    // dragging the top to 1 gives 1 for both.
    if (hitArea->GetKind() == kHandleTop)
        SetExtentRecorded(*this, recorder, position, std::min(m_bottom, position));
    else if (hitArea->GetKind() == kHandleBottom)
        SetExtentRecorded(*this, recorder, std::max(m_top, position), position);
}

void CArpeggioChunk::Draw(CScoreDrawContext& dc, CChunkBox* box, DWORD stateFlags, int extra)
{
    // A non-zero extra hands the request down the chain, each time with the next arpeggio's own
    // box, until the lowest is reached.
    if (extra != 0 && m_pBelow != nullptr) {
        m_pBelow->Draw(dc, m_pBelow->GetHitArea(), stateFlags, extra);
        return;
    }
    // Only the lowest arpeggio draws, so the chain appears as one span instead of one piece for
    // each member.
    if (box == nullptr || m_pBelow != nullptr)
        return;
    CArpeggioChunk* highest = GetHighest();
    const CChunkBox* highestBox = highest->GetHitArea();
    dc.BeginDraw(stateFlags | (m_pAbove != nullptr ? kContinuedFlag : 0), -1, 0);
    // If the highest arpeggio has no box, the span starts in the row of this one.
    dc.DrawArpeggioSpan(box->GetAnchor(), highestBox != nullptr ? highestBox->GetRow() : box->GetRow(),
                        ArpeggioCode(highest->m_top, 0), box->GetRow(), ArpeggioCode(m_bottom, 0), m_type == kRollDown);
    dc.EndDraw(1);
}

} // namespace ov
