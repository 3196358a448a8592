#pragma once

// CPageRecognizer: recognises one page at a time for one recognition
// worker, and is the context of every stage of a page: staff finding, the
// barline analysis, the locators and the page store read its resolution
// units, page geometry, run-length page, staff and barline tables and the
// run's options. Each worker makes one and keeps it for the whole run; its
// stages are members split into files by stage. One thread (the worker's)
// at a time; nothing in it is shared with another recogniser.

#include "Recognition/RecognitionOptions.h"
#include "Recognition/RleGeometry.h"
#include "Recognition/RlePage.h"
#include "Recognition/ShortRect.h"
#include "Recognition/StaffCrossSection.h"
#include "Recognition/StaveTable.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace ov {

class CTextOcr;
struct ImageRecord;
struct TRecogWorkerState;

// The page's resolution units: dpi, unit = dpi >> 6 (at least 1) and the
// sixth of the resolution (dpi / 6), from the page's dots per inch (0 stands
// for 300).
struct SResolutionUnits {
    std::int16_t dpi = 0;
    std::int16_t unit = 0;
    std::int16_t sixth = 0;
};
SResolutionUnits ResolutionUnitsFromDpi(int dpi);

class CPageRecognizer {
public:
    // The size of the profile scratch of staff finding, in bytes.
    static constexpr int kProfileScratchBytes = 2500;

    explicit CPageRecognizer(TRecogWorkerState* worker = nullptr);
    ~CPageRecognizer();
    CPageRecognizer(const CPageRecognizer&) = delete;
    CPageRecognizer& operator=(const CPageRecognizer&) = delete;

    // Starts a page: releases the run tables of the page before, takes the
    // resolution units from the page's dots per inch (the mean of both axes,
    // 300 when that is 0) and its geometry (polarity 1: the page is a held
    // bilevel page, paper in set bits). The page is borrowed until the next
    // SetPage or ReleasePageTables. False, with nothing set up, for a page
    // that is not bilevel, whose side passes 32,767 pixels or whose
    // resolution does not fit the 16-bit units (logged at ERROR).
    bool SetPage(ImageRecord* page);
    // Builds both run tables of the page set up; false (logged) when they
    // could not be built.
    bool BuildRunTables();
    // Obtains the staff table and both barline tables, or clears those kept
    // from the page before; false (logged at ERROR) when memory runs out.
    bool ObtainStaffTables();
    // Releases the page's work tables and forgets the page: the staff
    // table, both barline tables, the profile scratch and the run tables.
    void ReleasePageTables();

    // The options of the run; the job hands them over before the first
    // page.
    void SetOptions(const SRecognitionOptions& options) { m_options = options; }
    const SRecognitionOptions& GetOptions() const { return m_options; }

    int GetPageWidth() const { return m_pageGeometry.width; }
    int GetPageHeight() const { return m_pageGeometry.height; }

    // Grows the rectangle by dx on both sides and dy above and below and,
    // unless that leaves it empty, clips it to the page; true when no edge
    // was clipped (an empty result is left unclipped and answers true).
    bool InflateRectInPage(CShortRect& rect, int dx, int dy) const;
    // `out` = the non-empty `in` clipped to the page; false for an empty
    // input (out untouched) or an empty result.
    bool ClipShortRectToPage(CShortRect& out, const CShortRect& in) const;

    // The owning worker's page state; may be null in tests.
    TRecogWorkerState* m_pWorker = nullptr;
    // The page being recognised (a held bilevel page), borrowed; null
    // between pages.
    ImageRecord* m_pPage = nullptr;
    std::int16_t m_dpi = 0;
    std::int16_t m_unit = 0;
    std::int16_t m_sixth = 0;
    // Staff finding's long horizontal runs and staff candidates are kept in
    // tables of their own stage files.
    //
    // BarlinesOnPage, the current staff's list inside it, and
    // SpaceBarLines (the strokes in the gap above each staff).
    std::unique_ptr<TBarlineTable> m_pBarlinesOnPage;
    TBarlineList* m_pCurrentBarlines = nullptr;
    std::unique_ptr<TBarlineTable> m_pSpaceBarLines;
    CRleGeometry m_pageGeometry;
    const CRleGeometry* m_pGeometry = &m_pageGeometry;
    std::unique_ptr<TStaveTable> m_pStaveTable;
    // Column runs of the barline candidate search.
    TCandidateRuns m_candidateRuns;
    // Staff finding's profile scratch (16-bit values).
    std::vector<std::int16_t> m_profileScratch;
    CRlePage m_rlePage;
    // Reads the lines of the staff table's current staff.
    CStaffLinesReader m_staffLinesReader{&m_pStaveTable};
    // The text engine of the page being recognised, created and deleted by
    // the symbol stage; null outside it.
    CTextOcr* m_pTextOcr = nullptr;

private:
    SRecognitionOptions m_options;
};

} // namespace ov
