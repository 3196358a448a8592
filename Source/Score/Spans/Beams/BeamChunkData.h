#pragma once

// CBeamChunkData: a beam (kind 'bea-'), the span data that joins the stems
// of consecutive notes of one voice. It lives in its staff's span list and
// keeps the ordered list of its stems (note stems 'stem' and tablature
// stems 'tstm', sorted by their columns and positions) and a straight line
// from a start height at the first stem to an end height at the last.
//
// The beam owns one piece (CBeamChunk, 'bea~') per measure from the first
// stem's measure to the last stem's; pieces are never written, they are
// rebuilt after loading and after every change of the stem list. The beam
// decides its note stems' lengths: each gets the beam-imposed length that
// makes it end on the beam line.
//
// Links are two-sided: a stem in the list names the beam (SetBeam), the
// beam lists the stem. Destroying the beam tells every stem; a stem that is
// destroyed leaves the beam (ForgetStem).
//
// Units: heights are vertical codes (staff step x 256 with the staff
// selector shifted left by 8: 0x8000000 own staff, 0x20000000 above,
// 0x1000000 below); x values are layout units from the measure's left edge.
//
// Edits take a COperationRecorder: with an undo history they perform
// COpLongChunkCreate, COpLongChunkAssociate, COpLongChunkDeassociate,
// COpBeamPitchEx, COpLongChunkChangeStaff and COpLongChunkDel; without one
// they change the beam directly through the setters those atoms apply.
// GUI thread, or the worker thread that builds a score no view shows yet.

#include "Score/Spans/LongChunkData.h"

#include <vector>

namespace ov {

class CBeamChunk;
class CDurationChunk;
class CPasteAssociationsMap;
class CStemChunk;

class CBeamChunkData : public CLongChunkData {
public:
    // Both heights of a new beam.
    static constexpr int kNewHeight = 0x8801000;
    static constexpr int kSelectorMask = 0x2F000000;
    static constexpr int kOwnStaff = 0x8000000;
    static constexpr int kStaffAbove = 0x20000000;
    static constexpr int kStaffBelow = 0x1000000;
    // Height kinds of COpBeamPitchEx.
    static constexpr int kEndHeight = 0;
    static constexpr int kStartHeight = 1;
    // The clearance between the beam line and the nearest head, in steps.
    static constexpr int kClearanceSteps = 5;

    explicit CBeamChunkData(DWORD id);
    // Every stem forgets the beam; the pieces are destroyed.
    ~CBeamChunkData() override;

    // A new empty beam in the staff. With a recorder its id is NewId and,
    // with an undo history, its creation a recorded COpLongChunkCreate;
    // without one the staff's counter gives the id. None when the staff
    // refuses it.
    static CBeamChunkData* Create(COperationRecorder* recorder, CStaff& staff);

    // --- Stems (BeamChunkData.cpp) ---
    const std::vector<CDurationChunk*>& GetStems() const { return m_stems; }
    int GetStemCount() const { return static_cast<int>(m_stems.size()); }
    CDurationChunk* GetFirstStem() const { return m_stems.empty() ? nullptr : m_stems.front(); }
    CDurationChunk* GetLastStem() const { return m_stems.empty() ? nullptr : m_stems.back(); }
    // The stem after (before) the given one; none at the end or when the
    // stem is not in the beam.
    CDurationChunk* GetNextStem(const CDurationChunk& stem) const;
    CDurationChunk* GetPreviousStem(const CDurationChunk& stem) const;
    bool IsFirstStem(const CDurationChunk& stem) const;
    bool IsLastStem(const CDurationChunk& stem) const;
    // With two stems or more: the second (second-to-last) one.
    bool IsSecondStem(const CDurationChunk& stem) const;
    bool IsSecondToLastStem(const CDurationChunk& stem) const;
    bool HasSeveralStems() const { return m_stems.size() > 1; }
    bool IsOnTablatureStaff() const;
    // The first stem stands in a grace column.
    bool IsGraceBeam() const;
    // The first stem points down (false without stems).
    bool IsFirstStemDown() const;
    // A note stem or tablature stem joins the list (once): it takes the
    // beam and the pieces are rebuilt. False for any other chunk or a stem
    // that belongs to another beam.
    bool AssociateWithSpan(CChunk& chunk) override;
    // Every entry of the stem leaves the list, the stem forgets the beam,
    // the pieces are rebuilt. False when the stem is not in the beam.
    bool DeassociateFromSpan(CChunk& chunk) override;
    // A stem being destroyed: it leaves the list and its piece; nothing is
    // rebuilt (the edit that destroys it rebuilds the staff's spans).
    void ForgetStem(CDurationChunk& stem);
    // Stable sort by (column index, position) of the stems' events.
    void SortStems();

    // --- Heights ---
    int GetStartHeight() const { return m_startHeight; }
    int GetEndHeight() const { return m_endHeight; }
    // What COpBeamPitchEx applies: stores the height of the kind; the other
    // end takes its staff selector when it had another one. The pieces are
    // laid out again.
    void SetBeamHeight(int kind, int height);
    // Recorded (COpBeamPitchEx; successive changes merge) or applied.
    void SetStartHeight(COperationRecorder& recorder, int height);
    void SetEndHeight(COperationRecorder& recorder, int height);
    int GetTotalLength() const { return m_totalLength; }
    int GetNaturalRise() const { return m_naturalRise; }
    int GetNaturalStart() const { return m_naturalStart; }
    // The beam line's height along the beam (layout units from the first
    // stem).
    int GetHeightAt(int along) const;

