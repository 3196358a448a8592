#pragma once

// CSystem: one measure column of a part (kind 'syst'): the measures of every
// staff between two barlines. The column owns one measure per row of its
// CSystemManager, in row order, and knows its left and right barline (each
// shared with the neighbouring column), the time signature in force, its
// width in layout units (1/360 mm), the layout values of the page line it
// starts, a multi-measure-rest count and the lock flag.
//
// The column in which a time signature starts owns it, the following
// columns it governs refer to it; the time signature lists them all.
//
// GUI thread, or the loading task of a score no view shows yet.

#include "Score/ScoreObject.h"

#include <array>
#include <bitset>
#include <map>
#include <vector>

namespace ov {

class CBarlineChunk;
class CChunk;
class CENFWriter;
class CMeasure;
class COperationRecorder;
class CPart;
class CPasteAssociationsMap;
class CStaff;
class CSystemManager;
class CTimeSignatureChunk;
class IMidiModel;
struct SPasteOptions;

class CSystem : public CScoreObject {
public:
    static constexpr int kDefaultWidth = 10668;
    // Numbered values 0 to 4 (the page line's layout values) and 5, the lock.
    enum EParam {
        kLineGap = 0,
        kLeftIndent = 1,
        kRightIndent = 2,
        kNameOffset = 3,
        kTopOffset = 4,
        kLock = 5,
    };

    // Width 10668, locked, no measures, barlines or time signature.
    explicit CSystem(DWORD id);
    // Lets go of both barlines (destroying one no column holds any more),
    // deletes the time signature it started and every measure.
    ~CSystem() override;

    CSystemManager* GetManager() const { return m_pManager; }
    void SetManager(CSystemManager* manager) { m_pManager = manager; }
    CPart* GetPart() const;

    int GetMeasureCount() const { return static_cast<int>(m_measures.size()); }
    // The measure of a row, or none outside the vector.
    CMeasure* GetMeasure(int row) const;
    // The row of the measure, or -1.
    int IndexOfMeasure(const CMeasure* measure) const;
    CMeasure* FindMeasure(DWORD id) const;
    // Takes the measure out of its slot (left empty) and answers it.
    CMeasure* TakeMeasure(int row);
    // Places the measure in the row's slot (growing the vector); the measure
    // learns its column.
    void PutMeasure(int row, CMeasure* measure);
    // Sizes the vector to the row count and puts every measure at the row of
    // its staff; the slots of new rows are empty.
    void RebuildMeasureOrder(int rowCount);

    // The column right of the right barline; without one, the column at
    // index + 1. None after the last.
    CSystem* GetNext() const;
    // The column left of the left barline; without one, the column at
    // index - 1. None before the first.
    CSystem* GetPrevious() const;
    // Index in the manager's column vector (the cached index when it still
    // holds, else searched); -1 without manager.
    int GetIndex() const;
    int GetCachedIndex() const { return m_index; }
    void SetCachedIndex(int index) { m_index = index; }
    bool IsFirstSystem() const;
    // The bar number on the left barline; 0 without one.
    int GetBarNumber() const;

    int GetWidth() const { return m_width; }
    int GetDisplayedWidth() const { return m_displayedWidth; }
    // Width and displayed width := max(width, 1).
    void SetWidth(int width);
    void SetDisplayFactor(double factor);
    // The page line's width for the column (not saved).
    void SetDisplayedWidth(int width) { m_displayedWidth = width; }
    // Room the page line keeps before and after the measure content: start
    // clef, key and time signature at a line start, courtesy signatures at
    // a line end. Layout units, written by the page line, not saved.
    int GetLeftInset() const { return m_leftInset; }
    int GetRightInset() const { return m_rightInset; }
    void SetLeftInset(int inset) { m_leftInset = inset; }
    void SetRightInset(int inset) { m_rightInset = inset; }
    // The width, plus the next column's total width when the right barline
    // keeps the line (layout break 2).
    int GetTotalWidth() const;
    bool StartsNewPage() const;
    bool KeepsLineWithPrevious() const;

