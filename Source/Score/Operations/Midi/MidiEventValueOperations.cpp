// The MIDI event value operations that store values into the event itself.

#include "Score/Operations/Midi/MidiValueOperations.h"

#include "Score/Operations/Midi/MidiPath.h"
#include "Score/Operations/Midi/MidiStructureOperations.h"

#include <algorithm>

namespace ov {

namespace {

// Upper ends applied when values are written: 2^7 - 1 for a data byte, 2^14 - 1 for a bend and
// 2^24 - 1 for a tempo, which a MIDI file stores in three bytes.
constexpr int kMidiDataMax = 127;
constexpr int kMidiBendMax = 16383;
constexpr int kMidiTempoMax = 16777215;
// Controllers 0 to 31 carry 14-bit values in MIDI, a coarse and a fine half of seven bits each.
constexpr int kMidiWideControllers = 32;

// Pulls a value to the nearer end instead of wrapping it: 200 becomes 127 and -5 becomes 0.
int ClampMidiData(int value)
{
    return std::clamp(value, 0, kMidiDataMax);
}

} // namespace

// Captures no model and no event. The value-only constructors below start from this one, and what
// they build goes through Inverse before it is handed out.
COpMidiEventBase::COpMidiEventBase() : CMidiAtomOperation(0u) {}

COpMidiEventBase::COpMidiEventBase(IMidiEditModel& model, IMidiPathObject& event) : CMidiAtomOperation(0u)
{
    SetMidiModel(&model);
    // The event is remembered by the ids of its path, so the reference passed in is not kept and
    // Apply has to find the event again.
    CaptureMidiEventPath(model, event, Path());
}

IMidiPathObject* COpMidiEventBase::ResolveEvent()
{
    // The objects in the path are read only after ResolveTargets has succeeded. Null is the
    // failure signal, which the Apply methods here turn into false before they touch the model.
    return ResolveTargets() ? GetPath().objects[SMidiPath::kEvent] : nullptr;
}

void COpMidiEventBase::PlaceAt(DWORD measureId, DWORD systemId)
{
    // A measure id of 0 leaves the path as captured, the system id included. Otherwise both ids
    // change together, while the part, track and event ids stay.
    if (measureId == 0)
        return;
    Path().ids[SMidiPath::kMeasure] = measureId;
    Path().ids[SMidiPath::kSystem] = systemId;
}

// --- Pressure ---

COpMidiChannelPressureChg::COpMidiChannelPressureChg(IMidiEditModel& model, IMidiPathObject& event, int value)
    : COpMidiEventBase(model, event), m_value(value), m_oldValue(model.GetEventValue(event))
{
}

COpMidiChannelPressureChg::COpMidiChannelPressureChg(int value, int oldValue) : m_value(value), m_oldValue(oldValue)
{
}

std::unique_ptr<CAtomOperation> COpMidiChannelPressureChg::CreateAtomInverse() const
{
    // New and old trade places. After a change from 40 to 90 the inverse holds 40 as new and 90 as
    // old, and its own inverse leads back to 90.
    return Inverse(new COpMidiChannelPressureChg(m_oldValue, m_value));
}

// Returns the event it wrote to, so that the key pressure operation can go on with the same object
// without resolving the path a second time.
IMidiPathObject* COpMidiChannelPressureChg::ApplyPressure()
{
    IMidiPathObject* event = ResolveEvent();
    // Clamped only at the write; m_value keeps what was asked for.
    if (event != nullptr)
        GetMidiModel()->SetEventValue(*event, ClampMidiData(m_value));
    return event;
}

bool COpMidiChannelPressureChg::Apply()
{
    return ApplyPressure() != nullptr;
}

// The base constructor reads the old pressure and this one the old key, so the operation must be
// built while the event still holds both.
COpMidiKeyPressureChg::COpMidiKeyPressureChg(IMidiEditModel& model, IMidiPathObject& event, int value, int key)
    : COpMidiChannelPressureChg(model, event, value), m_key(key), m_oldKey(model.GetKey(event))
{
}

COpMidiKeyPressureChg::COpMidiKeyPressureChg(int value, int oldValue, int key, int oldKey)
    : COpMidiChannelPressureChg(value, oldValue), m_key(key), m_oldKey(oldKey)
{
}

std::unique_ptr<CAtomOperation> COpMidiKeyPressureChg::CreateAtomInverse() const
{
    // The constructor takes pairs of new and old value, first the pressure, then the key, and each
    // pair is swapped on its own.
    return Inverse(new COpMidiKeyPressureChg(m_oldValue, m_value, m_oldKey, m_key));
}

bool COpMidiKeyPressureChg::Apply()
{
    IMidiPathObject* event = ApplyPressure();
    if (event == nullptr)
        return false;
    GetMidiModel()->SetKey(*event, ClampMidiData(m_key));
    return true;
}

// --- Controllers ---

COpMidiControlChg::COpMidiControlChg(IMidiEditModel& model, IMidiPathObject& event, int controller, int value)
    : COpMidiEventBase(model, event),
      m_controller(controller),
      m_oldController(model.GetEventValue(event)),
      m_value(value),
      m_oldValue(model.GetControllerValue(event))
{
}

COpMidiControlChg::COpMidiControlChg(int controller, int oldController, int value, int oldValue)
    : m_controller(controller), m_oldController(oldController), m_value(value), m_oldValue(oldValue)
{
}

std::unique_ptr<CAtomOperation> COpMidiControlChg::CreateAtomInverse() const
{
    return Inverse(new COpMidiControlChg(m_oldController, m_controller, m_oldValue, m_value));
}

bool COpMidiControlChg::Apply()
{
    IMidiPathObject* event = ResolveEvent();
    if (event == nullptr)
        return false;
    IMidiEditModel& model = *GetMidiModel();
    // The event value of a controller event is its controller number; the setting is stored
    // separately by the next call.
    model.SetEventValue(*event, m_controller);
    // Masks instead of clamping, with the width chosen by the new controller number. A value of
    // 200 stays 200 for controller 7 but becomes 72 for controller 64, since 200 & 0x7F is 72.
    model.SetControllerValue(*event, m_value & (m_controller < kMidiWideControllers ? 0x3FFF : 0x7F));
    return true;
}

// --- Key signature ---

COpMidiKeySignatureChg::COpMidiKeySignatureChg(IMidiEditModel& model, IMidiPathObject& event, int key, int mode)
    : COpMidiEventBase(model, event), m_key(key), m_oldKey(0), m_mode(mode), m_oldMode(0)
{
    // The model returns key and mode through references, so both old members start at 0 and are
    // read here instead of in the initialiser list.
    model.GetKeySignature(event, m_oldKey, m_oldMode);
}

COpMidiKeySignatureChg::COpMidiKeySignatureChg(int key, int oldKey, int mode, int oldMode)
    : m_key(key), m_oldKey(oldKey), m_mode(mode), m_oldMode(oldMode)
{
}

std::unique_ptr<CAtomOperation> COpMidiKeySignatureChg::CreateAtomInverse() const
{
    return Inverse(new COpMidiKeySignatureChg(m_oldKey, m_key, m_oldMode, m_mode));
}

bool COpMidiKeySignatureChg::Apply()
{
    IMidiPathObject* event = ResolveEvent();
    if (event == nullptr)
        return false;
    // Keys run from seven flats (-7) to seven sharps (7), and the mode is 0 for major or 1 for
    // minor, as in a MIDI file. A key of 9 is stored as 7.
    GetMidiModel()->SetKeySignatureKey(*event, std::clamp(m_key, -7, 7));
    GetMidiModel()->SetKeySignatureMode(*event, std::clamp(m_mode, 0, 1));
    return true;
}

// --- Data bytes ---

COpMidiEventDataChg::COpMidiEventDataChg(IMidiEditModel& model, IMidiPathObject& event,
                                         const std::vector<BYTE>& data)
    : COpMidiEventBase(model, event), m_data(data), m_oldData(model.GetEventData(event))
{
}

COpMidiEventDataChg::COpMidiEventDataChg(const std::vector<BYTE>& data, const std::vector<BYTE>& oldData)
    : m_data(data), m_oldData(oldData)
{
}

// Shared by the meta data and system exclusive changes, which add only their own inverse. The
// vector is passed on whole, so an edit of a single byte still has to supply the complete data.
bool COpMidiEventDataChg::Apply()
{
    IMidiPathObject* event = ResolveEvent();
    if (event == nullptr)
        return false;
    GetMidiModel()->SetEventData(*event, m_data);
    return true;
}

COpMidiMetaDataChg::COpMidiMetaDataChg(IMidiEditModel& model, IMidiPathObject& event,
                                       const std::vector<BYTE>& data)
    : COpMidiEventDataChg(model, event, data)
{
}

std::unique_ptr<CAtomOperation> COpMidiMetaDataChg::CreateAtomInverse() const
{
    // Builds its own class and not the shared base, so the change keeps its type through undo and
    // redo.
    return Inverse(new COpMidiMetaDataChg(m_oldData, m_data));
}

COpMidiSysExChg::COpMidiSysExChg(IMidiEditModel& model, IMidiPathObject& event, const std::vector<BYTE>& data)
    : COpMidiEventDataChg(model, event, data)
{
}

std::unique_ptr<CAtomOperation> COpMidiSysExChg::CreateAtomInverse() const
{
    return Inverse(new COpMidiSysExChg(m_oldData, m_data));
}

// --- Meta numbers, SMPTE offsets, texts ---

COpMidiMetaNumberChg::COpMidiMetaNumberChg(IMidiEditModel& model, IMidiPathObject& event, int number)
    : COpMidiEventBase(model, event), m_number(number), m_oldNumber(model.GetMetaNumber(event))
{
}

COpMidiMetaNumberChg::COpMidiMetaNumberChg(int number, int oldNumber) : m_number(number), m_oldNumber(oldNumber) {}

std::unique_ptr<CAtomOperation> COpMidiMetaNumberChg::CreateAtomInverse() const
{
    return Inverse(new COpMidiMetaNumberChg(m_oldNumber, m_number));
}

bool COpMidiMetaNumberChg::Apply()
{
    IMidiPathObject* event = ResolveEvent();
    if (event == nullptr)
        return false;
    // The number goes to the model as given; no range is imposed here.
    GetMidiModel()->SetMetaNumber(*event, m_number);
    return true;
}

COpMidiSMPTEChg::COpMidiSMPTEChg(IMidiEditModel& model, IMidiPathObject& event, DWORD offset, BYTE fraction)
    : COpMidiEventBase(model, event), m_offset(offset), m_oldOffset(0), m_fraction(fraction), m_oldFraction(0)
{
    model.GetSmpteOffset(event, m_oldOffset, m_oldFraction);
}

COpMidiSMPTEChg::COpMidiSMPTEChg(DWORD offset, DWORD oldOffset, BYTE fraction, BYTE oldFraction)
    : m_offset(offset), m_oldOffset(oldOffset), m_fraction(fraction), m_oldFraction(oldFraction)
{
}

std::unique_ptr<CAtomOperation> COpMidiSMPTEChg::CreateAtomInverse() const
{
    return Inverse(new COpMidiSMPTEChg(m_oldOffset, m_offset, m_oldFraction, m_fraction));
}

bool COpMidiSMPTEChg::Apply()
{
    IMidiPathObject* event = ResolveEvent();
    if (event == nullptr)
        return false;
    // One call sets both, so the event does not pass through a state with the new offset and the
    // old fraction.
    GetMidiModel()->SetSmpteOffset(*event, m_offset, m_fraction);
    return true;
}

COpMidiTextChg::COpMidiTextChg(IMidiEditModel& model, IMidiPathObject& event, const CString& text)
    : COpMidiEventBase(model, event), m_text(text), m_oldText(model.GetEventText(event))
{
}

COpMidiTextChg::COpMidiTextChg(const CString& text, const CString& oldText) : m_text(text), m_oldText(oldText) {}

std::unique_ptr<CAtomOperation> COpMidiTextChg::CreateAtomInverse() const
{
    return Inverse(new COpMidiTextChg(m_oldText, m_text));
}

bool COpMidiTextChg::Apply()
{
    IMidiPathObject* event = ResolveEvent();
    if (event == nullptr)
        return false;
    GetMidiModel()->SetEventText(*event, m_text);
    return true;
}

// --- Pitch bend and tempo ---

COpMidiPitchBendChg::COpMidiPitchBendChg(IMidiEditModel& model, IMidiPathObject& event, int value)
    : COpMidiEventBase(model, event), m_value(value), m_oldValue(model.GetEventValue(event))
{
}

COpMidiPitchBendChg::COpMidiPitchBendChg(int value, int oldValue) : m_value(value), m_oldValue(oldValue) {}

std::unique_ptr<CAtomOperation> COpMidiPitchBendChg::CreateAtomInverse() const
{
    return Inverse(new COpMidiPitchBendChg(m_oldValue, m_value));
}

bool COpMidiPitchBendChg::Apply()
{
    IMidiPathObject* event = ResolveEvent();
    if (event == nullptr)
        return false;
    // The bend is stored unsigned, with 8192 as its centre in MIDI, so a negative value ends at 0,
    // the lowest bend.
    GetMidiModel()->SetEventValue(*event, std::clamp(m_value, 0, kMidiBendMax));
    return true;
}

COpMidiTempoChg::COpMidiTempoChg(IMidiEditModel& model, IMidiPathObject& event, int value)
    : COpMidiEventBase(model, event), m_value(value), m_oldValue(model.GetEventValue(event))
{
}

COpMidiTempoChg::COpMidiTempoChg(int value, int oldValue) : m_value(value), m_oldValue(oldValue) {}

std::unique_ptr<CAtomOperation> COpMidiTempoChg::CreateAtomInverse() const
{
    return Inverse(new COpMidiTempoChg(m_oldValue, m_value));
}

bool COpMidiTempoChg::Apply()
{
    IMidiPathObject* event = ResolveEvent();
    if (event == nullptr)
        return false;
    // The lower end is 1, not 0, so a request of 0 or less still stores a positive tempo value.
    GetMidiModel()->SetEventValue(*event, std::clamp(m_value, 1, kMidiTempoMax));
    return true;
}

// --- Notes ---

COpMidiNoteChg::COpMidiNoteChg(IMidiEditModel& model, IMidiPathObject& note, int pitch, int velocity)
    : COpMidiEventBase(model, note),
      m_pitch(pitch),
      m_oldPitch(model.GetNotePitch(note)),
      m_velocity(velocity),
      m_oldVelocity(model.GetNoteVelocity(note))
{
}

COpMidiNoteChg::COpMidiNoteChg(int pitch, int oldPitch, int velocity, int oldVelocity)
    : m_pitch(pitch), m_oldPitch(oldPitch), m_velocity(velocity), m_oldVelocity(oldVelocity)
{
}

std::unique_ptr<CAtomOperation> COpMidiNoteChg::CreateAtomInverse() const
{
    return Inverse(new COpMidiNoteChg(m_oldPitch, m_pitch, m_oldVelocity, m_velocity));
}

bool COpMidiNoteChg::Apply()
{
    IMidiPathObject* note = ResolveEvent();
    if (note == nullptr)
        return false;
    IMidiEditModel& model = *GetMidiModel();
    const int pitch = ClampMidiData(m_pitch);
    const int velocity = ClampMidiData(m_velocity);
    // A note with a score note head changes pitch alone, and its tied pieces keep theirs. Without
    // one the new pitch goes to the whole chain. The velocity goes to the whole chain in both
    // cases.
    const bool chainPitch = !model.HasScoreNoteHead(*note);
    model.SetNotePitch(*note, pitch);
    // The whole tie chain, both directions; a chain that loops is walked
    // once round.
    IMidiPathObject* first = note;
    // Walks back to where the forward pass starts. For A-B-C with C edited, first ends at A. If
    // the chain loops, with B edited, the walk goes over A to C and stops on meeting B; the
    // forward pass then takes C, A and B and ends on returning to C.
    for (IMidiPathObject* previous = model.GetTiePrevious(*note); previous != nullptr && previous != note;
         previous = model.GetTiePrevious(*previous))
        first = previous;
    IMidiPathObject* piece = first;
    // The test comes last, so an untied note, which is its own first piece, still gets its
    // velocity.
    do {
        model.SetNoteVelocities(*piece, velocity, velocity);
        if (chainPitch)
            model.SetNotePitch(*piece, pitch);
        piece = model.GetTieNext(*piece);
    } while (piece != nullptr && piece != first);
    return true;
}

// --- Program changes ---

COpMidiPChChg::COpMidiPChChg(IMidiEditModel& model, IMidiPathObject& event, int program, bool followInstrument)
    : COpMidiEventBase(model, event),
      m_program(program & 0xFF),
      m_oldProgram(model.GetProgram(event)),
      m_follow(followInstrument ? 1 : 0),
      m_oldFollow(model.GetFollowInstrument(event) ? 1 : 0)
{
    // Following the instrument also writes the program into the instrument itself, so the
    // instrument's present program is remembered for the inverse.
    SMidiInstrumentValues instrument;
    if (model.GetInstrument(model.GetEventInstrument(event), instrument))
        m_oldInstrumentProgram = instrument.program;
}

COpMidiPChChg::COpMidiPChChg(int program, int oldProgram, BYTE follow, BYTE oldFollow)
    : m_program(program), m_oldProgram(oldProgram), m_follow(follow), m_oldFollow(oldFollow)
{
}

std::unique_ptr<CAtomOperation> COpMidiPChChg::CreateAtomInverse() const
{
    auto* inverse = new COpMidiPChChg(m_oldProgram, m_program, m_oldFollow, m_follow);
    // Only a following change wrote to the instrument, so only then does the inverse have a
    // program to put back there.
    if (m_follow != 0)
        inverse->m_restoreInstrumentProgram = m_oldInstrumentProgram;
    return Inverse(inverse);
}

bool COpMidiPChChg::Apply()
{
    IMidiPathObject* event = ResolveEvent();
    if (event == nullptr)
        return false;
    IMidiEditModel& model = *GetMidiModel();
    model.SetFollowInstrument(*event, m_follow != 0);
    model.SetProgram(*event, m_program);
    const DWORD instrument = model.GetEventInstrument(*event);
    // An instrument id of 0 means that the event has none, and then only the event changes.
    if (m_follow != 0 && instrument != 0)
        model.SetInstrumentProgram(instrument, m_program);
    // A negative value means nothing to restore. This comes after the write above so that it wins:
    // if the event had program 5 and its instrument 10, undoing a following change to 20 gives the
    // event 5 and the instrument 10, even when the event followed before as well.
    if (m_restoreInstrumentProgram >= 0 && instrument != 0)
        model.SetInstrumentProgram(instrument, m_restoreInstrumentProgram);
    return true;
}

} // namespace ov
