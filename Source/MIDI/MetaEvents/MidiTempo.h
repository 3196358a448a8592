#pragma once

// CMidiTempo: a tempo meta event (type 81): microseconds per quarter note,
// kept within 1..16777215 (three bytes) whatever path a value takes, so no
// reader of it divides by zero. It lives in the first measure of its
// system (the part's first track there) and sends one engine message when
// played.
//
// In a model built from a score a tempo event stands for a tempo-changing
// mark (ITempoChange) or, as the model's main tempo event at tick 0, for
// the score's default tempo; its edits then go to the score, whose
// synchronisation rewrites the event. While no measure holds the main
// tempo event the model owns it, and when it is deleted the model forgets
// it.
//
// The implementation is split: MidiTempo.cpp (values, body, message,
// columns), MidiTempoEdits.cpp (recorded changes, insertion, moves and
// deletion). GUI thread.

#include "MIDI/MetaEvents/MidiMetaEvent.h"

namespace ov {

class CMidi;
class ITempoChange;

class CMidiTempo : public CMidiMetaEvent {
public:
    static constexpr int kDefaultTempo = 500000;
    static constexpr int kMinTempo = 1;
    static constexpr int kMaxTempo = 0xFFFFFF;
    // The engine code of a tempo message, in the top byte.
    static constexpr DWORD kEngineCode = 137;

    // The model whose main tempo event this is, or none.
    explicit CMidiTempo(LONG id, int tempo = kDefaultTempo, CMidi* model = nullptr);
    ~CMidiTempo() override;

    int GetTempo() const { return m_tempo; }
    // Stored clamped to 1..16777215.
    void SetTempo(int tempo);
    // 60,000,000 / value (unsigned integer division) for a positive value,
    // else 0: beats per minute of a tempo and the tempo of beats per minute.
    static int ConvertTempo(int value);
    int GetBpm() const { return ConvertTempo(m_tempo); }
    void SetBpm(int bpm) { SetTempo(ConvertTempo(bpm)); }
    // The tempo of a number of quarter notes per minute (500000 for 0 or
    // less).
    static int TempoOfQuarterBpm(int beatsPerMinute);

    // The linked tempo mark, or none.
    ITempoChange* GetTempoChange() const;
    // Links the event with a tempo-changing chunk (the score's
    // synchronisation calls it); none unlinks both sides.
    void LinkTempoChange(CScoreSyncObject* chunk);

    // Recorded: through the linked mark, through the score's default tempo
    // for the main tempo event of a score model, else a tempo operation.
    // Nothing for the same tempo.
    void ChangeTempo(COperationRecorder& recorder, int tempo);
    // A tempo at the tick (from the system's start) of the measure: a
    // hidden quarter-note metronome mark in the first score measure of a
    // normal staff when the system stands for a score column, else a MIDI
    // insertion. The new event, or none.
    static CMidiTempo* Insert(COperationRecorder& recorder, CMidiMeasure& measure, LONG tick, int tempo);

    CMidiTrackEvent* Clone() const override;
    // The first measure of the measure's system holds it.
    bool AttachToMeasure(CMidiMeasure& measure) override;
    bool DetachFromMeasure(CMidiMeasure& measure, bool destroy) override;
    int GetMessageCount() const override { return 1; }
    // 137 in the top byte, the tempo's low 24 bits below; a negative index
    // gives the message of the tempo in force before this one (its own
    // without one).
    DWORD GetMessage(int index) const override;
    // Fails below three bytes; the first three are the tempo, big-endian.
    bool ReadData(int length, CMidiByteBuffer& buffer) override;
    // FF 51 03 and the tempo's low 24 bits.
    bool WriteToFile(CMidiByteBuffer& buffer, int which) const override;
    // Column 5: "Tempo" in beats per minute.
    CMidiParam* CreateParam(int column) override;
    bool ApplyParam(COperationRecorder& recorder, CMidiParam& param) override;
    CString GetColumnTitle(int column) const override;
    CString GetParamText(int column, int which) const override;
    // A linked mark moves in the score.
    LONG MoveTo(COperationRecorder& recorder, LONG tick) override;
    void Delete(COperationRecorder& recorder) override;
    CMidiTrackEvent* CopyTo(COperationRecorder& recorder, CMidiMeasure& measure, LONG tick) override;

private:
    // The main tempo event of a score model: the score's default tempo.
    bool ChangeDefaultTempo(COperationRecorder& recorder, int tempo);

    int m_tempo = kDefaultTempo;
    CMidi* m_pModel;
};

} // namespace ov
