#pragma once

// What the channel event tests share: the bytes an event writes to a file,
// and a MIDI-only model with a history, its instrument list and one
// instrument, in which events are inserted and edited with undo.

#include "MIDI/Events/MidiTrackEvent.h"
#include "MIDI/Files/MidiByteBuffer.h"
#include "MIDI/Instruments/MidiInstrument.h"
#include "MIDI/Instruments/MidiInstrumentList.h"
#include "MIDI/MidiModelTestSupport.h"
#include "Score/Operations/OperationHistory.h"
#include "Score/Operations/OperationRecorder.h"
#include "Score/ScoreTestSupport.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <utility>
#include <vector>

namespace ov::test {

inline std::vector<int> BytesOf(const CMidiByteBuffer& buffer)
{
    return std::vector<int>(buffer.GetData(), buffer.GetData() + buffer.GetLength());
}

inline std::vector<int> FileBytes(const CMidiTrackEvent& event)
{
    CMidiByteBuffer buffer;
    EXPECT_TRUE(event.WriteToFile(buffer, 0));
    return BytesOf(buffer);
}

class MidiChannelEventEditFixture : public testing::Test {
protected:
    explicit MidiChannelEventEditFixture(std::initializer_list<std::pair<int, int>> signatures)
        : m(signatures)
    {
        m.document.instruments = &list;
        m.document.model = &m.model;
        operations.midi = &m.model;
        instrument = list.CreateInstrument();
    }

    MidiOnlyModel m;
    FakeScoreDocument operations;
    CMidiInstrumentList list{ &m.document };
    CMidiInstrument* instrument = nullptr;
    COperationHistory history;
    COperationRecorder recorder{ &operations, &history, &m.document.idCounter };
};

} // namespace ov::test
