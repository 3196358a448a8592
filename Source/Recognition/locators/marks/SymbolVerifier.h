#pragma once

// CSymbolVerifier: decides whether a leftover object is a dynamics or pedal
// mark. The object is fitted to its ink, measured by six moment features
// (the first six Hu invariants times 1000, truncated) and its black pixel
// count, and every mark class of the page store is asked for a score in a
// fixed order; the lowest score below 80 takes the object (a tie goes to
// the earlier class). A pedal winner must also be confirmed by the pedal
// network. Every fitted rectangle is remembered, so a later object inside
// one on the same staff is refused at once.
//
// The fit reads right and bottom as the last column and row of the object
// (the leftover objects' convention); the features, the shape checks and
// the items take the rectangle one past them, so the glyph's last column
// and row are measured too. The page, staff table, column buffer and page
// store are borrowed. One per classification run; one thread.

#include "Mac/MacMFC/Rect.h"
#include "Recognition/locators/marks/Symbol.h"

#include <array>
#include <cstdint>

namespace ov {

class CLocPage;
class CRlePage;
struct TStaveTable;

class CSymbolVerifier {
public:
    // The score a winner must stay below.
    static constexpr std::int32_t kScoreLimit = 80;
    // The candidate classes: pp, p, mp, fp, mf, f, ff, sf, sfz, then the
    // press mark and the release star.
    static constexpr int kClassCount = 11;

    // Attaches the staff table and the column buffer (`columns` entries,
    // one per page column) to every mark class of the store; `pedals` is
    // the "Pedals" recognition option. Without a store nothing is verified.
    CSymbolVerifier(const CRlePage* page, const TStaveTable* staves, std::int16_t* buffer, int columns,
                    CLocPage* store, bool pedals);
    CSymbolVerifier(const CSymbolVerifier&) = delete;
    CSymbolVerifier& operator=(const CSymbolVerifier&) = delete;

    // Gives every dynamics and pedal class of the store the staff table and
    // the column buffer and records the candidate order.
    void AttachClasses(const TStaveTable* staves, std::int16_t* buffer, int columns);

    // True when a mark class took the object (right and bottom its last
    // column and row) on page-wide staff `staff`; the class then holds the
    // fitted rectangle.
    bool Verify(const CRect& rect, int staff);
    // Whether an item of any candidate class touches the rectangle.
    bool IsClaimed(const CRect& rect) const;
    // Fits the rectangle (right and bottom inclusive) to the ink of staff
    // `staff`; false when it lies too far from the staves, straddles the
    // staff's bottom line, grows past four staff spaces or ends lower than
    // one. A failed fit leaves the rectangle as far as it got.
    bool FitRect(CRect& rect, int staff) const;

    // Measures the rectangle (right and bottom exclusive); a rectangle
    // without ink has every feature 0.
    void ComputeFeatures(const CRect& rect);
    const TSymbolFeatures& GetFeatures() const { return m_features; }
    std::int32_t GetBlackCount() const { return m_nBlack; }
    const CRlePage* GetRlePage() const { return m_pPage; }
    // The rectangles examined so far.
    const CSymbol& GetTried() const { return m_tried; }

private:
    // Asks classes [first, last) about the exclusive rectangle; a class
    // wins with a score of 0 or more below the best so far.
    void AskClasses(int first, int last, const CRect& outer, int staff, int& winner, int& best) const;
    // The lone p's neighbour on its left: true when pp, mp or fp took the
    // rectangle grown leftward by the p's width.
    bool TakeExtendedP(const CRect& fitted, int staff);
    // The pedal network's answer on the square around the mark.
    bool ConfirmPedal(const CRect& outer, int winner) const;
    bool InsideTried(const CRect& rect, int staff) const;
    int StaffSpace(int staff) const;

    const CRlePage* m_pPage = nullptr;
    CSymbol m_tried;
    const TStaveTable* m_pStaves = nullptr;
    std::int16_t* m_pColumns = nullptr;
    int m_nColumns = 0;
    std::array<CSymbol*, kClassCount> m_classes{};
    TSymbolFeatures m_features{};
    std::int32_t m_nBlack = 0;
    std::int32_t m_scoreLimit = kScoreLimit;
    CLocPage* m_pStore = nullptr;
    bool m_bPedals = false;
};

} // namespace ov
