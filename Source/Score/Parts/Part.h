#pragma once

// CPart: one separately formatted part of a score (kind 'part'), in the
// score's list of parts, which owns it and keeps its index. The part owns
// its grid (a CSystemManager of staves, columns and measures, made when the
// part joins a score), its name, its header settings, its page templates and
// the list of scanned page images its pages show.
//
// The implementation is split: Part.cpp (joining, settings, the grid's
// passes), PartFile.cpp (the 'part' record and the part's records),
// PartParams.cpp (recorded settings), PartLookups.cpp (searches and
// collections), PartDuplicate.cpp (copies into another score),
// PartImages.cpp (the page images), PartPages.cpp (the laid-out pages),
// PartNewScore.cpp (the set-up of a new part), PartForwarders.cpp
// (operations handed to the grid).
//
// GUI thread, or the loading task of a score no view shows yet.

#include "Mac/MacMFC/Collections/String.h"
#include "Score/PageBitmapCache.h"
#include "Score/PageLayout/Pages/ENFPageList.h"
#include "Score/Parts/PageTemplateList.h"
#include "Score/ScoreObject.h"

#include <QImage>

#include <memory>
#include <vector>

namespace ov {

struct SStaffSetupRecord;

class CBarlineChunk;
class CBitmap;
class CENFPage;
class CENFSystem;
class CENFWriter;
class CListCtrl;
class CMeasure;
class CMidiPart;
class CNewScoreParams;
class COperationRecorder;
class CPageImageStore;
class CPasteAssociationsMap;
class CPlayOrder;
class CRect;
class CPaletteManager;
class CScoreDrawContext;
class CScore;
class CScoreSelection;
class CStaff;
class CSystem;
class CSystemManager;
class IPageViewState;
class IProgress;
class IPropertiesOwner;
struct CUnifyOptions;
struct SDecodedPageImage;
struct SNewStaffSetup;
struct SPasteOptions;

// A scanned page image shown behind one page: the image file and the page
// in it (counted from 0). An empty path is an empty entry. Loading finds
// the file and its page count (-1 before); the entry is loaded when the
// file opens and has the page. The page's pixels are decoded when first
// drawn, by the score's page-image store (CPageImageStore).
struct SPageImageRef {
    CString path;
    int pageInFile = 0;
    int pageCount = -1;
    // Where the file was found: the path as the document folder resolved
    // it, or the file adopted in its stead.
    QString file;
    bool loaded = false;
};

class CPart : public CScoreObject {
public:
    // Header values, the part's numbered parameters 0 to 3.
    enum EParam {
        kFirstHeader = 0, // reserves 4572 layout units atop the first page
        kSecondHeader = 1, // reserves 3048 more
        kFirstHeaderOffset = 2,
        kSecondHeaderOffset = 3,
    };
    static constexpr int kFirstHeaderSpace = 4572;
    static constexpr int kSecondHeaderSpace = 3048;

    // An empty part without a grid.
    explicit CPart(DWORD id);
    // Deletes the grid.
    ~CPart() override;

    // Belongs to the score (which keeps the part's index); a part without a
    // grid gets one with a slot for every staff and column its record lists.
    void JoinScore(CScore* score);
    // Belongs to the score with a new grid of one staff and one column.
    void AttachNew(CScore* score);
    // Belongs to the score with a grid of one staff and one column of width
    // 10668 with one measure, under the given ids.
    void AttachNewWithIds(CScore* score, DWORD staffId, DWORD systemId, DWORD measureId, DWORD leftBarlineId,
                          DWORD rightBarlineId);
    // Joins the score without touching the grid.
    void AttachToScore(CScore* score) { m_pScore = score; }
    CScore* GetScore() const { return m_pScore; }
    int GetIndex() const { return m_index; }
    void SetIndex(int index) { m_index = index; }
    // The grid, or none before the part joins a score.
    CSystemManager* GetSystemManager() const { return m_pManager.get(); }