    // --- Pieces (BeamChunkDataLayout.cpp) ---
    // Sorts the stems and makes one piece per measure from the first
    // stem's measure to the last stem's (reusing the pieces already there),
    // then hands every stem to its measure's piece.
    void RebuildChunks() override;
    // Piece extents and lengths, the natural line, the beam-imposed stem
    // lengths and every piece's levels.
    void UpdateGeometry() override;
    const std::vector<CBeamChunk*>& GetChunks() const { return m_chunks; }
    bool IsFirstBeamChunk(const CBeamChunk& chunk) const;
    bool IsLastBeamChunk(const CBeamChunk& chunk) const;
    // The piece that holds the stem; none when none does.
    CBeamChunk* FindChunkOf(const CDurationChunk& stem) const;
    // The stem's x in its measure (layout units).
    static int GetStemX(const CDurationChunk& stem);
    // Beam lines of a stem: duration code - 4 (none below an eighth).
    static int GetLines(const CDurationChunk& stem);

    // --- Edits (BeamChunkDataEdit.cpp) ---
    // Heights from the stems' stored lengths with the clearance rule; a
    // last stem pointing the other way than the first is flipped.
    void UpdateBeamHeights(COperationRecorder& recorder);
    // Mirrors both ends about the middle of their chords; an up beam's
    // note stems then point down.
    void Flip(COperationRecorder& recorder);
    // Moves every stem of the other beam into this one and deletes it.
    void MergeFrom(COperationRecorder& recorder, CBeamChunkData& other);
    // The stems before (after) the stem move into a new beam of its staff;
    // nothing when it is the first (last) stem or not in the beam.
    void SplitBefore(COperationRecorder& recorder, CDurationChunk& stem);
    void SplitAfter(COperationRecorder& recorder, CDurationChunk& stem);
    void SetVoiceOfStems(COperationRecorder& recorder, int voice);
    void SetPermanentVoiceOfStems(COperationRecorder& recorder, int voice);
    // A new beam in the staff takes the copies the map holds of this
    // beam's stems; with note stems first in both it takes these heights
    // moved by the lowest heads' distance, after a tablature stem it
    // computes its own.
    void PasteInto(CStaff& staff, COperationRecorder& recorder, const CPasteAssociationsMap& map);
    // Stems in different staves: the beam deletes itself; all in one staff
    // other than the beam's: the beam moves there.
    void FollowStaff(COperationRecorder& recorder);
    // The heights are recorded, every stem leaves, then the beam is deleted
    // (COpLongChunkDel, or removed directly). The beam must not be touched
    // afterwards.
    bool Delete(COperationRecorder& recorder, int flag) override;

    // --- Span answers ---
    bool IsComplete() const override;
    bool IsValid() const override;
    // The first stem's voice; -1 without stems.
    int GetVoice() const override;
    void CollectChunks(CScoreObjectList& list) const override;
    CLongChunk* GetFirstChunk() const override;
    CLongChunk* GetLastChunk() const override;

    // --- Record (BeamChunkData.cpp) ---
    // Included in a save when two stems or more are.
    bool IsIncluded() const override;
    void PrepareRead() override;
    // The span body, the stem ids, the start and end heights.
    void ReadBody(CENFReader& reader) override;
    // A listed 'stem' or 'tstm' joins the list in the stored order; one
    // listed twice, another kind or a stem of another beam fails the load.
    void ResolveReference(CScoreObject* object) override;
    void SortChildren() override;
    void WriteBody(CENFWriter& writer) override;
    void DropLinks() override;
    // While tablature stems of no class of their own keep the stored list.
    bool KeepsStoredIds() const override;

private:
    // Moves the stems, one by one, into a new beam of the staff of the
    // first one; the heights of both beams are updated.
    void MoveIntoNewBeam(COperationRecorder& recorder, const std::vector<CDurationChunk*>& moved);
    // Deletes the pieces in the list (their stems forget them).
    static void DeleteChunks(std::vector<CBeamChunk*>& chunks);
    // The pieces' extents and lengths and the total length; whether any
    // changed.
    bool LayoutExtents();
    // Every note stem's beam-imposed length; whether a stem (or the first
    // stem's direction) turned.
    bool LayoutStemLengths();
    void LayoutLevels(std::size_t index);

    std::vector<CDurationChunk*> m_stems;
    std::vector<CBeamChunk*> m_chunks;
    int m_totalLength = -1;
    int m_naturalRise = 0;
    int m_naturalStart = 0;
    int m_startHeight = kNewHeight;
    int m_endHeight = kNewHeight;
    // The stem ids as read, kept to be written back while a listed
    // tablature stem has no class to link (its id would otherwise be lost).
    std::vector<DWORD> m_storedStemIds;
    bool m_keepsStoredStems = false;
};

} // namespace ov
