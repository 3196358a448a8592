// The transposition engine: TTransposeJob::Execute walks the job's measures,
// moves and respells what they hold, then writes the new key signatures or
// clefs and repairs the ties; RunTransposeJob runs it as a progress task.

#include "Score/Pagging/Transpose/TransposeJob.h"

#include "Mac/MacMFC/Collections/ResString.h"
#include "Score/Chunks/ClefChunk.h"
#include "Score/Chunks/Durations/RestChunk.h"
#include "Score/Chunks/Durations/StemChunk.h"
#include "Score/Chunks/Durations/TabulatureStemChunk.h"
#include "Score/Chunks/Events/VerticalEventChunk.h"
#include "Score/Chunks/KeySignatureChunk.h"
#include "Score/Chunks/Marks/GuitarChordChunk.h"
#include "Score/Chunks/Notes/NoteChunk.h"
#include "Score/Chunks/Notes/TabulatureNoteChunk.h"
#include "Score/Measures/Measure.h"
#include "Score/Operations/OperationRecorder.h"
#include "Score/Pagging/ScoreContext.h"
#include "Score/Pagging/Transpose/ChordTransposer.h"
#include "Score/Pagging/Transpose/TransposeState.h"
#include "Score/Parts/Part.h"
#include "Score/Progress.h"
#include "Score/Score.h"
#include "Score/ScoreDocument.h"
#include "Score/Spans/Arcs/TieChunkData.h"
#include "Score/Spans/Beams/BeamChunkData.h"
#include "Score/Staves/Staff.h"
#include "Score/Systems/SystemManager.h"

#include <set>
#include <vector>

namespace ov {

namespace {

// The low sixteen bits of a position hold the staff step plus 0x8000, so steps below the bottom
// line fit too: 0x8004 is step 4, 0x7FFE is step -2. The bits above carry other data that a move
// must keep.
constexpr int kStepMask = 0xFFFF;
constexpr int kStepZero = 0x8000;
// The middle line of a five-line staff: stems of heads above it point down.
constexpr int kMiddleLine = 0x8004;
constexpr int kTransposeMessage = 44184;

int StepOf(int position)
{
    return (position & kStepMask) - kStepZero;
}

int WithStep(int position, int step)
{
    return (position & ~kStepMask) | ((kStepZero + step) & kStepMask);
}

int KeyInForce(const CMeasure& measure)
{
    const CKeySignatureChunk* key = measure.GetKeySignature();
    return key != nullptr ? key->GetMidiKey() : 0;
}

int ClefInForce(const CMeasure& measure)
{
    const CClefChunk* clef = measure.GetStartClef();
    return clef != nullptr ? clef->GetClefKind() : CClefChunk::kTreble;
}

// Number of voice slots any vertical event of the measure fills.
int CountVoices(const CMeasure& measure)
{
    // A slot counts once however many events fill it. Stems turn only where the result is exactly
    // 1, so a measure without events, which gives 0, does not qualify.
    bool used[CVerticalEventChunk::kVoiceCount] = {};
    for (CScoreObject* object : measure.GetChunks()) {
        if (const CVerticalEventChunk* event = AsVerticalEvent(object)) {
            for (int slot = 0; slot < CVerticalEventChunk::kVoiceCount; ++slot)
                used[slot] = used[slot] || event->GetVoiceChunk(slot) != nullptr;
        }
    }
    int count = 0;
    for (bool slot : used)
        count += slot ? 1 : 0;
    return count;
}

// The state of one run. m_source reads the old pitches and m_target spells the new ones; the
// interval sits in m_target alone. Ties and the failure mark are not cleared, so each job needs a
// fresh object.
class CTransposeRun {
public:
    // Dereferences the job's recorder: null has to be ruled out first, as Execute does.
    explicit CTransposeRun(TTransposeJob& job) : m_job(job), m_recorder(*job.recorder) {}

    int Run(IProgress& progress);

private:
    void TransposeMeasure(CMeasure& measure);
    void TransposeChord(CGuitarChordChunk& chord);
    void TransposeStem(CStemChunk& stem, bool oneVoice);
    void TransposeRest(CRestChunk& rest);
    void TransposeTablature(CTabulatureStemChunk& stem);
    void SideTies(CNoteChunk& note);
    void TurnStem(CStemChunk& stem);
    void WriteKeys(IProgress& progress);
    void WriteClefs(IProgress& progress);
    void RepairTies();
    void RelinkStaves();
    CScore* FindScore() const;
    void Recompute() { m_target.ComputeInterval(m_source, m_direction, m_value); }

