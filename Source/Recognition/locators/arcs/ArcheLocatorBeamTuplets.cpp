// Tuplet numbers printed over or under a beamed group without a bracket:
// each beam's lines are searched from the outermost level inward for a
// number beside them, then the beam's main band; the group left and right
// of the number becomes the tuplet's two halves.

#include "Recognition/locators/arcs/ArcheLocator.h"

#include "Recognition/LocExc.h"
#include "Recognition/RecognitionGeometry.h"
#include "Recognition/locators/LocPage.h"
#include "Recognition/locators/LocStave.h"
#include "Recognition/locators/stems/LocStem.h"
#include "Recognition/locators/arcs/TupletDigits.h"
#include "Recognition/networks/SlantBand.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace ov {

namespace {

// The band's ends moved onto the main band's line at their columns; a main
// band standing in one column keeps its left y.
CSlantBand OntoMainLine(const CSlantBand& band, const CSlantBand& main)
{
    const auto lineY = [&main](int x) {
        const int dx = main.GetRightX() - main.GetLeftX();
        if (dx == 0)
            return main.GetLeftY();
        const double y = main.GetLeftY()
            + double(x - main.GetLeftX()) * double(main.GetRightY() - main.GetLeftY()) / double(dx);
        return static_cast<int>(std::lround(y));
    };
    return CSlantBand(band.GetLeftX(), lineY(band.GetLeftX()), band.GetRightX(), lineY(band.GetRightX()),
                      band.GetThickness());
}

// Open intervals: touching does not count.
bool OpenOverlap(int a0, int a1, int b0, int b1)
{
    return a0 < b1 && b0 < a1;
}

// Whether the box stands on a note's accidental, sharing columns with it
// and ending at most `reach` rows from it: the stroke of a flat or a
// natural rising past the sign's rectangle reads as a digit beside a beam.
bool MeetsAccidental(const CLocPage& store, const CRect& box, int reach)
{
    for (int n = 0; n < store.GetStaveCount(); ++n) {
        const CLocStave* stave = store.PeekStave(n);
        if (stave == nullptr)
            continue;
        for (int m = 0; m < stave->GetStemCount(); ++m) {
            const CLocStem& stem = stave->GetStem(m);
            for (int i = 0; i < std::clamp(stem.noteCount, 0, kStemNotes); ++i) {
                const TLocNote& note = stem.notes[std::size_t(i)];
                const CRect& sign = note.accidentalRect;
                if (note.accidentalKind >= 0 && OpenOverlap(box.left, box.right, sign.left, sign.right)
                    && OpenOverlap(box.top - reach, box.bottom + reach, sign.top, sign.bottom))
                    return true;
            }
        }
    }
    return false;
}

// Whether the beam's notes can be a group of `number`: notes of one
// length (as many beams at every stem) make a group of some count only
// where one count is the other times a power of two: two eighths are no
// triplet and no sextuplet. A letter of the lyrics beside the beam of two
// eighths reads as a 3.
bool NumberFitsNotes(const CLocBeamPage& beam, int number)
{
    const int count = beam.GetStemCount();
    for (int i = 1; i < count; ++i) {
        if (beam.GetStemRecord(i).GetBeamLineCount() != beam.GetStemRecord(0).GetBeamLineCount())
            return true;
    }
    const int more = std::max(count, number);
    const int fewer = std::min(count, number);
    if (fewer <= 0 || more % fewer != 0)
        return false;
    const int ratio = more / fewer;
    return (ratio & (ratio - 1)) == 0;
}

} // namespace

void CArcheLocator::FindBeamTuplets()
{
    if (m_pStore == nullptr)
        return;
    const CLocMgrBeam& beams = m_pStore->m_beams;
    for (int k = 0; k < beams.GetBeamCount(); ++k) {
        const CLocBeamPage& beam = beams.GetBeam(k);
        if (beam.GetStemCount() < 2)
            continue;
        CTuplet tuplet(m_pPage, m_pStore);
        tuplet.SetLocator(this);
        bool found = false;
        CSlantBand main;
        try {
            const std::vector<CSlantBand> mains = beam.GetLevelSegments(0);
            if (!mains.empty())
                main = mains.front();
            for (const int level : {5, 4, 3, 2, 1, -5, -4, -3, -2, -1}) {
                for (const CSlantBand& segment : beam.GetLevelSegments(level)) {
                    const CSlantBand band = segment.GetThickness() != 0 ? OntoMainLine(segment, main) : segment;
                    if (FindBeamTupletNumber(band, k, tuplet)) {
                        found = true;
                        break;
                    }
                }
                if (found)
                    break;
            }
            if (!found)
                FindBeamTupletNumber(main, k, tuplet);
        } catch (const CLocExc&) {
            continue;
        } catch (const CLocExc_BadNum&) {
            continue;
        }
        if (!tuplet.IsComplete())
            continue;
        if (!NumberFitsNotes(beam, tuplet.number))
            continue;
        bool meets = false;
        for (int i = 0; i < m_tuplets.GetSize() && !meets; ++i)
            meets = m_tuplets[i]->IsComplete() && m_tuplets[i]->Intersects(tuplet.GetRect());
        if (!meets)
            m_tuplets.Add(new CTuplet(tuplet));
    }
}

