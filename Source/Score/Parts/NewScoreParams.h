#pragma once

// CNewScoreParams: what the New score dialog asks for a new score, and
// SNewStaffSetup, one staff of the staff set-up that a system template
// fills (at most kMaxStaves of them). Values of the dialog's own units: the
// staff size A and the spacings B and C in tenths of a millimetre.

#include "Mac/MacMFC/Collections/String.h"
#include "Mac/MacMFC/WinTypes.h"

#include <array>

namespace ov {

// One staff entry of the staff set-up (StaffSetup.h): the bracketing flags
// (16 bits), the row of the score's instrument-template table, then the
// line spacing and the spacing below (tenths of a point), the clef kind
// and the key as a system template gives them.
struct SNewStaffSetup {
    DWORD groupingFlags = 7;
    int templateRow = 0;
    BYTE lineSpacing = 100;
    WORD spacingBelow = 200;
    int clef = 1;
    int key = 0;
};

class CNewScoreParams {
public:
    static constexpr int kMaxStaves = 100;

    // Title "Untitled", template 0, clefs on, both header flags set, one
    // staff on one line of four systems, tempo a quarter at 120.
    CNewScoreParams();

    CString title;
    CString composer;
    CString partName;
    int templateIndex = 0;
    bool clefs = true;
    int staffSize = 48; // A: 48 gives the default line spacing of 609
    bool firstHeader = true;
    bool secondHeader = true;
    int staffCount = 1;
    int lineCount = 1;
    int systemsPerLine = 4;
    int staffSpacing = 360; // B: 360 gives the default 2286 above and below
    int systemSpacing = 420; // C: the gap between systems is C - B
    int tempoUnit = 4;
    bool tempoDotted = false;
    int beatsPerMinute = 120;
    // Per staff: the clef kind and the key (sharps above 0, flats below).
    std::array<int, kMaxStaves> staffClefs;
    std::array<int, kMaxStaves> staffKeys{};
};

} // namespace ov
