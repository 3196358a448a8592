// Feeds arbitrary bytes to the Standard MIDI File reader and walks the model
// it made: every event's place, time and messages.

#include "MIDI/MidiFileTestSupport.h"

#include "MIDI/Model/MidiPart.h"
#include "MIDI/Model/MidiSystem.h"

#include <cstddef>
#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    ov::test::ReadMidiModel read;
    if (!read.Read(std::vector<ov::BYTE>(data, data + size)))
        return 0;
    long long sum = 0;
    for (int p = 0; p < read.model.GetPartCount(); ++p) {
        const ov::CMidiPart& part = *read.model.GetPart(p);
        for (int t = 0; t < part.GetTrackCount(); ++t) {
            for (const ov::CMidiMeasure* measure = part.GetTrack(t)->GetFirstMeasure(); measure != nullptr;
                 measure = measure->GetNext()) {
                for (const ov::CMidiTrackEvent* event : measure->GetEvents()) {
                    sum += event->GetAbsoluteTime();
                    for (int index = 1; index <= event->GetMessageCount(); ++index)
                        sum += event->GetMessage(index);
                }
            }
        }
    }
    return sum == -1 ? 1 : 0;
}
