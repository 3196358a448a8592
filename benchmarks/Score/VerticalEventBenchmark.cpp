// A staff of 500 measures with 8 vertical events each, every event a chord
// of three notes with accidentals: the accidental-state pass over every
// measure, and ClampPosition asked for a step to the right of every event.

#include "Score/Chunks/Events/VerticalEventChunk.h"
#include "Score/Format/ScoreKind.h"
#include "Score/Measures/Measure.h"
#include "Score/Systems/System.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

using namespace ov;

constexpr int kBenchmarkMeasures = 500;
constexpr int kBenchmarkColumns = 8;

// Three notes of a chord, each with an accidental on its own staff.
class BenchmarkChord : public CChunk {
public:
    explicit BenchmarkChord(int seed) : CChunk(MakeKind("stem"), 0), m_seed(seed) {}
    void ApplyVoiceAccidentals(AccidentalState& state, int selector) override
    {
        if (selector != CVeBaseChunk::kOwnStaff)
            return;
        for (int note = 0; note < 3; ++note) {
            const int index = (m_seed * 5 + note * 2) % (kAccidentalOctaves * kAccidentalLetters);
            state[static_cast<std::size_t>(index)] = (m_seed + note) % 5 - 2;
        }
    }
    int GetAccidentalExtent() const override { return m_seed % 3; }

private:
    int m_seed;
};

// The staff's measures, each alone in a column of its own.
class BenchmarkStaff {
public:
    BenchmarkStaff()
    {
        for (int index = 0; index < kBenchmarkMeasures; ++index) {
            auto system = std::make_unique<CSystem>(static_cast<DWORD>(index + 1));
            system->SetWidth(0x2000);
            auto* measure = new CMeasure(static_cast<DWORD>(kBenchmarkMeasures + index + 1));
            system->PutMeasure(0, measure);
            measure->BeginChunkBatch();
            for (int column = 0; column < kBenchmarkColumns; ++column) {
                auto* event = new CVerticalEventChunk(0);
                event->SetPositionDirect(0x600 + column * 0xF00);
                int slot = 0;
                event->AddVoice(*new BenchmarkChord(index * kBenchmarkColumns + column), slot);
                measure->AddChunk(*event);
                events.push_back(event);
            }
            measure->EndChunkBatch();
            measures.push_back(measure);
            systems.push_back(std::move(system));
        }
    }
    ~BenchmarkStaff()
    {
        for (const auto& system : systems)
            delete system->TakeMeasure(0);
    }

    std::vector<std::unique_ptr<CSystem>> systems;
    std::vector<CMeasure*> measures;
    std::vector<CVerticalEventChunk*> events;
};

void BM_AccidentalStatePass(benchmark::State& state)
{
    BenchmarkStaff staff;
    for (auto _ : state) {
        for (CMeasure* measure : staff.measures)
            measure->UpdatePitchContext();
        benchmark::DoNotOptimize(staff.events.back()->GetAccidentalsAfter()[0]);
    }
}
BENCHMARK(BM_AccidentalStatePass)->Unit(benchmark::kMillisecond);

void BM_ClampPosition(benchmark::State& state)
{
    BenchmarkStaff staff;
    for (auto _ : state) {
        int accepted = 0;
        for (const CVerticalEventChunk* event : staff.events) {
            int out = 0;
            accepted += event->ClampPosition(event->GetPosition() + 0x400, out) ? 1 : 0;
        }
        benchmark::DoNotOptimize(accepted);
    }
}
BENCHMARK(BM_ClampPosition)->Unit(benchmark::kMillisecond);

} // namespace
