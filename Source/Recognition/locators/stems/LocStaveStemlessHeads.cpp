// The staff store's stemless head candidates and stem groups: the boxes
// along the staff's lines and spaces where a head without a stem may
// stand, those standing where a stem's heads stand dropped, and stems
// found twice made one.

#include "Recognition/locators/LocStave.h"

#include "Recognition/RecognitionGeometry.h"
#include "Recognition/page/RlePage.h"
#include "Recognition/staves/StaffCrossSection.h"
#include "Recognition/staves/StaveTable.h"
#include "Recognition/locators/LocPage.h"
#include "Recognition/locators/StaffStep.h"

#include <algorithm>
#include <vector>

namespace ov {

namespace {

// An ink run through a step taller than this many spaces is a stem or a
// barline crossing the staff, not a head (a cluster of three heads is about
// three spaces tall).
constexpr int kStrokeSpaces = 3;
// Heads stand on and between the lines; a box wider than this many spaces
// holds more than a chord's heads side by side.
constexpr int kWidestHeadBoxSpaces = 4;

// The box of the columns first .. last around step `step` of the section:
// from the step above to the step below.
CBox StepBox(const TStaffCrossSection& section, int step, int first, int last)
{
    const int top = GetStaffStepY(section, step - 1);
    return CBox{first, top, last - first + 1, GetStaffStepY(section, step + 1) - top + 1};
}

// Joins every pair of meeting boxes until none meet. From left to right,
// a box takes in the later ones that meet it (only those starting left of
// its right edge can); a box that grew may meet earlier ones, so the walk
// repeats until it joins nothing.
void MergeMeetingBoxes(std::vector<CBox>& boxes)
{
    for (bool merged = true; merged;) {
        merged = false;
        std::sort(boxes.begin(), boxes.end(), [](const CBox& a, const CBox& b) { return a.x < b.x; });
        for (std::size_t i = 0; i < boxes.size(); ++i) {
            CBox& a = boxes[i];
            for (std::size_t j = i + 1; j < boxes.size() && boxes[j].x < a.x + a.width;) {
                const CBox& b = boxes[j];
                if (a.VerticalOverlap(b) == 0) {
                    ++j;
                    continue;
                }
                const int right = std::max(a.x + a.width, b.x + b.width);
                const int bottom = std::max(a.y + a.height, b.y + b.height);
                a.y = std::min(a.y, b.y);
                a.width = right - a.x;
                a.height = bottom - a.y;
                boxes.erase(boxes.begin() + static_cast<std::ptrdiff_t>(j));
                merged = true;
            }
        }
    }
}

} // namespace

void CLocStave::FindStemlessHeads()
{
    m_stemlessHeads.clear();
    const TStaveRecord* record = m_params.m_pStaff;
    const CRlePage* page = m_pPage != nullptr ? m_pPage->GetRlePage() : nullptr;
    if (record == nullptr || page == nullptr || !page->IsBuilt())
        return;
    const int s = record->spacing;
    if (s < 2)
        return;
    const int line = std::max(1, m_params.OneLineThickness());
    // A ring's hole is under a space wide.
    const int gapLimit = s;
    const int stroke = kStrokeSpaces * s;
    // Per step: the first and last column marked in the open stretch.
    struct SStretch {
        int first = -1;
        int last = -1;
    };
    std::vector<SStretch> open;
    std::vector<CBox> boxes;
    const int left = std::max(record->left, 0);
    const int right = std::min(record->right, page->GetWidth() - 1);
    TStaffCrossSection section;
    for (int x = left; x <= right; ++x) {
        section = StaffLinesAtColumn(*record, x);
        const int steps = 2 * section.lineCount - 1;
        if (section.lineCount < 2)
            continue;
        open.resize(std::size_t(std::max(steps, 0)));
        for (int step = 0; step < steps; ++step) {
            int y = GetStaffStepY(section, step);
            int end = y;
            bool marked = false;
            if (y >= 0 && y < page->GetHeight() && page->GetColumnRun(x, y, end) == kRleInkRun) {
                const int length = end - y;
                // On a line more than the line's own ink; in a space any.
                marked = length <= stroke && (step % 2 != 0 || length > line + std::max(2, s / 4));
            }
            SStretch& stretch = open[std::size_t(step)];
            if (!marked)
                continue;
            if (stretch.first >= 0 && x - stretch.last > gapLimit) {
                boxes.push_back(StepBox(section, step, stretch.first, stretch.last));
                stretch.first = -1;
            }
            if (stretch.first < 0)
                stretch.first = x;
            stretch.last = x;
        }
    }
    for (int step = 0; step < static_cast<int>(open.size()); ++step) {
        const SStretch& stretch = open[std::size_t(step)];
        if (stretch.first >= 0)
            boxes.push_back(StepBox(section, step, stretch.first, stretch.last));
    }
    MergeMeetingBoxes(boxes);
    const int narrowest = (3 * s + 2) / 4;
    const int widest = kWidestHeadBoxSpaces * s;
    for (const CBox& box : boxes) {
        if (box.width >= narrowest && box.width <= widest)
            m_stemlessHeads.push_back(box);
    }
}

void CLocStave::DropStemlessHeadsAtStems()
{
    const TStaveRecord* record = m_params.m_pStaff;
    if (record == nullptr || m_stemlessHeads.empty())
        return;
    const int s = record->spacing;
    const int head = (3 * s + 1) / 2;
    std::vector<CRect> regions;
    for (int m = 0; m < m_stemCount; ++m) {
        const CRect& stem = m_stems[std::size_t(m)].stemRect;
        if (stem.Height() >= 2 * s)
            regions.emplace_back(stem.left - head, stem.top - s / 2, stem.right + head, stem.bottom + s / 2);
    }
    const auto atStem = [&regions](const CBox& box) {
        const int x = (2 * box.x + box.width - 1) / 2;
        const int y = (2 * box.y + box.height - 1) / 2;
        return std::any_of(regions.begin(), regions.end(), [x, y](const CRect& region) {
            return x >= region.left && x < region.right && y >= region.top && y < region.bottom;
        });
    };
    m_stemlessHeads.erase(std::remove_if(m_stemlessHeads.begin(), m_stemlessHeads.end(), atStem),
                          m_stemlessHeads.end());
}

void CLocStave::GroupStems(int n)
{
    if (m_pPage == nullptr)
        return;
    const auto meet = [](const CRect& a, const CRect& b) {
        return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
    };
    for (int j = 0; j < m_stemCount; ++j) {
        for (int k = j + 1; k < m_stemCount;) {
            const CLocStem& first = m_stems[std::size_t(j)];
            const CLocStem& other = m_stems[std::size_t(k)];
            if (first.crossStaff != 0 || other.crossStaff != 0 || !meet(first.stemRect, other.stemRect)) {
                ++k;
                continue;
            }
            if (other.stemRect.Height() > first.stemRect.Height()) {
                m_pPage->RemoveStem(n, j);
                // The stem now at j is met against the later ones anew.
                k = j + 1;
                continue;
            }
            m_pPage->RemoveStem(n, k);
        }
    }
}

} // namespace ov