    TTransposeJob& m_job;
    COperationRecorder& m_recorder;
    TTransposeState m_source;
    TTransposeState m_target;
    int m_value = 0;
    int m_direction = 0;
    int m_newClef = CClefChunk::kTreble;
    // Ties in the order they were met; m_knownTies only bars duplicates. A tie between two notes
    // of the job is met at both ends, and since RepairTies may delete it, it must be listed once.
    std::vector<CTieChunkData*> m_ties;
    std::set<CTieChunkData*> m_knownTies;
};

CScore* CTransposeRun::FindScore() const
{
    if (m_job.context != nullptr && m_job.context->GetScore() != nullptr)
        return m_job.context->GetScore();
    for (CMeasure* measure : m_job.measures) {
        if (measure != nullptr && measure->GetScore() != nullptr)
            return measure->GetScore();
    }
    return nullptr;
}

int CTransposeRun::Run(IProgress& progress)
{
    progress.PushRange(3);
    m_value = m_job.value;
    m_direction = m_job.secondValue;
    const bool clefChange = m_job.changeType == TTransposeJob::kChangeClef;
    // For a clef change the job's two numbers mean something else: value is the new clef kind and
    // secondValue a count of octaves. The direction is cleared so that secondValue is not taken
    // for one.
    if (clefChange) {
        m_newClef = m_job.value;
        m_value = m_job.secondValue;
        m_direction = TTransposeState::kDirectionNone;
    }
    // Every note moves before a key or clef is written, because TransposeMeasure reads the old
    // ones from the measures. Ties wait until then too: their notes may lie in different measures.
    for (CMeasure* measure : m_job.measures) {
        if (measure != nullptr)
            TransposeMeasure(*measure);
    }
    progress.Step(1);

    if (m_job.changeType == TTransposeJob::kChangeKey)
        WriteKeys(progress);
    else if (clefChange)
        WriteClefs(progress);
    progress.Step(1);
    RepairTies();
    RelinkStaves();
    // A pitch that could not be spelled marks the job without stopping it; Run still answers 1.
    if (m_target.failure != 0)
        m_job.failed = true;
    progress.Step(1);
    progress.PopRange();
    return 1;
}

void CTransposeRun::TransposeMeasure(CMeasure& measure)
{
    const bool clefChange = m_job.changeType == TTransposeJob::kChangeClef;
    // Clefs, change type and keys must be set before Recompute, which folds the target key that
    // the lines after it use. This is done per measure because keys may differ: a value of 3 takes
    // key 1 to 4, but key 6 to 9, folded to -3.
    m_source.clef = ClefInForce(measure);
    m_target.clef = clefChange ? m_newClef : m_source.clef;
    const int key = KeyInForce(measure);
    m_source.changeType = m_target.changeType = m_job.changeType;
    m_source.fromKey = m_source.toKey = key;
    m_target.fromKey = key;
    m_target.toKey = m_job.changeType == TTransposeJob::kChangeKey ? key + m_value : key;
    Recompute();
    m_source.ResetAccidentals(key);
    m_target.ResetAccidentals(m_target.toKey);
    m_target.spellingKey = m_target.toKey;
    const bool oneVoice = CountVoices(measure) == 1;

    // The walk changes positions, which may reorder the list.
    const CScoreObjectList chunks = measure.GetChunks();
    for (CScoreObject* object : chunks) {
        if (const CClefChunk* clef = AsClef(object)) {
            // Steps after this clef read differently, so the step shift is computed again. The
            // accidental tables stay valid, since a diatonic index names the same pitch under any
            // clef.
            m_source.clef = clef->GetClefKind();
            if (!clefChange)
                m_target.clef = m_source.clef;
            Recompute();
        } else if (auto* chord = dynamic_cast<CGuitarChordChunk*>(object)) {
            TransposeChord(*chord);
        } else if (CVerticalEventChunk* event = AsVerticalEvent(object)) {
            // Slot order matters: each notehead updates the accidental tables that later ones are
            // read and spelled with.
            for (int slot = 0; slot < CVerticalEventChunk::kVoiceCount; ++slot) {
                CChunk* voice = event->GetVoiceChunk(slot);
                if (CStemChunk* stem = AsStem(voice)) {
                    if (m_job.voiceFilter == -1 || m_job.voiceFilter == stem->GetVoice())
                        TransposeStem(*stem, oneVoice);
                } else if (auto* rest = dynamic_cast<CRestChunk*>(voice)) {
                    TransposeRest(*rest);
                } else if (auto* tablature = dynamic_cast<CTabulatureStemChunk*>(voice)) {
                    if (m_job.voiceFilter == -1 || m_job.voiceFilter == tablature->GetVoice())
                        TransposeTablature(*tablature);
                }
            }
        }
    }
}

// Renaming the symbol and placing it on the staff are separate steps. A shift of whole octaves,
// such as -12, leaves the names alone, while the placing still follows it.
void CTransposeRun::TransposeChord(CGuitarChordChunk& chord)
{
    CScore* score = FindScore();
    IScoreDocument* document = score != nullptr ? score->GetDocument() : nullptr;
    chord.SetSettingsOwner(document != nullptr ? document->GetPropertiesOwner() : nullptr);
    // Roots follow every change of key or pitch: a symbol left in the old
    // key would name other chords than the notes play.
    if (m_job.changeType != TTransposeJob::kChangeClef && m_target.semitoneShift % 12 != 0)
        TChordTransposer::Apply(chord, m_recorder, m_target.semitoneShift, m_target.spellingKey);
    // A chord symbol shows no accidental: its placing must not change how
    // later notes of the measure are spelled.
    TTransposeState source = m_source;
    // A spelling failure is dropped with this copy, so placing a symbol cannot mark the job
    // failed.
    TTransposeState target = m_target;
    const int pitch = chord.GetPitch();
    const int position = pitch >> 8;
    const TTransposeState::SPitch moved = target.TransposePitch({ StepOf(position), 0 }, source, m_job.strategy);
    const int newPitch = (WithStep(position, moved.step) << 8) | (pitch & 0xFF);
    if (newPitch != pitch)
        chord.SetPitch(m_recorder, newPitch);
}

void CTransposeRun::TransposeStem(CStemChunk& stem, bool oneVoice)
{
    // A head that moves is sorted again within its chord: take the heads
    // in their order before any moves.
    std::vector<CNoteChunk*> notes;
    for (int index = 0; index < stem.GetNoteCount(); ++index) {
        if (CNoteChunk* note = stem.GetNoteHead(index))
            notes.push_back(note);
    }
    for (CNoteChunk* note : notes) {
        for (int which = 0; which < 2; ++which) {
            auto* tie = dynamic_cast<CTieChunkData*>(note->GetTie(which));
            if (tie != nullptr && m_knownTies.insert(tie).second)
                m_ties.push_back(tie);
        }
        const int position = note->GetPosition();
        // Raising by 3 semitones in key 0 under a clef of base 0, a head at 0x8001 is step 1 and
        // sounds 65, so the target is 68. A step shift of 2 leads to step 3, naturally 69: the
        // head goes to 0x8003 with a flat.
        const TTransposeState::SPitch moved =
            m_target.TransposePitch({ StepOf(position), note->GetAccidental() }, m_source, m_job.strategy);
        const int newPosition = WithStep(position, moved.step);
        if (newPosition != position)
            note->SetPosition(m_recorder, newPosition, true);
        // A code of 0 removes a written accidental that the new key or an earlier note already
        // supplies.
        if (moved.code != note->GetAccidental())
            note->SetOwnAccidental(m_recorder, moved.code);
        SideTies(*note);
    }
    // With several voices the stem directions tell them apart, so they stay. Slur sides come last
    // because they follow the moved heads and the turned stem.
    if (m_job.adjustStems && oneVoice)
        TurnStem(stem);
    stem.UpdateSlurSides(m_recorder);
}

void CTransposeRun::SideTies(CNoteChunk& note)
{
    // The side comes from the head just moved: 0x8004 gives 1, 0x8005 gives 0. It is written to
    // every incoming tie back along the chain, so tied notes agree and the last one handled
    // decides; visited ends the walk if the ties form a loop.
    const int below = (note.GetPosition() & kStepMask) <= kMiddleLine ? 1 : 0;
    std::set<const CNoteChunk*> visited;
    for (CNoteChunk* head = &note; head != nullptr && visited.insert(head).second;) {
        auto* tie = dynamic_cast<CTieChunkData*>(head->GetTieIn());
        if (tie == nullptr)
            break;
        if (tie->GetProperty(CTieChunkData::kPropertyBelow) != below)
            tie->SetProperty(m_recorder, CTieChunkData::kPropertyBelow, below);
        head = tie->GetStartNote();
    }
}

void CTransposeRun::TurnStem(CStemChunk& stem)
{
    CBeamChunkData* beam = stem.GetBeam();
    if (beam == nullptr) {
        // A positive length points up and a negative one down, so negating it turns the stem.
        // Heads centred on the middle line get an upward stem, and a length of 0 is left alone.
        const int middle = stem.GetMiddlePosition() & kStepMask;
        const int length = stem.GetStoredStemLength();
        if ((middle > kMiddleLine && length > 0) || (middle <= kMiddleLine && length < 0))
            stem.SetStemLength(m_recorder, -length);
        return;
    }
    // A beam turns as a whole, by the mean position weighted by heads. Three heads at step 2 and
    // one at step 8 sum to 14, below 4 x 4 = 16, so the stems go up, although the plain mean of 5
    // lies above the line.
    long long weighted = 0;
    long long heads = 0;
    for (CDurationChunk* member : beam->GetStems()) {
        const CStemChunk* beamed = AsStem(member);
        if (beamed == nullptr || beamed->GetNoteCount() == 0)
            continue;
        weighted += static_cast<long long>(beamed->GetMiddlePosition() & kStepMask) * beamed->GetNoteCount();
        heads += beamed->GetNoteCount();
    }
    // Each beamed stem of the job leads here, at first while later members are still unmoved. The
    // last call sees them all in place and can flip the beam back.
    const CStemChunk* first = AsStem(beam->GetFirstStem());
    if (heads == 0 || first == nullptr)
        return;
    const bool above = weighted > static_cast<long long>(kMiddleLine) * heads;
    if (above != first->IsStemDown())
        beam->Flip(m_recorder);
}

void CTransposeRun::TransposeRest(CRestChunk& rest)
{
    if (!m_job.moveRests)
        return;
    // A rest shows no accidental: its placing must not change the spelling
    // of the notes after it.
    TTransposeState source = m_source;
    TTransposeState target = m_target;
    // The rest is treated as a note without accidental on its step and lands where that note
    // would.
    const int position = rest.GetStaffPosition();
    const TTransposeState::SPitch moved = target.TransposePitch({ StepOf(position), 0 }, source, m_job.strategy);
    const int newPosition = WithStep(position, moved.step);
    if (newPosition != position)
        rest.SetStaffPositionRecorded(m_recorder, newPosition);
}

// Tablature holds a sounding pitch, not a spelling, so the semitone shift is simply added and the
// accidental tables are neither read nor changed.
void CTransposeRun::TransposeTablature(CTabulatureStemChunk& stem)
{
    if (m_target.semitoneShift == 0)
        return;
    std::vector<CTabulatureNoteChunk*> notes;
    for (int index = 0; index < stem.GetNoteCount(); ++index) {
        if (CTabulatureNoteChunk* note = stem.GetNote(index))
            notes.push_back(note);
    }
    for (CTabulatureNoteChunk* note : notes)
        note->SetPitch(note->GetMidiPitch() + m_target.semitoneShift, m_recorder);
}

void CTransposeRun::WriteKeys(IProgress& progress)
{
    // Each key written relinks its staff's signatures; the measures' pitch
    // contexts are recomputed once for the lot.
    std::set<CStaff*> staves;
    for (CMeasure* measure : m_job.measures) {
        // The insertion succeeds once per staff, so a staff with many measures in the job is
        // suspended once and resumed once.
        if (measure != nullptr && measure->GetStaff() != nullptr && staves.insert(measure->GetStaff()).second)
            measure->GetStaff()->SuspendPitchContexts();
    }
    progress.PushRange(static_cast<int>(m_job.measures.size()));
    // Runs backwards so that each old key is read before measures earlier in the list get their
    // new one. Otherwise a key taken over from an earlier measure would be shifted twice.
    for (auto it = m_job.measures.rbegin(); it != m_job.measures.rend(); ++it) {
        CMeasure* measure = *it;
        if (measure != nullptr) {
            // Folded the same way as the target key in ComputeInterval, or the notes would be
            // spelled for a different key than the one written. Key 5 with a value of 3 gives 8,
            // which becomes -4: four flats.
            const int key = TTransposeState::FoldKey(KeyInForce(*measure) + m_value);
            const int kind = key < 0 ? CKeySignatureChunk::kFlats : key > 0 ? CKeySignatureChunk::kSharps : 0;
            // Key 0 is written only where a signature exists that it has to replace.
            if (key != 0 || measure->GetKeySignature() != nullptr)
                measure->SetKeySignature(m_recorder, key < 0 ? -key : key, kind, true);
        }
        progress.Step(1);
    }
    for (CStaff* staff : staves)
        staff->ResumePitchContexts();
    progress.PopRange();
}

void CTransposeRun::WriteClefs(IProgress& progress)
{
    progress.PushRange(static_cast<int>(m_job.measures.size()));
    for (CMeasure* measure : m_job.measures) {
        if (measure != nullptr)
            measure->SetClefRange(m_recorder, m_newClef, -1, -1);
        // Null entries take a step as well, so the steps add up to the range pushed.
        progress.Step(1);
    }
    progress.PopRange();
}

void CTransposeRun::RepairTies()
{
    for (CTieChunkData* tie : m_ties) {
        CNoteChunk* first = tie->GetStartNote();
        CNoteChunk* second = tie->GetEndNote();
        if (first != nullptr && second != nullptr && first->GetPosition() == second->GetPosition())
            continue;
        if (first != nullptr && second != nullptr && first->GetStem() != nullptr && second->GetStem() != nullptr) {
            // The second note takes the first one's place but keeps its own selector bits. If only
            // those differed, the result equals its present position and nothing is recorded.
            const int position = (second->GetPosition() & CNoteChunk::kSelectorMask)
                                 | (first->GetPosition() & ~CNoteChunk::kSelectorMask);
            if (position != second->GetPosition())
                second->SetPosition(m_recorder, position, true);
            // A tie carries the alteration across the barline, so the second note needs no
            // accidental of its own.
            if (first->GetMeasure() != second->GetMeasure() && second->GetAccidental() != 0)
                second->SetOwnAccidental(m_recorder, 0);
            continue;
        }
        tie->Delete(m_recorder, 0);
    }
}

// Covers all staves of the score, not only those in the job, and has to follow the writing of keys
// and clefs.
void CTransposeRun::RelinkStaves()
{
    CScore* score = FindScore();
    if (score == nullptr)
        return;
    for (int part = 0; part < score->GetPartCount(); ++part) {
        CSystemManager* grid = score->GetPart(part) != nullptr ? score->GetPart(part)->GetSystemManager() : nullptr;
        if (grid == nullptr)
            continue;
        for (int index = 0; index < grid->GetStaffCount(); ++index) {
            if (CStaff* staff = grid->GetStaff(index)) {
                staff->RelinkKeySignatures();
                staff->RelinkClefs();
            }
        }
    }
}

} // namespace

int TTransposeJob::Execute(TTransposeJob& job, IProgress& progress)
{
    // A refused job changes nothing and answers 0, but still pushes and pops a range so that the
    // two stay balanced.
    if (!job.ready || job.recorder == nullptr) {
        progress.PushRange(3);
        progress.PopRange();
        return 0;
    }
    return CTransposeRun(job).Run(progress);
}

int RunTransposeJob(TTransposeJob& job)
{
    CScore* score = job.context != nullptr ? job.context->GetScore() : nullptr;
    if (score == nullptr && !job.measures.empty() && job.measures.front() != nullptr)
        score = job.measures.front()->GetScore();
    IScoreDocument* document = score != nullptr ? score->GetDocument() : nullptr;
    if (document == nullptr || !job.ready)
        return 0;
    // The task writes to this local by reference, so it must finish before the function returns.
    // The value stays 0 if the task never runs; unspelled pitches show only in job.failed.
    int result = 0;
    document->RunProgressTask(LoadResString(kTransposeMessage), [&job, &result](IProgress& progress) {
        result = TTransposeJob::Execute(job, progress);
        return result != 0;
    });
    return result;
}

} // namespace ov
