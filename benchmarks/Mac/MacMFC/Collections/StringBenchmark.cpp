#include "Mac/MacMFC/Collections/String.h"

#include <benchmark/benchmark.h>

namespace {

// Appending one character at a time: every append reallocates, as the
// buffers carry no spare capacity.
void BM_CStringAppendChar(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    for (auto _ : state) {
        ov::CString s;
        for (int i = 0; i < count; ++i)
            s += 'x';
        benchmark::DoNotOptimize(static_cast<const char*>(s));
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_CStringAppendChar)->Arg(16)->Arg(256)->Arg(4096);

void BM_CStringAppendText(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    const ov::CString word("measure ");
    for (auto _ : state) {
        ov::CString s;
        for (int i = 0; i < count; ++i)
            s += word;
        benchmark::DoNotOptimize(static_cast<const char*>(s));
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_CStringAppendText)->Arg(16)->Arg(256);

// Appending into a buffer made large enough beforehand stays in place.
void BM_CStringAppendReserved(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    for (auto _ : state) {
        ov::CString s;
        s.GetBuffer(count);
        s.ReleaseBuffer(0);
        for (int i = 0; i < count; ++i)
            s += 'x';
        benchmark::DoNotOptimize(static_cast<const char*>(s));
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_CStringAppendReserved)->Arg(256)->Arg(4096);

// Copies share the buffer: constant time whatever the length.
void BM_CStringCopy(benchmark::State& state)
{
    const ov::CString source(' ', static_cast<int>(state.range(0)));
    for (auto _ : state) {
        ov::CString copy(source);
        benchmark::DoNotOptimize(static_cast<const char*>(copy));
    }
}
BENCHMARK(BM_CStringCopy)->Arg(16)->Arg(4096);

// A copy that is then written pays for one private copy of the text.
void BM_CStringCopyThenWrite(benchmark::State& state)
{
    const ov::CString source(' ', static_cast<int>(state.range(0)));
    for (auto _ : state) {
        ov::CString copy(source);
        copy.SetAt(0, 'x');
        benchmark::DoNotOptimize(static_cast<const char*>(copy));
    }
}
BENCHMARK(BM_CStringCopyThenWrite)->Arg(16)->Arg(4096);

void BM_CStringFormat(benchmark::State& state)
{
    for (auto _ : state) {
        ov::CString s;
        s.Format("%s %d of %d (%.1f%%)\r\n", "Page", 3, 12, 25.0);
        benchmark::DoNotOptimize(static_cast<const char*>(s));
    }
}
BENCHMARK(BM_CStringFormat);

} // namespace
