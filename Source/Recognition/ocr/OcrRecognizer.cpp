// The recogniser's blobs and bookkeeping: construction, the page image,
// a blob's candidates and how they reach the symbol list, dots and ink.

#include "Recognition/ocr/OcrRecognizer.h"

#include "ImageEditor/Records/Image.h"

#include <algorithm>

namespace ov {

namespace {

// Letters under umlaut dots and the byte of their umlaut letter.
struct TUmlaut {
    char letter;
    unsigned char byte;
};
// LabelToText's plain letters are matched here by case, so "a" and "A" lead to different bytes.
// Other letters keep their text.
constexpr TUmlaut kUmlauts[] = {{'a', 0x8A}, {'A', 0x80}, {'o', 0x9A}, {'O', 0x85}, {'u', 0x9F}, {'U', 0x86}};

} // namespace

COcrRecognizer::COcrRecognizer(const CSVMModelData& data)
    : m_data(data)
    , m_tree(data)
    , m_features(kGlyphFeatures)
{
}

// The image is only pointed to, so it must live as long as it is set here. FlushCandidates adds
// the origin to every box it records.
void COcrRecognizer::SetPageImage(const CImage* image, int originX, int originY)
{
    m_pPageImage = image;
    m_nOriginX = originX;
    m_nOriginY = originY;
}

// Umlaut steers the reading: 0 marks the dots themselves and records nothing, a positive value
// turns the letter read into its umlaut, and a negative one leaves it as it is.
double COcrRecognizer::RecognizeBlob(const CImage& image, const CRect& rect, TOcrSymbol& out, bool allowSplit)
{
    m_candidates.clear();
    if (out.Umlaut == 0)
        return -1.0;
    int tries = 0;
    const double score = RecognizeRect(image, rect, out, allowSplit, true, tries, 0, 0);
    out.rect = rect;
    if (out.Umlaut > 0) {
        for (const TUmlaut& umlaut : kUmlauts) {
            if (!out.Recognized.IsEmpty() && out.Recognized[0] == umlaut.letter) {
                const char byte = static_cast<char>(umlaut.byte);
                // The length is passed because the single byte has no terminator.
                out.Recognized = CString(&byte, 1);
                break;
            }
        }
        // The candidates were made before the letter changed, so the finished symbol replaces them
        // all.
        m_candidates.assign(1, out);
    }
    // A single classification is kept whatever its score; more need 0.5 or better within six
    // tries. Three tries with 0.4 are rejected.
    const bool keep = (tries <= 6 && score >= 0.5) || tries == 1;
    FlushCandidates(keep, out);
    return score;
}

void COcrRecognizer::FlushCandidates(bool keep, TOcrSymbol& out)
{
    if (!keep) {
        m_candidates.clear();
        out.Group = -1;
    }
    const std::size_t count = m_candidates.size();
    if (count == 0) {
        if (out.Recognized.IsEmpty())
            out.Recognized = "*";
        m_candidates.push_back(out);
    }
    std::vector<TOcrSymbol>& symbols = m_results.GetSymbols();
    // Each candidate is copied because its box is shifted to the page; the caller's symbol keeps
    // region coordinates.
    for (TOcrSymbol candidate : m_candidates) {
        candidate.rect.OffsetRect(m_nOriginX, m_nOriginY);
        // After every symbol whose left edge is not greater: equal edges
        // stay in the order they arrive.
        const auto before = std::find_if(symbols.begin(), symbols.end(), [&candidate](const TOcrSymbol& symbol) {
            return symbol.rect.left > candidate.rect.left;
        });
        symbols.insert(before, candidate);
    }
    m_candidates.clear();
    // Several symbols went into the list, so the blob has no single text to report.
    if (count > 1)
        out.Recognized = "*";
}

double COcrRecognizer::AddUnrecognised(const CRect& box, TOcrSymbol& out)
{
    m_candidates.clear();
    out.rect = box;
    // Not keeping gives the symbol group -1, and an empty text becomes "*".
    FlushCandidates(false, out);
    return 0.0;
}

int COcrRecognizer::CountInk(const CImage& image, const CRect& rect, int x0, int y0)
{
    if (image.IsEmpty())
        return 0;
    // The box is clipped to the image in 64 bits, so the sums cannot overflow. With x0 at -2 and a
    // width of 10, columns 0 to 7 are counted.
    const long long left = std::max<long long>(x0, 0);
    const long long top = std::max<long long>(y0, 0);
    const long long right = std::min<long long>(static_cast<long long>(x0) + rect.Width(), image.GetWidth());
    const long long bottom = std::min<long long>(static_cast<long long>(y0) + rect.Height(), image.GetHeight());
    int ink = 0;
    for (long long y = top; y < bottom; ++y) {
        for (long long x = left; x < right; ++x)
            ink += image.GetPixel(static_cast<int>(x), static_cast<int>(y)) != 0 ? 1 : 0;
    }
    return ink;
}

// A box of 7 by 6 has 20 inner pixels and needs 16 of them set; its ratio of 1.17 is within the
// limits. Boxes up to 2 wide or high have no inner pixels and would divide by zero.
int COcrRecognizer::IsFilledSquare(const CRect& rect, const CImage& image)
{
    const int width = rect.Width();
    const int height = rect.Height();
    if (width <= 2 || height <= 2)
        return -1;
    // The inner pixels, without the box's outer ring.
    const CRect inner(0, 0, width - 2, height - 2);
    // The rectangle gives only the size. The place comes from where the view was last attached, so
    // the view must already be on this glyph.
    const int ink = CountInk(image, inner, m_attachedAt.x + 1, m_attachedAt.y + 1);
    const double fill = static_cast<double>(ink) / ((width - 2) * (height - 2));
    const double ratio = static_cast<double>(width) / height;
    if (fill < 0.8 || ratio < 0.8 || ratio > 1.2)
        return -1;
    TOcrSymbol dot;
    dot.rect = rect;
    dot.Recognized = ".";
    dot.Alternative = ".";
    dot.Group = 1;
    m_candidates.push_back(dot);
    return 1;
}

} // namespace ov
