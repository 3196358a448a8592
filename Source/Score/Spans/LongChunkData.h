#pragma once

// CLongChunkData: the data of a span (a slur, hairpin, ottava line, trill,
// tuplet, pedal line ...) that runs from a start marker to an end marker,
// possibly across measures and systems. It belongs to a staff, which keeps
// it in its span list; the markers (CLongChunkEnd) stand in their measures
// like any measure chunk and point back at it. The per-measure pieces
// (CLongChunk) are derived: each kind rebuilds them from the markers
// (RebuildChunks) and places them (UpdateGeometry); the span data owns them,
// they are never written and never read.
//
// Each kind of span derives its own class; the base knows the record body
// shared by all of them and the markers of its family: a span of kind
// 'slu-' takes 'slu[' as start and 'slu]' as end marker.
//
// Links are two-sided and either side may start: a marker attached to the
// span data points at it, the span data at the marker; a staff's span list
// holds the span data and the span data names its staff. Destroying either
// side clears the other's pointer.
//
// Edits take a COperationRecorder: with an undo history they record their
// operations, without one they change the span at once. GUI thread, or the loading task of a score no view shows yet.

#include "Mac/MacMFC/Collections/String.h"
#include "Score/ScoreObject.h"

#include <functional>
#include <vector>

namespace ov {

class CChunk;
class CENFWriter;
class CLongChunk;
class CLongChunkEnd;
class CMeasure;
class COperationRecorder;
class CPasteAssociationsMap;
class CStaff;
class CVerticalEventChunk;

class CLongChunkData : public CScoreObject {
public:
    // The pending rows a read fills.
    static constexpr std::size_t kStaffRow = 0;
    static constexpr std::size_t kMarkerRow = 1;
    static constexpr std::size_t kAssociatedRow = 2;

    // No markers, no staff, not hidden.
    CLongChunkData(DWORD kind, DWORD id);
    // The markers forget the span data, the staff drops it from its list;
    // the pieces are destroyed.
    ~CLongChunkData() override;

    CLongChunkData(const CLongChunkData&) = delete;
    CLongChunkData& operator=(const CLongChunkData&) = delete;

    CLongChunkData* AsSpanData() override { return this; }

    // The marker kinds of the span's family: its kind with '[' and ']'.
    DWORD GetStartMarkerKind() const;
    DWORD GetEndMarkerKind() const;
    CLongChunkEnd* GetStartMarker() const { return m_pStartMarker; }
    CLongChunkEnd* GetEndMarker() const { return m_pEndMarker; }
    CStaff* GetStaff() const { return m_pStaff; }

    // True without change when the staff is already the span's; otherwise
    // the span leaves its previous staff's list, takes the staff and joins
    // its span list. False, with no staff, when the staff refuses it.
    bool SetStaff(CStaff* staff);
    // The staff dropped the span from its list.
    void ForgetStaff() { m_pStaff = nullptr; }

    // --- Kind operations ---
    // Recreates the per-measure pieces from the start marker's measure to
    // the end marker's measure.
    virtual void RebuildChunks() = 0;
    // Recomputes each piece's x extents and the accumulated lengths.
    virtual void UpdateGeometry() = 0;
    // RebuildChunks ends with UpdateGeometry, which places the pieces the
    // same however often it runs: a pass over a staff's spans need not run
    // it again. False in the base.
    virtual bool PlacesPiecesOnRebuild() const;
    // RebuildChunks and UpdateGeometry; during a shape edit only noted as
    // due, so that the piece whose handle is dragged outlives the drag step.
    void RefreshPieces();
    // A shape edit through the drag handles of the span's pieces. From
    // BeginShapeEdit to EndShapeEdit the pieces stay as they are;
    // EndShapeEdit refreshes them once when a refresh came due, which may
    // destroy any of them. Edits do not nest.
    virtual void BeginShapeEdit();
    virtual void EndShapeEdit();
    bool IsShapeEditing() const { return m_shapeEditing; }
    // Whether the span has what it needs to be drawn.
    virtual bool IsComplete() const = 0;

