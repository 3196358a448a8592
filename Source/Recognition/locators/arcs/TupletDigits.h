#pragma once

// CTupletDigits: reads the number of a tuplet mark in an area where the
// tuplet searches expect it. What the page already knows comes first: the
// words of the page's text recognition, then the digits the single-digit
// network accepted; only then is a digit cut out of the page image and one
// character asked of a text engine. A two-digit number is a first digit
// with a second one found beside it. Every failure is -1; nothing throws.
//
// One reading runs on the page's recognition worker; the recognition
// context, page image, page store and staff parameters are not owned and
// must outlive the reader. Each text engine lives for one OcrDigit call.
// Rectangles are page pixels, right and bottom exclusive.

#include "Mac/MacMFC/Rect.h"
#include "Recognition/staves/StaveTable.h"

#include <vector>

namespace ov {

class CLocPage;
class CLocStaveParams;
class CRlePage;
struct SOcrPictures;

// The boxes already handed to a text engine during one reading (its
// two-digit probes and retries included): no box is read twice.
using TTriedBoxes = std::vector<CRect>;

class CTupletDigits {
public:
    CTupletDigits(const SOcrPictures& context, const CRlePage& page, CLocPage& store, const CLocStaveParams& params);

    // The number in the area: one digit in single-digit mode, else possibly
    // two; -1 for none, when a time signature covers half the area, or when
    // what was read is a stroke. Out gets where the value was read. `tried`
    // may be null (a list of this reading's own is used).
    int ReadTupletDigits(CRect& out, const CRect& area, bool singleDigit, TTriedBoxes* tried);
    // Whether a box read as a number is less than a third as wide as it is
    // tall: a printed number is wider, while the thin end of a slur or a
    // stem beside a beam, blurred by a scan, is read as a 3 or a 1.
    static bool IsStroke(const CRect& box);
    // One character of a text engine over the box (s to 3 s high): a digit,
    // 0 for "O" or "o"; the box becomes the character's rectangle. -1 for
    // none.
    int OcrDigit(CRect& box);
    // The number of first digit v with a second digit (never 0) beside r,
    // looked for left of it, then right; r grows over that digit. v alone
    // when none.
    int ReadTwoDigitNumber(CRect& r, int v, TTriedBoxes& tried);
    // The value of the first single-digit candidate covering 600 per mille
    // of the smaller of it and the rectangle; the rectangle becomes the
    // candidate's. -1 for none.
    int FindDigitCandidate(CRect& rect) const;
    // Whether the box's middle lies in a word of the page's text
    // recognition that holds two letters or more and no digit: a letter of
    // the lyrics under a beam, cut out alone, reads as a 1 or a 3, while a
    // printed number is read as one, alone or with what touches it.
    bool IsLetterOfAWord(const CRect& box) const;
    // The digit's box grown from the area's centre row down and up along
    // the runs at its centre column; empty when no row gave a run.
    CRect GrowDigitBox(const CRect& area) const;
    // The box's edges lying on the area's top or bottom grown further while
    // the rows beyond still give runs.
    void GrowDigitBoxVertically(const CRect& area, CRect& box) const;
    // Takes run a .. b - 1 of row y into the box (left INT_MAX and right
    // INT_MIN stand for unset edges): false rejects the row. A run wider
    // than maxW within t of a line of the cross-section is a staff line:
    // accepted, the box unchanged.
    bool AddDigitRowRun(CRect& box, const TStaffCrossSection& cross, int a, int b, int y, int d, int e, int t,
                        int maxW) const;
    // An area straddling the top line (else the fifth) of the cross-section
    // moved as high as it is just above (below) that line, clear of the
    // line's ink; false when it straddles neither.
    bool MoveBoxOffStaffLine(const CRect& area, const TStaffCrossSection& cross, CRect& box) const;

private:
    int Read(CRect& out, const CRect& area, bool singleDigit, TTriedBoxes& tried, int retries);
    // Reads the box unless it was tried; -1 when tried or unread.
    int TryBox(CRect& box, TTriedBoxes& tried);
    // The run of row y at column xc, or its nearer black neighbour when xc
    // is paper; false when the row has none.
    bool RunAt(int xc, int y, int& start, int& end) const;
    // The run at (xc, y) as AddDigitRowRun takes it within the area.
    bool TakeRow(CRect& box, const CRect& area, const TStaffCrossSection& cross, int xc, int y) const;
    TStaffCrossSection CrossSectionAt(int x) const;

    const SOcrPictures& m_context;
    const CRlePage& m_page;
    CLocPage& m_store;
    const CLocStaveParams& m_params;
    // Staff space, mean line thickness, the widest digit.
    int m_space = 0;
    int m_lineThickness = 0;
    int m_maxWidth = 0;
};

} // namespace ov
