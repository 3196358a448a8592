/*
 * Each Apply here resolves the staff, looks the span up by id in it and then calls the direct
 * change on the staff or span; a failed lookup returns false before anything changes. Constructors
 * taking live objects record ids and old values, while inverses start from the private
 * constructors and receive their paths by copying. Old values, such as a voice, must therefore be
 * captured before the change is applied.
 */
#include "Score/Operations/LongChunkOperations.h"

#include "Score/Chunks/DurationChunk.h"
#include "Score/Chunks/VerticalEventChunk.h"
#include "Score/Measure.h"
#include "Score/Spans/LongChunkData.h"
#include "Score/Staff.h"

namespace ov {

namespace {

CLongChunkData* LongChunkOpFindSpan(const SScorePath& path)
{
    // Null both when the path leads to no span data and when the data found is of another class.
    return dynamic_cast<CLongChunkData*>(FindPathSpanData(path));
}

// The span's own path: its staff and its id on the chunk level.
void LongChunkOpCaptureSpan(CScoreAtomOperation& atom, CLongChunkData& span, SScorePath& path)
{
    atom.CaptureStaff(span.GetStaff(), path);
    // Only the id is stored, with no pointer to the span, because a deletion and its undo leave a
    // different object under the same id.
    path.ids[SScorePath::kChunk] = span.GetId();
}

} // namespace

// --- COpLongChunkCreate ---

COpLongChunkCreate::COpLongChunkCreate(CStaff& staff, DWORD kind, DWORD id)
    : CScoreAtomOperation(kMergeNone), m_kind(kind)
{
    CaptureStaff(&staff, Path());
    // The new span's id is chosen by the caller and sits in the path from the start, so the
    // inverse can address the span with a plain copy of this path.
    Path().ids[SScorePath::kChunk] = id;
}

COpLongChunkCreate::COpLongChunkCreate(DWORD kind, int voice)
    : CScoreAtomOperation(kMergeNone), m_kind(kind), m_voice(voice)
{
}

std::unique_ptr<CAtomOperation> COpLongChunkCreate::CreateAtomInverse() const
{
    // Uses new because the constructor is private: friendship covers this class but not
    // std::make_unique.
    std::unique_ptr<COpLongChunkDel> inverse(new COpLongChunkDel());
    CopyPathInto(*inverse);
    inverse->m_kind = m_kind;
    // A voice of -1 is passed on unchanged, so a later re-creation from that deletion also leaves
    // the new span's own voice alone.
    inverse->m_voice = m_voice;
    return inverse;
}

bool COpLongChunkCreate::Apply()
{
    CStaff* staff = ResolveTargets() ? GetPath().GetStaff() : nullptr;
    if (staff == nullptr || !staff->CreateSpanDirect(m_kind, GetPath().ids[SScorePath::kChunk]))
        return false;
    // The voice can be set only now, once the staff's list holds the span under its id.
    if (m_voice != -1) {
        if (CLongChunkData* span = LongChunkOpFindSpan(GetPath()))
            span->SetVoiceDirect(m_voice);
    }
    return true;
}

// --- COpLongChunkDel ---

COpLongChunkDel::COpLongChunkDel(CLongChunkData& span)
    : CScoreAtomOperation(kMergeNone), m_kind(span.GetKind()), m_voice(span.GetVoice())
{
    // Kind and voice were read above, while the span exists; with the id in the path they are what
    // a re-creation needs.
    LongChunkOpCaptureSpan(*this, span, Path());
}

std::unique_ptr<CAtomOperation> COpLongChunkDel::CreateAtomInverse() const
{
    // Carries kind, voice and, through the path, the id. Members are not recorded here; joining
    // chunks to the span is the work of the association atoms.
    std::unique_ptr<COpLongChunkCreate> inverse(new COpLongChunkCreate(m_kind, m_voice));
    CopyPathInto(*inverse);
    return inverse;
}

bool COpLongChunkDel::Apply()
{
    CLongChunkData* span = ResolveTargets() ? LongChunkOpFindSpan(GetPath()) : nullptr;
    if (span == nullptr)
        return false;
    // The span is destroyed here, so the pointer must not be used afterwards.
    span->Remove(nullptr);
    return true;
}

// --- Association ---

CLongChunkMemberAtom::CLongChunkMemberAtom(CLongChunkData& span, CChunk& chunk, bool associate)
    : CScoreAtomOperation(kMergeNone), m_associate(associate)
{
    LongChunkOpCaptureSpan(*this, span, Path());
    CaptureMember(chunk);
}

void CLongChunkMemberAtom::CaptureMember(CChunk& chunk)
{
    // The depth counts the levels below the measure that name the chunk. A duration chunk takes
    // two: its event, then itself.
    if (auto* duration = dynamic_cast<CDurationChunk*>(&chunk)) {
        m_chunkDepth = 2;
        CaptureMeasurePath(duration->GetMeasure(), m_chunkPath);
        CVerticalEventChunk* event = duration->GetVerticalEvent();
        m_chunkPath.ids[SScorePath::kChunk] = event != nullptr ? event->GetId() : 0;
        m_chunkPath.ids[SScorePath::kSubChunk] = chunk.GetId();
        return;
    }
    // A chunk owned by a duration chunk takes three levels: event 20, stem 21 and head 22 give the
    // ids 20, 21, 22 and depth 3.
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
    auto* measureChunk = dynamic_cast<CMeasureChunk*>(&chunk);
    CaptureMeasurePath(measureChunk != nullptr ? measureChunk->GetMeasure() : nullptr, m_chunkPath);
    m_chunkPath.ids[SScorePath::kChunk] = chunk.GetId();
}

void CLongChunkMemberAtom::CopyMemberInto(CLongChunkMemberAtom& inverse) const
{
    CopyPathInto(inverse);
    // Only ids are copied, so the inverse resolves its own pointers. The direction is not copied
    // either: the inverse's constructor has already set the opposite one.
    inverse.m_chunkPath.ids = m_chunkPath.ids;
    inverse.m_chunkDepth = m_chunkDepth;
}

bool CLongChunkMemberAtom::Apply()
{
    CLongChunkData* span = ResolveTargets() ? LongChunkOpFindSpan(GetPath()) : nullptr;
    if (span == nullptr || !ResolvePath(GetScore(), m_chunkDepth, m_chunkPath))
        return false;
    // The depth becomes a path level: depth 1 reads kChunk, 2 kSubChunk and 3 kSubSubChunk. This
    // relies on those levels following kMeasure in that order.
    CChunk* chunk = m_chunkPath.GetChunk(static_cast<SScorePath::ELevel>(SScorePath::kMeasure + m_chunkDepth));
    if (chunk == nullptr)
        return false;
    return m_associate ? span->AssociateDirect(*chunk) : span->DeassociateDirect(*chunk);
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
    // Keeps the span's id on the chunk level; only part and staff are exchanged below. Moving span
    // 40 from staff 5 to staff 9 gives an inverse that looks for span 40 in staff 9 and targets
    // staff 5.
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
    // The two voices change places: an atom going from voice 0 to 2 holds (2, 0), its inverse (0,
    // 2).
    std::unique_ptr<COpLongChunkVoice> inverse(new COpLongChunkVoice(m_oldVoice, m_voice));
    CopyPathInto(*inverse);
    return inverse;
}

bool COpLongChunkVoice::Apply()
{
    CLongChunkData* span = ResolveTargets() ? LongChunkOpFindSpan(GetPath()) : nullptr;
    if (span == nullptr)
        return false;
    // Unlike the SetVoiceDirect of a re-creation, this also renews the members, which an existing
    // span may already have.
    span->ApplyVoice(m_voice);
    return true;
}

} // namespace ov
