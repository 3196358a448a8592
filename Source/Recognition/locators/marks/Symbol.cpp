/*
 * Keeps the list of accepted rectangles for one mark and supplies the staff and distance helpers
 * that shape checks build on. Scores come from overrides of CheckShape, which read the features
 * last measured by the verifier, so those must belong to the rectangle being scored.
 */
#include "Recognition/locators/marks/Symbol.h"

#include "Mac/MacMFC/Rect.h"
#include "Recognition/RecognitionGeometry.h"
#include "Recognition/staves/StaveTable.h"
#include "Recognition/locators/StaffStep.h"
#include "Recognition/locators/marks/SymbolVerifier.h"

#include <cmath>

namespace ov {

// The base class matches nothing, so a plain CSymbol can serve as a mere list of rectangles.
int CSymbol::CheckShape(const CRect& /*rect*/, int /*staff*/, const CSymbolVerifier& /*verifier*/) const
{
    return -1;
}

void CSymbol::AddSymbol(int staff, const CRect& rect)
{
    const CBox box = RectToBox(rect);
    const std::int64_t area = std::int64_t(box.width) * box.height;
    for (int i = 0; i < GetCount(); ++i) {
        // The share is of the new rectangle's area, so a small item inside a large new one does
        // not keep it out. An empty rectangle is always appended.
        const std::int64_t shared = RectOverlapArea(RectToBox(GetAt(i)->rect), box);
        if (area > 0 && shared * 1000 >= area * kCoveredPerMille)
            return;
    }
    AddItem(staff, rect, 0);
}

int CSymbol::FindIntersecting(CRect& rect) const
{
    for (int i = 0; i < GetCount(); ++i) {
        const CRect& item = GetAt(i)->rect;
        if (RectsTouch(item, rect)) {
            rect = item;
            return i;
        }
    }
    return -1;
}

int CSymbol::StaffSpace(int staff) const
{
    if (m_pStaves == nullptr || staff < 0 || staff >= m_pStaves->count || staff >= kMaxStaves)
        return 0;
    return m_pStaves->staves[std::size_t(staff)].spacing;
}

bool CSymbol::StaffTopLineAt(int staff, int x, int& y) const
{
    // A spacing of 0 also stands for a missing staff; y is then left untouched.
    if (StaffSpace(staff) <= 0)
        return false;
    TStaffCrossSection section;
    section.x = x;
    GetStaffGeometryLinesAt(section, m_pStaves->staves[std::size_t(staff)]);
    y = section.TopLine();
    return true;
}

double CSymbol::FeatureDistance(const CSymbolVerifier& verifier, const TSymbolFeatures& reference)
{
    const TSymbolFeatures& features = verifier.GetFeatures();
    double sum = 0.0;
    // Differences of 3 and 4 in two features, the rest equal, give 5.
    for (std::size_t i = 0; i < features.size(); ++i) {
        const double d = double(features[i]) - double(reference[i]);
        sum += d * d;
    }
    return std::sqrt(sum);
}

} // namespace ov
