#pragma once

// CPedalLineTracker: follows a long pedal line below a staff: a thin
// horizontal line ending in a vertical stroke and interrupted by notches
// where the pedal is changed. Given a candidate rectangle it measures the
// line's strength and its two ends (plain, end stroke or notch to a further
// segment), follows the segments across their notches and records the x of
// every notch. Its caller files the line and its steps with the long-pedal
// locator.
//
// A short-lived object of the line locator on one worker; it borrows the
// run-length page and the staff's parameters. Rectangles are page pixels,
// right and bottom exclusive.

#include "Mac/MacMFC/Rect.h"

#include <vector>

namespace ov {

class CLocStaveParams;
class CRlePage;

// End kinds.
constexpr int kPedalEndStroke = 0;
constexpr int kPedalEndPlain = 1;
constexpr int kPedalEndNotch = 2;

class CPedalLineTracker {
public:
    CPedalLineTracker(const CRlePage* page, const CLocStaveParams& params);

    // True when the rectangle starts a pedal line; the line and its steps
    // are then held.
    bool Find(const CRect& rect);
    // Find's measuring, with steps taken only on the sides asked for; true
    // once the score passed.
    bool Follow(const CRect& rect, bool left, bool right);
    bool IsBelowStaff() const;
    // min(1, c / 4s), c the columns of thin line ink.
    double LineStrength();
    // 0.25 left end + 0.5 strength + 0.25 right end; the strength alone for
    // plain ends.
    double Score(bool plain);
    // 1 when the end is plain, an end stroke or a notch (the kind), else 0;
    // the end may move outward.
    int ScoreEnd(int& end, int& kind, int direction);
    // Takes the next segment beyond the line's end on that side.
    bool AddStep(int direction);

    const CRect& GetLine() const { return m_line; }
    const std::vector<int>& GetSteps() const { return m_steps; }
    int LeftKind() const { return m_leftKind; }
    int RightKind() const { return m_rightKind; }

private:
    void SetTolerance();
    int RowRun(int& x, int& end, int y) const;
    int ColumnRun(int x, int& y, int& end) const;

    const CRlePage* m_pRle;
    const CLocStaveParams& m_params;
    CRect m_candidate;
    CRect m_saved;
    CRect m_line;
    std::vector<int> m_steps;
    int m_leftKind = kPedalEndPlain;
    int m_rightKind = kPedalEndPlain;
    int m_tolerance = 0;
};

// Others' name of the same class.
using CLongPedalDetector = CPedalLineTracker;

} // namespace ov
