// The window search of the stemless-head finder: windows a head wide slid
// along a test box, the ring tests on their band profiles, and the
// whole-note networks' confirmation.

#include "Recognition/locators/stems/StaffWholeNoteFinder.h"

#include "Recognition/locators/LocStaveParams.h"
#include "Recognition/page/RlePage.h"
#include "Recognition/locators/LocPage.h"
#include "Recognition/locators/LocStave.h"
#include "Recognition/networks/Tarvix.h"
#include "Recognition/locators/TextFrame.h"

#include <algorithm>
#include <cstdlib>
#include <numeric>

namespace ov {

namespace whole_note_windows {

int WindowCentreColumn(const CBox& box)
{
    // Rounds down between two middle columns, so a window 30 wide at column 100 has its centre at
    // 114.
    return (2 * box.x + box.width - 1) / 2;
}

int WindowCentreRow(const CBox& box)
{
    return (2 * box.y + box.height - 1) / 2;
}

} // namespace whole_note_windows

using namespace whole_note_windows;

bool CStaffWholeNoteFinder::InPage(const CBox& box) const
{
    // Boxes without area are refused too, so code past this check can rely on a positive width and
    // height.
    return box.x >= 0 && box.y >= 0 && box.width > 0 && box.height > 0
        && box.x + box.width <= m_pPage->GetPageWidth() && box.y + box.height <= m_pPage->GetPageHeight();
}

std::vector<CBox> CStaffWholeNoteFinder::Windows(const CBox& test, int space) const
{
    // One and a half spaces, rounded: 30 for a space of 20, 32 for 21.
    const int b = (3 * space + 1) / 2;
    CBox box = test;
    if (box.width < b) {
        // The missing columns are shared between the sides, an odd one going to the right: a box
        // of 25 becomes 30 by 2 on the left and 3 on the right.
        box.x -= (b - box.width) / 2;
        box.width = b;
    }
    std::vector<CBox> windows;
    if (b <= 0 || !InPage(box))
        return windows;
    // Windows lie one pixel apart, so a box of 40 with windows of 30 gives 11. They run from left
    // to right with the same rows, which CacheBands relies on.
    const int count = std::min(box.width - b + 1, kMaxWindows);
    windows.reserve(std::size_t(std::max(0, count)));
    for (int k = 0; k < count; ++k)
        windows.push_back({box.x + k, box.y, b, box.height});
    return windows;
}

void CStaffWholeNoteFinder::CacheBands(const std::vector<CBox>& windows)
{
    const CRlePage* rle = m_pPage->GetRlePage();
    // A height of -1 marks the cache as empty, since no window has it; it stays so when there is
    // nothing to count.
    m_cache.height = -1;
    if (rle == nullptr || windows.empty())
        return;
    const CBox& first = windows.front();
    m_cache.x0 = first.x;
    m_cache.x1 = windows.back().x + windows.back().width;
    m_cache.y = first.y;
    m_cache.height = first.height;
    const int width = m_cache.x1 - m_cache.x0;
    for (int k = 0; k < 4; ++k) {
        // The bounds are computed from the whole height, so the bands join without gap or overlap:
        // 21 rows split into 5, 5, 5 and 6.
        const int top = first.y + k * first.height / 4;
        const int bottom = first.y + (k + 1) * first.height / 4;
        std::vector<std::int16_t>& band = m_cache.bands[k];
        band.assign(std::size_t(std::max(0, width)), 0);
        if (bottom > top && width > 0)
            rle->CountBlackByColumns({m_cache.x0, top, width, bottom - top}, band.data());
    }
}

bool CStaffWholeNoteFinder::IsCached(const CBox& window, int c0, int c1) const
{
    // Only rows and columns are compared, not the page they were counted on. The searches
    // therefore empty the cache when they are done with it.
    return m_cache.height == window.height && m_cache.y == window.y && c0 >= m_cache.x0 && c1 <= m_cache.x1;
}

int CStaffWholeNoteFinder::InkOfColumns(const CBox& window, int c0, int c1) const
{
    // The run table is used unchecked here, so callers must have made sure that it exists. Cached
    // or not, the sum covers the same rows, as the four bands together make up the window.
    if (!IsCached(window, c0, c1))
        return m_pPage->GetRlePage()->CountBlackByColumns({c0, window.y, c1 - c0, window.height}, nullptr);
    int ink = 0;
    for (int k = 0; k < 4; ++k) {
        for (int c = c0; c < c1; ++c)
            ink += m_cache.bands[k][std::size_t(c - m_cache.x0)];
    }
    return ink;
}

int CStaffWholeNoteFinder::BandProfile(const CBox& window, int c0, int c1, bool smallest)
{
    const CRlePage* rle = m_pPage->GetRlePage();
    if (rle == nullptr || c1 - c0 < 2)
        return 0;
    const bool cached = IsCached(window, c0, c1);
    if (!cached)
        m_columns.assign(std::size_t(c1 - c0), 0);
    int value = 0;
    for (int k = 0; k < 4; ++k) {
        const std::int16_t* counts = nullptr;
        if (cached) {
            counts = m_cache.bands[k].data() + (c0 - m_cache.x0);
        } else {
            const int top = window.y + k * window.height / 4;
            const int bottom = window.y + (k + 1) * window.height / 4;
            std::fill(m_columns.begin(), m_columns.end(), 0);
            if (bottom > top)
                rle->CountBlackByColumns({c0, top, c1 - c0, bottom - top}, m_columns.data());
            counts = m_columns.data();
        }
        // Each band picks its own strip, so the curved side of a ring can score in different
        // columns from band to band. The sum is at most twice the window's height, which is why
        // the ring tests divide by that.
        int best = counts[0] + counts[1];
        for (int c = 1; c + 1 < c1 - c0; ++c) {
            const int strip = counts[c] + counts[c + 1];
            best = smallest ? std::min(best, strip) : std::max(best, strip);
        }
        value += best;
    }
    return value;
}

bool CStaffWholeNoteFinder::IsRingOnLine(const CBox& w)
{
    if (w.height < 4 || w.width < 2)
        return false;
    // Each side is measured only when the one before passed.
    const int ratio = 2 * w.height;
    // In a window of 30 by 21 the sides are offsets 0 to 9 and 20 to 29 and the full sum is 42. A
    // side with 30 gives 714 and passes; 29 gives 690 and fails.
    return BandProfile(w, w.x, w.x + (2 * w.width + 3) / 6, false) * 1000 / ratio >= 700
        && BandProfile(w, w.x + (4 * w.width + 3) / 6, w.x + w.width, false) * 1000 / ratio >= 700;
}

bool CStaffWholeNoteFinder::IsRingInSpace(const CBox& w, int& score)
{
    if (w.height < 4 || w.width < 2)
        return false;
    // Each part is measured only when the ones before passed.
    const int ratio = 2 * w.height;
    const int left = BandProfile(w, w.x, w.x + (2 * w.width + 3) / 6, false);
    const int leftRatio = left * 1000 / ratio;
    if (leftRatio < 700)
        return false;
    const int right = BandProfile(w, w.x + (4 * w.width + 3) / 6, w.x + w.width, false);
    const int rightRatio = right * 1000 / ratio;
    if (rightRatio < 700)
        return false;
    // The middle half, offsets 8 to 22 of a window 30 wide, is measured by its lightest strips,
    // because the hollow of the ring need only show somewhere in it. With 21 rows a sum of 20
    // passes and 21 gives exactly 500 and fails.
    const int middle = BandProfile(w, w.x + (w.width + 2) / 4, w.x + (3 * w.width + 2) / 4, true);
    if (middle * 1000 / ratio >= 500 || middle > left || middle > right)
        return false;
    // The score is written only on success; after a refusal the caller's value is unchanged.
    score = (leftRatio + rightRatio) / 2;
    return true;
}

bool CStaffWholeNoteFinder::IsConfirmed(const CBox& window, int space, bool onLine) const
{
    tarvix::Tarvix* networks = m_pPage->m_pNetworks;
    const int a = 3 * space / 2;
    const CBox square{WindowCentreColumn(window) - a, WindowCentreRow(window) - a, 2 * a, 2 * a};
    // Without networks, or when the square crosses the page's edge, nothing is confirmed. For a
    // space of 20 the square is 60 pixels wide, so a window close to the edge can fail here though
    // it lies in the page itself.
    if (networks == nullptr || !InPage(square))
        return false;
    const tarvix::Rect rect{square.x, square.y, square.width, square.height};
    const tarvix::SymbolData answer =
        onLine ? networks->RecognizeWholeNoteOnLine(rect) : networks->RecognizeWholeNoteOnSpace(rect);
    return answer.code == kWholeNoteCode;
}

void CStaffWholeNoteFinder::Confirm(int staff, const CBox& window, int step, bool onLine,
                                    std::vector<TStaffHead>& heads) const
{
    const CLocStaveParams* params = StaffParams(staff);
    const CLocStave* stave = m_pPage->PeekStave(staff);
    // The network stands last in the chain and is asked only about windows that the text, barline,
    // mark and accidental tests let through.
    if (params == nullptr || m_pPage->IsTextAt(window) || MeetsBarline(window) || MeetsStemMark(staff, window)
        || (stave != nullptr && stave->HoldsAccidentalUpright(BoxToRect(window)))
        || !IsConfirmed(window, params->Spacing(), onLine))
        return;
    // The ring of a digit or letter in boxed text is no whole note.
    const CRlePage* rle = m_pPage->GetRlePage();
    if (rle != nullptr
        && IsInsideTextFrame(*rle, WindowCentreColumn(window), WindowCentreRow(window), params->Spacing(),
                             params->OneLineThickness()))
        return;
    // The position code falls as the step goes down the staff: 136 on the top line, 138 on the
    // first ledger line above, 128 on the bottom line of five.
    heads.push_back({window, 136 - step, staff});
}

void CStaffWholeNoteFinder::FindOnLine(int staff, const CBox& test, int step, std::vector<TStaffHead>& heads)
{
    const CLocStaveParams* params = StaffParams(staff);
    const CRlePage* rle = m_pPage->GetRlePage();
    if (params == nullptr || rle == nullptr)
        return;
    const std::vector<CBox> windows = Windows(test, params->Spacing());
    CacheBands(windows);
    std::vector<int> black(windows.size());
    for (std::size_t k = 0; k < windows.size(); ++k)
        black[k] = InkOfColumns(windows[k], windows[k].x, windows[k].x + windows[k].width);
    std::vector<std::size_t> order(windows.size());
    std::iota(order.begin(), order.end(), std::size_t(0));
    // The darkest first; equal ones from the left.
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return black[a] > black[b]; });
    std::vector<CBox> accepted;
    for (const std::size_t k : order) {
        const CBox& window = windows[k];
        // Windows within half a width of an accepted one are passed over, 15 columns for a width
        // of 30, so one ring is not reported again from neighbouring windows.
        const bool near = std::any_of(accepted.begin(), accepted.end(), [&](const CBox& other) {
            return std::abs(window.x - other.x) <= other.width / 2;
        });
        if (near || !IsRingOnLine(window))
            continue;
        // Accepted before it is confirmed: a window that Confirm refuses still keeps its
        // neighbours from being tried.
        accepted.push_back(window);
        Confirm(staff, window, step, true, heads);
    }
    m_cache.height = -1;
}

