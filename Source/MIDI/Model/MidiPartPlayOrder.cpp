// CMidiPart: the play order a playback walk of the part follows.

#include "MIDI/Model/MidiPart.h"

#include "Score/Measures/Measure.h"
#include "Score/Parts/Part.h"
#include "Score/Parts/PlayOrder.h"
#include "Score/Systems/System.h"
#include "Score/Systems/SystemManager.h"

namespace ov {

namespace {

// Builds the list of score columns a playback walk follows. BuildPlayOrder goes through the score
// part's systems by index, takes the first unbroken run in which this helper finds a selected
// measure, and falls back to the score part's own order when nothing is selected.
bool HoldsSelectedMeasure(const CSystem& system)
{
    for (int row = 0; row < system.GetMeasureCount(); ++row) {
        const CMeasure* measure = system.GetMeasure(row);
        if (measure != nullptr && measure->IsSelected())
            return true;
    }
    return false;
}

} // namespace

std::unique_ptr<CPlayOrder> CMidiPart::BuildPlayOrder() const
{
    const CPart* scorePart = GetScorePart();
    if (scorePart == nullptr)
        return nullptr;
    auto order = std::make_unique<CPlayOrder>();
    if (const CSystemManager* systems = scorePart->GetSystemManager()) {
        for (int index = 0; index < systems->GetSystemCount(); ++index) {
            CSystem* system = systems->GetSystem(index);
            // With selected measures in systems 2, 3 and 6, the order gets 2 and 3, and the scan
            // ends at 4.
            if (HoldsSelectedMeasure(*system))
                order->Append({ index, system, 0 });
            else if (!order->IsEmpty())
                break;
        }
    }
    if (order->IsEmpty())
        scorePart->BuildPlayOrder(*order);
    return order;
}

} // namespace ov
