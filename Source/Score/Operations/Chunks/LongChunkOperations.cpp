/*
 * Creates and deletes spans and their start and end markers, links chunks to spans, and moves
 * spans between staves and voices. A span is found through its staff and its id, a marker through
 * its measure and its id, so marker operations carry a second path for the span they belong to.
 * The operations resolve those paths in Apply and call direct functions such as CreateLongChunkEnd
 * and DeleteSpanMarkerDirect. The Record functions choose between performing an operation and
 * making the direct edit. A span must exist before its markers can be created, which is why
 * deletion takes the markers first.
 */
#include "Score/ModelOperations/Chunks/LongChunkOperations.h"

#include "Score/Chunks/Durations/DurationChunk.h"
#include "Score/Chunks/Events/VerticalEventChunk.h"
#include "Score/Measures/Measure.h"
#include "Score/Operations/OperationRecorder.h"
#include "Score/Parts/Part.h"
#include "Score/Spans/LongChunkData.h"
#include "Score/Spans/LongChunkEnd.h"
#include "Score/Staves/Staff.h"
#include "Score/Systems/SystemManager.h"

namespace ov {

namespace {

CLongChunkData* LongChunkOpFindSpan(const SScorePath& path)
{
    return dynamic_cast<CLongChunkData*>(FindPathSpanData(path));
}

// The span with the id in the staff the path names, else in the first staff
// of the part that holds it (the span moved to another staff since the
// path was taken); none when no staff of the part holds it.
CLongChunkData* LongChunkOpFindSpanInPart(const CPart* part, SScorePath& path, bool pathResolved)
{
    // The path's own staff is tried only if it resolved. Otherwise, or when that staff does not
    // hold the span, the search goes through the staves of the part.
    if (pathResolved) {
        if (CLongChunkData* span = LongChunkOpFindSpan(path))
            return span;
    }
    const CSystemManager* grid = part != nullptr ? part->GetSystemManager() : nullptr;
    if (grid == nullptr)
        return nullptr;
    for (int index = 0; index < grid->GetStaffCount(); ++index) {
        const CStaff* staff = grid->GetStaff(index);
        if (auto* span = staff != nullptr
                ? dynamic_cast<CLongChunkData*>(staff->FindSpanData(path.ids[SScorePath::kChunk]))
                : nullptr)
            return span;
    }
    return nullptr;
}

// The span's own path: its staff and its id on the chunk level.
void LongChunkOpCaptureSpan(CScoreAtomOperation& atom, CLongChunkData& span, SScorePath& path)
{
    atom.CaptureStaff(span.GetStaff(), path);
    path.ids[SScorePath::kChunk] = span.GetId();
}

} // namespace

// --- COpLongChunkCreate ---

COpLongChunkCreate::COpLongChunkCreate(CStaff& staff, DWORD kind, DWORD id, int subType)
    : CScoreAtomOperation(kMergeNone), m_kind(kind), m_subType(subType)
{
    CaptureStaff(&staff, Path());
    Path().ids[SScorePath::kChunk] = id;
}

// Used for the inverse of a deletion: voice and list index come from the deleted span, and the
// caller copies the path in afterwards.
COpLongChunkCreate::COpLongChunkCreate(DWORD kind, int subType, int voice, int listIndex)
    : CScoreAtomOperation(kMergeNone), m_kind(kind), m_subType(subType), m_voice(voice), m_listIndex(listIndex)
{
}

std::unique_ptr<CAtomOperation> COpLongChunkCreate::CreateAtomInverse() const
{
    std::unique_ptr<COpLongChunkDel> inverse(new COpLongChunkDel());
    CopyPathInto(*inverse);
    // Voice and list index are passed on as well, so that undoing this deletion in turn recreates
    // the span with the same values.
    inverse->m_kind = m_kind;
    inverse->m_subType = m_subType;
    inverse->m_voice = m_voice;
    inverse->m_listIndex = m_listIndex;
    return inverse;
}

bool COpLongChunkCreate::Apply()
{
    CStaff* staff = ResolveTargets() ? GetPath().GetStaff() : nullptr;
    if (staff == nullptr
        || !staff->CreateLongChunkData(m_kind, GetPath().ids[SScorePath::kChunk], m_subType, m_listIndex))
        return false;
    // A voice of -1 means that none was recorded, and the new span keeps the one it was created
    // with. With a recorded voice of 2, the span is looked up again by its id, since the staff's
    // creation call reports only success, and set to 2.
    if (m_voice != -1) {
        if (CLongChunkData* span = LongChunkOpFindSpan(GetPath()))
            span->SetVoiceDirect(m_voice);
    }
    return true;
}

// --- COpLongChunkDel ---

COpLongChunkDel::COpLongChunkDel(CLongChunkData& span)
    : CScoreAtomOperation(kMergeNone), m_kind(span.GetKind()), m_subType(span.GetSubType()), m_voice(span.GetVoice()),
      m_listIndex(span.GetStaff() != nullptr ? span.GetStaff()->GetSpanDataIndex(span) : -1)
{
    // The kind, voice and place in the staff's list were read above while the span still exists; a
    // span without a staff gets list index -1.
    LongChunkOpCaptureSpan(*this, span, Path());
}

std::unique_ptr<CAtomOperation> COpLongChunkDel::CreateAtomInverse() const
{
    std::unique_ptr<COpLongChunkCreate> inverse(new COpLongChunkCreate(m_kind, m_subType, m_voice, m_listIndex));
    CopyPathInto(*inverse);
    return inverse;
}

bool COpLongChunkDel::Apply()
{
    if (!ResolveTargets())
        return false;
    // A span that is already gone counts as deleted.
    if (CLongChunkData* span = LongChunkOpFindSpan(GetPath()))
        DestroyLongChunkData(*span);
    return true;
}

// --- Markers ---

COpLongChunkEndCreate::COpLongChunkEndCreate(CLongChunkData& span, CMeasure& measure, DWORD kind, DWORD id,
                                             int position)
    : CScoreAtomOperation(kMergeNone), m_kind(kind), m_position(position)
{
    // The main path addresses the marker by its measure and new id, and m_span addresses the span,
    // whose staff is captured separately from the measure.
    CaptureMeasurePath(&measure, Path());
    Path().ids[SScorePath::kChunk] = id;
    LongChunkOpCaptureSpan(*this, span, m_span);
}

COpLongChunkEndCreate::COpLongChunkEndCreate(DWORD kind, int position, const SScorePath& span)
    : CScoreAtomOperation(kMergeNone), m_kind(kind), m_position(position)
{
    // Only the ids are taken over; Apply resolves them afresh through ResolveSecondPath.
    m_span.ids = span.ids;
}

std::unique_ptr<CAtomOperation> COpLongChunkEndCreate::CreateAtomInverse() const
{
    std::unique_ptr<COpLongChunkEndDel> inverse(new COpLongChunkEndDel(m_kind, m_position, m_span));
    CopyPathInto(*inverse);
    // The deletion has to find the marker itself, one level below the measure at which the
    // creation stops.
    inverse->SetChunkDepth(1);
    return inverse;
}

bool COpLongChunkEndCreate::Apply()
{
    CMeasure* measure = ResolveTargets() ? GetPath().GetMeasure() : nullptr;
    const DWORD id = GetPath().ids[SScorePath::kChunk];
    // An id of 0 or one already present in the measure is refused, because the inverse finds the
    // marker by this id alone.
    if (measure == nullptr || id == 0 || measure->FindChunk(id) != nullptr)
        return false;
    // A span staff that does not resolve is no failure yet. The result only tells the search
    // whether it may use the path directly or must go through the part's staves.
    const bool spanStaffResolves = ResolveSecondPath(m_span);
    CLongChunkData* span = LongChunkOpFindSpanInPart(GetPath().GetPart(), m_span, spanStaffResolves);
    return span != nullptr && CreateLongChunkEnd(*span, *measure, m_kind, id, m_position) != nullptr;
}

COpLongChunkEndDel::COpLongChunkEndDel(CLongChunkEnd& marker)
    : CScoreAtomOperation(kMergeNone), m_kind(marker.GetKind()), m_position(marker.GetPosition())
{
    SetChunkDepth(1);
    CaptureMeasurePath(marker.GetMeasure(), Path());
    SetPathLevel(SScorePath::kChunk, &marker);
    if (CLongChunkData* span = marker.GetSpanData())
        LongChunkOpCaptureSpan(*this, *span, m_span);
}

COpLongChunkEndDel::COpLongChunkEndDel(DWORD kind, int position, const SScorePath& span)
    : CScoreAtomOperation(kMergeNone), m_kind(kind), m_position(position)
{
    m_span.ids = span.ids;
}

std::unique_ptr<CAtomOperation> COpLongChunkEndDel::CreateAtomInverse() const
{
    std::unique_ptr<COpLongChunkEndCreate> inverse(new COpLongChunkEndCreate(m_kind, m_position, m_span));
    CopyPathInto(*inverse);
    // When the inverse runs the marker does not exist, so resolution has to stop at the measure.
    inverse->SetChunkDepth(0);
    return inverse;
}

bool COpLongChunkEndDel::Apply()
{
    auto* marker = ResolveTargets() ? dynamic_cast<CLongChunkEnd*>(GetPath().GetChunk(SScorePath::kChunk)) : nullptr;
    // The kind is compared too, so a marker of another kind found under this id is left alone.
    if (marker == nullptr || marker->GetKind() != m_kind)
        return false;
    DeleteSpanMarkerDirect(*marker);
    return true;
}

namespace {

// The pieces follow the markers: rebuilt once both stand, dropped while
// one is missing.
void LongChunkOpRebuild(CLongChunkData& span)
{
    span.RebuildChunks();
    span.UpdateGeometry();
}

} // namespace

// Builds a marker, ties it to the span and then to the measure, and returns null if the span
// refuses it. The id is not checked here; COpLongChunkEndCreate does that before calling.
CLongChunkEnd* CreateLongChunkEnd(CLongChunkData& span, CMeasure& measure, DWORD kind, DWORD id, int position)
{
    std::unique_ptr<CLongChunkEnd> marker(new CLongChunkEnd(kind, id));
    // Until the span accepts the marker the smart pointer owns it, so a refusal frees it on
    // return.
    if (!span.AttachMarker(*marker))
        return nullptr;
    marker->SetPositionDirect(position);
    CLongChunkEnd* attached = marker.release();
    attached->AttachToMeasure(measure);
    // The first of the two markers leaves the span without pieces; the rebuild waits for the
    // second one.
    if (span.GetStartMarker() != nullptr && span.GetEndMarker() != nullptr)
        LongChunkOpRebuild(span);
    return attached;
}

// Reports success in all cases, which lets RecordSpanRemoval return it in place of the recorder's
// result.
bool DestroyLongChunkData(CLongChunkData& span)
{
    span.Remove(nullptr);
    return true;
}

void DeleteSpanMarkerDirect(CLongChunkEnd& marker)
{
    // The span is fetched first because the marker must not be touched after the branch below,
    // while the span is still needed for the rebuild.
    CLongChunkData* span = marker.GetSpanData();
    // The span lets go of the marker before the marker goes away, so the rebuild at the end no
    // longer finds it there.
    if (span != nullptr)
        span->DetachMarker(marker);
    if (marker.GetMeasure() != nullptr)
        marker.DetachFromMeasure(*marker.GetMeasure(), true, nullptr);
    else
        delete &marker;
    // This runs even though a marker is now missing, as it is what drops the pieces that were
    // drawn between the two.
    if (span != nullptr)
        LongChunkOpRebuild(*span);
}

CLongChunkData* RecordSpanCreation(COperationRecorder* recorder, CStaff& staff, DWORD kind, DWORD id, int subType)
{
    const bool made = RecordOrApply(
        recorder, [&] { return std::make_unique<COpLongChunkCreate>(staff, kind, id, subType); },
        [&] { return staff.CreateLongChunkData(kind, id, subType); });
    // Both routes report only success, so the span is fetched by its id. The result is null if the
    // creation failed.
    return made ? dynamic_cast<CLongChunkData*>(staff.FindSpanData(id)) : nullptr;
}

CLongChunkEnd* RecordMarkerCreation(COperationRecorder& recorder, CLongChunkData& span, CMeasure& measure,
                                    DWORD kind, int position)
{
    // The id is drawn once, before the two alternatives, so that either route creates the marker
    // under the id looked up below.
    const DWORD id = recorder.NewId();
    RecordOrApply(
        &recorder, [&] { return std::make_unique<COpLongChunkEndCreate>(span, measure, kind, id, position); },
        [&] { return CreateLongChunkEnd(span, measure, kind, id, position) != nullptr; });
    // The outcome of RecordOrApply is not needed: after a failed creation no marker has this id
    // and the lookup gives null.
    return dynamic_cast<CLongChunkEnd*>(measure.FindChunk(id));
}

void RecordMarkersDeletion(COperationRecorder& recorder, CLongChunkData& span)
{
    // The list copies both pointers before the loop starts, so deleting the start marker does not
    // disturb the step to the end marker.
    for (CLongChunkEnd* marker : { span.GetStartMarker(), span.GetEndMarker() }) {
        if (marker == nullptr)
            continue;
        // An operation finds its marker through the measure. A marker without one has no such
        // address and is deleted directly, as are all markers when no undo history is kept.
        if (recorder.HasUndoHistory() && marker->GetMeasure() != nullptr)
            recorder.Perform(std::make_unique<COpLongChunkEndDel>(*marker));
        else
            DeleteSpanMarkerDirect(*marker);
    }
}

bool RecordSpanRemoval(COperationRecorder& recorder, CLongChunkData& span)
{
    // The same choice as for markers, except that a span is addressed through its staff.
    if (recorder.HasUndoHistory() && span.GetStaff() != nullptr)
        return recorder.Perform(std::make_unique<COpLongChunkDel>(span));
    return DestroyLongChunkData(span);
}

bool RecordSpanDeletion(COperationRecorder& recorder, CLongChunkData& span)
{
    // Undo replays the inverses in reverse order, so the span recorded last is recreated first and
    // is there when its markers look for it.
    RecordMarkersDeletion(recorder, span);
    return RecordSpanRemoval(recorder, span);
}

// --- Association ---

CLongChunkMemberAtom::CLongChunkMemberAtom(CLongChunkData& span, CChunk& chunk, bool associate)
    : CScoreAtomOperation(kMergeNone), m_associate(associate)
{
    LongChunkOpCaptureSpan(*this, span, Path());
    CaptureMember(chunk);
}

// Records where the member chunk lies and how many levels below the measure that is: 2 for a
// duration inside its vertical event, 3 for a chunk owned by a duration, 1 for other chunks. The
// depth decides which id slots Apply reads, so the two must be set together.
void CLongChunkMemberAtom::CaptureMember(CChunk& chunk)
{
    if (auto* duration = dynamic_cast<CDurationChunk*>(&chunk)) {
        m_chunkDepth = 2;
        CaptureMeasurePath(duration->GetMeasure(), m_chunkPath);
        CVerticalEventChunk* event = duration->GetVerticalEvent();
        // A duration outside a vertical event stores 0 at this level.
        m_chunkPath.ids[SScorePath::kChunk] = event != nullptr ? event->GetId() : 0;
        m_chunkPath.ids[SScorePath::kSubChunk] = chunk.GetId();
        return;
    }
    // The member's own id moves one slot further down here, because the owning duration takes the
    // sub-chunk slot.
    if (auto* stem = dynamic_cast<CDurationChunk*>(chunk.GetOwner())) {
        m_chunkDepth = 3;
        CaptureMeasurePath(stem->GetMeasure(), m_chunkPath);
        CVerticalEventChunk* event = stem->GetVerticalEvent();
        m_chunkPath.ids[SScorePath::kChunk] = event != nullptr ? event->GetId() : 0;
        m_chunkPath.ids[SScorePath::kSubChunk] = stem->GetId();
        m_chunkPath.ids[SScorePath::kSubSubChunk] = chunk.GetId();
        return;
    }
    m_chunkDepth = 1;
    // A chunk that is no measure chunk has no measure to offer, so the path is captured from null.
    auto* measureChunk = dynamic_cast<CMeasureChunk*>(&chunk);
    CaptureMeasurePath(measureChunk != nullptr ? measureChunk->GetMeasure() : nullptr, m_chunkPath);
    m_chunkPath.ids[SScorePath::kChunk] = chunk.GetId();
}

void CLongChunkMemberAtom::CopyMemberInto(CLongChunkMemberAtom& inverse) const
{
    // Associating and removing the association address the same span and the same member, so the
    // inverse takes both paths and the depth unchanged; the difference lies in the direction flag.
    CopyPathInto(inverse);
    inverse.m_chunkPath.ids = m_chunkPath.ids;
    inverse.m_chunkDepth = m_chunkDepth;
}

bool CLongChunkMemberAtom::Apply()
{
    CLongChunkData* span = ResolveTargets() ? LongChunkOpFindSpan(GetPath()) : nullptr;
    // The member path is resolved separately from the span's path, as the two may lead to
    // different staves.
    if (span == nullptr || !ResolvePath(GetScore(), m_chunkDepth, m_chunkPath))
        return false;
    // The depth is turned into a path level by counting from the measure: 1 gives the chunk, 2 the
    // sub-chunk and 3 the sub-sub-chunk.
    CChunk* chunk = m_chunkPath.GetChunk(static_cast<SScorePath::ELevel>(SScorePath::kMeasure + m_chunkDepth));
    if (chunk == nullptr)
        return false;
    return m_associate ? span->AssociateWithSpan(*chunk) : span->DeassociateFromSpan(*chunk);
}

std::unique_ptr<CAtomOperation> COpLongChunkAssociate::CreateAtomInverse() const
{
    std::unique_ptr<COpLongChunkDeassociate> inverse(new COpLongChunkDeassociate());
    CopyMemberInto(*inverse);
    return inverse;
}

std::unique_ptr<CAtomOperation> COpLongChunkDeassociate::CreateAtomInverse() const
{
    std::unique_ptr<COpLongChunkAssociate> inverse(new COpLongChunkAssociate());
    CopyMemberInto(*inverse);
    return inverse;
}

// --- COpLongChunkChangeStaff ---

COpLongChunkChangeStaff::COpLongChunkChangeStaff(CLongChunkData& span, CStaff& staff) : CScoreAtomOperation(kMergeNone)
{
    LongChunkOpCaptureSpan(*this, span, Path());
    CaptureStaff(&staff, m_target);
}

std::unique_ptr<CAtomOperation> COpLongChunkChangeStaff::CreateAtomInverse() const
{
    std::unique_ptr<COpLongChunkChangeStaff> inverse(new COpLongChunkChangeStaff());
    // The copy brings over the span's id, which does not change with the staff. Part and staff are
    // then exchanged: for a move from staff A to staff B, the inverse looks for the span in B and
    // has A as its target.
    CopyPathInto(*inverse);
    // The span then lies in the target staff; it goes back to this one.
    inverse->Path().ids[SScorePath::kPart] = m_target.ids[SScorePath::kPart];
    inverse->Path().ids[SScorePath::kStaff] = m_target.ids[SScorePath::kStaff];
    inverse->m_target.ids[SScorePath::kPart] = GetPath().ids[SScorePath::kPart];
    inverse->m_target.ids[SScorePath::kStaff] = GetPath().ids[SScorePath::kStaff];
    return inverse;
}

bool COpLongChunkChangeStaff::Apply()
{
    CLongChunkData* span = ResolveTargets() ? LongChunkOpFindSpan(GetPath()) : nullptr;
    if (span == nullptr || !ResolveSecondPath(m_target) || m_target.GetStaff() == nullptr)
        return false;
    return span->SetStaff(m_target.GetStaff());
}

// --- COpLongChunkVoice ---

COpLongChunkVoice::COpLongChunkVoice(CLongChunkData& span, int voice)
    : CScoreAtomOperation(kMergeNone), m_voice(voice), m_oldVoice(span.GetVoice())
{
    LongChunkOpCaptureSpan(*this, span, Path());
}

std::unique_ptr<CAtomOperation> COpLongChunkVoice::CreateAtomInverse() const
{
    // The constructor takes the voice to apply first, so the old voice goes in front: a change
    // from 1 to 2 is undone by one that applies 1.
    std::unique_ptr<COpLongChunkVoice> inverse(new COpLongChunkVoice(m_oldVoice, m_voice));
    CopyPathInto(*inverse);
    return inverse;
}

bool COpLongChunkVoice::Apply()
{
    CLongChunkData* span = ResolveTargets() ? LongChunkOpFindSpan(GetPath()) : nullptr;
    if (span == nullptr)
        return false;
    span->ApplyVoice(m_voice);
    return true;
}

} // namespace ov