    // Values 0 to 4, the lock flag (0 or 1) for 5, 0 otherwise.
    int GetParamValue(int param) const;
    // Other numbers change nothing; the lock goes on to the CMidiSystem.
    void SetParamValue(int param, int value);
    int GetMultiRest() const { return m_multiRest; }
    // Quarter notes per minute in force where the column starts, as the
    // manager propagates it from the tempo marks; 120 until then. Not
    // saved.
    int GetTempoInForce() const { return m_tempoInForce; }
    void SetTempoInForce(int tempo) { m_tempoInForce = tempo; }
    // Stores the count, renumbers the part's bars and lets the CMidiSystem
    // repeat max(count, 1) times.
    void SetMultiRestValue(int count);

    CBarlineChunk* GetLeftBarline() const { return m_pLeftBarline; }
    CBarlineChunk* GetRightBarline() const { return m_pRightBarline; }
    // Replaces the barline of one side, letting the old one go from this
    // side (see CBarlineChunk::ReleaseSystem for the deleted list).
    void SetBarline(bool left, CBarlineChunk* barline, CScoreObjectList* deleted);
    void ReleaseBarline(bool left, CScoreObjectList* deleted);

    // The time signature in force, or none; whether it starts here.
    CChunk* GetTimeSignature() const { return m_pTimeSignature; }
    bool StartsTimeSignature() const { return m_pTimeSignature != nullptr && m_bOwnsTimeSignature; }
    // Governs the column by the time signature; with starts the column owns
    // it. The one it started before is handed to the caller (returned) when
    // no longer in force here, else none. The time signatures' lists of
    // columns follow.
    CChunk* SetTimeSignature(CChunk* timeSignature, bool starts);
    // The time signature is being destroyed: the column forgets it when it
    // is the one in force.
    void ForgetTimeSignature(const CChunk& timeSignature);

    // Record.
    void ReadBody(CENFReader& reader) override;
    // Barlines, measures and the time signature the record names; a link
    // that contradicts one already made fails the load.
    void ResolveReference(CScoreObject* object) override;
    // The 'syst' record, every measure's records, the time signature's when
    // it starts here (with includedOnly only when included).
    void WriteRecord(CENFWriter& writer, bool includedOnly) const;
    // Every measure's objects, the time signature that starts here, then the
    // column itself.
    void CollectInto(CScoreObjectList& list) override;
    void DropLinks() override;
    void SetIncluded(bool included) override;
    bool IncludeIfSelected() override;

    // --- Timing (SystemTiming.cpp); ticks, 43008 per quarter note ---
    // Every measure reruns its timing pass.
    void UpdateTiming();
    // The largest filled duration of the measures.
    int GetFilledDuration() const { return m_filledDuration; }
    void UpdateFilledDuration();
    // The lock flag, unless the document's setting 8321 is 1 (columns do
    // not keep to their time signature).
    bool UsesLock() const;
    // The measure of one of the first rows has its timing-mismatch flag.
    bool HasTimingMismatch(int rows) const;
    // Sets the timing-mismatch flag of every measure.
    void MarkTimingMismatch();

    // The row count the record's measure list gave (before linking).
    int GetListedMeasureCount() const;
    // Pending references of a column built from an old file: its part, its
    // barlines, and one more row listing the measure's id.
    void SetPartId(DWORD id);
    void SetLeftBarlineId(DWORD id);
    void SetRightBarlineId(DWORD id);
    void AddMeasureId(DWORD id);
    // The time signature that starts at the column.
    void SetTimeSignatureId(DWORD id);