    // A marker of the start kind becomes the start marker, one of the end
    // kind the end marker (a former one is let go); the marker's span data
    // becomes this span. False, changing nothing, for a marker of another
    // kind.
    virtual bool AttachMarker(CLongChunkEnd& marker);
    // Clears the start or end marker that is this marker and the marker's
    // span data.
    virtual void DetachMarker(CLongChunkEnd& marker);
    // The variant number a new span of the same kind is created with.
    virtual int GetSubType() const;
    // Takes the variant number a span is created with; nothing in the base.
    virtual void SetSubTypeDirect(int subType);
    // A kind-specific flag (trills); false in the base.
    virtual bool GetKindFlag() const;
    // Deletes the span with its markers and pieces. With flag 0 nothing of
    // the deletion is kept aside. True when done.
    virtual bool Delete(COperationRecorder& recorder, int flag);
    // Appends the pieces, in span order.
    virtual void CollectChunks(CScoreObjectList& list) const;
    virtual CLongChunk* GetFirstChunk() const;
    virtual CLongChunk* GetLastChunk() const;
    // Corrects the markers after one was moved; nothing in the base.
    virtual void AdjustMarkers(COperationRecorder& recorder);
    // Spans that deleting a range of measures spares; false in the base.
    virtual bool IsFreeSpan() const;
    virtual int GetExtraValue() const;
    virtual void SetExtraValue(int value);
    virtual bool IsHairpin() const;
    // The vertical position code the span is drawn from; 0 in the base.
    virtual int GetBasePitch() const;
    virtual void SetBasePitchDirect(int pitch);
    // Records the base pitch (mergeable edit).
    virtual void SetBasePitch(COperationRecorder& recorder, int pitch);
    // Index 0: GetProperty0 / SetProperty0; other indices 0 and nothing.
    virtual int GetProperty(int index) const;
    virtual void SetProperty(int index, int value);
    virtual int GetProperty0() const;
    virtual void SetProperty0(int value);
    // Records property 0.
    virtual void RecordProperty0(COperationRecorder& recorder, int value);
    // The span's voice; -1 for none.
    virtual int GetVoice() const;
    virtual void SetVoiceDirect(int voice);
    // What COpLongChunkVoice applies: the voice, then the chunks between
    // the markers are collected again (UpdateAssociations).
    void ApplyVoice(int voice);
    // Records the voice (COpLongChunkVoice), or applies it without a
    // history.
    virtual void SetVoice(COperationRecorder& recorder, int voice);
    // Vertical offsets of the drag handles for the line spacing; 0 in the
    // base.
    virtual int GetStartHandleOffset(int lineSpacing) const;
    virtual int GetEndHandleOffset(int lineSpacing) const;
    // For each of the voices: when the span's voice is -1 or equals it, the
    // span is included.
    virtual void IncludeVoices(const int* voices, int count);
    // Records the other span's kind properties on this one; nothing in the
    // base.
    virtual void CopyPropertiesFrom(COperationRecorder& recorder, const CLongChunkData& other);
    // Collects again the chunks between the markers; nothing in the base.
    virtual void UpdateAssociations();
    // Marks or unmarks the chunks the span holds; nothing in the base.
    virtual void MarkChunks(bool mark);
    // The custom text of the span; empty and kept nowhere in the base.
    virtual void SetUncommonNameDirect(const CString& text);
    virtual CString GetUncommonName() const;
    virtual void SetUncommonName(COperationRecorder& recorder, const CString& text);
    bool HasUncommonName() const { return !GetUncommonName().IsEmpty(); }
    // False for a span that cannot stand (a beam of one stem).
    virtual bool IsValid() const;
    // Joins a chunk to the span, or takes it out, by the span's kind (a
    // beam's stem list) without recording; false, changing nothing, for a
    // chunk the kind does not take (every chunk in the base).
    virtual bool AssociateWithSpan(CChunk& chunk);
    virtual bool DeassociateFromSpan(CChunk& chunk);
    // The same as a recorded COpLongChunkAssociate (COpLongChunkDeassociate)
    // with an undo history, else directly.
    bool Associate(COperationRecorder& recorder, CChunk& chunk);
    bool Deassociate(COperationRecorder& recorder, CChunk& chunk);

    // When both markers lie in measures of one staff other than the span's,
    // the span is made again in that staff (new ids from the document's
    // counter, markers copied, properties copied) and this one deleted;
    // when they lie in different staves the span is deleted. Nothing
    // without both markers or when they lie in the span's staff.
    void MoveToMarkersStaff(COperationRecorder& recorder);
    // The pieces go to removed (when given), the span lets go of its
    // members (ReleaseMembers), leaves its staff's list, is appended to
    // removed (when given) and destroyed. The markers stay in their
    // measures without span data.
    void Remove(CScoreObjectList* removed);
    // Records the hidden state in its own step "Change chunk visibility".
    void SetHidden(COperationRecorder& recorder, bool hidden);
    // Records the property.
    void SetProperty(COperationRecorder& recorder, int index, int value);

    virtual bool IsHidden() const { return m_hidden != 0; }
    // The span's own hidden flag, whatever else hides it.
    bool GetHiddenState() const { return m_hidden != 0; }
    void SetHiddenState(bool hidden) { m_hidden = hidden ? 1 : 0; }

