#pragma once

// CRestMarkSearch: the searches the rest locator and the note store make
// around a rest or a stemless chord at export: a fermata above or below it
// and the augmentation dots right of it, over the page recogniser of the
// page store. The searches are virtual so that a suite can answer them per
// box; the page store holds one (its own unless a suite set another).
//
// One worker's page store uses it; geometry in page pixels.

#include "Recognition/ShortRect.h"

namespace ov {

class CLocPage;
class CLocStaveParams;
class CRect;

// The fermata search's answer bits.
constexpr int kRestFermataAbove = 4;
constexpr int kRestFermataBelow = 8;
// Dots counted right of a rest or chord, at most.
constexpr int kMaxRestDots = 3;

class CRestMarkSearch {
public:
    // The page store whose recogniser (page, networks) is searched.
    explicit CRestMarkSearch(CLocPage* page)
        : m_pPage(page)
    {
    }
    virtual ~CRestMarkSearch() = default;
    CRestMarkSearch(const CRestMarkSearch&) = delete;
    CRestMarkSearch& operator=(const CRestMarkSearch&) = delete;

    // The fermata windows above the higher of the box's top and the top
    // line and below the lower of its bottom and the bottom line, sized by
    // the space and the box's width: kRestFermataAbove and / or
    // kRestFermataBelow with the boxes found. 0 without a recogniser.
    virtual int FindFermata(const CRect& box, int space, int topLine, int bottomLine, const CLocStaveParams& params,
                            CRect& above, CRect& below) const;
    // The next object of the window whose size lies in [minimum, maximum]:
    // the column to go on searching from, with its box; 0 when none.
    virtual int FindObjectInWindow(const TRect16& window, int minimum, int maximum, const CLocStaveParams& params,
                                   TRect16& box) const;
    // Whether the dot network takes the square of the side centred on the
    // box for a dot.
    virtual bool IsDotAt(const TRect16& box, int side) const;
    // A dot grown from the ink of the box; an empty rectangle for none.
    virtual CRect FindDotInBox(const CRect& box, const CLocStaveParams& params) const;

    // The dots right of a rest or chord whose right edge is `right` and
    // rows top .. bottom: windows from right + 0.3 s over 0.9 s columns,
    // each next one from the column the last dot left over 1.2 s, objects
    // between 0.2 s and 0.7 s accepted by the dot network with the staff's
    // height; at most kMaxRestDots. Their union goes to `dots`.
    int CountDots(int right, int top, int bottom, int space, const CLocStaveParams& params, CRect& dots) const;

protected:
    CLocPage* m_pPage;
};

} // namespace ov
