#pragma once

// CStaff: one row of a part's grid (kind 'staf'). It lists its measures in
// column order (the columns own them), owns the span data that runs across
// its measures, and carries its name and abbreviation, grouping flags,
// ossia kind, instrument-template row, the MIDI settings of its four voices
// and its drum map.
//
// GUI thread, or the loading task of a score no view shows yet.

#include "Mac/MacMFC/Collections/String.h"
#include "Score/Parts/DrumMap.h"
#include "Score/ScoreObject.h"

#include <array>
#include <string>
#include <unordered_map>
#include <vector>

namespace ov {

class CChunk;
class CENFWriter;
class CMeasure;
class CMidiInstrument;
class CMidiInstrumentList;
class CNoteChunk;
class CNoteRecord;
class COperationRecorder;
class CPasteAssociationsMap;
class CPart;
class CSystemManager;
class CTupletChunkData;
class CVerticalEventChunk;
class IProgress;
class IScoreDocument;
struct SPasteOptions;
struct SVoiceInstrumentState;
struct TInstrumentTemplate;

class CStaff : public CScoreObject {
public:
    static constexpr int kVoiceCount = 4;
    // Ossia kinds.
    static constexpr int kNormal = 0;
    static constexpr int kOssiaAbove = 1;
    static constexpr int kOssiaBelow = 2;
    // Template rows a file may name: the paste map has 256 entries.
    static constexpr int kMaxTemplateRows = 256;
    // The program a voice stores while it follows its template row's.
    static constexpr BYTE kFollowTemplateProgram = 255;

    // An empty staff: no measures or span data, ossia kind 0, template row
    // 0, grouping flags 7, default voices and drum map, no manager.
    explicit CStaff(DWORD id);
    // Deletes its span data, clears the staff of each of its measures and
    // lets go of its voice instruments (deleting those of no list).
    ~CStaff() override;

    // Joins the manager at a row with one empty measure slot per column and
    // makes its missing voice instruments (in the document's instrument
    // list when it reaches one).
    void Attach(CSystemManager* manager, int row, int systemCount);
    CSystemManager* GetManager() const { return m_pManager; }
    void SetManager(CSystemManager* manager) { m_pManager = manager; }
    CPart* GetPart() const;
    // The object-id counter of the document the staff reaches, or none.
    LONG* GetIdCounter() const;
    // The cached row index.
    int GetIndex() const { return m_row; }
    void SetRowIndex(int row) { m_row = row; }

    int GetMeasureCount() const { return static_cast<int>(m_measures.size()); }
    // The measure of a column, or none outside the vector.
    CMeasure* GetMeasure(int column) const;
    // Stores the measure in the slot (growing the vector) and makes this
    // staff its staff.
    void SetMeasure(int column, CMeasure* measure);
    // Empties the slot and answers its measure; unless keepSlot, every empty
    // slot is then removed.
    CMeasure* DetachMeasure(int column, bool keepSlot);
    // Inserts a slot at the column (past the end: appends) holding the
    // measure, or empty.
    void InsertMeasureSlot(int column, CMeasure* measure);
    // Removes the slot of a column; the dynamics in force follow.
    void RemoveMeasureSlot(int column);
    // The column of the measure, or -1.
    int GetMeasureIndex(const CMeasure* measure) const;
    // Appends the other staff's measures after its own (they become this
    // staff's) and takes over its span data.
    void AppendStaff(CStaff& other);

    int GetOssiaKind() const { return m_ossiaKind; }
    void SetOssiaKind(int kind) { m_ossiaKind = kind; }
    bool IsOssia() const { return m_ossiaKind != kNormal; }
    // The index among the part's non-ossia staves; -1 for an ossia staff
    // or one of no part.
    int GetNormalIndex() const;
    int GetTemplateRow() const { return m_templateRow; }
    void SetTemplateRow(int row) { m_templateRow = row; }
    const CString& GetOwnName() const { return m_name; }
    const CString& GetOwnAbbreviation() const { return m_abbreviation; }
    void SetName(const CString& name) { m_name = name; }
    void SetAbbreviation(const CString& abbreviation) { m_abbreviation = abbreviation; }
    DWORD GetGroupingFlags() const { return m_groupingFlags; }
    void SetGroupingFlagsDirect(DWORD flags) { m_groupingFlags = flags; }
    // The instrument-template row of the score the staff reaches, or none.
    const TInstrumentTemplate* GetTemplate() const;
    const CDrumMap& GetDrumMap() const { return m_drumMap; }
    void SetDrumMapDirect(const CDrumMap& map) { m_drumMap = map; }
    // Whether the staff's first measure opens with a percussion (or
    // tablature) clef.
    bool IsPercussion() const;
    bool IsTablature() const;

