#pragma once

// The page of the page-image benchmarks: the first page of the generated
// piano score rendered at 300 dpi by the tests' page helper, cut or padded
// to A4 (2480 x 3508 pixels), black and white with ink set, and its grey
// copy. Built on first use; the benchmark program's Qt application must
// exist.

namespace ov {

struct ImageRecord;

constexpr int kBenchmarkPageWidth = 2480;
constexpr int kBenchmarkPageHeight = 3508;

const ImageRecord* BenchmarkPage();
const ImageRecord* BenchmarkGreyPage();
// A new copy of the page with paper in set bits, as a recognition worker
// holds a page; the caller owns it.
ImageRecord* NewHeldBenchmarkPage();

} // namespace ov
