/*
 * Ties a marker to its span data in both directions and keeps the two in step through moves,
 * inclusion, deletion and loading. A drag turns a pointer x into a measure and a position,
 * MoveMarker carries any overflow into neighbouring measures, and the span data then corrects its
 * markers and refreshes its pieces. Loading goes in stages: PrepareRead shapes the pending id
 * rows, ReadBody fills them, ResolveReference turns the span id into a link, and RemoveIfEmpty
 * drops a marker whose id found no object.
 */
#include "Score/Spans/LongChunkEnd.h"

#include "Score/Format/ENFValues.h"
#include "Score/Format/ScoreKind.h"
#include "Score/Measures/Measure.h"
#include "Score/MidiModel.h"
#include "Score/Operations/OperationRecorder.h"
#include "Score/PageLayout/Pages/ENFStaff.h"
#include "Score/Score.h"
#include "Score/ScoreLogging.h"
#include "Score/Spans/LongChunkData.h"

#include <algorithm>
#include <vector>

namespace ov {

namespace {

// A kind is four characters with the last in the low byte, so this mask keeps the family and its
// complement keeps the tag.
constexpr DWORD kMarkerFamilyMask = 0xFFFFFF00;
constexpr DWORD kMarkerStartTag = '[';
constexpr DWORD kMarkerEndTag = ']';
constexpr DWORD kMarkerSpanDataTag = '-';
constexpr std::size_t kMarkerSpanRow = 1;

// Brings a hidden measure a marker steps into on screen.
void ShowMarkerMeasure(CMeasure& measure, COperationRecorder& recorder)
{
    if (measure.IsVisible())
        return;
    measure.SetVisible(recorder, true);
}

// A null or empty row answers false, which leaves MoveMarker free to step past any measure.
bool IsRowMeasure(const CENFStaff* row, const CMeasure* measure, bool first)
{
    if (row == nullptr || row->GetMeasures().empty())
        return false;
    return (first ? row->GetMeasures().front() : row->GetMeasures().back()) == measure;
}

} // namespace

CLongChunkEnd::CLongChunkEnd(DWORD kind, DWORD id) : CMeasureChunk(kind, id) {}

CLongChunkEnd::~CLongChunkEnd()
{
    // The span data holds a plain pointer to this marker, which would dangle after the destructor.
    if (m_pSpanData != nullptr)
        m_pSpanData->DetachMarker(*this);
}

bool CLongChunkEnd::IsMarkerKind(DWORD kind)
{
    const DWORD tag = kind & ~kMarkerFamilyMask;
    return tag == kMarkerStartTag || tag == kMarkerEndTag;
}

DWORD CLongChunkEnd::GetSpanDataKind() const
{
    // For example 'slu[' loses its last byte and gains '-', which gives 'slu-'.
    return (GetKind() & kMarkerFamilyMask) | kMarkerSpanDataTag;
}

// Judged by the kind alone, so it also answers for a marker without span data; IsStartMarker asks
// the span data instead.
bool CLongChunkEnd::IsStartKind() const
{
    return (GetKind() & ~kMarkerFamilyMask) == kMarkerStartTag;
}

DWORD CLongChunkEnd::GetSpanDataId() const
{
    return m_pSpanData != nullptr ? m_pSpanData->GetId() : 0;
}

bool CLongChunkEnd::IsStartMarker() const
{
    return m_pSpanData != nullptr && m_pSpanData->GetStartMarker() == this;
}

bool CLongChunkEnd::IsEndMarker() const
{
    return m_pSpanData != nullptr && m_pSpanData->GetEndMarker() == this;
}

void CLongChunkEnd::SetSpanDataId(DWORD id)
{
    // Rows already in shape are left alone, because PrepareRead sets row 1 back to 0.
    if (m_pendingIds.size() != 3 || m_pendingIds[kMarkerSpanRow].size() != 1)
        PrepareRead();
    m_pendingIds[kMarkerSpanRow][0] = id;
}

void CLongChunkEnd::DragMarker(int x, const CENFStaff& row, COperationRecorder& recorder)
{
    CMeasure* measure = GetMeasure();
    int offset = 0;
    // This call only tests that the marker's measure stands in the row; the offset used further
    // down is the one FindMeasureAt gives for the target.
    if (measure == nullptr || !row.GetOffsetInMeasure(measure, row.GetLeftX(), offset))
        return;
    // The measure under x, so that a drag over several measures of
    // different widths lands where the pointer is.
    CMeasure* target = row.FindMeasureAt(row.GetLeftX() + x, true, offset);
    if (target == nullptr)
        return;
    const int width = target->GetContentWidth();
    // Scales the offset within the content to the measure's range: content left 40, width 200 and
    // offset 90 give 50 / 200 of 0x8000, which is 0x2000. A measure without content width keeps
    // the old position instead of dividing by zero.
    const int p = width > 0
        ? static_cast<int>(static_cast<double>(offset - target->GetContentLeft()) / width * kMeasureEnd)
        : GetPosition();
    if (target != measure) {
        ShowMarkerMeasure(*target, recorder);
        // Must come before MoveMarker, which counts p from the measure the marker stands in.
        ChangeMeasure(recorder, *target);
    }
    MoveMarker(&row, p, recorder);
    if (m_pSpanData != nullptr)
        m_pSpanData->RefreshPieces();
    // The span now covers other notes: its MIDI measure performs them anew.
    CMeasure* landed = GetMeasure();
    const CScore* score = landed != nullptr && landed->GetMidiObject() != nullptr ? landed->GetScore() : nullptr;
    if (IMidiModel* midi = score != nullptr ? score->GetMidi() : nullptr)
        midi->RefreshMeasure(*landed);
}

void CLongChunkEnd::MoveMarker(const CENFStaff* row, int p, COperationRecorder& recorder)
{
    CMeasure* const before = GetMeasure();
    if (before == nullptr)
        return;
    CMeasure* measure = before;
    // Each step back adds one measure width: p = -0x1000 becomes 0x7000 of the previous measure.
    // The row test looks at the measure the marker started in, not at those it passes.
    if (p < 0 && !IsRowMeasure(row, before, true)) {
        if (measure->GetPrevious() == nullptr)
            p = 0;
        while (p < 0 && measure->GetPrevious() != nullptr) {
            measure = measure->GetPrevious();
            ShowMarkerMeasure(*measure, recorder);
            p += kMeasureEnd;
        }
        // Takes effect when the staff ran out of measures before p reached 0.
        p = std::max(p, 0);
    } else if (p > kMeasureEnd && !IsRowMeasure(row, before, false)) {
        if (measure->GetNext() == nullptr)
            p = kMeasureEnd;
        while (p > kMeasureEnd && measure->GetNext() != nullptr) {
            measure = measure->GetNext();
            ShowMarkerMeasure(*measure, recorder);
            p -= kMeasureEnd;
        }
        // The same limit for a staff that ends while p is still too large.
        p = std::min(p, static_cast<int>(kMeasureEnd));
    }
    if (measure != before)
        ChangeMeasure(recorder, *measure);
    if (m_pSpanData != nullptr) {
        const CLongChunkEnd* start = m_pSpanData->GetStartMarker();
        const CLongChunkEnd* end = m_pSpanData->GetEndMarker();
        // A start moved past an end at 0x4000 in the same measure lands at 0x3FFF. Equal positions
        // pass unchanged.
        if (start == this && end != nullptr && end->GetMeasure() == measure && end->GetPosition() < p)
            p = end->GetPosition() - 1;
        else if (end == this && start != nullptr && start->GetMeasure() == measure && p < start->GetPosition())
            p = start->GetPosition() + 1;
    }
    // The span data corrects its markers only after the new measure and position are both in
    // place.
    SetPosition(&recorder, p);
    if (m_pSpanData != nullptr)
        m_pSpanData->AdjustMarkers(recorder);
}

bool CLongChunkEnd::IsSpanMarker() const
{
    return true;
}

int CLongChunkEnd::GetVoice() const
{
    return m_pSpanData != nullptr ? m_pSpanData->GetVoice() : -1;
}

void CLongChunkEnd::SetIncluded(bool included)
{
    CMeasureChunk::SetIncluded(included);
    // The comparison ends the exchange if the span data hands the flag back to its markers.
    if (m_pSpanData != nullptr && m_pSpanData->IsIncluded() != included)
        m_pSpanData->SetIncluded(included);
}

void CLongChunkEnd::IncludeVoices(const int* voices, int count)
{
    // A marker without span data has voice -1, so an ordinary voice number does not include it.
    const int voice = GetVoice();
    for (int index = 0; index < count; ++index) {
        if (voices[index] == voice)
            SetIncluded(true);
    }
}

bool CLongChunkEnd::Delete(COperationRecorder& recorder)
{
    return m_pSpanData != nullptr && m_pSpanData->Delete(recorder, 0);
}

void CLongChunkEnd::PrepareRead()
{
    CMeasureChunk::PrepareRead();
    // Exactly one entry, so that ReadBody can write to index 0 directly.
    m_pendingIds[kMarkerSpanRow].assign(1, 0);
}

void CLongChunkEnd::ReadBody(CENFReader& reader)
{
    CMeasureChunk::ReadBody(reader);
    m_pendingIds[kMarkerSpanRow][0] = ReadEnfU32(reader);
}

void CLongChunkEnd::ResolveReference(CScoreObject* object)
{
    const DWORD spanId = m_pendingIds.size() > kMarkerSpanRow && !m_pendingIds[kMarkerSpanRow].empty()
        ? m_pendingIds[kMarkerSpanRow][0]
        : 0;
    // An id of 0 means that no span data was named; everything that isn't the named object, such
    // as the measure, is left to the base class.
    if (spanId == 0 || object->GetId() != spanId) {
        CMeasureChunk::ResolveReference(object);
        return;
    }
    if (object->GetKind() != GetSpanDataKind()) {
        qCWarning(lcScore) << "span marker" << GetId() << "names object" << spanId << "of kind"
                           << KindToText(object->GetKind()).c_str() << "as its span data";
        RefuseLink();
        return;
    }
    auto* spanData = dynamic_cast<CLongChunkData*>(object);
    // The link may already have been made from the span data's side, and meeting the same object
    // again is no error.
    if (spanData != nullptr && m_pSpanData == spanData)
        return;
    // The span data must name this marker in return.
    if (spanData == nullptr || m_pSpanData != nullptr
        || !spanData->IsPendingReference(CLongChunkData::kMarkerRow, GetId()) || !spanData->AttachMarker(*this)) {
        qCWarning(lcScore) << "span marker" << GetId() << "and span data" << spanId << "do not name each other";
        RefuseLink();
    }
}

bool CLongChunkEnd::RemoveIfEmpty(CScoreObjectList* removed)
{
    const DWORD spanId = m_pendingIds.size() > kMarkerSpanRow && !m_pendingIds[kMarkerSpanRow].empty()
        ? m_pendingIds[kMarkerSpanRow][0]
        : 0;
    // Kept when it names no span data or when the link was made.
    if (spanId == 0 || m_pSpanData != nullptr)
        return false;
    qCWarning(lcScore) << "span marker" << GetId() << "names span data" << spanId << "that the file lacks; dropped";
    if (CMeasure* measure = GetMeasure())
        DetachFromMeasure(*measure, false, nullptr);
    // The marker does not delete itself; it is handed to the caller through the list, if there is
    // one.
    if (removed != nullptr)
        removed->push_back(this);
    return true;
}

void CLongChunkEnd::WriteBody(CENFWriter& writer, bool includedOnly)
{
    CMeasureChunk::WriteBody(writer, includedOnly);
    // Taken from the live link and not from the pending row, so an unlinked marker writes 0. The
    // order matches ReadBody.
    WriteEnfU32(writer, GetSpanDataId());
}

void CLongChunkEnd::DropLinks()
{
    CMeasureChunk::DropLinks();
    // A load that drops the marker may keep its span data.
    if (m_pSpanData != nullptr)
        m_pSpanData->DetachMarker(*this);
    m_pSpanData = nullptr;
}

} // namespace ov
