// CLocMgrTimeSign's walk along one staff: columns where every space holds
// ink (a stack of two numbers) or only the two middle spaces are dark (a
// semicircle), the boxes cut around them and what the networks say they are.

#include "Recognition/locators/signatures/LocMgrTimeSign.h"

#include "Recognition/RecognitionGeometry.h"
#include "Recognition/page/RlePage.h"
#include "Recognition/classification/ComponentExtractor.h"
#include "Recognition/locators/signatures/KeySignatureStrokes.h"
#include "Recognition/locators/signatures/LocMgrKeySign.h"
#include "Recognition/locators/LocPage.h"
#include "Recognition/locators/LocStave.h"
#include "Recognition/locators/stems/LocStem.h"
#include "Recognition/locators/StaffStep.h"
#include "Recognition/networks/SymbolData.h"
#include "Recognition/networks/Tarvix.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace ov {

namespace {

constexpr int kFirstNumberCode = 172;
constexpr int kLastNumberCode = 190;
constexpr int kCommonTimeCode = 125;
constexpr int kCutTimeCode = 126;

// Whether the stack (upper over lower) is a time signature printed in music.
bool IsPrintedTimeSignPair(int upper, int lower)
{
    switch (lower) {
    case 1:
        return upper == 2 || upper == 4;
    case 2:
        return upper >= 1 && upper <= 4;
    case 4:
        return upper >= 2 && upper <= 7;
    case 8:
        return upper == 3 || upper == 5 || upper == 6 || upper == 7 || upper == 9 || upper == 12;
    default:
        return false;
    }
}

// The staff as the scan reads it: its ends, space, line count, the space
// test's threshold and its lines at any column.
class CTimeSignStaffScan {
public:
    explicit CTimeSignStaffScan(const CLocStave& stave)
        : m_stave(stave)
        , m_pRle(stave.m_pPage != nullptr ? stave.m_pPage->GetRlePage() : nullptr)
        , m_pStaff(stave.m_params.m_pStaff)
    {
        const int ratio = stave.m_params.LineRatio();
        m_threshold = ratio < 110 ? 200 : ratio < 140 ? 250 : ratio < 230 ? 350 : 450;
    }

    bool IsValid() const { return m_pRle != nullptr && m_pStaff != nullptr && Space() > 0 && Lines() >= 2; }
    int First() const { return m_pStaff->left; }
    int Last() const { return m_pStaff->right; }
    int Space() const { return m_stave.m_params.Spacing(); }
    int Lines() const { return std::min(m_stave.m_params.LineCount(), kMaxStaffLines); }

    TStaffCrossSection SectionAt(int x) const
    {
        TStaffCrossSection section;
        section.x = x;
        GetStaffGeometryLinesAt(section, *m_pStaff);
        return section;
    }

    // Black pixels of columns left .. right - 1, rows top .. bottom.
    std::int32_t Ink(int left, int top, int right, int bottom) const
    {
        return KeyBandInk(m_stave, left, top, right, bottom + 1);
    }

