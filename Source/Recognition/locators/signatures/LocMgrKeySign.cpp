/*
 * Gathers the candidates of all the recognisers, settles their conflicts and keeps the survivors
 * as items, one per signature, holding accidentals, naturals and a common rectangle. Conflicts are
 * settled twice: first between raw candidates by shared columns, then between a new series and the
 * items already stored by shared pixels. Naturals join the signature that follows them where there
 * is one. The remaining methods work on the stored items: they weigh them against the stems,
 * export them and paint them into a mask.
 */
#include "Recognition/locators/signatures/LocMgrKeySign.h"

#include "Recognition/locators/LocPageMask.h"
#include "Recognition/RecognitionGeometry.h"
#include "Recognition/builder/ScoreBuilder.h"
#include "Recognition/locators/signatures/BassSharpSignatureRecognizer.h"
#include "Recognition/locators/signatures/CClefSharpSignatureRecognizer.h"
#include "Recognition/locators/signatures/FlatSignatureRecognizer.h"
#include "Recognition/locators/signatures/KeySignatureRecognizer.h"
#include "Recognition/locators/LocPage.h"
#include "Recognition/locators/signatures/NaturalSignatureRecognizer.h"
#include "Recognition/locators/StaffStep.h"
#include "Recognition/locators/signatures/TrebleFlatSignatureRecognizer.h"
#include "Recognition/locators/signatures/TrebleSharpSignatureRecognizer.h"

#include <algorithm>
#include <memory>

