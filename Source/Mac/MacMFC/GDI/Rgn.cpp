/*
 * Implements regions as a rectangle list with a single bounding rectangle as the fallback while
 * the list is empty. Combining and clipping work on whichever form is in use, and ToQRegion merges
 * it into the area that Qt clips to.
 */
#include "Mac/MacMFC/GDI/Rgn.h"

namespace ov {

IMPLEMENT_DYNAMIC(CRgn, CGdiObject)

BOOL CRgn::CreateRectRgn(int left, int top, int right, int bottom)
{
    m_bounds = CRect(left, top, right, bottom);
    m_bounds.NormalizeRect();
    m_rects.clear();
    SetCreated();
    return TRUE;
}

int CRgn::CombineRgn(const CRgn* first, const CRgn* second, int mode)
{
    if (!first || !second || mode != RGN_OR)
        return RGN_ERROR;
    // Built apart from m_rects, so this region may itself be one of the two sources.
    std::vector<CRect> combined;
    for (const CRgn* part : {first, second}) {
        if (part->m_rects.empty())
            combined.push_back(part->m_bounds);
        else
            combined.insert(combined.end(), part->m_rects.begin(), part->m_rects.end());
    }
    m_rects = std::move(combined);
    // The type comes from the merged area, not the list's length: two equal rectangles give
    // SIMPLEREGION although the list holds two.
    switch (ToQRegion().rectCount()) {
    case 0:
        return NULLREGION;
    case 1:
        return SIMPLEREGION;
    default:
        return COMPLEXREGION;
    }
}

int CRgn::CopyRgn(const CRgn* source)
{
    // Only the flag changes here; the rectangles stay.
    if (!source) {
        m_null = true;
        return NULLREGION;
    }
    if (source != this) {
        m_bounds = source->m_bounds;
        m_rects = source->m_rects;
    }
    return m_rects.empty() ? SIMPLEREGION : COMPLEXREGION;
}

int CRgn::GetRgnBox(LPRECT rect) const
{
    if (!rect)
        return RGN_ERROR;
    if (m_rects.empty()) {
        *rect = m_bounds;
        return m_null ? NULLREGION : SIMPLEREGION;
    }
    CRect box;
    for (const CRect& part : m_rects)
        box.UnionRect(box, part);
    *rect = box;
    return m_null ? NULLREGION : COMPLEXREGION;
}

void CRgn::IntersectWithRect(const RECT& rect)
{
    if (m_rects.empty()) {
        m_bounds.IntersectRect(m_bounds, rect);
    } else {
        for (CRect& part : m_rects)
            part.IntersectRect(part, rect);
    }
    // Cleared even when nothing is left, so that an empty intersection is not taken for a region
    // that clips nothing.
    m_null = false;
}

QRegion CRgn::ToQRegion() const
{
    if (m_rects.empty())
        return QRegion(m_bounds.ToQRect());
    QRegion region;
    for (const CRect& part : m_rects)
        region += part.ToQRect();
    return region;
}

} // namespace ov
