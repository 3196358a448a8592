/*
 * Edits a note's pitch through a list of names that runs downwards, so entry and value are
 * mirrored around the maximum.
 */
#include "MIDI/Params/MidiPitchParam.h"

#include "MIDI/Events/MidiNote.h"
#include "MIDI/Params/MidiParamEditors.h"

namespace ov {

namespace {

constexpr int kHighestPitch = 127;

} // namespace

CMidiPitchParam::CMidiPitchParam(int value, CMidiTrackEvent* event, int column, const CString& title)
    : CMidiNumericBoundParam(value, 0, kHighestPitch, event, column, title)
{
}

void CMidiPitchParam::Refresh()
{
    const auto* note = dynamic_cast<const CMidiNote*>(GetEvent());
    // Reset sets both values, so an edit not yet applied is discarded, also when the event is not
    // a note.
    Reset(note != nullptr ? note->GetPitch() : GetSavedValue());
}

std::unique_ptr<CWnd> CMidiPitchParam::CreateEditor(const CRect& rect, CWnd* parent, UINT id)
{
    std::unique_ptr<CComboBox> list = CreateParamList(*this, rect, parent, id, false);
    if (list == nullptr)
        return nullptr;
    // The order must match SelectionOfValue and ValueOfSelection: pitch 60 is entry 127 - 60 = 67.
    for (int pitch = GetMaximum(); pitch >= GetMinimum(); --pitch)
        list->AddString(CMidiNote::GetPitchName(pitch));
    list->SetCurSel(SelectionOfValue(GetValue()));
    return list;
}

} // namespace ov