    // --- Names, template, voices, grouping (StaffEdit.cpp) ---
    // Edits given a recorder are recorded when it keeps an undo history and
    // apply directly without one.
    // "Ossia (top)" / "Ossia (bottom)" for an ossia staff; else the own name,
    // or the template row's when it is empty.
    CString GetName() const;
    // Empty for an ossia staff; else the own abbreviation, or the template
    // row's.
    CString GetAbbreviation() const;
    // A text equal to the template row's is stored empty, so the staff keeps
    // following the template; then the track name follows.
    void SetNameAndAbbreviation(COperationRecorder& recorder, const CString& name, const CString& abbreviation);
    // ApplyTemplate, then the track name follows.
    void SetTemplate(COperationRecorder& recorder, int row);
    // Takes the row when it is below the score's template count; answers the
    // count.
    int ApplyTemplate(int row);

    // --- Voice instruments (MIDI/Instruments/StaffInstruments.cpp, and the
    // blocks of the record that keep their settings, StaffVoiceBlocks.cpp
    // there: kept beside the MIDI model's instrument, which the staff knows
    // by name only) ---
    // The instrument of a voice (0 to 3). On a percussion staff every voice
    // plays the document's percussion instrument (none when the staff
    // reaches no document). Otherwise the voice's own, made on first use in
    // the given document's instrument list, else in the list of the
    // document the staff reaches, else as an instrument of no list.
    CMidiInstrument* GetVoiceInstrument(int voice, IScoreDocument* document = nullptr);
    // The voice's own instrument, none before it is made.
    CMidiInstrument* GetOwnVoiceInstrument(int voice) const;
    // The slot takes the instrument (or none) and links it to this staff
    // and voice; the instrument it held is unlinked and, belonging to no
    // list, deleted.
    void SetVoiceInstrument(CMidiInstrument* instrument, int voice);
    // The instrument leaves the slot that holds it, without being deleted.
    void ForgetVoiceInstrument(CMidiInstrument& instrument);
    // Each voice instrument joins the instrument list of the document the
    // staff reaches.
    void RegisterVoiceInstruments();
    // The voice's own instrument takes the state, made first when the state
    // is present; an absent state leaves an own instrument with a new
    // one's values.
    void RestoreVoiceInstrument(int voice, const SVoiceInstrumentState& state);
    // The program of the voice instrument (its own, else the template
    // row's); 0 when there is none.
    int GetVoiceProgram(int voice);
    // Whether the voice follows the template's program (own program 255).
    bool IsVoiceProgramFromTemplate(int voice);
    // The program the voice's own instrument stores, without making one:
    // 255 (follow the template) when the voice has none yet.
    int GetOwnVoiceProgram(int voice) const;
    // Stores the program, 255 when it equals the template row's.
    void SetVoiceProgram(COperationRecorder& recorder, int voice, int program);
    // Stores the program (0 to 255, 255 following the template) in the voice
    // instrument, recording nothing; another value is ignored.
    void ApplyVoiceProgram(int voice, int program);
    // The name of the voice instrument's own program, else of the template
    // row's, under the score's instrument name set.
    CString GetVoiceInstrumentName(int voice);

    // --- What the voices hold (StaffVoices.cpp) ---
    // Whether a vertical event of any measure holds a chunk in the voice
    // slot (0 to 3).
    bool UsesVoice(int voice) const;
    // keys[k] = 1 for every MIDI key k (0 to 255) a note of the staff
    // sounds; other entries stay as they are.
    void CollectPercussionKeys(std::array<BYTE, 256>& keys) const;

