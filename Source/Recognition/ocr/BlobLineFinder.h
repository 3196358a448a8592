#pragma once

// CBlobLineFinder: cuts one text region's picture into blobs, keeps those in
// the region's text bands, glues the dots of i and j, of umlauts and of
// colons to their neighbours, and deals the blobs out into text lines, each
// a left-to-right run of blobs. Built for one region, filled by BuildLines
// once, read, and destroyed with all its blobs and pictures. One thread.

#include "Mac/MacMFC/Rect.h"
#include "Recognition/ocr/Blob.h"

#include <memory>
#include <vector>

namespace ov {

class CBlobLineFinder;
class CImage;

// One text line: its blobs, each at or right of the previous one's left.
struct CBlobLine {
    std::vector<CBlob> m_blobs;
    const CBlobLineFinder* m_pFinder = nullptr;
};

class CBlobLineFinder {
public:
    CBlobLineFinder();
    ~CBlobLineFinder();
    CBlobLineFinder(const CBlobLineFinder&) = delete;
    CBlobLineFinder& operator=(const CBlobLineFinder&) = delete;

    // Takes the picture over (set bits ink), freeing the previous one.
    // BuildLines clears its bits.
    void SetImage(CImage* image);
    // The bands in which text may stand, top to bottom; only their tops and
    // bottoms count. None keeps every blob.
    void SetTextBands(const std::vector<CRect>& bands);
    // Extraction, speck filter, bands, merges and line grouping. Blobs that
    // no line takes are dropped.
    void BuildLines();

    const std::vector<std::unique_ptr<CBlobLine>>& GetLines() const { return m_lines; }

private:
    void KeepBlobsInBands();
    void MergeBlobs(bool sort);
    // The next line from the blobs not yet taken; null when none is left.
    std::unique_ptr<CBlobLine> ExtractLine(int meanHeight);
    // A square, dense blob clear of the picture's last two rows; cached in
    // the blob's dot state.
    bool IsDot(CBlob& blob) const;

    std::unique_ptr<CImage> m_pImage;
    std::vector<CBlob> m_blobs;
    std::vector<std::unique_ptr<CBlobLine>> m_lines;
    std::vector<CRect> m_bands;
};

} // namespace ov
