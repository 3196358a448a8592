/*
 * Links a chunk to its measure, keeps its place there and turns drags, alignments and deletions
 * into edits. Attaching and detaching keep three parties in step: the chunk's own pointer, the
 * measure's chunk list and the MIDI model. Drags pass through ClampPosition and MoveToPosition to
 * SetPosition, which records an operation or applies the move directly. Loading runs in a fixed
 * order: PrepareRead makes room for the measure id, ReadBody fills it, and ResolveReference later
 * turns it into a pointer. The helpers at the end keep measure lists in column order.
 */
#include "Score/Chunks/MeasureChunk.h"

#include "Score/Format/ENFValues.h"
#include "Score/Format/ScoreKind.h"
#include "Score/Measures/Measure.h"
#include "Score/MidiModel.h"
#include "Score/ModelOperations/Chunks/MeasureChunkOperations.h"
#include "Score/ModelOperations/Chunks/OpHideChunk.h"
#include "Score/Operations/OperationRecorder.h"
#include "Score/PageLayout/Pages/ChunkHitArea.h"
#include "Score/PageLayout/Pages/ENFStaff.h"
#include "Score/Parts/Part.h"
#include "Score/Score.h"
#include "Score/Systems/System.h"
#include "Score/Systems/SystemManager.h"

#include <algorithm>
#include <cmath>

