#pragma once

// The rest and note-store suites' fermata and dot searches: answers per box
// from tables instead of the page. A fermata answer belongs to the box it
// is asked for; a dot is found in a window holding its left column and
// meeting its rows, the leftmost first, and the search goes on from its
// right edge; the dot network refuses the listed boxes; the loose dots are
// what the grown-dot search finds in a box they meet. Every question is
// logged; a suite may look at the page at each window.

#include "Mac/MacMFC/Rect.h"
#include "Recognition/LocExc.h"
#include "Recognition/locators/rests/RestMarkSearch.h"

#include <algorithm>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace ov::test {

class CStandInRestMarks : public CRestMarkSearch {
public:
    struct SFermata {
        CRect box;
        int bits = 0;
        CRect above;
        CRect below;
        bool throws = false;
    };

    using CRestMarkSearch::CRestMarkSearch;

    int FindFermata(const CRect& box, int space, int topLine, int bottomLine, const CLocStaveParams&, CRect& above,
                    CRect& below) const override
    {
        std::ostringstream line;
        line << "Fermata [" << box.left << ' ' << box.top << ' ' << box.right << ' ' << box.bottom << "] " << space
             << ' ' << topLine << ' ' << bottomLine;
        m_log.push_back(line.str());
        for (const SFermata& f : m_fermatas) {
            if (f.box != box)
                continue;
            if (f.throws)
                throw CLocExc_BadStaveParams();
            above = f.above;
            below = f.below;
            return f.bits;
        }
        return 0;
    }

    int FindObjectInWindow(const TRect16& window, int minimum, int maximum, const CLocStaveParams&,
                           TRect16& box) const override
    {
        std::ostringstream line;
        line << "Window [" << window.left << ' ' << window.top << ' ' << window.right << ' ' << window.bottom << "] "
             << minimum << ' ' << maximum;
        m_log.push_back(line.str());
        if (m_onWindow)
            m_onWindow();
        const CRect* best = nullptr;
        for (const CRect& dot : m_dots) {
            if (dot.left >= window.left && dot.left < window.right && dot.bottom > window.top
                && dot.top < window.bottom && (best == nullptr || dot.left < best->left))
                best = &dot;
        }
        if (best == nullptr)
            return 0;
        if (m_throwAtDot != nullptr && *best == *m_throwAtDot)
            throw CLocExc_BadStaveParams();
        box = {std::int16_t(best->left), std::int16_t(best->top), std::int16_t(best->right),
               std::int16_t(best->bottom)};
        return best->right;
    }

    bool IsDotAt(const TRect16& box, int) const override
    {
        const CRect rect(box.left, box.top, box.right, box.bottom);
        return std::find(m_refused.begin(), m_refused.end(), rect) == m_refused.end();
    }

    CRect FindDotInBox(const CRect& box, const CLocStaveParams&) const override
    {
        std::ostringstream line;
        line << "DotInBox [" << box.left << ' ' << box.top << ' ' << box.right << ' ' << box.bottom << ']';
        m_log.push_back(line.str());
        for (const CRect& dot : m_looseDots) {
            CRect common;
            if (common.IntersectRect(dot, box))
                return dot;
        }
        return CRect();
    }

    std::vector<SFermata> m_fermatas;
    std::vector<CRect> m_dots;
    std::vector<CRect> m_refused;
    std::vector<CRect> m_looseDots;
    const CRect* m_throwAtDot = nullptr;
    // Runs at every window asked for (a suite looks at the page then).
    std::function<void()> m_onWindow;
    mutable std::vector<std::string> m_log;
};

} // namespace ov::test