    // 0 and 1 the header flags, 2 and 3 the offsets; 0 for other numbers.
    int GetParam(int param) const;
    // Flags are stored as 0 or 1; other numbers change nothing.
    void ApplyParam(int param, int value);
    const CString& GetName() const { return m_name; }
    void SetNameDirect(const CString& name) { m_name = name; }
    CPageTemplateList& GetPageTemplates() { return m_pageTemplates; }
    const CPageTemplateList& GetPageTemplates() const { return m_pageTemplates; }
    const std::vector<SPageImageRef>& GetPageImages() const { return m_pageImages; }
    // Grows the list with empty entries up to the index and sets the entry.
    void SetPageImageRef(int index, const SPageImageRef& image);

    // --- Recorded settings (PartParams.cpp) ---
    // With an undo history the change is recorded; without one it applies
    // directly.
    void SetParam(COperationRecorder& recorder, int param, int value);
    void SetName(COperationRecorder& recorder, const CString& name);
    // Three progress steps; with keepJustification the page lines keep
    // their justification across the change.
    void ApplyPageTemplates(COperationRecorder& recorder, const CPageTemplateList& templates, bool keepJustification,
                            IProgress* progress);
    // Appends to the staff (row 0) or column (row 1) ids of a part read from
    // an old file.
    void AddStaffId(DWORD id);
    void AddSystemId(DWORD id);
    // The score's layout generation moves on (skipping 0).
    void AdvanceScoreGeneration();
    // The score lays this part out again.
    void Relayout();
    // The score lays this part out again from the line holding the column
    // on, after an edit that changed nothing before the column (see
    // CSystemManager::LayoutPages).
    void RelayoutFrom(const CSystem& changed);
    // A staff inserted at the row without recording (id 0: a new id), its
    // measure slots empty for the caller to fill.
    CStaff* AddStaffRaw(int row, DWORD id, int ossiaKind);
    // (PartStaffInsert.cpp) One step "Create staff": a new staff of the
    // ossia kind at the index (clamped) with a hidden measure in every
    // column, modelled on the model staff's measures when one is given, and
    // joining the staff groups at the model's edge. Answers the staff, none
    // when the part has no grid or the insertion failed.
    CStaff* InsertStaff(COperationRecorder& recorder, int index, int ossiaKind, const CStaff* model);
    // Records the part's deletion from its score (inside the caller's
    // transaction). With an undo history: the grid is cleared down to one
    // staff and one empty column by recorded atoms, the drum track loses
    // this part when it is the drum part, the page templates, name and
    // header flags go back to their defaults, then the part deletion, so
    // that undoing restores them all; without one the part is removed
    // directly. False, doing nothing, for a part outside a score.
    bool RecordDeletion(COperationRecorder& recorder);
    // Completes the start and end marks of the staves' groups and records
    // the flags that changed.
    void UpdateStaffGroups(COperationRecorder& recorder);
    // The other part's page images, page templates, columns and staves go
    // to the end of this part's; fromBottom pairs the staves from the
    // bottom. The other part keeps no columns.
    void AppendPart(CPart& other, bool fromBottom);

    // --- Lookups and collections (PartLookups.cpp) ---
    CStaff* FindStaff(DWORD id) const;
    CSystem* FindSystem(DWORD id) const;
    // Among every column's left and right barline.
    CBarlineChunk* FindBarline(DWORD id) const;
    // The span data of the first staff that holds one with the id.
    CScoreObject* FindSpanData(DWORD id) const;
    // The measures of the columns first to last (-1: from the first, to the
    // last), of one row or, with staff -1, of every row.
    void CollectMeasures(CScoreObjectList& list, int firstSystem, int lastSystem, int staff) const;
    // The chunks and key signatures of those measures.
    void CollectMeasureObjects(CScoreObjectList& list, int firstSystem, int lastSystem, int staff) const;
    // The chunks and key signatures of every measure.
    void CollectColumnObjects(CScoreObjectList& list) const;
    // The least common multiple, over every staff (ossia staves included),
    // of the divisions of a quarter its notes and rests need (tuplets and
    // dots counted); 1 without any. In 64 bits and saturated at
    // kDivisionsFactorLimit, so a caller can refuse a factor its own
    // durations cannot hold.
    static constexpr long long kDivisionsFactorLimit = 1LL << 40;
    long long GetDivisionsFactor() const;
    // The score document's settings, or none.
    IPropertiesOwner* GetDocumentProperties() const;