    // Old-file reader: the staff id (row 0), the marker ids (row 1), ids of
    // associated chunks (row 2); each makes the three rows first.
    void SetStaffId(DWORD id);
    void SetMarkerIds(DWORD start, DWORD end);
    void AddAssociatedId(DWORD id);
    int GetAssociatedIdCount() const;

    // The included flag, passed on to both markers.
    void SetIncluded(bool included) override;
    // Included when selected or when a marker's measure is wholly selected
    // or the marker is included; then both markers are too.
    bool IncludeIfSelected() override;
    // Staff id, start and end marker ids, hidden byte (any non-zero is 1).
    void ReadBody(CENFReader& reader) override;
    // The staff of row 0, markers of the span's family named by row 1
    // (another object named there makes the load fail).
    void ResolveReference(CScoreObject* object) override;
    void CollectInto(CScoreObjectList& list) override;
    void DropLinks() override;

    // Three pending rows: row 0 one entry, row 1 two.
    virtual void PrepareRead();
    // Head, WriteBody, closed length.
    virtual void WriteRecord(CENFWriter& writer);
    virtual void WriteBody(CENFWriter& writer);

protected:
    // Called by Remove while the span still stands in its staff, so that
    // what it holds through the staff's score (stems, MIDI groups) is let
    // go there; nothing in the base.
    virtual void ReleaseMembers();
    // What the spans drawn from marker to marker (dynamics, tempo changes)
    // share (LongChunkDataMarked.cpp):
    // RebuildPieces from the start marker's measure to the end marker's.
    // No pieces while a marker is missing or the end marker's measure does
    // not follow the start marker's.
    void RebuildMarkerPieces(const std::function<CLongChunk*(DWORD id)>& make);
    // LayPiecesEndToEnd from the start marker's x to the end marker's (the
    // start of the first measure, the end of the last, without a marker).
    void LayMarkerPieces();
    // The vertical events of the staff after the start marker and before
    // the end marker, in staff order; none unless both markers stand.
    std::vector<CVerticalEventChunk*> GetEventsBetweenMarkers() const;
    // A new span of this kind and sub-type in the staff under a new id,
    // its markers in the measures the paste map gives for their source
    // measures at position + offset (carried on 0x8000 at a time into the
    // staff's following measures; an end before the start in one measure
    // goes to 0x8000). The copy keeps no markers when a measure is missing.
    // The copy, or none when the staff refuses it.
    CLongChunkData* PasteMarkedCopy(CStaff& staff, COperationRecorder& recorder, CPasteAssociationsMap& map,
                                    int offset) const;
    // The copy's markers placed as PasteMarkedCopy places them, recorded;
    // false (no marker made) when a measure is missing.
    bool PasteMarkersInto(CLongChunkData& copy, COperationRecorder& recorder, const CPasteAssociationsMap& map,
                          int offset) const;

    // Takes the pieces over; old pieces not among them are destroyed.
    void ReplacePieces(std::vector<CLongChunk*> pieces);
    const std::vector<CLongChunk*>& GetPieces() const { return m_pieces; }
    // The piece of the span's kind for a measure, with the id; none in the
    // base.
    virtual CLongChunk* MakePiece(DWORD id);
    // One piece per measure from first through the following measures of
    // the staff to last: a piece already in that measure is kept, else make
    // builds one with an id from the part's system manager (the counter of
    // its score, or the grid's own for a grid outside any score); without
    // a manager the measure gets none. Pieces no longer needed are
    // destroyed. No pieces without first or last, or when last does not
    // follow first (an end before its start). Every span family builds its
    // pieces here (GatherSpanPieces).
    void RebuildPieces(CMeasure* first, const CMeasure* last, const std::function<CLongChunk*(DWORD id)>& make);
    // The same with the span's MakePiece.
    void RebuildPieces(CMeasure* first, const CMeasure* last);
    // Lays the pieces end to end: each spans its measure's width, the first
    // from firstStartX, the last to lastEndX; each learns the lengths of the
    // pieces before and after it. Answers the total of their lengths (0
    // without pieces).
    int LayPiecesEndToEnd(int firstStartX, int lastEndX);

private:
    CLongChunkEnd* m_pStartMarker = nullptr;
    CLongChunkEnd* m_pEndMarker = nullptr;
    CStaff* m_pStaff = nullptr;
    BYTE m_hidden = 0;
    std::vector<CLongChunk*> m_pieces;
    bool m_shapeEditing = false;
    bool m_piecesDue = false;
};

} // namespace ov
