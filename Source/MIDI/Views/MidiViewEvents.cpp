// CMidiView: the event dialog, the deletion of one event and the file
// settings dialog, each applied as one undoable step.

#include "MIDI/Views/MidiView.h"

#include "MIDI/Edits/MidiEventDialogEdits.h"
#include "MIDI/Events/MidiTrackEvent.h"
#include "MIDI/Model/Midi.h"
#include "MIDI/Model/MidiMeasure.h"
#include "MIDI/Model/MidiPart.h"
#include "MIDI/Model/MidiSystem.h"
#include "MIDI/Model/MidiTrack.h"
#include "Mac/MacMFC/Document/View.h"
#include "Score/Operations/OperationRecorder.h"
#include "Score/Pagging/Properties/ScoreDialogs.h"
#include "Score/Parts/InstrumentTemplateList.h"
#include "Score/Score.h"

#include <cstdlib>

namespace ov {

// Without a model the result is the same as a cancelled dialog, so the caller needs no separate
// case.
int CMidiView::EditEvent(CMidiTrackEvent& event, COperationRecorder* recorder, bool allowInstrumentChoice) const
{
    CMidi* model = GetMidi();
    if (model == nullptr)
        return IDCANCEL;
    return EditMidiEvent(*model, event, GetMidiWindow(), recorder, allowInstrumentChoice);
}

int CMidiView::EditMidiEvent(CMidi& model, CMidiTrackEvent& event, CWnd* parent, COperationRecorder* recorder,
                             bool allowInstrumentChoice)
{
    return RunMidiEventDialog(model, event, parent, recorder, allowInstrumentChoice);
}

void CMidiView::DeleteMidiEvent(CMidi& model, CMidiTrackEvent* event, COperationRecorder* recorder)
{
    DeleteMidiModelEvent(model, event, recorder);
}

// Gathers the current values into a request, lets the dialog change it and writes the result back.
// The time signature, key and tempo come from or go to the part's first system; the division
// belongs to the whole model.
void CMidiView::EditFileSettings(CMidiPart* part, CMidiTrack* track) const
{
    CMidi* model = GetMidi();
    COperationRecorder* recorder = model != nullptr ? model->GetRecorder() : nullptr;
    // A null model yields a null recorder, so this test also covers the uses of model below.
    if (part == nullptr || recorder == nullptr)
        return;
    CMidiSystem* system = part->GetFirstSystem();
    CScore* score = model->GetScore();
    SMidiFileSettingsRequest request;
    if (system != nullptr) {
        request.numerator = system->GetNumerator();
        request.denominator = system->GetDenominator();
    }
    // The model holds microseconds per beat, the dialog shows beats per minute: 500000 becomes
    // 120. The test keeps a zero tempo out of the division.
    if (model->GetTempo() > 0)
        request.beatsPerMinute = kMicrosecondsPerMinute / model->GetTempo();
    request.division.Format("%d", model->GetDivision());
    if (score != nullptr)
        request.nameSet = score->GetInstrumentTemplates().GetInstrumentNameSet();
    // Cancelling leaves before Begin, so no empty step is recorded.
    if (!GetDialogs().MidiFileSettings(GetMidiWindow(), *part, request))
        return;

    // Everything up to End forms one undo step. Nothing may return in between, or the step would
    // stay open.
    recorder->Begin(kFileSettingsName);
    if (system != nullptr) {
        system->SetTimeSignature(*recorder, request.numerator, request.denominator);
        // With a track given, the key signature is set only in that track's measure of the system.
        // Without one, or when the track has no measure there, it goes to the whole system.
        CMidiMeasure* measure = track != nullptr ? system->GetTrackMeasure(*track) : nullptr;
        if (measure != nullptr)
            measure->SetKeySignature(*recorder, request.key, request.tonality);
        else
            system->SetKeySignatureAll(*recorder, request.key, request.tonality);
        // A tempo below one beat a minute would be no tempo at all.
        if (request.beatsPerMinute >= 1)
            system->SetTempo(*recorder, kMicrosecondsPerMinute / request.beatsPerMinute);
    }
    // Neither is a division below one tick per quarter.
    const int division = std::atoi(request.division);
    // atoi gives 0 for text that is not a number, so such input leaves the division as it is. An
    // unchanged value is skipped as well.
    if (division >= 1 && division != model->GetDivision())
        model->ChangeDivision(*recorder, division);
    part->ReassignInstrumentsByChannel(*recorder);
    recorder->End();
    part->UpdateScorePart();
    // The name set is the score's own and no part of the step.
    if (score != nullptr && score->GetInstrumentTemplates().GetInstrumentNameSet() != request.nameSet) {
        // The list is changed as a copy and then handed back to the score. The drum name set is
        // passed through unchanged, since both sets are written together.
        CInstrumentTemplateList templates = score->GetInstrumentTemplates();
        templates.SetNameSets(request.nameSet, templates.GetDrumNameSet());
        score->SetInstrumentTemplates(templates);
    }
    UpdateAllDocumentViews();
}

} // namespace ov