    // --- Laid-out pages (PartPages.cpp) ---
    // The pages are rebuilt by every layout; pointers into them hold until
    // the next one.
    // Lays the part out into its pages with its page templates; the long
    // view puts every column on one line of one page.
    void LayoutPass(bool longView, int changedColumn = 0);
    int GetPageCount() const { return m_pages.GetCount(); }
    // The page at the index, or none.
    CENFPage* GetPage(int index) const { return m_pages.Get(index); }
    CENFPage* GetFirstPage() const { return m_pages.GetFirst(); }
    CENFPage* GetLastPage() const { return m_pages.GetLast(); }
    // The page after (before) the part's page, or none.
    CENFPage* GetNextPage(const CENFPage* page) const;
    CENFPage* GetPreviousPage(const CENFPage* page) const;
    // Appends the part's pages in order.
    void AppendPagesTo(std::vector<CENFPage*>& pages) const;
    // The first line, searching the pages in order, whose columns' measure
    // numbers include the number; the line holding the measure; the line
    // holding the column index. None when there is none.
    CENFSystem* FindLineByMeasureNumber(int number) const;
    CENFSystem* FindLineOfMeasure(const CMeasure* measure) const;
    CENFSystem* FindLineOfColumn(int columnIndex) const;
    // Every line's measures whose rectangle meets the band (x in layout
    // units of the page, y in device units of the drawing context).
    void CollectMeasuresInRect(const CRect& band, CScoreDrawContext& dc, std::vector<CMeasure*>& measures) const;

    // --- The page view's selection (PartSelection.cpp) ---
    // The selection marks are the objects' selected marks (what the
    // selection commands act on) and the measures' block marks.
    // Every measure, chunk, barline, time signature and span loses both.
    void ClearMarks();
    // Every measure's block mark follows its whole-measure selected mark.
    void RefreshMarks();
    // Columns first to last (-1: from the first, to the last) of the staff
    // (-1: every staff): each measure's chunks (a vertical event gives its
    // voices instead of itself), then the measure.
    void SelectSystems(CScoreSelection& selection, int first, int last, int staffIndex) const;
    // The staff's measures of columns first to last (-1 as above).
    void SelectStaffSystems(CScoreSelection& selection, int first, int last, int staffIndex) const;
    // From the marks: a measure selected as a whole adds its chunks and
    // itself, any other measure its selected chunks.
    void SelectMarked(CScoreSelection& selection) const;
    // The measures the selection's rubber band touches on the part's pages,
    // completed to their block (CScoreSelection::SelectBlock), appended to
    // the selection's measures unless held already. Nothing without a band.
    void AddMeasuresInRubberBand(CScoreSelection& selection, CScoreDrawContext& dc) const;
    // The boxes meeting the selection's rubber band on the part's pages
    // whose chunks answer the palette's exclusive modes and checked tool
    // and the filter, as hit areas of the selection.
    void AddBoxesInRubberBand(CScoreSelection& selection, CScoreDrawContext& dc, const CPaletteManager& palette,
                              int filter) const;

    // --- Drawing the pages (PartPageDrawing.cpp) ---
    // Every page registers itself and its rows in the drawing context.
    void PreparePages(CScoreDrawContext& dc);
    // Every page's finishing step after recognition.
    void FinishPages(COperationRecorder& recorder);
    // Every page registered in the context whose rectangle (device units)
    // meets the clip draws itself; every page without a clip.
    void DrawPages(CScoreDrawContext& dc, IPageViewState* view, const CRect* clip);
    // Behind every registered page that has a page-image entry and meets the
    // clip: its image from the cache (made on first use at the context's
    // scale), or the message of an image not found.
    void DrawPageImages(CScoreDrawContext& dc, const CRect& clip, PageBitmapCache& cache);
    // One empty slot per page-image entry.
    void PreparePageImageCache(PageBitmapCache& cache) const;

