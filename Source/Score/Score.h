#pragma once

// CScore: the root of a score (kind 'scor', id 0). It owns the parts in
// order and what all parts of one score share: the page view's record
// pools, the instrument templates, the text styles, the automatic drum
// track, the default tempo, title and composer, the MIDI model's device
// volumes and the layout generation through which page views learn that
// the layout changed. It reads and writes the score record ('scor') and
// loads and saves whole score files.
//
// A score document owns exactly one score; the score clipboard owns a
// private one, recognition one per page. The score is changed on the GUI
// thread; a load parses on the worker thread of a progress task, before any
// view shows the score.
//
// The implementation is split by concern: Score.cpp (construction, tables,
// tempo, MIDI), ScoreParts.cpp (the part list), ScoreBody.cpp (the 'scor'
// record body), ScoreFile.cpp (loading and saving whole files, with
// ScoreFileLoader doing the parse).

#include "Mac/MacMFC/Collections/String.h"
#include "Mac/MacMFC/WinTypes.h"
#include "Score/DrumTrackSettings.h"
#include "Score/PageBitmapCache.h"
#include "Score/PageLayout/Pages/RecordPoolTypes.h"
#include "Score/Parts/InstrumentTemplateList.h"
#include "Score/ScoreObject.h"
#include "Score/Texts/ETextStyleMgr.h"

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace ov {

class CDC;
class CENFPage;
class CENFReader;
class CENFWriter;
class CListCtrl;
class CMidiSyncObject;
class CNewScoreParams;
class COperationRecorder;
class CPageImageStore;
class CPageTemplateList;
class CPart;
class CRect;
class CScoreDrawContext;
class IMidiModel;
class IPageViewState;
class IProgress;
class IPropertiesOwner;
class IScoreDocument;
struct SNewStaffSetup;
class CSystemTemplateList;

// How the last CScore::Load ended.
enum class EScoreLoadResult {
    Loaded,
    // Neither "ENF " nor "EMNF": nothing was reported.
    NotAScoreFile,
    // A version the program cannot read: "Incorrect file version" was shown.
    IncorrectVersion,
    // "File corrupted" was shown.
    Corrupted,
    // The user cancelled the load; nothing was reported.
    Cancelled,
};

class CScore : public CScoreObject {
public:
    static constexpr int kDeviceCount = 32;
    // The one score parameter: the recognised-layout flag.
    static constexpr int kRecognisedLayoutParam = 0;
    // Application setting: the view mode of new scores (3 is the long view).
    static constexpr UINT kViewModeSetting = 8372;

    // An empty score with the built-in text styles, an empty template table,
    // generation 1, the view mode of the application setting, the default
    // tempo 4 / 0 / 100, full device volumes and five pools of 1000 free
    // records each.
    CScore();
    // Forgets the drum-track part and deletes the parts in list order.
    ~CScore() override;

    // The owning document, or none.
    void SetDocument(IScoreDocument* document) { m_pDocument = document; }
    IScoreDocument* GetDocument() const { return m_pDocument; }
    // The one object-id counter of the score: a shared counter when one is
    // given, else the document's, or the score's own while it has no
    // document (never none). Advanced through NextObjectId.
    LONG* GetIdCounter() const;
    // A page score of a recognition has no document but numbers its objects
    // from the document's counter (not owned; null forgets it).
    void ShareIdCounter(LONG* counter) { m_pSharedIdCounter = counter; }
    // The document's settings owner, or none.
    IPropertiesOwner* GetDocumentProperties() const;

    // --- Files (ScoreFile.cpp, ScoreBody.cpp) ---

    // Loads the score file the reader holds (read whole already) into this
    // score and remembers the document. Files that are not score files
    // answer false silently; unreadable versions and corrupt data answer
    // false after a message over the main window; a cancelled load answers
    // false silently. GetLoadResult tells which. With a document the parse
    // runs as its progress task; without one it runs here and reports
    // nothing. The parse fills a fresh score whose contents replace this
    // one's only when the whole load succeeded: a load that fails or is
    // cancelled leaves the score and the document's settings, id counter and
    // drum instrument as they were.
    BOOL Load(IScoreDocument* document, CENFReader& reader);
    EScoreLoadResult GetLoadResult() const { return m_loadResult; }
    // Writes the header, the 'scor' record and every part's records (with
    // includedOnly only the parts whose included mark is set). False when
    // the writer refused something (a part's record, a string or a blob too
    // long for its length); the score record itself has no such limit.
    bool Save(CENFWriter& writer, bool includedOnly);
    // The body of the 'scor' record, from the part count on.
    void WriteScoreBody(CENFWriter& writer, bool includedOnly) const;
    // Reads it back; the part ids become the score's pending row 0 and the
    // drum-track part id is kept for the load.
    void ReadScoreBody(CENFReader& reader);

    // --- Parts (ScoreParts.cpp) ---

    int GetPartCount() const { return static_cast<int>(m_parts.size()); }
    // The part at an index, or none outside the list.
    CPart* GetPart(int index) const;
    // Appends the part (the score takes it over), renumbers the part indices
    // and, when the score has a MIDI model and the part a MIDI part, puts
    // that into the model at the part's index. False, adding nothing, when
    // the part already belongs to something.
    bool AddPart(CPart* part);
    // A part under the id with a grid of one staff and one column of width
    // 10668 holding one measure and two barlines, under the given ids, at
    // the index (clamped to the list); the indices are renumbered and every
    // part is laid out again. What the part insertion operation applies.
    void InsertPartAt(int index, DWORD partId, DWORD staffId, DWORD systemId, DWORD measureId,
                      DWORD leftBarlineId, DWORD rightBarlineId);
    // Takes the part at the index out, forgets it as drum-track part, takes
    // its MIDI part out of the model, deletes it and renumbers the indices.
    // What the part deletion operation applies; no layout.
    void RemovePartAt(int index);
    // The part with that id, or none.
    CPart* FindPart(DWORD id) const;
    // Its index, or -1.
    int GetPartIndex(const CPart* part) const;
    // The first part whose included mark is set, or none.
    CPart* GetFirstIncludedPart() const;
    // Runs IncludeIfSelected on every part; how many answered true.
    int CountIncludedParts();
    // The part whose MIDI part plays the automatic drum track, or none.
    CPart* GetDrumTrackPart() const { return m_pDrumTrackPart; }
    // Every part's objects; not the score itself.
    void CollectInto(CScoreObjectList& list) override;
    // The image files of every part's recognised pages, part by part in
    // page order (empty entries left out).
    void GetPageImageFiles(std::vector<CString>& files) const;

    // --- MIDI model (Score.cpp) ---

    // When the score is not linked to that model yet: with relink, links
    // score and model both ways; then lets the model attach the score.
    void LinkMidi(CMidiSyncObject& midi, bool relink);
    // The MIDI counterpart as the document's MIDI model, or none.
    IMidiModel* GetMidi() const;
    // Hands the 32 device volume pairs read with the score to the model.
    void PassDeviceVolumes(IMidiModel& midi) const;
    void GetDeviceVolume(int device, int& first, int& second) const;

    // --- Score values (Score.cpp) ---

    // Beat unit (4 a quarter, 3 a half ...), dots and beats per minute.
    void GetDefaultTempo(int& unit, int& dotted, int& beatsPerMinute) const;
    // Beats per minute x the beat's length with its dots / a quarter's.
    int GetDefaultQuarterTempo() const;
    // Stores the default tempo and, with a MIDI model, sets its tempo to the
    // quarter-note tempo.
    void SetDefaultTempo(int unit, int dotted, int beatsPerMinute);

    // Parameter 0 is the recognised-layout flag (0 or 1); any other reads 0
    // and is not stored.
    int GetParam(int param) const;
    void ApplyParam(int param, int value);

    const CString& GetTitle() const { return m_title; }
    const CString& GetComposer() const { return m_composer; }
    void SetTitleAndComposer(const CString& title, const CString& composer);

    CETextStyleMgr& GetTextStyles() { return m_textStyles; }
    const CETextStyleMgr& GetTextStyles() const { return m_textStyles; }
    const CInstrumentTemplateList& GetInstrumentTemplates() const { return m_instrumentTemplates; }
    void SetInstrumentTemplates(const CInstrumentTemplateList& templates);
    // Takes the other score's instrument templates and text styles.
    void CopyTemplatesFrom(const CScore& other);
    const CDrumTrackSettings& GetDrumTrackSettings() const { return m_drumTrackSettings; }
    CDrumTrackSettings& GetDrumTrackSettings() { return m_drumTrackSettings; }

    // --- Layout ---

    // The page views rebuild when it differs from the one they built for
    // (they start from 0, which it never is).
    int GetLayoutGeneration() const { return m_layoutGeneration; }
    // Moves to the next generation.
    void AdvanceLayoutGeneration();
    // The generation after the given one: 1 more, skipping 0 (after -1
    // comes 1), wrapping after the largest value.
    static int NextLayoutGeneration(int generation);
    // The page views' layout mode; 3 is the long view.
    int GetViewMode() const { return m_viewMode; }
    static constexpr int kLongViewMode = 3;
    bool IsLongView() const { return m_viewMode == kLongViewMode; }

    // The page view's record pools, each growing by 1000 records when it
    // runs out. They outlive the score's chunks and staff rows.
    CChunkBoxPool& GetBoxPool() { return *m_pBoxPool; }
    CChunkHitAreaPool& GetHitAreaPool() { return *m_pHitAreaPool; }
    CChunkMarkerPool& GetVelocityMarkerPool() { return *m_pVelocityMarkerPool; }
    CChunkMarkerPool& GetTempoMarkerPool() { return *m_pTempoMarkerPool; }
    CStaffPositionPool& GetStaffPositionPool() { return *m_pStaffPositionPool; }

    // --- Layout and pages (ScoreLayout.cpp) ---

    // Lays out the part, or every part when none is given (the long view
    // when the view mode is 3), then advances the layout generation.
    void Relayout(CPart* part);
    // Lays out the part from the line holding the column of the index on
    // (CSystemManager::LayoutPages), then advances the layout generation.
    void RelayoutFrom(CPart& part, int changedColumn);
    // Stores the view mode and lays out every part.
    void SetViewMode(int mode);
    // Every part measures its measures' texts and lyrics with the device
    // context.
    void MeasureTexts(CDC& dc);
    // Measures the texts with the context, then two layout passes.
    void RelayoutWithContext(CDC& dc);
    // Refills the list of pages from the parts, in part order, and advances
    // the generation.
    void RebuildPageList();
    // The laid-out pages of every part, valid until the next layout.
    const std::vector<CENFPage*>& GetPages() const { return m_pages; }
    // The page's index in the score's page list, or -1.
    int GetPageIndex(const CENFPage* page) const;
    // Every page of the list recomputes its systems' layout, as printed
    // (hidden objects get no boxes).
    void RefreshPages();
    // Every system of every part updates the timing of its measures.
    void UpdateAllTiming();
    // Every staff relinks its key signatures, then its clefs.
    void LinkKeySignatures();
    // Every part renumbers its bars.
    void RenumberAllBars();
    // Every system hands its lock-to-time-signature flag to its MIDI system.
    void UpdateMidiSystemLocks();
    // Every part takes the page templates (recorded with an undo history),
    // keeping its lines' measures with keepJustification, one progress step
    // per part; with relayout every part is laid out again afterwards.
    void ApplyPageTemplates(COperationRecorder& recorder, const CPageTemplateList& templates, bool relayout,
                            IProgress* progress, bool keepJustification = false);
    // Every part registers its laid-out pages in the context (which the
    // caller reset), then the context computes the rows' average spacing.
    void RegisterPages(CScoreDrawContext& dc);
    // The same registration, under the name the loading side uses.
    void PreparePages(CScoreDrawContext& dc);
    // Every part draws its registered pages that meet the clip (device
    // units; none for all). Without a view the pages are printed.
    void DrawPages(CScoreDrawContext& dc, IPageViewState* view, const CRect* clip);
    // Every part draws the page images behind its registered pages that
    // meet the clip (device units), from its cache in caches (one per part,
    // in part order). Caches that do not match the parts and page-image
    // lists are made anew, empty, first.
    void DrawPageImages(CScoreDrawContext& dc, const CRect& clip, std::vector<PageBitmapCache>& caches);
    // The list is emptied, then every part adds a row per page-image entry
    // and empty rows for its pages without one.
    void FillPageImageList(CListCtrl& list);
    // One cache per part, each with one empty slot per page-image entry.
    void PreparePageImageCaches(std::vector<PageBitmapCache>& caches) const;
    // True when every part's page images are loaded.
    bool AllPageImagesLoaded() const;
    // True when any part holds page-image entries.
    bool HasPageImages() const;
    // The part's pages firstPage to lastPage (from 0) show the file's pages
    // from firstImagePage (from 0) on; an empty file takes their images
    // away. Nothing for a part that does not exist.
    void AssociateImage(int part, int firstPage, int lastPage, const CString& file, int firstImagePage,
                        const CString& scoreFilePath);
    // Decodes the parts' page images within one memory budget.
    CPageImageStore& GetPageImageStore() const { return *m_pPageImageStore; }

    // --- Recorded edits of the score (ScoreEdit.cpp) ---
    //
    // With an undo history each records its operation; without one it makes
    // the same change directly.

    // "Insert part": a part under six new ids from the recorder (part, first
    // staff, column, measure, left and right barline) at the index; the new
    // part.
    CPart* InsertPart(COperationRecorder& recorder, int index);
    // InsertPart, then the new part takes the New score parameters with the
    // staff set-up and page templates (CPart::ApplyNewScoreParams), then
    // every part is laid out again; the new part.
    CPart* InsertPartFromParams(int index, COperationRecorder& recorder, const CNewScoreParams& params,
                                const std::vector<SNewStaffSetup>& staffSetup, const CPageTemplateList& templates);
    // "Delete part": the part records its deletion (CPart::RecordDeletion),
    // then every part is laid out again.
    void DeletePart(CPart* part, COperationRecorder& recorder);
    // "Set default tempo".
    void ChangeDefaultTempo(COperationRecorder& recorder, int unit, int dotted, int beatsPerMinute);
    // A half note at 60 when the first part's first column has 2/2 (or the
    // 2 of the alla-breve symbol); otherwise nothing.
    void SetTempoFromMeter(COperationRecorder& recorder);
    // The change the drum-track operation applies: the settings (cleared for
    // none) and the drum part (none: no drum part).
    void SetDrumTrack(const CDrumTrackSettings* settings, CPart* part);
    void SetParam(COperationRecorder& recorder, int param, int value);
    // The score's table becomes a copy of the styles.
    void SetTextStyles(COperationRecorder& recorder, const CETextStyleMgr& styles);
    // The score's instrument-template table becomes a copy of the table.
    void SetInstrumentTemplates(COperationRecorder& recorder, const CInstrumentTemplateList& templates);
    // A copy of the score's instrument-template table takes the change, then
    // replaces the table as one score-voices change (undo gives the whole
    // old table back).
    void ChangeInstrumentTemplates(COperationRecorder& recorder,
                                   const std::function<void(CInstrumentTemplateList&)>& change);
    // This score's styles merged with the other's (styleMap: other index ->
    // index here) become the score's table.
    void ChangeTextStyles(COperationRecorder& recorder, const CScore& other, std::map<int, int>& styleMap);
    // The score at percent / 100 of its size: the heights of the styles
    // after the six built-in ones (truncated), then every part's columns
    // (CSystem::Scale) and page templates (CPageTemplateList::Scale).
    void ScaleTextStyles(COperationRecorder& recorder, int percent);

    // --- Score-wide edits run on every part (ScoreWideEdit.cpp) ---
    //
    // Each runs a part's operation of the system manager on every part, in
    // order; those with a step of their own ("Edit tempo", "Change
    // velocity", the property steps) open it around the loop. Those that
    // answer say whether any part changed.

    void ApplyAccelerandoPercents(COperationRecorder& recorder, int startPercent, int endPercent, int subKind);
    void ApplyCrescendoPermille(COperationRecorder& recorder, int begin, int end, int type);
    void ApplyHairpinPermille(COperationRecorder& recorder, int begin, int end, int type);
    void ApplyDynamicVelocity(COperationRecorder& recorder, int velocity, int symbolType);
    void ApplySlurExtension(COperationRecorder& recorder, int first, int second);
    void ApplyTempoValue(COperationRecorder& recorder, int tempo, int tempoWordType);
    void ApplyTrillValue(COperationRecorder& recorder, int value);
    void ApplyArpeggioValue(COperationRecorder& recorder, int value);
    void ApplyDurationParam(COperationRecorder& recorder, int param, int value, bool stems, bool rests);
    void ApplyTupletText(COperationRecorder& recorder, int actual, int normal, const CString& text);
    // The staves of every part give a tuplet of the ratio first:second and
    // the text to the groups of the voice whose rhythm is the pattern's
    // (CStaff::RhythmText of the model group), under the mode's beam test
    // (CStaff::ApplyTupletToSimilarGroups). The caller opens the step
    // "Insert tuplet". Answers the number of tuplets made.
    int ApplyTupletPattern(COperationRecorder& recorder, const std::string& pattern, int voice, int mode, int first,
                           int second, const CString& text);
    bool RemoveRubatoMarks(COperationRecorder& recorder);
    // The factor lies strictly between 0 and 1.
    bool SmoothTempo(COperationRecorder& recorder, double factor);
    bool ResetVelocities(COperationRecorder& recorder);
    bool SmoothVelocities(COperationRecorder& recorder, double factor);
    bool AlignChunks(COperationRecorder& recorder, DWORD kind);
    bool AutoBeamSelectedMeasures(COperationRecorder& recorder);
    bool RespaceSelectedSystems(COperationRecorder& recorder);
    void DeleteEmptyOssiaStaves(COperationRecorder& recorder);
    void SetTextStyleAll(COperationRecorder& recorder, int style);
    void SetSelectedTextStyle(COperationRecorder& recorder, int style);
    // Every text chunk whose style is a key of the map takes the mapped
    // style.
    void RemapTextStyles(COperationRecorder& recorder, const std::map<int, int>& styles);
    void RestackAll();
    void UnmarkAll();
    // Every part refreshes its selection marks (CPart::RefreshMarks).
    void RefreshMarks();
    // Every part deletes its selected objects (CPart::DeleteSelection),
    // inside the caller's transaction.
    void DeleteMarked(COperationRecorder& recorder);

    // --- New, cloned and recognised scores (ScoreCreate.cpp) ---
    //
    // Clone: a new score of the target document with copies of the part (or of every part), this score's
    // text styles, instrument templates, drum track, tempo, title, composer and recognised-layout flag, laid
    // out; the caller owns it, none when a part does not copy. (MusicXML: ImportMusicXml in IO/MusicXML_Import.)

    // A new score for the document from the New score parameters: title,
    // composer and default tempo, then one part with the staff set-up and
    // page templates (InsertPartFromParams), applied directly without an
    // undo history. False when no part could be made.
    bool CreateFromParams(IScoreDocument* document, const CNewScoreParams& params,
                          const std::vector<SNewStaffSetup>& staffSetup, const CPageTemplateList& templates);
    // A new score for the document from the template score of the
    // parameters' system type in the list. The last type (Custom) becomes
    // the solo part for a set-up of one staff and the piano for two; the
    // type used is written back into the parameters. False, with no score
    // made, for a type outside the list or a template score that does not
    // load. The drum type gets its instructions; then the built-in
    // instrument templates, the staves' track names, title, composer and
    // default tempo, and the page templates applied without a history.
    bool CreateFromTemplate(IScoreDocument* document, CNewScoreParams& params,
                            const std::vector<SNewStaffSetup>& staffSetup, const CPageTemplateList& templates,
                            const CSystemTemplateList& list);
    // The text that tells how to make a drum pattern, under the id, to the
    // left of the first measure of the first part.
    void AddDrumInstructions(DWORD id);
    CScore* Clone(IScoreDocument* target, CPart* part) const;
    // Moves the page score's first part into this score: the page's own text
    // styles (from the seventh on) join this score's table as the
    // recognition styles of their size and slant and the part's texts follow
    // them; then the part becomes this score's next part (asNewPart, or no
    // part here yet) or its columns go to the end of the last part, the
    // staves paired from the bottom when missing rows go to the top
    // (addAtTop), else from the top. The page score keeps no part.
    void MergePageScore(CScore& pageScore, bool asNewPart, bool addAtTop);
    // After a merge: every part's bars are counted again and its staves'
    // group marks completed into the recorder.
    void FinishSystemManagers(COperationRecorder& recorder);
    // (ScoreRecognition.cpp) After the recognised pages are merged, applied
    // directly: every part's clean-up (one progress step per part); then,
    // in one unnamed step, the hidden dynamics of grand staves, the
    // columns' timing, a layout pass, the pages' finishing step, "Remove
    // useless clefs", the leading measures' layout, the default tempo from
    // the meter, and the guitar chords of each part at one height.
    // `fitBars`, when given, runs once every part is cleaned up and timed,
    // before short measures are decided: the recognition's bar fitting. It
    // answers, per part and measure column, the length the column's staves
    // agree on, and a column stays short only where they agree it is.
    void FinishRecognition(bool recognition, IProgress* progress,
                           const std::function<std::vector<std::vector<int>>(CScore&)>& fitBars = {});

private:
    friend class CScoreFileLoader; // fills the part list of a load

    // Takes over what a load read into the fresh score: its parts (deleting
    // this score's own), the drum-track part, title, composer, tempo,
    // templates, text styles, drum patterns, device volumes and the
    // recognised-layout flag. The document, the pools, the layout generation
    // and the view mode stay.
    void TakeLoadedContents(CScore& loaded);

    IScoreDocument* m_pDocument = nullptr;
    // Counts while there is no document; a pointer to it is handed out.
    mutable LONG m_ownIdCounter = 0;
    LONG* m_pSharedIdCounter = nullptr;
    std::unique_ptr<CChunkBoxPool> m_pBoxPool;
    std::unique_ptr<CChunkHitAreaPool> m_pHitAreaPool;
    std::unique_ptr<CChunkMarkerPool> m_pVelocityMarkerPool;
    std::unique_ptr<CChunkMarkerPool> m_pTempoMarkerPool;
    std::unique_ptr<CStaffPositionPool> m_pStaffPositionPool;
    std::unique_ptr<CPageImageStore> m_pPageImageStore;
    CInstrumentTemplateList m_instrumentTemplates;
    CETextStyleMgr m_textStyles;
    std::array<int, kDeviceCount> m_deviceVolumeA;
    std::array<int, kDeviceCount> m_deviceVolumeB;
    CDrumTrackSettings m_drumTrackSettings;
    CPart* m_pDrumTrackPart = nullptr;
    // The drum-track part's id as read, used only while loading.
    DWORD m_drumTrackPartId = 0;
    std::vector<CPart*> m_parts;
    // The parts' pages (owned by the parts), rebuilt by their layouts.
    std::vector<CENFPage*> m_pages;
    int m_layoutGeneration = 1;
    int m_viewMode = 1;
    int m_tempoUnit = 4;
    int m_tempoDotted = 0;
    int m_tempoBeatsPerMinute = 100;
    CString m_title;
    CString m_composer;
    BYTE m_recognisedLayout = 0;
    EScoreLoadResult m_loadResult = EScoreLoadResult::Loaded;
};

} // namespace ov