    // --- Pan, drum map, grouping, track name, measure slots ---
    // Pan controller chunks at the start of every voice.
    void SetPan(COperationRecorder& recorder, int pan);
    void SetPercussionMap(COperationRecorder& recorder, const CDrumMap& map);
    void SetGroupingFlags(COperationRecorder& recorder, DWORD flags);
    // Whether the staff and the other one stand in one group of the third
    // kind (bits 0x100 member, 0x200 first, 0x400 last): itself when it is
    // a member; a staff below unless this one ends the group or a staff
    // between is no member or ends it; a staff above likewise with the
    // group's first staff.
    bool IsGroupedWith(const CStaff& other) const;
    // The staff's name lives on as the track-name meta chunk of its first
    // measure.
    void SyncTrackName(COperationRecorder* recorder);
    // Sizes the slots to the manager's column count and fills every empty
    // slot with the column's measure of this row, or a new measure (id from
    // the manager's counter).
    void ResizeToSystems();
    // A measure, with the counter's next id, for every column that has none
    // in this row.
    void CreateMissingMeasures(COperationRecorder& recorder, LONG& idCounter);

    const CScoreObjectList& GetSpanData() const { return m_spanData; }
    CScoreObject* FindSpanData(DWORD id) const;
    // Takes the span data over (span data of a class of its own learns its
    // staff). False, taking nothing, when it already has an owner.
    bool AddSpanData(CScoreObject& spanData);
    // Takes the span data out of the list without destroying it; it has no
    // staff then.
    void RemoveSpanData(CScoreObject& spanData);
    // Span data of the kind with the id and sub-type (the variant of the
    // families that have one), made by the object factory and taken into
    // the list without recording, at the list index (at the end for -1 or
    // an index past it). False, making nothing, for an id the list already
    // holds or a kind that is no span class.
    bool CreateLongChunkData(DWORD kind, DWORD id, int subType = 0, int listIndex = -1);
    // The index of the span data in the list; -1 when the list lacks it.
    int GetSpanDataIndex(const CScoreObject& spanData) const;
    // Every span rebuilds its per-measure pieces and lays them out (after
    // loading and after edits that move what spans hang on); with a first
    // column past 0 only the spans with pieces in it or after it, or with
    // none, do.
    void UpdateSpans(int firstColumn = 0);
    // Every span places its pieces on the laid-out lines.
    void LayoutSpans();
    // Every span that plays through a MIDI note group (slurs, trills,
    // glissandi, tremolos, hairpins and written dynamics, tempo changes)
    // fills it again with the notes it covers.
    void RefreshSpanMidi();
    // The pedal marks and pedal-line steps of every measure remake their
    // proxies in the other staves of their group. With events, the vertical
    // events of the measures in the grid's columns are gathered in the same
    // walk, in column order.
    void ResolvePedalsAll(std::vector<CVerticalEventChunk*>* events = nullptr);
    // (StaffNoteRecords.cpp) One list per measure slot, in column order,
    // of the note records of its vertical events (empty for an empty slot).
    void CollectMeasureRecords(std::vector<std::vector<CNoteRecord>>& records) const;

    // --- Span properties over the staff (StaffSpanProperties.cpp) ---
    // Every trill takes the value (CTrillChunkData::RecordTrillValue).
    void SetTrillProperty(COperationRecorder& recorder, int value);
    // Every tuplet of the ratio first:second takes the numbers and the text
    // (CTupletChunkData::RecordRatio).
    void SetTupletText(COperationRecorder& recorder, int first, int second, const CString& text);
    // The arpeggio of every vertical event takes the spread, recorded.
    void SetArpeggioProperty(COperationRecorder& recorder, int spread);
    // Every accelerando of the kind takes the start and end percentages;
    // every crescendo (hairpin) of the type (1 crescendo, 2 decrescendo)
    // the begin and end per-mille values.
    void SetAccelerandoProperty(COperationRecorder& recorder, int startPercent, int endPercent, int subKind);
    void SetCrescendoProperty(COperationRecorder& recorder, int begin, int end, int type);
    void SetHairpinProperty(COperationRecorder& recorder, int begin, int end, int type);
    // Every slur takes the lengthening of its last note (value, and whether
    // it is on).
    void SetSlurProperty(COperationRecorder& recorder, int value, bool on);
    // The fitting after recognition, in list order: every trill runs
    // FitTrill, every tuplet FitTuplet; other spans are left alone.
    void RefreshTrillsAndTuplets();