    // From column max(first, 0) to last (clamped to the last column): the
    // line holding the column gives its first column and the ones after
    // it, max(count, 1) in all, the line's content width / max(count, 1);
    // the part is laid out again and the walk goes on max(count, 1)
    // columns further, until no line holds the column.
    void SetSystemsPerLine(COperationRecorder& recorder, int first, int last, int count);
    // Appends lines of columns: per line a column at the end, wide enough
    // to fill a line of its own and with the last column's values, is laid
    // out; it then takes its laid-out width / max(perLine, 1) and
    // max(perLine, 1) - 1 columns of that width follow. Then a last layout.
    void AddSystems(COperationRecorder& recorder, int lines, int perLine);

    // --- The set-up of a new part (PartNewScore.cpp) ---
    // Each change is recorded with an undo history and applied directly
    // without one. Header flags and name; lines x systems-per-line columns;
    // the staves, each with entry j of the set-up (grouping flags and
    // instrument template); the common-time signature in the first column;
    // the staff parameters; the page templates and a layout pass; a piano
    // part (template index 1) of two staves gets its pan.
    void ApplyNewScoreParams(COperationRecorder& recorder, const CNewScoreParams& params,
                             const std::vector<SNewStaffSetup>& staffSetup, const CPageTemplateList& templates);
    // The same from the New score dialog's set-up record: its first staff
    // count entries.
    void ApplyNewScoreParams(COperationRecorder& recorder, const CNewScoreParams& params,
                             const SStaffSetupRecord& staffSetup, const CPageTemplateList& templates);
    // Every staff's measures take the spacing and line spacing of the
    // parameters; with the clef flag each staff opens with its clef and,
    // unless the set-up was composed staff by staff, its key signature.
    void ApplyStaffParams(COperationRecorder& recorder, const CNewScoreParams& params);
    // Every pair of consecutive normal staves on templates 0 and 1 gets pan
    // 114 above and 14 below; a part of two normal staves is bracketed.
    void PanPianoStaves(COperationRecorder& recorder);

    // --- After recognition (PartRecognition.cpp) ---
    // The clean-up of a freshly recognised part, applied directly in one
    // unnamed step: the grid's clean-up pass; instrument templates for one
    // to four normal staves from the application settings (pan and
    // bracket for piano staves), else the names "Part n" and "Prtn";
    // neighbouring ossia staves joined; tablature staves named after no
    // template and given template 9 (six lines) or 13; voices normalised.
    void FinishRecognition(IProgress* progress);

    // --- Vedir Edozi (PartUnify.cpp) ---
    static constexpr UINT kUnifyStep = 44157;
    // In the transaction "Vedir Edozi", with a progress range of six steps
    // (progress may be none): the grid removes repeated key signatures and
    // clefs, then runs the unifications the options choose, the spacing one
    // from the model column; then the part is laid out again.
    void UnifyScore(COperationRecorder& recorder, IProgress* progress, const CSystem* model,
                    const CUnifyOptions& options);