namespace ov {

namespace {

// The shared columns of two boxes per mille of the narrower one's width; 0
// when either has no width.
int OverlapPerMille(const CBox& a, const CBox& b)
{
    const int narrower = std::min(a.width, b.width);
    return narrower > 0 ? a.HorizontalOverlap(b) * 1000 / narrower : 0;
}

// The recogniser's answers appended to the list.
void RunRecognizer(KeySignatureRecognizer&& recognizer, std::vector<TKeySigCandidate>& list)
{
    auto results = std::make_unique<TKeySigList>();
    const int used = std::clamp(recognizer.FindAll(*results), 0, kKeySigCandidates);
    list.insert(list.end(), results->begin(), results->begin() + used);
}

} // namespace

void TLocMgrKeySignItem::Grow(const CRect& sign)
{
    // The callers raise their count before calling, so a total of 1 means this is the first sign.
    // It replaces the rectangle, as a union would take in the initial one.
    if (count + naturalCount == 1) {
        rect = sign;
        return;
    }
    rect.left = std::min(rect.left, sign.left);
    rect.top = std::min(rect.top, sign.top);
    rect.right = std::max(rect.right, sign.right);
    rect.bottom = std::max(rect.bottom, sign.bottom);
}

void TLocMgrKeySignItem::AddAccidental(const CRect& sign)
{
    // A sign beyond the capacity is dropped whole; the rectangle does not grow for it either.
    if (count >= kMaxSigns)
        return;
    accidentals[std::size_t(count++)] = sign;
    Grow(sign);
}

void TLocMgrKeySignItem::AddNatural(const CRect& sign)
{
    if (naturalCount >= kMaxSigns)
        return;
    naturals[std::size_t(naturalCount++)] = sign;
    Grow(sign);
}

void CLocMgrKeySign::FindKeySignatures()
{
    TResultLists lists;
    CLocPage* page = GetPage();
    RunRecognizer(TrebleSharpSignatureRecognizer(page), lists[0]);
    RunRecognizer(TrebleFlatSignatureRecognizer(page), lists[1]);
    RunRecognizer(BassSharpSignatureRecognizer(page), lists[2]);
    // Four clef types share one list, so the same flats may stand in it several times until
    // ResolveOverlaps compares the entries within a list as well.
    for (const int clef : {1, 2, 3, 5})
        RunRecognizer(FlatSignatureRecognizer(page, clef), lists[3]);
    RunRecognizer(CClefSharpSignatureRecognizer(page), lists[4]);
    // The naturals go into the last list because AddResults takes the lists in order, and
    // AddNaturals looks for a signature that is already stored.
    RunRecognizer(NaturalSignatureRecognizer(page), lists[5]);
    AddResults(lists);
}

void CLocMgrKeySign::AddResults(TResultLists& lists)
{
    ResolveOverlaps(lists);
    for (const std::vector<TKeySigCandidate>& list : lists) {
        for (const TKeySigCandidate& result : list) {
            if (result.kind == kKeySigNaturals || result.kind == kKeySigNaturals + 1)
                AddNaturals(result);
            else
                AddSeries(result.staff, result.kind == kKeySigFlats, std::clamp(result.count, 0, 7),
                          result.boxes.data());
        }
    }
}

void CLocMgrKeySign::ResolveOverlaps(TResultLists& lists)
{
    for (std::vector<TKeySigCandidate>& rList : lists) {
        for (std::size_t i = 0; i < rList.size();) {
            bool rDeleted = false;
            for (std::vector<TKeySigCandidate>& pList : lists) {
                for (std::size_t j = 0; j < pList.size() && !rDeleted;) {
                    // Bound anew on each pass, because an erase below can shift or invalidate
                    // either element.
                    const TKeySigCandidate& r = rList[i];
                    const TKeySigCandidate& p = pList[j];
                    const CBox rBox = r.GetBounds();
                    const CBox pBox = p.GetBounds();
                    // With widths of 40 and 60, 6 shared columns give 150 and are a conflict,
                    // while 5 give 125 and both stay.
                    if ((&pList == &rList && j == i) || p.staff != r.staff || OverlapPerMille(rBox, pBox) < 150) {
                        ++j;
                        continue;
                    }
                    // The longer series wins; at equal length the one further left does, and r
                    // goes if both start at the same column. Three signs at 100 lose to three at
                    // 96 but beat two at 96.
                    if (p.count > r.count || (p.count == r.count && rBox.x >= pBox.x)) {
                        rList.erase(rList.begin() + std::ptrdiff_t(i));
                        rDeleted = true;
                    } else {
                        pList.erase(pList.begin() + std::ptrdiff_t(j));
                        // Erasing an earlier entry of the same list moves r down by one, so its
                        // index must follow.
                        if (&pList == &rList && j < i)
                            --i;
                    }
                }
                if (rDeleted)
                    break;
            }
            if (!rDeleted)
                ++i;
        }
    }
}

bool CLocMgrKeySign::AddSeries(int staff, bool flat, int n, const CBox* boxes)
{
    auto item = std::make_unique<TLocMgrKeySignItem>();
    item->staff = staff;
    item->flat = flat ? 1 : 0;
    item->recognised = 1;
    for (int b = 0; b < n; ++b)
        item->AddAccidental(BoxToRect(boxes[b]));
    for (int i = 0; i < GetCount();) {
        const TLocMgrKeySignItem& d = Item(i);
        if (d.staff != staff || !RectsShareAPixel(d.rect, item->rect)) {
            ++i;
            continue;
        }
        // A stored item of the other kind gives way whatever its length. Such removals stand even
        // if a later item makes this call return false.
        if (d.flat != item->flat || d.count < item->count) {
            RemoveAt(i);
            continue;
        }
        if (d.count == item->count || item->count < 3)
            return false;
        // The longer series goes when its next sign stands more than twice
        // as far as any of the gaps before.
        const int m = item->count;
        const auto gap = [&d](int j) {
            return d.accidentals[std::size_t(j + 1)].left - d.accidentals[std::size_t(j)].right;
        };
        // Gaps run from one sign's right edge to the next one's left. With three new signs and
        // four stored ones, gaps of 5 and 6 make the widest 6: a fourth sign 13 away removes the
        // stored series, one 12 away keeps it. At least three signs are needed so that two gaps
        // can be compared.
        int widest = gap(0);
        for (int j = 1; j < m - 1; ++j)
            widest = std::max(widest, gap(j));
        if (gap(m - 1) <= 2 * widest)
            return false;
        RemoveAt(i);
    }
    Append(std::move(item));
    return true;
}

bool CLocMgrKeySign::AddNaturals(const TKeySigCandidate& result)
{
    const CBox box = result.GetBounds();
    const int n = std::clamp(result.count, 0, 7);
    int D = 0;
    if (CLocStave* stave = GetPage() != nullptr ? GetPage()->PeekStave(result.staff) : nullptr) {
        if (stave->m_params.m_pStaff != nullptr) {
            TStaffCrossSection section;
            section.x = box.x + box.width - 1;
            GetStaffGeometryLinesAt(section, *stave->m_params.m_pStaff);
            // Six steps are three line spacings, measured at the right end of the naturals.
            // Without a staff record the reach stays 0.
            D = GetStaffStepY(section, 6) - GetStaffStepY(section, 0);
        }
    }
    for (int i = 0; i < GetCount(); ++i) {
        TLocMgrKeySignItem& item = Item(i);
        if (item.staff != result.staff)
            continue;
        if (OverlapPerMille(RectToBox(item.rect), box) > 250)
            return false;
        // The distance counts from the last column of the naturals. With x = 100, width 20 and D =
        // 24, a signature starting at 140 is 21 away and takes them; one at 144 is 25 away and
        // does not. The first item that matches ends the search.
        if (item.rect.left >= box.x && item.rect.left - box.x - box.width + 1 <= D) {
            for (int b = 0; b < n; ++b)
                item.AddNatural(BoxToRect(result.boxes[std::size_t(b)]));
            return true;
        }
    }
    // Naturals with no signature after them become an item of their own, with an accidental count
    // of 0.
    auto item = std::make_unique<TLocMgrKeySignItem>();
    item->staff = result.staff;
    item->flat = 1;
    item->recognised = 1;
    for (int b = 0; b < n; ++b)
        item->AddNatural(BoxToRect(result.boxes[std::size_t(b)]));
    Append(std::move(item));
    return true;
}

// Stores the given boxes as they are, with no overlap check against other items. `recognised`
// keeps its default here, whereas AddSeries and AddNaturals set it to 1.
void CLocMgrKeySign::AddKeySign(int staff, bool flat, int count, const CShortRect* boxes)
{
    auto item = std::make_unique<TLocMgrKeySignItem>();
    item->staff = staff;
    item->flat = flat ? 1 : 0;
    for (int b = 0; b < std::min(count, TLocMgrKeySignItem::kMaxSigns); ++b)
        item->AddAccidental(CRect(boxes[b].left, boxes[b].top, boxes[b].right, boxes[b].bottom));
    Append(std::move(item));
}

void CLocMgrKeySign::RemoveStemsInSignatures()
{
    CLocPage* page = GetPage();
    if (page == nullptr)
        return;
    for (int i = 0; i < GetCount(); ++i) {
        const TLocMgrKeySignItem& item = Item(i);
        // The result is dereferenced at once, so an item's staff number must belong to a stave of
        // the page.
        CLocStave& stave = *page->GetStave(item.staff);
        const auto removeAt = [&](const CRect& sign) {
            for (int m = 0; m < stave.GetStemCount();) {
                // The index stays put after a removal, as the next stem moves into this place.
                if (RectsShareAPixel(stave.GetStem(m).stemRect, sign))
                    page->RemoveStem(item.staff, m);
                else
                    ++m;
            }
        };
        // The signs are tested one by one instead of the item's whole rectangle, so a stem
        // standing in a gap between two signs survives.
        for (int a = 0; a < std::min(item.count, TLocMgrKeySignItem::kMaxSigns); ++a)
            removeAt(item.accidentals[std::size_t(a)]);
        for (int a = 0; a < std::min(item.naturalCount, TLocMgrKeySignItem::kMaxSigns); ++a)
            removeAt(item.naturals[std::size_t(a)]);
    }
}

// The opposite of RemoveStemsInSignatures: here the stem wins, but only over recognised items with
// fewer than three signs, naturals included. Two accidentals and one natural are already enough to
// stay. Stems the other pass has removed no longer count here, so the order of the two calls
// changes the result.
void CLocMgrKeySign::RemoveSignaturesAtStems()
{
    CLocPage* page = GetPage();
    if (page == nullptr)
        return;
    for (int n = 0; n < CLocPage::kMaxStaves; ++n) {
        const CLocStave* stave = page->PeekStave(n);
        if (stave == nullptr)
            break;
        const int space = stave->m_params.Spacing();
        for (int m = 0; m < stave->GetStemCount(); ++m) {
            const CRect& bounds = stave->GetStem(m).bounds;
            for (int i = 0; i < GetCount();) {
                const TLocMgrKeySignItem& item = Item(i);
                CRect widened = item.rect;
                // One spacing is added on the right alone, so a stem just after a short signature
                // removes it too.
                widened.right += space;
                if (item.recognised == 1 && item.count + item.naturalCount < 3 && RectsShareAPixel(widened, bounds))
                    RemoveAt(i);
                else
                    ++i;
            }
        }
    }
}

void CLocMgrKeySign::ExportItem(int i, CScoreBuilder& builder, int cursor)
{
    const TLocMgrKeySignItem& item = Item(i);
    CRect rect = item.rect;
    if (item.naturalCount > 0)
        rect.left = item.naturals[0].right + 5;
    // Naturals are not part of the count, so an item made of naturals alone is exported as 32 with
    // a count of 0.
    builder.AddKeySignature(cursor, rect, item.flat != 0 ? 32 : 128, item.count);
}

void CLocMgrKeySign::MaskItems(CLocPageMask& mask)
{
    for (int i = 0; i < GetCount(); ++i) {
        const TLocMgrKeySignItem& item = Item(i);
        // Painting sign by sign leaves the gaps between them out of the mask.
        for (int a = 0; a < std::min(item.count, TLocMgrKeySignItem::kMaxSigns); ++a)
            mask.PaintRect(item.accidentals[std::size_t(a)]);
        for (int a = 0; a < std::min(item.naturalCount, TLocMgrKeySignItem::kMaxSigns); ++a)
            mask.PaintRect(item.naturals[std::size_t(a)]);
    }
}

} // namespace ov