    // --- Deleting and clearing (StaffDelete.cpp) ---
    // Step "Delete staff": a normal staff first deletes the ossia staves
    // directly above it, then those directly below; then its spans, its
    // measures from the last column to the first and, after its grouping
    // flags and drum map are recorded (so that undo brings them back), the
    // staff itself; the part then completes its staves' groups. The staff
    // is destroyed: the caller must not use it afterwards.
    void Delete(COperationRecorder& recorder);
    // A normal staff first clears the ossia staves directly above it (none
    // in row 0) and below it; then its spans go, the part is laid out again
    // and every measure is cleared and hidden.
    void Clear(COperationRecorder& recorder);
    // The staff is hidden in every column with the ossia staves directly
    // above and below a normal staff, their spans deleted (the part laid
    // out again).
    void HideEverywhere(COperationRecorder& recorder);
    // Deletes every span, then the part is laid out again.
    void DeleteAllSpans(COperationRecorder& recorder);
    // The chunk of the voice slot of every vertical event from the first to
    // the last measure given (none: the staff's first, its last); events
    // left without voices go too. Nothing when a given measure is not the
    // staff's.
    void DeleteVoiceInRange(COperationRecorder& recorder, CMeasure* first, CMeasure* last, int voice);
    // (StaffDispose.cpp) Without recording: every measure's chunks go and
    // the measure is taken out of its column and destroyed, every span is
    // destroyed, then the manager drops the staff's row and destroys the
    // staff. The addresses of what was destroyed are appended to collected,
    // the staff's last. A staff of no manager is emptied and kept (and not
    // listed). The caller must not use the staff afterwards.
    void Dispose(CScoreObjectList& collected);
    // Dispose when every measure is empty (nothing but clefs, track-name
    // and other MIDI meta chunks and span markers); whether it did.
    bool DisposeIfEmpty(CScoreObjectList& collected);
    // On an ossia staff every measure holding an ossia piece is shown and
    // every other visible measure keeps only its clefs and is hidden.
    // Whether a measure holds an ossia piece; true on a normal staff, which
    // is left alone.
    bool UpdateOssiaVisibility(COperationRecorder& recorder);

    // --- Pasting (StaffPaste.cpp) ---
    // Pastes this (clipboard) staff into the target staff from the column
    // at systemIndex on: missing columns are added and sized like the
    // source's (never deleted); unless spansOnly, every measure pastes
    // itself at offset 0 with the time signatures that start in its column,
    // and the target takes the grouping flags, template row, name and
    // abbreviation (none from an ossia staff); every span pastes itself with
    // the offset; the voices take the source voices' MIDI settings. The map
    // learns the target of this staff. The progress, when given, advances
    // once per measure.
    void PasteInto(CStaff& target, COperationRecorder& recorder, CPasteAssociationsMap& map,
                   const SPasteOptions* options, IProgress* progress, int systemIndex, int offset, bool spansOnly);

    // --- Changing the kind of staff (StaffConvert.cpp) ---
    // Each runs in the step "Insert clef". The progress, when given, gets
    // two steps and then one per measure. The notes of the staff do not
    // survive a change between a tablature and another staff: every voice
    // of every vertical event is deleted.
    // Five lines (the staff keeps its height), the clefs replaced by one
    // opening clef: bass for a tablature staff of fewer than six strings,
    // else treble.
    void ConvertToNormal(COperationRecorder& recorder, IProgress* progress);
    // Nothing on a percussion staff; a tablature staff becomes normal
    // first. The clefs and key signatures give way to one opening
    // percussion clef.
    void ConvertToPercussion(COperationRecorder& recorder, IProgress* progress);
    // n lines around the same middle, the clefs and key signatures replaced
    // by one opening tablature clef whose string j takes
    // stringPitches[n - 1 - j] (when the list names every string), no
    // names, the voices following the template, template row 9 for six
    // strings and 13 otherwise. A percussion staff, and a tablature staff
    // with reconvert, becomes normal first. False, changing nothing, for a
    // string count outside 2 to 32.
    bool ConvertToTablature(COperationRecorder& recorder, int strings, const std::vector<int>& stringPitches,
                            bool reconvert, IProgress* progress);

