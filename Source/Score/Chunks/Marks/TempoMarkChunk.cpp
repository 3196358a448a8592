/*
 * Implements the metronome mark on top of the shared tempo functions. Edits go through Change,
 * which records one operation, and SetTempo stores the values and refreshes the linked MIDI event.
 * Edits from a MIDI view arrive as a quarter tempo or a tick and are converted before they take
 * the same recorded route. The visible flag decides only whether a box is registered, and so
 * whether the mark is drawn; it is separate from the hidden state, and both are stored in the
 * file.
 */
#include "Score/Chunks/Marks/TempoMarkChunk.h"

#include "Score/BeatLength.h"
#include "Score/Format/ENFReader.h"
#include "Score/Format/ENFValues.h"
#include "Score/Format/ScoreKind.h"
#include "Score/Measures/Measure.h"
#include "Score/ModelOperations/Chunks/MeasureChunkOperations.h"
#include "Score/ModelOperations/Chunks/TempoOperations.h"
#include "Score/Operations/OperationRecorder.h"
#include "Score/PageLayout/Drawing/ScoreDrawContext.h"
#include "Score/PageLayout/Pages/ChunkBox.h"

namespace ov {

namespace {

constexpr UINT kTempoMarkPropertiesStep = 44116;
constexpr UINT kRemoveTempoMarkStep = 44097;
constexpr WORD kFirstVersionWithVisibleTempoMark = 522;

// Tool bits and command ranges the metronome mark answers to.
constexpr int kTempoMarkHitTest = 1;
constexpr DWORD kTempoMarkDeleteTool = 0x40;
constexpr DWORD kTempoMarkSelectTool = 0x100;
constexpr DWORD kTempoMarkPickTool = 0x100000;
constexpr DWORD kTempoMarkHideToggle = 0x10010;
constexpr UINT kFirstTempoCommand = 16518;
constexpr UINT kATempoCommand = 16562;

} // namespace

CTempoMarkChunk::CTempoMarkChunk(DWORD id) : CMeasureSimplePosChunk(MakeKind("temk"), id)
{
    SetPitchDirect(kDefaultPitch);
}

void CTempoMarkChunk::GetTempoMark(int& unit, int& dots, int& beatsPerMinute) const
{
    unit = m_unit;
    dots = m_dots;
    beatsPerMinute = m_beatsPerMinute;
}

void CTempoMarkChunk::Change(COperationRecorder& recorder, int unit, int dots, int beatsPerMinute)
{
    recorder.Begin(kTempoMarkPropertiesStep);
    // The current flag is passed along because the operation and SetTempo take all four values.
    const bool visible = IsVisible();
    RecordOrApply(
        &recorder,
        [&] { return std::make_unique<COpTempoMarkData>(*this, unit, dots, beatsPerMinute, visible); },
        [&] { SetTempo(unit, dots, beatsPerMinute, visible); });
    recorder.End();
}

void CTempoMarkChunk::SetTempo(int unit, int dots, int beatsPerMinute, bool visible)
{
    m_unit = unit;
    m_dots = dots;
    m_beatsPerMinute = beatsPerMinute;
    m_visible = visible ? 1 : 0;
    // Must come last, as the model takes the tempo from the fields just stored.
    RefreshMidiTempo(*this);
}

int CTempoMarkChunk::GetTempo() const
{
    // A dotted quarter at 80 yields 120.
    return QuarterTempoOf(m_unit, m_dots, m_beatsPerMinute);
}

void CTempoMarkChunk::ChangeTempo(COperationRecorder& recorder, int quarterTempo)
{
    // A beat unit read from a file may have no length: the mark keeps its
    // tempo.
    if (BeatLength(m_unit, m_dots) == 0)
        return;
    // The unit and dots stay and only the number changes: quarter tempo 120 on a dotted quarter
    // becomes 80. The length check above also guards the division in BeatsPerMinuteOf.
    Change(recorder, m_unit, m_dots, BeatsPerMinuteOf(m_unit, m_dots, quarterTempo));
}

int CTempoMarkChunk::GetTicks() const
{
    return static_cast<int>(GetTime());
}

void CTempoMarkChunk::MoveToTick(COperationRecorder& recorder, CMidiSyncObject& midiMeasure, int tick)
{
    MoveTempoMarkToTick(*this, recorder, midiMeasure, tick);
}

void CTempoMarkChunk::Draw(CScoreDrawContext& dc, CChunkBox* box, DWORD stateFlags, int /*extra*/)
{
    // A mark that is not visible registers no box, so it has nothing to draw at.
    if (box == nullptr)
        return;
    dc.BeginDraw(stateFlags, -1, 0);
    dc.DrawMetronomeMarkAt(box->GetAnchor(), GetPitch(), m_unit, m_dots, m_beatsPerMinute);
    dc.EndDraw(1);
}

bool CTempoMarkChunk::Delete(COperationRecorder& recorder)
{
    recorder.Begin(kRemoveTempoMarkStep);
    // Without an undo history there is nothing to restore, and the two recordings are skipped.
    if (recorder.HasUndoHistory()) {
        // Records the present values unchanged, so that undo has them to put back. Change opens
        // and closes its own step inside the removal step.
        Change(recorder, m_unit, m_dots, m_beatsPerMinute);
        SetHidden(recorder, false);
    }
    // Comes after the recordings, which need the mark still in place.
    CMeasureSimplePosChunk::Delete(recorder);
    recorder.End();
    return true;
}

bool CTempoMarkChunk::MatchesTool(DWORD toolFlags, UINT command, int mode) const
{
    if ((mode & kTempoMarkHitTest) != 0)
        return true;
    // Takes command 0, the range 16518 to 16528 and 16562: 16520 matches, 16540 does not.
    if ((toolFlags & kTempoMarkDeleteTool) != 0
        && (command == 0 || (command >= kFirstTempoCommand && command <= kCommand) || command == kATempoCommand))
        return true;
    // Either of the two bits is enough here, whatever the command.
    if ((toolFlags & (kTempoMarkSelectTool | kTempoMarkPickTool)) != 0)
        return true;
    // Needs both bits of the mask, and no command.
    return (toolFlags & kTempoMarkHideToggle) == kTempoMarkHideToggle && command == 0;
}

UINT CTempoMarkChunk::GetCommandId() const
{
    return kCommand;
}

void CTempoMarkChunk::RegisterBoxes(CChunkBoxPool& pool, int xOffset, int width, std::vector<int>& rowBoxes)
{
    // The tempo stays in force without a box, since TempoInForceAt does not look at visibility.
    if (IsVisible())
        RegisterTempoMarkBox(*this, pool, xOffset, width, rowBoxes);
}

void CTempoMarkChunk::ReadBody(CENFReader& reader)
{
    CMeasureSimplePosChunk::ReadBody(reader);
    // The fields are read in exactly the order WriteBody writes them; a change to one needs the
    // same change in the other. The unit is taken unchecked, which is why ChangeTempo tests its
    // length.
    m_unit = ReadEnfU8(reader);
    m_dots = ReadEnfU8(reader);
    m_beatsPerMinute = ReadEnfU16(reader);
    SetHiddenState(ReadEnfU8(reader) != 0);
    // Files before version 522 have no such byte; reading one there would consume data that
    // follows the mark.
    m_visible = reader.GetVersion() >= kFirstVersionWithVisibleTempoMark ? ReadEnfU8(reader) : 1;
}

void CTempoMarkChunk::WriteBody(CENFWriter& writer, bool includedOnly)
{
    CMeasureSimplePosChunk::WriteBody(writer, includedOnly);
    // Unit and dots are stored in 8 bits and the beats per minute in 16, which bounds the values
    // that survive saving.
    WriteEnfU8(writer, m_unit);
    WriteEnfU8(writer, m_dots);
    WriteEnfU16(writer, m_beatsPerMinute);
    WriteEnfU8(writer, IsHidden() ? 1 : 0);
    // Written unconditionally, as the last byte of the body.
    WriteEnfU8(writer, m_visible);
}

CTempoMarkChunk* CreateTempoMark(COperationRecorder& recorder, CMeasure& measure, int position, DWORD id)
{
    constexpr DWORD kind = MakeKind("temk");
    // The caller supplies the id, unlike in CreateRehearsal. It has to be unused in the measure,
    // because the new mark is looked up by it afterwards.
    RecordOrApply(
        &recorder, [&] { return std::make_unique<COpMeasureChunkIns>(measure, kind, position, id, 0); },
        [&] { return CreateMeasureChunk(kind, id, measure, position, 0); });
    // Yields null when no chunk has the id or the one found is not a metronome mark.
    return dynamic_cast<CTempoMarkChunk*>(measure.FindChunk(id));
}

} // namespace ov
