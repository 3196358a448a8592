#pragma once

// CSystemManager: the grid of one part. Its columns are CSystem objects
// (measure columns), its rows CStaff objects, and every crossing holds one
// CMeasure, owned by the column and listed by the row. The manager owns
// both vectors, keeps the cached row and column indices and the bar numbers
// cached on the barlines, carries out every structural edit of the grid
// (raw, as undo operations, loading and recognition apply them, and
// recorded, as editing commands use them), writes the grid's records and
// breaks the columns into page lines and pages.
//
// Invariants after every structural edit: every column holds one measure
// slot per row, in row order, and slot r of column c is slot c of row r;
// the right barline of column c is the left barline of column c + 1.
//
// New ids come from the document's object-id counter (incremented first);
// a part without a document counts with a counter of its manager.
//
// Implementation by concern: SystemManager.cpp (lookups), SystemManagerEdit
// .cpp (raw edits), SystemManagerRecorded.cpp (recorded edits),
// SystemManagerGrid.cpp (new grids, bar numbers, appending a part),
// SystemManagerLayout.cpp (pages), SystemManagerFile.cpp (records and the
// link after loading).
//
// GUI thread, or the worker thread that loads or recognises a score no view
// shows yet.

#include "Mac/MacMFC/WinTypes.h"
#include "Score/ScoreObject.h"

#include <array>
#include <climits>
#include <map>
#include <string>
#include <vector>

namespace ov {

class CBarlineChunk;
class CDynaSymbolChunk;
class CENFPageList;
class CENFWriter;
class CLongChunkEnd;
class CMeasure;
class CMeasureChunk;
class COperationRecorder;
class CPageTemplateList;
class CPart;
class CPasteAssociationsMap;
class CScoreDrawContext;
class CStaff;
class CString;
class CSystem;
class IProgress;
class IPropertiesOwner;
struct SPasteOptions;

class CSystemManager {
public:
    // Index searches that miss.
    static constexpr int kNotFound = INT_MAX;

    explicit CSystemManager(CPart* part);
    // Destroys every staff, then every column.
    virtual ~CSystemManager();

    CSystemManager(const CSystemManager&) = delete;
    CSystemManager& operator=(const CSystemManager&) = delete;

    // Passes the include-in-save flag to every column, then every staff.
    virtual void SetIncluded(bool included);
    // Every column, then every staff; true when any answered true.
    virtual bool IncludeIfSelected();
    // Every column with its contents and right barline, every staff with its
    // span data, last the first column's left barline.
    virtual void CollectInto(CScoreObjectList& list);

    CPart* GetPart() const { return m_pPart; }
    // The counter of the part's score (the document's, or the score's own),
    // or the grid's own while it belongs to no score.
    LONG& GetIdCounter();
    // Increments the id counter and answers the new value.
    DWORD NewId();

    // --- Lookups (SystemManager.cpp) ---
    CStaff* GetStaff(int index) const;
    CSystem* GetSystem(int index) const;
    int GetStaffCount() const { return static_cast<int>(m_staves.size()); }
    int GetSystemCount() const { return static_cast<int>(m_systems.size()); }
    CStaff* GetNormalStaff(int n) const;
    int CountNormalStaves() const;
    // The staff's place among the staves that are no ossia staves;
    // kNotFound for an ossia staff or a staff of another part. The relink
    // dialog asks it as IndexOfNormalStaff.
    int GetNormalStaffIndex(const CStaff* staff) const;
    int IndexOfNormalStaff(const CStaff* staff) const { return GetNormalStaffIndex(staff); }
    int GetStaffIndex(const CStaff* staff) const;
    int GetSystemIndex(const CSystem* system) const;
    CSystem* GetFirstSystem() const;
    CSystem* GetLastSystem() const;
    // The first row's measure of the first column; with placedOnly the first
    // measure down that column placed on a page line.
    CMeasure* GetFirstMeasure(bool placedOnly) const;
    int GetFirstBarNumber() const;
    int GetLastBarNumber() const;
    // The column whose bars contain the number, or none.
    CSystem* FindSystemByBarNumber(int number) const;
    CScoreObject* FindSpanData(DWORD id) const;
    IPropertiesOwner* GetSettings() const;
    bool HasOneStaff() const { return GetStaffCount() < 2; }
    bool HasSeveralStaves() const { return GetStaffCount() > 1; }
    bool HasPercussionStaff() const;
    // The smallest placement (vertical position code) of the chunks of a
    // kind, of the selected ones only when asked; INT_MAX for none
    // (SystemManagerAlign.cpp).
    int GetMinPlacement(DWORD kind, bool selectedOnly) const;
    // 400 cells: for each of the first 100 staves and each of its four
    // voices, 1 when a measure of the staff uses the voice.
    void CollectVoiceUsage(int (&usage)[400]) const;

