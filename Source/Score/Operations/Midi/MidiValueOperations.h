#pragma once

// The undoable changes of one value of one MIDI event, or of a MIDI
// system's time signature. Each is built from the live event (with the
// model it belongs to) and the new values, reads the old ones from the
// event, and keeps the path of the event's measure with the event's id.
// The inverse is the same class with old and new exchanged. The clamping
// and masking of the stored values happen here, whatever model is behind.
//
// Mended against the model's plain stores: channel pressure, key pressure
// and pitch bend values, tempi, keys and pitches are clamped to their
// ranges before they are stored.

#include "Mac/MacMFC/Collections/String.h"
#include "Score/Operations/Midi/MidiAtomOperation.h"
#include "Score/Operations/Midi/MidiEditModel.h"

#include <vector>

namespace ov {

// What the event value classes share: the event's path and its resolution.
class COpMidiEventBase : public CMidiAtomOperation {
protected:
    COpMidiEventBase();
    COpMidiEventBase(IMidiEditModel& model, IMidiPathObject& event);
    // The path resolved again: the event, or none.
    IMidiPathObject* ResolveEvent();
    // The event lies in that measure of that system now (measure 0: the
    // path stays).
    void PlaceAt(DWORD measureId, DWORD systemId);
    // The resolved event's track, or none.
    IMidiPathObject* ResolvedTrack() const { return GetPath().objects[SMidiPath::kTrack]; }
    // Makes the inverse share the path and the model.
    template <typename TOp>
    std::unique_ptr<CAtomOperation> Inverse(TOp* inverse) const
    {
        CopyPathInto(*inverse);
        return std::unique_ptr<CAtomOperation>(inverse);
    }
};

// Pressure, 0-127.
class COpMidiChannelPressureChg : public COpMidiEventBase {
public:
    COpMidiChannelPressureChg(IMidiEditModel& model, IMidiPathObject& event, int value);
    std::unique_ptr<CAtomOperation> CreateAtomInverse() const override;
    bool Apply() override;

protected:
    COpMidiChannelPressureChg(int value, int oldValue);
    // Stores the pressure; the event, or none when the path fails.
    IMidiPathObject* ApplyPressure();

    int m_value;
    int m_oldValue;
};

// Pressure and key, both 0-127.
class COpMidiKeyPressureChg final : public COpMidiChannelPressureChg {
public:
    COpMidiKeyPressureChg(IMidiEditModel& model, IMidiPathObject& event, int value, int key);
    std::unique_ptr<CAtomOperation> CreateAtomInverse() const override;
    bool Apply() override;

private:
    COpMidiKeyPressureChg(int value, int oldValue, int key, int oldKey);
    int m_key;
    int m_oldKey;
};

// Controller number, then its value: 14 bits below controller 32, else 7.
class COpMidiControlChg final : public COpMidiEventBase {
public:
    COpMidiControlChg(IMidiEditModel& model, IMidiPathObject& event, int controller, int value);
    std::unique_ptr<CAtomOperation> CreateAtomInverse() const override;
    bool Apply() override;

private:
    COpMidiControlChg(int controller, int oldController, int value, int oldValue);
    int m_controller;
    int m_oldController;
    int m_value;
    int m_oldValue;
};

// The channel (8-bit): the event takes the list's instrument on it, one
// made for the channel when there is none. An event that had no instrument
// keeps kNoChannel as its old channel, so that undoing gives it none again
// rather than an instrument made for channel 0.
class COpMidiEventChanChg final : public COpMidiEventBase {
public:
    static constexpr int kNoChannel = -1;

