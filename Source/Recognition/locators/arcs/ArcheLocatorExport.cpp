// The arc locator's export and its tuplet queries. The arcs go first as
// ties only (the builder ties what joins two heads of one pitch), then the
// rest as slurs, hairpins being made in the first pass; then the tuplets
// by origin and the endings. The builder is in its recognition-export
// state while the arcs and tuplets are made; nothing process-wide is
// touched, so workers exporting at once do not meet.

#include "Recognition/locators/arcs/ArcheLocator.h"

#include "Recognition/RecognitionGeometry.h"
#include "Recognition/builder/ScoreBuilder.h"
#include "Recognition/locators/LocPage.h"

#include <cstdint>

namespace ov {

namespace {

// Hands the arcs, tuplets and endings found on a page to the score builder, and answers lookups of
// arcs and tuplets by position. ExportAll filters the arcs against tuplets, fermatas and doubled
// hairpins, and CArcheInfo::Export marks an arc as exported once it is handed over; the second
// pass relies on that mark and on the kinds the first pass left behind. The tuplet lookups share
// IsTupletUsable with the export, so both agree on which tuplets count. The lists hold raw
// pointers, so a removal deletes the element and shifts the indexes after it.
std::int64_t ExportRectArea(const CRect& r)
{
    return r.right - r.left <= 0 || r.bottom - r.top <= 0 ? 0 : std::int64_t(r.right - r.left) * (r.bottom - r.top);
}

bool Meets(const CRect& a, const CRect& b)
{
    CRect shared;
    return shared.IntersectRect(a, b) != 0;
}

bool OverlapsHorizontally(const CRect& a, const CRect& b)
{
    // Right edges are exclusive, so boxes that only touch do not overlap: columns 0 to 10 and 10
    // to 20 give false.
    return a.left < b.right && b.left < a.right;
}

} // namespace

// An early return leaves exported as it was, so ExportAll can offer the arc again in its second
// pass. A hairpin is added whatever slursAllowed says.
void CArcheInfo::Export(CScoreBuilder& builder, int cursor, bool slursAllowed)
{
    if (!builder.SetCursorToStave(cursor, staff))
        return;
    if (IsHairpin()) {
        builder.AddHairpin(cursor, rect, kind == kArcCrescendo);
        exported = 1;
        return;
    }
    if (!IsSlurOrTie())
        return;
    SBuilderArc arc;
    arc.left = leftEnd;
    arc.right = rightEnd;
    arc.box = box;
    arc.opensUpward = side == kArcUnder;
    // The builder may settle on a kind other than the one passed in; the arc takes it over only on
    // success, and the tie search in ExportAll depends on it.
    int made = kind;
    if (builder.AddSlurOrTie(cursor, arc, slursAllowed, &made)) {
        exported = 1;
        kind = made;
    }
}

// The other hairpin must be of the same kind and no smaller, and the shared area must be at least
// half of each. With areas 100 and 150, a shared 80 makes the smaller one a duplicate (160 reaches
// both), while a shared 70 does not (140 is below 150).
bool CArcheLocator::IsHairpinDuplicate(int i) const
{
    if (i < 0 || i >= m_arcs.GetSize() || !m_arcs[i]->IsHairpin())
        return false;
    const CArcheInfo& arc = *m_arcs[i];
    const std::int64_t area = ExportRectArea(arc.rect);
    for (int j = 0; j < m_arcs.GetSize(); ++j) {
        const CArcheInfo& other = *m_arcs[j];
        if (j == i || other.kind != arc.kind)
            continue;
        CRect shared;
        if (!shared.IntersectRect(arc.rect, other.rect))
            continue;
        const std::int64_t twice = 2 * ExportRectArea(shared);
        const std::int64_t otherArea = ExportRectArea(other.rect);
        if (twice >= area && twice >= otherArea && otherArea >= area)
            return true;
    }
    return false;
}

bool CArcheLocator::IsNearTuplet(const CRect& rect) const
{
    for (int t = 0; t < m_tuplets.GetSize(); ++t) {
        if (m_tuplets[t] != nullptr && m_tuplets[t]->IsNear(rect))
            return true;
    }
    return false;
}

bool CArcheLocator::IsTupletDuplicate(int i) const
{
    if (i < 0 || i >= m_tuplets.GetSize() || m_tuplets[i] == nullptr)
        return false;
    const CTuplet& p = *m_tuplets[i];
    for (int j = 0; j < m_tuplets.GetSize(); ++j) {
        const CTuplet* r = m_tuplets[j];
        if (j == i || r == nullptr || r->staff != p.staff || r->side != p.side)
            continue;
        // Among tuplets of one origin only an earlier one counts, so the first of a group is not
        // dropped for a later one.
        if (r->origin == p.origin && j > i)
            continue;
        // Across origins a beam tuplet does not yield to an arc tuplet, and a bracket tuplet
        // yields only to another bracket. An arc tuplet has no such protection.
        if (p.origin == kTupletFromBeam && r->origin == kTupletFromArc)
            continue;
        if (p.origin == kTupletFromBracket && r->origin != kTupletFromBracket)
            continue;
        // The printed numbers decide when both tuplets have one; otherwise the whole rects are
        // compared.
        const bool numbers = ExportRectArea(p.numberRect) > 0 && ExportRectArea(r->numberRect) > 0;
        if (numbers ? Meets(p.numberRect, r->numberRect) : Meets(p.rect, r->rect))
            return true;
    }
    return false;
}

bool CArcheLocator::IsTupletUsable(int i) const
{
    if (i < 0 || i >= m_tuplets.GetSize() || m_tuplets[i] == nullptr)
        return false;
    const CTuplet& t = *m_tuplets[i];
    if (!t.IsComplete() || t.origin == kTupletUnconfirmed)
        return false;
    // An 8 may belong to an octave sign instead of a tuplet, so it is checked against the ottavas.
    // Without a store this test and the pedal test are passed over.
    if (t.number == 8 && m_pStore != nullptr && m_pStore->OverlapsOttava(t.numberRect))
        return false;
    if (IsTupletDuplicate(i))
        return false;
    return m_pStore == nullptr || !m_pStore->OverlapsLongPedal(t.GetRect());
}

CArcheInfo* CArcheLocator::FindArcAt(const CRect& rect) const
{
    for (int i = 0; i < m_arcs.GetSize(); ++i) {
        if (RectsShareAPixel(m_arcs[i]->box, rect))
            return m_arcs[i];
    }
    return nullptr;
}

CArcheInfo* CArcheLocator::FindArcEndIn(const CRect& rect, int margin) const
{
    const auto inside = [&rect, margin](const CPoint& point) {
        return rect.left - margin <= point.x && point.x < rect.right + margin && rect.top - margin <= point.y
               && point.y < rect.bottom + margin;
    };
    for (int i = 0; i < m_arcs.GetSize(); ++i) {
        const CArcheInfo& arc = *m_arcs[i];
        // The arc must be more than twice as wide as the rect, so a small mark inside the rect is
        // not taken for an arc ending there: for a rect 12 wide, 24 fails and 25 passes.
        if (arc.IsSlurOrTie() && (inside(arc.leftEnd) || inside(arc.rightEnd))
            && arc.box.Width() > 2 * rect.Width())
            return m_arcs[i];
    }
    return nullptr;
}

void CArcheLocator::RemoveSlurAt(const CRect& rect)
{
    for (int i = 0; i < m_arcs.GetSize(); ++i) {
        if (m_arcs[i]->kind == kArcSlur && RectsShareAPixel(m_arcs[i]->box, rect)) {
            // Only the first slur that meets the rect goes, and the loop ends here because
            // RemoveAt shifts the later indexes. Ties and hairpins are passed over.
            delete m_arcs[i];
            m_arcs.RemoveAt(i);
            return;
        }
    }
}

CTuplet* CArcheLocator::FindTupletNumberAt(const CRect& rect) const
{
    for (int i = 0; i < m_tuplets.GetSize(); ++i) {
        if (IsTupletUsable(i) && m_tuplets[i]->NumberCovers(rect))
            return m_tuplets[i];
    }
    return nullptr;
}

void CArcheLocator::DropBeamTupletAt(const CRect& rect)
{
    for (int i = 0; i < m_tuplets.GetSize(); ++i) {
        if (IsTupletUsable(i) && m_tuplets[i]->NumberCovers(rect) && m_tuplets[i]->origin == kTupletFromBeam) {
            delete m_tuplets[i];
            m_tuplets.RemoveAt(i);
            return;
        }
    }
}

void CArcheLocator::ExportAll(CScoreBuilder& builder, int cursor)
{
    // The earlier state is kept and put back before the endings, so a caller already in
    // recognition export stays in it.
    const bool wasExporting = builder.IsRecognitionExport();
    builder.SetRecognitionExport(true);
    const auto skipped = [&](int i) {
        const CArcheInfo& arc = *m_arcs[i];
        const CPoint topLeft(arc.box.left, arc.box.top);
        const CPoint bottomRight(arc.box.right, arc.box.bottom);
        return IsNearTuplet(arc.box) || (m_pStore != nullptr && m_pStore->IsFermataArc(topLeft, bottomRight))
            || IsHairpinDuplicate(i);
    };
    const int count = m_arcs.GetSize();
    for (int i = 0; i < count; ++i) {
        if (!skipped(i))
            m_arcs[i]->Export(builder, cursor, false);
    }
    for (int i = 0; i < count; ++i) {
        CArcheInfo& arc = *m_arcs[i];
        if (arc.exported != 0)
            continue;
        if (m_pStore != nullptr && m_pStore->OverlapsLongPedal(arc.box))
            continue;
        // An arc between a tie above and a tie below it is no slur.
        bool tieAbove = false;
        bool tieBelow = false;
        for (int j = 0; j < count; ++j) {
            const CArcheInfo& tie = *m_arcs[j];
            if (j == i || tie.kind != kArcTie || tie.staff != arc.staff || !OverlapsHorizontally(tie.box, arc.box))
                continue;
            // Rows grow downward, so a smaller top lies higher. One tie can set both flags when it
            // reaches beyond the arc at top and bottom.
            tieAbove = tieAbove || tie.rect.top < arc.rect.top;
            tieBelow = tieBelow || tie.rect.bottom > arc.rect.bottom;
        }
        if (!skipped(i))
            arc.Export(builder, cursor, !(tieAbove && tieBelow));
    }
    // The same order of precedence as in IsTupletDuplicate.
    for (const int origin : {kTupletFromBracket, kTupletFromBeam, kTupletFromArc}) {
        for (int t = 0; t < m_tuplets.GetSize(); ++t) {
            if (m_tuplets[t]->origin == origin && IsTupletUsable(t))
                m_tuplets[t]->Export(builder, cursor);
        }
    }
    builder.SetRecognitionExport(wasExporting);

    for (int e = 0; e < m_endings.GetSize(); ++e) {
        const CEnding& ending = *m_endings[e];
        if (!builder.SetCursorToStave(cursor, ending.staff))
            continue;
        // The lookup gets a copy, so the ending's own rect reaches AddEnding unchanged.
        CRect guitar = ending.rect;
        if (m_pStore != nullptr && m_pStore->FindGuitarDiagramAt(guitar))
            continue;
        // A first or second ending prints its number under its left hook;
        // a bracket with nothing to read there is another sign's (the
        // bracket over the notes of an early-music ligature).
        if (ending.numberSought != 0 && ending.numberBits == 0)
            continue;
        builder.AddEnding(cursor, ending.rect, ending.leftHook != 0, ending.rightHook != 0, ending.numberBits);
    }
}

} // namespace ov
