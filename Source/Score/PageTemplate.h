#pragma once

// CPageTemplate: one page format: paper size, margins and extra distances
// (layout units, 1/360 mm), paper kind, orientation, name and the fixed slot
// it was stored into. Stored in the page-template block of a part's record.

#include "Mac/MacMFC/String.h"
#include "Mac/MacMFC/WinTypes.h"

namespace ov {

class CENFReader;
class CENFWriter;

class CPageTemplate {
public:
    static constexpr int kNoSlot = 5;

    // Letter (77724 x 100584), margins 4572, no extras, paper kind 4 (none),
    // orientation 2 (unspecified), slot 5, no name.
    CPageTemplate() = default;

    // Row 0 to 23 of the default table: size, margins, paper kind,
    // orientation and name; other rows change nothing.
    void SetDefault(int row);

    // The stored form. The reader takes the form of the file's version:
    // before 518 16-bit margins and no extras, before 578 the top and bottom
    // extras only.
    void Read(CENFReader& reader);
    void Write(CENFWriter& writer) const;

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
    int paperKind = 4;
    int orientation = 2;
    CString name;
    int slot = kNoSlot;
};

} // namespace ov
