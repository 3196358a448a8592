// CMeasure: evening out the tempo marks and the velocities of a measure.

#include "Score/Measures/Measure.h"

#include "Score/Chunks/Events/VerticalEventChunk.h"
#include "Score/Chunks/Marks/TempoMarkChunk.h"
#include "Score/Format/ScoreKind.h"
#include "Score/Operations/OperationRecorder.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace ov {

namespace {

constexpr int kSmoothingSlowest = 30;
constexpr int kSmoothingFastest = 200;
constexpr int kSmoothingSoftest = 0;
constexpr int kSmoothingLoudest = 127;

// Each value brought closer to the middle of the values' own range by the
// factor (the step truncated toward zero after adding 0.5), kept within
// [low, high]. Empty when the factor lies outside (0, 1) or the values are
// all equal (a lone value has nothing to come closer to).
std::vector<int> SmoothingTargets(const std::vector<int>& values, double factor, int low, int high)
{
    if (!(factor > 0.0 && factor < 1.0) || values.size() < 2)
        return {};
    const auto [smallest, largest] = std::minmax_element(values.begin(), values.end());
    if (*smallest >= *largest)
        return {};
    const int middle = (*largest + *smallest) / 2;
    std::vector<int> targets;
    for (const int value : values) {
        const auto step = static_cast<int>(std::trunc((middle - value) * factor + 0.5));
        targets.push_back(std::clamp(value + step, low, high));
    }
    return targets;
}

} // namespace

bool CMeasure::SmoothTempo(COperationRecorder& recorder, double factor)
{
    std::vector<CTempoMarkChunk*> marks;
    std::vector<int> tempos;
    for (CScoreObject* object : m_chunks) {
        auto* mark = object->GetKind() == MakeKind("temk") ? dynamic_cast<CTempoMarkChunk*>(object) : nullptr;
        if (mark != nullptr) {
            marks.push_back(mark);
            tempos.push_back(mark->GetTempo());
        }
    }
    const std::vector<int> targets = SmoothingTargets(tempos, factor, kSmoothingSlowest, kSmoothingFastest);
    bool changed = false;
    for (std::size_t index = 0; index < targets.size(); ++index) {
        if (targets[index] != tempos[index]) {
            marks[index]->ChangeTempo(recorder, targets[index]);
            changed = true;
        }
    }
    return changed;
}

bool CMeasure::SmoothVelocity(COperationRecorder& recorder, double factor)
{
    // Columns without note heads have no velocity to bring closer.
    std::vector<CVerticalEventChunk*> events;
    CollectVerticalEvents(events);
    events.erase(std::remove_if(events.begin(), events.end(),
                                [](const CVerticalEventChunk* event) { return event->CountNotes() == 0; }),
                 events.end());
    std::vector<int> velocities;
    for (const CVerticalEventChunk* event : events)
        velocities.push_back(event->GetAverageVelocity());
    const std::vector<int> targets = SmoothingTargets(velocities, factor, kSmoothingSoftest, kSmoothingLoudest);
    bool changed = false;
    for (std::size_t index = 0; index < targets.size(); ++index) {
        if (targets[index] != velocities[index]) {
            events[index]->SetScaledVelocity(recorder, targets[index]);
            changed = true;
        }
    }
    return changed;
}

} // namespace ov
