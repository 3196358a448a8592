#pragma once

// CMidiControlEvent: a control change (status 176). Controllers 0-31 keep a
// 14-bit value, the coarse part (value / 128) in the upper seven bits and
// the fine part (the value of controller number + 32) in the lower ones;
// every other controller keeps 7 bits. Playback and files send the coarse
// message only.
//
// An event may come from one message of a score chunk that hands controller
// messages to the model (a pedal mark or step, their proxies, a controller
// chunk; IControlChange): it then knows its source and the message index,
// and the source keeps it in its list; either side going clears the other's
// link. Edits of such an event go through the source.
//
// The measure owns the event; the source is not owned. The implementation
// is split: MidiControlEvent.cpp (values, source, messages, file bytes,
// names), MidiControlEventEdits.cpp (columns and recorded edits).
// GUI thread.

#include "MIDI/Events/MidiEvent.h"

namespace ov {

class IControlChange;

class CMidiControlEvent : public CMidiEvent {
public:
    using CMidiTrackEvent::GetStatus;

    static constexpr int kVolumeController = 7;
    static constexpr int kPanController = 10;
    static constexpr int kFirstSevenBitController = 32;
    static constexpr int kNoController = -1;

    // Controller -1, value 0, no source.
    explicit CMidiControlEvent(LONG id);
    // Leaves its source's list.
    ~CMidiControlEvent() override;

    // ---- values ----
    int GetController() const { return m_controller; }
    int GetSubType() const override { return m_controller; }
    // The stored value: 14 bits for controllers 0-31, else 7.
    int GetValue() const { return m_value; }
    int GetControllerValue() const override { return m_value; }
    // value / 128 for controllers 0-31, value mod 128 for 32-63, the value
    // for 64 and above.
    int GetCoarseValue() const;
    bool HasFinePart() const { return m_controller >= 0 && m_controller < kFirstSevenBitController; }
    bool IsAbove31() const { return m_controller >= kFirstSevenBitController; }
    // The number as given; the value stays.
    void StoreController(int controller) { m_controller = controller; }
    // Masked to 14 bits for controllers 0-31, else to 7.
    void StoreValue(int value);
    // value x 128 with fine part 0 (controllers below 32).
    void StoreCoarse(int value);
    // Controllers 0-31: the fine part becomes value mod 128; others store
    // value mod 128.
    void StoreFine(int value);

    // ---- the score chunk the event plays a message of ----
    IControlChange* GetSource() const { return m_pSource; }
    // The message of the source the event plays; -1 without source.
    int GetIndex() const { return m_index; }
    // Stores the index; a new source registers the event (with the index),
    // the old one forgets it.
    void SetSource(IControlChange* source, int index);

    // "@ " and the MIDI 1.0 name of controllers 0-119, "~ " and the
    // channel-mode name of 120-127; the number is clamped to 0-127.
    static CString GetControllerName(int controller);

    // ---- kind ----
    // Controller and masked value, no source.
    CMidiTrackEvent* Clone() const override;
    // With a source, the source's voice of the message; else the
    // instrument's channel; -1 without instrument.
    int GetChannelOrVoice() const override;
    // Index 1: the coarse message (number and value / 128 for controllers
    // 0-31, else number and value); index 2 of controllers 0-31: the fine
    // message (number + 32, value mod 128); other indexes 0.
    DWORD GetMessage(int index) const override;
    // The coarse message's bytes; controller 7 of a muted instrument is
    // written with value 0.
    bool WriteToFile(CMidiByteBuffer& buffer, int which) const override;
    // Controller and value byte (shifted left by 7 for controllers 0-31);
    // false when fewer than two bytes remain.
    bool ReadBody(CMidiByteBuffer& buffer) override;

    // ---- the event list (MidiControlEventEdits.cpp): column 0 names the
    // controller, 5 the coarse value (MSB below 32, else Value), 6 the fine
    // part of controllers 0-31 (LSB) ----
    int GetParamCount() const override { return HasFinePart() ? 7 : 6; }
    CMidiParam* CreateParam(int column) override;
    bool ApplyParam(COperationRecorder& recorder, CMidiParam& param) override;
    CString GetColumnTitle(int column) const override;
    CString GetParamText(int column, int which) const override;

    // ---- recorded edits (MidiControlEventEdits.cpp) ----
    // With a source, the source's value of the message; else a
    // COpMidiControlChg. Nothing when both are unchanged.
    void SetControl(COperationRecorder& recorder, int controller, int value);
    // The voice of the source's chunk.
    void SetVoice(COperationRecorder& recorder, int voice) override;
    // With a placed source, the source moves the message to the system that
    // holds the tick; else the base move.
    LONG MoveTo(COperationRecorder& recorder, LONG tick) override;
    // "Delete midi event": a linked event deletes its score chunk (a
    // controller chunk source too); else controller and value are recorded
    // first (so that undo gives them back), then the channel event's
    // deletion.
    void Delete(COperationRecorder& recorder) override;
    // "Insert midi event" at tick (from the measure's system start); the
    // new event, none when it could not be made (a score-linked measure
    // answers the event its new chunk made).
    static CMidiControlEvent* Insert(COperationRecorder& recorder, CMidiMeasure& measure,
                                     CMidiInstrument* instrument, LONG tick, int controller, int value);
    CMidiTrackEvent* CopyTo(COperationRecorder& recorder, CMidiMeasure& measure, LONG tick) override;

private:
    // The value a new coarse (column 5) or fine (column 6) entry gives.
    int ValueWithCoarse(int coarse) const;
    int ValueWithFine(int fine) const;
    // The change through the source or COpMidiControlChg, without checks.
    void RecordControl(COperationRecorder& recorder, int controller, int value);

    int m_controller = kNoController;
    int m_value = 0;
    IControlChange* m_pSource = nullptr;
    int m_index = -1;
};

} // namespace ov
