#pragma once

// The undoable changes of the document's MIDI instrument list and of the
// model's division. The instrument operations name their instrument by its
// id, kept in the path's part slot, and look it up in the list at every
// apply (an id of 0 names nothing); they walk no path.

#include "Score/Operations/Midi/MidiAtomOperation.h"
#include "Score/Operations/Midi/MidiEditModel.h"

namespace ov {

class COpMidiInstrumentBase : public CMidiAtomOperation {
public:
    DWORD GetInstrumentId() const { return GetPath().ids[SMidiPath::kPart]; }

protected:
    COpMidiInstrumentBase(IMidiEditModel* model, DWORD instrumentId);
};

// An instrument under the id with program (8-bit), device, channel
// (8-bit), percussion and locked flag. Fails for an id 0 or one in use.
class COpMidiInstrumentIns final : public COpMidiInstrumentBase {
public:
    COpMidiInstrumentIns(IMidiEditModel& model, DWORD instrumentId, const SMidiInstrumentValues& values);
    std::unique_ptr<CAtomOperation> CreateAtomInverse() const override;
    bool Apply() override;

private:
    SMidiInstrumentValues m_values;
};

// Removes and destroys the instrument; fails for an id not in the list.
class COpMidiInstrumentDel final : public COpMidiInstrumentBase {
public:
    COpMidiInstrumentDel(IMidiEditModel& model, DWORD instrumentId);
    std::unique_ptr<CAtomOperation> CreateAtomInverse() const override;
    bool Apply() override;

private:
    friend class COpMidiInstrumentIns;
    COpMidiInstrumentDel(IMidiEditModel* model, DWORD instrumentId, const SMidiInstrumentValues& values);
    SMidiInstrumentValues m_values;
};

// The instrument's program (8-bit; 255: the score part's template program).
class COpMidiInstrumentChg final : public COpMidiInstrumentBase {
public:
    COpMidiInstrumentChg(IMidiEditModel& model, DWORD instrumentId, int program);
    std::unique_ptr<CAtomOperation> CreateAtomInverse() const override;
    bool Apply() override;

private:
    COpMidiInstrumentChg(IMidiEditModel* model, DWORD instrumentId, int program, int oldProgram);
    int m_program;
    int m_oldProgram;
};

// Ticks per quarter note; every part converts its timing. Fails without a
// model and for a division below 1.
class COpMidiDivisionChg final : public CMidiAtomOperation {
public:
    COpMidiDivisionChg(IMidiEditModel& model, int division);
    std::unique_ptr<CAtomOperation> CreateAtomInverse() const override;
    bool Apply() override;

private:
    COpMidiDivisionChg(int division, int oldDivision);
    int m_division;
    int m_oldDivision;
};

} // namespace ov
