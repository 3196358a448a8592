#pragma once

// CMidiProgramChange: a program change (status 192). One that follows its
// instrument sends the instrument's program instead of its own, and an edit
// of its program changes the instrument's: it is the automatic program
// change a staff track keeps at the start of its first measure for every
// instrument it uses (clearing a measure of a staff track leaves those),
// and every program change a MIDI file brings. An event linked to a
// program-change chunk of the score is edited, inserted and deleted through
// the chunk. The measure owns the event.
//
// The implementation is split: MidiProgramChange.cpp (program, message,
// file bytes, text), MidiProgramChangeEdits.cpp (columns and recorded
// edits). GUI thread.

#include "MIDI/Events/MidiEvent.h"

namespace ov {

class CMidiProgramChange : public CMidiEvent {
public:
    using CMidiTrackEvent::GetStatus;

    static constexpr int kHighestProgram = 127;

    // Program 0, not following.
    explicit CMidiProgramChange(LONG id) : CMidiEvent(id, kProgramChange) {}

    bool FollowsInstrument() const override { return m_bFollow; }
    void SetFollow(bool follow) { m_bFollow = follow; }
    // The effective program: the instrument's when following (0 without
    // instrument), else the own.
    int GetProgram() const;
    int GetOwnProgram() const { return m_program; }
    // Stores the program byte; a following event sets its instrument's
    // program too.
    void StoreProgram(int program);

    // The effective program, not following.
    CMidiTrackEvent* Clone() const override;
    // With an instrument that has a staff, the instrument's voice; else its
    // channel; -1 without instrument.
    int GetChannelOrVoice() const override;
    DWORD GetMessage(int index) const override;
    // The General MIDI name of the effective program in the name set of
    // the instrument's list; empty without a list or for a percussion
    // instrument.
    CString GetText() const override;
    // Status and effective program.
    bool WriteToFile(CMidiByteBuffer& buffer, int which) const override;
    // One byte; false when none remains.
    bool ReadBody(CMidiByteBuffer& buffer) override;

    // ---- the event list (MidiProgramChangeEdits.cpp): column 5 the
    // program; a following event of a score's model edits neither channel
    // nor time ----
    CMidiParam* CreateParam(int column) override;
    bool ApplyParam(COperationRecorder& recorder, CMidiParam& param) override;
    CString GetColumnTitle(int column) const override;
    CString GetParamText(int column, int which) const override;

    // ---- recorded edits (MidiProgramChangeEdits.cpp) ----
    // The part gives every channel event the instrument its program changes
    // name.
    void SyncInstrument(COperationRecorder& recorder) override;
    // "Delete midi event": the linked chunk; a following event of a staff's
    // track stays; any other records its program and flag first (so that
    // undo restores them), then the channel event's deletion.
    void Delete(COperationRecorder& recorder) override;
    // "Insert midi event" at tick (from the measure's system start). A
    // score-linked measure takes a program-change chunk unless the event is
    // to follow; the new event, none when it could not be made.
    static CMidiProgramChange* Insert(COperationRecorder& recorder, CMidiMeasure& measure,
                                      CMidiInstrument* instrument, LONG tick, bool follow, int program);
    // Follows when the measure has no score measure; program 0.
    CMidiTrackEvent* CopyTo(COperationRecorder& recorder, CMidiMeasure& measure, LONG tick) override;

private:
    BYTE m_program = 0;
    bool m_bFollow = false;
};

} // namespace ov