bool CArcheLocator::FindBeamTupletNumber(const CSlantBand& band, int k, CTuplet& tuplet)
{
    if (band.GetLeftX() > band.GetRightX() || band.GetThickness() < 0 || m_pStore == nullptr || m_pPage == nullptr)
        return false;
    const CLocBeamPage& beam = m_pStore->m_beams.GetBeam(k);
    int staff = 0;
    int mark = 0;
    beam.GetMainStaff(staff, mark);
    const CLocStave* stave = m_pStore->PeekStave(staff);
    if (stave == nullptr || stave->m_params.m_pStaff == nullptr)
        return false;
    const CLocStaveParams& P = stave->m_params;
    const int s = P.Spacing();
    const int t = P.OneLineThickness();
    const int Wh = P.m_headB.mean;
    const int Wf = P.m_headA.mean;

    // The stems reaching the band.
    CBox N = band.GetBoundingRect();
    const int count = beam.GetStemCount();
    int widths = 0;
    int minTop = 0;
    int maxBottom = 0;
    for (int i = 0; i < count; ++i) {
        const CLocStem& stem = beam.GetStemRecord(i);
        widths += stem.stemRect.Width();
        minTop = i == 0 ? stem.bounds.top : std::min<int>(minTop, stem.bounds.top);
        maxBottom = i == 0 ? stem.bounds.bottom - 1 : std::max<int>(maxBottom, stem.bounds.bottom - 1);
    }
    const int Wm = widths / count;
    int reaching = 0;
    for (int i = 0; i < count; ++i) {
        const CRect& r = beam.GetStemRecord(i).stemRect;
        if (OpenOverlap(r.top, r.bottom, N.y, N.y + N.height)
            && OpenOverlap(r.left, r.right, N.x - Wm, N.x + N.width + Wm))
            ++reaching;
    }
    if (reaching < 2)
        return false;

    N.x += N.width / 4;
    N.width /= 2;
    const int yc = (band.GetLeftY() + band.GetRightY()) / 2;
    CBox area1 = N;
    area1.y = mark == 1 ? yc + band.GetThickness() + t : yc - 2 * s - t;
    if (!m_pStore->IsRectInPage(area1))
        return false;

    int n = -1;
    CBox numberBox = area1;
    CRect read;
    n = ReadTupletNumber(BoxToRect(area1), read, P);
    if (n < 0 && area1.height < 2 * s) {
        // A strip of the band's height two spaces out misses a number set
        // close to the beam, and a digit candidate must cover most of the
        // area it is read in: the area grown to two spaces, from the same
        // start, holds such a digit whole.
        CBox tall = area1;
        tall.height = 2 * s;
        if (m_pStore->IsRectInPage(tall)) {
            n = ReadTupletNumber(BoxToRect(tall), read, P);
            if (n >= 0)
                numberBox = tall;
        }
    }
    if (n < 0) {
        // Area 1 reaching into the staff: the number stands beyond it.
        const int cx = area1.x + area1.width / 2;
        int top = 0;
        int bottom = 0;
        StaffLinesAt(staff, cx, top, bottom);
        const int H2 = P.m_staffHeight;
        CRect area2;
        if (mark == 1 && area1.y < top + H2)
            area2 = CRect(area1.x, top + s / 2 + H2, area1.x + area1.width, top + s / 2 + H2 + 2 * s);
        else if (mark == 0 && area1.y + area1.height > top)
            area2 = CRect(area1.x, top - s / 2 - 2 * s, area1.x + area1.width, top - s / 2);
        if (!area2.IsRectEmpty())
            n = ReadTupletNumber(area2, read, P);
    }
    if (n < 0) {
        // Area 3: on the stems' side of the beam.
        const int narrow = static_cast<int>(1.25 * Wf);
        const int least = static_cast<int>(1.5 * s);
        CRect area3(N.x + narrow, 0, N.x + N.width - narrow, 0);
        if (area3.Width() < least) {
            const int widen = (least - area3.Width()) / 2;
            area3.left -= widen;
            area3.right += widen;
        }
        GetBeamNumberBand(area3, k);
        n = ReadTupletNumber(area3, read, P);
        if (n >= 0)
            numberBox = RectToBox(area3);
    }
    if (n < 0) {
        // Area 4: a digit the single-digit network accepted there.
        const CRect area4 = mark == 0 ? CRect(N.x - s / 3, yc, N.x + N.width, maxBottom + 2 * s)
                                      : CRect(N.x, minTop - 2 * s, N.x + N.width + s / 3, yc);
        if (!m_pStore->IsRectInPage(RectToBox(area4)))
            return false;
        read = area4;
        const CTupletDigits digits(m_pictures, *m_pPage, *m_pStore, P);
        n = digits.FindDigitCandidate(read);
        if (n < 0 || CTupletDigits::IsStroke(read) || MeetsAccidental(*m_pStore, read, (s + 2) / 4)
            || digits.IsLetterOfAWord(read))
            return false;
        numberBox = RectToBox(read);
    }

    const int numberRight = numberBox.x + numberBox.width - 1;
    const int leftX = mark == 0 ? band.GetLeftX() - Wh / 2 : band.GetLeftX();
    const CBox left{leftX, numberBox.y, std::max(1, numberBox.x - band.GetLeftX() + 1), numberBox.height};
    const CBox right{numberRight, numberBox.y,
                     std::max(1, band.GetRightX() - numberRight + 1) + (mark == 1 ? Wh / 2 : 0), numberBox.height};
    tuplet.SetLeftPart(BoxToRect(left));
    tuplet.SetRightPart(BoxToRect(right));
    tuplet.SetSide(yc < (read.top + read.bottom) / 2 ? 1 : -1);
    tuplet.SetStaff(staff);
    tuplet.origin = kTupletFromBeam;
    tuplet.numberRect = read;
    tuplet.number = n < 2 ? 3 : n;
    return true;
}

} // namespace ov
