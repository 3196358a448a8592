// CStaff: the MIDI instruments of its four voices: making, handing out and
// releasing them, their programs and names, and pasting their settings.
// Kept beside the instrument: the score model knows it by name only.

#include "Score/Staves/Staff.h"

#include "MIDI/Instruments/MidiInstrument.h"
#include "MIDI/Instruments/MidiInstrumentList.h"
#include "Score/ModelOperations/StaffOperations.h"
#include "Score/Operations/OperationRecorder.h"
#include "Score/Parts/InstrumentNames.h"
#include "Score/Parts/InstrumentTemplateList.h"
#include "Score/Parts/Part.h"
#include "Score/Score.h"
#include "Score/ScoreDocument.h"
#include "Score/Staves/VoiceInstrumentState.h"

#include <memory>

namespace ov {

namespace {

// GetOwnVoiceProgram and IsVoiceProgramFromTemplate use the staff's constant on the instrument's
// values, which holds only while both constants are equal.
static_assert(CStaff::kFollowTemplateProgram == CMidiInstrument::kTemplateProgram,
              "a voice program that follows the template is the instrument's template program");

// Guards the casts to std::size_t before the voice array is indexed; a voice of -1 would otherwise
// become a huge index.
bool IsStaffVoice(int voice)
{
    return voice >= 0 && voice < CStaff::kVoiceCount;
}

// Whether the target voice already has the source voice's MIDI settings.
bool StaffPasteSameVoiceSettings(const CMidiInstrument& source, const CMidiInstrument& target)
{
    // The drum flag is compared although SVoiceInstrumentState does not carry it, so a difference
    // in that flag alone still leads to a paste.
    return target.GetDevice() == source.GetDevice() && target.GetChannel() == source.GetChannel()
        && target.GetOwnProgram() == source.GetOwnProgram()
        && target.GetOwnTransposition() == source.GetOwnTransposition() && target.GetVolume() == source.GetVolume()
        && target.IsVolumeSet() == source.IsVolumeSet() && target.GetPan() == source.GetPan()
        && target.IsPanSet() == source.IsPanSet() && target.IsLocked() == source.IsLocked()
        && target.IsPercussion() == source.IsPercussion() && target.IsMuted() == source.IsMuted()
        && target.IsSolo() == source.IsSolo();
}

// The target voice takes the source voice's MIDI settings, recorded where
// the recorder keeps a history. The drum flag, which follows the output
// channel and which no score file keeps, is set as it is.
void StaffPasteVoiceSettings(const CMidiInstrument& source, CStaff& target, int voice, CMidiInstrument& into,
                             COperationRecorder& recorder)
{
    const SVoiceInstrumentState state = SVoiceInstrumentState::Of(&source);
    // The recorded operation gets the staff and voice rather than the instrument, together with a
    // copy of the settings; without a history the copy is applied directly.
    if (recorder.HasUndoHistory())
        recorder.Perform(std::make_unique<COpStaffVoiceInstrument>(target, voice, state));
    else
        state.ApplyTo(into);
    into.SetPercussion(source.IsPercussion());
}

} // namespace

// Any missing link from staff to part, score or document gives null. Callers take that as a staff
// still on its own, whose instruments belong to no list.
CMidiInstrumentList* CStaff::GetInstrumentList() const
{
    const CPart* part = GetPart();
    const CScore* score = part != nullptr ? part->GetScore() : nullptr;
    IScoreDocument* document = score != nullptr ? score->GetDocument() : nullptr;
    return document != nullptr ? document->GetInstrumentList() : nullptr;
}

// The voice must already be in range. An existing instrument is returned as it is, whatever list
// is passed.
CMidiInstrument* CStaff::MakeVoiceInstrument(int voice, CMidiInstrumentList* list)
{
    CMidiInstrument* instrument = m_instruments[static_cast<std::size_t>(voice)];
    if (instrument != nullptr)
        return instrument;
    // Ownership is decided here: an instrument created by the list belongs to the list, one made
    // without a list belongs to the staff until a list takes it over.
    instrument = list != nullptr ? list->CreateInstrument() : new CMidiInstrument();
    SetVoiceInstrument(instrument, voice);
    return instrument;
}

// The given document's list takes precedence over the one reached through the score. Null is
// possible even for a valid voice, namely for a percussion staff without a list.
CMidiInstrument* CStaff::GetVoiceInstrument(int voice, IScoreDocument* document)
{
    if (!IsStaffVoice(voice))
        return nullptr;
    CMidiInstrumentList* list = document != nullptr ? document->GetInstrumentList() : nullptr;
    if (list == nullptr)
        list = GetInstrumentList();
    // A percussion staff does not consult its voice slots: all its voices share the list's
    // percussion instrument.
    if (IsPercussion())
        return list != nullptr ? list->GetPercussionInstrument() : nullptr;
    return MakeVoiceInstrument(voice, list);
}

void CStaff::ReleaseVoiceInstruments()
{
    for (int voice = 0; voice < kVoiceCount; ++voice) {
        CMidiInstrument* instrument = m_instruments[static_cast<std::size_t>(voice)];
        if (instrument == nullptr)
            continue;
        // The slot is emptied before the instrument is detached or deleted, so no call made on the
        // way can find a stale pointer in it.
        m_instruments[static_cast<std::size_t>(voice)] = nullptr;
        // The back reference is cleared only while it still names this staff and voice; an
        // instrument since given to another place keeps its new one.
        if (instrument->GetStaff() == this && instrument->GetVoice() == voice)
            instrument->SetStaff(nullptr, -1);
        // No list means the staff is the owner; a listed instrument lives on in its list.
        if (instrument->GetList() == nullptr)
            delete instrument;
    }
}

CMidiInstrument* CStaff::GetOwnVoiceInstrument(int voice) const
{
    return IsStaffVoice(voice) ? m_instruments[static_cast<std::size_t>(voice)] : nullptr;
}

// Passing null empties the slot. Setting the instrument the slot already holds deletes nothing and
// only renews its back reference.
void CStaff::SetVoiceInstrument(CMidiInstrument* instrument, int voice)
{
    if (!IsStaffVoice(voice))
        return;
    CMidiInstrument*& slot = m_instruments[static_cast<std::size_t>(voice)];
    if (slot != instrument) {
        CMidiInstrument* former = slot;
        slot = instrument;
        // A former instrument that now names another staff or voice is left alone, neither
        // detached nor deleted.
        if (former != nullptr && former->GetStaff() == this && former->GetVoice() == voice) {
            former->SetStaff(nullptr, -1);
            if (former->GetList() == nullptr)
                delete former;
        }
    }
    if (instrument != nullptr)
        instrument->SetStaff(this, voice);
}

// Only the pointers are dropped; the instrument itself is neither detached nor deleted. The loop
// does not stop at the first match, so several slots holding the same instrument are all cleared.
void CStaff::ForgetVoiceInstrument(CMidiInstrument& instrument)
{
    for (CMidiInstrument*& slot : m_instruments) {
        if (slot == &instrument)
            slot = nullptr;
    }
}

// Once the list has taken an instrument over, ReleaseVoiceInstruments and SetVoiceInstrument no
// longer delete it. Without a list nothing changes and the staff stays the owner.
void CStaff::RegisterVoiceInstruments()
{
    CMidiInstrumentList* list = GetInstrumentList();
    if (list == nullptr)
        return;
    for (CMidiInstrument* instrument : m_instruments) {
        if (instrument != nullptr)
            list->Add(*instrument);
    }
}

void CStaff::RestoreVoiceInstrument(int voice, const SVoiceInstrumentState& state)
{
    if (!IsStaffVoice(voice))
        return;
    // A state taken from an existing instrument creates one if the slot is empty. A state of an
    // absent one creates nothing, but an instrument already there still receives the state's
    // values and is not removed.
    CMidiInstrument* instrument =
        state.present ? MakeVoiceInstrument(voice, GetInstrumentList()) : GetOwnVoiceInstrument(voice);
    if (instrument != nullptr)
        state.ApplyTo(*instrument);
}

// Unlike GetVoiceInstrument, this never fills an empty voice slot, so writing a score adds no
// voice instruments; WriteVoiceBlocks substitutes defaults for null. A percussion staff without a
// list falls back to its own slot.
const CMidiInstrument* CStaff::GetRecordInstrument(int voice) const
{
    CMidiInstrumentList* list = GetInstrumentList();
    if (list != nullptr && IsPercussion())
        return list->GetPercussionInstrument();
    return GetOwnVoiceInstrument(voice);
}

// Asking for the program may create the voice's instrument, which is why the method is not const;
// GetOwnVoiceProgram reads without that effect.
int CStaff::GetVoiceProgram(int voice)
{
    const CMidiInstrument* instrument = GetVoiceInstrument(voice);
    return instrument != nullptr ? instrument->GetProgram() : 0;
}

bool CStaff::IsVoiceProgramFromTemplate(int voice)
{
    const CMidiInstrument* instrument = GetVoiceInstrument(voice);
    // A voice that yields no instrument counts as following the template.
    return instrument == nullptr || instrument->GetOwnProgram() == kFollowTemplateProgram;
}

int CStaff::GetOwnVoiceProgram(int voice) const
{
    const CMidiInstrument* instrument = GetOwnVoiceInstrument(voice);
    return instrument != nullptr ? instrument->GetOwnProgram() : kFollowTemplateProgram;
}

void CStaff::ApplyVoiceProgram(int voice, int program)
{
    // The upper bound is itself valid and means following the template. The check must come before
    // the cast to BYTE, where 256 would wrap to program 0.
    if (program < 0 || program > kFollowTemplateProgram)
        return;
    CMidiInstrument* instrument = GetVoiceInstrument(voice);
    if (instrument != nullptr)
        instrument->SetProgram(static_cast<BYTE>(program));
}

CString CStaff::GetVoiceInstrumentName(int voice)
{
    const CMidiInstrument* instrument = GetVoiceInstrument(voice);
    const CPart* part = GetPart();
    const CScore* score = part != nullptr ? part->GetScore() : nullptr;
    const int nameSet = score != nullptr ? score->GetInstrumentTemplates().GetInstrumentNameSet() : 0;
    // An own program names itself; otherwise the template's program supplies the name, and program
    // 0 does when there is no template.
    if (instrument != nullptr && instrument->GetOwnProgram() != CMidiInstrument::kTemplateProgram)
        return GetInstrumentName(instrument->GetOwnProgram(), nameSet);
    const TInstrumentTemplate* row = GetTemplate();
    return GetInstrumentName(row != nullptr ? row->program : 0, nameSet);
}

void CStaff::PasteVoiceSettings(CStaff& target, COperationRecorder& recorder) const
{
    // The staves' own instruments: a percussion staff's voices answer the
    // document's shared percussion instrument, which must not change here.
    for (int voice = 0; voice < kVoiceCount; ++voice) {
        const CMidiInstrument* source = GetOwnVoiceInstrument(voice);
        CMidiInstrument* into = target.GetOwnVoiceInstrument(voice);
        // A voice empty on either side is skipped rather than created, a staff pasted onto itself
        // does nothing, and equal settings leave no operation in the undo history.
        if (source != nullptr && into != nullptr && source != into && !StaffPasteSameVoiceSettings(*source, *into))
            StaffPasteVoiceSettings(*source, target, voice, *into, recorder);
    }
}

} // namespace ov