    // --- Lookups and values (SystemLookup.cpp) ---
    // The n-th measure whose staff is no ossia staff, or none.
    CMeasure* GetNormalMeasure(int n) const;
    CStaff* GetStaffOfRow(int row) const;
    // Every measure is empty (CMeasure::IsEmpty) and no time signature
    // starts here.
    bool IsEmpty() const;
    // Sets bit i for each row i (below the mask's size) whose measure is
    // visible; other bits stay.
    template <std::size_t N>
    void VisibleRowMask(std::bitset<N>& rows) const
    {
        for (int row = 0; row < GetMeasureCount() && row < static_cast<int>(N); ++row) {
            if (IsRowVisible(row))
                rows.set(static_cast<std::size_t>(row));
        }
    }
    bool IsRowVisible(int row) const;
    // Adds, per kind tag, the chunks of the visible measures, and one 'tmsg'
    // when a time signature starts here.
    void CountKinds(std::map<DWORD, int>& counts) const;
    int CountSelectedEvents() const;
    // 2 x unit when a time signature starts here, else 0.
    int TimeSignatureSpace(int unit) const;
    // The document's MIDI model when the column has its CMidiSystem, else
    // none.
    IMidiModel* GetLinkedMidiModel() const;
    // Passes the effective lock (UsesLock) to the linked MIDI system.
    void SyncMidiLock();
    // Recorded value edits; without an undo history they apply directly.
    void Resize(COperationRecorder& recorder, int width);
    void SetParam(COperationRecorder& recorder, int param, int value);
    // Values 0 to 4 and the width become percent x value / 100; then every
    // measure scales its layout values. Without a recorder the width is set
    // directly.
    void Scale(COperationRecorder* recorder, int percent);
    // Every measure of a staff that is no ossia staff is made visible.
    void ShowAllMeasures(COperationRecorder& recorder);
    // The target column (a new neighbour) takes over this column's values:
    // each of its measures the layout values of this column's measure of
    // the same staff, the column values 0 to 3 and, with topOffset, value
    // 4. Values that already agree record nothing.
    void TakeOverAttributes(CSystem& target, COperationRecorder& recorder, bool topOffset) const;

    // --- Time signatures (SystemTiming.cpp) ---
    // The time signature starts (starts) or stops (none) governing the
    // column, or governs it from an earlier column. A time signature that
    // started here and is no longer in force goes: the following columns it
    // governed take the new one, and it is appended to deleted (its owner
    // deletes it) or destroyed. Then every measure checks its timing; one
    // whose content is touched, or all when the whole column is, gets its
    // timing-mismatch flag.
    void LinkTimeSignature(CChunk* timeSignature, bool starts, CScoreObjectList* deleted = nullptr);
    // Every measure checks its timing against the time signature in force;
    // one whose content is touched, or all when the whole column is, gets
    // its timing-mismatch flag.
    void CheckTimeSignatureTiming();
    // The time signature in force when it has these values; otherwise one
    // starts here (inserted unless one starts here already) with them, shown
    // at line ends; recorded with an undo history.
    CTimeSignatureChunk* SetTimeSignature(COperationRecorder& recorder, int numerator, int denominator);
    // When a time signature starts here and none in the next column, a copy
    // (new id) starts in the next column and this one goes; then every row's
    // measure hands its own key signature and opening clef to the next.
    void MoveTimeSignatureToNext(COperationRecorder& recorder, CSystem& next);
    // The same towards any column: the time signature that starts here
    // and, row by row, the key signature and the clef that open this
    // column's measure move to the target (a new neighbour before or after
    // it) where the target has none of its own.
    void MoveOpeningSignatures(COperationRecorder& recorder, CSystem& target);

