#pragma once

// CMeasureChunk: the base of the chunks that stand in one measure at one
// horizontal place (clefs, vertical events, texts, dynamics, tempo marks,
// MIDI event chunks, span markers and pieces). It knows its measure (which
// owns it through its chunk list) and its position in the measure's content
// area, in units of 1/0x8000 of its width: 0 the left edge, 0x8000 the right.
// Positions outside that range occur for chunks dragged past the first or
// last measure of a staff row.
//
// Attachment is two-sided: AttachToMeasure and CMeasure::AddChunk call each
// other once, either may start; DetachFromMeasure and CMeasure::RemoveChunk
// likewise. Both keep the measure's MIDI measure in step.
//
// Edits take a COperationRecorder: with an undo history they would be
// recorded; until the recorded operations exist they apply directly and
// print the not-implemented warning.

#include "Mac/MacMFC/Collections/String.h"
#include "Score/Chunks/Chunk.h"
#include "Score/PageLayout/Pages/RecordPoolTypes.h"

#include <vector>

namespace ov {

class CMeasure;
class CPasteAssociationsMap;
class CStaff;
class IPropertiesOwner;
struct SPasteOptions;

class CMeasureChunk : public CChunk {
public:
    static constexpr int kMeasureEnd = 0x8000;
    // Hit-area kinds a measure chunk answers to when dragged.
    static constexpr int kHitAreaPosition = 1;
    static constexpr int kHitAreaSimplePos = 7;
    static constexpr int kHitAreaLyricLine = 8;

    // Position 0, no measure.
    CMeasureChunk(DWORD kind, DWORD id);

    CMeasure* GetMeasure() const { return m_pMeasure; }
    // The measure that lists the chunk while a load links sets itself here.
    void SetMeasure(CMeasure* measure) { m_pMeasure = measure; }
    int GetPosition() const { return m_position; }
    // The measure id the chunk's record named; 0 before a read.
    DWORD GetReadMeasureId() const;
    // The staff of the measure, or none.
    CStaff* GetStaff() const;
    // Layout x: the measure's content left + content width x position /
    // 0x8000, truncated.
    int GetX() const;
    // The system's stored index in the high 32 bits, the position in the
    // low 32: orders the chunks of one staff across its columns.
    LONGLONG GetOrderKey() const;

    CMeasureChunk* AsMeasureChunk() override { return this; }
    const CMeasureChunk* AsMeasureChunk() const override { return this; }

    // True for the per-measure pieces of spans.
    virtual bool IsSpanChunk() const;
    // The span kinds that deleting a range of a measure spares: 'acc~',
    // 'cre~', 'dyn~', 'gli~', 'oss~', 'ped~', 'slu~', 'tre~', 'tri~'.
    virtual bool IsFreeSpanKind() const;

    // Places the chunk in the measure (the measure lists it) and its MIDI
    // counterpart in the measure's MIDI measure. False, changing nothing,
    // when the measure already owns it. A chunk still in another measure
    // leaves that one first.
    virtual bool AttachToMeasure(CMeasure& measure);
    // Takes the chunk out of the measure (and its MIDI events out of the
    // MIDI measure); with deleteChunk the chunk is destroyed, otherwise it
    // is appended to removed when given. False when the measure does not
    // own it.
    virtual bool DetachFromMeasure(CMeasure& measure, bool deleteChunk, CScoreObjectList* removed);
    // Changes the measure when it differs, then the position.
    virtual void MoveToMeasure(COperationRecorder& recorder, CMeasure& measure, int position);
    // Moves the chunk; without an undo history directly (the measure
    // re-sorts and recomputes its pitch context and timing). True when done.
    virtual bool SetPosition(COperationRecorder* recorder, int position);
    // Whether the chunk may move to the proposed position; when not,
    // corrected is the nearest allowed one. Any position in the base.
    virtual bool ClampPosition(int proposed, int& corrected) const;
    // The move a drag ends in; the base moves to the position (SetPosition).
    virtual bool MoveToPosition(COperationRecorder& recorder, int position);
    // Moves the chunk into another measure, keeping its position.
    virtual void ChangeMeasure(COperationRecorder& recorder, CMeasure& measure);
    // The vertical position code; 0 for chunks without one.
    virtual int GetPitch() const;
    virtual void SetPitch(COperationRecorder& recorder, int pitch);
    // Moves this chunk to the other's position, or both to one they both
    // allow. False, moving nothing, when there is none.
    virtual bool AlignWith(COperationRecorder& recorder, CMeasureChunk& other);
    virtual void SetPositionDirect(int position);
    // The settings of the document that owns the chunk's score, or none.
    virtual IPropertiesOwner* GetDocumentProperties() const;
    // Takes the chunk's drawing boxes from the pool for a measure drawn at
    // xOffset in its staff row with the row's line spacing (width units)
    // and adds their indices to the row's box list; the base has none.
    virtual void RegisterBoxes(CChunkBoxPool& pool, int xOffset, int width, std::vector<int>& rowBoxes);
    // Pastes a copy of the chunk into the measure at position + offset,
    // under the paste's options (none outside a clipboard paste); the base
    // pastes nothing.
    virtual void Paste(CMeasure& measure, COperationRecorder& recorder, CPasteAssociationsMap& map,
                       const SPasteOptions* options, int offset);
    // Time offset inside the measure in duration units (43008 a quarter),
    // interpolated between the vertical events around the chunk.
    virtual DWORD GetTime() const;
    // Re-sorts what the chunk owns (after recognition); nothing in the base.
    virtual void SortContents();

