// Standard MIDI Files of 16 tracks and 200,000 events: reading a generated
// format 1 file into a model, writing that model back, and a merged walk
// of it. Each track plays a run of notes on its own channel (a note-on and
// a note-off every 60 ticks, division 480) with a controller every quarter,
// 12,500 events a track.

#include "MIDI/Files/MidiFileReader.h"
#include "MIDI/Files/MidiFileWriter.h"
#include "MIDI/Instruments/MidiInstrumentList.h"
#include "MIDI/Model/Midi.h"
#include "MIDI/Playback/MidiFlatIterator.h"

#include <benchmark/benchmark.h>

#include <QtCore/QTemporaryDir>

#include <memory>
#include <vector>

namespace {

// Builds a MIDI file in memory and times three operations on it. The byte helpers feed
// TrackEvents, whose output GeneratedFile wraps in header and track chunks once and keeps for the
// whole run. ReadModel parses those bytes into a fresh model: the read benchmark does this in each
// iteration, while the write and walk benchmarks do it once before their timed loops.
constexpr int kTracks = 16;
constexpr int kEventsPerTrack = 12500;
constexpr int kDivision = 480;
constexpr int kNoteTicks = 60;

// Most significant byte first, as MIDI chunk lengths require: 6 becomes 00 00 00 06.
void Append32(std::vector<ov::BYTE>& bytes, ov::DWORD value)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        bytes.push_back(static_cast<ov::BYTE>(value >> shift & 0xFF));
}

// Seven bits a byte, highest group first, with the top bit set on all but the last byte: 480
// becomes 83 60. Zero still gives one byte.
void AppendVarLen(std::vector<ov::BYTE>& bytes, ov::DWORD value)
{
    std::vector<ov::BYTE> groups{ static_cast<ov::BYTE>(value & 0x7F) };
    for (value >>= 7; value != 0; value >>= 7)
        groups.insert(groups.begin(), static_cast<ov::BYTE>(0x80 | (value & 0x7F)));
    bytes.insert(bytes.end(), groups.begin(), groups.end());
}

std::vector<ov::BYTE> TrackEvents(int channel)
{
    std::vector<ov::BYTE> events;
    int written = 0;
    // Eight steps write 17 events, so 5,880 steps give 12,495; the next adds three and the one
    // after two, ending at exactly 12,500. The bound stops one short because a step adds at least
    // two.
    for (int step = 0; written < kEventsPerTrack - 1; ++step) {
        // Keys stay within 36 to 95.
        const auto key = static_cast<ov::BYTE>(36 + (step * 7 + channel) % 60);
        if (step % 8 == 0) {
            AppendVarLen(events, 0);
            events.insert(events.end(), { static_cast<ov::BYTE>(0xB0 | channel), 7, static_cast<ov::BYTE>(step % 128) });
            ++written;
        }
        AppendVarLen(events, 0);
        events.insert(events.end(), { static_cast<ov::BYTE>(0x90 | channel), key, 90 });
        // Only the note-off advances time, so eight steps fill the 480 ticks between controllers.
        AppendVarLen(events, kNoteTicks);
        events.insert(events.end(), { static_cast<ov::BYTE>(0x80 | channel), key, 64 });
        written += 2;
    }
    // The end-of-track event that must close each track chunk; it is not counted in written.
    events.insert(events.end(), { 0, 0xFF, 0x2F, 0 });
    return events;
}

const std::vector<ov::BYTE>& GeneratedFile()
{
    static const std::vector<ov::BYTE> file = [] {
        std::vector<ov::BYTE> bytes{ 'M', 'T', 'h', 'd' };
        Append32(bytes, 6);
        bytes.insert(bytes.end(), { 0, 1, 0, static_cast<ov::BYTE>(kTracks), kDivision >> 8, kDivision & 0xFF });
        for (int track = 0; track < kTracks; ++track) {
            // Track 9 moves to channel 15, off General MIDI's percussion channel (index 9), so
            // tracks 9 and 15 hold identical bytes.
            const std::vector<ov::BYTE> events = TrackEvents(track == 9 ? 15 : track);
            bytes.insert(bytes.end(), { 'M', 'T', 'r', 'k' });
            // The length precedes the data, so the events are built first.
            Append32(bytes, static_cast<ov::DWORD>(events.size()));
            bytes.insert(bytes.end(), events.begin(), events.end());
        }
        return bytes;
    }();
    return file;
}

// A model with its own instrument list, holding the generated file.
std::unique_ptr<ov::CMidi> ReadModel()
{
    auto model = std::make_unique<ov::CMidi>();
    model->SetOwnInstrumentList(std::make_unique<ov::CMidiInstrumentList>());
    const std::vector<ov::BYTE>& file = GeneratedFile();
    ov::CMidiFileReader reader(static_cast<int>(file.size()), file.data());
    // A refused file yields null, which the callers report as a skipped benchmark.
    if (!reader.Read(*model))
        return nullptr;
    return model;
}

void ReadSixteenTracks(benchmark::State& state)
{
    for (auto _ : state) {
        std::unique_ptr<ov::CMidi> model = ReadModel();
        if (model == nullptr) {
            state.SkipWithError("the generated file was refused");
            return;
        }
        // Destroying the model is kept out of the read time.
        state.PauseTiming();
        model.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kTracks * kEventsPerTrack);
    state.SetBytesProcessed(state.iterations() * static_cast<long long>(GeneratedFile().size()));
}
BENCHMARK(ReadSixteenTracks)->Unit(benchmark::kMillisecond);

void WriteSixteenTracks(benchmark::State& state)
{
    const std::unique_ptr<ov::CMidi> model = ReadModel();
    QTemporaryDir directory;
    const ov::CString path(directory.filePath("written.mid"));
    if (model == nullptr || !directory.isValid()) {
        state.SkipWithError("no model or no folder to write to");
        return;
    }
    // Every iteration writes to the same path.
    for (auto _ : state) {
        ov::CMidiFileWriter writer(*model);
        if (!writer.Write(ov::CMidiFileWriter::kModePerformance, path)) {
            state.SkipWithError("the model could not be written");
            return;
        }
    }
    state.SetItemsProcessed(state.iterations() * kTracks * kEventsPerTrack);
}
BENCHMARK(WriteSixteenTracks)->Unit(benchmark::kMillisecond);

void WalkReadSixteenTracks(benchmark::State& state)
{
    const std::unique_ptr<ov::CMidi> model = ReadModel();
    if (model == nullptr) {
        state.SkipWithError("the generated file was refused");
        return;
    }
    long long steps = 0;
    for (auto _ : state) {
        ov::CMidiFlatIterator walk(true, *model, false);
        walk.Seek(0, 0);
        // Restarted for each walk, so the counter and the item total below rest on one walk's
        // length.
        steps = 0;
        while (walk.Next())
            ++steps;
        benchmark::DoNotOptimize(steps);
    }
    state.counters["steps"] = static_cast<double>(steps);
    state.SetItemsProcessed(state.iterations() * steps);
}
BENCHMARK(WalkReadSixteenTracks)->Unit(benchmark::kMillisecond);

} // namespace
