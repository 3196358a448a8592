// CMidiView: the model of the view's document, the snap grid, the time
// mode's test of an event and the part and track a new view shows.

#include "MIDI/Views/MidiView.h"

#include "MIDI/Edits/MidiEventDialogEdits.h"
#include "MIDI/Events/MidiTrackEvent.h"
#include "MIDI/MidiDocument.h"
#include "MIDI/Model/Midi.h"
#include "MIDI/Model/MidiPart.h"
#include "MIDI/Model/MidiTrack.h"
#include "MIDI/Views/MidiPerPartView.h"
#include "MIDI/Views/MidiPerTrackView.h"
#include "Mac/MacMFC/Document/Document.h"
#include "Mac/MacMFC/Document/View.h"
#include "Score/Pagging/Properties/ScoreDialogs.h"

#include <algorithm>
#include <cstdlib>

namespace ov {

// The document is reached through the window and must implement IMidiDocument; any gap in that
// path gives null.
CMidi* CMidiView::GetMidi() const
{
    const CView* view = GetMidiWindow();
    auto* document = view != nullptr ? dynamic_cast<IMidiDocument*>(view->GetDocument()) : nullptr;
    return document != nullptr ? document->GetMidiModel() : nullptr;
}

LONG CMidiView::GetSnapTicks() const
{
    const CMidi* model = GetMidi();
    return model != nullptr ? model->GetSnapTicks() : 1;
}

LONG CMidiView::SnapTime(LONG time, LONG alternative) const
{
    if (GetMidi() == nullptr)
        return time;
    // The lower bound of 1 keeps the modulo below from dividing by zero.
    const LONG grid = std::max<LONG>(1, GetSnapTicks());
    // The remainder keeps the sign of the time, so negative times round
    // toward zero by the same rule.
    const LONG remainder = time % grid;
    // With a grid of 120, time 190 leaves 70, more than half, and goes up to 240; time 180 leaves
    // exactly 60 and stays at 120.
    LONG snapped = time - remainder;
    if (remainder > grid / 2)
        snapped += grid;
    // The comparison is strict, so at equal distance the grid tick wins over the alternative.
    return std::labs(time - alternative) < std::labs(time - snapped) ? alternative : snapped;
}

bool CMidiView::CanEdit(const CMidiTrackEvent& event) const
{
    return event.CanEdit(m_nTimeMode == kTimeModeNotated);
}

// The view's other interfaces are discovered by casting this, so one view may take both the part
// and the track. The refresh comes last, when both are set.
void CMidiView::SetPartAndTrack(CMidiPart* part, CMidiTrack* track)
{
    if (auto* perPart = dynamic_cast<CMidiPerPartView*>(this)) {
        // A given part is used as it is; the track's part and then the model's first part only
        // fill in for a missing one. Without any of them the view is given null.
        if (part == nullptr && track != nullptr)
            part = track->GetPart();
        if (part == nullptr) {
            CMidi* model = GetMidi();
            part = model != nullptr && model->GetPartCount() > 0 ? model->GetPart(0) : nullptr;
        }
        perPart->SetPart(part);
    }
    // A null track is not passed on, so a per-track view keeps the track it had.
    if (auto* perTrack = dynamic_cast<CMidiPerTrackView*>(this); perTrack != nullptr && track != nullptr)
        perTrack->SetTrack(track);
    Update(nullptr, 0, nullptr);
}

IScoreDialogs& CMidiView::DialogsOf(const CMidi* model)
{
    return GetMidiModelDialogs(model);
}

// The document's own dialogs come first; without them the choice falls to the model, which may be
// null here.
IScoreDialogs& CMidiView::GetDialogs() const
{
    const CView* view = GetMidiWindow();
    auto* document = view != nullptr ? dynamic_cast<IMidiDocument*>(view->GetDocument()) : nullptr;
    IScoreDialogs* own = document != nullptr ? document->GetDialogSeam() : nullptr;
    return own != nullptr ? *own : DialogsOf(GetMidi());
}

// The model's route is used only when the window has no document, so the views are not refreshed
// twice.
void CMidiView::UpdateAllDocumentViews() const
{
    const CView* view = GetMidiWindow();
    if (CDocument* document = view != nullptr ? view->GetDocument() : nullptr)
        document->UpdateAllViews(nullptr, 0, nullptr);
    else if (CMidi* model = GetMidi())
        UpdateDocumentViews(*model);
}

void CMidiView::UpdateDocumentViews(CMidi& model)
{
    UpdateMidiModelViews(model);
}

} // namespace ov
