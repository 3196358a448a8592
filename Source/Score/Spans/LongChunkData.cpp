/*
 * Keeps one span consistent with its staff, its two markers and the pieces drawn for it in each
 * measure. Loading first stores ids in pending rows, and ResolveReference turns them into pointers
 * as objects turn up. Edits reach the span either through a recorded operation or, without a
 * history, through the matching direct setter. Pieces are derived from the markers, so a change of
 * markers has to be followed by RebuildChunks and then UpdateGeometry, which RefreshPieces runs in
 * that order or postpones while a handle is dragged. Each link is cleared on both sides before a
 * span goes away.
 */
#include "Score/Spans/LongChunkData.h"

#include "Score/Format/ENFValues.h"
#include "Score/Format/ENFWriter.h"
#include "Score/Format/ObjectFactory.h"
#include "Score/Format/ScoreKind.h"
#include "Score/Measures/Measure.h"
#include "Score/ModelOperations/Chunks/LongChunkOperations.h"
#include "Score/ModelOperations/Chunks/LongChunkValueOperations.h"
#include "Score/Operations/OperationRecorder.h"
#include "Score/Parts/Part.h"
#include "Score/Spans/LongChunk.h"
#include "Score/Spans/LongChunkEnd.h"
#include "Score/Spans/SpanPieces.h"
#include "Score/Staves/Staff.h"
#include "Score/Systems/SystemManager.h"

#include <algorithm>
#include <memory>
#include <utility>