    // Space k (between lines k and k + 1) over `width` columns from x,
    // passing above the per-mille threshold.
    bool SpaceInked(const TStaffCrossSection& section, int k, int x, int width, int threshold) const
    {
        const int top = section.lineY[std::size_t(k)];
        const int bottom = section.lineY[std::size_t(k + 1)];
        const std::int64_t area = std::int64_t(width) * (bottom - top + 1);
        const std::int32_t ink = Ink(x, top, x + width, bottom);
        return area > 0 && ink > 0 && std::int64_t(ink) * 1000 / area > threshold;
    }
    bool SpaceTest(const TStaffCrossSection& section, int k, int x) const
    {
        return SpaceInked(section, k, x, 2, m_threshold);
    }
    bool DarkTest(const TStaffCrossSection& section, int k, int x) const { return SpaceInked(section, k, x, 3, 500); }
    bool ColumnTest(int x) const
    {
        const TStaffCrossSection section = SectionAt(x);
        for (int k = 0; k + 1 < Lines(); ++k) {
            if (SpaceTest(section, k, x))
                return true;
        }
        return false;
    }

private:
    const CLocStave& m_stave;
    const CRlePage* m_pRle;
    const TStaveRecord* m_pStaff;
    int m_threshold = 200;
};

// The box of a semicircle whose middle band starts at column m, its end
// where the ink of the rows from `topStep` to `bottomStep` falls off from a
// space right of m on; empty for none.
CRect TimeSignSemicircleBoxInBand(const CTimeSignStaffScan& scan, int m, int topStep, int bottomStep)
{
    const int s = scan.Space();
    const int limit = std::min(m + 2 * s + 1, scan.Last() - 3) - 1;
    if (m + s >= limit)
        return {};
    const TStaffCrossSection section = scan.SectionAt(m);
    const int bandTop = GetStaffStepY(section, topStep);
    const int bandBottom = GetStaffStepY(section, bottomStep);
    std::vector<std::int32_t> samples;
    for (int x = m + s; x < limit; x += 2)
        samples.push_back(scan.Ink(x, bandTop, x + 2, bandBottom));
    const int n = int(samples.size());
    if (n < 2)
        return {};
    const auto fall = [&samples](int k) { return samples[std::size_t(k)] - samples[std::size_t(k + 1)]; };
    const int w = m + (8 * s + 3) / 6 < limit - 2 ? (8 * s + 3) / 6 : s;
    const int need = 2 * ((2 * s + 5) / 10);
    const auto largestFall = [&](int from) {
        int best = -1;
        for (int k = std::max(from, 0); k + 1 < n; ++k) {
            if (best < 0 || fall(k) > fall(best))
                best = k;
        }
        return best;
    };
    for (const int k : {largestFall(((w - s) + 1) / 2), largestFall(0)}) {
        if (k < 0)
            continue;
        const bool taken = fall(k) >= need
            || (k > 0 && samples[std::size_t(k - 1)] - samples[std::size_t(k + 1)] >= need);
        if (!taken)
            continue;
        const int width = s + 2 * k + 2;
        const TStaffCrossSection centre = scan.SectionAt(m + width / 2);
        return CRect(m, GetStaffStepY(centre, 2), m + width, GetStaffStepY(centre, 6) + 1);
    }
    return {};
}

// The box of a semicircle whose middle band starts at column m; empty for
// none. The ink of the band beside the middle line ends where a printed
// sign's upper arm does; a sign written with a fine pen leaves too little
// ink there, and its end is where the ink of both middle spaces (both
// arms) falls off.
CRect TimeSignSemicircleBox(const CTimeSignStaffScan& scan, int m)
{
    const CRect box = TimeSignSemicircleBoxInBand(scan, m, 2, 4);
    return box.IsRectEmpty() ? TimeSignSemicircleBoxInBand(scan, m, 2, 6) : box;
}

// Whether a stem of the staff spoils the semicircle box: one reaching more
// than a fifth of a space beyond the outer lines.
bool TimeSignStemSpoilsSemicircle(const CLocStave& stave, const CTimeSignStaffScan& scan, const CRect& box)
{
    const int s = scan.Space();
    const int h = (2 * s + 5) / 10;
    for (int m = 0; m < stave.GetStemCount(); ++m) {
        const CRect& stem = stave.GetStem(m).stemRect;
        if (stem.right <= box.left - s / 2)
            break;
        if (stem.top >= box.bottom || box.top >= stem.bottom || stem.left >= box.right)
            continue;
        const CPoint lines = stave.GetLineSpan((stem.left + stem.right) / 2);
        if (stem.top < lines.x - h || stem.bottom - 1 > lines.y + h)
            return true;
    }
    return false;
}

// Whether a column of the box holds one run of ink from the first line to
// the last, within a fifth of a space: a barline. No semicircle sign
// crosses one, but the dots of a repeat sign beside a barline darken the
// two middle spaces as a semicircle does.
bool TimeSignBarlineCrossesBox(const CLocStave& stave, const CTimeSignStaffScan& scan, const CRlePage& rle,
                               const CRect& box)
{
    const int h = (2 * scan.Space() + 5) / 10;
    for (int x = std::max<int>(box.left, scan.First()); x < box.right && x <= scan.Last(); ++x) {
        const CPoint lines = stave.GetLineSpan(x);
        int top = (lines.x + lines.y) / 2;
        int end = 0;
        if (rle.GetColumnRun(x, top, end) == kRleInkRun && top <= lines.x + h && end - 1 >= lines.y - h)
            return true;
    }
    return false;
}

// Whether the semicircle group stands inside the staff's measures with a
// barline less than a space right of it. A time signature changing the
// time follows its barline and opens the measure's music, so that a bar
// closes in on a rest or on the dots of a repeat, whose square holds that
// bar and those dots, never on a time signature; only at the system's
// start, before the staff's first barline, may a repeat's barline follow
// the signatures.
bool TimeSignGroupEndsAMeasure(const CLocStave& stave, const CTimeSignStaffScan& scan, const CRlePage& rle,
                               const CRect& group)
{
    const int s = scan.Space();
    const CRect right(group.right, group.top, group.right + s, group.bottom);
    const CRect before(scan.First() + s, group.top, group.left, group.bottom);
    return TimeSignBarlineCrossesBox(stave, scan, rle, right)
        && before.left < before.right && TimeSignBarlineCrossesBox(stave, scan, rle, before);
}

// The rectangle of a number stack around column m; empty when refused.
CRect TimeSignStackRect(const CLocStave& stave, const CTimeSignStaffScan& scan, int m)
{
    const int s = scan.Space();
    int c = m;
    while (scan.ColumnTest(c - 1)) {
        --c;
        if (c < scan.First() + 10) {
            c = scan.First() + 10;
            break;
        }
    }
    int a = m + 1;
    while (a <= scan.Last() && scan.ColumnTest(a))
        ++a;
    if (a > scan.Last())
        a = scan.Last() - 10;
    const int width = a - c + 1;
    if (width < s || width > 3 * s)
        return {};
    const TStaffCrossSection atM = scan.SectionAt(m);
    CRect rect(c, GetStaffStepY(atM, 0), a + 1, GetStaffStepY(atM, 8) + 1);

    // The numbers reach over the outer lines: the rectangle takes the ink
    // component met first just above and just below it.
    const CLocPage* page = stave.m_pPage;
    const tarvix::Image* image = page != nullptr && page->m_pNetworks != nullptr ? page->m_pNetworks->GetImage() : nullptr;
    if (image != nullptr) {
        const auto clip = [page](int left, int top, int right, int bottom) {
            const int pageWidth = page->GetPageWidth();
            const int pageHeight = page->GetPageHeight();
            left = std::clamp(left, 0, pageWidth);
            right = std::clamp(right, 0, pageWidth);
            top = std::clamp(top, 0, pageHeight);
            bottom = std::clamp(bottom, 0, pageHeight);
            return CBox{left, top, right - left, bottom - top};
        };
        CComponentExtractor components(image);
        const CBox above = clip(rect.left, rect.top - s, rect.right, rect.top + 3);
        if (above.width > 0 && above.height > 0) {
            const CPoint ink = FindLowestInk(*image, above);
            if (ink.x >= 0) {
                const CBox piece = components.Extract(ink.x, ink.y, &above);
                if (piece.width > 0)
                    rect.top = std::min<int>(rect.top, piece.y);
            }
        }
        const CBox below = clip(rect.left, rect.bottom - 1 - 4, rect.right, rect.bottom - 1 - 4 + s + 3);
        if (below.width > 0 && below.height > 0) {
            const CPoint ink = FindHighestInk(*image, below);
            if (ink.x >= 0) {
                const CBox piece = components.Extract(ink.x, ink.y, &below);
                if (piece.width > 0)
                    rect.bottom = std::max<int>(rect.bottom, piece.y + piece.height);
            }
        }
    }

    // The numbers stand between the outer lines, touching them at most: ink
    // running on through two rows half a space past them is a note's stem
    // or flag beside an accidental, or a note on a ledger line.
    const auto hangs = [&](int y, int next) {
        return scan.Ink(rect.left, y, rect.right, y) >= 2 && scan.Ink(rect.left, next, rect.right, next) >= 2;
    };
    const int above = GetStaffStepY(atM, 0) - s / 2;
    const int below = GetStaffStepY(atM, 8) + s / 2;
    if (hangs(above, above - 1) || hangs(below, below + 1))
        return {};

    // A gap through a space: nothing stands there, or only at one side.
    const int g = (4 * s + 2) / 5;
    const int centre = (rect.left + rect.right) / 2;
    const TStaffCrossSection atCentre = scan.SectionAt(centre);
    for (int k = 0; k + 1 < std::min(scan.Lines(), 5); ++k) {
        int run = 0;
        int runStart = rect.left;
        for (int x = rect.left; x <= rect.right - 1 - 2; ++x) {
            if (scan.SpaceTest(atCentre, k, x)) {
                run = 0;
                continue;
            }
            if (run == 0)
                runStart = x;
            ++run;
            if (run >= g && (k <= 1 || (runStart <= centre && centre <= x)))
                return {};
        }
    }

    // A stem through the stack reaching a ledger position above or below.
    for (int m2 = 0; m2 < stave.GetStemCount(); ++m2) {
        const CRect& stem = stave.GetStem(m2).stemRect;
        if (!RectsShareAPixel(stem, rect))
            continue;
        const int stemCentre = (stem.left + stem.right) / 2;
        const TStaffCrossSection atStem = scan.SectionAt(stemCentre);
        const int first = GetStaffStepY(atStem, 0);
        const int last = GetStaffStepY(atStem, 8);
        if (stem.top > last || stem.bottom - 1 < first)
            continue;
        for (const int step : {-2, 10}) {
            const int y = GetStaffStepY(atStem, step);
            if (y >= stem.top && y < stem.bottom)
                return {};
        }
    }
    return rect;
}

int TimeSignNumberOf(const tarvix::SymbolData& answer)
{
    return answer.code >= kFirstNumberCode && answer.code <= kLastNumberCode ? answer.code - (kFirstNumberCode - 1) : 0;
}

tarvix::Rect TimeSignNetRect(const CRect& rect)
{
    return {rect.left, rect.top, rect.Width(), rect.Height()};
}

} // namespace

