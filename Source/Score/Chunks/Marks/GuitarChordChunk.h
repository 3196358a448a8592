#pragma once

// CGuitarChordChunk ('guch'): a chord symbol, a chord name with an optional
// fret diagram, drawn through CGuitarChordChunkDrawer in a display mode: 0
// diagram with the name, 1 diagram only, 2 name only (other modes draw
// nothing). The stored mode byte is 0 for the document's default (setting
// 8194), otherwise the mode + 1.
//
// The chord record (56 bytes), as the drawer reads it:
//   0      root: bits 0-5 the letter index into " CDEFGAB" (0 none), bit 6
//          a sharp, bit 7 a flat;
//   1      bass, coded alike (0 no bass note);
//   2-5    chord kind, 6-11 extension, 12-21 alteration: texts ended by a
//          zero within their fields (or filling them);
//   22     grid: high nibble the strings, low nibble the frets shown;
//   23     low nibble the first fret shown;
//   24-55  one 16-bit word per string, low byte first.

#include "Mac/MacMFC/Collections/String.h"
#include "Score/Chunks/MeasureSimplePosChunk.h"

#include <array>

namespace ov {

class CMeasure;

class CGuitarChordChunk : public CMeasureSimplePosChunk {
public:
    static constexpr int kRecordSize = 56;
    using ChordRecord = std::array<BYTE, kRecordSize>;
    static constexpr int kRootByte = 0;
    static constexpr int kBassByte = 1;
    static constexpr int kKindByte = 2;
    static constexpr int kKindSize = 4;
    static constexpr int kExtensionByte = 6;
    static constexpr int kExtensionSize = 6;
    static constexpr int kAlterationByte = 12;
    static constexpr int kAlterationSize = 10;
    static constexpr int kGridByte = 22;
    static constexpr int kPositionByte = 23;
    static constexpr int kFirstStringByte = 24;
    static constexpr BYTE kDefaultGrid = 0x65;
    // The highest letter index of a root or bass note (B).
    static constexpr int kLastLetter = 7;

    static constexpr int kDefaultPitch = 0x8800C00;
    static constexpr UINT kCommand = 16531;

    // An empty record (zeros, grid 6 strings by 5 frets) in the document's
    // display mode.
    explicit CGuitarChordChunk(DWORD id);

    static ChordRecord EmptyRecord();
    const ChordRecord& GetRecord() const { return m_record; }
    // The stored mode byte (0 the document's mode, else mode + 1).
    int GetDisplayModeByte() const { return m_displayMode; }
    // The mode drawn: the stored one, or setting 8194 for 0.
    int GetDisplayMode() const;
    // Copies the record and the mode byte in.
    void SetChordDirect(const ChordRecord& record, int displayModeByte);

    // The chord's name: root with its sharp or flat, the kind (setting 8196
    // chooses the long names "maj" and "min" over "M" and "m"), the
    // extension, the alteration and, with a bass note, "/" and the bass.
    CString GetChordName() const;
    static CString ChordNameOf(const ChordRecord& record, bool longNames);
    // "%dfr." with the first fret shown when it is above 1, else empty.
    static CString FretLabelOf(const ChordRecord& record);

    // The document settings of its score; outside a measure those given.
    IPropertiesOwner* GetDocumentProperties() const override;
    void SetSettingsOwner(IPropertiesOwner* owner) { m_pSettingsOwner = owner; }

    // One move handle at the box's anchor and the pitch, offset by the
    // width of the strings (strings x 14.4 x setting 8203 / 100).
    void RegisterHitAreas(CChunkHitAreaPool& pool, std::vector<int>& rowHitAreas, CChunkBox* box) override;
    void Draw(CScoreDrawContext& dc, CChunkBox* box, DWORD stateFlags, int extra) override;
    // "Delete guitar chord": an empty record, mode 0 and pitch 0 are
    // recorded first, so that undo restores all three, then the deletion.
    bool Delete(COperationRecorder& recorder) override;
    bool MatchesTool(DWORD toolFlags, UINT command, int mode) const override;
    UINT GetCommandId() const override;
    // Centred on x, as wide as the widest of what the mode shows (the
    // diagram, the name), from the pitch up past the diagram and the name
    // and two steps more.
    void RegisterBoxes(CChunkBoxPool& pool, int xOffset, int width, std::vector<int>& rowBoxes) override;
    // An empty chord symbol at position + offset under a new id, given this
    // one's record, mode and pitch.
    void Paste(CMeasure& measure, COperationRecorder& recorder, CPasteAssociationsMap& map,
               const SPasteOptions* options, int offset) override;

    // After the simple-position body: root, bass, the three texts as
    // strings of their field sizes, grid, first fret, one 16-bit word per
    // string and, from version 515, the mode byte. A root or bass letter
    // above 7 makes the reader corrupt.
    void ReadBody(CENFReader& reader) override;
    void WriteBody(CENFWriter& writer, bool includedOnly) override;

private:
    ChordRecord m_record;
    BYTE m_displayMode = 0;
    IPropertiesOwner* m_pSettingsOwner = nullptr;
};

} // namespace ov