    // --- Start of the staff (StaffStart.cpp) ---
    // Every clef goes (span-like clefs only with force) and one opens the
    // first measure with the kind of the first visible measure's start clef
    // (treble without one).
    void ResetClefs(COperationRecorder& recorder, bool force);
    // Every key signature goes and one of the first visible measure's key
    // (no accidentals without one) opens the first measure.
    void ResetKeySignatures(COperationRecorder& recorder);
    // The measures before the first visible one take its layout values 0, 1
    // and 2; nothing without a visible measure.
    void CopyLeadingLayout(COperationRecorder& recorder);
    // A key signature that repeats the key in force before it goes.
    void RemoveRedundantKeySignatures(COperationRecorder& recorder);
    // Every measure drops the clefs at its start that repeat the clef
    // running into it; the clefs are relinked once at the end. With a
    // removed list the clefs are taken out and listed, not deleted (see
    // CMeasure::RemoveRedundantClefs).
    void RemoveRedundantClefs(COperationRecorder& recorder, CScoreObjectList* removed);
    // Only when the first measure is hidden (an ossia staff starts hidden),
    // in one step: without a clef running into it, the first clef of the
    // hidden measures after it moves into it when that clef stands at
    // position 0; without a key signature in force, the first key
    // signature in force in those hidden measures is copied into it and
    // deleted where it was. Then the clefs and keys are relinked.
    void MoveLeadingSignaturesToFirstMeasure(COperationRecorder& recorder);

    // --- Tuplets over similar groups (StaffTuplets.cpp) ---
    // The rhythm text of voice chunks, two characters each: 64 + duration
    // code for a note or tablature stem, 96 + duration code for a rest,
    // then '0' + the dots. Other chunks add nothing.
    static std::string RhythmText(const std::vector<CChunk*>& chunks);
    // Every group of the voice's chunks whose rhythm text is the pattern
    // (a model group's RhythmText) gets a tuplet of the ratio and text from
    // one position before its first chunk to one after its last, unless its
    // first chunk already belongs to a tuplet or the beam test of the mode
    // fails: 0 the group is one whole beam, 1 it lies inside one beam
    // without being all of it, 2 none of it is beamed, any other mode no
    // test. The search goes on after a taken group. Then every span is
    // rebuilt. Answers the number of tuplets made.
    int ApplyTupletToSimilarGroups(COperationRecorder& recorder, const std::string& pattern, int voice, int mode,
                                   int first, int second, const CString& text);
    // From the tuplet's start marker on, every tuplet of the ratio
    // first:second whose start marker follows in the same measure or the
    // next one (the run ends at a measure without one) is hidden or shown,
    // each as its own visibility step. Nothing for a tuplet without a
    // start marker in this staff.
    void SetTupletRunHidden(COperationRecorder& recorder, int first, int second, const CTupletChunkData& tuplet,
                            bool hidden);

    // --- Selected stems over the whole staff (StaffSelectionPasses.cpp) ---
    // A new beam joins, in staff order, every selected note or tablature
    // stem of the voice shorter than a quarter whose grace state is the
    // flag; then its heights follow the stems. Nothing for fewer than two.
    void BeamSelectedStems(COperationRecorder& recorder, int voice, bool grace);
    // Every selected beamed stem leaves its beam. True when every selected
    // stem was beamed, all in one beam.
    bool UnbeamSelectedStems(COperationRecorder& recorder);
    // Every stem alone in its beam leaves it.
    void RemoveSingleStemBeams(COperationRecorder& recorder);
    // Every selected note stem flips; when any did, the voices are
    // normalised from the first measure on. Whether any did.
    bool FlipSelectedStems(COperationRecorder& recorder);
    // Every selected voice chunk forgets its permanent voice.
    void ClearSelectedPermanentVoices(COperationRecorder& recorder);
    // Every selected note stem splits its chord.
    void SplitSelectedChords(COperationRecorder& recorder);
    // Every selected note stem toggles its half-beam direction.
    void ToggleSelectedHalfBeams(COperationRecorder& recorder);
    // Every note head of every selected note stem takes the head shape
    // (recorded).
    void SetHeadShapeOfSelectedStems(COperationRecorder& recorder, int shape);
    // Every vertical event with a selected voice swaps its columns.
    void SwapColumnsAll(COperationRecorder& recorder);
    // Whether a measure has a selected chunk of the kind (0 any).
    bool HasSelection(DWORD kind) const;

