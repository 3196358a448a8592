#pragma once

// CSlurChunkData: a slur (kind 'slu-'): an arc span from a start marker
// ('slu[') to an end marker ('slu]') of its staff, with one piece
// (CSlurChunk, 'slu~', never written) in every measure it crosses. It keeps
// the stems it covers (two-way: each stem lists the slur) and the MIDI slur
// note group that lengthens their notes in playback.
//
// The pieces are rebuilt from the markers after every edit that moves notes
// or markers (RebuildChunks: pieces, stems, layout). Pieces made for a score
// take their ids from the score's one counter (the document's, or the
// score's own for a page score built on a worker thread).
//
// Extend-duration byte: bits 0-6 the percentage each covered note is
// lengthened by in playback, bit 7 set turns the lengthening off.
//
// Edits take a COperationRecorder: the points and the lengthening are
// recorded (COpArcChangePoint, COpSlurExtendDurationValue); creating and
// deleting the span and its markers are applied directly and, with an undo
// history, print the not-implemented warning. GUI thread, or the worker
// thread that builds a score no view shows yet.

#include "Score/Spans/Arcs/ArcChunkData.h"
#include "Score/Spans/SpanNoteGroup.h"

#include <vector>

namespace ov {

class CMeasure;
class CMidiSyncObject;
class CPasteAssociationsMap;
class CStemChunk;
class CVerticalEventChunk;
class IMidiModel;

class CSlurChunkData : public CArcChunkData {
public:
    // Application setting: the extend-duration byte of new slurs.
    static constexpr UINT kExtendDurationSetting = 1027;
    static constexpr int kDefaultExtendDuration = 25;
    static constexpr int kExtendOffBit = 0x80;
    // Own staff, ten steps above the bottom line.
    static constexpr int kDefaultHeight = 0x8800A00;
    // The palette command "Legato".
    static constexpr UINT kLegatoCommand = 16436;
    static constexpr UINT kInsertLegatoStep = 44054;
    static constexpr UINT kDeleteLegatoStep = 44055;
    static constexpr UINT kSlurPropertiesStep = 44105;

    // Heights of both ends 0x8800A00, control points (600, +375), every
    // voice, the extend-duration byte of the application setting.
    explicit CSlurChunkData(DWORD id);
    // Leaves every stem and deletes its MIDI group while its score's model
    // is reachable; the base lets the markers and the staff go and destroys
    // the pieces.
    ~CSlurChunkData() override;

    // Makes the slur in the start measure's staff with a start marker at
    // (startMeasure, startPos) and an end marker at (endMeasure, endPos),
    // each under a new id. None without a staff.
    static CSlurChunkData* CreateSlur(COperationRecorder& recorder, CMeasure& startMeasure, int startPos,
                                      CMeasure& endMeasure, int endPos);

    // --- Geometry ---
    // How far right of the start (end) marker's x the curve starts (ends)
    // for the line spacing s: -(9s/16) and ((9s/8)*3)/4, truncating.
    static int GetStartOffset(int lineSpacing);
    static int GetEndOffset(int lineSpacing);
    // The curve of a piece whose box runs from boxLeft to boxRight (page x):
    // all pieces describe one curve. With drawing, a piece that is not the
    // first (last) moves P0 (P3) out by the start (end) offset and the x
    // values are constrained into order.
    ArcCurve GetPieceCurve(const CLongChunk& piece, int boxLeft, int boxRight, int lineSpacing,
                           bool drawing) const;
    bool IsBelow() const { return GetPoint(1).y < 0; }
    int GetEndHeight(bool start) const { return GetPoint(start ? 0 : 3).y; }
    void SetEndHeight(COperationRecorder& recorder, bool start, int y);
    // The owning staff updates its spans; then, when the slur covers stems,
    // it arches down below (up above) the lowest (highest) extents of its
    // first and last stems' vertical events by two steps and adjusts its
    // control heights.
    void PlaceAboveOrBelow(COperationRecorder& recorder, bool below);

