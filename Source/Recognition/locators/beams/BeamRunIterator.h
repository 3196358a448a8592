#pragma once

// CLocBeamRunIterator: the runs of one beam line of a beam record, left to
// right. Level 0 walks the whole beam as one run; level +k the k-th line
// (counted from the line at the stems, 0, inwards) over the stems hanging
// below the beam, -k over the stems standing above it. A run is a stretch
// of consecutive stems that the line joins; its band is the line from the
// first to the last stem, reaching a staff space beyond a stem it leaves.
// The stems are collected once, at construction; copies share them. The
// beam record and its stems are not owned and must outlive the iterator
// unchanged.

#include "Recognition/networks/SlantBand.h"

#include <memory>
#include <vector>

namespace ov {

class CLocBeamPage;
class CLocStem;

class CLocBeamRunIterator {
public:
    // Collects the stems of the level's side (the page store's bad-number
    // exceptions pass through) and stands on the first run.
    CLocBeamRunIterator(const CLocBeamPage& beam, int level);

    // A copy of this iterator, sharing its stems, past the last run.
    CLocBeamRunIterator End() const;
    bool operator!=(const CLocBeamRunIterator& other) const;
    bool operator==(const CLocBeamRunIterator& other) const { return !(*this != other); }
    // The next run, searched from the current run's end.
    CLocBeamRunIterator& operator++();

    // The current run's band; every field 0 when there is no run, a stem
    // lacks the line or the band does not lie wholly in the page.
    CSlantBand GetBand() const;

    int GetFirst() const { return m_first; }
    int GetLast() const { return m_last; }
    int GetStemCount() const { return int(m_stems->size()); }
    // The shared stem list (for the suites: copies hold the same list).
    const std::vector<const CLocStem*>* GetStems() const { return m_stems.get(); }

private:
    void CollectStems();
    void FindRun(int from);
    // The stem's band of line k at end e on one side (0 left, 1 right).
    bool StemBand(const CLocStem& stem, int e, int side, int k, int& x, int& y1, int& y2) const;
    // The end of the stem the beam meets: 1 when its centre lies above the
    // beam line.
    int EndOf(const CLocStem& stem) const;

    const CLocBeamPage* m_beam;
    int m_level;
    int m_first = 0;
    int m_last = 0;
    std::shared_ptr<const std::vector<const CLocStem*>> m_stems;
};

} // namespace ov
