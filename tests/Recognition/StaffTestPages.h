#pragma once

// Pages for the recognition suites, drawn with QPainter from a description
// (staves with their spacing, line thickness, extent and gaps in their
// lines; lone rules and solid blocks; the symbols the locators look for;
// a black top border; skew and seeded noise) and returned as held bilevel
// pages (paper in set bits, as a recognition worker holds them), with the
// truth of what was drawn and the staff table staff finding would fill.

#include "ImageEditor/TestPages.h"

#include "Recognition/staves/StaveTable.h"

#include <QImage>
#include <QRect>
#include <QString>

#include <vector>

namespace ov {
class CPageContext;
class CScore;
}

namespace ov::test {

struct SDrawnStaff {
    // Top row of the top line at the page's left edge, before skew.
    int top = 0;
    int spacing = 20;
    int thickness = 2;
    int left = 0;
    int right = 0;
    int lines = 5;
    // Columns [first, end) where every line is broken.
    std::vector<std::pair<int, int>> gaps;
};

// What a drawn symbol is; its fields below say where.
enum class EDrawnSymbol {
    // Vertical bar of width `size` over columns x.., rows y .. y2.
    Stem,
    // Note heads centred on (x, y), `size` wide and `size2` high, tilted as
    // printed; the hollow one is a ring of thickness `size2 / 4`.
    FilledHead,
    HollowHead,
    // A beam `size` thick from the top point (x, y) to (x2, y2).
    Beam,
    // Horizontal rule of thickness `size` from x to x2 with its top at y.
    Ledger,
    // Round dot of diameter `size` centred on (x, y).
    Dot,
    // Barline of width `size` over columns x.., rows y .. y2.
    Barline,
    // A ledger-like line (a volta or bracket line) whose ends turn down by
    // `size2` rows (up when negative) at x and at x2.
    HookedLine,
    // `text` in DejaVu Sans, or the font `family` when one is named (bold
    // with `bold`), of pixel size `size`, its baseline's start at (x, y).
    Text,
    // A brace over rows y .. y2, `size` wide: its point at column x in the
    // middle, its ends at x + size, each half thickest (`size2` columns) a
    // quarter of the way and tapering to both of its ends.
    Brace,
    // Symbol `size2` of the notation font's glyph table at the staff space
    // `size`, its baseline's start at (x, y) (StepY puts it on a staff
    // step).
    Glyph,
    // A straight stroke `size` wide from (x, y) to (x2, y2), round ends.
    Stroke,
};

struct SDrawnSymbol {
    EDrawnSymbol kind = EDrawnSymbol::Stem;
    int x = 0;
    int y = 0;
    int x2 = 0;
    int y2 = 0;
    int size = 0;
    int size2 = 0;
    QString text;
    bool bold = false;
    QString family;
};

struct SStaffPageLayout {
    int dpi = 300;
    int width = 2480;
    int height = 3508;
    std::vector<SDrawnStaff> staves;
    // Filled rectangles: lone rules, black blocks.
    std::vector<QRect> blocks;
    // Drawn after the staves, in the same (skewed) frame.
    std::vector<SDrawnSymbol> symbols;
    // Rows of solid black at the top (a scanner border).
    int topBorder = 0;
    // Degrees, counter-clockwise on the screen, about the page's centre.
    double skewDegrees = 0.0;
    double noise = 0.0;
    unsigned seed = 1;
};

RecordPtr DrawStaffPage(const SStaffPageLayout& layout);
// The same drawing in grey (ink dark) at the layout's resolution.
QImage DrawStaffGrey(const SStaffPageLayout& layout);
// A grey picture (ink dark) as a held bilevel page of the resolution.
RecordPtr HeldBilevelPage(const QImage& grey, int dpi);
// The top row of a staff's line at column x on the drawn (skewed) page.
double DrawnLineY(const SStaffPageLayout& layout, const SDrawnStaff& staff, int line, double x);
// Five-line staves of the spacing and thickness from `firstTop` down, each
// `distance` rows below the one before, spanning a tenth of the width from
// each side.
std::vector<SDrawnStaff> EvenStaves(const SStaffPageLayout& layout, int count, int firstTop, int distance,
                                    int spacing, int thickness);

// Page `pageIndex` of a score built by the suite, rendered at the
// resolution with the notation font, as a held bilevel page.
RecordPtr ScorePageImage(CScore& score, int pageIndex, int dpi);

// The middle row of staff step `step` of the level staff: step 0 on the top
// line, one step per half space down (negative above the staff), rounded.
int StepY(const SDrawnStaff& staff, int step);
// A notation-font symbol (glyph id) at a staff step of the staff.
SDrawnSymbol GlyphAtStep(const SDrawnStaff& staff, int glyphId, int x, int step);
// Ink copied from a page row by row ('#' ink, anything else paper): each
// horizontal run of a row as a one-row rule, the first row at `top` and the
// first column at `left`.
std::vector<SDrawnSymbol> DrawnRows(const std::vector<const char*>& rows, int left, int top);

// The staff table of the drawing: each staff's ends, spacing, line ink and
// a sample at each end whose lines lie on the middle row of the drawn ones
// (as staff finding centres them).
TStaveTable DrawnStaveTable(const SStaffPageLayout& layout);
// The page context of a drawn page, set up as the page recogniser sets it up
// but without one: the units of the layout's resolution, the page's
// geometry and its run-length page; false when the run tables could not be
// built.
bool SetUpPageContext(CPageContext& context, const SStaffPageLayout& layout, const ImageRecord& page);
// A level staff record with a sample at each end: lines `spacing` apart
// from row `top`, columns left to right.
TStaveRecord LevelStaffRecord(int top, int spacing, int left, int right, int lines = 5);

} // namespace ov::test
