#pragma once

// A document for MIDI models that records the hints the model sends its
// views, an event whose kind the test chooses, and a MIDI-only model of one
// part whose systems and tracks the test lays out.

#include "MIDI/Events/MidiTrackEvent.h"
#include "MIDI/MidiDocument.h"
#include "MIDI/Model/Midi.h"
#include "MIDI/Model/MidiMeasure.h"
#include "MIDI/Model/MidiPart.h"
#include "MIDI/Model/MidiSystem.h"
#include "MIDI/Model/MidiTrack.h"
#include "Mac/MacMFC/Object.h"

#include <initializer_list>
#include <utility>
#include <vector>

namespace ov::test {

class FakeMidiDocument : public IMidiDocument {
public:
    LONG& GetIdCounter() override { return idCounter; }
    CMidiInstrumentList* GetInstrumentList() override { return instruments; }
    CMidi* GetMidiModel() override { return model; }
    COperationRecorder* GetRecorder() const override { return recorder; }
    IScoreDialogs* GetDialogSeam() override { return dialogs; }
    void UpdateMidiViews(CView* /*sender*/, LPARAM hint, CObject* /*hintObject*/) override
    {
        hints.push_back(static_cast<int>(hint));
    }

    LONG idCounter = 1000;
    CMidiInstrumentList* instruments = nullptr;
    CMidi* model = nullptr;
    COperationRecorder* recorder = nullptr;
    IScoreDialogs* dialogs = nullptr;
    std::vector<int> hints;
};

// An event of any status; a channel event answers its channel.
class TestMidiEvent : public CMidiTrackEvent {
public:
    TestMidiEvent(LONG id, int status, int subType = 0, int value = 0) : CMidiTrackEvent(id, status),
        m_subType(subType), m_value(value)
    {
    }

    int GetSubType() const override { return m_subType; }
    int GetControllerValue() const override { return m_value; }
    bool IsChannelEvent() const override { return GetStatus() < kSystemExclusive; }
    int GetChannelOrVoice() const override { return m_channel; }
    void SetChannel(int channel) { m_channel = channel; }

private:
    int m_subType;
    int m_value;
    int m_channel = 0;
};

// A model without a score: one part with the fixed track and the given
// number of further tracks, and one system per time signature (numerator,
// denominator), each with a measure for every track.
struct MidiOnlyModel {
    MidiOnlyModel(std::initializer_list<std::pair<int, int>> signatures, int extraTracks = 1)
    {
        part = model.InsertNewPart(0);
        for (int track = 0; track < extraTracks; ++track)
            part->AppendTrack(std::make_unique<CMidiTrack>(model.NewId(), part, false));
        for (const auto& [numerator, denominator] : signatures) {
            CMidiSystem* system = part->AppendSystem(true);
            system->ApplyTimeSignature(numerator, denominator, 24, 8);
        }
    }

    CMidiMeasure* Measure(int system, int track) const
    {
        return part->GetSystemAt(system)->GetTrackMeasure(*part->GetTrack(track));
    }

    // A new event of the status at the time in the measure.
    TestMidiEvent* Add(CMidiMeasure& measure, LONG time, int status, int subType = 0, int value = 0)
    {
        auto* event = new TestMidiEvent(model.NewId(), status, subType, value);
        event->SetTimes(time, time);
        measure.AddEvent(*event);
        return event;
    }

    FakeMidiDocument document;
    CMidi model{ &document };
    CMidiPart* part = nullptr;
};

} // namespace ov::test
