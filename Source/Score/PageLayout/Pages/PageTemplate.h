#pragma once

// CPageTemplate: one page format: paper size, margins and extra distances
// (layout units, 1/360 mm, 9144 per inch), paper kind, orientation, name
// and the fixed slot it was stored into. Stored in the page-template block
// of a part's record and in the page-setup dialog's presets file.

#include "Mac/MacMFC/Collections/String.h"
#include "Mac/MacMFC/WinTypes.h"

namespace ov {

class CENFReader;
class CENFWriter;

class CPageTemplate {
public:
    // Paper kinds.
    static constexpr int kLetter = 0;
    static constexpr int kA4 = 1;
    static constexpr int kLegal = 2;
    static constexpr int kCustom = 3;
    static constexpr int kNoPaper = 4;
    // Orientations.
    static constexpr int kPortrait = 0;
    static constexpr int kLandscape = 1;
    static constexpr int kNoOrientation = 2;
    static constexpr int kNoSlot = 5;
    // Application setting: page units, 0 inches, else millimetres.
    static constexpr UINT kPageUnitsSetting = 48;

    // Letter (77724 x 100584), margins 4572, no extras, paper kind 4 (none),
    // orientation 2 (unspecified), slot 5, no name.
    CPageTemplate() = default;

    // Row 0 to 23 of the default table: size, margins, paper kind,
    // orientation and name; other rows change nothing.
    void SetDefault(int row);
    // Letter size, margins 4572, no paper kind or orientation, slot 5; the
    // name and the extras stay.
    void ResetToLetter();
    // Stores both; portrait and landscape also take the paper's size (Letter
    // for custom and none), any other orientation keeps the size.
    void SetPaper(int paperKind, int orientation);
    // Width and height from pixels at the resolution; a resolution of 0 or
    // less changes nothing.
    void SetSizeFromPixels(int widthPixels, int heightPixels, int dotsPerInch);
    // The new height (width) with the usable area kept and centred: the top
    // and bottom (left and right) margins take half the difference each.
    void SetHeightKeepingArea(int newHeight);
    void SetWidthKeepingArea(int newWidth);
    // Each margin grows by its extra distance.
    void AddExtraToMargins();
    // Sizes, margins and extras to percent / 100 of their value; the paper
    // becomes custom.
    void Scale(int percent);
    // The name, the paper (or the custom size in the page units of the
    // application setting 48) and the orientation, as the page-setup lists
    // show it.
    CString GetDescription() const;

    // The stored form. In a score file (scoreFile) the file's version gates
    // the form: before 518 16-bit margins and no extras, before 578 the top
    // and bottom extras only. Otherwise margins are 32-bit and the top and
    // bottom extras always there, the side extras from reader version 578.
    void Read(CENFReader& reader, bool scoreFile);
    void Write(CENFWriter& writer) const;
    // The page record of a recognised page: eleven 16-bit values (unused,
    // orientation, unused, resolution, unused, width, height, top, bottom,
    // left and right margin), lengths in pixels at the resolution. A
    // resolution of 0 makes the reader corrupt and changes nothing; false
    // then.
    bool ReadRecognitionPage(CENFReader& reader, int& dotsPerInch);

    // Sizes, margins, extras, paper kind, orientation and name; not the slot.
    bool operator==(const CPageTemplate& other) const;
    bool operator!=(const CPageTemplate& other) const { return !(*this == other); }

    int width = 77724;
    int height = 100584;
    int topMargin = 4572;
    int bottomMargin = 4572;
    int leftMargin = 4572;
    int rightMargin = 4572;
    int extraTop = 0;
    int extraBottom = 0;
    int extraLeft = 0;
    int extraRight = 0;
    int paperKind = kNoPaper;
    int orientation = kNoOrientation;
    CString name;
    int slot = kNoSlot;
};

} // namespace ov