namespace ov {

namespace {

constexpr UINT kSpanVisibilityStep = 44115;
// Clears the last character of a kind so that another can be put there. For 'slu-' (0x736C752D)
// the mask leaves 0x736C7500, and adding '[' (0x5B) gives 0x736C755B, which is 'slu['.
constexpr DWORD kSpanFamilyMask = 0xFFFFFF00;

// A span's value atom is recorded when the recorder keeps a history and the
// span stands in a staff (its path needs one); otherwise the value changes
// at once.
template <typename MakeOperation, typename ChangeDirectly>
void LongChunkRecordValue(COperationRecorder& recorder, const CLongChunkData& span, MakeOperation&& makeOperation,
                          ChangeDirectly&& changeDirectly)
{
    if (span.GetStaff() != nullptr)
        RecordOrApply(&recorder, std::forward<MakeOperation>(makeOperation),
                      std::forward<ChangeDirectly>(changeDirectly));
    else
        changeDirectly();
}

} // namespace

CLongChunkData::CLongChunkData(DWORD kind, DWORD id) : CScoreObject(kind, id) {}

CLongChunkData::~CLongChunkData()
{
    // The markers outlive the span in their measures, so their pointers back to it are cleared
    // here.
    if (m_pStartMarker != nullptr)
        m_pStartMarker->SetSpanDataLink(nullptr);
    if (m_pEndMarker != nullptr)
        m_pEndMarker->SetSpanDataLink(nullptr);
    if (m_pStaff != nullptr)
        m_pStaff->RemoveSpanData(*this);
    // An empty replacement list leaves no piece to keep, so every piece is destroyed.
    ReplacePieces({});
}

DWORD CLongChunkData::GetStartMarkerKind() const
{
    return (GetKind() & kSpanFamilyMask) | '[';
}

DWORD CLongChunkData::GetEndMarkerKind() const
{
    return (GetKind() & kSpanFamilyMask) | ']';
}

bool CLongChunkData::SetStaff(CStaff* staff)
{
    if (staff == m_pStaff)
        return true;
    if (m_pStaff != nullptr)
        m_pStaff->RemoveSpanData(*this);
    // The pointer is already set while AddSpanData runs and is taken back if the staff refuses.
    // The former staff is not restored then, so a failed call leaves the span without a staff.
    m_pStaff = staff;
    if (staff != nullptr && !staff->AddSpanData(*this)) {
        m_pStaff = nullptr;
        return false;
    }
    return true;
}

bool CLongChunkData::AttachMarker(CLongChunkEnd& marker)
{
    // The slot is chosen by kind before anything changes, so a marker of another family is refused
    // with both spans as they were.
    CLongChunkEnd** slot = nullptr;
    if (marker.GetKind() == GetStartMarkerKind())
        slot = &m_pStartMarker;
    else if (marker.GetKind() == GetEndMarkerKind())
        slot = &m_pEndMarker;
    if (slot == nullptr)
        return false;
    if (*slot == &marker)
        return true;
    // A marker belongs to one span at a time. Its former span must clear its own slot, or two
    // spans would point at the same marker.
    if (marker.GetSpanData() != nullptr)
        marker.GetSpanData()->DetachMarker(marker);
    // The marker that held the slot loses only its link; it is neither deleted nor taken out of
    // its measure.
    if (*slot != nullptr)
        (*slot)->SetSpanDataLink(nullptr);
    *slot = &marker;
    marker.SetSpanDataLink(this);
    return true;
}

void CLongChunkData::DetachMarker(CLongChunkEnd& marker)
{
    if (m_pStartMarker == &marker)
        m_pStartMarker = nullptr;
    if (m_pEndMarker == &marker)
        m_pEndMarker = nullptr;
    // The link is cleared only if it still names this span, so a marker that points at another
    // span keeps that link.
    if (marker.GetSpanData() == this)
        marker.SetSpanDataLink(nullptr);
}

int CLongChunkData::GetSubType() const
{
    return 0;
}

void CLongChunkData::SetSubTypeDirect(int /*subType*/) {}

bool CLongChunkData::GetKindFlag() const
{
    return false;
}

bool CLongChunkData::Delete(COperationRecorder& recorder, int /*flag*/)
{
    return RecordSpanDeletion(recorder, *this);
}

void CLongChunkData::CollectChunks(CScoreObjectList& list) const
{
    // The list receives plain pointers and no ownership. They hold only until the next rebuild,
    // which may destroy pieces.
    list.insert(list.end(), m_pieces.begin(), m_pieces.end());
}

CLongChunk* CLongChunkData::GetFirstChunk() const
{
    return m_pieces.empty() ? nullptr : m_pieces.front();
}

CLongChunk* CLongChunkData::GetLastChunk() const
{
    return m_pieces.empty() ? nullptr : m_pieces.back();
}

void CLongChunkData::AdjustMarkers(COperationRecorder& /*recorder*/) {}

bool CLongChunkData::IsFreeSpan() const
{
    return false;
}

int CLongChunkData::GetExtraValue() const
{
    return 0;
}

void CLongChunkData::SetExtraValue(int /*value*/) {}

bool CLongChunkData::IsHairpin() const
{
    return false;
}

int CLongChunkData::GetBasePitch() const
{
    return 0;
}

void CLongChunkData::SetBasePitchDirect(int /*pitch*/) {}

void CLongChunkData::SetBasePitch(COperationRecorder& recorder, int pitch)
{
    LongChunkRecordValue(
        recorder, *this, [&] { return std::make_unique<COpLongChunkBasePitchEx>(*this, pitch); },
        [&] { SetBasePitchDirect(pitch); });
}

int CLongChunkData::GetProperty(int index) const
{
    return index == 0 ? GetProperty0() : 0;
}

void CLongChunkData::SetProperty(int index, int value)
{
    if (index == 0)
        SetProperty0(value);
}

int CLongChunkData::GetProperty0() const
{
    return 0;
}

void CLongChunkData::SetProperty0(int /*value*/) {}

void CLongChunkData::RecordProperty0(COperationRecorder& recorder, int value)
{
    SetProperty(recorder, 0, value);
}

int CLongChunkData::GetVoice() const
{
    return -1;
}

void CLongChunkData::SetVoiceDirect(int /*voice*/) {}

void CLongChunkData::ApplyVoice(int voice)
{
    SetVoiceDirect(voice);
    // Runs after the voice is stored, so that an override collecting chunks by voice sees the new
    // value.
    UpdateAssociations();
}

void CLongChunkData::SetVoice(COperationRecorder& recorder, int voice)
{
    RecordOrApply(
        &recorder, [&] { return std::make_unique<COpLongChunkVoice>(*this, voice); }, [&] { ApplyVoice(voice); });
}

int CLongChunkData::GetStartHandleOffset(int /*lineSpacing*/) const
{
    return 0;
}

int CLongChunkData::GetEndHandleOffset(int /*lineSpacing*/) const
{
    return 0;
}

void CLongChunkData::IncludeVoices(const int* voices, int count)
{
    const int voice = GetVoice();
    for (int index = 0; index < count; ++index) {
        // A span without a voice (-1) matches whichever voice is listed, yet an empty list
        // includes nothing. With voice 2 and the list 1, 2 the second entry matches. No match
        // leaves the flag as it was, without clearing it.
        if (voice == -1 || voices[index] == voice)
            SetIncluded(true);
    }
}

void CLongChunkData::CopyPropertiesFrom(COperationRecorder& /*recorder*/, const CLongChunkData& /*other*/) {}

void CLongChunkData::UpdateAssociations() {}

void CLongChunkData::MarkChunks(bool /*mark*/) {}

void CLongChunkData::SetUncommonNameDirect(const CString& /*text*/) {}

CString CLongChunkData::GetUncommonName() const
{
    return CString();
}

void CLongChunkData::SetUncommonName(COperationRecorder& recorder, const CString& text)
{
    LongChunkRecordValue(
        recorder, *this, [&] { return std::make_unique<COpLongChunkUncommonName>(*this, text); },
        [&] { SetUncommonNameDirect(text); });
}

bool CLongChunkData::IsValid() const
{
    return true;
}

bool CLongChunkData::AssociateWithSpan(CChunk& /*chunk*/)
{
    return false;
}

bool CLongChunkData::DeassociateFromSpan(CChunk& /*chunk*/)
{
    return false;
}

bool CLongChunkData::Associate(COperationRecorder& recorder, CChunk& chunk)
{
    return RecordOrApply(
        &recorder, [&] { return std::make_unique<COpLongChunkAssociate>(*this, chunk); },
        [&] { return AssociateWithSpan(chunk); });
}

bool CLongChunkData::Deassociate(COperationRecorder& recorder, CChunk& chunk)
{
    return RecordOrApply(
        &recorder, [&] { return std::make_unique<COpLongChunkDeassociate>(*this, chunk); },
        [&] { return DeassociateFromSpan(chunk); });
}

void CLongChunkData::MoveToMarkersStaff(COperationRecorder& recorder)
{
    if (m_pStartMarker == nullptr || m_pEndMarker == nullptr)
        return;
    CStaff* startStaff = m_pStartMarker->GetStaff();
    CStaff* endStaff = m_pEndMarker->GetStaff();
    // This also covers markers and span that all have no staff: the three null pointers are equal
    // and nothing is done.
    if (startStaff == endStaff && startStaff == m_pStaff)
        return;
    // The span cannot be drawn from one staff to another, nor moved to no staff, so it is deleted
    // through the recorder.
    if (startStaff != endStaff || startStaff == nullptr) {
        Delete(recorder, 0);
        return;
    }
    CLongChunkData* copy = RecordSpanCreation(&recorder, *startStaff, GetKind(), recorder.NewId(), GetSubType());
    // A staff that refuses the copy leaves the span where it is.
    if (copy == nullptr)
        return;
    // The copy gets markers of its own at the same measures and positions. The originals stay with
    // this span, whose deletion below takes them along.
    for (const CLongChunkEnd* marker : { m_pStartMarker, m_pEndMarker })
        RecordMarkerCreation(recorder, *copy, *marker->GetMeasure(), marker->GetKind(), marker->GetPosition());
    // Properties come before the rebuild, since the pieces may depend on them, and the markers
    // must exist by then because the pieces are derived from them.
    copy->CopyPropertiesFrom(recorder, *this);
    copy->RebuildChunks();
    copy->UpdateGeometry();
    // Comes last because the copy is filled from this span and its markers. Nothing may use the
    // span's members after this call.
    Delete(recorder, 0);
}

void CLongChunkData::Remove(CScoreObjectList* removed)
{
    // The pieces must be collected now, as the destructor empties the piece list.
    if (removed != nullptr)
        CollectChunks(*removed);
    ReleaseMembers();
    if (m_pStaff != nullptr)
        m_pStaff->RemoveSpanData(*this);
    if (removed != nullptr) {
        // The list keeps addresses only: the pieces go with the span.
        removed->push_back(this);
    }
    // The span must have been created with new. Its destructor unlinks the markers and destroys
    // the pieces, so callers may compare the collected addresses but not follow them.
    delete this;
}

void CLongChunkData::ReleaseMembers() {}

void CLongChunkData::SetHidden(COperationRecorder& recorder, bool hidden)
{
    recorder.Begin(kSpanVisibilityStep);
    LongChunkRecordValue(
        recorder, *this, [&] { return std::make_unique<COpHideLongChunk>(*this, hidden); },
        [&] { SetHiddenState(hidden); });
    recorder.End();
}

void CLongChunkData::SetProperty(COperationRecorder& recorder, int index, int value)
{
    LongChunkRecordValue(
        recorder, *this, [&] { return std::make_unique<COpLongChunkProperty>(*this, index, value); },
        [&] { SetProperty(index, value); });
}

void CLongChunkData::SetStaffId(DWORD id)
{
    // Makes the rows on first use, so the three id setters can be called in whatever order.
    if (m_pendingIds.size() != 3)
        PrepareRead();
    m_pendingIds[kStaffRow].assign(1, id);
}

void CLongChunkData::SetMarkerIds(DWORD start, DWORD end)
{
    if (m_pendingIds.size() != 3)
        PrepareRead();
    // The order matters: ResolveReference takes the first entry for the start marker and the
    // second for the end marker.
    m_pendingIds[kMarkerRow] = { start, end };
}

void CLongChunkData::AddAssociatedId(DWORD id)
{
    if (m_pendingIds.size() != 3)
        PrepareRead();
    m_pendingIds[kAssociatedRow].push_back(id);
}

int CLongChunkData::GetAssociatedIdCount() const
{
    return m_pendingIds.size() == 3 ? static_cast<int>(m_pendingIds[kAssociatedRow].size()) : 0;
}

void CLongChunkData::SetIncluded(bool included)
{
    CScoreObject::SetIncluded(included);
    for (CLongChunkEnd* marker : { m_pStartMarker, m_pEndMarker }) {
        // The span's own flag is set first, and a marker already in the wanted state is not told
        // again.
        if (marker != nullptr && marker->IsIncluded() != included)
            marker->SetIncluded(included);
    }
}

bool CLongChunkData::IncludeIfSelected()
{
    // Calls the base version on purpose. The override would clear the markers' flags too, and
    // those are read below to decide whether the span counts.
    CScoreObject::SetIncluded(false);
    bool counts = IsSelected();
    for (const CLongChunkEnd* marker : { m_pStartMarker, m_pEndMarker }) {
        if (marker == nullptr)
            continue;
        const CMeasure* measure = marker->GetMeasure();
        if ((measure != nullptr && measure->IsWhollySelected()) || marker->IsIncluded())
            counts = true;
    }
    // Passes the flag to both markers, so one included marker brings in the span and, through it,
    // the other marker.
    if (counts)
        SetIncluded(true);
    return IsIncluded();
}

void CLongChunkData::ReadBody(CENFReader& reader)
{
    PrepareRead();
    // The fields must be read in the order WriteBody writes them. Only ids are known at this
    // point, so the pointers stay unset until ResolveReference.
    m_pendingIds[kStaffRow][0] = ReadEnfU32(reader);
    m_pendingIds[kMarkerRow][0] = ReadEnfU32(reader);
    m_pendingIds[kMarkerRow][1] = ReadEnfU32(reader);
    m_hidden = ReadEnfU8(reader) != 0 ? 1 : 0;
}

void CLongChunkData::ResolveReference(CScoreObject* object)
{
    if (m_pendingIds.size() != 3)
        return;
    const DWORD id = object->GetId();
    // Id 0 stands for a missing marker, as WriteBody writes it, and must not match an object.
    if (id != 0 && IsPendingReference(kMarkerRow, id)) {
        auto* marker = dynamic_cast<CLongChunkEnd*>(object);
        const std::vector<DWORD>& ids = m_pendingIds[kMarkerRow];
        // With the row 12, 15 an object with id 15 has to be an end marker; one with id 12 has to
        // be a start marker.
        const DWORD wanted = id == ids[0] ? GetStartMarkerKind() : GetEndMarkerKind();
        // The marker must be of the span's family, of the end the row
        // names, and name this span in return.
        if (marker == nullptr || marker->GetKind() != wanted || !marker->IsPendingReference(1, GetId())
            || (marker->GetSpanData() != nullptr && marker->GetSpanData() != this)) {
            RefuseLink();
            return;
        }
        AttachMarker(*marker);
        return;
    }
    if (m_pStaff == nullptr && object->GetKind() == MakeKind("staf") && IsPendingReference(kStaffRow, id)) {
        // The staff adopts the span data when it resolves its own list; a
        // staff that does not list it leaves it without a staff.
        auto* staff = static_cast<CStaff*>(object);
        // The staff's list already holds this span, so the pointer is set directly. SetStaff would
        // call AddSpanData for it a second time.
        if (staff->FindSpanData(GetId()) == this)
            m_pStaff = staff;
    }
}

void CLongChunkData::CollectInto(CScoreObjectList& list)
{
    list.push_back(this);
}

void CLongChunkData::DropLinks()
{
    // A load that drops the span data may keep its markers.
    for (CLongChunkEnd* marker : { m_pStartMarker, m_pEndMarker }) {
        if (marker != nullptr && marker->GetSpanData() == this)
            marker->SetSpanDataLink(nullptr);
    }
    // The pointers are dropped without calling the staff. The destructor then finds them null and
    // does not reach into objects the load may have destroyed already.
    m_pStartMarker = nullptr;
    m_pEndMarker = nullptr;
    m_pStaff = nullptr;
}

void CLongChunkData::PrepareRead()
{
    m_pendingIds.resize(3);
    // Zeros hold the places that ReadBody fills by index. The associated row gets no entry here
    // and grows through AddAssociatedId.
    m_pendingIds[kStaffRow].assign(1, 0);
    m_pendingIds[kMarkerRow].assign(2, 0);
}

void CLongChunkData::WriteRecord(CENFWriter& writer)
{
    writer.OpenRecord(GetKind(), GetId());
    WriteBody(writer);
    writer.CloseRecord();
}

void CLongChunkData::WriteBody(CENFWriter& writer)
{
    // A missing staff or marker is written as id 0, which keeps the record the same length
    // whatever the span lacks.
    WriteEnfU32(writer, m_pStaff != nullptr ? m_pStaff->GetId() : 0);
    WriteEnfU32(writer, m_pStartMarker != nullptr ? m_pStartMarker->GetId() : 0);
    WriteEnfU32(writer, m_pEndMarker != nullptr ? m_pEndMarker->GetId() : 0);
    WriteEnfU8(writer, m_hidden);
}

void CLongChunkData::RefreshPieces()
{
    if (m_shapeEditing) {
        m_piecesDue = true;
        return;
    }
    RebuildChunks();
    UpdateGeometry();
}

void CLongChunkData::BeginShapeEdit()
{
    m_shapeEditing = true;
}

void CLongChunkData::EndShapeEdit()
{
    // The flag has to fall before RefreshPieces is called, or that call would only note the
    // refresh as due again. However many refreshes came due during the drag, one rebuild follows.
    m_shapeEditing = false;
    if (m_piecesDue) {
        m_piecesDue = false;
        RefreshPieces();
    }
}

void CLongChunkData::ReplacePieces(std::vector<CLongChunk*> pieces)
{
    // The new list is in place before old pieces are destroyed. Going from A, B, C to B, D keeps B
    // and destroys A and C.
    std::vector<CLongChunk*> old = std::move(m_pieces);
    m_pieces = std::move(pieces);
    for (CLongChunk* piece : old) {
        if (std::find(m_pieces.begin(), m_pieces.end(), piece) != m_pieces.end())
            continue;
        // The piece lets go of the span first, so its destructor cannot call back into a span that
        // may itself be in destruction.
        piece->ForgetSpanData();
        delete piece;
    }
}

bool CLongChunkData::PlacesPiecesOnRebuild() const
{
    return false;
}

// A kind that uses the RebuildPieces overload without a make function has to override this to get
// new pieces.
CLongChunk* CLongChunkData::MakePiece(DWORD /*id*/)
{
    return nullptr;
}

void CLongChunkData::RebuildPieces(CMeasure* first, const CMeasure* last,
                                   const std::function<CLongChunk*(DWORD id)>& make)
{
    // What the gathering leaves in old, ReplacePieces destroys.
    std::vector<CLongChunk*> old = GetPieces();
    // The gathering works on a copy, so m_pieces still lists every old piece when ReplacePieces
    // looks for those to destroy.
    ReplacePieces(GatherSpanPieces(old, GetStaff(), first, last, make));
}

void CLongChunkData::RebuildPieces(CMeasure* first, const CMeasure* last)
{
    RebuildPieces(first, last, [this](DWORD id) { return MakePiece(id); });
}

int CLongChunkData::LayPiecesEndToEnd(int firstStartX, int lastEndX)
{
    // With measures 400, 300 and 500 wide, a first start of 100 and a last end of 200, the lengths
    // are 300, 300 and 200. The total is 800, and the middle piece has 300 before it and 200 after
    // it.
    return LaySpanPiecesEndToEnd(m_pieces, firstStartX, lastEndX);
}

} // namespace ov
