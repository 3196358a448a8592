#pragma once

// COttavaLocator: the octave lines of a page (a mark beginning with 8,
// then a row of dashes ending in a short vertical hook). The bands above
// and below every staff are searched for small components, which chain
// into dashed lines; a text engine reads each chain's mark, the hook at
// its end tells on which side of the staff it lies, and a line found for
// both staves around it is kept for the nearer one. The page store owns
// one; the lines it found are exported as octave-line spanners and keep
// the other passes off their ink. One page, one worker thread.

#include "Mac/MacMFC/Rect.h"
#include "Recognition/ocr/OcrPage.h"

#include <cstdint>
#include <vector>

namespace ov {

class CLocPage;
class CRlePage;
class CScoreBuilder;
class IProgress;
struct TStaveRecord;

struct TOttavaLine {
    // Left to right.
    std::vector<CRect> dashes;
    // From the mark's left, top and bottom to the last dash's right less a
    // staff space.
    CRect rect;
    // Page-wide; -1 once discarded.
    std::int32_t staff = -1;
    // +1 the hook hangs below the dashes (a line above its staff), -1 it
    // rises above them (below its staff), 0 none found.
    std::int32_t side = 0;
};

class COttavaLocator {
public:
    COttavaLocator(const CRlePage* page, CLocPage* store);

    // The pictures the text engine reads (the recognition context).
    void SetOcrPictures(const SOcrPictures& pictures) { m_pictures = pictures; }
    void Clear();
    // Searches the bands of the page store's first `staffCount` staves, one
    // progress step each; a cancel stops after the current staff, and the
    // lines found so far are finished and kept.
    void FindAll(int staffCount, IProgress* progress);
    // Every line to the builder on its staff; a line whose staff the
    // builder refuses is skipped.
    void ExportAll(CScoreBuilder& builder, int cursor);
    // Whether the rectangle shares a pixel with a line's rectangle.
    bool Overlaps(const CRect& rect) const;

    const std::vector<TOttavaLine>& GetLines() const { return m_lines; }

    // The steps of the pass, for the current staff (SetStaff).
    bool SetStaff(int staff);
    // Searches the band's columns left to right - 1 and rows top to
    // bottom - 1.
    void SearchBand(const CRect& band);
    void ChainDashes();
    void ReadOctaveMarks();
    int FindHookSide(const std::vector<CRect>& chain);
    void Finish();
    const std::vector<CRect>& GetCandidates() const { return m_candidates; }
    const std::vector<std::vector<CRect>>& GetChains() const { return m_chains; }

private:
    // One staff as the pass reads it.
    struct SStaff {
        const TStaveRecord* record = nullptr;
        double slope = 0.0;
        int height = 0;
        int space = 0;
        int ink = 0;
        int left = 0;
        int right = 0;
        int top = 0;
        bool separated = false;
        int TopAt(int x) const { return top + static_cast<int>((x - left) * slope); }
    };
    bool StaffAt(int staff, SStaff& view) const;
    // Clears the component of the mask bit (x, y) and files its box when
    // it is small and clear of the band's first and last rows.
    void FillComponent(int x, int y);
    bool Bit(int x, int y) const;
    void ClearBit(int x, int y);

    CLocPage* m_pStore = nullptr;
    const CRlePage* m_pPage = nullptr;
    SStaff m_staff;
    std::int32_t m_staffIndex = 0;
    std::int32_t m_staffCount = 0;
    std::vector<CRect> m_candidates;
    std::vector<std::vector<CRect>> m_chains;
    std::vector<TOttavaLine> m_lines;
    std::vector<std::int16_t> m_probeBelow;
    std::vector<std::int16_t> m_probeAbove;
    SOcrPictures m_pictures;
    // The band being searched: its page rectangle and one bit per pixel.
    CRect m_band;
    int m_rowBytes = 0;
    std::vector<std::uint8_t> m_mask;
};

} // namespace ov
