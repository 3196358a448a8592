#pragma once

// CLongTremoloChunkData: a two-note tremolo (kind 'tre-'): one to several
// strokes joining two stems, alternating between their notes in playback
// (a CMidiAltTremolo note group). It names its stems directly (its marker
// ids are stored as 0), lives in its staff's span list and has one piece
// (CLongTremoloChunk, 'tre~', never written) in every measure from the first
// stem's measure to the second's. Each stem keeps its tremolo link back.
//
// Created empty (COpLongChunkCreate) and completed by two associations
// (COpLongChunkAssociate), which AssociateWithSpan applies; the strokes are
// span property 2. GUI thread, or the worker thread that builds a score no
// view shows yet.

#include "Score/Spans/LongChunk.h"
#include "Score/Spans/LongChunkData.h"
#include "Score/Spans/SpanNoteGroup.h"

#include <array>

namespace ov {

class CPasteAssociationsMap;
class CStemChunk;

class CLongTremoloChunkData : public CLongChunkData {
public:
    static constexpr int kPropertyStrokes = 2;
    static constexpr UINT kInsertTremoloStep = 44192;
    static constexpr UINT kDeleteTremoloStep = 44193;
    // Vertical distance between two strokes (1.46 steps).
    static constexpr int kStrokeDistance = 375;

    // What a piece hands the drawing context for its strokes.
    struct SStrokes {
        int count = 0;
        int length = 0;
        // End height less start height.
        int rise = 0;
        // Where the whole tremolo starts, and the box's edges.
        int start = 0;
        int clipStart = 0;
        int clipEnd = 0;
        int height = 0;
        bool stemDown = false;
    };

    // No stems, one stroke.
    explicit CLongTremoloChunkData(DWORD id);
    // The second and then the first stem leave; the base destroys the
    // pieces; the MIDI group is deleted.
    ~CLongTremoloChunkData() override;

    // Creates a tremolo in the first stem's staff joining the two stems:
    // "Insert tremolo" with a new id from the recorder, recorded with an
    // undo history. The tremolo, or none when it cannot be made.
    static CLongTremoloChunkData* CreateTremolo(COperationRecorder& recorder, CStemChunk& firstStem,
                                                CStemChunk& secondStem);

    // --- The stems ---
    CStemChunk* GetFirstStem() const { return m_stems[0]; }
    CStemChunk* GetSecondStem() const { return m_stems[1]; }
    // The second stem when given the first, else the first.
    CStemChunk* GetOtherStem(const CStemChunk& stem) const;
    // The association step: the stem fills the first place when it is
    // empty, else the second; the stem's link is set, its last note's MIDI
    // note joins the group and its MIDI measure is performed again. False,
    // changing nothing, when both places are taken, the stem is the first,
    // or the stem belongs to another tremolo.
    bool AddTremoloStem(CStemChunk& stem);
    // The deassociation step: the place that holds the stem is cleared, the
    // stem's link too, its notes leave the group and its measure is
    // performed again.
    void RemoveTremoloStem(CStemChunk& stem);
    // The stem is being destroyed: its place is cleared, nothing else.
    void ForgetStem(const CStemChunk& stem);
    // The first stem's direction, else the second's, else false.
    bool IsStemDown() const;

    int GetStrokes() const { return m_strokes; }
    int GetTotalLength() const { return m_totalLength; }
    int GetStartHeight() const { return m_startHeight; }
    int GetEndHeight() const { return m_endHeight; }
    // The strokes of a piece whose box runs from left to right.
    SStrokes GetStrokesDrawing(const CLongChunk& piece, int left, int right) const;

    // --- Edits ---
    // The group emptied; with both stems each stem's last note's MIDI note
    // joins it; the group's measures are performed again.
    void RefreshMidi();
    // Deleted when its stems lie in two staves; moved into the staff of
    // both when that is not its own. Nothing without both.
    void FollowStaff(COperationRecorder& recorder);
    // A new tremolo in the staff with this one's strokes, joining the stems
    // the map knows for this one's stems. The new tremolo, or none.
    CLongTremoloChunkData* PasteInto(CStaff& staff, COperationRecorder& recorder, const CPasteAssociationsMap& map);

    // --- Span data ---
    // Pieces from the first stem's measure to the second's when both are
    // there; the staff lays them out.
    void RebuildChunks() override;
    // Pieces from stem to stem, the total length (at least 1), and the
    // start and end heights at the stems' free ends.
    void UpdateGeometry() override;
    bool IsComplete() const override;
    // Hidden without both stems, with a hidden first stem, else as the
    // second stem.
    bool IsHidden() const override;
    bool IsIncluded() const override;
    // Inside "Delete tremolo": the strokes recorded back to 1, the second
    // and first stems deassociated, the span deleted. True.
    bool Delete(COperationRecorder& recorder, int flag) override;
    // Property 2: the strokes (0 to 255); setting it refreshes the MIDI
    // group and the staff's MIDI track.
    int GetProperty(int index) const override;
    void SetProperty(int index, int value) override;
    using CLongChunkData::SetProperty;
    // The first stem's voice, else the second's, else -1.
    int GetVoice() const override;
    bool AssociateWithSpan(CChunk& chunk) override;
    bool DeassociateFromSpan(CChunk& chunk) override;

    // Span body, first and second stem ids, strokes.
    void PrepareRead() override;
    void ReadBody(CENFReader& reader) override;
    // A 'stem' named as first or second stem is linked; any other object
    // named there, or a stem of another tremolo, makes the load fail.
    void ResolveReference(CScoreObject* object) override;
    void WriteBody(CENFWriter& writer) override;
    void DropLinks() override;

private:
    static constexpr std::size_t kStemRow = kAssociatedRow;

    void SetStem(std::size_t index, CStemChunk* stem);

    std::array<CStemChunk*, 2> m_stems{};
    int m_strokes = 1;
    int m_totalLength = 1;
    int m_startHeight = 0;
    int m_endHeight = 0;
    CSpanNoteGroup m_midiGroup;
};

// CLongTremoloChunk: the piece of a two-note tremolo in one measure (kind
// 'tre~'); made and owned by its data. Its pick id and voice are the
// data's; it has no command, no tool and no hit areas.
class CLongTremoloChunk : public CLongChunk {
public:
    CLongTremoloChunk(DWORD id, CLongTremoloChunkData* tremolo);

    CLongTremoloChunkData* GetTremolo() const;

    int GetVoice() const override;
    // The strokes in the tremolo's voice.
    void Draw(CScoreDrawContext& dc, CChunkBox* box, DWORD stateFlags, int extra) override;
    // The tremolo's deletion; true.
    bool Delete(COperationRecorder& recorder) override;
    // From the piece's start to its end, at the fixed heights.
    void RegisterBoxes(CChunkBoxPool& pool, int xOffset, int width, std::vector<int>& rowBoxes) override;
    void RegisterHitAreas(CChunkHitAreaPool& pool, std::vector<int>& rowHitAreas, CChunkBox* box) override;
};

} // namespace ov
