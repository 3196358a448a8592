// CMidiToScoreConverter: one MIDI part into one score part: a column per
// MIDI system, a staff per track, the default tempo and metronome marks.

#include "MIDI/Conversion/MidiToScoreConverter.h"

#include "MIDI/MetaEvents/MidiTempo.h"
#include "MIDI/Model/Midi.h"
#include "MIDI/Model/MidiMeasure.h"
#include "MIDI/Model/MidiPart.h"
#include "MIDI/Model/MidiSystem.h"
#include "MIDI/Model/MidiTrack.h"
#include "Score/Chunks/BarlineChunk.h"
#include "Score/Chunks/Marks/TempoMarkChunk.h"
#include "Score/Measures/Measure.h"
#include "Score/Operations/OperationRecorder.h"
#include "Score/Parts/Part.h"
#include "Score/Progress.h"
#include "Score/Score.h"
#include "Score/Staves/Staff.h"
#include "Score/Systems/System.h"
#include "Score/Systems/SystemManager.h"

#include <vector>

namespace ov {

namespace {

// The column values a converted column starts with (their roles belong to
// the score's layout).
constexpr int kFirstColumnValue1 = 6705;
constexpr int kLaterColumnValue1 = 2133;
constexpr int kColumnValue3 = -1524;
constexpr int kColumnValue0 = 304;
constexpr int kFinalBarline = 3;
// Positions inside a measure run to 0x8000.
constexpr double kPositionsEnd = 0x8000;
constexpr int kTempoWholeUnits = 512;
constexpr int kQuarterCode = 4;
constexpr int kLargestBpm = 0xFFFF;

// The duration code of a time signature's beat (4 a quarter, 5 an eighth
// ...); 0 for a denominator that is no power of two a code can show.
int BeatCodeOf(int denominator)
{
    int code = 2;
    for (int value = 1; value < denominator && code < 9; value *= 2)
        ++code;
    return denominator >= 1 && (denominator & (denominator - 1)) == 0 && code <= 9 ? code : 0;
}

// Quarter notes per minute of a tempo event. A tempo of no length (a file's
// 0, which the event keeps as its least tempo) or one whose rate a mark's
// 16-bit field cannot hold plays the default tempo.
int QuarterBpmOf(const CMidiTempo& tempo)
{
    const int bpm = tempo.GetBpm();
    if (tempo.GetTempo() <= CMidiTempo::kMinTempo || bpm < 1 || bpm > kLargestBpm)
        return CMidiTempo::ConvertTempo(CMidi::kDefaultTempo);
    return bpm;
}

// The score's default tempo from the tempo in force at the start of the
// first system, in beats of its time signature.
void SetDefaultTempo(CScore& score, COperationRecorder& recorder, const CMidi& model, const CMidiSystem& system)
{
    const auto* tempo = dynamic_cast<const CMidiTempo*>(model.GetTempoEventAt(system.GetStartTick() + 1));
    if (tempo == nullptr)
        return;
    const int quarterBpm = QuarterBpmOf(*tempo);
    // The beat's tempo keeps the quarter tempo the model plays at.
    const int code = BeatCodeOf(system.GetDenominator());
    const long long bpm = static_cast<long long>(quarterBpm) * system.GetDenominator() / 4;
    if (code == 0 || bpm < 1 || bpm > kLargestBpm)
        score.ChangeDefaultTempo(recorder, kQuarterCode, 0, quarterBpm);
    else
        score.ChangeDefaultTempo(recorder, code, 0, static_cast<int>(bpm));
}

// The first staff's measure of the column, or the next visible one below
// when it is hidden; none when none is visible.
CMeasure* TempoMarkMeasure(const CStaff& staff, int column)
{
    CMeasure* measure = staff.GetMeasure(column);
    while (measure != nullptr && !measure->IsVisible())
        measure = measure->GetMeasureBelow(false);
    return measure;
}

void InsertTempoMarks(const CMidi& model, const CStaff& staff, COperationRecorder& recorder)
{
    const CMidiTrack* conductor = model.GetPartCount() > 0 ? model.GetPart(0)->GetFirstTrack() : nullptr;
    if (conductor == nullptr)
        return;
    int column = 0;
    for (const CMidiMeasure* midiMeasure = conductor->GetFirstMeasure(); midiMeasure != nullptr;
         midiMeasure = midiMeasure->GetNext(), ++column) {
        const CMidiSystem* system = midiMeasure->GetSystem();
        const LONG beat = system != nullptr ? system->GetBeatTicks() : 0;
        const LONG length = system != nullptr ? system->GetLength() : 0;
        if (beat < 1 || length < 1 || system->GetDenominator() < 1)
            continue;
        CMeasure* measure = nullptr;
        const double scale = static_cast<double>(kTempoWholeUnits) / system->GetDenominator();
        for (const CMidiTrackEvent* event : midiMeasure->GetEvents()) {
            const auto* tempo = dynamic_cast<const CMidiTempo*>(event);
            if (tempo == nullptr)
                continue;
            if (measure == nullptr && (measure = TempoMarkMeasure(staff, column)) == nullptr)
                break;
            const double units = static_cast<int>(static_cast<double>(event->GetTime()) * scale / beat);
            const int position = static_cast<int>(static_cast<double>(beat) / length * (units / scale) * kPositionsEnd);
            CTempoMarkChunk* mark = CreateTempoMark(recorder, *measure, position, recorder.NewId());
            if (mark != nullptr)
                mark->SetTempo(kQuarterCode, 0, QuarterBpmOf(*tempo), false);
        }
    }
}

} // namespace

CPart* CMidiToScoreConverter::ConvertPart(CMidiPart& midiPart, CPart& part, COperationRecorder& recorder,
                                          IProgress& progress)
{
    CSystemManager* grid = part.GetSystemManager();
    CScore* score = part.GetScore();
    if (grid == nullptr || score == nullptr || grid->GetSystemCount() < 1 || grid->GetStaffCount() < 1)
        return nullptr;
    progress.PushRange(midiPart.GetTrackCount());

    int column = 0;
    CSystem* last = nullptr;
    for (const CMidiSystem* midiSystem = midiPart.GetFirstSystem(); midiSystem != nullptr;
         midiSystem = midiSystem->GetNext(), ++column) {
        CSystem* system = column == 0 ? grid->GetSystem(0) : grid->AddSystem(recorder, column, false);
        if (system == nullptr)
            break;
        system->SetParam(recorder, 1, column == 0 ? kFirstColumnValue1 : kLaterColumnValue1);
        system->SetParam(recorder, 3, kColumnValue3);
        system->Resize(recorder, system->GetWidth());
        system->SetParam(recorder, 0, kColumnValue0);
        system->SetTimeSignature(recorder, midiSystem->GetNumerator(), midiSystem->GetDenominator());
        if (midiSystem->GetPrev() == nullptr)
            SetDefaultTempo(*score, recorder, m_source, *midiSystem);
        last = system;
    }
    if (last != nullptr && last->GetRightBarline() != nullptr)
        CBarlineChunk::SetParam(*last->GetRightBarline(), recorder, 0, kFinalBarline);

    bool first = true;
    for (int index = 0; index < midiPart.GetTrackCount(); ++index) {
        CMidiTrack* track = midiPart.GetTrack(index);
        if (!track->IsFixed()) {
            CStaff* staff = first ? grid->GetStaff(0) : grid->AddStaff(recorder, 0, grid->GetStaffCount());
            first = false;
            if (staff == nullptr || ConvertTrack(*track, *staff, recorder, progress) == nullptr) {
                progress.PopRange();
                return nullptr;
            }
        }
        progress.Step(1);
    }

    if (const CStaff* staff = grid->GetStaff(0))
        InsertTempoMarks(m_source, *staff, recorder);
    part.Relayout();
    grid->UpdateTiming();
    progress.PopRange();
    return &part;
}

} // namespace ov
