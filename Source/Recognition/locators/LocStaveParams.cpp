/*
 * Keeps the measures of one staff that are refined while it is worked on, and rates values by
 * weighted trapezoid rules. Init gives the starting point: it takes the staff height and a first
 * beam thickness from the staff record and seeds both head means with the hints. The Add methods
 * then pull these means towards measured values, and GetMinBeamRun reads the current beam mean, so
 * its answer can shift between calls. GetWorkBuffer depends on an array attached beforehand.
 */
#include "Recognition/locators/LocStaveParams.h"

#include "Mac/MacMFC/Rect.h"
#include "Recognition/LocExc.h"
#include "Recognition/page/RleGeometry.h"
#include "Recognition/staves/StaveTable.h"

#include <algorithm>

namespace ov {

namespace {

// Half the count goes in before the division, so the mean rounds to the nearest: a hint of 20
// followed by a width of 23 gives (1 + 43) / 2 = 22.
void AddToMean(TRunningMean& estimate, int width)
{
    estimate.sum += width;
    estimate.count += 1;
    estimate.mean = (estimate.count / 2 + estimate.sum) / estimate.count;
}

// A flank narrower than this rates its values 0.5.
constexpr double kNarrowFlank = 0.00001;

double Membership(const TTrapezoidRule& rule)
{
    const double v = rule.value;
    if (v < rule.outerLow || v > rule.outerHigh)
        return 0.0;
    if (v >= rule.coreLow && v <= rule.coreHigh)
        return 1.0;
    // With outer bounds 0 and 10 and a core of 4 to 6, a value of 1 rates 1 / 4 = 0.25, and 9
    // rates the same on the other flank. The width test keeps a nearly upright flank from dividing
    // by almost zero.
    if (v < rule.coreLow) {
        const double width = rule.coreLow - rule.outerLow;
        return width < kNarrowFlank ? 0.5 : (v - rule.outerLow) / width;
    }
    const double width = rule.outerHigh - rule.coreHigh;
    return width < kNarrowFlank ? 0.5 : (rule.outerHigh - v) / width;
}

} // namespace

void CLocStaveParams::Clear()
{
    m_valid = 0;
    m_pStaff = nullptr;
    m_pPage = nullptr;
    m_ppWorkBuffers = nullptr;
    m_medianStemWidth = 0;
    m_headA = TRunningMean();
    m_headB = TRunningMean();
    m_beamMean = 0;
    m_beamWeightedSum = 0;
}

void CLocStaveParams::Init(const TStaveRecord* staff, const CRleGeometry* page, int headHintA, int headHintB,
                           int lineInk)
{
    m_valid = 1;
    m_pStaff = staff;
    m_pPage = page;
    if (staff == nullptr)
        throw CLocExc_BadStaveParamsCut();
    const int samples = staff->ValidSampleCount();
    if (samples == 0) {
        // Without a sample to measure, the first head hint stands in for each of four spaces.
        m_staffHeight = 4 * headHintA;
    } else {
        const TStaveSample& middle = staff->samples[samples / 2];
        m_staffHeight = middle.BottomLine() - middle.TopLine();
        if (middle.lineCount <= 3)
            m_staffHeight += 2 * middle.extra;
    }
    const int n = staff->samples[0].lineCount;
    const int k = staff->lineInk;
    const int s = staff->spacing;
    int f = 0;
    int g = 0;
    if (n < 3) {
        f = (3 * std::max(k, 2 * s / 5) + 2) / 5;
        g = (s + 1) / 2;
    } else {
        // Five lines, height 80 and summed ink 20 give h = 85 / 10 = 8, f = 62 / 5 = 12 and g = 84
        // / 8 = 10, so the beam estimate starts at (10 + 12 + 2) / 2 = 12.
        const int h = (m_staffHeight + n) / (2 * n);
        f = (3 * std::max(k, h) + 2) / 5;
        g = (m_staffHeight + n - 1) / (2 * n - 2);
    }
    m_beamMean = m_beamWeightedSum = (g + f + 2) / 2;
    m_beamWeight = 1;
    m_headA = {headHintA, 1, headHintA};
    m_headB = {headHintB, 1, headHintB};
    m_slope = 0.0;
    if (samples < 2)
        throw CLocExc_BadStaveParamsCut();
    const CPoint first(staff->left, staff->samples[0].TopLine());
    const CPoint second(staff->right, staff->samples[samples - 1].TopLine());
    // Ends in the same column would divide by zero; the slope then stays 0.
    if (first.x < second.x)
        m_slope = double(second.y - first.y) / double(second.x - first.x);
    m_lineInk = lineInk;
}

CPoint CLocStaveParams::GetTopLineStart() const
{
    if (m_pStaff == nullptr || m_pStaff->ValidSampleCount() < 2)
        throw CLocExc_BadStaveParamsCut();
    return CPoint(m_pStaff->left, m_pStaff->samples[0].TopLine());
}

std::int16_t* CLocStaveParams::GetWorkBuffer(int n) const
{
    if (m_ppWorkBuffers == nullptr)
        throw CLocExc_BadStaveParamsTrBuf();
    // The unsigned comparison catches a negative n as well, since -1 turns into a huge value.
    if (static_cast<unsigned>(n) >= static_cast<unsigned>(kStaveWorkBuffers))
        throw CLocExc_BadStaveParamsTrBufNum(n);
    return m_ppWorkBuffers[n];
}

void CLocStaveParams::AddHeadWidthA(int width)
{
    AddToMean(m_headA, width);
}

void CLocStaveParams::AddHeadWidthB(int width)
{
    AddToMean(m_headB, width);
}

void CLocStaveParams::AddBeamSample(int value, int rank)
{
    // Lower ranks count more. From a mean of 12 with weight 1, a value of 16 at rank 1 adds weight
    // 3: (2 + 60) / 4 = 15.
    const int weight = 4 - rank;
    if (weight <= 0)
        return;
    m_beamWeight += weight;
    m_beamWeightedSum += weight * value;
    m_beamMean = (m_beamWeight / 2 + m_beamWeightedSum) / m_beamWeight;
}

int CLocStaveParams::LineCount() const
{
    return m_pStaff != nullptr ? m_pStaff->samples[0].lineCount : 0;
}

int CLocStaveParams::Spacing() const
{
    return m_pStaff != nullptr ? m_pStaff->spacing : 0;
}

int CLocStaveParams::LineThickness() const
{
    return m_pStaff != nullptr ? m_pStaff->lineInk : 0;
}

int CLocStaveParams::OneLineThickness() const
{
    const int lines = LineCount();
    return lines > 0 ? LineThickness() / lines : 0;
}

int CLocStaveParams::GetMinBeamRun() const
{
    const int lines = LineCount();
    // A single line would make the divisor 4 * lines - 4 zero, so staves under three lines use the
    // spacing instead. Height 80 on five lines gives 88 / 16 = 5.
    const int quarterSpace = lines >= 3 ? (m_staffHeight + 2 * lines - 2) / (4 * lines - 4) : (Spacing() + 2) / 4;
    return std::max({quarterSpace, (3 * LineThickness() + 5) / 10, (m_beamMean + 1) / 2});
}

void CLocStaveParams::ResetBeamEstimate(int value)
{
    m_beamMean = m_beamWeightedSum = value;
    m_beamWeight = 1;
}

void CLocStaveParams::ClampRect(CRect& rect) const
{
    if (m_pPage == nullptr)
        return;
    // The lower bound of 0 keeps the limits in order for a page without width or height, as
    // std::clamp requires.
    const int right = std::max(0, int(m_pPage->width) - 1);
    const int bottom = std::max(0, int(m_pPage->height) - 1);
    rect.left = std::clamp<LONG>(rect.left, 0, right);
    rect.right = std::clamp<LONG>(rect.right, 0, right);
    rect.top = std::clamp<LONG>(rect.top, 0, bottom);
    rect.bottom = std::clamp<LONG>(rect.bottom, 0, bottom);
}

int CLocStaveParams::LineRatio() const
{
    if (m_pStaff == nullptr)
        return 0;
    // Ink 20 on five lines spaced 20 apart gives 20000 / 100 = 200, which counts as neither thick
    // nor thin.
    const std::int64_t divisor = std::int64_t(m_pStaff->samples[0].lineCount) * m_pStaff->spacing;
    return divisor != 0 ? static_cast<int>(std::int64_t(m_pStaff->lineInk) * 1000 / divisor) : 0;
}

double EvaluateTrapezoidRules(TTrapezoidRule* rules, int n)
{
    double weights = 0.0;
    double weighted = 0.0;
    // The last rule is left out because it receives the result. Weights 2 and 1 with memberships 1
    // and 0.5 rate 2.5 / 3, about 0.83.
    for (int i = 0; i + 1 < n; ++i) {
        rules[i].membership = Membership(rules[i]);
        weights += rules[i].weight;
        weighted += rules[i].weight * rules[i].membership;
    }
    const double rating = n >= 2 && weights > kNarrowFlank ? weighted / weights : 0.0;
    if (n >= 1)
        rules[n - 1].value = rules[n - 1].membership = rating;
    return rating;
}

} // namespace ov
