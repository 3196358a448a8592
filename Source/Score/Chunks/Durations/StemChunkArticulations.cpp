// CStemChunk: the articulation record, its recorded changes and deletion,
// the MIDI articulation groups, the two-stem tremolo partner and the palette
// answers that depend on the marks.

#include "Score/Chunks/Durations/StemChunk.h"

#include "Score/Chunks/Durations/DurationCode.h"
#include "Score/Chunks/Events/VerticalEventChunk.h"
#include "Score/Format/ScoreKind.h"
#include "Score/Measures/Measure.h"
#include "Score/MidiModel.h"
#include "Score/ModelOperations/Chunks/DurationChunkOperations.h"
#include "Score/Operations/OperationRecorder.h"
#include "Score/PageLayout/Pages/ChunkBox.h"
#include "Score/Score.h"

#include <memory>

namespace ov {

namespace {

// Keeps a stem's articulation record and answers the tool palette from it. An edit works on a copy
// of the record, hands it to SetArticulations, and ApplyArticulations then stores it and rebuilds
// the MIDI groups, which are wholly derived from it. For the marks tied to a side, a negative byte
// stands above the chord and a positive one below. The fermata follows the same sign rule but
// lives outside the record, so code that clears or names marks has to treat it separately.
constexpr UINT kArticChangeStep = 44041;
constexpr UINT kArticDeleteStep = 44042;
constexpr int kArticHitTestMode = 0x1;
constexpr DWORD kArticInsertTools = 0x10;
constexpr DWORD kArticDeleteTools = 0x40;
constexpr DWORD kArticSelectTools = 0x100 | 0x400;
constexpr DWORD kArticHiddenSymbolsTools = 0x10000;
constexpr UINT kArticFermataCommand = 16439;
constexpr UINT kArticSforzatoCommand = 16516;
constexpr UINT kArticSforzandoCommand = 16517;
constexpr UINT kArticDownBowCommand = 16549;
constexpr UINT kArticUpBowCommand = 16550;
constexpr UINT kArticFirstTremoloCommand = 16443;
constexpr UINT kArticLastTremoloCommand = 16446;
constexpr UINT kArticMultipleTieCommand = 16415;
constexpr UINT kArticDotCommand = 16432;
constexpr UINT kArticDoubleDotCommand = 16433;
constexpr UINT kArticFirstTwoStemTremolo = 16564;
constexpr UINT kArticLastTwoStemTremolo = 16567;
// Beamed eighths and shorter make no two-stem tremolo.
constexpr int kArticFirstFlaggedCode = kDurationEighth;

// A mark byte with its palette command, in the order the marks boxes name
// them.
struct SArticMark {
    // Index into the articulation record, not a value; the sign found there gives the side.
    std::size_t byte;
    UINT command;
};
// The order matters when a box holds several marks: GetCommandId answers the first one on its
// side, so a staccato and an accent both above give 16434.
constexpr SArticMark kArticMarks[] = {
    { CArticulationSet::kStaccato, 16434 },      { CArticulationSet::kTenuto, 16435 },
    { CArticulationSet::kAccent, 16437 },        { CArticulationSet::kSoftAccent, 16438 },
    { CArticulationSet::kMordent, 16441 },       { CArticulationSet::kInvertedMordent, 16442 },
    { CArticulationSet::kTurn, 16548 },
};

// A null box counts as no marks box, so Delete and GetCommandId then act on the whole stem.
bool ArticIsBox(const CChunkBox* box, int flag)
{
    return box != nullptr && (box->GetFlags() & flag) != 0;
}

bool ArticInRange(UINT command, UINT first, UINT last)
{
    return command >= first && command <= last;
}

// The MIDI model of a measure that has its MIDI measure, else none.
IMidiModel* ArticMidiModel(const CMeasure* measure)
{
    if (measure == nullptr || measure->GetMidiObject() == nullptr)
        return nullptr;
    const CScore* score = measure->GetScore();
    return score != nullptr ? score->GetMidi() : nullptr;
}

// The group kinds the record asks for, in the order they are attached.
struct SArticGroup {
    IMidiModel::EArticulationGroup group;
    // Read together with the group: the accent flavour for kMidiAccent, otherwise 0 or 1 to tell
    // staccato from tenuto and mordent from inverted mordent.
    int variant;
};

// Tests for nonzero bytes, so the side of a mark makes no difference to playback. One record can
// ask for several groups: an accent with a staccato gives two entries, the accent first.
std::vector<SArticGroup> ArticGroupsOf(const CArticulationSet& record)
{
    std::vector<SArticGroup> groups;
    const auto add = [&](bool wanted, IMidiModel::EArticulationGroup group, int variant) {
        if (wanted)
            groups.push_back({ group, variant });
    };
    add(record[CArticulationSet::kAccent] != 0, IMidiModel::kMidiAccent, CArticulationSet::kAccentNormal);
    add(record[CArticulationSet::kSoftAccent] != 0, IMidiModel::kMidiAccent, CArticulationSet::kAccentSoft);
    // The sforzato byte is a kind, not a side: 1 is sforzato and 2 or more sforzando, so at most
    // one of these two lines adds a group.
    add(record[CArticulationSet::kSforzato] == 1, IMidiModel::kMidiAccent, CArticulationSet::kAccentSforzato);
    add(record[CArticulationSet::kSforzato] >= 2, IMidiModel::kMidiAccent, CArticulationSet::kAccentSforzando);
    add(record[CArticulationSet::kStaccato] != 0, IMidiModel::kMidiStaccatoTenuto, 0);
    add(record[CArticulationSet::kTenuto] != 0, IMidiModel::kMidiStaccatoTenuto, 1);
    add(record[CArticulationSet::kMordent] != 0, IMidiModel::kMidiMordent, 0);
    add(record[CArticulationSet::kInvertedMordent] != 0, IMidiModel::kMidiMordent, 1);
    add(record[CArticulationSet::kTremolo] != 0, IMidiModel::kMidiTremolo, 0);
    add(record[CArticulationSet::kTurn] != 0, IMidiModel::kMidiTurn, 0);
    return groups;
}

} // namespace

// Applies without recording. The groups must be rebuilt in the same call, or playback would keep
// following the previous record.
void CStemChunk::ApplyArticulations(const ArticulationRecord& record)
{
    m_articulations = record;
    RebuildArticulationGroups();
}

bool CStemChunk::HasMarksAbove() const
{
    return m_articulations.HasMarksAbove();
}

bool CStemChunk::HasMarksBelow() const
{
    return m_articulations.HasMarksBelow();
}

void CStemChunk::SetArticulation(COperationRecorder& recorder, int kind, bool above)
{
    ArticulationRecord record = m_articulations;
    // Leaving before Begin keeps an unchanged record from opening an undo step.
    if (!record.Set(kind, above))
        return;
    recorder.Begin(kArticChangeStep);
    SetArticulations(recorder, record);
    recorder.End();
}

void CStemChunk::SetArticulations(COperationRecorder& recorder, const ArticulationRecord& record)
{
    RecordOrApply(
        &recorder, [&] { return std::make_unique<COpStemArticulationChg>(*this, record); },
        [&] { ApplyArticulations(record); });
}

int CStemChunk::GetMarksX(int lineSpacing) const
{
    // Multiplies before dividing to keep precision in integers: a spacing of 10 gives 90 / 16 = 5.
    // The marks move from the stem toward the heads, right for a stem down and left for a stem up.
    const int offset = lineSpacing * 9 / 16;
    return GetX(lineSpacing) + (IsStemDown() ? offset : -offset);
}

int CStemChunk::GetMarksUpperLimit() const
{
    // Three steps clear of the highest head. A stem up adds its positive length, so the marks also
    // clear the stem end; a stem down does not reach this side.
    const int limit = (m_highestPosition + 3) * kStepUnit;
    return IsStemDown() ? limit : limit + GetEffectiveLength();
}

int CStemChunk::GetMarksLowerLimit() const
{
    const int limit = (m_lowestPosition - 3) * kStepUnit;
    // The effective length of a stem down is negative, so adding it lowers the limit to beyond the
    // stem end.
    return IsStemDown() ? limit + GetEffectiveLength() : limit;
}

// Finds the following chord of the voice that could form a two-stem tremolo with this one, or
// null. It only looks forward, so the earlier chord of the pair is the one to ask.
CStemChunk* CStemChunk::GetTremoloCandidate() const
{
    const CMeasure* measure = GetMeasure();
    if (measure == nullptr)
        return nullptr;
    auto* next = dynamic_cast<CStemChunk*>(measure->FindNextInVoice(this, GetVoice()));
    // The cast also lets classes derived from CStemChunk through; the kind test narrows it to
    // plain stems.
    if (next == nullptr || next->GetKind() != MakeKind("stem"))
        return nullptr;
    if (GetGraceKind() != 0 || next->GetGraceKind() != 0 || IsInTwoNoteTremolo() || next->IsInTwoNoteTremolo())
        return nullptr;
    if (GetDurationCode() != next->GetDurationCode() || GetDots() != next->GetDots())
        return nullptr;
    if (GetDurationCode() >= kArticFirstFlaggedCode && (IsBeamed() || next->IsBeamed()))
        return nullptr;
    return next;
}

// With a marks box only the marks on that side go and the stem stays; any other box, or none,
// deletes the whole stem.
bool CStemChunk::Delete(COperationRecorder& recorder, const CChunkBox* box)
{
    const bool above = ArticIsBox(box, CChunkBox::kMarksAbove);
    if (!above && !ArticIsBox(box, CChunkBox::kMarksBelow))
        return Delete(recorder);
    recorder.Begin(kArticDeleteStep);
    // Clears the fermata only if it stands on the deleted side: one below survives the deletion of
    // the marks above.
    if (above ? GetFermata() < 0 : GetFermata() > 0)
        SetFermataRecorded(recorder, 0);
    ArticulationRecord record = m_articulations;
    if (above)
        record.ClearMarksAbove();
    else
        record.ClearMarksBelow();
    SetArticulations(recorder, record);
    recorder.End();
    return true;
}

UINT CStemChunk::GetCommandId(const CChunkBox* box) const
{
    const bool above = ArticIsBox(box, CChunkBox::kMarksAbove);
    if (!above && !ArticIsBox(box, CChunkBox::kMarksBelow))
        return GetCommandId();
    for (const SArticMark& mark : kArticMarks) {
        const signed char value = m_articulations[mark.byte];
        if (above ? value < 0 : value > 0)
            return mark.command;
    }
    // Bowing and sforzato are answered for the box above only, so the fermata is the last
    // candidate below.
    if (!above)
        return GetFermata() > 0 ? kArticFermataCommand : 0;
    const signed char bowing = m_articulations[CArticulationSet::kBowing];
    // Bowing uses its negative values as kinds: -1 is down-bow, -2 up-bow.
    if (bowing == -1)
        return kArticDownBowCommand;
    if (bowing == -2)
        return kArticUpBowCommand;
    if (GetFermata() < 0)
        return kArticFermataCommand;
    switch (m_articulations[CArticulationSet::kSforzato]) {
    case 1:
        return kArticSforzatoCommand;
    case 2:
        return kArticSforzandoCommand;
    default:
        return 0;
    }
}

// Tries hit testing, inserting, deleting and selecting in that order. A command that fails the
// insert or delete tests still matches if a select flag is set.
bool CStemChunk::MatchesTool(DWORD toolFlags, UINT command, int mode) const
{
    if ((mode & kArticHitTestMode) != 0)
        return true;
    if ((toolFlags & kArticInsertTools) != 0 && (toolFlags & kArticHiddenSymbolsTools) != 0 && command == 0)
        return true;
    const bool dotCommand = command == kArticDotCommand || command == kArticDoubleDotCommand;
    const bool twoStemTremolo = ArticInRange(command, kArticFirstTwoStemTremolo, kArticLastTwoStemTremolo);
    if ((toolFlags & kArticInsertTools) != 0) {
        // These commands are accepted whatever the stem holds; the ones tested after them depend
        // on its state.
        if (ArticInRange(command, 16400, 16409) || ArticInRange(command, 16434, 16446)
            || ArticInRange(command, 16498, 16507) || ArticInRange(command, 16546, 16550)
            || command == kArticSforzatoCommand || command == kArticSforzandoCommand || command == 16561)
            return true;
        if (command == kArticMultipleTieCommand) {
            for (int index = 0; index < GetNoteCount(); ++index) {
                const CNoteChunk* head = GetNoteHead(index);
                if (head != nullptr && head->CanTie())
                    return true;
            }
        }
        if (dotCommand && GetDots() < kMaxDots)
            return true;
        // A stem already in such a tremolo needs its own test, because GetTremoloCandidate refuses
        // it.
        if (twoStemTremolo && (IsInTwoNoteTremolo() || GetTremoloCandidate() != nullptr))
            return true;
    }
    if ((toolFlags & kArticDeleteTools) != 0) {
        if (command == 0 || ArticInRange(command, 16400, 16408))
            return true;
        if (command == kArticMultipleTieCommand) {
            for (int index = 0; index < GetNoteCount(); ++index) {
                const CNoteChunk* head = GetNoteHead(index);
                if (head != nullptr && head->GetTieOut() != nullptr)
                    return true;
            }
        }
        if (dotCommand && GetDots() > 0)
            return true;
        for (const SArticMark& mark : kArticMarks) {
            if (command == mark.command && m_articulations[mark.byte] != 0)
                return true;
        }
        // Any of the four tremolo commands matches any tremolo on the stem; the stroke kind is not
        // compared. Sforzato and bowing are matched just as loosely below.
        if (ArticInRange(command, kArticFirstTremoloCommand, kArticLastTremoloCommand)
            && m_articulations[CArticulationSet::kTremolo] != 0)
            return true;
        if ((command == kArticSforzatoCommand || command == kArticSforzandoCommand)
            && m_articulations[CArticulationSet::kSforzato] != 0)
            return true;
        if ((command == kArticDownBowCommand || command == kArticUpBowCommand)
            && m_articulations[CArticulationSet::kBowing] != 0)
            return true;
        if (command == kArticFermataCommand && GetFermata() != 0)
            return true;
        if (twoStemTremolo && IsInTwoNoteTremolo())
            return true;
    }
    return (toolFlags & kArticSelectTools) != 0;
}

void CStemChunk::RefreshArticulationGroups()
{
    // Groups can be missing although the record asks for them, for instance when the record was
    // applied while no MIDI model could be reached. They are then built from the record; otherwise
    // the base class refreshes the existing ones.
    if (GetArticulationGroups().empty() && !ArticGroupsOf(m_articulations).empty()) {
        RebuildArticulationGroups();
        return;
    }
    CDurationChunk::RefreshArticulationGroups();
}

void CStemChunk::RebuildArticulationGroups()
{
    // Deletes before looking for the model, so a stem without one ends up with no groups rather
    // than outdated ones.
    DeleteArticulationGroups();
    CMeasure* measure = GetMeasure();
    IMidiModel* midi = ArticMidiModel(measure);
    if (midi == nullptr)
        return;
    for (const SArticGroup& group : ArticGroupsOf(m_articulations)) {
        if (CMidiSyncObject* made = midi->CreateArticulationGroup(*measure, *this, group.group, group.variant))
            AddArticulationGroup(*made);
    }
    // Refreshed once, after all the groups are attached.
    midi->RefreshMeasure(*measure);
}

} // namespace ov
