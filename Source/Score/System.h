#pragma once

// CSystem: one measure column of a part (kind 'syst'): the measures of every
// staff between two barlines. The column owns one measure per row of its
// CSystemManager, in row order, and knows its left and right barline (each
// shared with the neighbouring column), the time signature in force, its
// width in layout units (1/360 mm), the layout values of the page line it
// starts, a multi-measure-rest count and the lock flag.
//
// Time signatures are kept as read until their class exists: the column in
// which one starts owns it, the following columns it governs refer to it.
//
// GUI thread, or the loading task of a score no view shows yet.

#include "Score/ScoreObject.h"

#include <array>
#include <vector>

namespace ov {

class CBarlineChunk;
class CChunk;
class CENFWriter;
class CMeasure;
class CPart;
class CSystemManager;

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
    // Index in the manager's column vector (searched); -1 without manager.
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
    // The width, plus the next column's total width when the right barline
    // keeps the line (layout break 2).
    int GetTotalWidth() const;
    bool StartsNewPage() const;
    bool KeepsLineWithPrevious() const;

    // Values 0 to 4, the lock flag (0 or 1) for 5, 0 otherwise.
    int GetParamValue(int param) const;
    void SetParamValue(int param, int value);
    int GetMultiRest() const { return m_multiRest; }
    // Stores the count and renumbers the part's bars.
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
    // no longer in force here, else none.
    CChunk* SetTimeSignature(CChunk* timeSignature, bool starts);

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

private:
    friend class CBarlineChunk; // clears the side it leaves

    int m_multiRest = 0;
    int m_index = -1;
    CSystemManager* m_pManager = nullptr;
    std::vector<CMeasure*> m_measures;
    int m_width = kDefaultWidth;
    int m_displayedWidth = kDefaultWidth;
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
