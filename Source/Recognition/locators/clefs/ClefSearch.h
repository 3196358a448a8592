#pragma once

// What the clef search of a staff works with and the pieces of it that
// stand alone: the work areas lent by the symbol stage, the choice among
// the three matchers' scores at a staff start, the column-run candidates of
// the treble and C-clef matchers, the C clef's line from its rectangle and
// the selection of clef changes inside a staff.

#include "Recognition/ShortRect.h"
#include "Recognition/locators/WorkSpan.h"

#include <array>
#include <cstdint>
#include <functional>
#include <utility>

namespace ov {

class CLocMgrClef;
class CRlePage;

// The column-profile buffer (as wide as the widest window), the raters'
// scratch, and for clef changes the staff's symbol list (255 rectangles at
// most) and the clef locator that takes them.
struct TClefWork {
    TWorkSpan profile;
    TWorkSpan scratch;
    std::array<std::int16_t, 1024>* symbols = nullptr;
    CLocMgrClef* clefs = nullptr;
};

// Clef kinds recognition produces, and the change flag of clef changes.
constexpr int kClefTreble = 1;
constexpr int kClefBass = 2;
constexpr int kClefMezzoSoprano = 3;
constexpr int kClefAlto = 4;
constexpr int kClefTenor = 5;
constexpr int kClefPercussion = 10;
constexpr int kClefChangeFlag = 0x80;

// The choice at a staff start from the treble, bass and C scores: the
// kind (1, 2, or -3 for the C matcher's kind), 0 for none, or -10 when the
// percussion test is to decide.
int ChooseStartClef(double treble, double bass, double c);

// The C clef's kind from its tightened rectangle and the staff's top and
// bottom y: alto within a quarter staff height of centred, tenor higher,
// mezzo-soprano lower.
int CClefKind(const TRect16& glyph, int staffTop, int staffBottom);

// The candidates of a column profile of `width` columns above `thr` in a
// window `height` high: each run, then the run merged with up to
// `remembered` earlier runs; `rate` gets (first, last) column of each
// candidate whose width (last - first) lies in [height / 4, height]. With
// the staff's `lineThickness` (above 0) each candidate is offered once
// more reaching to its glyph's right end (GlyphRightEnd), within the same
// width limits, whether or not it fitted them itself.
void ScanClefRuns(const std::int16_t* profile, int width, int thr, int height, int remembered,
                  const std::function<void(int first, int last)>& rate, int lineThickness = 0);

// The last column of a glyph whose candidate ends at column `last` of a
// column profile `width` wide: the columns after it that hold more ink than
// the staff's lines alone (the fewest black pixels of any column after
// `last`) by over two lines' thickness still belong to the glyph; `last`
// itself when the next column holds no more.
int GlyphRightEnd(const std::int16_t* profile, int width, int last, int lineThickness);

// The held best of a clef-change search: candidates above 0.86 compete by
// overlapping columns; `emitter` gets every winner.
class CClefChangeSelection {
public:
    explicit CClefChangeSelection(std::function<void(const TRect16& rect, int kind)> emitter)
        : m_emit(std::move(emitter))
    {
    }
    void Offer(const TRect16& rect, double score, int kind);
    // Emits the held best, if any.
    void Finish();
    bool HasBest() const { return m_held; }
    const TRect16& Best() const { return m_best; }

private:
    std::function<void(const TRect16& rect, int kind)> m_emit;
    bool m_held = false;
    TRect16 m_best{};
    double m_score = -1.0;
    int m_kind = 0;
};

// Whether a bass clef's candidate is a flag on its stem: in the left
// sixth of its columns an upright runs through three quarters of its
// height at least. A bass clef's left side is the curl of its head, no
// taller than half the glyph; a flag that a scan's blur thickens into a
// bass clef's curve hangs from its stem, which the candidate takes in.
bool StandsOnAnUpright(const CRlePage& rle, const TRect16& rect);

} // namespace ov
