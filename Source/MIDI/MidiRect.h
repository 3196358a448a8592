#pragma once

// CMidiRect: the item rectangle a graphical MIDI view keeps for one event it
// shows (a note box), in logical units (ticks across, row units down)
// relative to the top-left corner of its owning measure rectangle. A note
// that crosses measure ends is shown as linked pieces, one per measure
// rectangle; a piece's highlight count is above 0 while the note sounds.
// Pixels come from the view's two zoom factors, each edge converted on its
// own and truncated toward zero.
//
// CMidiControllerRect: a point of the controllers lane, which the lane
// draws itself.
//
// The measure rectangle owns its items; the event keeps a plain reference
// per view and clears the rectangle's back reference when it goes first.
// Colours are Windows colour values (0x00BBGGRR). GUI thread.

#include "Mac/MacMFC/Rect.h"
#include "Mac/MacMFC/WinTypes.h"

namespace ov {

class CDC;
class CMidiTrackEvent;

class CMidiRect : public CRect {
public:
    static constexpr COLORREF kDefaultFill = 0x0000FF;
    static constexpr COLORREF kDefaultHighlight = 0x00FF00;
    static constexpr COLORREF kDefaultOutline = 0x0000FF;

    explicit CMidiRect(CMidiTrackEvent* event = nullptr) : m_pEvent(event) {}
    // The neighbouring pieces lose their link to this one.
    virtual ~CMidiRect();
    CMidiRect(const CMidiRect&) = delete;
    CMidiRect& operator=(const CMidiRect&) = delete;

    // The pixel box of the item, the device origin at the measure
    // rectangle's corner: filled in the highlight colour while highlighted
    // or while the event is selected, one pixel short on the right unless a
    // piece follows; outlined (a 2-pixel pen of the outline colour while the
    // event is marked, else the selected pen) except on the edges where the
    // note goes on into a neighbouring piece.
    virtual void Draw(CDC& dc, double h, double v, bool outline) const;

    // None once the event is gone.
    CMidiTrackEvent* GetEvent() const { return m_pEvent; }
    void SetEvent(CMidiTrackEvent* event) { m_pEvent = event; }
    // The box of the measure rectangle that owns the item (a view's
    // CMidiMeasureRect); none while no measure rectangle holds it.
    const CRect* GetOwner() const { return m_pOwner; }
    void SetOwner(const CRect* owner) { m_pOwner = owner; }

    CMidiRect* GetPrevPiece() const { return m_pPrev; }
    CMidiRect* GetNextPiece() const { return m_pNext; }
    // Links the piece behind this one, both ways (none: this one ends the
    // chain); former partners lose their links.
    void SetNextPiece(CMidiRect* next);

    int GetHighlightCount() const { return m_highlight; }
    // One more (on) or one fewer (off) highlight for every piece of the
    // chain, never below 0.
    void ChangeHighlight(bool on);
    // The union of the chain's pieces, each offset by its measure
    // rectangle's corner: absolute logical units.
    CRect GetChainRect() const;
    // The piece offset by its measure rectangle's corner.
    CRect GetAbsoluteRect() const;

    COLORREF m_fillColour = kDefaultFill;
    COLORREF m_highlightColour = kDefaultHighlight;
    COLORREF m_outlineColour = kDefaultOutline;

protected:
    // Highlighted, or the event selected (any piece of a note's chain).
    bool IsHighlighted() const;
    // The event marked (any piece of a note's chain).
    bool IsMarked() const;

private:
    CMidiTrackEvent* m_pEvent;
    const CRect* m_pOwner = nullptr;
    CMidiRect* m_pPrev = nullptr;
    CMidiRect* m_pNext = nullptr;
    int m_highlight = 0;
};

class CMidiControllerRect : public CMidiRect {
public:
    using CMidiRect::CMidiRect;
    // The lane draws its lines itself.
    void Draw(CDC& /*dc*/, double /*h*/, double /*v*/, bool /*outline*/) const override {}
};

// A coordinate of the MIDI views truncated toward zero.
inline int MidiTruncate(double value)
{
    return static_cast<int>(value);
}

// A logical value in pixels: the product truncated toward zero.
inline int MidiToPixels(LONG value, double zoom)
{
    return MidiTruncate(static_cast<double>(value) * zoom);
}

} // namespace ov
