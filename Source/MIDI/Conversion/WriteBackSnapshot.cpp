// CWriteBackSnapshot: the private copies of the staves being written back
// and the links of the MIDI notes to the copied heads.

#include "MIDI/Conversion/WriteBackSnapshot.h"

#include "MIDI/Events/MidiNote.h"
#include "MIDI/Model/MidiMeasure.h"
#include "MIDI/Model/MidiSystem.h"
#include "Score/Chunks/Durations/StemChunk.h"
#include "Score/Chunks/Events/VerticalEventChunk.h"
#include "Score/Chunks/Notes/NoteBaseChunk.h"
#include "Score/Measures/Measure.h"
#include "Score/Operations/Clipboard/ScoreClipboard.h"
#include "Score/Operations/OperationRecorder.h"
#include "Score/Parts/Part.h"
#include "Score/Staves/Staff.h"
#include "Score/Systems/System.h"
#include "Score/Systems/SystemManager.h"

#include <algorithm>

namespace ov {

namespace {

// Take passes this array with a count of 4, so the two must change together.
constexpr int kSnapshotVoices[] = { 0, 1, 2, 3 };
// The voices' chunks (bit 0) and the span markers (bit 1).
constexpr int kSnapshotSelector = 3;

// Without a system the column is -1, and Take then gives the pair no snapshot.
int ColumnOf(const CMeasure& measure)
{
    return measure.GetSystem() != nullptr ? measure.GetSystem()->GetIndex() : -1;
}

// Clears the marks that choose what a staff copy takes. Columns without a measure are skipped.
void UnmarkStaff(const CStaff& staff)
{
    for (int column = 0; column < staff.GetMeasureCount(); ++column) {
        if (CMeasure* measure = staff.GetMeasure(column))
            measure->SetIncluded(false);
    }
}

// The snapshot head a note stood for: the head of its pitch in the stem of
// its voice at its time.
CNoteBaseChunk* SnapshotHeadOf(const CMidiNote& note, int voice, const CMeasure& snapshot)
{
    const CMidiSystem* system = note.GetMeasure() != nullptr ? note.GetMeasure()->GetSystem() : nullptr;
    // Without a system the length is 0, and the check below returns before anything is divided by
    // it.
    const LONG length = system != nullptr ? system->GetLength() : 0;
    if (length < 1 || voice < 0 || voice >= CVerticalEventChunk::kVoiceCount)
        return nullptr;
    // The place is looked up as a fraction of the measure: time 480 in a length of 1920 gives
    // 0.25.
    const double fraction = static_cast<double>(note.GetSecondTime()) / static_cast<double>(length);
    const CVerticalEventChunk* event = snapshot.FindVerticalEventAtFraction(fraction, false);
    const auto* stem = event != nullptr ? dynamic_cast<const CStemChunk*>(event->GetVoiceChunk(voice)) : nullptr;
    return stem != nullptr ? dynamic_cast<CNoteBaseChunk*>(stem->FindNoteByPitch(note.GetPitch())) : nullptr;
}

} // namespace

// Constructor and destructor are defined here because the header only declares CScoreClipboard,
// and unique_ptr needs the full type to delete it.
CWriteBackSnapshot::CWriteBackSnapshot() = default;

CWriteBackSnapshot::~CWriteBackSnapshot() = default;

void CWriteBackSnapshot::Take(std::vector<SWriteBackPair>& pairs)
{
    // Each staff is listed once, so pairs on the same staff share one copy.
    std::vector<CStaff*> staves;
    for (const SWriteBackPair& pair : pairs) {
        CStaff* staff = pair.score->GetStaff();
        if (staff != nullptr && std::find(staves.begin(), staves.end(), staff) == staves.end())
            staves.push_back(staff);
    }
    // The snapshot's own changes apply directly and are never undone.
    COperationRecorder direct(nullptr, nullptr, nullptr);
    for (CStaff* staff : staves) {
        const CPart* part = staff->GetPart();
        if (part == nullptr)
            continue;
        // Marks left from earlier would bring other measures into the copy. They are cleared again
        // after copying, so that the score does not keep them.
        UnmarkStaff(*staff);
        for (const SWriteBackPair& pair : pairs) {
            if (pair.score->GetStaff() == staff)
                pair.score->IncludeVoices(kSnapshotVoices, 4, true, kSnapshotSelector);
        }
        auto copy = std::make_unique<CScoreClipboard>();
        const bool copied = copy->CopyStaff(*part, false, staff->GetIndex());
        UnmarkStaff(*staff);
        const CSystemManager* grid = copied && copy->GetPart() != nullptr ? copy->GetPart()->GetSystemManager() : nullptr;
        const CStaff* copiedStaff = grid != nullptr && grid->GetStaffCount() > 0 ? grid->GetStaff(0) : nullptr;
        // The pairs of a staff that could not be copied keep the snapshot they came with, null by
        // default, and LinkNotesToSnapshot then does nothing for them.
        if (copiedStaff == nullptr)
            continue;
        for (SWriteBackPair& pair : pairs) {
            if (pair.score->GetStaff() != staff)
                continue;
            const int column = ColumnOf(*pair.score);
            pair.snapshot = column >= 0 ? copiedStaff->GetMeasure(column) : nullptr;
            const CMidiSystem* system = pair.midi->GetSystem();
            if (pair.snapshot != nullptr && pair.snapshot->GetSystem() != nullptr && system != nullptr) {
                // The time signature goes in before UpdateTiming, so that the timing follows the
                // MIDI system's measure and the fractions used for finding heads fit.
                pair.snapshot->GetSystem()->SetTimeSignature(direct, system->GetNumerator(), system->GetDenominator());
                pair.snapshot->UpdateTiming();
            }
        }
        // The pairs hold plain pointers into this copy. Moving the unique_ptr leaves the score
        // where it is, so they stay valid until Release.
        m_copies.push_back(std::move(copy));
    }
}

void CWriteBackSnapshot::LinkNotesToSnapshot(const SWriteBackPair& pair, const std::vector<CMidiNote*>& notes) const
{
    if (pair.snapshot == nullptr)
        return;
    for (CMidiNote* note : notes) {
        // A note without a matching head is left unchanged.
        if (CNoteBaseChunk* head = SnapshotHeadOf(*note, note->GetVoice(), *pair.snapshot))
            note->LinkToChunk(head);
    }
}

// Frees the copied scores. The snapshot pointers in the pairs must not be used after this.
void CWriteBackSnapshot::Release()
{
    m_copies.clear();
}

} // namespace ov
