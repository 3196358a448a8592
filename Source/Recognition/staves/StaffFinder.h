#pragma once

// CStaffFinder: staff finding of a page: the long horizontal runs crossing
// a strip of the page, staff candidates formed from them, their lines
// traced to the staff ends and refined, the page's skew and the systems the
// strokes at the staves' ends join, into the page's staff table. It reads
// the page through the page context and keeps its work tables for the
// worker's whole run: the page recogniser makes one and starts it on every
// page (BeginPage).

#include "Recognition/ShortRect.h"
#include "Recognition/page/PageContext.h"
#include "Recognition/staves/StaffFindingTables.h"
#include "Recognition/staves/StaveTable.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace ov {

class CStaffFinder {
public:
    // The size of the profile scratch of staff finding, in bytes.
    static constexpr int kProfileScratchBytes = 2500;

    explicit CStaffFinder(const CPageContext& context);
    CStaffFinder(const CStaffFinder&) = delete;
    CStaffFinder& operator=(const CStaffFinder&) = delete;

    // Starts a page `width` pixels wide: the strip of the staff search is
    // centred on its middle.
    void BeginPage(int width);
    // Makes the profile scratch for the page (std::bad_alloc passes out
    // when memory runs out) and releases it.
    void ObtainScratch();
    void ReleaseScratch();

    // --- Staff finding: long runs (StaffFinderLongRuns.cpp) -----------
    // The staff search of the page: long runs, then staff formation into
    // the staff table, its skew in the table's header. 1 when it ran to its
    // end (also without a staff), 0 when a table could not be obtained or no
    // long run (or more than 198) was found.
    int FindStaves(TStaveTable& table);
    // One search of FindStaves across the strip around m_stripCentre, over
    // the rows not skipped (every row without a test).
    int FindStavesAcrossStrip(TStaveTable& table, const std::function<bool(int)>& skipped = nullptr);
    // The staves that stop short of the strip the staves found cross (a
    // system of a few measures below full ones, as a score's last one often
    // is) found across the strip where the long lines beside the staves
    // found stand, and added to the staff table in page order.
    void AddStavesShortOfStrip(TStaveTable& staves);
    // The middle of the widest span of columns that at least half as many
    // long horizontal runs of the page cross (its staff lines) as the most
    // crossed column, kept a strip's width inside the page,
    // over the rows not skipped (every row without a test); -1 for a page
    // without such runs. `lines` counts the lines holding such runs.
    int CentreOfLongLines(const std::function<bool(int)>& skipped, int& lines) const;
    // Fills the table with the long runs crossing the central strip of the
    // page that start on rows not skipped (every row without a test); their
    // count plus one, 0 for none, -1 past 198 runs.
    int ScanLongRuns(TLongRunTable& table, const std::function<bool(int)>& skipped = nullptr) const;
    // Reads rows from the start row and records or widens one run of the
    // strip [b, b + 2a) (at most `capacity` runs in the table); the rows it
    // accepted, -1 when the table is full.
    int TrackLongRun(int startRow, TLongRunTable& table, int a, int b,
                     int capacity = TLongRunTable::kMaxRuns) const;
    // The length of the ink run of the row record through x with short
    // gaps bridged (0 when x lies on paper); `end` gets its right end.
    int BridgedRunAt(const std::uint16_t* row, int x, int& end) const;
    // Extends the runs' right ends (bit 0) and left ends (bit 1); 1 when
    // any moved (meanLength is then recomputed).
    int ImproveRunEnds(TLongRunTable& table, int which) const;
    // Side 0 the left end, 2 the right end; 1 when it moved.
    int ExtendRunEnd(TLongRun& run, int side) const;
    // Keeps the runs longer than the minimum; the new count (at least 1).
    static int KeepLongerRuns(TLongRunTable& table, int minimum);
    // Three quarters of the most frequent distance between neighbouring
    // long runs, 0 when none.
    int EstimateLineSpacing(const TLongRunTable& table) const;
    // Merges neighbouring runs of one line; the new count.
    int MergeSameLineRuns(TLongRunTable& table) const;
    // Sets lineGap and smallGap and removes runs far from both neighbours.
    void DropIsolatedRuns(TLongRunTable& table) const;

