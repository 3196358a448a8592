/*
 * Takes a leftover object through fitting, measuring and scoring, and hands it to the mark class
 * that matches best. Verify drives the steps; the classes read the measurements back from the
 * verifier through CheckShape, so m_features must describe the rectangle being asked about. Two
 * lists stop repeated work: m_tried holds rectangles already examined, and the classes' own items
 * mark areas already taken. Tried rectangles have inclusive edges, items exclusive ones, with
 * Outer converting between them.
 */
#include "Recognition/locators/marks/SymbolVerifier.h"

#include "Recognition/staves/StaveTable.h"
#include "Recognition/classification/ShapeMoments.h"
#include "Recognition/locators/LocPage.h"
#include "Recognition/networks/Tarvix.h"

#include <algorithm>

namespace ov {

namespace symbol_verifier {

// The candidate order's indices the verifier treats apart.
constexpr int kPP = 0;
constexpr int kP = 1;
constexpr int kMP = 2;
constexpr int kFP = 3;
constexpr int kPed = 9;
constexpr int kStar = 10;

// The pedal network's classes of the press mark and the release star.
constexpr int kPedNetworkClass = 158;
constexpr int kStarNetworkClass = 159;

// The rectangle one past its last column and row.
CRect Outer(const CRect& rect)
{
    return CRect(rect.left, rect.top, rect.right + 1, rect.bottom + 1);
}

} // namespace symbol_verifier

CSymbolVerifier::CSymbolVerifier(const CRlePage* page, const TStaveTable* staves, std::int16_t* buffer, int columns,
                                 CLocPage* store, bool pedals)
    : m_pPage(page)
    , m_tried(store, 0)
    , m_pStore(store)
    , m_bPedals(pedals)
{
    AttachClasses(staves, buffer, columns);
}

void CSymbolVerifier::AttachClasses(const TStaveTable* staves, std::int16_t* buffer, int columns)
{
    m_pStaves = staves;
    m_pColumns = buffer;
    m_nColumns = columns;
    m_scoreLimit = kScoreLimit;
    if (m_pStore == nullptr)
        return;
    CLocPage& s = *m_pStore;
    // The order must match the index constants above, since Verify picks classes by position; it
    // also settles ties.
    m_classes = {&s.m_dynPP, &s.m_dynP,  &s.m_dynMP, &s.m_dynFP,     &s.m_dynMF,     &s.m_dynF,
                 &s.m_dynFF, &s.m_dynSF, &s.m_dynSFZ, &s.m_pedalPed, &s.m_pedalStar};
    for (CSymbol* symbol : m_classes)
        symbol->Attach(staves, buffer, columns);
    // These four get the same buffers but are not candidates: Verify neither scores them nor looks
    // for their items.
    for (CSymbol* symbol : std::initializer_list<CSymbol*>{&s.m_dynPPP, &s.m_dynPPPP, &s.m_dynFFF, &s.m_dynFFFF})
        symbol->Attach(staves, buffer, columns);
}

int CSymbolVerifier::StaffSpace(int staff) const
{
    if (m_pStaves == nullptr || staff < 0 || staff >= std::min(m_pStaves->count, kMaxStaves))
        return 0;
    return m_pStaves->staves[std::size_t(staff)].spacing;
}

bool CSymbolVerifier::InsideTried(const CRect& rect, int staff) const
{
    for (int i = 0; i < m_tried.GetCount(); ++i) {
        const TLocMgrData* item = m_tried.GetAt(i);
        const CRect& t = item->rect;
        // Full containment on the same staff is required; a rectangle that only overlaps a tried
        // one is examined again.
        if (item->staff == staff && rect.left >= t.left && rect.right <= t.right && rect.top >= t.top
            && rect.bottom <= t.bottom)
            return true;
    }
    return false;
}

bool CSymbolVerifier::IsClaimed(const CRect& rect) const
{
    for (const CSymbol* symbol : m_classes) {
        // FindIntersecting overwrites its argument with the item it finds, hence the copy.
        CRect copy = rect;
        if (symbol != nullptr && symbol->FindIntersecting(copy) >= 0)
            return true;
    }
    return false;
}

void CSymbolVerifier::AskClasses(int first, int last, const CRect& outer, int staff, int& winner, int& best) const
{
    for (int i = first; i < last; ++i) {
        const int score = m_classes[std::size_t(i)]->CheckShape(outer, staff, *this);
        // The caller's best carries over from one range to the next, so a later class must score
        // strictly lower: after a p at 30, an mf at 30 loses and an f at 25 wins.
        if (score >= 0 && score < best) {
            best = score;
            winner = i;
        }
    }
}

bool CSymbolVerifier::TakeExtendedP(const CRect& fitted, int staff)
{
    using namespace symbol_verifier;
    CRect extended = fitted;
    // Moves the left edge by the full inclusive width: a p on columns 100 to 109 is widened to
    // start at 90.
    extended.left -= fitted.right - fitted.left + 1;
    if (!FitRect(extended, staff))
        return false;
    // The p's measurements are saved because ComputeFeatures overwrites them, and Verify goes on
    // scoring the lone p's rectangle if no pair is found.
    const TSymbolFeatures features = m_features;
    const std::int32_t black = m_nBlack;
    const CRect outer = Outer(extended);
    ComputeFeatures(outer);
    int winner = -1;
    // Starts again from the limit, so a pair need not beat the p's own score.
    int best = m_scoreLimit;
    for (int i : {kPP, kMP, kFP})
        AskClasses(i, i + 1, outer, staff, winner, best);
    m_features = features;
    m_nBlack = black;
    if (winner < 0)
        return false;
    m_classes[std::size_t(winner)]->AddSymbol(staff, outer);
    return true;
}

bool CSymbolVerifier::ConfirmPedal(const CRect& outer, int winner) const
{
    using namespace symbol_verifier;
    tarvix::Tarvix* networks = m_pStore->m_pNetworks;
    if (networks == nullptr)
        return false;
    const int width = outer.Width();
    const int height = outer.Height();
    // Centres a square on the mark and widens it by an eighth of its side all round. A 40 by 24
    // mark gets side 40 with the top raised by 8, then a margin of 5, making 50 by 50.
    int side = width;
    int left = outer.left;
    int top = outer.top - (width - height) / 2;
    if (width - height < 1) {
        side = height;
        left = outer.left + (width - height) / 2;
        top = outer.top;
    }
    const int grow = side / 8;
    const int code = networks->RecognizePedal({left - grow, top - grow, side + 2 * grow, side + 2 * grow}).code;
    // The network must name the winner's own class; a press mark it reads as a star is refused.
    return code == (winner == kPed ? kPedNetworkClass : kStarNetworkClass);
}

bool CSymbolVerifier::Verify(const CRect& rect, int staff)
{
    using namespace symbol_verifier;
    if (m_pStore == nullptr || m_classes[0] == nullptr || StaffSpace(staff) <= 0)
        return false;
    // Checked before the fit, which needs many run queries, and in each list's own edge
    // convention.
    if (InsideTried(rect, staff) || IsClaimed(Outer(rect)))
        return false;
    CRect fitted = rect;
    if (!FitRect(fitted, staff)) {
        // A failed fit is remembered as well, as far as it got, so objects inside it are refused
        // without fitting.
        m_tried.AddSymbol(staff, fitted);
        return false;
    }
    const CRect outer = Outer(fitted);
    // Asked again because the fit may have grown the rectangle into an existing item.
    if (IsClaimed(outer))
        return false;
    m_tried.AddSymbol(staff, fitted);
    ComputeFeatures(outer);

    int winner = -1;
    int best = m_scoreLimit;
    AskClasses(kPP, kP + 1, outer, staff, winner, best);
    // A p may be the right letter of pp, mp or fp whose left letter was cut
    // off as an object of its own.
    if (winner == kP && TakeExtendedP(fitted, staff))
        return true;
    // If no pair took the p, it stays the winner and these classes have to beat its score.
    AskClasses(kMP, kPed, outer, staff, winner, best);
    if (m_bPedals)
        AskClasses(kPed, kStar + 1, outer, staff, winner, best);
    if (winner < 0)
        return false;
    // An unconfirmed pedal mark ends the search; the runner-up is not tried.
    if (winner >= kPed && !ConfirmPedal(outer, winner))
        return false;
    m_classes[std::size_t(winner)]->AddSymbol(staff, outer);
    return true;
}

void CSymbolVerifier::ComputeFeatures(const CRect& rect)
{
    CShapeMoments moments(m_pPage);
    moments.Compute(rect);
    const double values[] = {moments.GetHu1(),     moments.GetHu2Root(), moments.GetHu3Root(),
                             moments.GetHu4Root(), moments.GetHu5Root(), moments.GetHu6Root()};
    for (std::size_t i = 0; i < m_features.size(); ++i)
        m_features[i] = static_cast<std::int32_t>(values[i] * 1000.0);
    m_nBlack = moments.GetArea();
}

} // namespace ov