    // --- Stems ---
    const std::vector<CStemChunk*>& GetStems() const { return m_stems; }
    // The stem lists the slur already: appended here, its notes join the
    // MIDI group.
    void AddStem(CStemChunk& stem);
    // Every entry of the stem goes; its notes leave the group.
    void RemoveStem(CStemChunk& stem);
    // Every stem drops the slur.
    void RemoveFromAllStems();
    // Collects the stems between the markers again and puts the end marker
    // right after the last one.
    void RebuildStems();
    // Whether the first (last) covered stem belongs to the event.
    bool StartsAtEvent(const CVerticalEventChunk* event) const;
    bool EndsAtEvent(const CVerticalEventChunk* event) const;
    // How often the vertical event changes along the covered stems.
    int CountEvents() const;

    // --- Playback ---
    int GetExtendDuration() const { return m_extendDuration & ~kExtendOffBit; }
    bool IsExtendDurationOff() const { return (m_extendDuration & kExtendOffBit) != 0; }
    int GetExtendDurationByte() const { return m_extendDuration; }
    // What COpSlurExtendDurationValue applies: the byte, then the MIDI group
    // performs its measures again.
    void SetExtendDuration(int value, bool on);
    // "Slur properties": the lengthening as one undo step.
    void SetSlurExtendDuration(COperationRecorder& recorder, int value, bool on);
    // The group takes the notes of every covered stem again and performs
    // its measures.
    void RefreshMidi();
    CMidiSyncObject* GetMidiGroup() const { return m_midiGroup.Get(); }

    bool GetStoredFlag() const { return m_storedFlag; }
    void SetStoredFlag(bool flag) { m_storedFlag = flag; }

    // --- Span data ---
    // Pieces from the start marker's measure to the end marker's, the stems,
    // the layout.
    void RebuildChunks() override;
    // x extents of the pieces, their lengths before and after, point 3's x.
    void UpdateGeometry() override;
    bool PlacesPiecesOnRebuild() const override { return true; }
    bool IsComplete() const override;
    // With a history the voice and the shown state are recorded first; then
    // the points, the markers' deletion, the lengthening and the slur's
    // deletion are recorded (without a history the markers and the slur go
    // at once). True when done.
    bool Delete(COperationRecorder& recorder, int flag) override;
    int GetVoice() const override { return m_voice; }
    void SetVoiceDirect(int voice) override { m_voice = voice; }
    int GetStartHandleOffset(int lineSpacing) const override { return GetStartOffset(lineSpacing); }
    int GetEndHandleOffset(int lineSpacing) const override { return GetEndOffset(lineSpacing); }
    // The other slur's four points and lengthening.
    void CopyPropertiesFrom(COperationRecorder& recorder, const CLongChunkData& other) override;
    void UpdateAssociations() override { RebuildStems(); }
    // Marks or unmarks every covered stem.
    void MarkChunks(bool mark) override;
    // A copy in the staff between the measures the map gives for the
    // markers' measures, positions shifted (carrying across 0x8000 into the
    // next measures). False, creating nothing, for a tablature staff, an
    // unknown measure or an end before the start.
    bool PasteInto(CStaff& staff, COperationRecorder& recorder, const CPasteAssociationsMap& map, int shift);

    // Span and arc body, voice (signed byte), extend-duration byte, flag.
    void ReadBody(CENFReader& reader) override;
    void WriteBody(CENFWriter& writer) override;
    void DropLinks() override;

protected:
    CLongChunk* MakePiece(DWORD id) override;
    // Drops the slur from its stems and deletes its MIDI group.
    void ReleaseMembers() override;

private:
    // The MIDI model of the slur's score, or none.
    IMidiModel* GetMidiModel() const;
    // The group, made on first use when a model is reachable; none (and
    // forgotten) without a model.
    CMidiSyncObject* EnsureMidiGroup();
    // The group while the model is reachable; none (and forgotten) else.
    CMidiSyncObject* ExistingMidiGroup();
    // Asks the model, when reachable, to delete the group.
    void DeleteMidiGroup();

    std::vector<CStemChunk*> m_stems;
    int m_voice = -1;
    int m_extendDuration;
    bool m_storedFlag = false;
    // Made by the MIDI model of the score, which keeps it.
    CSpanNoteGroup m_midiGroup;
};

} // namespace ov