namespace ov {

namespace {

constexpr UINT kChangeChunkVisibilityStep = 44115;

// Null for a measure outside a score; attaching and detaching then leave the MIDI side alone.
IMidiModel* MidiModelOfMeasure(const CMeasure& measure)
{
    const CScore* score = measure.GetScore();
    return score != nullptr ? score->GetMidi() : nullptr;
}

} // namespace

CMeasureChunk::CMeasureChunk(DWORD kind, DWORD id) : CChunk(kind, id) {}

DWORD CMeasureChunk::GetReadMeasureId() const
{
    // Before PrepareRead the pending rows may be empty, so both levels are tested before the id is
    // taken.
    return !m_pendingIds.empty() && !m_pendingIds[0].empty() ? m_pendingIds[0][0] : 0;
}

CStaff* CMeasureChunk::GetStaff() const
{
    return m_pMeasure != nullptr ? m_pMeasure->GetStaff() : nullptr;
}

int CMeasureChunk::GetX() const
{
    if (m_pMeasure == nullptr)
        return 0;
    // The product is formed in double and truncated only at the end: content left 100, width 400
    // and position 0x4000 give 100 + 200 = 300.
    return static_cast<int>(m_pMeasure->GetContentLeft()
                            + static_cast<double>(m_pMeasure->GetContentWidth()) * m_position / kMeasureEnd);
}

LONGLONG CMeasureChunk::GetOrderKey() const
{
    const CSystem* system = m_pMeasure != nullptr ? m_pMeasure->GetSystem() : nullptr;
    const auto column = static_cast<ULONGLONG>(static_cast<DWORD>(system != nullptr ? system->GetCachedIndex() : 0));
    // The position passes through DWORD so that its sign cannot spread into the column half.
    // Column 2 with position 0x4000 gives 0x200004000.
    return static_cast<LONGLONG>((column << 32) | static_cast<DWORD>(m_position));
}

bool CMeasureChunk::IsSpanChunk() const
{
    return false;
}

bool CMeasureChunk::IsFreeSpanKind() const
{
    switch (GetKind()) {
    case MakeKind("acc~"):
    case MakeKind("cre~"):
    case MakeKind("dyn~"):
    case MakeKind("gli~"):
    case MakeKind("oss~"):
    case MakeKind("ped~"):
    case MakeKind("slu~"):
    case MakeKind("tre~"):
    case MakeKind("tri~"):
        return true;
    default:
        return false;
    }
}

bool CMeasureChunk::AttachToMeasure(CMeasure& measure)
{
    if (m_pMeasure == &measure)
        return false;
    // The old measure lets go first, without deleting, so that two measures do not list the chunk
    // at once.
    if (m_pMeasure != nullptr)
        DetachFromMeasure(*m_pMeasure, false, nullptr);
    // The pointer is set before AddChunk, because AddChunk calls back into AttachToMeasure; that
    // second call then finds the same measure and returns false, which ends the recursion.
    m_pMeasure = &measure;
    measure.AddChunk(*this);
    if (measure.GetMidiObject() != nullptr) {
        if (IMidiModel* midi = MidiModelOfMeasure(measure))
            midi->AttachChunk(measure, *this);
    }
    return true;
}

bool CMeasureChunk::DetachFromMeasure(CMeasure& measure, bool deleteChunk, CScoreObjectList* removed)
{
    if (m_pMeasure != &measure)
        return false;
    // The MIDI side is detached while the chunk still points at its measure and still exists; with
    // deleteChunk it may be gone after RemoveChunk.
    if (measure.GetMidiObject() != nullptr) {
        if (IMidiModel* midi = MidiModelOfMeasure(measure))
            midi->DetachChunk(measure, *this, deleteChunk);
    }
    // Cleared before RemoveChunk, so that a call back from there fails the ownership test above
    // and stops. With deleteChunk the chunk must not be touched after RemoveChunk.
    m_pMeasure = nullptr;
    measure.RemoveChunk(*this, deleteChunk, removed);
    return true;
}

void CMeasureChunk::MoveToMeasure(COperationRecorder& recorder, CMeasure& measure, int position)
{
    // The measure comes first, since the position is then set, and any operation for it made, in
    // the new measure.
    if (&measure != m_pMeasure)
        ChangeMeasure(recorder, measure);
    SetPosition(&recorder, position);
}

bool CMeasureChunk::SetPosition(COperationRecorder* recorder, int position)
{
    // A chunk outside a measure is changed at once and leaves nothing to undo; the recorder is not
    // used on this path.
    if (m_pMeasure == nullptr)
        return SetChunkPosition(*this, position);
    return RecordOrApply(
        recorder, [&] { return std::make_unique<COpMeasureChunkMove>(*this, position); },
        [&] { return SetChunkPosition(*this, position); });
}

bool CMeasureChunk::ClampPosition(int /*proposed*/, int& /*corrected*/) const
{
    // The corrected value is left untouched, so callers load it with their proposal before asking.
    return true;
}

bool CMeasureChunk::MoveToPosition(COperationRecorder& recorder, int position)
{
    return SetPosition(&recorder, position);
}

void CMeasureChunk::ChangeMeasure(COperationRecorder& recorder, CMeasure& measure)
{
    if (&measure == m_pMeasure)
        return;
    // A first attachment has no earlier measure to go back to, so it bypasses the recorder.
    if (m_pMeasure == nullptr) {
        AttachToMeasure(measure);
        return;
    }
    RecordOrApply(
        &recorder, [&] { return std::make_unique<COpMeasureChunkChangeMeasure>(*this, measure); },
        [&] { AttachToMeasure(measure); });
}

int CMeasureChunk::GetPitch() const
{
    return 0;
}

void CMeasureChunk::SetPitch(COperationRecorder& /*recorder*/, int /*pitch*/) {}

bool CMeasureChunk::AlignWith(COperationRecorder& recorder, CMeasureChunk& other)
{
    // Up to three positions are tried, and nothing moves until one is accepted: the other's place,
    // this chunk's nearest to it, then the other's nearest to that. If the other stands at 0x2000,
    // this chunk allows 0x3000 and up and the other at most 0x2800, the tries are 0x2000, 0x3000
    // and 0x2800, and the result is false.
    const int wanted = other.GetPosition();
    int alternative = wanted;
    if (ClampPosition(wanted, alternative)) {
        SetPosition(&recorder, wanted);
        return true;
    }
    const int own = alternative;
    int otherAlternative = own;
    if (other.ClampPosition(own, otherAlternative)) {
        other.SetPosition(&recorder, own);
        SetPosition(&recorder, own);
        return true;
    }
    // This value is the other chunk's own correction, so only this chunk still has to agree to it.
    const int shared = otherAlternative;
    int unused = shared;
    if (!ClampPosition(shared, unused))
        return false;
    SetPosition(&recorder, shared);
    other.SetPosition(&recorder, shared);
    return true;
}

void CMeasureChunk::SetPositionDirect(int position)
{
    m_position = position;
}

IPropertiesOwner* CMeasureChunk::GetDocumentProperties() const
{
    const CScore* score = m_pMeasure != nullptr ? m_pMeasure->GetScore() : nullptr;
    return score != nullptr ? score->GetDocumentProperties() : nullptr;
}

void CMeasureChunk::RegisterBoxes(CChunkBoxPool& /*pool*/, int /*xOffset*/, int /*width*/,
                                  std::vector<int>& /*rowBoxes*/)
{
}

void CMeasureChunk::Paste(CMeasure& /*measure*/, COperationRecorder& /*recorder*/, CPasteAssociationsMap& /*map*/,
                          const SPasteOptions* /*options*/, int /*offset*/)
{
}

void CMeasureChunk::SortContents() {}

DWORD CMeasureChunk::GetTime() const
{
    if (m_pMeasure == nullptr)
        return 0;
    constexpr DWORD kEventKind = MakeKind("vert");
    LONGLONG startPosition = 0;
    LONGLONG startTime = 0;
    // Without a vertical event before the chunk the span starts at position 0 and time 0; without
    // one after it, it ends at the right edge and the measure's duration.
    if (const auto* before = dynamic_cast<const CMeasureChunk*>(m_pMeasure->FindPreviousChunk(this, kEventKind))) {
        startPosition = before->GetPosition();
        startTime = before->GetTime();
    }
    LONGLONG endPosition = kMeasureEnd;
    LONGLONG endTime = m_pMeasure->GetDuration();
    if (const auto* after = dynamic_cast<const CMeasureChunk*>(m_pMeasure->FindNextChunk(this, kEventKind))) {
        endPosition = after->GetPosition();
        endTime = after->GetTime();
    }
    // Neighbours at the same place would make the division below divide by zero, and times that
    // run backwards give no usable span; both yield 0.
    if (endPosition - startPosition <= 0 || endTime < startTime)
        return 0;
    // Between events at 0x2000, time 0, and 0x6000, time 43008, a chunk at 0x4000 gets 43008 *
    // 0x2000 / 0x4000 = 21504. The 64-bit type matters: a duration of 172032 times 0x8000 no
    // longer fits in 32 bits.
    const LONGLONG offset = std::max(m_position, 0) - startPosition;
    return static_cast<DWORD>(startTime + (endTime - startTime) * offset / (endPosition - startPosition));
}

bool CMeasureChunk::IsSelectedWithin(DWORD /*kind*/) const
{
    return IsSelected();
}

void CMeasureChunk::SetHidden(COperationRecorder& recorder, bool hidden)
{
    recorder.Begin(kChangeChunkVisibilityStep);
    RecordOrApply(
        &recorder, [&] { return std::make_unique<COpHideChunk>(*this, hidden); }, [&] { SetHiddenState(hidden); });
    recorder.End();
}

int CMeasureChunk::PositionOfX(int x) const
{
    const int width = m_pMeasure != nullptr ? m_pMeasure->GetContentWidth() : 0;
    // Without a width no position can be derived, so the present one is kept and the division by
    // zero avoided.
    if (width == 0)
        return m_position;
    const double left = m_pMeasure->GetContentLeft();
    // The inverse of GetX, without limits: with left 100 and width 400, x 300 gives 0x4000 and x
    // 60 gives -3276. Callers clamp where they need to.
    return static_cast<int>((x - left) / width * kMeasureEnd);
}

void CMeasureChunk::MoveToPoint(int hitAreaKind, int x, int y, const std::vector<CMeasure*>& row,
                                COperationRecorder& recorder)
{
    if (m_pMeasure == nullptr)
        return;
    if (hitAreaKind == kHitAreaPosition) {
        // The pointer may lie beyond the measure, so the position is first held to its edges; only
        // then may ClampPosition replace it with the nearest allowed one.
        int position = std::clamp(PositionOfX(x), 0, static_cast<int>(kMeasureEnd));
        int alternative = position;
        if (!ClampPosition(position, alternative))
            position = alternative;
        MoveToPosition(recorder, position);
    } else if (hitAreaKind == kHitAreaLyricLine) {
        // An empty row, or one whose first entry is null, falls back to the chunk's own measure.
        CMeasure* first = !row.empty() && row.front() != nullptr ? row.front() : m_pMeasure;
        first->SetParam(recorder, CMeasure::kLowerMark, y);
    }
}

void CMeasureChunk::MoveTo(CChunkHitArea* hitArea, int x, int y, COperationRecorder& recorder)
{
    if (hitArea == nullptr)
        return;
    static const std::vector<CMeasure*> kNoRow;
    const CENFStaff* row = hitArea->GetRow();
    MoveToPoint(hitArea->GetKind(), x, y, row != nullptr ? row->GetMeasures() : kNoRow, recorder);
}

bool CMeasureChunk::IsMeasureAnchored() const
{
    return true;
}

bool CMeasureChunk::Delete(COperationRecorder& recorder)
{
    // With a history the chunk is shown first, so that undo re-creates it
    // and then hides it again.
    if (m_pMeasure != nullptr && recorder.HasUndoHistory() && CanCreateMeasureChunk(GetKind())) {
        SetHidden(recorder, false);
        return recorder.Perform(std::make_unique<COpMeasureChunkDel>(*this));
    }
    // Reached without a history, outside a measure, or for a kind that cannot be created again;
    // undo cannot bring the chunk back from here.
    recorder.WarnUnrecorded("recorded deletion of a chunk of this kind");
    // The measure destroys a chunk it owns, while a loose chunk destroys itself. Either way
    // callers must not use the chunk after a successful return.
    if (m_pMeasure != nullptr)
        return DetachFromMeasure(*m_pMeasure, true, nullptr);
    delete this;
    return true;
}

void CMeasureChunk::PrepareRead()
{
    CChunk::PrepareRead();
    // ReadBody writes to this slot without a check, so the row must hold one entry before it runs.
    m_pendingIds[0].assign(1, 0);
}

void CMeasureChunk::ReadBody(CENFReader& reader)
{
    CChunk::ReadBody(reader);
    m_pendingIds[0][0] = ReadEnfU32(reader);
    m_position = ReadEnfI32(reader);
}

void CMeasureChunk::ResolveReference(CScoreObject* object)
{
    // The kind is tested before the cast, which relies on it. The first match stays, as later
    // objects find the pointer already set.
    if (m_pMeasure == nullptr && object->GetKind() == MakeKind("meas") && object->GetId() == GetReadMeasureId())
        m_pMeasure = static_cast<CMeasure*>(object);
}

void CMeasureChunk::WriteBody(CENFWriter& writer, bool includedOnly)
{
    CChunk::WriteBody(writer, includedOnly);
    // An id of 0 stands for no measure. The order, id and then position, must match ReadBody.
    WriteEnfU32(writer, m_pMeasure != nullptr ? m_pMeasure->GetId() : 0);
    WriteEnfI32(writer, m_position);
}

void CMeasureChunk::DropLinks()
{
    m_pMeasure = nullptr;
}

void CMeasureChunk::SetUncommonNameDirect(const CString& /*text*/) {}

CString CMeasureChunk::GetUncommonName() const
{
    return CString();
}

void CMeasureChunk::SetUncommonName(COperationRecorder& recorder, const CString& text)
{
    if (m_pMeasure == nullptr) {
        SetUncommonNameDirect(text);
        return;
    }
    RecordOrApply(
        &recorder, [&] { return std::make_unique<COpMeasureChunkSetUncommonName>(*this, text); },
        [&] { SetUncommonNameDirect(text); });
}

namespace {

int MeasureColumn(const CMeasure* measure)
{
    // A measure without a system gets -1 and so sorts ahead of columns numbered from 0.
    return measure->GetSystem() != nullptr ? measure->GetSystem()->GetCachedIndex() : -1;
}

bool ComesBefore(const CMeasure* a, const CMeasure* b)
{
    return MeasureColumn(a) < MeasureColumn(b);
}

} // namespace

void SortMeasuresBySystem(std::vector<CMeasure*>& measures)
{
    std::stable_sort(measures.begin(), measures.end(), ComesBefore);
}

void InsertMeasureBySystem(std::vector<CMeasure*>& measures, CMeasure& measure)
{
    // The list must already be in order, as the binary search depends on it. Into columns 1, 2, 2,
    // 4 a measure of column 2 goes after the second 2.
    if (measures.empty() || !ComesBefore(&measure, measures.back()))
        measures.push_back(&measure);
    else
        measures.insert(std::upper_bound(measures.begin(), measures.end(), &measure, ComesBefore), &measure);
}

void AddMeasureBySystem(std::vector<CMeasure*>& measures, CMeasure& measure)
{
    // A signature in force over a whole part gains its measures one by one
    // while the part is built; a sort for each made that quadratic.
    const bool sorted = std::is_sorted(measures.begin(), measures.end(), ComesBefore);
    const bool held = std::find(measures.begin(), measures.end(), &measure) != measures.end();
    // Inserting at the upper bound gives the same order as appending and sorting stably, but it is
    // valid only in a sorted list.
    if (!held && sorted) {
        measures.insert(std::upper_bound(measures.begin(), measures.end(), &measure, ComesBefore), &measure);
        return;
    }
    if (!held)
        measures.push_back(&measure);
    // An unsorted list is put in order even when it already holds the measure; a sorted list that
    // holds it stays as it is.
    if (!sorted || !held)
        SortMeasuresBySystem(measures);
}

} // namespace ov
