#pragma once

// CENFPage: one laid-out page of a part: a copy of the page template chosen
// for it and its system lines, top to bottom, with the height they use and
// the bands its part's header reserves under the top margin of the first
// page. Top to bottom a page holds: top margin, title band, composer band,
// then each line (extra distance, line distance, its rows, line distance).
//
// Pages are derived data: the part's page layout builds them (the part's
// page list owns them) and the next layout deletes them. Layout units
// (1/360 mm). GUI thread.

#include "Mac/MacMFC/Collections/String.h"
#include "Mac/MacMFC/Point.h"
#include "Mac/MacMFC/Rect.h"
#include "Mac/MacMFC/Size.h"
#include "Score/PageLayout/Pages/PageTemplate.h"

#include <memory>
#include <vector>

namespace ov {

class CBitmap;
class CENFStaff;
class CENFSystem;
class IPageViewState;
class CMeasure;
class COperationRecorder;
class CPart;
class CScoreDrawContext;
class CStaff;
class CSystem;

class CENFPage {
public:
    // Bands the part's header flags reserve on its first page.
    static constexpr int kTitleBand = 4572;
    static constexpr int kComposerBand = 3048;

    // A page of the part with a copy of the template; no lines, no bands.
    CENFPage(const CPageTemplate& pageTemplate, int pageIndex, CPart* part);
    ~CENFPage();

    CENFPage(const CENFPage&) = delete;
    CENFPage& operator=(const CENFPage&) = delete;

    // ---- layout ----
    // Sizes the line to the usable width and builds its rows over the
    // score's pools. A page that holds lines refuses a line that does not
    // fit below them, or whose first column starts a new page; an empty
    // page takes every line, compressing one taller than the page. On
    // acceptance the page takes the line over (line becomes empty), sets
    // its insets and answers true; on refusal the caller keeps it.
    bool AddSystem(std::unique_ptr<CENFSystem>& line);
    // The page's height becomes margins, bands and the first line's height;
    // nothing on a page without lines.
    void FitHeightToContent();
    void SetBands(int title, int composer);
    // Every line rebuilds its rows' boxes and hit areas, those of hidden
    // objects with showHidden.
    void RebuildStaffRows(bool showHidden);

    // ---- commands (ENFPageCommands.cpp) ----
    // The staff's row is deleted (CENFStaff::DeleteInLine) in every line of
    // the page whose first column's index is at least firstColumn; lines
    // without a row of the staff are skipped.
    void DeleteStaffFrom(COperationRecorder& recorder, const CStaff* staff, int firstColumn);
    // Every line resets the format of its columns.
    void ResetColumnFormats(COperationRecorder& recorder);

    // ---- drawing ----
    // Registers the page (a right-hand page when its template's slot is 1
    // or 3) and the rows of every line in the drawing context. Must run
    // before the page is drawn or hit-tested.
    void RegisterRows(CScoreDrawContext& dc);
    // Every row takes its extent from the registered rows without drawing.
    void UpdateGeometry(CScoreDrawContext& dc);
    // The page with its margins, page number, title and composer line, then
    // every line. Without a view (printing, rendering) everything is drawn
    // in the print state and no frame is drawn; clip is the update
    // rectangle in device units, or none for all. Nothing for a page not
    // registered.
    void Draw(CScoreDrawContext& dc, IPageViewState* view, const CRect* clip);
    // The page frame of an image page, then the bitmap, or without one the
    // message's lines.
    void DrawImage(CScoreDrawContext& dc, const CBitmap* bitmap, const CRect& clip, const CString& message);

    // ---- values ----
    const CPageTemplate& GetTemplate() const { return m_template; }
    int GetPageIndex() const { return m_pageIndex; }
    CPart* GetPart() const { return m_pPart; }
    int GetUsedHeight() const { return m_usedHeight; }
    int GetTitleBand() const { return m_titleBand; }
    int GetComposerBand() const { return m_composerBand; }
    int GetUsableWidth() const;
    int GetUsableHeight() const;
    CSize GetPageSize() const;
    // The page's size and paper, "%.1lf x %.1lf mm" or "... in." by the
    // page-unit setting 48, then paper kind and orientation.
    CString GetDescription() const;
    // The part's page image at this page's index: its file and page; false
    // when the part has none there.
    bool GetPageImage(CString& path, int& pageInFile) const;

    // ---- lines ----
    int GetSystemCount() const { return static_cast<int>(m_lines.size()); }
    // The line at the index, or none.
    CENFSystem* GetSystem(int index) const;
    // Top margin + bands + the heights of the lines before it.
    int GetSystemTop(const CENFSystem* line) const;
    // The line's index, or -1.
    int GetSystemIndex(const CENFSystem* line) const;
    // False on an empty page.
    bool IsFirstSystem(const CENFSystem* line) const;
    bool IsLastSystem(const CENFSystem* line) const;
    // Whether the part's page list starts with this page.
    bool IsFirstPage() const;
    // The line after the given one (the first line without one, and for a
    // line not on the page); after the last line, the next page's first
    // line when acrossPages, else none.
    CENFSystem* GetNextSystem(const CENFSystem* line, bool acrossPages) const;
    // The line before the given one (the last line without one); before
    // the first, the previous page's last line when acrossPages, else none.
    CENFSystem* GetPreviousSystem(const CENFSystem* line, bool acrossPages) const;
    // The part's page after (before) this one, or none.
    CENFPage* GetNextPage() const;
    CENFPage* GetPreviousPage() const;

    // ---- lookups ----
    // The row nearest the point (x in layout units, y in device units of the
    // drawing context): squared distances outside the row's extent, the
    // vertical ones in layout units; the earlier row wins a tie. False,
    // leaving the outputs, on a page without rows.
    bool FindNearestStaff(CPoint point, CScoreDrawContext& dc, CENFStaff*& row, CENFSystem*& line) const;
    // The first row spanning x whose own staff steps 0x8000 to 0x8008 hold
    // y; false when none does.
    bool FindStaffAt(CPoint point, CScoreDrawContext& dc, CENFStaff*& row, CENFSystem*& line) const;
    // The first line holding the column index, the measure number (of the
    // columns' left barlines) or the column.
    CENFSystem* FindSystemOfColumn(int columnIndex) const;
    CENFSystem* FindSystemOfMeasureNumber(int number) const;
    CENFSystem* FindSystemOfMeasure(const CSystem* column) const;
    // Every line's boxes answering the tool and meeting the band (see
    // CENFStaff), line by line.
    void CollectBoxesInRect(const CRect& band, CScoreDrawContext& dc, DWORD toolFlags, UINT command, int mode,
                            std::vector<int>& boxes) const;
    // Every line's measures meeting the band (see CENFStaff).
    void CollectMeasuresInRect(const CRect& band, CScoreDrawContext& dc, std::vector<CMeasure*>& measures) const;

private:
    // The page number by the document settings 8244 to 8246 and 8300.
    void DrawPageNumber(CScoreDrawContext& dc, int pageIndex) const;
    // The score's title (with " - " and the part's name in a score of more
    // than one part) and composer line in the header bands.
    void DrawHeader(CScoreDrawContext& dc) const;

    CPageTemplate m_template;
    std::vector<std::unique_ptr<CENFSystem>> m_lines;
    int m_usedHeight = 0;
    int m_pageIndex;
    CPart* m_pPart;
    int m_titleBand = 0;
    int m_composerBand = 0;
};

} // namespace ov
