/*
 * Implements a mark that stores only a per-mille deviation and works out its tempo when asked,
 * from the tempo in force at its place. Edits go to the recorder as COpTempoRubatoData or, when
 * applied directly, through SetRubato, which clamps and then refreshes the linked tempo event.
 * Creation runs in a fixed order: the chunk is inserted, found again by its id and only then given
 * its deviation.
 */
#include "Score/Chunks/Marks/TempoRubatoChunk.h"

#include "Score/Format/ENFValues.h"
#include "Score/Format/ScoreKind.h"
#include "Score/Measures/Measure.h"
#include "Score/ModelOperations/Chunks/MeasureChunkOperations.h"
#include "Score/ModelOperations/Chunks/TempoOperations.h"
#include "Score/Operations/OperationRecorder.h"
#include "Score/PageLayout/Drawing/ScoreDrawContext.h"
#include "Score/PageLayout/Pages/ChunkBox.h"

#include <algorithm>
#include <cmath>

namespace ov {

namespace {

constexpr UINT kTempoRubatoPropertiesStep = 64753;
// The per-mille range spread over the drag range of the vertical value.
constexpr int kRubatoSpan = 2 * CTempoRubatoChunk::kLimit;
// 0x1600 = 5632 units, or 22 staff steps of 256, so one per-mille takes up about 18.8 units.
constexpr int kRubatoHeightSpan = CTempoRubatoChunk::kHighestHeight - CTempoRubatoChunk::kLowestHeight;

int ClampRubato(int perMille)
{
    return std::clamp(perMille, -CTempoRubatoChunk::kLimit, CTempoRubatoChunk::kLimit);
}

} // namespace

CTempoRubatoChunk::CTempoRubatoChunk(DWORD id) : CMeasureSimplePosChunk(MakeKind("temr"), id)
{
    SetPitchDirect(kDefaultPitch);
}

void CTempoRubatoChunk::SetRubato(int perMille)
{
    m_perMille = ClampRubato(perMille);
    // Comes after the store, since the refresh is handed the mark itself and not the new value.
    RefreshMidiTempo(*this);
}

int CTempoRubatoChunk::RubatoFromHeight(int height)
{
    const int clamped = std::clamp(height, kLowestHeight, kHighestHeight);
    // Multiplies before dividing to keep precision: 0x800000 lies 1792 above the low end, 1792 *
    // 300 / 5632 = 95, and 95 - 150 gives -55. The middle, 0x800400, gives 0.
    return (clamped - kLowestHeight) * kRubatoSpan / kRubatoHeightSpan - kLimit;
}

int CTempoRubatoChunk::HeightFromRubato(int perMille)
{
    return kLowestHeight + (ClampRubato(perMille) + kLimit) * kRubatoHeightSpan / kRubatoSpan;
}

int CTempoRubatoChunk::GetTempo() const
{
    const long long base = TempoInForceAt(*this);
    // With 120 in force and a deviation of +50, (6000 + 500) / 1000 = 6, so the mark yields 126.
    return static_cast<int>(base + (base * m_perMille + 500) / 1000);
}

void CTempoRubatoChunk::ChangeTempo(COperationRecorder& recorder, int quarterTempo)
{
    const long long base = TempoInForceAt(*this);
    // The test for 0 also guards the division by base below.
    if (quarterTempo == GetTempo() || base == 0)
        return;
    const int perMille = static_cast<int>(
        std::clamp<long long>(((quarterTempo - base) * 1000 - 500) / base, -kLimit, kLimit));
    recorder.Begin(kTempoRubatoPropertiesStep);
    RecordOrApply(
        &recorder, [&] { return std::make_unique<COpTempoRubatoData>(*this, perMille); },
        [&] { SetRubato(perMille); });
    recorder.End();
}

int CTempoRubatoChunk::GetTicks() const
{
    return static_cast<int>(GetTime());
}

void CTempoRubatoChunk::MoveToTick(COperationRecorder& recorder, CMidiSyncObject& midiMeasure, int tick)
{
    MoveTempoMarkToTick(*this, recorder, midiMeasure, tick);
}

void CTempoRubatoChunk::Draw(CScoreDrawContext& dc, CChunkBox* box, DWORD stateFlags, int /*extra*/)
{
    if (box == nullptr)
        return;
    dc.BeginDraw(stateFlags, -1, 0);
    dc.DrawRubatoMark(box->GetAnchor(), GetPitch(), m_perMille);
    dc.EndDraw(1);
}

bool CTempoRubatoChunk::Delete(COperationRecorder& recorder)
{
    // Recorded before the deletion because undo runs backwards: the mark has to be back before its
    // deviation can be restored.
    if (recorder.HasUndoHistory())
        recorder.Perform(std::make_unique<COpTempoRubatoData>(*this, m_perMille));
    return CMeasureSimplePosChunk::Delete(recorder);
}

void CTempoRubatoChunk::RegisterBoxes(CChunkBoxPool& pool, int xOffset, int width, std::vector<int>& rowBoxes)
{
    RegisterTempoMarkBox(*this, pool, xOffset, width, rowBoxes);
}

void CTempoRubatoChunk::ReadBody(CENFReader& reader)
{
    CMeasureSimplePosChunk::ReadBody(reader);
    m_perMille = ReadEnfI32(reader);
}

void CTempoRubatoChunk::WriteBody(CENFWriter& writer, bool includedOnly)
{
    CMeasureSimplePosChunk::WriteBody(writer, includedOnly);
    WriteEnfI32(writer, m_perMille);
}

CTempoRubatoChunk* CreateRubato(COperationRecorder& recorder, CMeasure& measure, int position, DWORD id,
                                double perMille)
{
    constexpr DWORD kind = MakeKind("temr");
    RecordOrApply(
        &recorder, [&] { return std::make_unique<COpMeasureChunkIns>(measure, kind, position, id, 0); },
        [&] { return CreateMeasureChunk(kind, id, measure, position, 0); });
    auto* mark = dynamic_cast<CTempoRubatoChunk*>(measure.FindChunk(id));
    // A missing chunk, or one of another class, ends here and no deviation is recorded.
    if (mark == nullptr)
        return nullptr;
    // Toward zero; the clamp keeps the conversion defined.
    const double limit = CTempoRubatoChunk::kLimit;
    // NaN is tested first because std::clamp would let it through and converting it to int is
    // undefined. 12.9 becomes 12, -12.9 becomes -12 and 400.0 becomes 150.
    const int truncated = std::isnan(perMille) ? 0 : static_cast<int>(std::clamp(perMille, -limit, limit));
    RecordOrApply(
        &recorder, [&] { return std::make_unique<COpTempoRubatoData>(*mark, truncated); },
        [&] { mark->SetRubato(truncated); });
    return mark;
}

} // namespace ov