std::vector<CRect> CLocMgrTimeSign::ScanStaff(CLocStave& stave, std::vector<TLocMgrTimeSignItem>& list) const
{
    std::vector<CRect> semicircles;
    const CTimeSignStaffScan scan(stave);
    if (!scan.IsValid())
        return semicircles;
    tarvix::Tarvix* networks = stave.m_pPage != nullptr ? stave.m_pPage->m_pNetworks : nullptr;
    const int s = scan.Space();
    const int spaces = scan.Lines() - 1;
    int previousRight = -1;
    CRect previousUpper;
    CRect previousLower;
    for (int m = scan.First() + 10; m < scan.Last(); m += 3) {
        const TStaffCrossSection section = scan.SectionAt(m);
        bool everySpace = true;
        for (int k = 0; k < spaces; ++k) {
            bool inked = false;
            for (int x = m - 2; x <= m + 2 && !inked; ++x)
                inked = scan.SpaceTest(section, k, x);
            everySpace = everySpace && inked;
        }

        if (scan.Lines() == 5) {
            std::array<bool, 4> dark{};
            for (int k = 0; k < 4; ++k) {
                for (int x = m - 2; x <= m + 2 && !dark[std::size_t(k)]; ++x)
                    dark[std::size_t(k)] = scan.DarkTest(section, k, x);
            }
            if (dark[1] && dark[2] && !dark[0] && !dark[3]) {
                const CRect box = TimeSignSemicircleBox(scan, m);
                if (!box.IsRectEmpty() && box.right != previousRight) {
                    if (!TimeSignStemSpoilsSemicircle(stave, scan, box) && int(semicircles.size()) < kMaxSemicircles)
                        semicircles.push_back(box);
                    previousRight = box.right;
                }
            }
        }

        if (!everySpace)
            continue;
        const CRect rect = TimeSignStackRect(stave, scan, m);
        if (rect.IsRectEmpty())
            continue;
        const int u = (s + 1) / 4;
        const int middle = GetStaffStepY(scan.SectionAt((rect.left + rect.right) / 2), 4);
        const CRect upper(rect.left - u, rect.top - u, rect.right + u, middle + u);
        const CRect lower(rect.left - u, middle - u, rect.right + u, rect.bottom + u);
        if (upper == previousUpper && lower == previousLower)
            continue;
        previousUpper = upper;
        previousLower = lower;
        if (networks == nullptr)
            continue;
        const int numerator = TimeSignNumberOf(networks->RecognizeTimeSignNumber(TimeSignNetRect(upper)));
        const int denominator = TimeSignNumberOf(networks->RecognizeTimeSignNumber(TimeSignNetRect(lower)));
        if (IsPrintedTimeSignPair(numerator, denominator))
            AddPiece(list, numerator, denominator, rect, stave.m_staffNumber);
    }
    return semicircles;
}