    // --- Raw structural edits (SystemManagerEdit.cpp) ---
    // A new staff at the row (past the end: appended), id 0 drawing a new
    // one; its measure slots are empty for the caller to fill.
    CStaff* InsertStaff(DWORD id, int ossiaKind, int row);
    // Removes and destroys a staff whose measures were deleted before.
    void RemoveStaff(CStaff* staff);
    // A new empty column (no measures) at the index and one new barline.
    // before: the new column takes the barline before the index's column
    // instead of after the previous column. The first column of a grid
    // without columns needs a second new barline (otherBarlineId, which
    // goes to its other side); none without one.
    CSystem* InsertSystem(DWORD id, DWORD barlineId, int index, bool before, DWORD otherBarlineId = 0);
    // A new column with a new measure in every row and new barlines.
    CSystem* InsertSystemWithMeasures(int index, int width, int barlineStyle);
    // Takes the column out of the grid (the caller destroys it) with one of
    // its barlines: the left one when keepRight, else the right one. A
    // barline no column holds any more goes to the deleted list when one is
    // given (its owner deletes it), else it is destroyed.
    void RemoveSystem(CSystem* system, bool keepRight, CScoreObjectList* deleted);
    void SwapMeasures(CStaff* staffA, int columnA, CStaff* staffB, int columnB);
    // Sets the part and sizes both vectors, new slots empty (before loading
    // fills them).
    void Resize(CPart* part, int rows, int columns);
    void SetStaffAt(int index, CStaff* staff);
    void SetSystemAt(int index, CSystem* system);
    // Every column's width := percent x width / 100.
    void ScaleWidths(int percent);

    // --- Column spacing (SystemManagerSpacing.cpp) ---
    // Every column runs its spacing (CSystem::RunSpacing).
    void UpdateSpacing(COperationRecorder& recorder);
    // "Apply auto space": every column with a measure selected as a whole
    // runs its spacing; true when any did.
    bool UpdateSpacingSelected(COperationRecorder& recorder);

    // --- Recorded structural edits (SystemManagerRecorded.cpp) ---
    CStaff* AddStaff(COperationRecorder& recorder, int ossiaKind, int row);
    CSystem* AddSystem(COperationRecorder& recorder, int index, bool before);
    CMeasure* CreateMeasure(int column, int row, COperationRecorder& recorder, LONG& idCounter);
    void FillMissingMeasures(int row, COperationRecorder& recorder, LONG& idCounter);
    // A measure for the staff in every column; with a model staff each takes
    // the settings of the model's measure in its column.
    CStaff* CreateStaffMeasures(COperationRecorder& recorder, DWORD staffId, const CStaff* model);

    // --- New grids, bar numbers, appending (SystemManagerGrid.cpp) ---
    void CreateInitialGrid(CPart* part);
    void CreateGrid(CPart* part, DWORD staffId, DWORD systemId, DWORD measureId, DWORD leftBarlineId,
                    DWORD rightBarlineId);
    void CreateFirstSystem(DWORD systemId, DWORD measureId, DWORD leftBarlineId, DWORD rightBarlineId);
    void RenumberBars();
    // The first column is a pickup, bar 0: the document's bars are numbered
    // from 0 (when it has settings) and the part's bars counted again.
    void NumberPickupFromZero();
    // The same numbers as RenumberBars when only columns from the index on
    // changed since the last count: the count goes on from the number of the
    // column before. Appending column after column (a long import) stays
    // linear.
    void RenumberBarsFrom(int column);
    // Appends the other grid's columns after this one's, pairing the rows
    // from the top or, with fromBottom, from the bottom. Both grids need a
    // column; the other grid is left without columns.
    void AppendPart(CSystemManager& other, bool fromBottom);

