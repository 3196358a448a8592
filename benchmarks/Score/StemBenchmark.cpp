// The note layout of 10,000 chords of 1 to 8 heads: clusters of seconds,
// unisons and wider chords, with up and down stems.

#include "Score/Chunks/Durations/StemChunk.h"
#include "Score/Chunks/Notes/NoteChunk.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

using namespace ov;

constexpr int kStemBenchmarkChords = 10000;
constexpr int kStemBenchmarkOwnStaff = 0x80000;

std::vector<std::unique_ptr<CStemChunk>> StemBenchmarkChords()
{
    std::vector<std::unique_ptr<CStemChunk>> chords;
    DWORD id = 1;
    for (int index = 0; index < kStemBenchmarkChords; ++index) {
        auto stem = std::make_unique<CStemChunk>(id++, 4);
        stem->SetStemLengthRaw(index % 2 == 0 ? CStemChunk::kDefaultLength : -CStemChunk::kDefaultLength);
        const int heads = index % 8 + 1;
        for (int head = 0; head < heads; ++head) {
            // Steps of 0, 1 or 2 between neighbours: unisons, seconds, thirds.
            const int step = 0x8000 + head * (index + head) % 3 + head;
            stem->AddNote(*new CNoteChunk(id++, kStemBenchmarkOwnStaff | step, 0));
        }
        chords.push_back(std::move(stem));
    }
    return chords;
}

void BM_StemUpdateNoteLayout(benchmark::State& state)
{
    const std::vector<std::unique_ptr<CStemChunk>> chords = StemBenchmarkChords();
    for (auto _ : state) {
        for (const auto& stem : chords)
            stem->UpdateNoteLayout();
        benchmark::DoNotOptimize(chords.front()->HasDisplacedHead());
    }
    state.SetItemsProcessed(state.iterations() * kStemBenchmarkChords);
}
BENCHMARK(BM_StemUpdateNoteLayout);

} // namespace
