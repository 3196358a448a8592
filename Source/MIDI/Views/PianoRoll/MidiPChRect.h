#pragma once

// CMidiPChRect: the marker of a program change in the piano roll, a
// triangle pointing down with its apex at (left, bottom) and a top edge as
// wide as the triangle is high in pixels (one pixel narrower for an odd
// height); right is not used. GUI thread.

#include "MIDI/MidiRect.h"

namespace ov {

class CMidiPChRect : public CMidiRect {
public:
    using CMidiRect::CMidiRect;

    // The triangle in the fill colour (highlight colour while highlighted
    // or selected), outlined with a 2-pixel pen while marked.
    void Draw(CDC& dc, double h, double v, bool outline) const override;
    // The triangle's bounding box in pixels of the data area.
    CRect GetScreenRect(double h, double v) const;
    // Whether the point (pixels of the data area) lies in the triangle:
    // not above its top edge, not outside its slanted sides.
    bool HitTest(int x, int y, double h, double v) const;

private:
    // The apex's x and the half width of the top edge, in pixels relative
    // to the measure rectangle.
    int CentreX(double h) const { return MidiToPixels(left, h); }
    int HalfWidth(double v) const { return MidiToPixels(bottom - top, v) / 2; }
    // The owner's corner in pixels.
    CPoint OwnerOrigin(double h, double v) const;
};

} // namespace ov
