#pragma once

// Standard MIDI Files built byte by byte for the reader's and the writer's
// tests, a model with a document and an instrument list to read them into,
// and a one-line picture of a track's events.

#include "MIDI/Events/MidiControlEvent.h"
#include "MIDI/Events/MidiNote.h"
#include "MIDI/Events/MidiPitchBend.h"
#include "MIDI/Events/MidiProgramChange.h"
#include "MIDI/Events/MidiSysExEvent.h"
#include "MIDI/Files/MidiFileReader.h"
#include "MIDI/Instruments/MidiInstrumentList.h"
#include "MIDI/MidiModelTestSupport.h"
#include "MIDI/Model/Midi.h"
#include "MIDI/Model/MidiMeasure.h"
#include "MIDI/Model/MidiTrack.h"
#include "Score/Format/ENFTestSupport.h"

#include <string>
#include <vector>

namespace ov::test {

// "MTrk", the length, the events.
inline std::vector<BYTE> TrackChunk(const ByteBuilder& events)
{
    return ByteBuilder().Text("MTrk").U32(static_cast<DWORD>(events.Size())).Bytes(events.Get()).Get();
}

// The header for the chunks, then the chunks.
inline std::vector<BYTE> MidiFile(int format, int division, const std::vector<std::vector<BYTE>>& chunks)
{
    ByteBuilder file;
    file.Text("MThd").U32(6).U16(static_cast<unsigned>(format)).U16(static_cast<unsigned>(chunks.size()));
    file.U16(static_cast<unsigned>(division));
    for (const std::vector<BYTE>& chunk : chunks)
        file.Bytes(chunk);
    return file.Get();
}

// A model of a document with its own instrument list, for the reader.
struct ReadMidiModel {
    ReadMidiModel() : list(&document), model(&document)
    {
        document.instruments = &list;
        document.model = &model;
    }

    bool Read(const std::vector<BYTE>& bytes)
    {
        CMidiFileReader reader(static_cast<int>(bytes.size()), bytes.data());
        const bool read = reader.Read(model);
        error = static_cast<const char*>(reader.GetError());
        position = reader.GetPosition();
        return read;
    }

    CMidiTrack* Track(int part, int track) const { return model.GetPart(part)->GetTrack(track); }

    FakeMidiDocument document;
    CMidiInstrumentList list;
    CMidi model;
    std::string error;
    int position = -1;
};

// The events of a track as "kind@tick": n60+480 a note of pitch 60 lasting
// 480 ticks over its tie pieces, c7=12805 a controller, p40 a program
// change, b-8192 a pitch bend, m3 a meta event of type 3, x240:2 a
// system-exclusive event with 2 bytes, eot the end of the track.
inline std::string TrackEvents(const CMidiTrack& track)
{
    std::string text;
    for (const CMidiMeasure* measure = track.GetFirstMeasure(); measure != nullptr; measure = measure->GetNext()) {
        for (const CMidiTrackEvent* event : measure->GetEvents()) {
            std::string item;
            if (const auto* note = dynamic_cast<const CMidiNote*>(event)) {
                if (note->GetPrevTie() != nullptr)
                    continue;
                item = "n" + std::to_string(note->GetPitch()) + "+" + std::to_string(note->GetTiedDuration(0));
            } else if (const auto* control = dynamic_cast<const CMidiControlEvent*>(event)) {
                item = "c" + std::to_string(control->GetController()) + "=" + std::to_string(control->GetValue());
            } else if (const auto* change = dynamic_cast<const CMidiProgramChange*>(event)) {
                item = "p" + std::to_string(change->GetOwnProgram());
            } else if (const auto* bend = dynamic_cast<const CMidiPitchBend*>(event)) {
                item = "b" + std::to_string(bend->GetValue());
            } else if (const auto* system = dynamic_cast<const CMidiSysExEvent*>(event)) {
                item = "x" + std::to_string(event->GetStatus()) + ":" + std::to_string(system->GetBytes().size());
            } else if (event->IsEndOfTrack()) {
                item = "eot";
            } else if (event->GetStatus() == CMidiTrackEvent::kMeta) {
                item = "m" + std::to_string(event->GetSubType());
            } else if (event->GetStatus() == CMidiTrackEvent::kNoteOff) {
                continue;
            } else {
                item = "s" + std::to_string(event->GetStatus());
            }
            if (!text.empty())
                text += ' ';
            text += item + "@" + std::to_string(event->GetAbsoluteTime());
        }
    }
    return text;
}

} // namespace ov::test
