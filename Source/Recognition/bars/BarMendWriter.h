#pragma once

// CBarMendWriter: the fitter's changes written into the chunks the bar
// tables were read from: new duration codes and dots, three notes made a
// triplet, a rest that was another symbol's ink taken out; the measures
// changed timed again. Through the recognition's recorder, which keeps no
// undo history.

#include "Recognition/bars/BarTable.h"

#include <vector>

namespace ov {

class COperationRecorder;
struct SReadSystem;

class CBarMendWriter {
public:
    static void Write(COperationRecorder& recorder, const SReadSystem& system, const std::vector<SBarChange>& changes);
};

} // namespace ov
