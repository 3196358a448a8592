// CMidiTempo: recorded changes, insertion, moves and deletion, through the
// score where the event stands for a score object.

#include "MIDI/MetaEvents/MidiTempo.h"

#include "MIDI/Model/Midi.h"
#include "MIDI/Model/MidiMeasure.h"
#include "MIDI/Model/MidiPart.h"
#include "MIDI/Model/MidiSystem.h"
#include "MIDI/Model/MidiTrack.h"
#include "MIDI/Params/MidiNumericParam.h"
#include "Score/BeatLength.h"
#include "Score/Chunks/Marks/TempoChange.h"
#include "Score/Chunks/Marks/TempoMarkChunk.h"
#include "Score/Chunks/MeasureChunk.h"
#include "Score/Measures/Measure.h"
#include "Score/Operations/Midi/MidiValueOperations.h"
#include "Score/Operations/OperationRecorder.h"
#include "Score/Score.h"
#include "Score/Staves/Staff.h"
#include "Score/Systems/System.h"

namespace ov {

namespace {

constexpr UINT kTempoPropertiesName = 44111;
constexpr UINT kTempoInsertName = 44181;
constexpr UINT kTempoDeleteName = 44182;
constexpr int kTempoQuarterUnit = 4;

// The first measure of the column on a staff that is not an ossia.
CMeasure* TempoMarkMeasure(const CSystem& column)
{
    // Rows are tried in order and the first match wins. Null, when the column has no such measure,
    // makes Insert fall back to a plain MIDI insertion.
    for (int row = 0; row < column.GetMeasureCount(); ++row) {
        CMeasure* measure = column.GetMeasure(row);
        if (measure != nullptr && measure->GetStaff() != nullptr && !measure->GetStaff()->IsOssia())
            return measure;
    }
    return nullptr;
}

// A track measure of the system that stands for a score measure.
CMidiMeasure* TempoTargetMeasure(const CMidiSystem& system)
{
    // Slots can be empty. The first measure with a score partner will do, since it only tells the
    // mark which score column to move to.
    for (int index = 0; index < system.GetTrackSlotCount(); ++index) {
        CMidiMeasure* measure = system.GetTrackMeasureAt(index);
        if (measure != nullptr && measure->GetScoreMeasure() != nullptr)
            return measure;
    }
    return nullptr;
}

} // namespace

void CMidiTempo::ChangeTempo(COperationRecorder& recorder, int tempo)
{
    if (tempo == m_tempo)
        return;
    // The routes are tried in order: linked mark, default tempo, plain MIDI operation. A mark
    // takes beats per minute, so 500000 is passed on as 120. The event's own value is not set
    // here.
    if (ITempoChange* mark = GetTempoChange()) {
        mark->ChangeTempo(recorder, ConvertTempo(tempo));
        return;
    }
    // True means the score is in charge of this tempo, so no MIDI operation may be recorded on
    // top.
    if (ChangeDefaultTempo(recorder, tempo))
        return;
    CMidi* model = GetMidi();
    RecordOrApply(
        model != nullptr ? &recorder : nullptr,
        [&] { return std::make_unique<COpMidiTempoChg>(*model, *this, tempo); }, [&] { SetTempo(tempo); });
}

bool CMidiTempo::ChangeDefaultTempo(COperationRecorder& recorder, int tempo)
{
    CMidi* model = GetMidi();
    // Only the model's main tempo event stands for the default tempo; other events go on to the
    // MIDI operation in ChangeTempo.
    if (model == nullptr || model->GetTempoEvent() != this)
        return false;
    CScore* score = model->GetScore();
    if (score == nullptr)
        return false;
    int unit = kTempoQuarterUnit;
    int dotted = 0;
    int beatsPerMinute = 0;
    // The present beat unit and dot are fetched so that the change can keep them and replace only
    // the number of beats.
    score->GetDefaultTempo(unit, dotted, beatsPerMinute);
    // The length helpers get a dot count of 0 or 1, while the score gets its own dotted value back
    // unchanged.
    const int dots = dotted != 0 ? 1 : 0;
    // A beat unit read from a file may have no length: the tempo stays.
    if (BeatLength(unit, dots) != 0)
        score->ChangeDefaultTempo(recorder, unit, dotted, BeatsPerMinuteOf(unit, dots, ConvertTempo(tempo)));
    // Also true when the beat unit has no length and nothing was changed; otherwise ChangeTempo
    // would change the event apart from the score.
    return true;
}

CMidiTempo* CMidiTempo::Insert(COperationRecorder& recorder, CMidiMeasure& measure, LONG tick, int tempo)
{
    const CMidiSystem* system = measure.GetSystem();
    const CSystem* column = system != nullptr ? system->GetScoreSystem() : nullptr;
    if (CMeasure* scoreMeasure = column != nullptr ? TempoMarkMeasure(*column) : nullptr) {
        const DWORD id = recorder.NewId();
        // The tick counts from the start of the system and is converted to score units before the
        // measure turns it into a position.
        const int position = scoreMeasure->TimeToPosition(static_cast<DWORD>(system->TicksToScoreUnits(tick)));
        recorder.Begin(kTempoInsertName);
        CTempoMarkChunk* mark = CreateTempoMark(recorder, *scoreMeasure, position, id);
        if (mark != nullptr) {
            // The mark gets undotted quarters per minute, 120 for a tempo of 500000, and is then
            // hidden so that it does not show in the score. If creation failed, both steps are
            // skipped but the operation is still closed.
            mark->Change(recorder, kTempoQuarterUnit, 0, ConvertTempo(tempo));
            mark->SetHidden(recorder, true);
        }
        recorder.End();
        // The event is not made here but looked up as the mark's MIDI partner, so the result is
        // null when the mark has none.
        return mark != nullptr ? dynamic_cast<CMidiTempo*>(mark->GetMidiObject()) : nullptr;
    }
    recorder.Begin(kTempoInsertName);
    // The measure passed in may belong to any track; the event goes to the first measure of the
    // system, as AttachToMeasure requires. The tick needs no change because it counts from the
    // system's start.
    auto* made = dynamic_cast<CMidiTempo*>(InsertPlain(recorder, FirstMeasureOf(measure), tick, kMetaTempo));
    if (made != nullptr)
        made->ChangeTempo(recorder, tempo);
    recorder.End();
    return made;
}

bool CMidiTempo::ApplyParam(COperationRecorder& recorder, CMidiParam& param)
{
    if (param.GetColumn() != kColumnP1)
        return CMidiMetaEvent::ApplyParam(recorder, param);
    auto* number = dynamic_cast<CMidiNumericParam*>(&param);
    if (number == nullptr)
        return false;
    const int tempo = ConvertTempo(number->GetValue());
    // Rejects 0 and negative numbers, and also numbers above 60,000,000, for which the division
    // gives 0. An entry of 120 becomes a tempo of 500000.
    if (number->GetValue() < 1 || tempo < 1)
        return false;
    recorder.Begin(kTempoPropertiesName);
    ChangeTempo(recorder, tempo);
    recorder.End();
    return true;
}

LONG CMidiTempo::MoveTo(COperationRecorder& recorder, LONG tick)
{
    if (tick == GetAbsoluteTime())
        return tick;
    ITempoChange* mark = GetTempoChange();
    const CMidiTrack* track = GetTrack();
    // Without a linked mark, or outside a part's track, the event moves as an ordinary meta event.
    if (mark == nullptr || track == nullptr || track->GetPart() == nullptr)
        return CMidiMetaEvent::MoveTo(recorder, tick);
    CMidiSystem* system = track->GetPart()->FindSystem(tick, false);
    CMidiMeasure* target = system != nullptr ? TempoTargetMeasure(*system) : nullptr;
    // No system at the tick, or none of its measures stands for a score measure: nothing moves and
    // 0 is returned.
    if (target == nullptr)
        return 0;
    // The tick is absolute here, but the mark wants an offset within the system. For a system
    // starting at 1920, tick 2400 leaves 480, which is then converted to score units.
    mark->MoveToTick(recorder, *target, static_cast<int>(system->TicksToScoreUnits(tick - system->GetStartTick())));
    // Reads the time back from the event instead of returning the requested tick, since the move
    // was carried out by the mark.
    return GetAbsoluteTime();
}

void CMidiTempo::Delete(COperationRecorder& recorder)
{
    // A linked mark is deleted in the score and the function ends there, so the event is not
    // deleted a second time as plain MIDI. Events without a mark that is a measure chunk take the
    // named MIDI deletion below.
    if (auto* mark = dynamic_cast<CMeasureChunk*>(GetTempoChange())) {
        mark->Delete(recorder);
        return;
    }
    recorder.Begin(kTempoDeleteName);
    CMidiTrackEvent::Delete(recorder);
    recorder.End();
}

CMidiTrackEvent* CMidiTempo::CopyTo(COperationRecorder& recorder, CMidiMeasure& measure, LONG tick)
{
    // Passes only the tempo, so the copy gets its own mark or plain event depending on the target
    // system.
    return Insert(recorder, measure, tick, m_tempo);
}

} // namespace ov
