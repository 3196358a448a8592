// The page store's marks pass on the masked page: the late leftover run
// with the note store of the stemless chords, then the dots and marks that
// stems, rests and key signatures claim settled among them.

#include "Recognition/locators/LocPage.h"

#include "Recognition/LocExc.h"
#include "Recognition/PageRecognizer.h"
#include "Recognition/classification/LeftoverClassifier.h"
#include "Recognition/locators/stems/LocNoteStore.h"
#include "Score/Progress.h"

#include <algorithm>
#include <limits>

namespace ov {

namespace page_marks {

// Eighth and sixteenth rests: their heads are the dot-like objects that
// stem marks and augmentation dots may have been taken from. The rest's
// class is the low four bits of its value.
bool IsDotLikeRest(const TLocMgrData& item)
{
    const int type = static_cast<const TLocMgrValueItem&>(item).value & 0xF;
    return type == 5 || type == 6;
}

struct SCentre {
    long long x = 0;
    long long y = 0;
};

SCentre CentreOf(const CRect& rect)
{
    return {(2LL * rect.left + rect.Width() - 1) / 2, (2LL * rect.top + rect.Height() - 1) / 2};
}

long long SquaredDistance(const CRect& a, const CRect& b)
{
    const SCentre p = CentreOf(a);
    const SCentre q = CentreOf(b);
    return (p.x - q.x) * (p.x - q.x) + (p.y - q.y) * (p.y - q.y);
}

// The stem's dot mark: slot 10 when present, else 11; -1 for none.
int DotMarkSlot(const CLocStem& stem)
{
    if ((stem.markBits & (1u << 10)) != 0)
        return 10;
    if ((stem.markBits & (1u << 11)) != 0)
        return 11;
    return -1;
}

void ClearMark(CLocStem& stem, int slot)
{
    stem.markBits &= ~(1u << slot);
    stem.markRects[std::size_t(slot)] = CRect();
}

} // namespace page_marks

using namespace page_marks;

void CLocPage::RecogniseMarks(std::vector<CBox>* leftovers, IProgress* progress)
{
    CLocNoteStore notes(this);
    const TStaveTable* staves = m_pOwner != nullptr ? m_pOwner->m_pStaveTable.get() : nullptr;
    CLeftoverClassifier classifier(m_pRlePage, staves, kLeftoverLateRun, this);
    classifier.SetNoteStore(&notes);
    if (progress != nullptr)
        progress->PushRange(2);
    classifier.Run(progress);
    if (leftovers != nullptr)
        classifier.ExportBoxes(*leftovers);
    if (progress != nullptr)
        progress->Step(1);
    notes.ExportGroups();
    RemoveRestsInStemFermatas();
    m_rests.Sort();
    m_keySigns.Sort();
    m_clefs.Sort();
    ClearDotsAtRestMarks();
    ResolveDotMarks();
    m_keySigns.RemoveSignaturesAtStems();
    CheckKeySignsAgainstStems();
    VerifyStemMarks();
    // A below-mark of a stem that is the above-mark of a stem of the staff
    // below: (below slot, above slot).
    constexpr int kFacing[4][2] = {{5, 4}, {7, 0}, {13, 12}, {15, 14}};
    const int count = GetStaveCount();
    for (int i = 0; i + 1 < count; ++i) {
        CLocStave& stave = *m_staves[std::size_t(i)];
        for (int m = 0; m < stave.GetStemCount(); ++m) {
            CLocStem& stem = stave.GetStem(m);
            for (const auto& pair : kFacing) {
                if ((stem.markBits & (1u << pair[0])) == 0)
                    continue;
                if (FindFacingMark(stem.markRects[std::size_t(pair[0])], pair[1], i + 1, stem))
                    ClearMark(stem, pair[0]);
            }
        }
    }
    if (progress != nullptr) {
        progress->Step(1);
        progress->PopRange();
    }
}

void CLocPage::RemoveRestsInStemFermatas()
{
    // The leftover classifier judges the arc with its dot alone, where an
    // engraver's fermata set well clear of the staff (as LilyPond sets it)
    // may pass for a flagged rest; the stem below has already found it as
    // its fermata.
    for (int i = 0; i < m_rests.GetCount();) {
        const TLocMgrData& item = *m_rests.GetAt(i);
        const CLocStave* stave = item.staff >= 0 && item.staff < kMaxStaves ? PeekStave(item.staff) : nullptr;
        const CPoint topLeft(item.rect.left, item.rect.top);
        const CPoint bottomRight(item.rect.right, item.rect.bottom);
        if (stave != nullptr && stave->MarkHoldsPoints(topLeft, bottomRight))
            m_rests.RemoveAt(i);
        else
            ++i;
    }
}

void CLocPage::RemoveRestsAtArcEnds()
{
    for (int i = 0; i < m_rests.GetCount();) {
        const TLocMgrData& item = *m_rests.GetAt(i);
        const CLocStave* stave = item.staff >= 0 && item.staff < kMaxStaves ? PeekStave(item.staff) : nullptr;
        const int margin = stave != nullptr ? stave->m_params.OneLineThickness() : 0;
        if (m_arcs.FindArcEndIn(item.rect, margin) != nullptr)
            m_rests.RemoveAt(i);
        else
            ++i;
    }
}

void CLocPage::ClearDotsAtRestMarks()
{
    try {
        for (int i = 0; i < m_rests.GetCount(); ++i) {
            const TLocMgrData& item = *m_rests.GetAt(i);
            CLocStave* stave = IsDotLikeRest(item) ? PeekStave(item.staff) : nullptr;
            if (stave == nullptr)
                continue;
            // The dot search of a head reaches up to two spaces past it and
            // a row of dots further: the stems whose heads end within a
            // staff's height left of the rest may have taken its blob.
            const int reach = stave->m_params.m_staffHeight;
            const int left = item.rect.left;
            for (int m = 0; m < stave->GetStemCount(); ++m) {
                CLocStem& stem = stave->GetStem(m);
                if (stem.headsRect.right < left && stem.headsRect.right >= left - reach)
                    stem.ReduceDotsUnder(item.rect);
            }
        }
    } catch (const CLocExc&) {
        // The pass ends here.
    }
}

void CLocPage::ResolveDotMarks()
{
    const int count = GetStaveCount();
    for (int t = 0; t < count; ++t) {
        CLocStave& own = *m_staves[std::size_t(t)];
        for (int s = 0; s < own.GetStemCount(); ++s) {
            CLocStem& stem = own.GetStem(s);
            const int slot = DotMarkSlot(stem);
            if (slot < 0)
                continue;
            const CRect mark = stem.markRects[std::size_t(slot)];
            long long g = std::numeric_limits<long long>::max();
            for (int n = 0; n < std::clamp(stem.noteCount, 0, kStemNotes); ++n)
                g = std::min(g, SquaredDistance(mark, stem.notes[std::size_t(n)].headRect));
            bool dropped = false;
            for (int u = std::max(0, t - 1); u <= std::min(count - 1, t + 1) && !dropped; ++u) {
                CLocStave& near = *m_staves[std::size_t(u)];
                for (int k = 0; k < near.GetStemCount() && !dropped; ++k) {
                    CLocStem& other = near.GetStem(k);
                    for (int n = 0; n < std::clamp(other.noteCount, 0, kStemNotes); ++n) {
                        const TLocNote& note = other.notes[std::size_t(n)];
                        CRect common;
                        if (note.dotCount != 1 || !common.IntersectRect(note.dotsRect, mark))
                            continue;
                        if (SquaredDistance(note.headRect, note.dotsRect) < g) {
                            ClearMark(stem, 10);
                            ClearMark(stem, 11);
                            dropped = true;
                            break;
                        }
                        other.ReduceDotsUnder(mark);
                    }
                }
            }
        }
    }
}

void CLocPage::CheckKeySignsAgainstStems()
{
    int staff = -1;
    int m = 0;
    try {
        for (int i = 0; i < m_keySigns.GetCount();) {
            const auto& item = static_cast<const TLocMgrKeySignItem&>(*m_keySigns.GetAt(i));
            if (item.staff != staff) {
                staff = item.staff;
                m = 0;
            }
            CLocStave* stave = PeekStave(staff);
            const int right = item.rect.right;
            bool broken = false;
            while (stave != nullptr && m < stave->GetStemCount()) {
                CLocStem& stem = stave->GetStem(m);
                if (stem.bounds.right < right)
                    break;
                if (stem.bounds.left < right) {
                    int hit = 0;
                    if (stem.DropKeyAccidentals(item, hit) != 0 && hit != 0) {
                        broken = true;
                        break;
                    }
                }
                ++m;
            }
            if (broken)
                m_keySigns.RemoveAt(i);
            else
                ++i;
        }
    } catch (const CLocExc&) {
        // The pass ends here.
    }
}

} // namespace ov
