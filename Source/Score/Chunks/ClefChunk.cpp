/*
 * Implements a clef: the tables behind each clef kind, the conversion between staff steps and
 * pitch steps, and the clef's editing, drawing and storage. Edits go through RecordOrApply or the
 * recorder, which choose between an undoable operation and a direct change. The clef shares links
 * with the measures and events it governs, and these must be released before it moves to another
 * measure or is destroyed. For the page, RegisterBoxes stores the layout flags in a box, and the
 * later hit-area and drawing calls read them back to tell a line start from a clef inside a line.
 */
#include "Score/Chunks/ClefChunk.h"

#include "Mac/MacMFC/Collections/String.h"
#include "Score/Chunks/Events/VeBaseChunk.h"
#include "Score/Format/ENFReader.h"
#include "Score/Format/ENFValues.h"
#include "Score/Format/ScoreKind.h"
#include "Score/Measures/Measure.h"
#include "Score/ModelOperations/Chunks/ClefOperations.h"
#include "Score/Operations/Clipboard/PasteAssociationsMap.h"
#include "Score/Operations/Clipboard/PasteOptions.h"
#include "Score/Operations/OperationRecorder.h"
#include "Score/PageLayout/Drawing/ScoreDrawContext.h"
#include "Score/PageLayout/Pages/ChunkBox.h"
#include "Score/PageLayout/Pages/ChunkHitArea.h"
#include "Score/PageLayout/Pages/RecordPool.h"
#include "Score/ScoreLogging.h"
#include "Score/Systems/System.h"

#include <algorithm>

