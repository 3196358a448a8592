// CMidiInstrument: the values it reads from the performance and its
// recorded edits.

#include "MIDI/Instruments/MidiInstrument.h"

#include "MIDI/Events/MidiControlEvent.h"
#include "MIDI/Events/MidiProgramChange.h"
#include "MIDI/Events/MidiTrackEvent.h"
#include "MIDI/Instruments/InstrumentOutput.h"
#include "MIDI/Instruments/MidiInstrumentList.h"
#include "MIDI/Model/Midi.h"
#include "MIDI/Model/MidiMeasure.h"
#include "MIDI/Model/MidiSystem.h"
#include "MIDI/Model/MidiTrack.h"
#include "Score/Operations/Midi/MidiInstrumentOperations.h"
#include "Score/Operations/Midi/MidiStructureOperations.h"
#include "Score/Operations/Midi/MidiValueOperations.h"
#include "Score/Operations/OperationRecorder.h"
#include "Score/Staves/Staff.h"

#include <limits>

namespace ov {

namespace {

constexpr UINT kEditChangeInstrument = 44144;
constexpr UINT kEditInsertInstrument = 44179;
constexpr UINT kEditDeleteInstrument = 44180;
constexpr UINT kEditChangeController = 44147;
constexpr int kEditPanController = 10;
constexpr int kEditVolumeController = 7;
// Controllers below 32 keep a 14-bit value, the coarse part in the upper
// seven bits.
constexpr int kEditFirstSevenBitController = 32;

// The last event of the status and data byte at or before the tick (ticks
// of the model) that plays on the instrument, walking back.
CMidiTrackEvent* EditFindLastEventOf(const CMidiTrack& track, const CMidiInstrument& instrument, LONG tick, int status,
                                 int data)
{
    // The search takes events before its limit, so one tick is added to include the tick itself:
    // 480 searches before 481. The largest LONG stays as it is, since adding 1 would overflow.
    const LONG after = tick < std::numeric_limits<LONG>::max() ? tick + 1 : tick;
    for (CMidiTrackEvent* event = track.FindLastEventBefore(after, status, data); event != nullptr;
         event = track.FindPrevEvent(event, status, data)) {
        // The track search matches status and data only, so events of other instruments on the
        // same track are stepped over.
        if (event->GetInstrument() == &instrument)
            return event;
    }
    return nullptr;
}

// The coarse value (seven bits) of a controller event.
int EditCoarseValue(const CMidiTrackEvent& event, int fallback)
{
    const auto* control = dynamic_cast<const CMidiControlEvent*>(&event);
    return control != nullptr ? control->GetCoarseValue() : fallback;
}

} // namespace

void CMidiInstrument::LoadProgramFromTrack(const CMidiTrack* track, LONG tick)
{
    // Reset first, so that a missing track or no matching event leaves none and GetCurrentProgram
    // falls back to GetProgram.
    m_currentProgram = kNoProgram;
    if (track == nullptr)
        return;
    const auto* change = dynamic_cast<const CMidiProgramChange*>(
        EditFindLastEventOf(*track, *this, tick, CMidiTrackEvent::kProgramChange, -1));
    // A change that follows the instrument also leaves 255, so the instrument's own or template
    // program applies. Unlike the pan and volume loads, this one does not tell the output slot.
    if (change != nullptr && !change->FollowsInstrument())
        m_currentProgram = static_cast<BYTE>(change->GetProgram());
}

void CMidiInstrument::LoadPanFromTrack(const CMidiTrack* track, LONG tick)
{
    // Stays in force when there is no track or no pan event of this instrument up to the tick.
    m_pan = kDefaultPan;
    const CMidiTrackEvent* event =
        track != nullptr ? EditFindLastEventOf(*track, *this, tick, CMidiTrackEvent::kControlChange, kEditPanController)
                         : nullptr;
    if (event != nullptr)
        m_pan = EditCoarseValue(*event, kDefaultPan);
    // The default is sent as well, so the slot does not keep the pan of an earlier position.
    if (IInstrumentOutput* output = GetInstrumentOutput())
        output->SetSlotPan(m_pan, *this);
    // The value now comes from the performance, so a mark left by an earlier SetPan must go.
    m_bPanSet = false;
}

void CMidiInstrument::LoadVolumeFromTrack(const CMidiTrack* track, LONG tick)
{
    // Works like LoadPanFromTrack with controller 7: at a tick before the first volume event the
    // volume is 100, and the slot is told so.
    m_volume = kDefaultVolume;
    const CMidiTrackEvent* event =
        track != nullptr ? EditFindLastEventOf(*track, *this, tick, CMidiTrackEvent::kControlChange, kEditVolumeController)
                         : nullptr;
    if (event != nullptr)
        m_volume = EditCoarseValue(*event, kDefaultVolume);
    if (IInstrumentOutput* output = GetInstrumentOutput())
        output->SetSlotVolume(m_volume, *this);
    m_bVolumeSet = false;
}

void CMidiInstrument::ChangeProgram(COperationRecorder& recorder, int program)
{
    // Compared with the resolved program: choosing the template's own program while following it
    // records nothing and keeps the stored 255.
    if (program == GetProgram())
        return;
    CMidi* model = GetMidi();
    recorder.Begin(kEditChangeInstrument);
    // A staff instrument is changed through its staff, one in a list through an operation on the
    // model that finds it by id. With neither, the program is written directly and no operation is
    // performed for it.
    if (m_pStaff != nullptr)
        m_pStaff->SetVoiceProgram(recorder, m_voice, program);
    else if (model != nullptr)
        recorder.Perform(std::make_unique<COpMidiInstrumentChg>(*model, static_cast<DWORD>(GetId()), program));
    else
        m_program = static_cast<BYTE>(program);
    recorder.End();
}

CMidiInstrument* CMidiInstrument::Insert(COperationRecorder& recorder, CMidi& model, int program, int device,
                                         int channel, bool drum, bool locked)
{
    // Checked before Begin, so that a model without a list starts no edit.
    CMidiInstrumentList* list = model.GetInstrumentList();
    if (list == nullptr)
        return nullptr;
    SMidiInstrumentValues values;
    values.program = program;
    values.device = device;
    values.channel = channel;
    values.percussion = drum;
    values.locked = locked;
    recorder.Begin(kEditInsertInstrument);
    // The id is drawn before the operation runs, because it is the only handle by which the new
    // instrument can be found afterwards.
    const DWORD id = recorder.NewId();
    recorder.Perform(std::make_unique<COpMidiInstrumentIns>(model, id, values));
    recorder.End();
    return list->FindById(static_cast<LONG>(id));
}

void CMidiInstrument::Delete(COperationRecorder& recorder)
{
    CMidi* model = GetMidi();
    if (model == nullptr)
        return;
    recorder.Begin(kEditDeleteInstrument);
    // The operation destroys this instrument.
    recorder.Perform(std::make_unique<COpMidiInstrumentDel>(*model, static_cast<DWORD>(GetId())));
    // No member may be touched from here on; the recorder is the caller's object and outlives the
    // instrument.
    recorder.End();
}

void CMidiInstrument::SetControllerValue(COperationRecorder& recorder, LONG tick, int controller, int value)
{
    CMidi* model = GetMidi();
    if (model == nullptr)
        return;
    // One Begin and End enclose the changes on all tracks, so they are recorded as one edit.
    recorder.Begin(kEditChangeController);
    for (CMidiTrack* track = model->GetNextTrack(nullptr); track != nullptr; track = model->GetNextTrack(track)) {
        // Tracks that do not use the instrument are passed over, so no controller event is
        // inserted on them.
        if (track->GetInstrumentUseCount(*this) > 0)
            SetControllerOnTrack(recorder, *track, tick, controller, value);
    }
    recorder.End();
}

void CMidiInstrument::SetControllerOnTrack(COperationRecorder& recorder, CMidiTrack& track, LONG tick, int controller,
                                           int value)
{
    // Relies on SetControllerValue, which has already returned if there is no model.
    CMidi& model = *GetMidi();
    // The value becomes the coarse part of a 14-bit one: pan 64 is stored as 64 << 7 = 8192.
    // Controller 64 with value 127 stays 127.
    const int stored = controller < kEditFirstSevenBitController ? value << 7 : value;
    // Several events of one controller can lie on the same tick for different instruments, so the
    // search goes on until the tick changes.
    for (CMidiTrackEvent* event = track.FindEventAt(tick, CMidiTrackEvent::kControlChange, controller);
         event != nullptr && event->GetAbsoluteTime() == tick;
         event = track.FindNextEvent(event, CMidiTrackEvent::kControlChange, controller)) {
        if (event->GetInstrument() == this) {
            // An existing event is changed in place and the method ends, so a second event is not
            // inserted beside it.
            recorder.Perform(std::make_unique<COpMidiControlChg>(model, *event, controller, stored));
            return;
        }
    }
    CMidiMeasure* measure = track.GetMeasureAtTick(tick, false);
    const CMidiSystem* system = measure != nullptr ? measure->GetSystem() : nullptr;
    if (system == nullptr)
        return;
    const DWORD id = recorder.NewId();
    // The insertion takes a time relative to the start of the system: tick 1920 in a system
    // starting at 1440 gives 480.
    const LONG time = tick - system->GetStartTick();
    if (!recorder.Perform(std::make_unique<COpMidiEventIns>(model, *measure, id, time, CMidiTrackEvent::kControlChange,
                                                            controller)))
        return;
    CMidiTrackEvent* inserted = nullptr;
    // Perform reports only success, so the new event is looked up in its measure by the id drawn
    // above.
    for (CMidiTrackEvent* event : measure->GetEvents()) {
        if (event->GetId() == static_cast<LONG>(id))
            inserted = event;
    }
    if (inserted == nullptr)
        return;
    // The insertion was given neither instrument nor value, so two further operations supply them.
    // Both need the event found above, and the value passed is the already shifted one.
    recorder.Perform(std::make_unique<COpMidiEventInstrChg>(model, *inserted, static_cast<DWORD>(GetId())));
    recorder.Perform(std::make_unique<COpMidiControlChg>(model, *inserted, controller, stored));
}

} // namespace ov
