#pragma once

// CMmrNumberReader: whether a measure area of a five-line staff holds a
// multi-measure rest (a thick bar on the middle line between two vertical
// end strokes, or the church rests of a few measures under their number)
// and the number printed above it, read by a text engine of the kind the
// recognition options choose. One per staff of the symbol stage, on the
// page recogniser's worker.

#include "Mac/MacMFC/Rect.h"
#include "Recognition/staves/StaveTable.h"
#include "Recognition/ocr/OcrPage.h"

#include <cstdint>

namespace ov {

class CPageRecognizer;
class CRlePage;

namespace tarvix {
class Tarvix;
}

class CMmrNumberReader {
public:
    // The number a rest gets when none is read.
    static constexpr int kDefaultNumber = 2;
    // At most this many digits make the number; later ones are skipped.
    static constexpr int kMaxDigits = 4;

    CMmrNumberReader(const CRlePage* page, const TStaffRecord* staff, const CPageRecognizer* recognizer,
                     tarvix::Tarvix* networks);

    // The pictures the text engine reads (the page recogniser's
    // recognition context).
    void SetOcrPictures(const SOcrPictures& pictures) { m_pictures = pictures; }

    // True when the area holds a rest; the number and the bar box are then
    // set.
    bool Read(const CRect& area);
    bool IsRestBar(const CRect& area);
    // Whether the area's only signs in the staff are church rests, at least
    // one of them a breve or longa rest: solid blocks a space (breve, two
    // measures) or two spaces (longa, four) tall and under a space wide,
    // and whole rests (one) a space wide and half a space tall. The
    // measures they add up to, and the bar box around them, are then set.
    bool IsChurchRests(const CRect& area, int& measures);
    // Whether ink of a number's size stands just over the staff, centred
    // over the bar box.
    bool HasNumberAbove() const;
    // The first column from `from` up to `last` holding an end stroke from
    // line 1 to line 3 through the middle line's row; -1 for none.
    int FindEndStroke(int middleY, int from, int last, int line1Y, int line3Y) const;
    // The number above the bar; false when nothing was read (the number is
    // then the default).
    bool ReadDigits(const CRect& area);
    // The digit a recognised character stands for, -1 for none.
    static int DigitOf(char character);

    const CRlePage* m_pPage = nullptr;
    const TStaffRecord* m_pStaff = nullptr;
    const CPageRecognizer* m_pRecognizer = nullptr;
    tarvix::Tarvix* m_pNetworks = nullptr;
    // From the left end stroke to past the closing stroke, line 1 to line 3.
    CRect m_bar;
    std::int32_t m_number = kDefaultNumber;
    TStaffCrossSection m_section;

private:
    // The black run of column x through row y: [first, end), false on
    // paper or off the page.
    bool InkRun(int x, int y, int& first, int& end) const;
    // Whether rows [from, to) of column x hold no ink.
    bool IsPaper(int x, int from, int to) const;
    int LineThickness() const;
    // The region cut to the rows and columns holding ink; empty without.
    CRect InkBox(const CRect& region) const;

    SOcrPictures m_pictures;
};

} // namespace ov