    // --- Staff finding: staff formation (StaffFinderStaves.cpp) ---------
    // Forms the staves of the page from the long runs into the staff table;
    // the number of staves found.
    int BuildStaves(TStaveTable& staves, TLongRunTable& table);
    // Fills the zeroed candidate from long run c: lines at a regular
    // distance below it, missing ones re-scanned; the long runs it used (3
    // or more), 0 when no candidate starts at c.
    int BuildStaffCandidate(int c, TStaffCandidate& candidate, TLongRunTable& table) const;
    // Recomputes the end clusters of the left (side 0) or right (side 1)
    // line ends.
    void CollectLineEnds(TStaffCandidate& candidate, int side) const;
    // Cuts the candidate back to five lines; with pad, then adds copies
    // above and below up to seven. The number of lines.
    int TrimStaffLines(TStaffCandidate& candidate, int pad) const;
    // Turns the candidate into the staff record at the table's current
    // index; 1 (count and current index advanced) when accepted, else 0.
    int StoreStaff(TStaveTable& table, const TStaffCandidate& candidate) const;
    // Whether the lines of a staff record are ink along their length, as
    // printed staff lines are, and not rows through a line of text.
    bool LinesRunAsInk(const TStaveRecord& staff) const;
    // The y of a candidate line at column x.
    static int LineYAt(int x, const TCandidateLine& line);
    // The stored candidates of the last staff search plus one.
    int m_storedCandidates = 0;

    // --- Staff finding: refined staves, skew and systems (StaffFinderRefine.cpp,
    //     StaffFinderSystems.cpp) ---------------------------------------------
    // Centres every staff's lines at its samples and settles its ends.
    void RefineStaves(TStaveTable& table);
    // Moves the first five line ys of the sample to the middle of the rows
    // of the window's row profile (from `top`) above M - 4 units.
    void CentreStaffLines(const CShortRect& window, int maximum, int spacing, TStaveSample& sample,
                          const std::int16_t* profile) const;
    // Place the staff's left (right) end behind a stroke in the window's
    // column profile.
    void FindLeftEnd(const CShortRect& window, int maximum, TStaveRecord& staff, const std::int16_t* profile) const;
    void FindRightEnd(const CShortRect& window, int maximum, TStaveRecord& staff, const std::int16_t* profile) const;
    // A solid block or an end barline at the staff's right end: 1 when
    // found (words 17 and 18 and the end set), else 0.
    int FindEndBlock(TStaveRecord& staff, int extra);
    // The page's skew from the staves' top-line drift, stored in the
    // table's header: signed columns per pixel of drift, 0 for none.
    int MeasureSkew(TStaveTable& table) const;
    // Which neighbouring staves a stroke at their left ends joins into one
    // system (links), with the group flags; 1.
    int GetSystems(TStaveTable& table);
    // A stroke joining staves `upper` and `upper` + 1 at their right ends,
    // confirmed on each by its shape (groupLinks 2, and 4 / 8 for both).
    void JoinPairAtRight(TStaveTable& table, int upper);
    // Splits the first group of joined staves that shares a wide white gap
    // into left and right parts (copies after the group); 1.
    int SplitStavesAtGaps(TStaveTable& table);
    // When every pair of staves is joined and most pair ends were
    // confirmed, the pair bits of groupLinks go to all pairs.
    static void CompletePairGroups(TStaveTable& table);

    // --- Staff finding: staff ends (StaffFinderEnds.cpp) ----------
    // Follows every line's left (side 0) or right (side 1) end outwards.
    void ExtendStaffLines(TStaffCandidate& candidate, const TLongRunTable& table, int side) const;
    // Follows one line end (side 0 left, 2 right) from the probe's end
    // point; 1 with the probe's end moved when the line goes on.
    struct SLineProbe {
        int leftX = 0;
        int leftY = 0;
        int rightX = 0;
        int rightY = 0;
        // The point next to the end being followed.
        int nextX = 0;
        int nextY = 0;
    };
    int FollowLine(SLineProbe& probe, int side, int mode) const;
    // Places the staff's left (side 0) or right (side 1) end from a window
    // around it; 0 when it should be searched again, else a positive count.
    int ReachStaveEnds(TStaffCandidate& candidate, const TLongRunTable& table, int improve, int side);
    // Moves the end to the first white gap of the column profile across the
    // staff; 1 when it did. The window is updated either way.
    int ImproveEnds(TStaffCandidate& candidate, int& endX, CShortRect& window, int side);
    // The rows of the line found near the position in the row profile
    // (`rows` values); 0 (position 0) when none.
    int SeekLineRows(int& position, int& peak, int g, int maximum, int floor, const std::int16_t* profile,
                     int rows) const;

    // The page read, borrowed from the recogniser that owns both.
    const CPageContext& m_context;
    // The column the long-run strip of the staff search is centred on: the
    // page's middle, or where a page's short staves stand.
    int m_stripCentre = 0;
    // Staff finding's long runs and its stored candidates (slot 0 unused),
    // for one FindStaves.
    std::unique_ptr<TLongRunTable> m_pLongRuns;
    std::vector<TStaffCandidate> m_candidateBuffer;
    // Staff finding's profile scratch (16-bit values).
    std::vector<std::int16_t> m_profileScratch;
};

} // namespace ov
