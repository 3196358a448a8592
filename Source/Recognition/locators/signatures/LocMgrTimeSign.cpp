/*
 * Turns the time-signature readings of single staves into items that stand for a whole system, and
 * exports and masks those that survive. The find pass first collects the readings of all staves in
 * a plain list, because a reading can be judged only once the other staves of its system are
 * known. Weakly supported entries then leave the list, the rest become items, and clashes are
 * settled among all items held, including those other passes added. Each piece remembers its staff
 * and whether it was read there, and these votes decide most of the clashes.
 */
#include "Recognition/locators/signatures/LocMgrTimeSign.h"

#include "Recognition/locators/LocPageMask.h"
#include "Recognition/RecognitionGeometry.h"
#include "Recognition/builder/ScoreBuilder.h"
#include "Recognition/locators/LocPage.h"
#include "Recognition/locators/LocStave.h"
#include "Recognition/locators/stems/LocStem.h"

#include <algorithm>
#include <memory>

namespace ov {

namespace {

CRect TimeSignUnion(const CRect& a, const CRect& b)
{
    CRect both;
    both.UnionRect(a, b);
    return both;
}

bool TimeSignColumnsOverlap(const CRect& a, const CRect& b)
{
    // Right edges are exclusive, so columns 10 to 20 and 20 to 30 do not overlap. Rows are left
    // out because pieces of one signature stand on staves at different heights.
    return a.left < b.right && b.left < a.right;
}

} // namespace

void TLocMgrTimeSignItem::AddPiece(const CRect& piece, int staff, bool found, bool read, int inkLeft)
{
    // The emptiness test has to come before the push, or the first piece would be joined with the
    // rect the item had before.
    rect = pieces.empty() ? piece : TimeSignUnion(rect, piece);
    pieces.push_back(
        {piece, std::uint8_t(found ? 1 : 0), read, std::int16_t(staff), inkLeft < 0 ? int(piece.left) : inkLeft});
}

int TLocMgrTimeSignItem::InkLeft() const
{
    int left = pieces.empty() ? int(rect.left) : pieces.front().inkLeft;
    for (const TLocTimeSignPiece& piece : pieces)
        left = std::min(left, piece.inkLeft);
    return left;
}

int TLocMgrTimeSignItem::ReadStaves() const
{
    // A staff votes once however many pieces it holds: read pieces on staves 0, 0 and 1 give 2.
    std::vector<int> staves;
    for (const TLocTimeSignPiece& piece : pieces)
        if (piece.read && std::find(staves.begin(), staves.end(), piece.staff) == staves.end())
            staves.push_back(piece.staff);
    return int(staves.size());
}

int CLocMgrTimeSign::SystemOf(int staff) const
{
    const CLocStave* stave = GetPage() != nullptr ? GetPage()->PeekStave(staff) : nullptr;
    return stave != nullptr ? stave->GetSystemIndex() : -1;
}

int CLocMgrTimeSign::StavesOfSystem(int system) const
{
    int staves = 0;
    // Staves are numbered without gaps, so the first missing one ends the count. Without a page
    // the answer is 0.
    for (int n = 0; GetPage() != nullptr && n < CLocPage::kMaxStaves; ++n) {
        const CLocStave* stave = GetPage()->PeekStave(n);
        if (stave == nullptr)
            break;
        staves += stave->GetSystemIndex() == system ? 1 : 0;
    }
    return staves;
}

void CLocMgrTimeSign::FindTimeSignatures()
{
    CLocPage* page = GetPage();
    if (page == nullptr)
        return;
    std::vector<TLocMgrTimeSignItem> list;
    for (int n = 0; n < CLocPage::kMaxStaves; ++n) {
        CLocStave* stave = page->PeekStave(n);
        if (stave == nullptr)
            break;
        // The inner call runs first: the scan files number stacks in the list itself and returns
        // only the semicircle boxes, which are thinned out before the networks are asked about
        // them.
        AddSemicircles(*stave, GroupBoxes(ScanStaff(*stave, list)), list);
    }
    AddEntries(std::move(list));
}

void CLocMgrTimeSign::AddEntries(std::vector<TLocMgrTimeSignItem> list)
{
    // This has to wait until every staff is scanned, since an entry gains its votes staff by
    // staff.
    DropLoneReadings(list);
    for (TLocMgrTimeSignItem& entry : list)
        Append(std::make_unique<TLocMgrTimeSignItem>(std::move(entry)));
    ResolveConflicts();
}

void CLocMgrTimeSign::AddPiece(std::vector<TLocMgrTimeSignItem>& list, int numerator, int denominator,
                               const CRect& box, int staff, int inkLeft) const
{
    const int system = SystemOf(staff);
    for (TLocMgrTimeSignItem& entry : list) {
        // The box is compared with the union of the entry's pieces so far, so each piece taken can
        // widen the columns that later staves match.
        if (SystemOf(entry.staff) == system && TimeSignColumnsOverlap(entry.rect, box) && entry.numerator == numerator
            && entry.denominator == denominator) {
            entry.AddPiece(box, staff, true, true, inkLeft);
            return;
        }
    }
    list.emplace_back(staff, numerator, denominator);
    list.back().AddPiece(box, staff, true, true, inkLeft);
}

std::vector<CRect> CLocMgrTimeSign::GroupBoxes(const std::vector<CRect>& boxes)
{
    std::vector<CRect> kept;
    std::size_t first = 0;
    while (first < boxes.size()) {
        CRect run = boxes[first];
        std::size_t end = first + 1;
        // Only neighbours in the list are compared, so the boxes must come in scan order, left to
        // right.
        while (end < boxes.size() && RectsShareAPixel(boxes[end], run)) {
            run = TimeSignUnion(run, boxes[end]);
            ++end;
        }
        std::size_t best = first;
        // Starting below zero lets the first box win even when no later box agrees with it, so
        // each run yields exactly one box.
        int bestCount = -1;
        for (std::size_t i = first; i < end; ++i) {
            int count = 0;
            // Right edges 30, 40, 41 and 42 in one run score 0, 2, 1 and 0, so the second box is
            // kept.
            for (std::size_t later = i + 1; later < end; ++later)
                count += std::abs(boxes[later].right - boxes[i].right) <= 2 ? 1 : 0;
            if (count > bestCount) {
                bestCount = count;
                best = i;
            }
        }
        kept.push_back(boxes[best]);
        first = end;
    }
    return kept;
}

void CLocMgrTimeSign::ResolveConflicts()
{
    for (int i = 0; i < GetCount(); ++i) {
        for (int j = i + 1; j < GetCount();) {
            TLocMgrTimeSignItem& a = Item(i);
            TLocMgrTimeSignItem& b = Item(j);
            if (SystemOf(a.staff) != SystemOf(b.staff) || !TimeSignColumnsOverlap(a.rect, b.rect)) {
                ++j;
                continue;
            }
            if (a.numerator == b.numerator && a.denominator == b.denominator) {
                const std::vector<TLocTimeSignPiece> pieces = b.pieces;
                for (const TLocTimeSignPiece& piece : pieces) {
                    bool shared = false;
                    // A piece that touches one already held passes on only its read flag. Adding
                    // it again would count the same ink twice when items are later compared by
                    // number of pieces.
                    for (TLocTimeSignPiece& own : a.pieces) {
                        if (RectsShareAPixel(own.rect, piece.rect)) {
                            // The same signature seen again keeps that it
                            // was read there.
                            own.read = own.read || piece.read;
                            shared = true;
                        }
                    }
                    if (!shared)
                        a.AddPiece(piece.rect, piece.staff, piece.found != 0, piece.read, piece.inkLeft);
                }
                // The next item moves into place j, so j must not advance.
                RemoveAt(j);
                continue;
            }
            const auto added = [](const TLocMgrTimeSignItem& item) {
                return std::any_of(item.pieces.begin(), item.pieces.end(),
                                   [](const TLocTimeSignPiece& piece) { return piece.found == 0; });
            };
            // A system prints one signature on all its staves: what most of
            // them read outweighs a reading of fewer, however it was read.
            const int aStaves = a.ReadStaves();
            const int bStaves = b.ReadStaves();
            const bool aAdded = added(a);
            const bool bAdded = added(b);
            int loser = j;
            // Votes come first: an item read on three staves beats one read on a single staff,
            // even if the latter has more pieces. The later tests matter only when the votes are
            // equal.
            if (aStaves != bStaves)
                loser = aStaves < bStaves ? i : j;
            else if (aAdded != bAdded)
                loser = aAdded ? i : j;
            else if (b.pieces.size() > a.pieces.size())
                loser = i;
            RemoveAt(loser);
            if (loser == i) {
                // Item i is another now: its pairs start again.
                j = i + 1;
            }
        }
    }
}

void CLocMgrTimeSign::DropLoneReadings(std::vector<TLocMgrTimeSignItem>& list) const
{
    const auto lone = [this](const TLocMgrTimeSignItem& entry) {
        const bool foundOnly = std::all_of(entry.pieces.begin(), entry.pieces.end(),
                                           [](const TLocTimeSignPiece& piece) { return piece.found != 0; });
        const int staves = StavesOfSystem(SystemOf(entry.staff));
        const bool semicircle = entry.numerator == 0;
        // In a system of four staves, numbers read on two stay (4 < 4 fails) but a semicircle read
        // on two goes (4 <= 4 holds). On a single staff either kind stays with one reading.
        return foundOnly && (semicircle ? 2 * entry.ReadStaves() <= staves : 2 * entry.ReadStaves() < staves);
    };
    list.erase(std::remove_if(list.begin(), list.end(), lone), list.end());
}

void CLocMgrTimeSign::RemoveStemsInTimeSignatures()
{
    CLocPage* page = GetPage();
    if (page == nullptr)
        return;
    for (int i = 0; i < GetCount(); ++i) {
        const TLocMgrTimeSignItem& item = Item(i);
        CLocStave* stave = page->PeekStave(item.staff);
        if (stave == nullptr)
            continue;
        for (const TLocTimeSignPiece& piece : item.pieces) {
            // The index advances only when the stem stays, because a removal brings the next stem
            // to the same index.
            for (int m = 0; m < stave->GetStemCount();) {
                if (RectsShareAPixel(stave->GetStem(m).stemRect, piece.rect))
                    page->RemoveStem(item.staff, m);
                else
                    ++m;
            }
        }
    }
}

void CLocMgrTimeSign::AddTimeSign(bool newItem, int staff, const CRect& rect, int numerator, int denominator,
                                  bool read)
{
    // Only the last item can be extended, so a caller must hand over all pieces of one signature
    // in a row, with the flag set for the first.
    if (!newItem && GetCount() > 0) {
        TLocMgrTimeSignItem& last = Item(GetCount() - 1);
        if (last.numerator == numerator && last.denominator == denominator)
            last.AddPiece(rect, staff, false, read);
        return;
    }
    auto item = std::make_unique<TLocMgrTimeSignItem>(staff, numerator, denominator);
    // Filed as not found, the piece marks its item as added by another pass, which counts against
    // it in ResolveConflicts when the votes are equal and spares it in DropLoneReadings.
    item->AddPiece(rect, staff, false, read);
    Append(std::move(item));
}

bool CLocMgrTimeSign::OverlapsPerMille(const CBox& box, int threshold) const
{
    if (box.width <= 0 || box.height <= 0)
        return false;
    // The product needs 64 bits, as an overlap of 3,000,000 pixels times 1000 exceeds 32. The
    // division rounds down: 150 pixels of a 20 by 30 box give exactly 250 per mille, 149 give 248.
    return std::int64_t(MaxOverlap(box)) * 1000 / (std::int64_t(box.width) * box.height) >= threshold;
}

void CLocMgrTimeSign::ExportItem(int i, CScoreBuilder& builder, int cursor)
{
    const TLocMgrTimeSignItem& item = Item(i);
    const int system = SystemOf(item.staff);
    int rightmost = -1;
    for (int k = 0; k < GetCount(); ++k) {
        // The strict comparison keeps the earlier item when two right edges are equal.
        if (SystemOf(Item(k).staff) == system && (rightmost < 0 || Item(k).rect.right > Item(rightmost).rect.right))
            rightmost = k;
    }
    const CLocStave* stave = GetPage() != nullptr ? GetPage()->PeekStave(item.staff) : nullptr;
    if (rightmost == i && stave != nullptr && stave->m_params.m_pStaff != nullptr) {
        const int last = stave->m_params.m_pStaff->right;
        const CPoint lines = stave->GetLineSpan(last - 10);
        const int height = lines.y - lines.x;
        const bool onTheLines = item.rect.top <= lines.y && item.rect.bottom > lines.x;
        // With the staff ending at 1000 and 40 high, an item from 950 to 985 counts as at the end,
        // while one whose right edge is 955 is still exported.
        const bool atTheEnd = item.rect.left < last && item.rect.right > last - height;
        if (onTheLines && atTheEnd)
            return;
    }
    builder.AddTimeSignature(cursor, item.InkLeft(), item.numerator, item.denominator);
}

void CLocMgrTimeSign::MaskItems(CLocPageMask& mask)
{
    for (int i = 0; i < GetCount(); ++i) {
        // The union would also cover the rows between the staves, and with them whatever stands
        // there.
        for (const TLocTimeSignPiece& piece : Item(i).pieces)
            mask.PaintRect(piece.rect);
    }
}

} // namespace ov