    COpMidiEventChanChg(IMidiEditModel& model, IMidiPathObject& event, int channel);
    std::unique_ptr<CAtomOperation> CreateAtomInverse() const override;
    bool Apply() override;

private:
    COpMidiEventChanChg(int channel, int oldChannel);
    int m_channel;
    int m_oldChannel;
};

// The instrument by id (0, or an id not in the list: none).
class COpMidiEventInstrChg final : public COpMidiEventBase {
public:
    COpMidiEventInstrChg(IMidiEditModel& model, IMidiPathObject& event, DWORD instrumentId);
    std::unique_ptr<CAtomOperation> CreateAtomInverse() const override;
    bool Apply() override;

private:
    COpMidiEventInstrChg(DWORD instrumentId, DWORD oldInstrumentId);
    DWORD m_instrument;
    DWORD m_oldInstrument;
};

// The instrument an instrument-name text names, as the event instrument.
class COpMidiTextInstrChg final : public COpMidiEventBase {
public:
    COpMidiTextInstrChg(IMidiEditModel& model, IMidiPathObject& event, DWORD instrumentId);
    std::unique_ptr<CAtomOperation> CreateAtomInverse() const override;
    bool Apply() override;

private:
    COpMidiTextInstrChg(DWORD instrumentId, DWORD oldInstrumentId);
    DWORD m_instrument;
    DWORD m_oldInstrument;
};

// A note's duration over its tie chain (ticks, not below 0).
class COpMidiEventDurationChg final : public COpMidiEventBase {
public:
    COpMidiEventDurationChg(IMidiEditModel& model, IMidiPathObject& note, LONG duration);
    std::unique_ptr<CAtomOperation> CreateAtomInverse() const override;
    bool Apply() override;

private:
    COpMidiEventDurationChg(LONG duration, LONG oldDuration);
    LONG m_duration;
    LONG m_oldDuration;
};

// An event's time (ticks from the start of the part). After each apply it
// notes the measure and system the event lies in, where its inverse finds
// it.
class COpMidiEventTimeChg final : public COpMidiEventBase {
public:
    COpMidiEventTimeChg(IMidiEditModel& model, IMidiPathObject& event, LONG time, bool endInclusive);
    std::unique_ptr<CAtomOperation> CreateAtomInverse() const override;
    bool Apply() override;

private:
    COpMidiEventTimeChg(LONG time, LONG oldTime, bool endInclusive);
    LONG m_time;
    LONG m_oldTime;
    BYTE m_endInclusive;
    DWORD m_afterMeasure = 0;
    DWORD m_afterSystem = 0;
};

// A note's time and duration together, noting where it lies like the time
// change.
class COpMidiEventTimeDurationChg final : public COpMidiEventBase {
public:
    COpMidiEventTimeDurationChg(IMidiEditModel& model, IMidiPathObject& note, LONG time, LONG duration);
    std::unique_ptr<CAtomOperation> CreateAtomInverse() const override;
    bool Apply() override;

private:
    COpMidiEventTimeDurationChg(LONG time, LONG oldTime, LONG duration, LONG oldDuration);
    LONG m_time;
    LONG m_oldTime;
    LONG m_duration;
    LONG m_oldDuration;
    DWORD m_afterMeasure = 0;
    DWORD m_afterSystem = 0;
};

// Key -7..7 and mode 0 (major) or 1 (minor).
class COpMidiKeySignatureChg final : public COpMidiEventBase {
public:
    COpMidiKeySignatureChg(IMidiEditModel& model, IMidiPathObject& event, int key, int mode);
    std::unique_ptr<CAtomOperation> CreateAtomInverse() const override;
    bool Apply() override;

private:
    COpMidiKeySignatureChg(int key, int oldKey, int mode, int oldMode);
    int m_key;
    int m_oldKey;
    int m_mode;
    int m_oldMode;
};

// The data bytes of a raw meta event (COpMidiMetaDataChg) or of a
// system-exclusive event (COpMidiSysExChg).
class COpMidiEventDataChg : public COpMidiEventBase {
public:
    bool Apply() override;

protected:
    COpMidiEventDataChg(IMidiEditModel& model, IMidiPathObject& event, const std::vector<BYTE>& data);
    COpMidiEventDataChg(const std::vector<BYTE>& data, const std::vector<BYTE>& oldData);

