/*
 * Measures ink in pairs of neighbouring columns, at heights taken from the staff geometry, and
 * turns it into strokes, stroke boxes and a verdict on a sharp. A list built for a staff step
 * gives a first column, a column gives the centred stroke and its partner, and the two boxes can
 * then be compared, checked for clear bands or shown to the network. The ink counts all go through
 * KeyBandInk, and no state is kept between calls. Limits are per mille of the measured area, which
 * makes them independent of the staff size.
 */
#include "Recognition/locators/signatures/KeySignatureStrokes.h"

#include "Recognition/page/RlePage.h"
#include "Recognition/locators/LocPage.h"
#include "Recognition/locators/LocStave.h"
#include "Recognition/locators/StaffStep.h"
#include "Recognition/networks/SymbolData.h"
#include "Recognition/networks/Tarvix.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <vector>

namespace ov {

namespace {

// The lines are taken at column x, so the step heights hold for that column; callers measuring
// between two strokes pass the midpoint.
TStaffCrossSection SectionAt(const CLocStave& stave, int x)
{
    TStaffCrossSection section;
    section.x = x;
    section.lineCount = 5;
    if (stave.m_params.m_pStaff != nullptr)
        GetStaffGeometryLinesAt(section, *stave.m_params.m_pStaff);
    return section;
}

// Ink of columns x and x + 1 over the rows.
int PairInk(const CLocStave& stave, int x, int top, int bottom)
{
    return KeyBandInk(stave, x, top, x + 2, bottom);
}

int Spacing(const CLocStave& stave)
{
    return stave.m_params.Spacing();
}

} // namespace

void FillStrokeTests(TStrokeTestList& list, std::initializer_list<TStrokeTestRow> tests)
{
    for (const TStrokeTestRow& test : tests)
        list.Add(test.step, test.atLeast, test.limit);
}

int KeyBandInk(const CLocStave& stave, int left, int top, int right, int bottom)
{
    const CRlePage* page = stave.m_pPage != nullptr ? stave.m_pPage->GetRlePage() : nullptr;
    // A missing page or an empty rectangle reads as no ink. The test comes before the narrowing
    // below, where coordinates must fit 16 bits.
    if (page == nullptr || left >= right || top >= bottom)
        return 0;
    int minimum = 0;
    int maximum = 0;
    int mean = 0;
    std::int32_t total = 0;
    const CShortRect rect{std::int16_t(left), std::int16_t(top), std::int16_t(right), std::int16_t(bottom)};
    page->ColumnProfile(rect, minimum, maximum, mean, nullptr, &total);
    return total;
}

int KeyStepYAt(const CLocStave& stave, int x, int n)
{
    return GetStaffStepY(SectionAt(stave, x), n);
}

int FindStrokeColumn(const CLocStave& stave, int x0, int w, const TStrokeTestList& list)
{
    const int tests = std::clamp(int(list.count), 0, TStrokeTestList::kMaxTests);
    // The pairs measured at the columns before: the three pairs tried at a
    // column overlap the next column's in two, mostly over the same rows.
    struct SPairInk {
        int x;
        int top;
        int bottom;
        int ink;
    };
    std::vector<SPairInk> measured;
    measured.reserve(static_cast<std::size_t>(3 * tests + 3));
    const auto pairInk = [&](int x, int top, int bottom) {
        for (const SPairInk& pair : measured) {
            // The rows belong to the key because the staff geometry can shift them from one column
            // to the next.
            if (pair.x == x && pair.top == top && pair.bottom == bottom)
                return pair.ink;
        }
        const int ink = PairInk(stave, x, top, bottom);
        measured.push_back({x, top, bottom, ink});
        return ink;
    };
    for (int x = x0; x < x0 + w; ++x) {
        measured.erase(std::remove_if(measured.begin(), measured.end(), [x](const SPairInk& pair) { return pair.x < x; }),
                       measured.end());
        const TStaffCrossSection section = SectionAt(stave, x);
        std::array<int, 3> votes{};
        bool holds = true;
        for (int t = 0; t < tests && holds; ++t) {
            const TStrokeTest& test = list.tests[std::size_t(t)];
            const int top = GetStaffStepY(section, test.step - 1);
            const int bottom = GetStaffStepY(section, test.step + 1);
            const int h = bottom - top;
            // A test whose band has no height cannot pass, so it rules the column out and the
            // division below never sees zero.
            holds = false;
            for (int m = 0; m < 3 && h > 0 && !holds; ++m) {
                // Two columns of h rows hold 2 * h pixels: with h = 20, 30 inked pixels of 40 give
                // 750.
                const int q = pairInk(x + m, top, bottom) * 1000 / (2 * h);
                if (test.needInk != 0 ? q >= test.limit : q <= test.limit) {
                    holds = true;
                    ++votes[std::size_t(m)];
                }
            }
        }
        if (!holds)
            continue;
        // At-most tests vote too: if two pass at offset 0 and one ink test at offset 1, the votes
        // 2, 1, 0 leave the column unmoved. An empty test list holds at once and gives x0.
        int offset = 0;
        for (int m = 1; m < 3; ++m)
            offset = votes[std::size_t(m)] > votes[std::size_t(offset)] ? m : offset;
        return x + offset <= x0 + w - 1 ? x + offset : -1;
    }
    return -1;
}

int CentreStroke(const CLocStave& stave, int x, int p)
{
    const TStaffCrossSection section = SectionAt(stave, x);
    const int top = GetStaffStepY(section, p - 3);
    const int bottom = GetStaffStepY(section, p + 3) + 1;
    std::array<int, 15> b{};
    for (int i = 0; i < 15; ++i)
        b[std::size_t(i)] = PairInk(stave, x - 7 + i, top, bottom);
    int d = 7;
    for (;;) {
        // Index 7 is x itself. The climb goes to the leftmost maximum within 3 columns, so a move
        // either gains ink or keeps it and goes left; that is why the loop ends.
        int j = std::max(0, d - 3);
        for (int i = j; i <= std::min(14, d + 3); ++i)
            j = b[std::size_t(i)] > b[std::size_t(j)] ? i : j;
        if (j == d)
            break;
        d = j;
    }
    int l = d;
    while (l > 0 && b[std::size_t(l - 1)] == b[std::size_t(d)])
        --l;
    int r = d;
    while (r < 14 && b[std::size_t(r + 1)] == b[std::size_t(d)])
        ++r;
    // The middle rounds to the right: a plateau over indices 6 to 9 gives 8, which is column x +
    // 1.
    return x - 7 + (l + r + 1) / 2;
}

int FindSecondStroke(const CLocStave& stave, int x, int p)
{
    const int s = Spacing(stave);
    // With a spacing of 18 the scan covers x + 6 to x + 17, which keeps it off the first stroke.
    const int first = x + (s + 1) / 3;
    const int end = x + s;
    if (end - first > 300)
        return -1;
    const TStaffCrossSection section = SectionAt(stave, first);
    const int top = GetStaffStepY(section, p - 3);
    const int bottom = GetStaffStepY(section, p + 3) + 1;
    int best = first;
    // Starting below zero makes the first column the answer when there is no ink at all, so a
    // returned column does not prove a stroke.
    int bestInk = -1;
    for (int c = first; c < end; ++c) {
        const int ink = PairInk(stave, c, top, bottom);
        if (ink > bestInk) {
            bestInk = ink;
            best = c;
        }
    }
    return best;
}

bool GetStrokeBoxes(const CLocStave& stave, int x, int p, CBox& a, CBox& b)
{
    const int c = FindSecondStroke(stave, x, p);
    if (c < 0)
        return false;
    // One section midway gives both boxes the same top and height, so their ink can be compared
    // directly.
    const TStaffCrossSection section = SectionAt(stave, (x + c) / 2);
    const int top = GetStaffStepY(section, p - 3);
    const int height = GetStaffStepY(section, p + 3) - top;
    a = {x, top, 2, height};
    b = {c, top, 2, height};
    return true;
}

bool StrokesAlike(const CLocStave& stave, const CBox& a, const CBox& b)
{
    const int inkA = KeyBandInk(stave, a.x, a.y, a.x + a.width, a.y + a.height);
    const int inkB = KeyBandInk(stave, b.x, b.y, b.x + b.width, b.y + b.height);
    const int larger = std::max(inkA, inkB);
    // Strokes of 40 and 30 pixels give 750 and pass, 40 and 29 give 725 and fail. The test on the
    // larger also guards the division.
    return larger > 0 && std::min(inkA, inkB) * 1000 / larger >= 750;
}

bool IsBandClear(const CLocStave& stave, const CBox& p, const CBox& q, int t, int limit, int margin)
{
    const TStaffCrossSection section = SectionAt(stave, (p.x + q.x + 1) / 2);
    const int top = GetStaffStepY(section, t - 1);
    const int bottom = GetStaffStepY(section, t + 1) + 1;
    const int n = bottom - top;
    if (n <= 0)
        return true;
    // P must be the left box. A margin that leaves no columns makes the band count as clear, as
    // does a band without rows.
    for (int c = p.x + margin; c <= q.x + q.width - 1 - margin; ++c) {
        if (PairInk(stave, c, top, bottom) * 1000 / (2 * n) > limit)
            return false;
    }
    return true;
}

CBox ClassifySharp(const CBox& a, const CBox& b, int p, const CLocStave& stave)
{
    const int d = (Spacing(stave) + 1) / 3;
    const TStaffCrossSection section = SectionAt(stave, (a.x + b.x + b.width - 1) / 2);
    const int left = std::min(a.x, b.x);
    CBox box;
    // A third of a spacing is added on both sides. Strokes at 100 and 110 with a spacing of 17
    // give d = 6, left 94 and width 23.
    box.x = left - d;
    box.y = GetStaffStepY(section, p - 3);
    box.width = std::max(a.x + a.width, b.x + b.width) - left - 1 + 2 * d;
    box.height = GetStaffStepY(section, p + 3) - box.y + 1;
    tarvix::Tarvix* networks = stave.m_pPage != nullptr ? stave.m_pPage->m_pNetworks : nullptr;
    if (networks == nullptr)
        return {};
    const std::shared_ptr<tarvix::SymbolData> answer =
        networks->RecognizeMusicalSymbol({box.x, box.y, box.width, box.height});
    return answer && answer->code == kSharpClassCode ? box : CBox{};
}

void BuildStrokeTests(int p, bool keepAbove, bool oneSided, TStrokeTestList& list)
{
    list.position = p;
    const bool space = (p & 1) != 0;
    if (space) {
        list.Add(p, true, 750);
    } else {
        list.Add(p - 1, true, 600);
        list.Add(p + 1, true, 600);
    }
    // Larger steps lie lower on the page. For the space p = 5, steps 3 and 7 are too near, 1 and 9
    // get the limit 400 and -1 gets 350. For the line p = 4, only -1 and 9 are far enough, both
    // with 350. The tests are appended, so the list should come in empty.
    for (const int i : {-1, 1, 3, 5, 7, 9}) {
        const int distance = std::abs(i - p);
        if (distance < (space ? 4 : 5))
            continue;
        if (oneSided && (keepAbove ? i > p : i < p))
            continue;
        list.Add(i, false, space && distance == 4 ? 400 : 350);
    }
}

bool GetKeySignaturePositions(int selector, int clefType, TKeyPositions& positions)
{
    // Sharps (selector 0) of the C clefs; flats (selector 1) of every clef,
    // the seventh bass flat where the score draws it (step 9).
    static constexpr TKeyPositions kSharps[6] = {
        {}, {}, {6, 2, 5, 1, 4, 0, 3}, {1, 4, 0, 3, 6, 2, 5}, {-1, -1, -1, -1, -1, -1, -1}, {5, 1, 4, 0, 3, -1, -1},
    };
    static constexpr TKeyPositions kFlats[6] = {
        {4, 1, 5, 2, 6, 3, 7}, {6, 3, 7, 4, 8, 5, 9}, {3, 0, 4, 1, 5, 2, 6},
        {5, 2, 6, 3, 7, 4, 8}, {-1, -1, -1, -1, -1, -1, -1}, {2, 6, 3, 7, 4, 8, 5},
    };
    if (clefType < 0 || clefType > 5)
        return false;
    // The first two sharp rows are empty and are kept out by the type test. True promises a row,
    // not seven distinct steps: type 4 yields -1 throughout, and the sharps of type 5 end in two
    // of them.
    if (selector == 0 && clefType >= 2) {
        positions = kSharps[clefType];
        return true;
    }
    if (selector == 1) {
        positions = kFlats[clefType];
        return true;
    }
    return false;
}

} // namespace ov
