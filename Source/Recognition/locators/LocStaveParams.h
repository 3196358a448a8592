#pragma once

// CLocStaveParams: the parameter record inside every staff store of the
// locators' page store: the staff's record in the staff table, the page
// size, the staff's height and the running estimates of its note-head
// widths and beam thickness that the locators refine while they work, and
// the page's work buffers once the staff's stems are made. One worker's
// page store owns it. EvaluateTrapezoidRules is the weighted fuzzy rating
// of the clef and note-end analysers.

#include "Mac/MacMFC/Point.h"

#include <cstdint>

namespace ov {

class CRect;
struct CRleGeometry;
struct TStaveRecord;

// A rounded running mean: mean = (count / 2 + sum) / count.
struct TRunningMean {
    std::int32_t mean = 0;
    std::int32_t count = 0;
    std::int32_t sum = 0;
};

// The slots of the work buffer array; only kStaveWorkBufferProfile and
// kStaveWorkBufferSecondProfile are asked for through GetWorkBuffer.
constexpr int kStaveWorkBuffers = 11;
constexpr int kStaveWorkBufferProfile = 4;
constexpr int kStaveWorkBufferSecondProfile = 5;

class CLocStaveParams {
public:
    // Not valid, no pointers, every running value 0.
    CLocStaveParams() = default;

    void Clear();
    // Fills the record from the staff (see the estimates below) and the two
    // head hints; throws CLocExc_BadStaveParamsCut for a missing staff
    // (before reading it) or one with fewer than 2 samples (after the
    // estimates are set, the slope 0 and the line ink not stored).
    void Init(const TStaveRecord* staff, const CRleGeometry* page, int headHintA, int headHintB, int lineInk);
    // (left x of the staff, top line at its first sample); throws like Init.
    CPoint GetTopLineStart() const;
    // Work buffer n of the attached array; throws CLocExc_BadStaveParamsTrBuf
    // without an array and CLocExc_BadStaveParamsTrBufNum(n) for n outside
    // 0 .. 10.
    std::int16_t* GetWorkBuffer(int n) const;
    void AttachWorkBuffers(std::int16_t** buffers) { m_ppWorkBuffers = buffers; }

    // Head widths of the first (marked) and the second kind of heads.
    void AddHeadWidthA(int width);
    void AddHeadWidthB(int width);
    // Adds the value with weight 4 - rank (nothing for rank 4 or more).
    void AddBeamSample(int value, int rank);
    // The beam estimate becomes the value with weight 1.
    void ResetBeamEstimate(int value);
    // Clamps each x into 0 .. page width - 1 and each y into 0 .. page
    // height - 1 (nothing without a page).
    void ClampRect(CRect& rect) const;

    // The least vertical run accepted as beam ink: the largest of a quarter
    // space, three tenths of the summed line thickness and half the mean
    // beam thickness; 0 without a staff.
    int GetMinBeamRun() const;
    // The staff's line count at its first sample, space and summed line
    // thickness; 0 without a staff.
    int LineCount() const;
    int Spacing() const;
    int LineThickness() const;
    // The thickness of one line: the summed thickness over the line count;
    // 0 without lines.
    int OneLineThickness() const;

    // lineInk x 1000 / (lines at the first sample x spacing); 0 for a staff
    // without lines or spacing.
    int LineRatio() const;
    bool HasThickLines() const { return LineRatio() > 230; }
    bool HasThinLines() const { return LineRatio() < 110; }

    // Others' names of the same operations.
    void AddFilledHeadWidth(int width) { AddHeadWidthA(width); }
    void AddHollowHeadWidth(int width) { AddHeadWidthB(width); }
    void UpdateBeamThickness(int value, int rank) { AddBeamSample(value, rank); }
    void ClampRectToPage(CRect& rect) const { ClampRect(rect); }
    // Whether a head this wide is a small one (a grace or cue note's): at
    // most seven eighths of the staff's filled heads, for grace heads are
    // three quarters of a normal one or less and a normal head measures
    // within a tenth of the mean.
    bool IsSmallHeadWidth(int width) const { return 8 * width <= 7 * m_headA.mean; }

    std::int32_t m_valid = 0;
    const TStaveRecord* m_pStaff = nullptr;
    const CRleGeometry* m_pPage = nullptr;
    std::int32_t m_staffHeight = 0;
    // Written by the stem-width pass: the median width of the staff's stems.
    std::int32_t m_medianStemWidth = 0;
    TRunningMean m_headA;
    TRunningMean m_headB;
    // The beam thickness: mean, weight total, weighted sum.
    std::int32_t m_beamMean = 0;
    std::int32_t m_beamWeight = 0;
    std::int32_t m_beamWeightedSum = 0;
    std::int32_t m_lineInk = 0;
    std::int16_t** m_ppWorkBuffers = nullptr;
    // The top line's rise per column from the first to the last sample.
    double m_slope = 0.0;
};

// A rule of EvaluateTrapezoidRules: membership 0 outside [outerLow,
// outerHigh], 1 inside [coreLow, coreHigh], linear on the flanks.
struct TTrapezoidRule {
    double weight = 0.0;
    double outerLow = 0.0;
    double outerHigh = 0.0;
    double coreLow = 0.0;
    double coreHigh = 0.0;
    double value = 0.0;
    double membership = 0.0;
};

// Rates rules 0 .. n - 2 (each membership stored in its rule) into their
// weighted mean (0 when the weights sum to at most 0.00001 or n < 2) and
// stores it as the value and membership of rule n - 1.
double EvaluateTrapezoidRules(TTrapezoidRule* rules, int n);
// The clef raters' name of the same rule.
using TFeatureRule = TTrapezoidRule;

} // namespace ov
