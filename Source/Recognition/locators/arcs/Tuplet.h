#pragma once

// CTuplet: a tuplet mark found by the arc pass: a straight bracket whose
// halves lie left and right of its number, a curved mark, or a bare number
// over a beamed group. The arc locator's tuplet array owns these records
// and deletes them through this base. The page image and page store are
// not owned.

#include "Mac/MacMFC/Object.h"
#include "Mac/MacMFC/Rect.h"

#include <cstdint>

namespace ov {

class CArcheLocator;
class CLocPage;
class CLocStaveParams;
class CRlePage;
class CScoreBuilder;

// Where a tuplet came from.
constexpr int kTupletFromArc = 0;
constexpr int kTupletFromBracket = 1;
constexpr int kTupletFromBeam = 2;
constexpr int kTupletUnconfirmed = 3;

class CTuplet : public CObject {
public:
    // Empty rectangles, side, staff and locator 0, number 3, unconfirmed.
    explicit CTuplet(const CRlePage* page = nullptr, CLocPage* store = nullptr);
    CTuplet(const CTuplet& other);
    ~CTuplet() override;
    // Every field but the page image; a number below 2 becomes 3.
    CTuplet& operator=(const CTuplet& other);

    const CRect& GetRect() const { return rect; }
    // Both halves present.
    bool IsComplete() const;
    // Touching counts.
    bool Intersects(const CRect& r) const;
    // Complete, and r within 10 pixels of the rectangle on every side.
    bool IsNear(const CRect& r) const;
    // The number rectangle covers at least 650 per mille of r.
    bool NumberCovers(const CRect& r) const;
    void SetSide(int value) { side = value; }
    // Clamped to the page store's staff stores.
    void SetStaff(int n);
    void SetLocator(CArcheLocator* owner) { locator = owner; }
    // The half and the rectangle around both halves.
    void SetLeftPart(const CRect& part);
    void SetRightPart(const CRect& part);
    // Where the number between the halves is read: w wide beside a single
    // half, as high as the rectangle on each side of the bracket line.
    CRect GetNumberArea(int w) const;
    // Takes the other half (the missing one, on the same side, close
    // beside this half) when a number is read between the two: true with
    // the number and where it was read. A failed join leaves this tuplet as
    // it was.
    bool TryJoin(const CTuplet& other, const CLocStaveParams& params, int& numberRead, CRect& numberArea);
    // Looks for the missing half along the rows of the one present: the
    // first line beside it with a number read between them becomes that
    // half. True.
    bool Complete(CArcheLocator& owner, const CLocStaveParams& params);
    // At the tuplet's staff, the rectangle moved half a staff height
    // toward the notes; nothing for an 8 on an octave line or a staff the
    // builder refuses.
    void Export(CScoreBuilder& builder, int cursor) const;

    const CRlePage* page = nullptr;
    // +1 hooks up (the mark below its notes), -1 hooks down.
    std::int32_t side = 0;
    std::int32_t staff = 0;
    CRect rect;
    CRect leftPart;
    CRect rightPart;
    CArcheLocator* locator = nullptr;
    CLocPage* store = nullptr;
    std::int32_t number = 3;
    CRect numberRect;
    std::int32_t origin = kTupletUnconfirmed;
};

} // namespace ov
