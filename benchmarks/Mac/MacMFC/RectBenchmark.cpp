/*
 * Measures the rectangle operations on pseudo-random boxes: intersection, union and subtraction of
 * pairs, the union of a whole group, and a scan against one fixed probe. Each benchmark builds its
 * boxes with PageBoxes before the timed loop, so their creation is not counted. The pair
 * benchmarks share one scheme for choosing two boxes by a running index, which makes their times
 * comparable. Results go through DoNotOptimize, since the compiler could otherwise drop work whose
 * outcome is never read.
 */
#include "Mac/MacMFC/Rect.h"

#include <benchmark/benchmark.h>

#include <random>
#include <vector>

namespace {

// Glyph-sized boxes scattered over a page, as recognition compares them:
// about a third overlap a given box, a few are empty or inverted.
std::vector<ov::CRect> PageBoxes(int count)
{
    // The fixed seed gives every benchmark and every run of the program the same boxes.
    std::mt19937 random(12345);
    std::uniform_int_distribution<int> position(0, 400);
    // Zero gives an empty box and a negative extent an inverted one: 5 of the 65 values for each
    // side.
    std::uniform_int_distribution<int> extent(-4, 60);
    std::vector<ov::CRect> boxes;
    boxes.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        const int x = position(random);
        const int y = position(random);
        boxes.emplace_back(x, y, x + extent(random), y + extent(random));
    }
    return boxes;
}

void BM_IntersectRect(benchmark::State& state)
{
    const std::vector<ov::CRect> boxes = PageBoxes(1024);
    std::size_t i = 0;
    for (auto _ : state) {
        ov::CRect overlap;
        // The mask wraps the index at the 1024 boxes, so that number must stay a power of two and
        // match the mask. Index 200 pairs box 200 with box 1403 & 1023 = 379. A box never meets
        // itself, as the two indices differ by the odd number 6i + 3.
        const ov::BOOL hit = overlap.IntersectRect(boxes[i & 1023], boxes[(i * 7 + 3) & 1023]);
        benchmark::DoNotOptimize(hit);
        benchmark::DoNotOptimize(overlap);
        ++i;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_IntersectRect);

void BM_UnionRect(benchmark::State& state)
{
    const std::vector<ov::CRect> boxes = PageBoxes(1024);
    std::size_t i = 0;
    for (auto _ : state) {
        ov::CRect bounds;
        const ov::BOOL any = bounds.UnionRect(boxes[i & 1023], boxes[(i * 7 + 3) & 1023]);
        benchmark::DoNotOptimize(any);
        benchmark::DoNotOptimize(bounds);
        ++i;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_UnionRect);

// The bounding box of a group of boxes, accumulated in place.
void BM_UnionAccumulate(benchmark::State& state)
{
    const std::vector<ov::CRect> boxes = PageBoxes(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        ov::CRect bounds;
        // Each union needs the result of the one before, so this times a dependent chain, unlike
        // the separate pairs above.
        for (const ov::CRect& box : boxes)
            bounds |= box;
        benchmark::DoNotOptimize(bounds);
    }
    // Counts boxes rather than passes, so the rates for 16 and 1024 boxes can be compared.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_UnionAccumulate)->Arg(16)->Arg(1024);

// Whether boxes overlap a probe, without keeping the overlap.
void BM_OverlapScan(benchmark::State& state)
{
    const std::vector<ov::CRect> boxes = PageBoxes(static_cast<int>(state.range(0)));
    const ov::CRect probe(150, 150, 250, 250);
    for (auto _ : state) {
        int hits = 0;
        for (const ov::CRect& box : boxes) {
            ov::CRect overlap;
            // Adds the returned BOOL itself, which counts the overlaps as long as a hit returns 1.
            hits += overlap.IntersectRect(probe, box);
        }
        benchmark::DoNotOptimize(hits);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_OverlapScan)->Arg(1024);

// Subtraction goes through Qt regions: a baseline for callers in loops.
void BM_SubtractRect(benchmark::State& state)
{
    const std::vector<ov::CRect> boxes = PageBoxes(1024);
    std::size_t i = 0;
    for (auto _ : state) {
        ov::CRect rest;
        // The BOOL tells whether anything remains; the pairs are those of the intersection and
        // union benchmarks.
        const ov::BOOL left = rest.SubtractRect(boxes[i & 1023], boxes[(i * 7 + 3) & 1023]);
        benchmark::DoNotOptimize(left);
        benchmark::DoNotOptimize(rest);
        ++i;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SubtractRect);

} // namespace