    // --- Two-staff parts (SystemManagerStaffPair.cpp) ---
    // With exactly two normal staves, every staff's bracket flags are
    // recorded anew: 0x300 on the first normal staff, 0x500 on the second,
    // 0x100 on an ossia staff between them, the bits 0x770 cleared
    // everywhere else.
    void SetTwoStaffGroup(COperationRecorder& recorder);
    // Pan 114 for the first staff given, 14 for the second.
    void SetTwoStaffPan(COperationRecorder& recorder, CStaff& first, CStaff& second);
    // After the staves' grouping changed: every staff's pedal marks and
    // pedal-line steps remake their proxies in the staves of their group.
    void ResolvePedals();
    // After a load: ResolvePedals, then every column with notes on the
    // staff above or below gets its proxy there. The columns are gathered
    // row by row in the walk that finds the pedal marks, and take their
    // proxies once every pedal has its own: making a proxy adds it to the
    // other staff's measure, whose own columns may then make proxies in
    // this one.
    void ResolveLoadedProxies();

    // --- Part-wide passes (SystemManagerPasses.cpp) ---
    // None of the passes opens a transaction of its own: the caller runs
    // them inside its own, and without an undo history they apply directly.
    // The part's share of "Delete selection": every column deletes the
    // selected content of its measures; a column left without a visible
    // measure is deleted, or, as the part's only column, the part is
    // cleared instead. Then the first column's voices are normalised.
    void DeleteSelection(COperationRecorder& recorder);
    // Every span goes, every column is reset, the staves and then the
    // columns are deleted from the last down to one each; the first
    // column's measures forget their whole-measure selection.
    void ClearPart(COperationRecorder& recorder);
    // After a paste merged instrument templates: every staff whose template
    // row r differs from map[r] takes map[r].
    void ApplyInstrumentMap(COperationRecorder& recorder, const std::array<int, 256>& map);
    // Every measure clears its selection; the time signatures in force are
    // deselected.
    void DeselectAll();

    // --- Vedir Edozi and time signatures (SystemManagerUnify.cpp) ---
    // Each staff deletes the key signatures (clefs) that repeat the one in
    // force and relinks them; one progress step per staff (progress may be
    // none).
    void RemoveRedundantKeySignatures(COperationRecorder& recorder, IProgress* progress);
    void RemoveRedundantClefs(COperationRecorder& recorder, IProgress* progress);
    // Each staff keeps one key signature (clef) at its start, that of its
    // first visible measure; parseForChanges removes every clef, not only
    // those the clef's own tests select.
    void ResetKeySignatures(COperationRecorder& recorder);
    void ResetClefs(COperationRecorder& recorder, bool parseForChanges);
    // Each column gives its measures the key of its first visible measure.
    void UnifyKeySignaturesByColumn(COperationRecorder& recorder);
    // The part ends with the single time signature of its first column
    // (common time inserted there when a column has none in force).
    void UnifyTimeSignatures(COperationRecorder& recorder);
    // Every other column takes the source's line gap, and each measure the
    // four layout values of the source's measure of its row when that one
    // is placed on a page line.
    void CopyLayoutFrom(COperationRecorder& recorder, const CSystem& source);
    // A column without a time signature in force takes over the previous
    // column's (not recorded: after loading and recognition).
    void PropagateTimeSignatures();