    // --- Operations handed to the grid (PartForwarders.cpp) ---
    // The part opens no transaction; its callers do.
    void Paste(CSystemManager& target, int& index, COperationRecorder& recorder, CPasteAssociationsMap& map,
               SPasteOptions* options);
    // Every measure, its chunks and every time signature are deselected.
    void DeselectAll();
    // Every measure, chunk, barline, time signature and span data is
    // unmarked.
    void UnmarkAll();
    // The staff's measures from the column on to the part's end are hidden
    // (0: the whole part).
    void HideStaffFrom(COperationRecorder& recorder, CStaff& staff, int firstSystem);
    // Every laid-out page of the part measures its lines' rows again (with
    // showHidden, hidden objects get boxes too). Not recorded: the layout
    // follows the score.
    void RemeasurePages(bool showHidden);
    // The first column's line is indented by the indent, the others not;
    // no column keeps a right indent.
    void SetFirstIndent(COperationRecorder& recorder, int indent);
    // The MIDI counterpart, none until the MIDI part exists.
    CMidiPart* GetMidiPart() const;
    // The greatest common divisor of the staves' tick divisors.
    int CommonTickDivisor() const;
    // Fills the order with the columns in playing order (repeats, endings
    // and jumps unfolded).
    void BuildPlayOrder(CPlayOrder& order) const;
    void BeamSelectedStems(COperationRecorder& recorder);
    void ClearSelectedPermanentVoices(COperationRecorder& recorder);
    // Whether a stem changed.
    bool ResetSelectedStemLengths(COperationRecorder& recorder);
    void SplitSelectedChords(COperationRecorder& recorder);
    void SwapColumnsAll(COperationRecorder& recorder);
    void ToggleSelectedHalfBeams(COperationRecorder& recorder);
    void SetSelectedArticulation(COperationRecorder& recorder, int first, int second);
    void ClearSelectedArticulations(COperationRecorder& recorder);
    void AlignVertically(COperationRecorder& recorder);
    void DeleteSelection(COperationRecorder& recorder);
    void MoveSelectedVoices(COperationRecorder& recorder, int first, int second);
    // Every selected voice of every vertical event of the part moves by the
    // staff steps (recorded).
    void MoveSelected(COperationRecorder& recorder, int steps);
    void LayoutSpans();
    // Every vertical event of every staff stacks its voices again.
    void RestackAll();
    // keep[staff][voice] 0 deletes the voice of the first 100 staves.
    void DeleteVoices(COperationRecorder& recorder, const BYTE (&keep)[100][4]);
    void RetimeAndRespaceAll(COperationRecorder& recorder);
    void SetMeasureLayoutParam2(COperationRecorder& recorder, int value);
    void SetSystemGapAndMeasureLayout(COperationRecorder& recorder, int gap, int first, int second);
    void RemoveUselessClefs(COperationRecorder& recorder, IProgress* progress);
    // The score's per-kind edits, each over every staff of the part.
    void SetAccelerandoProperty(COperationRecorder& recorder, int startPercent, int endPercent, int subKind);
    void SetCrescendoProperty(COperationRecorder& recorder, int begin, int end, int type);
    void SetHairpinProperty(COperationRecorder& recorder, int begin, int end, int type);
    void SetDynamicSymbolVelocity(COperationRecorder& recorder, int velocity, int symbolType);
    void SetSlurProperty(COperationRecorder& recorder, int first, int second);
    void SetTempoValue(COperationRecorder& recorder, int tempo, int tempoWordType);
    void SetTrillProperty(COperationRecorder& recorder, int value);
    // Every tuplet of the ratio first:second takes the text.
    void SetTupletText(COperationRecorder& recorder, int first, int second, const CString& text);
    // The arpeggio of every vertical event takes the spread.
    void SetArpeggioProperty(COperationRecorder& recorder, int spread);
    // Each answers whether anything changed.
    bool RemoveRubatoMarks(COperationRecorder& recorder);
    // The factor lies strictly between 0 and 1.
    bool SmoothTempo(COperationRecorder& recorder, double factor);
    bool ResetVelocities(COperationRecorder& recorder);
    bool SmoothVelocity(COperationRecorder& recorder, double factor);

    // --- Copies (PartDuplicate.cpp) ---
    // A copy of the part for the target score, through its records: the
    // copy's objects take ids from the target document's counter. The
    // caller adds the copy to the target (CScore::AddPart). None when the
    // records do not read back.
    CPart* Duplicate(CScore& target) const;
    // The round trip of Duplicate without the renumbering: the part's
    // records (with includedOnly only what the include marks select) read
    // back as a part whose grid is complete and linked, its objects still
    // under the stored ids (grid slots the records lack drew new ones from
    // the target's counter). The copy's objects are appended to kept, in
    // the order of kind numbers; the copy belongs to no score yet. None
    // when the records do not read back.
    CPart* CopyThroughRecords(CScore& target, bool includedOnly, CScoreObjectList& kept) const;

