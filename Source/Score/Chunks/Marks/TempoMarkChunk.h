#pragma once

// CTempoMarkChunk ('temk'): the metronome mark, a note value with its dots
// and a number of beats per minute; it sets the tempo of playback from its
// place on. A mark that is not visible keeps its tempo but registers no
// drawing box, so the page view neither draws nor picks it.

#include "Score/Chunks/Marks/TempoChange.h"
#include "Score/Chunks/MeasureSimplePosChunk.h"

namespace ov {

class CMeasure;

class CTempoMarkChunk : public CMeasureSimplePosChunk, public ITempoChange {
public:
    static constexpr int kDefaultPitch = 0x8800C00;
    static constexpr UINT kCommand = 16528;

    // A visible quarter at 120, two and a half steps above the reference
    // step of its staff.
    explicit CTempoMarkChunk(DWORD id);

    // Beat unit (4 a quarter, 3 a half ...), dots and beats per minute.
    void GetTempoMark(int& unit, int& dots, int& beatsPerMinute) const;
    bool IsVisible() const { return m_visible != 0; }
    // Records the four values in a step "Tempo mark properties", keeping the
    // visible flag.
    void Change(COperationRecorder& recorder, int unit, int dots, int beatsPerMinute);
    // Stores the four values, then refreshes the linked tempo event.
    void SetTempo(int unit, int dots, int beatsPerMinute, bool visible);

    // The beats per minute as quarter notes per minute.
    int GetTempo() const override;
    // Beats per minute from the quarter tempo with the mark's unit and dots,
    // recorded through Change; nothing for a unit without length.
    void ChangeTempo(COperationRecorder& recorder, int quarterTempo) override;
    int GetTicks() const override;
    void MoveToTick(COperationRecorder& recorder, CMidiSyncObject& midiMeasure, int tick) override;

    // The note glyph with its dots and " = n" at the box's anchor.
    void Draw(CScoreDrawContext& dc, CChunkBox* box, DWORD stateFlags, int extra) override;
    // "Remove tempo mark": the values and the shown state are recorded for
    // undo, then the simple-position deletion. Always true.
    bool Delete(COperationRecorder& recorder) override;
    bool MatchesTool(DWORD toolFlags, UINT command, int mode) const override;
    UINT GetCommandId() const override;
    // Visible marks only: from half a line spacing left of x to eight
    // spacings right of it, from the pitch to six steps above it.
    void RegisterBoxes(CChunkBoxPool& pool, int xOffset, int width, std::vector<int>& rowBoxes) override;

    // After the simple-position body: 8-bit unit, 8-bit dots, 16-bit beats
    // per minute, the hidden byte again and, from version 522, the visible
    // byte (older marks are visible).
    void ReadBody(CENFReader& reader) override;
    void WriteBody(CENFWriter& writer, bool includedOnly) override;

private:
    int m_unit = 4;
    int m_dots = 0;
    int m_beatsPerMinute = 120;
    BYTE m_visible = 1;
};

// Records the insertion of a metronome mark with the id at the position;
// the new mark, or none when it could not be made.
CTempoMarkChunk* CreateTempoMark(COperationRecorder& recorder, CMeasure& measure, int position, DWORD id);

} // namespace ov