namespace ov {

namespace {

// Bodies below this version end after the hidden flag, so ReadBody must not look for a string
// count in them.
constexpr WORD kClefFirstVersionWithStringPitches = 585;
constexpr UINT kClefDeleteStep = 44071;
constexpr UINT kClefFirstCommand = 16447;
constexpr UINT kClefLastCommand = 16455;
// This lies outside the range from first to last command, so IsClefCommand answers false for it.
constexpr UINT kClefPercussionCommand = 16553;
// Palette modes and the hit-test bit of MatchesTool.
constexpr DWORD kClefInsertMode = 0x10;
constexpr DWORD kClefDeleteMode = 0x40;
constexpr DWORD kClefSelectMode = 0x100;
// Two bits, one of them the insert bit. MatchesTool therefore compares the whole mask instead of
// testing for any bit.
constexpr DWORD kClefHideToggle = 0x10010;
constexpr int kClefHitTest = 1;
// Layout flags: the item stands at a line start; a clef at position 0
// inside a line is drawn as the measure's start clef.
constexpr UINT kClefLineStart = 1;
constexpr UINT kClefStartClefFlag = 2;
// Middle C's pitch step.
constexpr int kClefMiddleCStep = 35;
constexpr int kClefStepsPerOctave = 7;
// The box spans these steps; the handle sits on the middle line.
constexpr int kClefBoxLowStep = 0x7FFF;
// With the bottom line at 0x8000 and the top line of five at 0x8008, the box reaches one step
// beyond the staff at either end.
constexpr int kClefBoxHighStep = 0x8009;
constexpr int kClefHandleCode = 0x800400;
constexpr int kClefHandleKind = 2;
constexpr int kClefOwnStaff = 0x8000000;
constexpr int kClefStepShift = 8;
constexpr int kClefDefaultLines = 5;

// One row per kind, found at index kind - 1, so the rows must stay in the order of the kind
// constants. A reference of 0 marks kinds without pitch translation.
struct SClefKindRow {
    int reference;
    int glyph;
    int anchor;
    UINT command;
};

// Kinds 1 to 11.
constexpr SClefKindRow kClefKinds[CClefChunk::kKindCount] = {
    { 32766, 1, 0x8002, 16447 }, { 32778, 2, 0x8006, 16448 }, { 32770, 4, 0x8002, 16449 },
    { 32772, 4, 0x8004, 16450 }, { 32774, 4, 0x8006, 16451 }, { 32759, 6, 0x8002, 16452 },
    { 32773, 7, 0x8002, 16453 }, { 32771, 8, 0x8006, 16454 }, { 32785, 9, 0x8006, 16455 },
    { 0, 10, 0x8004, kClefPercussionCommand }, { 0, 11, 0x8006, 16447 },
};

const SClefKindRow& ClefKindRow(int kind)
{
    // An invalid kind falls back to the treble row, so the index never leaves the table.
    return kClefKinds[CClefChunk::IsValidKind(kind) ? kind - 1 : 0];
}

using ClefKeySteps = CClefChunk::KeySteps;

// Entries follow the writing order of the accidentals. The first treble sharp, 0x8008, is the top
// line: 32776 - 32766 + 35 = 45, and 45 modulo 7 is 3, the letter F.
const ClefKeySteps kClefTrebleSharps = { 0x8008, 0x8005, 0x8009, 0x8006, 0x8003, 0x8007, 0x8004 };
const ClefKeySteps kClefTrebleFlats = { 0x8004, 0x8007, 0x8003, 0x8006, 0x8002, 0x8005, 0x8001 };
const ClefKeySteps kClefBassSharps = { 0x8006, 0x8003, 0x8007, 0x8004, 0x8001, 0x8005, 0x8002 };
const ClefKeySteps kClefBassFlats = { 0x8002, 0x8005, 0x8001, 0x8004, 0x8000, 0x8003, 0x7FFF };
const ClefKeySteps kClefMezzoSharps = { 0x8005, 0x8002, 0x8006, 0x8003, 0x8007, 0x8004, 0x8008 };
const ClefKeySteps kClefMezzoFlats = { 0x8008, 0x8004, 0x8007, 0x8003, 0x8006, 0x8002, 0x8005 };
const ClefKeySteps kClefAltoSharps = { 0x8007, 0x8004, 0x8008, 0x8005, 0x8009, 0x8006, 0x8003 };
const ClefKeySteps kClefAltoFlats = { 0x8003, 0x8006, 0x8002, 0x8005, 0x8001, 0x8004, 0x8000 };
const ClefKeySteps kClefTenorSharps = { 0x8002, 0x8006, 0x8003, 0x8007, 0x8004, 0x8008, 0x8005 };
const ClefKeySteps kClefTenorFlats = { 0x8005, 0x8008, 0x8004, 0x8007, 0x8003, 0x8006, 0x8002 };
const ClefKeySteps kClefNoKeySteps = { 0x8000, 0x8000, 0x8000, 0x8000, 0x8000, 0x8000, 0x8000 };

bool IsClefCommand(UINT command)
{
    return command >= kClefFirstCommand && command <= kClefLastCommand;
}

int ClefStepCode(int step)
{
    // The step sits above the low eight bits, with the own-staff bit added: 0x8009 becomes
    // 0x8800900.
    return kClefOwnStaff | (step << kClefStepShift);
}

// Keeps the list free of duplicates and in column order. A measure without a system counts as
// column -1 and stands in front. The binary searches hold only while the cached system indices
// agree with the order of the list.
void ClefAddMeasure(std::vector<CMeasure*>& measures, CMeasure& measure)
{
    const auto column = [](const CMeasure* listed) {
        return listed->GetSystem() != nullptr ? listed->GetSystem()->GetCachedIndex() : -1;
    };
    // The list is in column order: a measure it holds stands among those of
    // its own column, so a clef that governs every measure of a long staff
    // is not searched through for each measure it gains.
    const int own = column(&measure);
    // With columns 0, 1, 1, 3 and a new measure of column 1, the two searches enclose entries 1
    // and 2. Only those are compared, and the measure goes in at index 3.
    const auto first = std::lower_bound(measures.begin(), measures.end(), own,
                                        [&column](const CMeasure* listed, int index) { return column(listed) < index; });
    const auto place = std::upper_bound(first, measures.end(), own,
                                        [&column](int index, const CMeasure* listed) { return index < column(listed); });
    if (std::find(first, place, &measure) != place)
        return;
    measures.insert(place, &measure);
}

// 5/4 of the measure's minimum chunk gap (9/8 of its line spacing), in
// position units of its content width; 0 without a width.
int ClefNeighbourGap(const CMeasure& measure)
{
    const int width = measure.GetContentWidth();
    if (width <= 0)
        return 0;
    // The product is formed in 64 bits because scaling by the measure's length could overflow an
    // int. With a line spacing of 80, a width of 3000 and a measure length of 32768, 90 * 32768 /
    // 3000 gives 983, and the added quarter makes 1228.
    const LONGLONG gap = static_cast<LONGLONG>(measure.GetParam(CMeasure::kLineSpacing)) * 9 / 8
        * CMeasureChunk::kMeasureEnd / width;
    return static_cast<int>(gap + gap / 4);
}

} // namespace

CClefChunk::CClefChunk(DWORD id) : CMeasureChunk(MakeKind("clef"), id) {}

CClefChunk::~CClefChunk()
{
    ReleaseGoverned();
}

int CClefChunk::GetReferenceValue(int kind)
{
    // The validity test is needed although ClefKindRow has its own fallback: without it an unknown
    // kind would get the treble reference instead of 0.
    return IsValidKind(kind) ? ClefKindRow(kind).reference : 0;
}

int CClefChunk::GetGlyphCode(int kind)
{
    return ClefKindRow(kind).glyph;
}

int CClefChunk::GetAnchorStep(int kind)
{
    return ClefKindRow(kind).anchor;
}

UINT CClefChunk::GetCommandIdOfKind(int kind)
{
    return ClefKindRow(kind).command;
}

const CClefChunk::KeySteps& CClefChunk::GetKeySignatureSteps(int kind, bool flats)
{
    // Clefs an octave apart share their steps, since an octave shift changes the pitch but not the
    // note letter on a line.
    switch (kind) {
    case kTreble:
    case kTrebleOctaveUp:
    case kTrebleOctaveDown:
        return flats ? kClefTrebleFlats : kClefTrebleSharps;
    case kBass:
    case kBassOctaveUp:
    case kBassOctaveDown:
        return flats ? kClefBassFlats : kClefBassSharps;
    case kMezzoSoprano:
        return flats ? kClefMezzoFlats : kClefMezzoSharps;
    case kAlto:
        return flats ? kClefAltoFlats : kClefAltoSharps;
    case kTenor:
        return flats ? kClefTenorFlats : kClefTenorSharps;
    default:
        return kClefNoKeySteps;
    }
}

int CClefChunk::GetDefaultTabStringPitch(int lines, int string)
{
    return CScoreDrawContext::GetDefaultTabStringPitch(lines, string);
}

int CClefChunk::GetWidth(int unit, bool reduced)
{
    // Multiplying before dividing keeps the fraction as long as possible: a unit of 10 gives 35,
    // or 17 when reduced.
    return reduced ? unit * 7 / 4 : unit * 7 / 2;
}

void CClefChunk::SetKind(COperationRecorder* recorder, int kind)
{
    // The direct branch stores the kind and nothing more, so the governed measures are not
    // relinked by it.
    RecordOrApply(
        recorder, [&] { return std::make_unique<COpClefChg>(*this, kind); },
        [&] {
            if (IsValidKind(kind))
                m_clefKind = kind;
        });
}

void CClefChunk::SetStringPitchDirect(int string, int pitch)
{
    if (string < 0)
        return;
    // Setting string 3 in an empty array leaves 0, 0, 0 and the pitch. The filler zeros then count
    // as stored values, so GetTabStringPitch returns them instead of the default.
    if (static_cast<std::size_t>(string) >= m_stringPitches.size())
        m_stringPitches.resize(static_cast<std::size_t>(string) + 1, 0);
    m_stringPitches[static_cast<std::size_t>(string)] = pitch;
}

void CClefChunk::SetStringCountDirect(int count)
{
    // A negative count is raised to 0 before the conversion to an unsigned size, which would
    // otherwise turn it into a huge number.
    m_stringPitches.resize(static_cast<std::size_t>(std::max(count, 0)), 0);
}

void CClefChunk::SetTabStringPitch(COperationRecorder* recorder, int string, int pitch)
{
    RecordOrApply(
        recorder, [&] { return std::make_unique<COpClefTabStringPitch>(*this, string, pitch); },
        [&] { SetStringPitchDirect(string, pitch); });
}

int CClefChunk::GetTabStringPitch(int string) const
{
    if (string >= 0 && static_cast<std::size_t>(string) < m_stringPitches.size())
        return m_stringPitches[static_cast<std::size_t>(string)];
    // The measure is consulted only when no pitch is stored, because the default tuning depends on
    // its line count.
    const CMeasure* measure = GetMeasure();
    return GetDefaultTabStringPitch(measure != nullptr ? measure->GetParam(CMeasure::kLineCount) : kClefDefaultLines,
                                    string);
}

int CClefChunk::StaffStepToPitchStep(int step) const
{
    return StaffStepToPitchStepOfKind(m_clefKind, step);
}

int CClefChunk::StaffStepToPitchStepOfKind(int kind, int step)
{
    // The treble clef's bottom line gives 32768 - 32766 + 35 = 37, two steps above middle C, which
    // is E.
    return step - GetReferenceValue(kind) + kClefMiddleCStep;
}

int CClefChunk::PitchStepToStaffStep(int step, int octave) const
{
    return PitchStepToStaffStepOfKind(m_clefKind, step, octave);
}

int CClefChunk::PitchStepToStaffStepOfKind(int kind, int step, int octave)
{
    // The second addition and modulo bring negative steps into 0 to 6: -1 becomes 6, the letter B.
    // Only the letter is used, since the octave comes separately. Middle C under a treble clef
    // (step 35, octave 5) gives 32766, two steps below the bottom line.
    const int letter = ((step % kClefStepsPerOctave) + kClefStepsPerOctave) % kClefStepsPerOctave;
    return GetReferenceValue(kind) + letter + kClefStepsPerOctave * octave - kClefMiddleCStep;
}

void CClefChunk::AddGovernedMeasure(EGovernedList list, CMeasure& measure)
{
    ClefAddMeasure(list == kStartMeasures ? m_startMeasures : m_endMeasures, measure);
}

void CClefChunk::RemoveGovernedMeasure(EGovernedList list, CMeasure& measure)
{
    // A measure stands in the list once (ClefAddMeasure). Relinking a staff
    // drops its measures from the last one back, so the search from the end
    // finds each at once.
    std::vector<CMeasure*>& measures = list == kStartMeasures ? m_startMeasures : m_endMeasures;
    const auto found = std::find(measures.rbegin(), measures.rend(), &measure);
    // Converting a reverse iterator with base() yields the element after it, so it is advanced
    // once first to make erase hit the found measure.
    if (found != measures.rend())
        measures.erase(std::next(found).base());
}

void CClefChunk::AddEvent(CVeBaseChunk& event)
{
    // Registering twice is harmless; a second entry would make ReleaseGoverned notify the same
    // event twice.
    if (std::find(m_events.begin(), m_events.end(), &event) == m_events.end())
        m_events.push_back(&event);
}

void CClefChunk::RemoveEvent(CVeBaseChunk& event)
{
    m_events.erase(std::remove(m_events.begin(), m_events.end(), &event), m_events.end());
}

void CClefChunk::ReleaseGoverned()
{
    // Each call takes the measure out of the list it walks.
    while (!m_startMeasures.empty())
        m_startMeasures.back()->ForgetClef(*this);
    // The loop ends only because ForgetClef removes the measure from this list; a measure listed
    // as both start and end may already be gone from here after the first loop.
    while (!m_endMeasures.empty())
        m_endMeasures.back()->ForgetClef(*this);
    // The list is emptied after the walk, not during it. An event that removed itself from
    // m_events inside ForgetClef would invalidate the iteration.
    for (CVeBaseChunk* event : m_events)
        event->ForgetClef();
    m_events.clear();
}

CClefChunk* CClefChunk::Insert(COperationRecorder& recorder, CMeasure& measure, int position, DWORD id)
{
    RecordOrApply(
        &recorder, [&] { return std::make_unique<COpClefIns>(measure, position, id); },
        [&] { return InsertClef(measure, position, id); });
    // The new clef is looked up by id because the recorded path does not hand it back. The id must
    // therefore be unique in the measure, and null means that no clef was found under it.
    return dynamic_cast<CClefChunk*>(measure.FindChunk(id));
}

CClefChunk* CClefChunk::InsertOfKind(COperationRecorder& recorder, CMeasure& measure, int position, int kind)
{
    CClefChunk* clef = Insert(recorder, measure, position, recorder.NewId());
    // A new clef is already treble, so asking for treble adds no second operation.
    if (clef != nullptr && clef->GetClefKind() != kind) {
        RecordOrApply(
            &recorder, [&] { return std::make_unique<COpClefChg>(*clef, kind); },
            [&] { return ChangeClefKind(*clef, kind); });
    }
    return clef;
}

bool CClefChunk::Delete(COperationRecorder& recorder)
{
    recorder.Begin(kClefDeleteStep);
    bool deleted = false;
    // The attribute changes must precede the deletion: undo runs backwards, so the clef has to
    // exist again before its kind, hidden state and pitches can be restored.
    if (recorder.HasUndoHistory()) {
        SetKind(&recorder, kTreble);
        SetHidden(recorder, false);
        // The loop reads from a copy because SetTabStringPitch may write to the member array while
        // it runs.
        const std::vector<int> pitches = m_stringPitches;
        for (std::size_t string = 0; string < pitches.size(); ++string)
            SetTabStringPitch(&recorder, static_cast<int>(string), pitches[string]);
        deleted = recorder.Perform(std::make_unique<COpClefDel>(*this));
    } else {
        // The clef no longer exists after a successful direct deletion, so only locals and the
        // recorder may be used from here on.
        deleted = DeleteClef(*this);
    }
    recorder.End();
    return deleted;
}

void CClefChunk::Paste(CMeasure& measure, COperationRecorder& recorder, CPasteAssociationsMap& map,
                       const SPasteOptions* options, int offset)
{
    if (options != nullptr && options->wholeColumns == 0 && (options->insert == 0 || options->timeSignatures == 0))
        return;
    CMeasure* target = &measure;
    int position = offset + GetPosition();
    // Each step into the next measure takes one measure length off. With a length of 0x8000,
    // offset 0x6000 plus position 0x4000 is 0xA000 and lands at 0x2000 of the next measure. A
    // position exactly at the end stays where it is.
    while (position > kMeasureEnd) {
        target = target->GetNext();
        if (target == nullptr)
            return;
        position -= kMeasureEnd;
    }
    CClefChunk* copy = Insert(recorder, *target, position, recorder.NewId());
    if (copy == nullptr)
        return;
    map.AddAssociation(GetId(), copy);
    // Insert creates a treble clef without pitches, so the source's kind and tuning have to be
    // applied afterwards.
    copy->SetKind(&recorder, m_clefKind);
    for (std::size_t string = 0; string < m_stringPitches.size(); ++string)
        copy->SetTabStringPitch(&recorder, static_cast<int>(string), m_stringPitches[string]);
}

// True accepts the proposed position and leaves corrected untouched; false means corrected holds
// the nearest allowed position beside the neighbour that was hit.
bool CClefChunk::ClampPosition(int proposed, int& corrected) const
{
    const CMeasure* measure = GetMeasure();
    const int own = GetPosition();
    if (measure == nullptr || proposed == own)
        return true;
    const int gap = ClefNeighbourGap(*measure);
    const bool right = proposed > own;
    for (const DWORD kind : { MakeKind("vert"), MakeKind("clef") }) {
        const auto* neighbour = dynamic_cast<const CMeasureChunk*>(right ? measure->FindNextChunk(this, kind)
                                                                         : measure->FindPreviousChunk(this, kind));
        if (neighbour == nullptr)
            continue;
        const int at = neighbour->GetPosition();
        // With a neighbour at 5000 and a gap of 1228, a move right to 4000 is cut back to 3772. A
        // move left past a neighbour at 1000 stops at 2228 in the same way.
        if (right && at - gap < proposed) {
            corrected = at - gap;
            return false;
        }
        if (!right && at + gap > proposed) {
            corrected = at + gap;
            return false;
        }
    }
    return true;
}

bool CClefChunk::MoveToPosition(COperationRecorder& recorder, int position)
{
    if (position <= 0 && GetPosition() != 0)
        position = 1;
    return CMeasureChunk::MoveToPosition(recorder, position);
}

bool CClefChunk::MatchesTool(DWORD toolFlags, UINT command, int mode) const
{
    // This comes before the hit test, so percussion and tablature clefs are refused in every mode.
    if (IsPercussionOrTablature())
        return false;
    if ((mode & kClefHitTest) != 0)
        return true;
    if ((toolFlags & kClefInsertMode) != 0 && IsClefCommand(command))
        return true;
    // Deleting works with no command chosen, while inserting needs an actual clef command.
    if ((toolFlags & kClefDeleteMode) != 0 && (command == 0 || IsClefCommand(command)))
        return true;
    if ((toolFlags & kClefSelectMode) != 0)
        return true;
    return (toolFlags & kClefHideToggle) == kClefHideToggle && command == 0;
}

UINT CClefChunk::GetCommandId() const
{
    return GetCommandIdOfKind(m_clefKind);
}

void CClefChunk::RegisterBoxes(CChunkBoxPool& pool, int x, int unit, UINT layoutFlags, std::vector<int>& rowBoxes)
{
    const bool lineStart = (layoutFlags & kClefLineStart) != 0;
    // At a line start the given x is already the clef's place. Elsewhere the clef's own offset is
    // added, and a start clef that is drawn with the measure is left out.
    if (!lineStart) {
        if ((layoutFlags & kClefStartClefFlag) != 0 && GetPosition() == 0)
            return;
        x += GetX();
    }
    const int index = pool.Take();
    CChunkBox& box = pool.GetRecord(index);
    // The final x is stored as the anchor too; RegisterHitAreas and Draw take their position from
    // it.
    box.Set(this, x, ClefStepCode(kClefBoxLowStep), x + GetWidth(unit, !lineStart), ClefStepCode(kClefBoxHighStep), x);
    box.SetFlags(static_cast<int>(layoutFlags));
    rowBoxes.push_back(index);
}

void CClefChunk::RegisterBoxes(CChunkBoxPool& pool, int xOffset, int width, std::vector<int>& rowBoxes)
{
    // This overload passes its width on as the unit and sets no flags, so the box is always a
    // reduced one inside a line.
    RegisterBoxes(pool, xOffset, width, 0, rowBoxes);
}

void CClefChunk::RegisterHitAreas(CChunkHitAreaPool& pool, std::vector<int>& rowHitAreas, CChunkBox* box)
{
    // A clef at a line start gets no handle and so cannot be dragged from there.
    if (box == nullptr || (static_cast<UINT>(box->GetFlags()) & kClefLineStart) != 0)
        return;
    const int index = pool.Take();
    pool.GetRecord(index).Set(box->GetAnchor(), kClefHandleCode, kClefHandleKind, this, kHitAreaPosition);
    rowHitAreas.push_back(index);
}

CClefChunk::SDrawing CClefChunk::GetDrawing(int x, bool reduced) const
{
    SDrawing drawing;
    drawing.x = x;
    drawing.reduced = reduced;
    // A tablature clef returns early with its tuning. Its glyph and anchor step keep their
    // defaults, and Draw does not use them.
    if (m_clefKind == kTablature) {
        drawing.tablature = true;
        drawing.tuning = m_stringPitches;
        return drawing;
    }
    drawing.glyph = GetGlyphCode(m_clefKind);
    drawing.anchorStep = GetAnchorStep(m_clefKind);
    return drawing;
}

void CClefChunk::Draw(CScoreDrawContext& dc, CChunkBox* box, DWORD stateFlags, int /*extra*/)
{
    if (box == nullptr)
        return;
    const SDrawing drawing =
        GetDrawing(box->GetAnchor(), (static_cast<UINT>(box->GetFlags()) & kClefLineStart) == 0);
    dc.BeginDraw(stateFlags, -1, 0);
    if (drawing.tablature)
        dc.DrawTabClef(drawing.x, drawing.tuning);
    else
        dc.DrawClefAt(drawing.glyph, drawing.x, drawing.anchorStep, drawing.reduced);
    dc.EndDraw(1);
}

bool CClefChunk::IncludeIfSelected()
{
    // The mark is set whether or not the clef is selected; the return value alone reports the
    // selection.
    SetIncluded(true);
    return IsSelected();
}

bool CClefChunk::AttachToMeasure(CMeasure& measure)
{
    // Attaching to the current measure stops here, before the release, so the existing links
    // survive.
    if (GetMeasure() == &measure)
        return false;
    ReleaseGoverned();
    return CMeasureChunk::AttachToMeasure(measure);
}

void CClefChunk::DropLinks()
{
    CMeasureChunk::DropLinks();
    // Unlike ReleaseGoverned, this tells no measure or event. Their own pointers to the clef
    // remain, and the destructor later finds nothing to release.
    m_startMeasures.clear();
    m_endMeasures.clear();
    m_events.clear();
}

void CClefChunk::ReadBody(CENFReader& reader)
{
    CMeasureChunk::ReadBody(reader);
    m_clefKind = ReadEnfU8(reader);
    SetHiddenState(ReadEnfU8(reader) != 0);
    // Old pitches go before any early return, so rereading a clef never leaves a previous tuning
    // behind.
    m_stringPitches.clear();
    // A reader that is already corrupt is not reported again, since the kind byte means nothing
    // then.
    if (!reader.IsCorrupt() && !IsValidKind(m_clefKind)) {
        qCWarning(lcScore) << "clef" << GetId() << "has the unknown kind" << m_clefKind;
        reader.SetCorrupt();
        return;
    }
    if (reader.GetVersion() < kClefFirstVersionWithStringPitches)
        return;
    const BYTE strings = ReadEnfU8(reader);
    // The counter can be a byte because the count is at most 255: it stops at the count before it
    // could wrap. Corruption ends the loop early.
    for (BYTE string = 0; string < strings && !reader.IsCorrupt(); ++string)
        m_stringPitches.push_back(ReadEnfU8(reader));
}

void CClefChunk::WriteBody(CENFWriter& writer, bool includedOnly)
{
    CMeasureChunk::WriteBody(writer, includedOnly);
    // The order and width of these fields must match ReadBody, and the string count is written
    // even when it is 0.
    WriteEnfU8(writer, m_clefKind);
    WriteEnfU8(writer, IsHidden() ? 1 : 0);
    // The count is one byte: a longer array writes its first 255 strings.
    const std::size_t strings = std::min<std::size_t>(m_stringPitches.size(), 255);
    WriteEnfU8(writer, static_cast<int>(strings));
    for (std::size_t string = 0; string < strings; ++string)
        WriteEnfU8(writer, m_stringPitches[string]);
}

} // namespace ov
