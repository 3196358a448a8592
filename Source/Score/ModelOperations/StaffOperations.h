#pragma once

// The undoable changes of a staff's own values. Each addresses the staff by
// its part and staff ids, keeps the value it replaces, read from the live
// staff when it is made, and its inverse puts that value back.
//   COpStaffBracketing: the grouping flags (bracket, brace and group bits).
//   COpStaffDrumSet: the drum map.
//   COpStaffNameAbbr: the own name and abbreviation (empty for the one the
//   instrument template gives).
//   COpStaffTemplate: the instrument-template row.
//   COpStaffVoiceInstr: the own program of one voice's instrument (255 for
//   the template's).
//   COpStaffVoiceInstrument: everything a score file keeps of one voice's
//   own instrument, so that a staff made again keeps its voices' sound.

#include "Mac/MacMFC/Collections/String.h"
#include "Score/ModelOperations/ScoreAtomOperation.h"
#include "Score/Parts/DrumMap.h"
#include "Score/Staves/VoiceInstrumentState.h"

namespace ov {

class CStaff;

class COpStaffBracketing final : public CScoreAtomOperation {
public:
    COpStaffBracketing(CStaff& staff, DWORD flags);
    std::unique_ptr<CAtomOperation> CreateAtomInverse() const override;
    bool Apply() override;

private:
    COpStaffBracketing(DWORD flags, DWORD oldFlags);

    DWORD m_flags;
    DWORD m_oldFlags;
};

class COpStaffDrumSet final : public CScoreAtomOperation {
public:
    COpStaffDrumSet(CStaff& staff, const CDrumMap& map);
    std::unique_ptr<CAtomOperation> CreateAtomInverse() const override;
    bool Apply() override;

private:
    COpStaffDrumSet(const CDrumMap& map, const CDrumMap& oldMap);

    CDrumMap m_map;
    CDrumMap m_oldMap;
};

class COpStaffNameAbbr final : public CScoreAtomOperation {
public:
    COpStaffNameAbbr(CStaff& staff, const CString& name, const CString& abbreviation);
    std::unique_ptr<CAtomOperation> CreateAtomInverse() const override;
    bool Apply() override;

private:
    COpStaffNameAbbr(const CString& name, const CString& abbreviation, const CString& oldName,
                     const CString& oldAbbreviation);

    CString m_name;
    CString m_abbreviation;
    CString m_oldName;
    CString m_oldAbbreviation;
};

class COpStaffTemplate final : public CScoreAtomOperation {
public:
    COpStaffTemplate(CStaff& staff, int row);
    std::unique_ptr<CAtomOperation> CreateAtomInverse() const override;
    // A row outside the score's template table leaves the staff's row; the
    // answer is still true.
    bool Apply() override;

private:
    COpStaffTemplate(int row, int oldRow);

    int m_row;
    int m_oldRow;
};

class COpStaffVoiceInstr final : public CScoreAtomOperation {
public:
    COpStaffVoiceInstr(CStaff& staff, int voice, int program);
    std::unique_ptr<CAtomOperation> CreateAtomInverse() const override;
    bool Apply() override;

private:
    COpStaffVoiceInstr(int voice, int program, int oldProgram);

    int m_voice;
    int m_program;
    int m_oldProgram;
};

class COpStaffVoiceInstrument final : public CScoreAtomOperation {
public:
    COpStaffVoiceInstrument(CStaff& staff, int voice, const SVoiceInstrumentState& state);
    std::unique_ptr<CAtomOperation> CreateAtomInverse() const override;
    bool Apply() override;

private:
    COpStaffVoiceInstrument(int voice, const SVoiceInstrumentState& state, const SVoiceInstrumentState& oldState);

    int m_voice;
    SVoiceInstrumentState m_state;
    SVoiceInstrumentState m_oldState;
};

} // namespace ov
