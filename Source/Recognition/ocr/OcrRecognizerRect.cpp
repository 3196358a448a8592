// The recogniser's glyph boxes: size limits, the trimmed view, dots and
// dashes, classification, the retry on the page image and the split of a
// wide glyph at its deepest valley.

#include "Recognition/ocr/OcrRecognizer.h"

#include "ImageEditor/Records/Image.h"

#include <algorithm>

namespace ov {

namespace {

// Sizes are in pixels. A trimmed height below kSmallGlyph opens the dot and dash tests, and a
// height up to kFlatGlyph that passes neither is rejected without reaching the classifier.
constexpr int kSmallGlyph = 12;
constexpr int kFlatGlyph = 6;
// A lower bound on the height: a box 1 pixel high is rejected, one 2 pixels high goes on.
constexpr int kTallestUsable = 2;
constexpr int kWidestGlyph = 350;
constexpr int kNarrowestSplit = 15;

// Results holding one of these read at a quarter of full confidence.
constexpr const char* kWeakCharacters = ".-=_/";

// Changes the two texts and nothing else, so Group, box and ink count stay as the caller left
// them.
void SetUnread(TOcrSymbol& out)
{
    out.Recognized = "*";
    out.Alternative = "";
}

} // namespace

bool COcrRecognizer::IsBlank(int x, int y) const
{
    return m_view.GetPixel(x, y) == 0;
}

// Returns a score from 0.0 to 1.0 and adds to `tries` for each reading that counts.
// SplitAndRecognize uses that count as a weight, so a path returning without raising it leaves the
// score out of the average.
double COcrRecognizer::RecognizeRect(const CImage& image, const CRect& rect, TOcrSymbol& out, bool allowSplit,
                                     bool addToList, int& tries, int originX, int originY)
{
    if (rect.Height() < kTallestUsable || rect.Width() > kWidestGlyph) {
        SetUnread(out);
        return 0.0;
    }
    CRect r = rect;
    m_view.Attach(&image, r, originX, originY);
    m_attachedAt = CPoint(originX, originY);
    // The view trimmed nearly empty rows at the top and the bottom.
    const CRect& edges = m_view.GetEdges();
    // Copied as a number because the retry on the page image attaches the view again, and the
    // split still needs the top found for this image.
    const int viewTop = edges.top;
    // The bottom edge is inclusive, hence the + 1. With rect.top and originY at 100 and edges from
    // 103 to 120, r runs from 103 to 121 and is 18 high.
    r.top += edges.top - originY;
    r.bottom = r.top + (edges.bottom - edges.top + 1);
    m_extractor.SetView(&m_view);

    if (r.Height() < kSmallGlyph) {
        if (r.Width() < kSmallGlyph && IsFilledSquare(r, image) == 1) {
            SetUnread(out);
            out.Recognized = ".";
            ++tries;
            return 0.25;
        }
        const int width = r.Width();
        const int height = r.Height();
        if (width > 2 && height > 2 && static_cast<double>(width) / height >= 1.5) {
            // The loops below walk the trimmed box pixel by pixel, so resampling is off for the
            // count and on again before the extractor reads the view.
            m_view.SetResampled(false);
            int ink = 0;
            for (int j = 0; j < height; ++j) {
                for (int i = 0; i < width; ++i)
                    ink += IsBlank(i, j) ? 0 : 1;
            }
            m_view.SetResampled(true);
            // Ink of the whole box is measured against the area without a one-pixel border, which
            // forgives ragged edges. A 12 by 6 box has 10 * 4 = 40 inner pixels and needs more
            // than 32 of ink. The test for more than 2 pixels each way keeps the divisor above
            // zero.
            if (static_cast<double>(ink) / ((width - 2) * (height - 2)) > 0.8) {
                TOcrSymbol dash;
                dash.rect = r;
                dash.Recognized = "-";
                dash.Group = 1;
                m_candidates.push_back(dash);
                out.Recognized = "-";
                out.Alternative = "";
                ++tries;
                return 0.25;
            }
        }
        if (height <= kFlatGlyph) {
            SetUnread(out);
            return 0.0;
        }
    }

    m_extractor.Compute(false);
    // What the engine knows of the glyph stays: its ink, and whether it
    // lies under umlaut dots (the working symbol knows neither).
    const std::int32_t countBlack = out.countBlack;
    const std::int32_t umlaut = out.Umlaut;
    out = Classify(m_extractor, r);
    out.countBlack = countBlack;
    out.Umlaut = umlaut;

    if (out.Group > 0) {
        ++tries;
        // The counter comes from the caller, so a half read after earlier tries is marked as
        // accepted late even when its own first reading succeeds.
        if (tries > 1)
            out.Group = 2;
        if (addToList)
            m_candidates.push_back(out);
        return out.Recognized.FindOneOf(kWeakCharacters) >= 0 ? 0.25 : 1.0;
    }

    double score = 0.0;
    // The retry passes false for both allowSplit and addToList, so the nested call can neither
    // split nor retry again, and the candidate is added once, by this call.
    if (addToList && tries == 0 && m_pPageImage != nullptr) {
        const int pageInk = CountInk(*m_pPageImage, r, r.left, r.top);
        // The page must show clearly more ink than the glyph has here. With countBlack 90, a page
        // count of 100 gives 95 and is retried, while 94 gives 89.3 and is not.
        if (pageInk * 0.95 > out.countBlack) {
            const CString alternative = out.Alternative;
            score = RecognizeRect(*m_pPageImage, r, out, false, false, tries, r.left, r.top);
            if (score > 0.0)
                out.Group = 3;
            else
                out.Alternative = alternative;
            out.countBlack = pageInk;
            // The nested call may have counted a try. Back at zero, the glyph is counted once
            // further down, and a split still keeps its Alternative.
            tries = 0;
        }
    }
    // Splitting is for rejected glyphs that could hold two characters: 16 by 30 pixels qualifies
    // at 0.53, 14 by 20 is too narrow.
    if (allowSplit && out.Group < 0 && static_cast<double>(r.Width()) / r.Height() >= 0.5 &&
        r.Width() >= kNarrowestSplit) {
        const CString alternative = tries != 0 ? CString() : out.Alternative;
        // The view may have moved to the page image: the halves lie in
        // this image, from the trimmed top found above.
        m_view.Attach(&image, rect, originX, originY);
        m_attachedAt = CPoint(originX, originY);
        const double split = SplitAndRecognize(r, image, out, tries, originX, viewTop);
        if (!alternative.IsEmpty())
            out.Alternative = alternative;
        return split;
    }
    // An unsplit rejection counts as a try with score 0.0, so it pulls down the average of the
    // split it belongs to.
    ++tries;
    if (addToList)
        m_candidates.push_back(out);
    return score;
}

// Reads both halves through RecognizeRect, which may split them further, and returns the mean of
// their scores weighted by area times tries. A left half of 600 pixels scoring 1.0 and a right one
// of 300 scoring 0.0, one try each, give 600 / 900, about 0.67.
double COcrRecognizer::SplitAndRecognize(const CRect& rect, const CImage& image, TOcrSymbol& out, int& tries,
                                         int originX, int originY)
{
    // Must come first: reading the left half attaches the view to that half.
    int column = FindSplitColumn(m_view);
    // A valley within 3 pixels of a side would leave a sliver, so the cut goes to the middle.
    if (column < 3 || rect.Width() - column < 3)
        column = rect.Width() / 2;
    CRect left = rect;
    left.right = rect.left + column;
    int leftTries = tries;
    const double leftScore = RecognizeRect(image, left, out, true, true, leftTries, originX, originY);
    CRect right = rect;
    right.left = rect.left + column;
    int rightTries = tries;
    // The view origin moves right with the box, which keeps the two in step.
    const double rightScore = RecognizeRect(image, right, out, true, true, rightTries, originX + column, originY);
    tries = leftTries + rightTries;
    const long long leftArea = static_cast<long long>(left.Width()) * left.Height();
    const long long rightArea = static_cast<long long>(right.Width()) * right.Height();
    const long long weights = rightArea * rightTries + leftArea * leftTries;
    // Halves that counted no try carry no weight: nothing was read.
    if (weights == 0)
        return 0.0;
    return (rightScore * rightTries * static_cast<double>(rightArea) +
            leftScore * leftTries * static_cast<double>(leftArea)) /
           static_cast<double>(weights);
}

// Finds the column with the longest blank run from the top or the bottom. An entirely blank column
// scores the full height, the highest value possible.
int FindSplitColumn(CPictureInterface& view)
{
    const bool resampled = view.IsResampled();
    view.SetResampled(false);
    const CRect& edges = view.GetEdges();
    const int width = edges.right - edges.left;
    const int height = edges.bottom - edges.top;
    const auto depth = [&view, height](int x) {
        int fromTop = 0;
        while (fromTop < height && view.GetPixel(x, fromTop) == 0)
            ++fromTop;
        int fromBottom = 0;
        for (int y = height - 1; y >= 0 && view.GetPixel(x, y) == 0; --y)
            ++fromBottom;
        return std::max(fromTop, fromBottom);
    };
    const int middle = width / 2;
    // Searches about the middle half of the width: for 40 columns, middle 20 and range 10 cover
    // columns 11 to 29.
    const int range = static_cast<int>(width * 0.25);
    int best = depth(middle);
    int result = middle;
    for (int k = 0; k < range; ++k) {
        for (const int x : {middle + k, middle - k}) {
            const int value = depth(x);
            // A strict comparison, working outwards from the middle, so among equal depths the
            // column nearest the middle wins, and the right one of a pair.
            if (value > best) {
                best = value;
                result = x;
            }
        }
    }
    view.SetResampled(resampled);
    return result;
}

} // namespace ov
