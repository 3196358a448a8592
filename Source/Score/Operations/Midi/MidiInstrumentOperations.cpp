/*
 * Makes changes to the instrument list and the division reversible by storing, when an operation
 * is built, what its inverse will need. Insertion and deletion are each other's inverse and pass
 * the same record of values back and forth, while the program and division changes swap a new and
 * an old number. Old values are read from the model in the public constructors, so an operation
 * has to be built before the change it describes is made.
 */
#include "Score/Operations/Midi/MidiInstrumentOperations.h"

namespace ov {

namespace {

// Keeps the low eight bits of program and channel, so 300 becomes 44 and -1 becomes 255; the other
// values pass unchanged. The record is taken by value, which leaves the caller's own as it was.
SMidiInstrumentValues InstrumentOpsMasked(SMidiInstrumentValues values)
{
    values.program &= 0xFF;
    values.channel &= 0xFF;
    return values;
}

// Returns the record as a result so that the constructors can read it in their initialiser lists.
SMidiInstrumentValues InstrumentOpsRead(IMidiEditModel& model, DWORD id)
{
    SMidiInstrumentValues values;
    model.GetInstrument(id, values);
    return values;
}

} // namespace

COpMidiInstrumentBase::COpMidiInstrumentBase(IMidiEditModel* model, DWORD instrumentId) : CMidiAtomOperation(0u)
{
    SetMidiModel(model);
    Path().ids[SMidiPath::kPart] = instrumentId;
}

COpMidiInstrumentIns::COpMidiInstrumentIns(IMidiEditModel& model, DWORD instrumentId,
                                           const SMidiInstrumentValues& values)
    : COpMidiInstrumentBase(&model, instrumentId), m_values(InstrumentOpsMasked(values))
{
}

std::unique_ptr<CAtomOperation> COpMidiInstrumentIns::CreateAtomInverse() const
{
    // Hands over the stored values instead of reading the list, which need not hold the instrument
    // at this moment. The constructor is private and open to this class as a friend, so
    // std::make_unique could not call it.
    auto* inverse = new COpMidiInstrumentDel(GetMidiModel(), GetInstrumentId(), m_values);
    return std::unique_ptr<CAtomOperation>(inverse);
}

bool COpMidiInstrumentIns::Apply()
{
    IMidiEditModel* model = GetMidiModel();
    SMidiInstrumentValues existing;
    // An id already in use is refused, so an insertion does not overwrite an existing instrument.
    if (model == nullptr || GetInstrumentId() == 0 || model->GetInstrument(GetInstrumentId(), existing))
        return false;
    model->AddInstrument(GetInstrumentId(), m_values);
    return true;
}

COpMidiInstrumentDel::COpMidiInstrumentDel(IMidiEditModel& model, DWORD instrumentId)
    : COpMidiInstrumentBase(&model, instrumentId), m_values(InstrumentOpsRead(model, instrumentId))
{
}

COpMidiInstrumentDel::COpMidiInstrumentDel(IMidiEditModel* model, DWORD instrumentId,
                                           const SMidiInstrumentValues& values)
    : COpMidiInstrumentBase(model, instrumentId), m_values(values)
{
}

std::unique_ptr<CAtomOperation> COpMidiInstrumentDel::CreateAtomInverse() const
{
    // The public constructor masks the values again, which changes nothing in a program or channel
    // that already fits eight bits.
    return std::make_unique<COpMidiInstrumentIns>(*GetMidiModel(), GetInstrumentId(), m_values);
}

bool COpMidiInstrumentDel::Apply()
{
    IMidiEditModel* model = GetMidiModel();
    return model != nullptr && GetInstrumentId() != 0 && model->RemoveInstrument(GetInstrumentId());
}

COpMidiInstrumentChg::COpMidiInstrumentChg(IMidiEditModel& model, DWORD instrumentId, int program)
    : COpMidiInstrumentBase(&model, instrumentId),
      m_program(program & 0xFF),
      m_oldProgram(InstrumentOpsRead(model, instrumentId).program & 0xFF)
{
}

COpMidiInstrumentChg::COpMidiInstrumentChg(IMidiEditModel* model, DWORD instrumentId, int program, int oldProgram)
    : COpMidiInstrumentBase(model, instrumentId), m_program(program), m_oldProgram(oldProgram)
{
}

std::unique_ptr<CAtomOperation> COpMidiInstrumentChg::CreateAtomInverse() const
{
    return std::unique_ptr<CAtomOperation>(
        new COpMidiInstrumentChg(GetMidiModel(), GetInstrumentId(), m_oldProgram, m_program));
}

bool COpMidiInstrumentChg::Apply()
{
    IMidiEditModel* model = GetMidiModel();
    // The model's own result is returned, so a refused program change counts as a failed
    // operation.
    return model != nullptr && GetInstrumentId() != 0 && model->SetInstrumentProgram(GetInstrumentId(), m_program);
}

COpMidiDivisionChg::COpMidiDivisionChg(IMidiEditModel& model, int division)
    : CMidiAtomOperation(0u), m_division(division), m_oldDivision(model.GetDivision())
{
    SetMidiModel(&model);
}

COpMidiDivisionChg::COpMidiDivisionChg(int division, int oldDivision)
    : CMidiAtomOperation(0u), m_division(division), m_oldDivision(oldDivision)
{
}

std::unique_ptr<CAtomOperation> COpMidiDivisionChg::CreateAtomInverse() const
{
    auto* inverse = new COpMidiDivisionChg(m_oldDivision, m_division);
    // The value constructor sets no model; this call completes the inverse before it is handed
    // out.
    CopyPathInto(*inverse);
    return std::unique_ptr<CAtomOperation>(inverse);
}

bool COpMidiDivisionChg::Apply()
{
    IMidiEditModel* model = GetMidiModel();
    // A division below 1 is refused, not clamped, before the model is touched.
    if (model == nullptr || m_division < 1)
        return false;
    model->ApplyDivision(m_division);
    return true;
}

} // namespace ov