    // Whether the chunk counts as selected for the kind (0 any): its own
    // selection; a vertical event answers for its voices.
    virtual bool IsSelectedWithin(DWORD kind) const;

    // Records the hidden state in its own step "Change chunk visibility".
    void SetHidden(COperationRecorder& recorder, bool hidden);

    // The user's own text of a chunk that has one (a dynamic symbol drawn
    // with it instead of its letters, an expression's words); the base
    // keeps none.
    virtual void SetUncommonNameDirect(const CString& text);
    virtual CString GetUncommonName() const;
    // Recorded with an undo history (COpMeasureChunkSetUncommonName), else
    // applied directly, as it is for a chunk outside a measure.
    void SetUncommonName(COperationRecorder& recorder, const CString& text);

    // A drag of a hit area of the kind to (x, y): x in layout units from
    // the left edge of the chunk's measure (beyond its edges when dragged
    // past them), row the measures of the page line's staff row in order
    // (empty when not laid out). Kind 1 moves the position within the
    // measure (ClampPosition, then MoveToPosition), kind 8 sets the lyric
    // line of the row's first measure to y.
    virtual void MoveToPoint(int hitAreaKind, int x, int y, const std::vector<CMeasure*>& row,
                             COperationRecorder& recorder);
    // The drag of a hit area in the staff row of the page view.
    void MoveTo(CChunkHitArea* hitArea, int x, int y, COperationRecorder& recorder) override;
    // A drag converts the pointer into the chunk's own measure.
    bool IsMeasureAnchored() const override;
    // Without an undo history the chunk is detached and destroyed at once.
    bool Delete(COperationRecorder& recorder) override;

    // Pending row 0 holds exactly the measure id.
    void PrepareRead() override;
    // The measure id and the position.
    void ReadBody(CENFReader& reader) override;
    // A 'meas' with the id of row 0 becomes the measure (the measure lists
    // the chunk when it resolves its own ids).
    void ResolveReference(CScoreObject* object) override;
    void WriteBody(CENFWriter& writer, bool includedOnly) override;
    void DropLinks() override;

protected:
    // The position a drag to x gives inside the chunk's measure, truncated.
    int PositionOfX(int x) const;

private:
    CMeasure* m_pMeasure = nullptr;
    int m_position = 0;
};

// Stable sort of measures by the stored index of each one's column.
void SortMeasuresBySystem(std::vector<CMeasure*>& measures);
// Adds the measure when the list lacks it and leaves the list as
// SortMeasuresBySystem would; a list already in order takes the measure
// at its place without a sort.
void AddMeasureBySystem(std::vector<CMeasure*>& measures, CMeasure& measure);
// Puts the measure into a list kept in column order, after the measures of
// its column already there; a measure of the last column so far goes last
// at once, as a staff links its measures one by one from the left.
void InsertMeasureBySystem(std::vector<CMeasure*>& measures, CMeasure& measure);

} // namespace ov
