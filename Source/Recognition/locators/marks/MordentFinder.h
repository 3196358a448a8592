#pragma once

// CMordentFinder: the last step of a note group's mark pass. From the group
// it walks up and down its middle column to the nearest separate object,
// traces that object's upper and lower edges column by column and judges
// the peaks and valleys of both edges as a zigzag: accepted, a vertical
// stroke through its middle makes a mordent, none an inverted mordent.
// One per note group and call, on the page recogniser's worker.

#include "Mac/MacMFC/Rect.h"

#include <cstdint>
#include <vector>

namespace ov {

class CLocStaveParams;
class CRlePage;

// A plateau of an edge: columns [first, end) of the trace, its row.
struct TExtremum {
    std::int16_t first = 0;
    std::int16_t end = 0;
    std::int32_t y = 0;

    int Centre() const { return (first + end) / 2; }
};

// The object's black run in one traced column: rows [top, bottom).
struct TTraceRun {
    std::int16_t top = 0;
    std::int16_t bottom = 0;
};

using TExtremumList = std::vector<TExtremum>;

class CMordentFinder {
public:
    static constexpr int kNothing = 3;
    static constexpr int kMordent = 2;
    static constexpr int kInvertedMordent = 0;
    // A zigzag scoring this much is a mordent.
    static constexpr double kAccept = 0.89;

    CMordentFinder(const CRlePage* page, const CLocStaveParams* params);

    // Above the group, below it, then beyond the stem's free end (stem side
    // -1: the stem rises above the heads, +1 it hangs below).
    bool FindAroundGroup(const CRect& group, const CRect& stem, int stemSide);
    // Side below 1 searches above, at least 0 below (0 both, above first);
    // the examined list is kept for a later call when asked.
    bool FindAroundStemless(const CRect& group, int side, bool keepList);
    // From the point (box left, box top) up (-1) or down (+1), object by
    // object within 2.7 staff spaces.
    bool SearchColumn(int direction);
    // Extends the trace from the box's left (-1) or right (+1) edge, the
    // edge column's run being [first, end); false when the object grows too
    // large, true when it ends (also at a staff line or the page's edge).
    bool TraceSide(int direction, int first, int end);
    // Whether a vertical stroke crosses the trace's middle; it is then
    // erased from the trace.
    bool RemoveVerticalStroke();
    // 0 .. 1.
    double ScoreZigzag();
    void FindTopExtrema();
    void FindBottomExtrema();
    // Remove the one-column extrema of `a` that lie too close to (or differ
    // too little from) their neighbours in `b`; whether any went.
    bool DropCloseExtrema(TExtremumList& a, TExtremumList& b);
    bool DropShallowExtrema(TExtremumList& a, TExtremumList& b);
    void RemoveExtremum(TExtremumList& a, int i, TExtremumList& b);
    double ScoreOrder() const;

    int m_kind = kNothing;
    CRect m_box;
    std::uint8_t m_above = 0;
    const CRlePage* m_pPage = nullptr;
    const CLocStaveParams* m_pParams = nullptr;
    std::vector<TTraceRun> m_trace;
    std::vector<CRect> m_examined;
    // Peaks and valleys of the top and bottom edges.
    TExtremumList m_topPeaks;
    TExtremumList m_topValleys;
    TExtremumList m_bottomPeaks;
    TExtremumList m_bottomValleys;

private:
    int Space() const;
    // The staff's line thickness.
    int LineThickness() const;
    void FindExtrema(bool top, TExtremumList& peaks, TExtremumList& valleys) const;
    bool DropExtrema(TExtremumList& a, TExtremumList& b, bool close);
};

} // namespace ov