    // --- Forwarding to every row or column (SystemManagerForwarders.cpp) ---
    // "Trill properties": every trill takes the value.
    void SetTrillProperty(COperationRecorder& recorder, int value);
    // "Properties": every tuplet of the ratio (number in the time of
    // inTimeOf) takes the text.
    void SetTupletText(COperationRecorder& recorder, int number, int inTimeOf, const CString& text);
    // Every staff gives a tuplet to the groups of the voice that repeat the
    // pattern's rhythm (CStaff::ApplyTupletToSimilarGroups); answers the
    // number of tuplets made.
    int ApplyTupletToSimilarGroups(COperationRecorder& recorder, const std::string& pattern, int voice, int mode,
                                   int first, int second, const CString& text);
    // "Arpeggio properties": the arpeggio of every vertical event takes the
    // spread.
    void SetArpeggioProperty(COperationRecorder& recorder, int spread);
    // Every vertical event restacks its voices.
    void RestackAll();
    // Every column passes its lock flag to its MIDI counterpart.
    void SyncMidiLock();
    // Every column updates the timing of its measures.
    void UpdateTiming();
    // Every staff relinks its key signatures (recomputing the pitches they
    // govern), then its clefs.
    void FixUpAfterLoad();
    // Every measure recounts its lyric lines and measures its texts with
    // the context, which holds a device context.
    void MeasureTexts(const CScoreDrawContext& dc);
    // Each listed column takes the line gap (its value 0).
    void SetLineGap(COperationRecorder& recorder, const std::vector<CSystem*>& systems, int value);
    // "Beam notes": every staff with a selected stem takes its selected
    // stems out of their beam when they all were in one; otherwise it beams
    // them voice by voice, main notes first, then grace notes. Then beams
    // of one stem are dissolved and spans left without pieces deleted.
    void BeamNotes(COperationRecorder& recorder);
    // The span properties of one kind, in every staff.
    void SetAccelerandoProperty(COperationRecorder& recorder, int startPercent, int endPercent, int subKind);
    void SetCrescendoProperty(COperationRecorder& recorder, int begin, int end, int type);
    void SetHairpinProperty(COperationRecorder& recorder, int begin, int end, int type);
    void SetSlurProperty(COperationRecorder& recorder, int value, bool on);
    // Every dynamic symbol (tempo word) of the kind takes the velocity
    // (tempo).
    void SetDynamicSymbolVelocity(COperationRecorder& recorder, int velocity, int symbolKind);
    void SetTempoValue(COperationRecorder& recorder, int tempo, int wordKind);
    // The parameter on every note stem (with notes) and rest (with rests).
    void SetVoiceParam(COperationRecorder& recorder, int param, int value, bool notes, bool rests);
    // The selected stems of every staff.
    void SetSelectedArticulation(COperationRecorder& recorder, int kind, bool above);
    void ClearSelectedArticulations(COperationRecorder& recorder);
    void ClearSelectedPermanentVoices(COperationRecorder& recorder);
    // Every selected note stem flips; true when one did.
    bool ResetSelectedStemLengths(COperationRecorder& recorder);
    void ToggleSelectedHalfBeams(COperationRecorder& recorder);
    void SplitSelectedChords(COperationRecorder& recorder);
    void SwapColumns(COperationRecorder& recorder);
    // True when any staff changed something.
    bool ResetVelocities(COperationRecorder& recorder);
    bool SmoothVelocity(COperationRecorder& recorder, double factor);
    bool SmoothTempo(COperationRecorder& recorder, double factor);
    bool RemoveRubatoMarks(COperationRecorder& recorder);
    // Every span whose markers stand in another staff follows them.
    void FollowStaffAll(COperationRecorder& recorder);
    void LayoutSpans();
    void CopyLeadingLayout(COperationRecorder& recorder);
    // Every text chunk of every column (every selected one) takes the
    // style; every text's style follows the map (after styles were merged).
    void SetTextStyle(COperationRecorder& recorder, int style);
    void SetSelectedTextStyle(COperationRecorder& recorder, int style);
    void RemapTextStyles(COperationRecorder& recorder, const std::map<int, int>& styles);
    // Every measure recognised from a page (page index not -1) moves its
    // page index by the count, and so do the voices and note heads in it
    // recognised from one (not recorded).
    void ShiftPageIndex(int count);
    // Clears the marks of every measure and its chunks, of the barlines and
    // time signatures of the columns and of every span with its pieces.
    void ClearMarks();
    // "Apply auto beams": every measure of a normal staff selected as a
    // whole is beamed again; true when one was.
    bool AutoBeamSelected(COperationRecorder& recorder);

    // --- Alignment (SystemManagerAlign.cpp) ---
    // Every chunk of the kind, selected or not, takes the smallest
    // placement among them (among the selected ones when asked). False,
    // setting nothing, when there is no such chunk.
    bool AlignChunksOfKind(COperationRecorder& recorder, DWORD kind, bool selectedOnly);
    // "Vertical alignment": with one selected vertical event in the part
    // every staff splits its selected events into one per voice; with
    // several it joins each run of selected events into its first. Each
    // staff then normalises its voices.
    void AlignVertically(COperationRecorder& recorder);

    // --- Tempo in force (SystemManagerTempo.cpp) ---
    // Each column hands the next one the tempo of its latest tempo mark,
    // word or rubato mark, or its own tempo in force without one.
    void PropagateTempo();

    // --- Clean-up deletions (SystemManagerCleanup.cpp) ---
    // On a copy of the rows: an ossia staff with nothing left to show is
    // deleted.
    void DeleteEmptyOssiaStaves(COperationRecorder& recorder);
    // On a copy of the rows: an ossia staff that holds no ossia is deleted
    // (after staves were moved between rows, as the relink dialog moves
    // them).
    void DeleteUnusedOssiaStaves(COperationRecorder& recorder);
    // Every measure deletes its empty voices and the chunks without
    // content; then every staff its spans that cannot stand.
    void DeleteEmptyContent(COperationRecorder& recorder);
    // "System manager changes": of the first 100 staves, each voice whose
    // cell (4 x row + voice, as CollectVoiceUsage fills it) is 0 is deleted
    // from every measure of the staff.
    void DeleteEmptyVoices(COperationRecorder& recorder, const int (&usage)[400]);
    // Where two neighbouring rows are both ossia staves, the upper one
    // moves its span data and its measures' chunks into the lower one.
    void MergeAdjacentOssiaStaves(COperationRecorder& recorder);

