#pragma once

// The net-trainer mode that fits the three-class glyph classifiers:
//
//   net-trainer --glyph-classifiers --source FILE --report FILE
//               [--train N] [--heldout N] [--seed S]
//
// Draws N (default 1500) training and N held-out (default 600) cut-outs per
// class of each variant, half of them degraded, from seeds derived from S
// (default 176), fits the tables, and writes them as the C++ source FILE
// and the held-out accuracy per class, clean and degraded, as the report.
// Runs headless on the offscreen platform. Exit status 0 when written, 1
// with a message otherwise.

namespace ov::trainer {

int RunGlyphClassifierTraining(int argc, char** argv);

} // namespace ov::trainer