    // --- Measures and spans over the whole staff (StaffPasses.cpp) ---
    // A range names the first and the last column, clamped to the last
    // measure.
    void UpdateTimingAll();
    void ShowAllMeasures(COperationRecorder& recorder);
    void HideAllMeasures(COperationRecorder& recorder);
    // Hidden measures of the range are shown; with fill each gets a whole
    // rest in the middle.
    void ShowMeasures(COperationRecorder& recorder, int first, int last, bool fill);
    void SetLayoutAll(COperationRecorder& recorder, int spaceAbove, int spaceBelow, int lineSpacing);
    void SetLineSpacing(COperationRecorder& recorder, int value, int first, int last);
    void SetLines(COperationRecorder& recorder, int first, int last, int count, int bottomLine, int hiddenLines);
    // Store the layout value in every measure without recording (while a
    // part is built).
    void SetMarginDirect0(int value);
    void SetMarginDirect1(int value);
    void SetLineSpacingDirect(int value);
    // The span markers outside the notes are fixed from the first measure
    // on up to the first measure with a vertical event, and from the last
    // back likewise.
    void FixSpanMarkersAtEnds(COperationRecorder& recorder, CScoreObjectList* collected);
    // True when a measure changed.
    bool SmoothTempoAll(COperationRecorder& recorder, double factor);
    bool SmoothVelocityAll(COperationRecorder& recorder, double factor);
    // Every measure merges its events (or splits the selected voices of its
    // events); then the voices are normalized from the first measure on.
    void MergeEventsAll(COperationRecorder& recorder);
    void SplitVoicesAll(COperationRecorder& recorder);
    bool RemoveRubatoMarks(COperationRecorder& recorder);
    void RepairTiesAll(COperationRecorder& recorder);
    void RestackAll();
    // The smallest vertical position code of the kind's chunks (the
    // selected ones only when asked); 0x7FFFFFFF without one.
    int MinChunkValue(DWORD kind, bool selectedOnly) const;
    // The least common multiple of the divisions of a quarter that the
    // measures need.
    int QuarterDivisions() const;
    // Every span clears its mark and its pieces' marks.
    void UnmarkSpans();
    // On a copy of the list: every span whose markers stand in another
    // staff is made again there (or deleted when they stand in two).
    void FollowStaffAll(COperationRecorder& recorder);
    // On a copy of the list: every span that cannot stand is deleted.
    void DeleteInvalidSpans(COperationRecorder& recorder);
    // On a copy of the list: every span rebuilds its pieces and is deleted
    // when it has none.
    void RebuildSpansDeletingBroken(COperationRecorder& recorder);

    // --- Edits handed to every measure (StaffForwarders.cpp) ---
    // Each runs the measure's forwarder of the same job on every measure.
    void MoveSelectedVoicesAll(COperationRecorder& recorder, int steps, int staves);
    void SetHeadShapeAll(COperationRecorder& recorder, const CNoteChunk* model, int shape);
    void SetOfKindAll(COperationRecorder& recorder, DWORD kind, bool selectedOnly, int value);
    // Dynamic symbols (tempo words) of the type take the velocity (tempo).
    void SetDynamicVelocityAll(COperationRecorder& recorder, int velocity, int type);
    void SetTempoValueAll(COperationRecorder& recorder, int tempo, int type);
    // The parameter on every note stem (with stems) and rest (with rests).
    void SetStemParamAll(COperationRecorder& recorder, int param, int value, bool stems, bool rests);
    // Velocity 85 on every vertical event whose mean velocity differs; true
    // when one changed.
    bool ResetVelocities(COperationRecorder& recorder);
    // The selected note stems lose their articulations and slurs, or set
    // one articulation (CArticulationSet::EKind) above or below.
    void ClearSelectedArticulations(COperationRecorder& recorder);
    void SetSelectedArticulation(COperationRecorder& recorder, int kind, bool above);
    // Every span data moves to the other staff and every measure's chunks
    // into the other staff's measure of the same column (not recorded).
    void MoveContentsTo(CStaff& other);

