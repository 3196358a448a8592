/*
 * Changes properties of one staff: grouping flags, drum map, names, template row, and the program
 * or instrument of a voice. The public constructors read the current value from the staff and
 * record its path; the others take both values and leave the path empty until CreateAtomInverse
 * copies it in. Apply finds the staff through the path each time and writes the new value, so no
 * staff pointer has to outlive the constructor. If the staff is not found, Apply returns false and
 * nothing is changed.
 */
#include "Score/ModelOperations/StaffOperations.h"

#include "Score/Staves/Staff.h"

namespace ov {

// --- COpStaffBracketing ---

COpStaffBracketing::COpStaffBracketing(CStaff& staff, DWORD flags)
    : CScoreAtomOperation(0u), m_flags(flags), m_oldFlags(staff.GetGroupingFlags())
{
    // The old flags were already read in the initializer list, so the operation has to be made
    // before the staff is changed by other means.
    CaptureStaff(&staff, Path());
}

// Names no staff; the operation can find its target only after CopyPathInto has given it a path.
COpStaffBracketing::COpStaffBracketing(DWORD flags, DWORD oldFlags)
    : CScoreAtomOperation(0u), m_flags(flags), m_oldFlags(oldFlags)
{
}

std::unique_ptr<CAtomOperation> COpStaffBracketing::CreateAtomInverse() const
{
    // The values change places: if this operation writes 3 over 1, the inverse writes 1 over 3,
    // and the inverse of that writes 3 again.
    std::unique_ptr<COpStaffBracketing> inverse(new COpStaffBracketing(m_oldFlags, m_flags));
    CopyPathInto(*inverse);
    return inverse;
}

bool COpStaffBracketing::Apply()
{
    // The staff is read from the path only after a successful resolution, so a slot left from a
    // failed one is not used.
    CStaff* staff = ResolveTargets() ? GetPath().GetStaff() : nullptr;
    if (staff == nullptr)
        return false;
    staff->SetGroupingFlagsDirect(m_flags);
    return true;
}

// --- COpStaffDrumSet ---

COpStaffDrumSet::COpStaffDrumSet(CStaff& staff, const CDrumMap& map)
    : CScoreAtomOperation(0u), m_map(map), m_oldMap(staff.GetDrumMap())
{
    CaptureStaff(&staff, Path());
}

COpStaffDrumSet::COpStaffDrumSet(const CDrumMap& map, const CDrumMap& oldMap)
    : CScoreAtomOperation(0u), m_map(map), m_oldMap(oldMap)
{
}

std::unique_ptr<CAtomOperation> COpStaffDrumSet::CreateAtomInverse() const
{
    // The replaced map comes first because the first argument is the one Apply writes.
    std::unique_ptr<COpStaffDrumSet> inverse(new COpStaffDrumSet(m_oldMap, m_map));
    CopyPathInto(*inverse);
    return inverse;
}

bool COpStaffDrumSet::Apply()
{
    CStaff* staff = ResolveTargets() ? GetPath().GetStaff() : nullptr;
    if (staff == nullptr)
        return false;
    staff->SetDrumMapDirect(m_map);
    return true;
}

// --- COpStaffNameAbbr ---

COpStaffNameAbbr::COpStaffNameAbbr(CStaff& staff, const CString& name, const CString& abbreviation)
    : CScoreAtomOperation(0u), m_name(name), m_abbreviation(abbreviation), m_oldName(staff.GetOwnName()),
      m_oldAbbreviation(staff.GetOwnAbbreviation())
{
    // The initializers ask for the staff's own name and abbreviation, and these are what undo
    // writes back.
    CaptureStaff(&staff, Path());
}

COpStaffNameAbbr::COpStaffNameAbbr(const CString& name, const CString& abbreviation, const CString& oldName,
                                   const CString& oldAbbreviation)
    : CScoreAtomOperation(0u), m_name(name), m_abbreviation(abbreviation), m_oldName(oldName),
      m_oldAbbreviation(oldAbbreviation)
{
}

std::unique_ptr<CAtomOperation> COpStaffNameAbbr::CreateAtomInverse() const
{
    // Four strings of one type: the pair to write comes first, then the pair to go back to. A
    // mixed-up order would compile and show only on undo or redo.
    std::unique_ptr<COpStaffNameAbbr> inverse(
        new COpStaffNameAbbr(m_oldName, m_oldAbbreviation, m_name, m_abbreviation));
    CopyPathInto(*inverse);
    return inverse;
}

bool COpStaffNameAbbr::Apply()
{
    CStaff* staff = ResolveTargets() ? GetPath().GetStaff() : nullptr;
    if (staff == nullptr)
        return false;
    // Both strings are written even if only one differs; a caller changing just the name has to
    // pass the current abbreviation too.
    staff->SetName(m_name);
    staff->SetAbbreviation(m_abbreviation);
    return true;
}

// --- COpStaffTemplate ---

COpStaffTemplate::COpStaffTemplate(CStaff& staff, int row)
    : CScoreAtomOperation(0u), m_row(row), m_oldRow(staff.GetTemplateRow())
{
    CaptureStaff(&staff, Path());
}

COpStaffTemplate::COpStaffTemplate(int row, int oldRow) : CScoreAtomOperation(0u), m_row(row), m_oldRow(oldRow) {}

std::unique_ptr<CAtomOperation> COpStaffTemplate::CreateAtomInverse() const
{
    // Both arguments are plain row numbers, the one to apply first. With row 5 applied over row 2,
    // the inverse is built as (2, 5).
    std::unique_ptr<COpStaffTemplate> inverse(new COpStaffTemplate(m_oldRow, m_row));
    CopyPathInto(*inverse);
    return inverse;
}

bool COpStaffTemplate::Apply()
{
    CStaff* staff = ResolveTargets() ? GetPath().GetStaff() : nullptr;
    if (staff == nullptr)
        return false;
    // Undo applies the old row in the same way. Only the row number is kept, so staff values that
    // were changed separately from the template are not recorded here.
    staff->ApplyTemplate(m_row);
    return true;
}

// --- COpStaffVoiceInstr ---

COpStaffVoiceInstr::COpStaffVoiceInstr(CStaff& staff, int voice, int program)
    : CScoreAtomOperation(0u), m_voice(voice), m_program(program), m_oldProgram(staff.GetOwnVoiceProgram(voice))
{
    CaptureStaff(&staff, Path());
}

// The voice leads, followed by the program to write and the one it replaces; all three are
// integers, so their order matters.
COpStaffVoiceInstr::COpStaffVoiceInstr(int voice, int program, int oldProgram)
    : CScoreAtomOperation(0u), m_voice(voice), m_program(program), m_oldProgram(oldProgram)
{
}

std::unique_ptr<CAtomOperation> COpStaffVoiceInstr::CreateAtomInverse() const
{
    // The voice stays and only the programs swap: voice 1 going from program 0 to 40 is undone by
    // (1, 0, 40).
    std::unique_ptr<COpStaffVoiceInstr> inverse(new COpStaffVoiceInstr(m_voice, m_oldProgram, m_program));
    CopyPathInto(*inverse);
    return inverse;
}

bool COpStaffVoiceInstr::Apply()
{
    CStaff* staff = ResolveTargets() ? GetPath().GetStaff() : nullptr;
    if (staff == nullptr)
        return false;
    staff->ApplyVoiceProgram(m_voice, m_program);
    return true;
}

// --- COpStaffVoiceInstrument ---

COpStaffVoiceInstrument::COpStaffVoiceInstrument(CStaff& staff, int voice, const SVoiceInstrumentState& state)
    : CScoreAtomOperation(0u)
    , m_voice(voice)
    , m_state(state)
    , m_oldState(SVoiceInstrumentState::Of(staff.GetOwnVoiceInstrument(voice)))
{
    // The old state was taken from the voice's own instrument as a SVoiceInstrumentState, so undo
    // does not need the instrument object itself.
    CaptureStaff(&staff, Path());
}

COpStaffVoiceInstrument::COpStaffVoiceInstrument(int voice, const SVoiceInstrumentState& state,
                                                 const SVoiceInstrumentState& oldState)
    : CScoreAtomOperation(0u), m_voice(voice), m_state(state), m_oldState(oldState)
{
}

std::unique_ptr<CAtomOperation> COpStaffVoiceInstrument::CreateAtomInverse() const
{
    std::unique_ptr<COpStaffVoiceInstrument> inverse(new COpStaffVoiceInstrument(m_voice, m_oldState, m_state));
    CopyPathInto(*inverse);
    return inverse;
}

bool COpStaffVoiceInstrument::Apply()
{
    CStaff* staff = ResolveTargets() ? GetPath().GetStaff() : nullptr;
    if (staff == nullptr)
        return false;
    // Do and undo share this call, since new and old are states of the same type and differ only
    // in which one is m_state.
    staff->RestoreVoiceInstrument(m_voice, m_state);
    return true;
}

} // namespace ov
