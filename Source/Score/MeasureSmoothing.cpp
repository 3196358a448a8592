// CMeasure: evening out the tempo marks of a measure.

#include "Score/Measure.h"

#include "Score/Chunks/TempoMarkChunk.h"
#include "Score/Operations/OperationRecorder.h"
#include "Score/ScoreKind.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace ov {

namespace {

// Limits of every smoothed tempo; a mark outside them is pulled in even when its own step is
// small.
constexpr int kSmoothingSlowest = 30;
constexpr int kSmoothingFastest = 200;

} // namespace

// Moves each tempo mark towards the middle of the measure's slowest and fastest mark by the given
// fraction. Returns whether a mark changed.
bool CMeasure::SmoothTempo(COperationRecorder& recorder, double factor)
{
    // Written as a negated test so that a NaN factor is refused too.
    if (!(factor > 0.0 && factor < 1.0))
        return false;
    std::vector<CTempoMarkChunk*> marks;
    for (CScoreObject* object : m_chunks) {
        if (object->GetKind() == MakeKind("temk")) {
            if (auto* mark = dynamic_cast<CTempoMarkChunk*>(object))
                marks.push_back(mark);
        }
    }
    // The range is the marks' own: a lone mark has nothing to come closer
    // to, whatever its tempo.
    if (marks.size() < 2)
        return false;
    int fastest = marks.front()->GetTempo();
    int slowest = fastest;
    for (const CTempoMarkChunk* mark : marks) {
        fastest = std::max(fastest, mark->GetTempo());
        slowest = std::min(slowest, mark->GetTempo());
    }
    if (slowest >= fastest)
        return false;
    // The middle is fixed before the first change, so the order of the marks does not matter.
    // Marks of 100 and 140 give 120; with factor 0.5 the slower one steps by trunc(10.5) = 10 to
    // 110.
    const int middle = (fastest + slowest) / 2;
    bool changed = false;
    for (CTempoMarkChunk* mark : marks) {
        const int tempo = mark->GetTempo();
        const auto step = static_cast<int>(std::trunc((middle - tempo) * factor + 0.5));
        const int smoothed = std::clamp(tempo + step, kSmoothingSlowest, kSmoothingFastest);
        if (smoothed != tempo) {
            mark->ChangeTempo(recorder, smoothed);
            changed = true;
        }
    }
    return changed;
}

} // namespace ov