    // --- Chains along the staff (StaffChains.cpp) ---
    // Walks the measures with the key signature that started last: a
    // signature that starts in a measure is chained behind it, every other
    // measure after the first signature is governed by it. Then every
    // measure recomputes its pitch context. Measures before the first
    // signature keep what they have.
    void RelinkKeySignatures();
    // Every measure drops its clefs, then takes the end clef of the measure
    // before as its incoming clef. Nothing happens while relinking is
    // suspended.
    void RelinkClefs();
    // The same for the dynamics in force.
    void RelinkDynamics();
    // RelinkKeySignatures, RelinkClefs and RelinkDynamics with each
    // measure's pitch context computed once, by the clef chain (by the key
    // chain while clef relinking is suspended), and the clef and dynamic
    // chains taking each measure in one visit (the two chains touch nothing
    // of each other): what a load does for every staff, whose long staves
    // are so walked once.
    void RelinkChains();
    // Bulk edits suspend the clef relinking and resume it (relinking once)
    // at their end.
    void SuspendClefRelinking() { m_bClefRelinking = false; }
    void ResumeClefRelinking();
    // Bulk key-signature edits chain the signatures as they go but
    // recompute the measures' pitch contexts once, when they resume.
    void SuspendPitchContexts() { m_bPitchContexts = false; }
    void ResumePitchContexts();

    // Record.
    void ReadBody(CENFReader& reader) override;
    // Span data and measures listed in the record, each measure in the
    // column where the record lists it; the manager is set when the grid is
    // linked.
    void ResolveReferenceAt(std::size_t row, std::size_t index, CScoreObject* object) override;
    // The 'staf' record, then its span data's records (with includedOnly
    // only the included ones, in the list and in the records).
    void WriteRecord(CENFWriter& writer, bool includedOnly) const;
    // The span data, then the staff.
    void CollectInto(CScoreObjectList& list) override;
    void DropLinks() override;
    // Own flag, then every measure and span data.
    void SetIncluded(bool included) override;
    bool IncludeIfSelected() override;

    // The measure ids the record listed, in column order.
    const std::vector<DWORD>& GetListedMeasureIds() const;
    // Pending references of a staff built from an old file: its part, and
    // one more measure slot listing the measure's id.
    void SetPartId(DWORD id);
    void AddMeasureId(DWORD id);
    // One more span data in the staff's list.
    void AddSpanDataId(DWORD id);

protected:
    // Span data renumbered in the list is found by its new id.
    void ChildIdChanged(CScoreObject& child, DWORD oldId) override;

private:
    // Takes the span data's entry out of the id index; false when it had
    // none there.
    bool UnindexSpanData(const CScoreObject& spanData, DWORD id);
    // The id index, made again first when a child was renumbered since.
    const std::unordered_multimap<DWORD, CScoreObject*>& SpanIds() const;
    CMidiInstrumentList* GetInstrumentList() const;
    // The voice's own instrument, made in the list (or of no list) when the
    // slot is empty.
    CMidiInstrument* MakeVoiceInstrument(int voice, CMidiInstrumentList* list);
    // The instrument a record stores for a voice, or none for the defaults.
    const CMidiInstrument* GetRecordInstrument(int voice) const;
    // The slots let go of their instruments, deleting those of no list.
    void ReleaseVoiceInstruments();
    // The voice blocks of the record, into the voices' own instruments (made
    // of no list first) and from the instruments a record stores.
    void ReadVoiceBlocks(CENFReader& reader);
    void WriteVoiceBlocks(CENFWriter& writer) const;
    // The target's own voice instruments take the settings of this staff's
    // where they differ (see PasteInto).
    void PasteVoiceSettings(CStaff& target, COperationRecorder& recorder) const;
    // The chaining half of RelinkKeySignatures, and its recomputing of every
    // measure's pitch context.
    void ChainKeySignatures();
    // Every measure leaves its clef and dynamic lists, before the chains
    // are made again.
    void UnlinkClefs();
    void UnlinkDynamics();
    void UpdatePitchContexts();

    CSystemManager* m_pManager = nullptr;
    int m_row = 0;
    std::vector<CMeasure*> m_measures;
    CScoreObjectList m_spanData;
    // The span data of the list by id, so that a part of many thousand spans
    // finds one (and makes sure a new id is free) without a walk. Renumbering
    // a load changes the ids of all of them in turn: the index is made again
    // once, when it is next asked.
    mutable std::unordered_multimap<DWORD, CScoreObject*> m_spanIds;
    mutable bool m_spanIdsStale = false;
    int m_ossiaKind = kNormal;
    int m_templateRow = 0;
    CString m_name;
    CString m_abbreviation;
    DWORD m_groupingFlags = 7;
    // Owned when they belong to no instrument list.
    std::array<CMidiInstrument*, kVoiceCount> m_instruments{};
    CDrumMap m_drumMap;
    bool m_bClefRelinking = true;
    bool m_bPitchContexts = true;
};

} // namespace ov
