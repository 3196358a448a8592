#pragma once

// CStemEndBeamFinder: the search for a sloped band of beam ink that leaves
// a stem at its top or bottom end, asked by the second stem-end analysis
// of a staff. The band search itself is not built yet: FindBeams says so
// and finds nothing. Built on the stack per stem; borrows everything.

namespace ov {

class CLocBeamLine;
class CLocPage;
class CLocStaveParams;
class CLocStem;

class CStemEndBeamFinder {
public:
    CStemEndBeamFinder(const CLocStem& stem, CLocPage* page, CLocStaveParams& params);

    // Clears both records, then stores the band found at each end as its
    // beam line (the shorter of two lines cleared, the top one on a tie).
    void FindBeams(CLocBeamLine& top, CLocBeamLine& bottom);

private:
    const CLocStem& m_stem;
    CLocPage* m_pPage;
    CLocStaveParams& m_params;
};

} // namespace ov