    // --- Grand staves (SystemManagerGrandStaff.cpp) ---
    // The staff across the brace (grouping bit 0x100 on both): the one
    // above for a measure in a bass clef, the one below otherwise, when its
    // measure in the chunk's column is in the other kind of clef. None
    // otherwise.
    CStaff* FindGrandStaffPartner(const CMeasureChunk& chunk) const;
    // A crescendo or hairpin ('cre[' or 'dyn[' start marker) gets a hidden
    // copy, markers hidden too, over the same columns and positions of the
    // partner staff, with its properties.
    void MirrorDynamicToPartner(COperationRecorder& recorder, const CLongChunkEnd& start);
    // A dynamic symbol on the side facing the partner (below the middle
    // line on a staff not in a bass clef, at or above it on one in a bass
    // clef) gets a hidden copy at the same place of the partner's measure.
    void MirrorDynamicSymbolToPartner(COperationRecorder& recorder, const CDynaSymbolChunk& symbol);
    // The matching dynamic of the same column on another braced staff (the
    // other staff of a piano pair): for crescendo or hairpin span data
    // (CDynamicCommonChunkData) the first other span of the same kind,
    // subtype, base pitch, voice and begin and end velocities; for a
    // dynamic symbol the first other symbol with the same position, type,
    // vertical position and velocity. None for anything else or when no
    // staff has one.
    CScoreObject* FindPartnerDynamic(const CScoreObject& dynamic) const;
    // After recognition: both rules for every shown crescendo, hairpin and
    // dynamic symbol of a shown measure; then every staff relinks its
    // dynamics.
    void MirrorDynamicsToPartners(COperationRecorder& recorder);

    // --- Recognition clean-up (SystemManagerRecognition.cpp) ---
    // The pass over a freshly recognised part: spans rebuilt, columns that
    // hold only clefs or signatures merged, volta endings numbered,
    // repeated key signatures removed, time signatures and clefs relinked,
    // voices normalised, pedals resolved, tablature staves aligned to the
    // notation above them. One progress step per staff (progress may be
    // none).
    void CleanUpAfterRecognition(COperationRecorder& recorder, IProgress* progress);
    // For each column but the last (columns repeating the last measure and
    // their right neighbours excepted): a column of clefs only before a
    // start repeat swallows the next column; a column of key or time
    // signatures only joins the previous one (its signatures, and those of
    // the next column, shown at line ends); so does one followed by a
    // column that starts a key signature. The columns shrink as it runs.
    void MergeSignatureColumns(COperationRecorder& recorder);
    // Ending numbers the recognition could not read (255) follow the
    // endings before them: 1, then twice the previous ending (2, 4, ...).
    void NumberEndings();
    // From the first placed measure of the first column down, each row's
    // voices are normalised along the row.
    void NormalizeAllVoices(COperationRecorder& recorder);

    // --- Recognised measure lengths (SystemManagerMeasureLengths.cpp) ---
    // Columns whose voices end short of their time signature stop keeping
    // to it and play as long as their notes, as imported ones do, where the
    // page shows why they are short: the first column of two or more (a
    // pickup); a column that completes the pickup to a full measure and is
    // the last or ends in a repeat; two neighbours that add up to one
    // measure (a measure split at a phrase end). Other columns keep to
    // their signature, a short one flagged by the timing check. Where
    // `agreedLengths` gives a column the length its staves agree on (the
    // recognition's bar fitting), the column is short only where that
    // length is: one staff that lost notes makes no pickup or split bar.
    // Needs the part's timing current; true when the first column is a
    // pickup.
    bool KeepRecognisedShortMeasures(COperationRecorder& recorder, const std::vector<int>& agreedLengths = {});
    // The columns that still keep to their time signature while their
    // longest voice ends short of it or runs past it, in order: the page
    // lost or added something there (a rest, a dot, a note). Each is logged
    // with its bar number and lengths under the part's name, so that the
    // user finds the measure instead of hearing it padded or stretched.
    std::vector<int> ReportOffLengthColumns(const CString& partName) const;

