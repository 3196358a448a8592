#pragma once

// CLocMgrKeySign: the key signatures of the page, one item per series of
// sharps or flats on a staff, with the naturals that cancel the key before
// it. The find pass runs the key-signature recognisers over every staff,
// settles their overlapping answers and builds the items; two later passes
// delete the stems that are strokes of the signs and the doubtful
// signatures at stems; the export hands each signature to the builder.

#include "Recognition/locators/signatures/KeySigCandidate.h"
#include "Recognition/locators/LocMgr.h"

#include <array>
#include <cstdint>
#include <vector>

namespace ov {

struct TLocMgrKeySignItem : TLocMgrData {
    static constexpr int kMaxSigns = 8;

    TLocMgrKeySignItem()
        : TLocMgrData(-1, CRect())
    {
    }
    // The rectangle goes to the accidentals (naturals) unless they hold
    // eight already; the item's rect becomes it for the item's first
    // rectangle, else the union with it.
    void AddAccidental(const CRect& sign);
    void AddNatural(const CRect& sign);

    // Non-zero for flats.
    std::int32_t flat = 0;
    std::int32_t count = 0;
    std::array<CRect, kMaxSigns> accidentals{};
    // 1 when the find pass built the item (the stem test may delete it
    // again), 0 when another pass added it as confirmed.
    std::int32_t recognised = 0;
    std::array<CRect, kMaxSigns> naturals{};
    std::int32_t naturalCount = 0;

private:
    void Grow(const CRect& sign);
};

class CLocMgrKeySign : public CLocMgr {
public:
    // The recognisers' lists in the order they run: treble sharps, treble
    // flats, bass sharps, flats for the clefs 1, 2, 3 and 5, C-clef sharps,
    // naturals.
    static constexpr int kLists = 6;
    using TResultLists = std::array<std::vector<TKeySigCandidate>, kLists>;

    using CLocMgr::CLocMgr;

    // The recognisers over every staff of the page, then AddResults.
    void FindKeySignatures();
    // The overlaps settled, then every result in list order: naturals to
    // AddNaturals, series to AddSeries.
    void AddResults(TResultLists& lists);
    // Of two results on one staff overlapping in columns by 150 per mille
    // of the narrower or more, the one with fewer boxes goes, of equals the
    // one not starting further left.
    static void ResolveOverlaps(TResultLists& lists);
    // A recognised series; false when an item there already wins.
    bool AddSeries(int staff, bool flat, int n, const CBox* boxes);
    // Cancelling naturals: joined to a series starting within three staff
    // spaces right of them, else an item of their own; false when they
    // overlap an item by more than 250 per mille.
    bool AddNaturals(const TKeySigCandidate& result);
    // A confirmed key signature from another pass, at most eight boxes,
    // with no overlap test.
    void AddKeySign(int staff, bool flat, int count, const CShortRect* boxes);
    // Deletes the stems crossing an accidental or a natural.
    void RemoveStemsInSignatures();
    // Deletes the recognised signatures of fewer than three signs that a
    // stem touches (the signature widened right by a staff space).
    void RemoveSignaturesAtStems();

    // 32 for flats, 128 for sharps, with the count; with naturals the left
    // edge 5 pixels right of the first natural.
    void ExportItem(int i, CScoreBuilder& builder, int cursor) override;
    // Each accidental and natural, not the union.
    void MaskItems(CLocPageMask& mask) override;

    TLocMgrKeySignItem& Item(int i) const { return static_cast<TLocMgrKeySignItem&>(*GetAt(i)); }
};

} // namespace ov
