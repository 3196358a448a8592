#pragma once

// Where heads may sit along a stem. The staff position code of a point:
// one step per half space, 128 on the bottom line of a five-line staff and
// 137 in the space above its top line. The rows of the staff and ledger
// lines beside a stem, found in a window's row profile (printed ledger
// lines counted, the rows where they are expected recorded either way),
// and the head tries laid out on every line and space between them on
// both sides of the stem.

#include "Mac/MacMFC/Rect.h"

#include <array>

namespace ov {

class CLocStaveParams;
class CLocStem;
class CRlePage;
struct TStaveSample;

// The code of (x, y) from the staff's lines at column x; a point exactly
// between a line and the space above it gets the space. 0 for a staff
// without geometry or lines.
int GetStaffPositionCode(const CLocStaveParams& params, int x, int y);
// The code of the rectangle's centre (integer halves).
int GetStaffPositionCode(const CLocStaveParams& params, const CRect& rect);

constexpr int kMaxLineRows = 32;

// The line rows of one window, top to bottom with their codes.
struct TLineRows {
    std::array<int, kMaxLineRows> rows{};
    std::array<int, kMaxLineRows> codes{};
    int count = 0;
    // The code of the top row; 0 without rows.
    int highestCode = 0;
    // The printed ledger lines outside the beam rows and the rows of the
    // first and last of them.
    int ledgerCount = 0;
    int ledgerTop = 0;
    int ledgerBottom = 0;
};

// The staff and ledger line rows in the window (columns left .. right and
// rows top .. bottom, inclusive) from the staff's cross-section; peaks
// within the rows `beamTop` .. `beamBottom` are recorded but not counted.
// Answers the ledger count. Work buffers 4 and 5 hold the profiles.
int FindLineRows(const CRlePage& rle, const CRect& window, const TStaveSample& section, int beamTop, int beamBottom,
                 const CLocStaveParams& params, TLineRows& out);
// The printed ledger lines in the box, at most `maximum`; 0 for a box
// narrower or lower than 4 pixels.
int CountLedgerLines(const CRlePage& rle, const CRect& box, const TStaveSample& section, int maximum,
                     const CLocStaveParams& params);
// The printed ledger lines between a head at the staff position and its
// staff, in a window under the head's columns (widened by a tenth of its
// width on either side) from 0.3 space inside the head's far edge to half
// a space off the outer staff line, at most `maximum`; 0 for a position on
// the staff (128 the bottom line, 136 the top one) and for a staff without
// geometry.
int CountLedgerLinesToStaff(const CRlePage& rle, const CLocStaveParams& params, int position, const CRect& head,
                            int maximum);
// Lays out the stem's head tries (once: a stem holding tries keeps them)
// and sets its chord value and rect from the winning side's ledger lines;
// the try count. A full try list ends the layout quietly.
int LayOutHeadTries(CLocStem& stem, const CLocStaveParams& params);

} // namespace ov
