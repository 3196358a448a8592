// CMeasure: finding the note head nearest to a point of the page image,
// one point alone or several at once (a chord's heads picked together).

#include "Score/Measures/Measure.h"

#include "Mac/MacMFC/Point.h"
#include "Score/Chunks/Durations/StemChunk.h"
#include "Score/Chunks/Events/VerticalEventChunk.h"
#include "Score/Chunks/Notes/NoteChunk.h"

#include <cmath>
#include <vector>

namespace ov {

namespace {

// The measure, and with neighbours the ones before and after it in the row.
std::vector<const CMeasure*> NoteSearchMeasures(const CMeasure& measure, bool withNeighbours)
{
    std::vector<const CMeasure*> measures{ &measure };
    if (withNeighbours) {
        if (const CMeasure* previous = measure.GetPrevious())
            measures.push_back(previous);
        if (const CMeasure* next = measure.GetNext())
            measures.push_back(next);
    }
    return measures;
}

std::vector<CVerticalEventChunk*> NoteSearchEvents(const std::vector<const CMeasure*>& measures)
{
    std::vector<CVerticalEventChunk*> events;
    for (const CMeasure* measure : measures)
        measure->CollectVerticalEvents(events);
    return events;
}

CNoteChunk* NoteSearchNearest(const std::vector<CVerticalEventChunk*>& events, const CPoint& point, int tolerance,
                              int& distance)
{
    CNoteChunk* nearest = nullptr;
    for (const CVerticalEventChunk* event : events) {
        int found = 0;
        CNoteChunk* head = event->FindNearestNote(point, tolerance, found);
        if (head != nullptr && (nearest == nullptr || found < distance)) {
            nearest = head;
            distance = found;
        }
    }
    return nearest;
}

// The distance of the head's rectangle centre from the point; -1 for a
// head without a rectangle on the page or beyond the tolerance.
double NoteSearchDistance(const CNoteChunk& head, const CPoint& point, int tolerance)
{
    const CRecogRect& rect = head.GetRecogRect();
    if (!rect.HasPage())
        return -1.0;
    const double dx = point.x - (static_cast<double>(rect.GetLeft()) + rect.GetRight()) / 2.0;
    const double dy = point.y - (static_cast<double>(rect.GetTop()) + rect.GetBottom()) / 2.0;
    const double distance = std::sqrt(dx * dx + dy * dy);
    return distance <= tolerance ? distance : -1.0;
}

// Among two different heads of one stem, the pair with the smallest sum of
// distances, this point's head first; none when no stem has such a pair.
CNoteChunk* NoteSearchPair(const std::vector<CVerticalEventChunk*>& events, const CPoint& point, const CPoint& other,
                           int tolerance, int& distance)
{
    CNoteChunk* best = nullptr;
    double bestSum = 0.0;
    for (const CVerticalEventChunk* event : events) {
        for (int voice = 0; voice < CVerticalEventChunk::kVoiceCount; ++voice) {
            const auto* stem = dynamic_cast<const CStemChunk*>(event->GetVoiceChunk(voice));
            for (int mine = 0; stem != nullptr && mine < stem->GetNoteCount(); ++mine) {
                CNoteChunk* head = stem->GetNoteHead(mine);
                const double own = head != nullptr ? NoteSearchDistance(*head, point, tolerance) : -1.0;
                for (int theirs = 0; own >= 0.0 && theirs < stem->GetNoteCount(); ++theirs) {
                    const CNoteChunk* partner = stem->GetNoteHead(theirs);
                    const double away = theirs != mine && partner != nullptr
                        ? NoteSearchDistance(*partner, other, tolerance)
                        : -1.0;
                    if (away < 0.0 || (best != nullptr && own + away >= bestSum))
                        continue;
                    best = head;
                    bestSum = own + away;
                    distance = static_cast<int>(own);
                }
            }
        }
    }
    return best;
}

} // namespace

CNoteChunk* CMeasure::FindNearestNote(const CPoint& point, int tolerance, bool withNeighbours, int& distance,
                                      const std::vector<CPoint>* others) const
{
    const std::vector<CVerticalEventChunk*> events = NoteSearchEvents(NoteSearchMeasures(*this, withNeighbours));
    CNoteChunk* nearest = NoteSearchNearest(events, point, tolerance, distance);
    if (nearest == nullptr || others == nullptr)
        return nearest;
    for (const CPoint& other : *others) {
        if (other == point)
            continue;
        int otherDistance = 0;
        if (NoteSearchNearest(events, other, tolerance, otherDistance) != nearest)
            continue;
        int pairDistance = 0;
        if (CNoteChunk* paired = NoteSearchPair(events, point, other, tolerance, pairDistance)) {
            distance = pairDistance;
            return paired;
        }
    }
    return nearest;
}

} // namespace ov
