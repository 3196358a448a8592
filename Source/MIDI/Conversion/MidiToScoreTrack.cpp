// CMidiToScoreConverter: one MIDI track into one staff: its instrument or
// template, the clefs its pitches ask for, its measures and the ties
// between them.

#include "MIDI/Conversion/MidiToScoreConverter.h"

#include "MIDI/Events/MidiNote.h"
#include "MIDI/Instruments/MidiInstrument.h"
#include "MIDI/Model/MidiMeasure.h"
#include "MIDI/Model/MidiTrack.h"
#include "Score/Chunks/ClefChunk.h"
#include "Score/Measures/Measure.h"
#include "Score/Operations/OperationRecorder.h"
#include "Score/Parts/DrumMap.h"
#include "Score/Parts/InstrumentTemplateList.h"
#include "Score/Parts/Part.h"
#include "Score/Progress.h"
#include "Score/Score.h"
#include "Score/Staves/Staff.h"
#include "Score/Systems/SystemManager.h"

#include <map>

namespace ov {

namespace {

// Fills one staff from one MIDI track in two passes over its measures. The first reads pitches
// only: their mean picks the clefs, and the keys seen across the track shape a percussion staff's
// drum map. Voices are then assigned, and the second pass writes the notation, noting in m_written
// which score measure each MIDI measure went to. Ties over barlines come after that, when the
// measures on both sides exist, and the notes' head pointers are cleared last.
constexpr int kPercussionChannel = 9;
constexpr int kStaffLines = 5;
// A treble staff changes to bass below this mean, a bass staff to treble
// at or above the other: a melody around the middle keeps its clef.
constexpr int kTrebleLowest = 50;
constexpr int kBassHighest = 70;
constexpr int kFirstTrebleMean = 60;
// Clef changes go just after the measure's start, not to its opening clef.
constexpr int kClefChangePosition = 1;

// The score's first template row for the instrument's program under the
// track's name; -1 when none matches.
int FindTemplateRow(const CScore& score, int program, const CString& name)
{
    const CInstrumentTemplateList& templates = score.GetInstrumentTemplates();
    for (int row = 0; row < templates.GetCount(); ++row) {
        const TInstrumentTemplate& entry = templates.GetTemplate(row);
        if (entry.program == program && CString(entry.name) == name)
            return row;
    }
    return -1;
}

// The sum and count of the measure's note-on pitches; each pitch is marked
// present.
void SumPitches(const CMidiMeasure& measure, long long& sum, int& count, DrumKeyTable& present)
{
    for (const CMidiTrackEvent* event : measure.GetEvents()) {
        const auto* note = dynamic_cast<const CMidiNote*>(event);
        if (note == nullptr || note->GetStatus() != CMidiTrackEvent::kNoteOn)
            continue;
        sum += note->GetPitch();
        ++count;
        // The mask keeps the index within 0 to 255. A repeated pitch counts each time in the mean
        // but leaves one mark here.
        present[note->GetPitch() & 0xFF] = 1;
    }
}

// The source's notes keep no pointers into the new score.
void ForgetTrackHeads(const std::map<const CMidiMeasure*, CMeasure*>& written)
{
    for (const auto& entry : written) {
        for (CMidiTrackEvent* event : entry.first->GetEvents()) {
            if (auto* note = dynamic_cast<CMidiNote*>(event))
                note->SetHeads(nullptr, nullptr);
        }
    }
}

} // namespace

// A mean of 0 stands for a measure without notes and opens in treble; otherwise 59 gives bass and
// 60 treble.
int CMidiToScoreConverter::GetFirstClef(int mean, bool percussion)
{
    if (percussion)
        return CClefChunk::kPercussion;
    return mean >= kFirstTrebleMean || mean == 0 ? CClefChunk::kTreble : CClefChunk::kBass;
}

// The limit depends on the clef in force: a mean of 55 keeps either clef, while 49 gives bass and
// 70 treble whatever came before. A measure without notes arrives as 0 and changes nothing.
int CMidiToScoreConverter::GetNextClef(int current, int mean)
{
    if (mean <= 0)
        return current;
    return mean >= (current == CClefChunk::kTreble ? kTrebleLowest : kBassHighest) ? CClefChunk::kTreble
                                                                                   : CClefChunk::kBass;
}

// Returns null when the staff has no part, score or grid, and when progress is cancelled;
// ConvertPart then gives up the whole part. Nothing here takes back measures already written.
CStaff* CMidiToScoreConverter::ConvertTrack(CMidiTrack& track, CStaff& staff, COperationRecorder& recorder,
                                            IProgress& progress)
{
    CPart* part = staff.GetPart();
    CScore* score = part != nullptr ? part->GetScore() : nullptr;
    CSystemManager* grid = part != nullptr ? part->GetSystemManager() : nullptr;
    if (score == nullptr || grid == nullptr)
        return nullptr;
    progress.PushRange(track.GetMeasureCount());

    int transposition = 0;
    bool percussion = false;
    if (CMidiInstrument* instrument = track.GetMainInstrument()) {
        const int row = FindTemplateRow(*score, instrument->GetProgram(), track.GetName());
        if (instrument->GetChannel() == kPercussionChannel) {
            percussion = true;
            for (int voice = 0; voice < CNotatedValues::kVoiceCount; ++voice) {
                if (CMidiInstrument* own = staff.GetVoiceInstrument(voice, score->GetDocument())) {
                    own->SetChannel(kPercussionChannel);
                    own->SetLocked(true);
                }
            }
        }
        if (row < 0) {
            staff.SetNameAndAbbreviation(recorder, track.GetName(), track.GetName());
            for (int voice = 0; voice < CNotatedValues::kVoiceCount; ++voice)
                staff.SetVoiceProgram(recorder, voice, instrument->GetProgram());
        } else {
            // A matching template also supplies the transposition, which is stored in the MIDI
            // instrument and read back from it. Without a match it stays 0 and the staff takes the
            // track's name and program.
            staff.SetTemplate(recorder, row);
            instrument->SetTransposition(score->GetInstrumentTemplates().GetTemplate(row).transposition);
            transposition = instrument->GetTransposition();
        }
    }

    DrumKeyTable present{};
    int clef = CClefChunk::kTreble;
    int index = 0;
    for (const CMidiMeasure* midiMeasure = track.GetFirstMeasure(); midiMeasure != nullptr;
         midiMeasure = midiMeasure->GetNext(), ++index) {
        // Measures beyond the grid's last column get neither a clef nor a new score measure.
        if (index >= grid->GetSystemCount())
            break;
        CMeasure* measure = staff.GetMeasure(index);
        if (measure == nullptr)
            measure = grid->CreateMeasure(index, staff.GetIndex(), recorder, recorder.GetIdCounter());
        if (measure == nullptr)
            continue;
        long long sum = 0;
        int count = 0;
        SumPitches(*midiMeasure, sum, count, present);
        // The mean is taken after removing the transposition. Pitches 60, 64 and 67 sum to 191;
        // with a transposition of -2 that gives (191 + 6) / 3 = 65. An empty measure yields 0,
        // which both clef methods treat as no notes.
        const int mean = count < 1 ? 0 : static_cast<int>((sum - static_cast<long long>(count) * transposition) / count);
        if (index == 0) {
            clef = GetFirstClef(mean, percussion);
            measure->SetStartClefKind(recorder, clef);
        } else if (!percussion) {
            const int next = GetNextClef(clef, mean);
            if (next != clef) {
                CClefChunk::InsertOfKind(recorder, *measure, kClefChangePosition, next);
                clef = next;
            }
        }
    }
    int lines = kStaffLines;
    if (percussion) {
        // The map is a local copy, so the fitted one has to be set back. Fitting needs the keys of
        // the whole track and therefore waits for the first pass to end.
        CDrumMap map = staff.GetDrumMap();
        lines = map.FitKeys(present);
        staff.SetPercussionMap(recorder, map);
    }

    // Voices have to be settled before ConvertMeasure runs, as a note without one would not be
    // written.
    track.AssignVoices(m_voices);

    m_written.clear();
    CNotatedValues::PendingTies pending;
    // The transposition travels in the upper 32 bits of the options; -2 goes in there as
    // 0xFFFFFFFE.
    const std::uint64_t options =
        kTrackOptions | (static_cast<std::uint64_t>(static_cast<std::uint32_t>(transposition)) << 32);
    index = 0;
    for (CMidiMeasure* midiMeasure = track.GetFirstMeasure(); midiMeasure != nullptr;
         midiMeasure = midiMeasure->GetNext(), ++index) {
        if (CMeasure* measure = staff.GetMeasure(index)) {
            if (percussion)
                measure->SetStaffLines(lines);
            ConvertMeasure(*midiMeasure, *measure, recorder, options, pending);
            m_written[midiMeasure] = measure;
        }
        progress.Step(1);
        if (progress.IsCancelled()) {
            // Ties are skipped on this way out, but the notes must still drop their pointers to
            // the heads written so far.
            ForgetTrackHeads(m_written);
            progress.PopRange();
            return nullptr;
        }
    }

    // The lookup returns the score measure written for a MIDI measure in this run, or null when it
    // had none.
    CNotatedValues::TieAcrossMeasures(recorder, pending, part, [this](const CMidiMeasure& midiMeasure) {
        const auto found = m_written.find(&midiMeasure);
        return found != m_written.end() ? found->second : nullptr;
    });
    ForgetTrackHeads(m_written);
    bool anyVisible = false;
    for (int column = 0; column < staff.GetMeasureCount() && !anyVisible; ++column)
        anyVisible = staff.GetMeasure(column) != nullptr && staff.GetMeasure(column)->IsVisible();
    if (anyVisible)
        staff.ShowAllMeasures(recorder);
    progress.PopRange();
    return &staff;
}

} // namespace ov