    // --- Tablature (SystemManagerTablature.cpp) ---
    // Every tablature staff right below a staff that is neither tablature
    // nor percussion takes that staff's rhythm when both show the same
    // music (CTabAligner). Not recorded: the last step of the clean-up of a
    // freshly recognised score.
    void AlignTablatureStaves();

    // --- Pasting (SystemManagerPaste.cpp) ---
    // Pastes this (clipboard) grid's columns into the target grid from the
    // column index, which advances by one per column; with the insert option
    // the clefs around the pasted range are repaired. The map learns the
    // source staff ids' target staves; each source staff then pastes its
    // spans (and its voices' MIDI settings) into its target staff, and the
    // target part completes its staff groups. Without options every
    // optional step runs (part copies).
    void Paste(CSystemManager& target, int& index, COperationRecorder& recorder, CPasteAssociationsMap& map,
               SPasteOptions* options);
    // After columns first to last were inserted: a row whose first pasted
    // measure opens with another clef of the kind in force before it opens
    // with that clef instead; a row whose music after the range opened with
    // the range's closing clef returns to the clef in force before it.
    void RepairClefsAfterInsert(COperationRecorder& recorder, CSystem& first, CSystem& last);

    // --- Pages (SystemManagerLayout.cpp) ---
    // Deletes the part's pages and breaks its columns into lines and pages
    // with the page templates: a line closes before a column that would
    // overflow the usable width (unless the barline before it keeps the
    // line) or whose barline starts a new page; a page refuses a line that
    // no longer fits below its lines. The long view puts every column on
    // one line of one page fitted to it and ignores page breaks. Then every
    // line's insets are brought up to date, the score's layout generation
    // advances and its list of pages is rebuilt.
    // With a changed column (an index past 0) the columns before it, and
    // the spans lying wholly before it, are taken as they were at the last
    // layout: the pages before the one holding the column's line stay, and
    // only the lines from that page on and the spans reaching it are laid
    // out again. Without laid-out pages, or in the long view, all is.
    // Without placeSpans the spans keep the pieces and places of the last
    // layout: for passes that only need the lines and pages, followed by
    // one that places them.
    void LayoutPages(CENFPageList& pages, CPageTemplateList& formats, bool longView, int changedColumn = 0,
                     bool placeSpans = true);

    // --- Records (SystemManagerFile.cpp) ---
    void WriteStaffIds(CENFWriter& writer) const;
    void WriteSystemIds(CENFWriter& writer) const;
    void WriteStaffRecords(CENFWriter& writer, bool includedOnly) const;
    void WriteSystemRecords(CENFWriter& writer, bool includedOnly) const;
    // After a part's records are resolved: whether the loaded rows, columns,
    // measures, barlines and time signatures form one grid (false: the file
    // is corrupt). Changes nothing.
    bool CheckLoadedGrid() const;
    // Then the grid is completed: missing measures are made with ids of the
    // counter and appended to the made list, a measure only a staff listed
    // joins its column, the measures learn their column and staff, the
    // barlines their part.
    void CompleteLoadedGrid(LONG& idCounter, CScoreObjectList& made);
    // A load that failed: forgets the rows and columns without deleting them.
    void DropLinks();

private:
    // How many of the laid-out pages stand before the page holding the
    // column's line; 0 when a page's first column left the grid.
    int LayoutKeptPages(const CENFPageList& pages, int changedColumn) const;
    // Cached indices.
    void NumberStaves();
    void NumberSystems(int from = 0);
    // Numbers the right barlines from the column on, the count going on
    // from the number given, and caches the columns' indices.
    void CountBars(int column, int number);
    // Creates a measure with the id at the crossing, attached to both sides,
    // with its MIDI counterpart.
    CMeasure* CreateMeasureAt(DWORD id, int column, int row);
    // Links the column's MIDI counterpart when the part has one.
    void LinkMidiSystem(CSystem& system, int index);
    // The first column of a grid without columns: width 10668, one measure
    // in the first row, two barlines of style 1, all with the given ids.
    CSystem* AppendFirstColumn(DWORD systemId, DWORD measureId, DWORD leftBarlineId, DWORD rightBarlineId);
    // A new staff at the row with a new measure in every column.
    CStaff* InsertFilledStaff(int ossiaKind, int row);

    CPart* m_pPart;
    std::vector<CSystem*> m_systems;
    std::vector<CStaff*> m_staves;
    LONG m_ownIdCounter = 0;
};

} // namespace ov