    // --- Edits (SystemEdit.cpp) ---
    // Transaction "Insert multi-measure rest symbol": with a count, every
    // measure loses its vertical events; then the count is set.
    void SetMultiRest(COperationRecorder& recorder, int count);
    // Splits the column at the width (layout units): a new column after it,
    // before its right barline, takes the content after the split, the
    // remaining width, the multi-measure rest when the split lies in the
    // first half, and the page-line values 0 to 3. Answers the new column.
    CSystem* Split(COperationRecorder& recorder, int width);
    // Every measure takes over the content of the next column's measure of
    // its row; with a multi-measure rest in either and no chunk left here,
    // the larger count. (Removing the barline then resizes and deletes the
    // next column.)
    void AbsorbNext(CSystem& next, COperationRecorder& recorder, bool keepPositions);
    // The target's measures take this column's measure layout (see
    // CMeasure::CopyLayoutTo for the flags); the target takes the page-line
    // values 0 to 3 and, without withVisibility, 4.
    void CopyInto(CSystem& target, COperationRecorder& recorder, bool withVisibility, bool keepLines);
    // Pastes this clipboard column into the target grid at the index (which
    // advances): see CSystemManager::Paste. Answers the target column.
    CSystem* PasteInto(CSystemManager& target, int& index, COperationRecorder& recorder, CPasteAssociationsMap& map,
                       SPasteOptions* options);
    // The recorded deletion of the column; the time signature, key signatures
    // and opening clefs that start here move on to the next column first.
    // With an undo history the page-line values 0 to 4 are recorded as 0,
    // then every measure is deleted (CMeasure::Delete), PrepareDelete runs
    // and COpSystemDel takes the column out with its left barline, so that
    // undo brings the column back under its ids with its width, barline
    // types, values and measures. The column is destroyed (or, with an undo
    // history, kept by it).
    void Delete(COperationRecorder& recorder);
    // Every measure of the column is cleared (the measures stay shown).
    void Clear(COperationRecorder& recorder);
    // Records the width and both barlines' types as they stand, deletes a
    // time signature that starts here and clears every measure left (the
    // column stays).
    void PrepareDelete(COperationRecorder& recorder);
    // Takes the column out of the grid with its left barline (keepRight) or
    // its right one. With a deleted list the column with everything it owns
    // is appended to it (the list's owner deletes it); otherwise it is
    // destroyed. The caller must not touch it afterwards.
    void Remove(bool keepRight, CScoreObjectList* deleted);
    // An empty column goes as Remove (keeping its left barline); with
    // onlyAtEnds only when no non-empty column stands on one of its sides.
    // True when it went.
    bool DeleteIfEmpty(CScoreObjectList* deleted, bool onlyAtEnds);
    // Before an empty column is cut: where a measure ends with a clef of its
    // own, the next measure of the row opens with a copy of it (new id).
    void CarryClefChanges(LONG& idCounter);
    // Every measure takes the key signature of the first visible measure.
    void UnifyKeySignatures(COperationRecorder& recorder);
    // Moves the visible measures of this column into the free rows below the
    // visible ones of the lower column, then deletes this column. False when
    // the lower column runs out of rows in a part of several staves; the
    // swaps made are then undone (the caller's transaction with an undo
    // history).
    bool MoveMeasuresInto(CSystem& lower, COperationRecorder& recorder);
    // The k-th visible measure of a normal staff moves to normal row
    // permutation[k]; with mode 8 the following columns too. Nothing happens
    // unless the permutation holds one distinct normal row per such measure.
    void ReorderRows(const std::vector<int>& permutation, COperationRecorder& recorder, int mode);

    // --- Spacing (SystemSpacing.cpp) ---
    // Every measure reruns its timing, then the notes of the column are
    // spaced (CColumnSpacer): one undoable step inside a transaction,
    // applied directly without an undo history.
    void RunSpacing(COperationRecorder& recorder);

private:
    friend class CBarlineChunk; // clears the side it leaves

    // The four pending rows, sized as a record gives them.
    void PrepareOldReferences();

    int m_multiRest = 0;
    int m_index = -1;
    int m_tempoInForce = 120;
    CSystemManager* m_pManager = nullptr;
    std::vector<CMeasure*> m_measures;
    int m_width = kDefaultWidth;
    int m_displayedWidth = kDefaultWidth;
    int m_leftInset = 0;
    int m_rightInset = 0;
    int m_lineGap = 0;
    int m_topOffset = 0;
    BYTE m_lock = 1;
    int m_leftIndent = 0;
    int m_rightIndent = 0;
    int m_nameOffset = 0;
    CBarlineChunk* m_pLeftBarline = nullptr;
    CBarlineChunk* m_pRightBarline = nullptr;
    CChunk* m_pTimeSignature = nullptr;
    bool m_bOwnsTimeSignature = false;
    int m_filledDuration = 0;
};

} // namespace ov
