#pragma once

// CMidiTimeSignature: the time-signature meta event (type 88) in the first
// measure of a system (the part's first track there). It carries no values
// of its own: it shows and edits the time-signature record of the system
// that holds it (4, 4, 120, 8 without one) and marks where a new time
// signature begins, so its time is always 0. It sends one engine message
// when played. In a system that stands for a score column its edits go to
// the column's time signature.
//
// The implementation is split: MidiTimeSignature.cpp (values, body,
// message, columns), MidiTimeSignatureEdits.cpp (recorded changes,
// insertion and deletion). GUI thread.

#include "MIDI/MetaEvents/MidiMetaEvent.h"
#include "Score/Operations/Midi/MidiEditModel.h"

namespace ov {

class CMidiSystem;

class CMidiTimeSignature : public CMidiMetaEvent {
public:
    // The engine code of a time-signature message, in the top byte.
    static constexpr DWORD kEngineCode = 147;

    explicit CMidiTimeSignature(LONG id) : CMidiMetaEvent(id, kMetaTimeSignature) {}

    // A copy of the record of the measure's system; 4, 4, 120, 8 without
    // one.
    SMidiTimeSignature GetSignature() const;
    // How often the denominator can be halved while it is above 1 (2 for
    // 4, 3 for 8; a denominator that is no power of two rounds down).
    static int HalvingsOf(int denominator);

    // Recorded; nothing unplaced, without a system or for the system's own
    // values. A system standing for a score column changes the column's
    // numerator and denominator and recomputes its timing.
    void ChangeSignature(COperationRecorder& recorder, const SMidiTimeSignature& signature);
    // The time signature at the measure's system: through the score column
    // when the system stands for one, else a MIDI insertion. The event, or
    // none.
    static CMidiTimeSignature* Insert(COperationRecorder& recorder, CMidiMeasure& measure, LONG tick,
                                      const SMidiTimeSignature& signature);

    CMidiTrackEvent* Clone() const override;
    // Both store 0.
    bool SetTime(LONG time) override;
    bool SetSecondTime(LONG time) override;
    // The first measure of the measure's system holds it.
    bool AttachToMeasure(CMidiMeasure& measure) override;
    bool DetachFromMeasure(CMidiMeasure& measure, bool destroy) override;
    int GetMessageCount() const override { return 1; }
    // 147 in the top byte, then the numerator's low byte, the halvings of
    // the denominator and 0; a negative index gives the message of the
    // time signature in force before this one (its own without one).
    DWORD GetMessage(int index) const override;
    // Fails below four bytes; a placed event's system takes numerator,
    // 2 to the power of the second byte, clocks and 32nds.
    bool ReadData(int length, CMidiByteBuffer& buffer) override;
    // FF 58 04, numerator, halvings of the denominator, clocks, 32nds.
    bool WriteToFile(CMidiByteBuffer& buffer, int which) const override;
    int GetParamCount() const override { return 9; }
    // Column 2 has none in a system standing for a score column; columns
    // 5-8: numerator, denominator, clocks, 32nds.
    CMidiParam* CreateParam(int column) override;
    bool ApplyParam(COperationRecorder& recorder, CMidiParam& param) override;
    CString GetColumnTitle(int column) const override;
    CString GetParamText(int column, int which) const override;
    void Delete(COperationRecorder& recorder) override;
    CMidiTrackEvent* CopyTo(COperationRecorder& recorder, CMidiMeasure& measure, LONG tick) override;

private:
    CMidiSystem* GetSystem() const;
};

} // namespace ov