    // --- Page images (PartImages.cpp) ---
    // Folders and files visited by one relink at most.
    static constexpr int kMaxRelinkDepth = 8;
    static constexpr int kMaxRelinkEntries = 50000;
    bool HasPageImages() const { return !m_pageImages.empty(); }
    // Every entry with a path is loaded (its file opens and has its page).
    bool AllPageImagesLoaded() const;
    // False outside the list or for an empty entry.
    bool GetPageImage(int index, CString& path, int& pageInFile) const;
    // Grows the list, sets the entry and loads it (see LoadPageImage).
    void SetPageImage(int index, const CString& path, int pageInFile, const CString& documentFolder,
                      const CString& scoreFilePath);
    // Pages firstPage to lastPage show the file's pages from firstImagePage
    // on (each from 0); an empty file takes their images away. The file is
    // looked for as LoadPageImage does, from the folder of the score's file.
    void AssociatePageImages(int firstPage, int lastPage, const CString& file, int firstImagePage,
                             const CString& scoreFilePath);
    // Loads the entry: finds its file and checks that it has the entry's
    // page, decoding nothing. The stored path is data from a file: back
    // slashes become slashes, a drive letter is dropped and a relative
    // path is taken from the document folder. When it does not open, the
    // document folder with the path's file name is tried, then the
    // folder's TIFF or BMP files named like the score file. A PDF is not
    // converted while a file loads. False leaves the entry not loaded.
    bool LoadPageImage(int index, const CString& documentFolder, const CString& scoreFilePath);
    // Loads every entry with a path, from the score file's folder; each
    // file is opened once however many entries name it.
    void LoadPageImages(const CString& scoreFilePath);
    // For every entry with a path: the files under the home folder named
    // like the path's base name, tried until one loads. Symbolic links are
    // not followed; the search stops at kMaxRelinkDepth folders down and
    // after kMaxRelinkEntries entries. False when cancelled, otherwise
    // whether every entry with a path is loaded.
    bool RelinkPageImages(IProgress* progress);
    // The store that decodes the entries' pages: the score's, or the part's
    // own while it belongs to no score.
    CPageImageStore& GetPageImageStore() const;
    // The entry's page, decoded by the store on first use; none for an
    // entry not loaded or a page the store cannot decode (unreadable, past
    // its caps or its memory budget).
    const SDecodedPageImage* GetDecodedPageImage(int index) const;
    // Layout units (9144 per inch) per pixel of the entry's image behind a
    // page of the size given in layout units; below 200 dots per inch the
    // image is fitted to the page. 0 for an entry without a decoded page.
    double GetPageImageScale(int index, int pageWidth, int pageHeight) const;
    // The entry's page scaled by the image scale, the zoom (percent) and
    // the device's dots per inch; a null image for an entry without a
    // decoded page, with message set to "Image not found" with the path and
    // page.
    QImage MakePageImageBitmap(int index, int pageWidth, int pageHeight, int zoom, int deviceDpi,
                               CString& message) const;
    // Below the rows the list holds: one row per entry (path, page from 1,
    // page count), then empty rows up to the page count given.
    void FillPageImageList(CListCtrl& list, int pageCount) const;

    // Passes the flag on to the part's columns and staves.
    void SetIncluded(bool included) override;
    // Asks every column and staff; included when any answered true.
    bool IncludeIfSelected() override;
    // Reads the 'part' body: the staff ids become row 0, the column ids row
    // 1.
    void ReadBody(CENFReader& reader) override;
    // Places a staff listed in row 0, or a column listed in row 1, at its
    // index of the grid: the index in the row, known without a search of
    // the row's thousands of ids.
    void ResolveReferenceAt(std::size_t row, std::size_t index, CScoreObject* object) override;
    // Numbers the bars; a column without a time signature in force takes
    // over the previous column's.
    void SortChildren() override;
    // The grid's objects, then the part.
    void CollectInto(CScoreObjectList& list) override;
    void DropLinks() override;

    // The part's records: its own, then its staves with their span data,
    // then its columns with their measures and barlines. With includedOnly
    // every staff, column, measure and barline is still written; chunks,
    // span data and signatures only when included.
    void WriteRecords(CENFWriter& writer, bool includedOnly) const;

private:
    void MakeGrid();

    CScore* m_pScore = nullptr;
    std::unique_ptr<CSystemManager> m_pManager;
    // Destroyed before the grid whose measures the pages list.
    CENFPageList m_pages;
    int m_index = -1;
    CString m_name;
    BYTE m_firstHeader = 0;
    BYTE m_secondHeader = 0;
    int m_firstHeaderOffset = 0;
    int m_secondHeaderOffset = 0;
    CPageTemplateList m_pageTemplates;
    std::vector<SPageImageRef> m_pageImages;
    // Made on first use while the part belongs to no score.
    mutable std::unique_ptr<CPageImageStore> m_pOwnImageStore;
};

} // namespace ov