void CStaffWholeNoteFinder::FindInSpace(int staff, const CBox& test, int step, std::vector<TStaffHead>& heads)
{
    const CLocStaveParams* params = StaffParams(staff);
    const CRlePage* rle = m_pPage->GetRlePage();
    if (params == nullptr || rle == nullptr)
        return;
    const std::vector<CBox> windows = Windows(test, params->Spacing());
    if (windows.empty())
        return;
    CacheBands(windows);
    const int b = windows.front().width;
    const int middleLeft = (2 * b + 3) / 6;
    // The width of the middle third, 10 for a window of 30, which also serves as the least
    // distance between two kept windows.
    const int E = (4 * b + 3) / 6 - middleLeft;
    struct SKept {
        CBox window;
        int score = 0;
        int middle = 0;
    };
    std::vector<SKept> kept;
    for (const CBox& window : windows) {
        int score = 0;
        if (!IsRingInSpace(window, score))
            continue;
        const SKept r{window, score, InkOfColumns(window, window.x + middleLeft, window.x + middleLeft + E)};
        const auto close = [&](const SKept& k) { return std::abs(k.window.x - r.window.x) < E; };
        // The higher score wins; on a tie the window with less ink in its middle third does, and
        // if that is equal too, the one further left, which was kept first.
        const bool beaten = std::any_of(kept.begin(), kept.end(), [&](const SKept& k) {
            return close(k) && (k.score > r.score || (k.score == r.score && k.middle <= r.middle));
        });
        if (beaten)
            continue;
        // The new window replaces every kept one close to it, so the kept windows stay at least E
        // columns apart.
        kept.erase(std::remove_if(kept.begin(), kept.end(), close), kept.end());
        kept.push_back(r);
    }
    m_cache.height = -1;
    // Unlike on a line, confirmation waits until the whole box is scanned, so the networks see
    // only the windows that were not replaced.
    for (const SKept& k : kept)
        Confirm(staff, k.window, step, false, heads);
}

} // namespace ov
