#pragma once

// CStemHeadCandidates: the filled heads touching one stem, sought at the
// staff positions where the head pass found ink along it. At each position
// a strip a space high across the stem is narrowed to the sides the ink is
// attached to; the densest window a space wide in it, split off at a valley
// from a second head beside it, is a head when its core is mostly ink.
// Overlapping heads are then reduced to the best set of separate ones.
// Densities are per mille of the box; counts go through the staff's work
// buffer 4. Built on the stack per stem; borrows the page store and the
// staff parameters.

#include "Recognition/Box.h"
#include "Recognition/locators/stems/LocStem.h"

#include <array>
#include <cstdint>
#include <vector>

namespace ov {

class CLocPage;
class CLocStaveParams;
class CRlePage;

class CStemHeadCandidates {
public:
    static constexpr int kMaxPositions = 100;

    CStemHeadCandidates(const CBox& stem, CLocPage* page, const CLocStaveParams& params);

    // Appends a staff position and the y of its centre; a code already held
    // and positions past the hundredth are ignored.
    void AddPosition(int code, int y);
    int GetPositionCount() const { return m_positionCount; }

    // The head at every position (duplicate codes dropped, the first kept),
    // then the overlapping ones resolved.
    void FindHeads();

    int GetResultCount() const { return m_resultCount; }
    // Result n's note record: head rect, left side (its centre at or left of
    // the stem's) and position; everything else as a new record has it.
    const TLocNote& GetResult(int n) const { return m_results[std::size_t(n)]; }
    // Result n's ink in per mille of its head rect.
    int GetDensity(int n) const { return m_densities[std::size_t(n)]; }

    // --- The steps, open to the tests ----------------------------------
    // The head box at the position's y and its ink; an empty box for none.
    CBox FindHeadAt(int y, int& sum) const;
    // Whether the ink beside the stem on that side (0 left, 1 right) of the
    // strip stays above a third in every window of a seventh of its height.
    bool IsSideAttached(const CBox& strip, int side) const;
    // Of n column counts from `first`, the start of the window of `width`
    // columns with the most ink (the first of equals) and that ink.
    static int BestWindow(const std::int16_t* counts, int first, int n, int width, int& sum);
    // The valley between two heads in a window of n column counts h rows
    // high, -1 for none; the outer half is the left one when `outerLeft`.
    static int FindValley(const std::int16_t* counts, int n, int h, bool outerLeft);
    // Keeps, of each group of overlapping results, the best separate set.
    void ResolveOverlaps();
    // The members (indices into the results) of the group to keep.
    std::vector<int> ChooseSubset(const std::vector<int>& group) const;
    // Whether the densities of `candidate` make a better set than `best`.
    static bool IsBetter(const std::vector<int>& best, const std::vector<int>& candidate);

private:
    struct SPosition {
        std::int32_t code = 0;
        std::int32_t y = 0;
    };

    // Whether a and b overlap by at least 150 per mille of a's area.
    static bool Overlaps(const CBox& a, const CBox& b);
    CBox ResultBox(int n) const;

    std::array<SPosition, kMaxPositions> m_positions{};
    int m_positionCount = 0;
    CBox m_stem;
    const CLocStaveParams& m_params;
    CLocPage* m_pPage;
    const CRlePage* m_pRle = nullptr;
    int m_space = 0;
    std::array<TLocNote, kMaxPositions> m_results{};
    std::array<std::int32_t, kMaxPositions> m_densities{};
    int m_resultCount = 0;
};

} // namespace ov
