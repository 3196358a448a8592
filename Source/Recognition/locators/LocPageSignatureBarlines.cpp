// The page store's pass over the barlines on either side of a signature
// change that stands alone between them (a key changing between two repeat
// barlines).

#include "Recognition/locators/LocPage.h"

#include "Mac/MacMFC/Rect.h"
#include "Recognition/locators/LocMgrBarline.h"
#include "Recognition/locators/stems/LocStem.h"
#include "Recognition/staves/StaveTable.h"
#include "Score/Chunks/BarlineChunk.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace ov {

namespace {

bool StartsRepeat(int type)
{
    return type == CBarlineChunk::kStartRepeat || type == CBarlineChunk::kStartRepeatAfterDouble
           || type == CBarlineChunk::kStartRepeatAfterFinal;
}

// The type of one barline that ends a measure as `closing` does and starts
// a repeat as the barline after it did.
int JoinedType(int closing)
{
    switch (closing) {
    case CBarlineChunk::kEndRepeat:
        return CBarlineChunk::kEndAndStartRepeat;
    case CBarlineChunk::kDouble:
        return CBarlineChunk::kStartRepeatAfterDouble;
    case CBarlineChunk::kFinal:
        return CBarlineChunk::kStartRepeatAfterFinal;
    case CBarlineChunk::kSingle:
        return CBarlineChunk::kStartRepeat;
    default:
        return closing;
    }
}

using TColumns = std::vector<std::pair<int, int>>;

// Whether the rectangle is an event of its own between the barlines at
// `left` and `right`: inside them and clear of the signatures' columns. A
// scan's blurred barline, or a flat of a key, may be taken for a rest or a
// stem.
bool FreeBetween(const CRect& rect, int left, int right, const TColumns& signatures)
{
    if (rect.left <= left || rect.right >= right)
        return false;
    return std::none_of(signatures.begin(), signatures.end(),
                        [&](const auto& column) { return rect.left < column.second && column.first < rect.right; });
}

} // namespace

int CLocPage::LastStaffOfSystem(int first) const
{
    int last = first;
    while (last + 1 < m_staveCount && m_staves[std::size_t(last + 1)] != nullptr) {
        const TStaveRecord* record = m_staves[std::size_t(last)]->m_params.m_pStaff;
        if (record == nullptr || (record->links & kStaveLinkDown) == 0)
            break;
        ++last;
    }
    return last;
}

bool CLocPage::SignaturesAlone(int first, int last, int left, int right) const
{
    // The columns of the signatures read between the two, per staff.
    std::vector<TColumns> signatures(std::size_t(last - first + 1));
    bool any = false;
    for (const CLocMgr* locator : {static_cast<const CLocMgr*>(&m_keySigns), static_cast<const CLocMgr*>(&m_clefs),
                                   static_cast<const CLocMgr*>(&m_timeSigns)}) {
        for (int k = 0; k < locator->GetCount(); ++k) {
            const TLocMgrData* item = locator->GetAt(k);
            if (item->staff >= first && item->staff <= last && item->rect.right > left && item->rect.left < right) {
                signatures[std::size_t(item->staff - first)].emplace_back(item->rect.left, item->rect.right);
                any = true;
            }
        }
    }
    if (!any)
        return false;
    TColumns system;
    for (const TColumns& staff : signatures)
        system.insert(system.end(), staff.begin(), staff.end());
    // A rest in the columns of any staff's signature is its ink (a flat
    // of the key that staff's own reading took for a rest); a head only in
    // those of its own staff's, as another staff's signature may be a note
    // misread, standing over this staff's note.
    for (int k = 0; k < m_rests.GetCount(); ++k) {
        const TLocMgrData* rest = m_rests.GetAt(k);
        if (rest->staff >= first && rest->staff <= last && FreeBetween(rest->rect, left, right, system))
            return false;
    }
    for (int s = first; s <= last; ++s) {
        const TColumns& own = signatures[std::size_t(s - first)];
        const auto plays = [&](const CLocStem& stem) {
            return stem.noteCount > 0 && FreeBetween(stem.bounds, left, right, own);
        };
        const CLocStave& stave = *m_staves[std::size_t(s)];
        for (int m = 0; m < stave.GetStemCount(); ++m) {
            if (plays(stave.GetStem(m)))
                return false;
        }
        // Stemless heads (whole notes) are kept apart.
        if (std::any_of(stave.m_extraStems.begin(), stave.m_extraStems.end(), plays))
            return false;
    }
    return true;
}

void CLocPage::RemoveItemsBetween(CLocMgr& locator, int first, int last, int left, int right)
{
    for (int k = locator.GetCount() - 1; k >= 0; --k) {
        const TLocMgrData* item = locator.GetAt(k);
        if (item->staff >= first && item->staff <= last && item->rect.right > left && item->rect.left < right)
            locator.RemoveAt(k);
    }
}

void CLocPage::JoinBarlinesAroundSignatures()
{
    // The measure columns file each barline on its system's first staff,
    // its left edge from the staff's left end.
    const auto nextExported = [&](int from, int staff) {
        for (int k = from; k < m_barlines.GetCount(); ++k) {
            const auto& item = static_cast<const TLocMgrBarlineItem&>(*m_barlines.GetAt(k));
            if (item.staff != staff)
                return -1;
            if (item.flag == 0)
                return k;
        }
        return -1;
    };
    for (int i = 0; i < m_barlines.GetCount(); ++i) {
        auto& closing = static_cast<TLocMgrBarlineItem&>(*m_barlines.GetAt(i));
        const int first = closing.staff;
        if (closing.flag != 0 || first < 0 || first >= m_staveCount || m_staves[std::size_t(first)] == nullptr)
            continue;
        const TStaveRecord* record = m_staves[std::size_t(first)]->m_params.m_pStaff;
        if (record == nullptr)
            continue;
        const int last = LastStaffOfSystem(first);
        const int left = record->left + closing.rect.left;
        const int o = nextExported(i + 1, first);
        if (o < 0) {
            // A courtesy signature after the system's last barline: the next
            // system's start shows it again, and it makes no measure.
            if (!SignaturesAlone(first, last, left, record->right))
                continue;
            for (CLocMgr* locator : {static_cast<CLocMgr*>(&m_keySigns), static_cast<CLocMgr*>(&m_clefs),
                                     static_cast<CLocMgr*>(&m_timeSigns), static_cast<CLocMgr*>(&m_rests)})
                RemoveItemsBetween(*locator, first, last, left, record->right);
            // A space short of the end, well inside the half staff height
            // within which the builder takes a barline for the system's
            // last, on a turned page too.
            closing.rect.left = record->right - record->left - record->spacing;
            continue;
        }
        auto& opening = static_cast<TLocMgrBarlineItem&>(*m_barlines.GetAt(o));
        const int right = record->left + opening.rect.left;
        if (!StartsRepeat(opening.type) || !SignaturesAlone(first, last, left, right))
            continue;
        closing.type = JoinedType(closing.type);
        opening.flag = 1;
        // What was read as rests between them is the signatures' or the
        // barlines' ink.
        RemoveItemsBetween(m_rests, first, last, left, right);
    }
}

} // namespace ov
