#pragma once

// CArcheInfo: one arc found on a page: a slur or tie traced from a long
// thin run (its seed), or a hairpin with its two lines. The ends are where
// the stroke leaves the run on each side; the box spans the ends and the
// stroke's bulge. The arc locator's arc array owns these records.

#include "Mac/MacMFC/Object.h"
#include "Mac/MacMFC/Point.h"
#include "Mac/MacMFC/Rect.h"

#include <cstdint>

namespace ov {

class CLocPage;
class CLocStaveParams;
class CRlePage;
class CScoreBuilder;

// Palette command ids of the kinds of arc.
constexpr int kArcTie = 16414;
constexpr int kArcSlur = 16436;
constexpr int kArcCrescendo = 16504;
constexpr int kArcDecrescendo = 16505;

// Sides of an arc.
constexpr int kArcOver = 0;  // opening downward
constexpr int kArcUnder = 1; // opening upward

// A straight line of a hairpin: its apex end, its far end, its length.
struct TArcheLine {
    CPoint first;
    CPoint second;
    double length = 0.0;
};

// The y at column x on the straight line through P and Q, measured from Q:
// Q.y + (P.y - Q.y) / (P.x - Q.x) * (x - Q.x) in doubles, truncated; Q.y
// when the line is vertical.
int LineYAt(const CPoint& P, const CPoint& Q, int x);

class CArcheInfo : public CObject {
public:
    // Not exported, net mark 0; the tracer fills the rest.
    CArcheInfo(const CRlePage* page, CLocPage* store);
    CArcheInfo(const CArcheInfo& other);
    ~CArcheInfo() override;

    // Every field of the other record.
    void Assign(const CArcheInfo& other);
    // The box from the ends and the rect: over an over-arc from the rect's
    // top to the lower end, under an under-arc from the higher end to the
    // rect's bottom.
    void UpdateBox();
    // The y at column x on the first (second) line, measured from its
    // second point.
    int FirstLineY(int x) const;
    int SecondLineY(int x) const;

    // True to reject the traced shape: a long flat line, ends that do not
    // bend away from the rect, a guitar diagram, or ink filling the sides.
    bool FailsShapeTest(const CLocStaveParams& params) const;
    // The black share of the regions between the ends and the rect, mean
    // of both; over 0.9 is a filled shape.
    double SideInkShare(const CLocStaveParams& params) const;
    // The hairpin's place against the staves (ArcheInfoHairpin.cpp): true
    // to reject a wedge within a tenth of a staff space of a staff's
    // lines; else the staff becomes the nearer of the two around it (the
    // lower on a tie). `current` is the pass's staff, `count` the page's.
    bool CheckHairpinPlace(const CLocStaveParams& params, int current, int count);
    // Whether the wedge's inside is empty (no long black or broken
    // stretches between its lines) and its lines meet near the apex.
    bool IsCrescendoInterior(const CLocStaveParams& params) const;
    bool IsDecrescendoInterior(const CLocStaveParams& params) const;
    bool IsHairpin() const { return kind == kArcCrescendo || kind == kArcDecrescendo; }
    bool IsSlurOrTie() const { return kind == kArcTie || kind == kArcSlur; }
    // At the arc's staff: a hairpin (exported whatever the builder says),
    // or a tie or slur (slurs only when allowed; the kind becomes what was
    // made). Nothing when the builder refuses the staff.
    void Export(CScoreBuilder& builder, int cursor, bool slursAllowed);

    const CRlePage* page = nullptr;
    // The stroke's rectangle around its seed run.
    CRect rect;
    // Page-wide staff index.
    std::int32_t staff = 0;
    std::int32_t kind = 0;
    TArcheLine firstLine;
    TArcheLine secondLine;
    // Non-zero once the export made a score object of it.
    std::int32_t exported = 0;
    CPoint leftEnd;
    CPoint rightEnd;
    CRect box;
    std::int32_t side = kArcOver;
    CLocPage* store = nullptr;
    // 1 for an arc the short-tie search made.
    std::int32_t netMark = 0;

private:
    CArcheInfo& operator=(const CArcheInfo&) = default;
    // The interior walk from the open end toward the apex.
    bool IsWedgeInterior(const CLocStaveParams& params, bool crescendo) const;
};

} // namespace ov
