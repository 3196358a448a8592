// The stacking and the voice order of a column of four voices, each a
// chord of six heads with accidentals, after a column of the same kind in
// the voices' reverse order.

#include "Score/Chunks/Durations/StemChunk.h"
#include "Score/Chunks/Events/VerticalEventChunk.h"
#include "Score/Chunks/Events/VoicesStruct.h"
#include "Score/Chunks/Notes/NoteChunk.h"
#include "Score/Measures/Measure.h"
#include "Score/Systems/System.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

using namespace ov;

constexpr int kVoicesBenchmarkOwnStaff = 0x80000;
constexpr int kVoicesBenchmarkHeads = 6;
constexpr int kVoicesBenchmarkAccidentals[] = { CNoteChunk::kSharp, CNoteChunk::kFlat, CNoteChunk::kNatural,
                                                0, CNoteChunk::kDoubleSharp, CNoteChunk::kSharp | CNoteChunk::kParenthesis };

// One measure of two columns of four six-head chords.
class VoicesBenchmarkMeasure {
public:
    VoicesBenchmarkMeasure() : system(1)
    {
        system.SetWidth(0x2000);
        measure = new CMeasure(2);
        system.PutMeasure(0, measure);
        DWORD id = 10;
        for (int column = 0; column < 2; ++column) {
            auto* event = new CVerticalEventChunk(id++);
            event->SetPositionDirect(0x1000 + column * 0x3000);
            measure->AddChunk(*event);
            for (int voice = 0; voice < CVerticalEventChunk::kVoiceCount; ++voice) {
                // The second column holds the voices in reverse slot order.
                const int height = column == 0 ? voice : CVerticalEventChunk::kVoiceCount - 1 - voice;
                auto* stem = new CStemChunk(id++, 4);
                stem->SetStemLengthRaw(height % 2 == 0 ? CStemChunk::kDefaultLength : -CStemChunk::kDefaultLength);
                for (int head = 0; head < kVoicesBenchmarkHeads; ++head) {
                    const int step = 0x8000 - 6 * height + head + head / 2;
                    stem->AddNote(*new CNoteChunk(id++, kVoicesBenchmarkOwnStaff | step,
                                                  kVoicesBenchmarkAccidentals[(head + height) % 6]));
                }
                int slot = voice;
                event->AddVoice(*stem, slot);
            }
            events[column] = event;
        }
    }
    ~VoicesBenchmarkMeasure() { delete system.TakeMeasure(0); }

    CSystem system;
    CMeasure* measure = nullptr;
    CVerticalEventChunk* events[2] = {};
};

void BM_RestackAndChooseOrder(benchmark::State& state)
{
    VoicesBenchmarkMeasure column;
    for (auto _ : state) {
        column.events[1]->Restack();
        CVoiceOrderChooser chooser;
        benchmark::DoNotOptimize(chooser.ChooseOrder(*column.events[1]));
    }
}
BENCHMARK(BM_RestackAndChooseOrder);

} // namespace