void CLocMgrTimeSign::AddSemicircles(CLocStave& stave, const std::vector<CRect>& groups,
                                     std::vector<TLocMgrTimeSignItem>& list) const
{
    const CLocPage* page = GetPage();
    tarvix::Tarvix* networks = page != nullptr ? page->m_pNetworks : nullptr;
    const CRlePage* rle = page != nullptr ? page->GetRlePage() : nullptr;
    if (page == nullptr || networks == nullptr || rle == nullptr || stave.m_params.m_pStaff == nullptr)
        return;
    const auto touchesAnItem = [](const CLocMgr& locator, const CRect& box) {
        for (int i = 0; i < locator.GetCount(); ++i) {
            if (RectsShareAPixel(locator.GetAt(i)->rect, box))
                return true;
        }
        return false;
    };
    const CTimeSignStaffScan scan(stave);
    for (const CRect& group : groups) {
        if (touchesAnItem(page->m_clefs, group) || touchesAnItem(page->m_keySigns, group)
            || TimeSignBarlineCrossesBox(stave, scan, *rle, group) || TimeSignGroupEndsAMeasure(stave, scan, *rle, group))
            continue;
        const CPoint lines = stave.GetLineSpan((group.left + group.right) / 2);
        const int side = lines.y - lines.x;
        const int width = group.Width();
        CRect box;
        if (width < side) {
            const int left = group.left - (side - width) / 2;
            box = CRect(left, lines.x, left + side, lines.x + side);
        } else {
            const int top = lines.x - (width - side) / 2;
            box = CRect(group.left, top, group.right, top + width);
        }
        box.left = std::clamp<int>(box.left, 0, page->GetPageWidth());
        box.right = std::clamp<int>(box.right, 0, page->GetPageWidth());
        box.top = std::clamp<int>(box.top, 0, page->GetPageHeight());
        box.bottom = std::clamp<int>(box.bottom, 0, page->GetPageHeight());
        // The square reaches past the columns the scan saw: a note's stem
        // in it (which would be deleted with the signature) shows that the
        // semicircle was an accidental or a rest beside a note.
        if (box.IsRectEmpty() || TimeSignStemSpoilsSemicircle(stave, scan, box))
            continue;
        const int code = networks->RecognizeSemicircleTimeSign(TimeSignNetRect(box)).code;
        const int inkLeft = std::max<int>(box.left, group.left);
        if (code == kCommonTimeCode)
            AddPiece(list, 0, 4, box, stave.m_staffNumber, inkLeft);
        else if (code == kCutTimeCode)
            AddPiece(list, 0, 2, box, stave.m_staffNumber, inkLeft);
    }
}

} // namespace ov
