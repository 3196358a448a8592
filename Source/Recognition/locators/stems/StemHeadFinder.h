#pragma once

// CStemHeadFinder: further heads along a stem of a chord, after the heads
// found at the stem's note tries: every try inside the staff checked again,
// the staff steps between the stem's ends and the tries, and the ledger
// lines and the spaces between them beyond the staff. Each place is tried
// on both sides of the stem (a box the fitting rejects once more moved
// onto the stem): a head is fitted beside the stem and the line or space
// head network shown a square around it; code 169 confirms it. A short-
// lived object of the note locator; borrows everything.

#include "Mac/MacMFC/Rect.h"
#include "Recognition/Box.h"

#include <array>
#include <cstdint>
#include <vector>

namespace ov {

class CLocStaveParams;
class CLocStem;
struct TLocNoteTry;
struct TStaveSample;

// A confirmed head: its box s wide, whether its fitted centre lies at or
// right of the stem's left edge, its position code.
struct TStemHead {
    CRect rect;
    std::int32_t rightSide = 0;
    std::int32_t position = 0;
};

constexpr int kStemHeadListSize = 16;

struct TStemHeadList {
    std::array<TStemHead, kStemHeadListSize> heads{};
    std::int32_t count = 0;

    // False, nothing added, when the list is full.
    bool Add(const TStemHead& head);
};

// The median try width and height (the upper middle for even counts), the
// rows the stem's two ends give to beams (grown by half a space; empty
// without beam lines) and the stem grown by half a space.
struct TStemHeadBand {
    int medianWidth = 0;
    int medianHeight = 0;
    std::array<CBox, 2> endBoxes{};
    CBox stemBox;
};

class CStemHeadFinder {
public:
    CStemHeadFinder(CLocStem& stem, const TLocNoteTry* firstTry, const TLocNoteTry* endTry,
                    const CLocStaveParams& params);
    virtual ~CStemHeadFinder() = default;
    CStemHeadFinder(const CStemHeadFinder&) = delete;
    CStemHeadFinder& operator=(const CStemHeadFinder&) = delete;

    // The band, then the search inside the staff and beyond it, into the
    // (empty) list.
    void FindHeads(TStemHeadList& heads);

    // The steps, open for the suite.
    void BuildBand();
    const TStemHeadBand& GetBand() const { return m_band; }
    void SearchInsideStaff(TStemHeadList& heads);
    void SearchLedgerPositions(TStemHeadList& heads);
    void SearchAlongLedgers(const std::vector<CBox>& group, const TStaveSample& section, TStemHeadList& heads);
    // Staff step n at row y on both sides of the stem, unless the row lies
    // in an end box or outside the stem box.
    void TryStep(int n, int y, TStemHeadList& heads);
    // Whether the place was handled (a head fitted there, confirmed or
    // not); a confirmed head joins the list.
    virtual bool ConfirmHead(const CRect& box, int side, int code, TStemHeadList& heads);

protected:
    CLocStem& m_stem;
    const TLocNoteTry* m_pFirstTry;
    const TLocNoteTry* m_pEndTry;
    const CLocStaveParams& m_params;
    TStemHeadBand m_band;
};

} // namespace ov