    std::vector<BYTE> m_data;
    std::vector<BYTE> m_oldData;
};

class COpMidiMetaDataChg final : public COpMidiEventDataChg {
public:
    COpMidiMetaDataChg(IMidiEditModel& model, IMidiPathObject& event, const std::vector<BYTE>& data);
    std::unique_ptr<CAtomOperation> CreateAtomInverse() const override;

private:
    using COpMidiEventDataChg::COpMidiEventDataChg;
};

class COpMidiSysExChg final : public COpMidiEventDataChg {
public:
    COpMidiSysExChg(IMidiEditModel& model, IMidiPathObject& event, const std::vector<BYTE>& data);
    std::unique_ptr<CAtomOperation> CreateAtomInverse() const override;

private:
    using COpMidiEventDataChg::COpMidiEventDataChg;
};

// The number of a sequence-number, channel-prefix or port meta event.
class COpMidiMetaNumberChg final : public COpMidiEventBase {
public:
    COpMidiMetaNumberChg(IMidiEditModel& model, IMidiPathObject& event, int number);
    std::unique_ptr<CAtomOperation> CreateAtomInverse() const override;
    bool Apply() override;

private:
    COpMidiMetaNumberChg(int number, int oldNumber);
    int m_number;
    int m_oldNumber;
};

// Pitch and velocity (0-127 each). The velocity goes to the note-on and
// note-off velocity of every note of the tie chain, the pitch too when no
// score note head plays through the note.
class COpMidiNoteChg final : public COpMidiEventBase {
public:
    COpMidiNoteChg(IMidiEditModel& model, IMidiPathObject& note, int pitch, int velocity);
    std::unique_ptr<CAtomOperation> CreateAtomInverse() const override;
    bool Apply() override;

private:
    COpMidiNoteChg(int pitch, int oldPitch, int velocity, int oldVelocity);
    int m_pitch;
    int m_oldPitch;
    int m_velocity;
    int m_oldVelocity;
};

// The follow-instrument flag first, then the program (8-bit); an event
// that follows its instrument sets the instrument's program too. The
// instrument's program it replaces is kept, and the inverse gives it back
// (also when the inverse's event no longer follows).
class COpMidiPChChg final : public COpMidiEventBase {
public:
    COpMidiPChChg(IMidiEditModel& model, IMidiPathObject& event, int program, bool followInstrument);
    std::unique_ptr<CAtomOperation> CreateAtomInverse() const override;
    bool Apply() override;

private:
    COpMidiPChChg(int program, int oldProgram, BYTE follow, BYTE oldFollow);
    int m_program;
    int m_oldProgram;
    BYTE m_follow;
    BYTE m_oldFollow;
    // The event instrument's program before the change (-1: no
    // instrument); what the inverse puts back into the instrument (-1:
    // nothing).
    int m_oldInstrumentProgram = -1;
    int m_restoreInstrumentProgram = -1;
};

// The bend value, 0-16383.
class COpMidiPitchBendChg final : public COpMidiEventBase {
public:
    COpMidiPitchBendChg(IMidiEditModel& model, IMidiPathObject& event, int value);
    std::unique_ptr<CAtomOperation> CreateAtomInverse() const override;
    bool Apply() override;

private:
    COpMidiPitchBendChg(int value, int oldValue);
    int m_value;
    int m_oldValue;
};

// The first four data bytes as one value and the fractional frames.
class COpMidiSMPTEChg final : public COpMidiEventBase {
public:
    COpMidiSMPTEChg(IMidiEditModel& model, IMidiPathObject& event, DWORD offset, BYTE fraction);
    std::unique_ptr<CAtomOperation> CreateAtomInverse() const override;
    bool Apply() override;

private:
    COpMidiSMPTEChg(DWORD offset, DWORD oldOffset, BYTE fraction, BYTE oldFraction);
    DWORD m_offset;
    DWORD m_oldOffset;
    BYTE m_fraction;
    BYTE m_oldFraction;
};

// Microseconds per quarter note, 1-16777215 (three bytes).
class COpMidiTempoChg final : public COpMidiEventBase {
public:
    COpMidiTempoChg(IMidiEditModel& model, IMidiPathObject& event, int value);
    std::unique_ptr<CAtomOperation> CreateAtomInverse() const override;
    bool Apply() override;

private:
    COpMidiTempoChg(int value, int oldValue);
    int m_value;
    int m_oldValue;
};

class COpMidiTextChg final : public COpMidiEventBase {
public:
    COpMidiTextChg(IMidiEditModel& model, IMidiPathObject& event, const CString& text);
    std::unique_ptr<CAtomOperation> CreateAtomInverse() const override;
    bool Apply() override;

private:
    COpMidiTextChg(const CString& text, const CString& oldText);
    CString m_text;
    CString m_oldText;
};

// The time signature of a system (of the path's system; built from a
// time-signature event, of the system of its measure). It is carried to
// the following systems up to one with its own time-signature event; a
// time-signature event the change adds takes the id drawn for it from the
// document's counter (COperationRecorder::NewId).
class COpMidiTimeSignatureChg final : public COpMidiEventBase {
public:
    COpMidiTimeSignatureChg(IMidiEditModel& model, IMidiPathObject& system, const SMidiTimeSignature& values,
                            DWORD newEventId);
    // Built from a time-signature event: the old values are those of the
    // system of its measure (the defaults without one).
    static std::unique_ptr<COpMidiTimeSignatureChg> FromEvent(IMidiEditModel& model, IMidiPathObject& event,
                                                              const SMidiTimeSignature& values, DWORD newEventId);
    std::unique_ptr<CAtomOperation> CreateAtomInverse() const override;
    // Fails for a numerator or denominator below 1.
    bool Apply() override;

private:
    COpMidiTimeSignatureChg(const SMidiTimeSignature& values, const SMidiTimeSignature& oldValues, DWORD eventId);
    SMidiTimeSignature m_values;
    SMidiTimeSignature m_oldValues;
    DWORD m_eventId;
};

} // namespace ov
