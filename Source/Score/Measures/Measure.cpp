/*
 * Keeps a measure's place in the grid, its chunks, its layout and its share in a key signature.
 * Chunks belong to one measure, while a key signature is owned by the measure it starts in and
 * merely pointed to by the later ones it covers, so ownership is checked wherever it is collected
 * or given up. Neighbours are found through the column and the row, which therefore must be set
 * before navigation works. Setters that take a recorder go through an operation or apply the
 * change directly; the plain ones bypass the undo history.
 */
#include "Score/Measures/Measure.h"

#include "Score/Chunks/ClefChunk.h"
#include "Score/Chunks/KeySignatureChunk.h"
#include "Score/Chunks/MeasureChunk.h"
#include "Score/Format/ObjectList.h"
#include "Score/Format/ScoreKind.h"
#include "Score/MidiModel.h"
#include "Score/ModelOperations/MeasureOperations.h"
#include "Score/Operations/OperationRecorder.h"
#include "Score/Parts/Part.h"
#include "Score/Score.h"
#include "Score/Spans/LongChunk.h"
#include "Score/Staves/Staff.h"
#include "Score/Systems/System.h"

#include <algorithm>

namespace ov {

namespace {

constexpr DWORD kMeasureKind = MakeKind("meas");
// "Show / hide measure".
constexpr UINT kShowHideMeasureStep = 44000;

} // namespace

// The parameter values stand in the order of EParam, which indexes the array.
CMeasure::CMeasure(DWORD id)
    : CScoreObject(kMeasureKind, id), m_params{ 2286, 2286, 609, 0x87FF900, 5, 0x8000, 0 }
{
}

CMeasure::~CMeasure()
{
    // The clefs leave first: the start or end clef may be one of the chunks.
    SetStartClef(nullptr);
    SetEndClef(nullptr);
    SetStartDynamic(nullptr);
    SetEndDynamic(nullptr);
    // The list is emptied first: a chunk going may change other measures,
    // whose column then walks this one's list.
    CScoreObjectList chunks;
    chunks.swap(m_chunks);
    m_chunkPlaces.Invalidate();
    DeleteObjects(chunks);
    LeaveKeySignature();
    // Pieces outliving the measure are rebuilt by their spans; until then
    // they lie in no measure.
    for (CLongChunk* piece : m_spanPieces)
        piece->SetMeasure(nullptr);
}

// Pieces are listed once however often they are added, and are not owned.
void CMeasure::AddSpanPiece(CLongChunk& piece)
{
    if (std::find(m_spanPieces.begin(), m_spanPieces.end(), &piece) == m_spanPieces.end())
        m_spanPieces.push_back(&piece);
}

void CMeasure::RemoveSpanPiece(const CLongChunk& piece)
{
    m_spanPieces.erase(std::remove(m_spanPieces.begin(), m_spanPieces.end(), &piece), m_spanPieces.end());
}

int CMeasure::GetParam(int param) const
{
    return param >= 0 && param < kParamCount ? m_params[static_cast<std::size_t>(param)] : 0;
}

void CMeasure::SetParamDirect(int param, int value)
{
    if (param >= 0 && param < kParamCount)
        m_params[static_cast<std::size_t>(param)] = value;
}

// Both slots are filled first, because GetPrevious below depends on the measure's column and row.
void CMeasure::AttachToSystem(CSystem& system, CStaff& staff)
{
    const int row = staff.GetIndex();
    const int column = system.GetCachedIndex();
    system.PutMeasure(row, this);
    staff.SetMeasure(column, this);
    m_visible = 0;
    if (const CMeasure* previous = GetPrevious()) {
        // The measure joins the key signature running in the previous column without becoming its
        // owner.
        if (previous->GetKeySignature() != nullptr)
            previous->GetKeySignature()->AddMeasure(*this);
        if (previous->GetEndClef() != nullptr) {
            // Having no clef of its own yet, the new measure starts and ends with the clef that
            // ended the previous one.
            SetStartClef(previous->GetEndClef());
            SetEndClef(previous->GetEndClef());
        }
    }
    if (staff.IsOssia() || system.GetMidiObject() == nullptr || staff.GetMidiObject() == nullptr)
        return;
    CPart* part = system.GetPart();
    IMidiModel* midi = part != nullptr && part->GetScore() != nullptr ? part->GetScore()->GetMidi() : nullptr;
    if (midi != nullptr)
        midi->InsertMeasure(*this);
}

bool CMeasure::IsOnOssiaStaff() const
{
    return m_pStaff != nullptr && m_pStaff->IsOssia();
}

bool CMeasure::IsTablature() const
{
    return m_pStaff != nullptr && m_pStaff->IsTablature();
}

// Sets the flag, then passes it on to the MIDI model if the measure has a counterpart there.
void CMeasure::SetRepeatLast(bool repeat)
{
    m_repeatLast = repeat ? 1 : 0;
    if (GetMidiObject() == nullptr)
        return;
    const CScore* score = GetScore();
    if (IMidiModel* midi = score != nullptr ? score->GetMidi() : nullptr)
        midi->SetMeasureRepeatLast(*this, repeat);
}

void CMeasure::SetRepeatLast(COperationRecorder& recorder, bool repeat)
{
    RecordOrApply(
        &recorder, [&] { return std::make_unique<COpMeasureMakeRepeatLast>(*this, repeat); },
        [&] { SetRepeatLast(repeat); });
}

void CMeasure::SetRecogRect(COperationRecorder& recorder, const CRecogRect& rect)
{
    RecordOrApply(
        &recorder, [&] { return std::make_unique<COpMeasureRecogRect>(*this, rect); }, [&] { SetRecogRect(rect); });
}

void CMeasure::SetVisible(COperationRecorder& recorder, bool visible)
{
    recorder.Begin(kShowHideMeasureStep);
    // The operation and the direct call both take the hidden state, hence the negation.
    RecordOrApply(
        &recorder, [&] { return std::make_unique<COpHideMeasure>(*this, !visible); },
        [&] { return SetMeasureHidden(*this, !visible); });
    recorder.End();
}

void CMeasure::CopyLayoutTo(CMeasure& target, COperationRecorder& recorder, bool withVisibility, bool keepLines) const
{
    int spacing = m_params[kLineSpacing];
    int above = m_params[kSpaceAbove];
    int below = m_params[kSpaceBelow];
    // An ossia staff has three quarters of the line spacing and a quarter of the space around it.
    // Integer division drops fractions: 609 becomes 456 and 2286 becomes 571, and copying back
    // gives 608 and 2284.
    if (target.IsOnOssiaStaff() && !IsOnOssiaStaff()) {
        spacing = spacing * 3 / 4;
        above /= 4;
        below /= 4;
    } else if (IsOnOssiaStaff() && !target.IsOnOssiaStaff()) {
        spacing = spacing * 4 / 3;
        above *= 4;
        below *= 4;
    }
    target.SetParam(recorder, kSpaceAbove, above);
    target.SetParam(recorder, kSpaceBelow, below);
    target.SetParam(recorder, kLineSpacing, spacing);
    target.SetParam(recorder, kLowerMark, m_params[kLowerMark]);
    if (!keepLines) {
        target.SetParam(recorder, kLineCount, m_params[kLineCount]);
        target.SetParam(recorder, kBottomLine, m_params[kBottomLine]);
    }
    if (!withVisibility)
        return;
    target.SetVisible(recorder, IsVisible());
    // The flag is only ever set on the target; a measure that does not repeat leaves the target's
    // flag as it is.
    if (IsRepeatLast())
        target.SetRepeatLast(recorder, true);
}

// Adoption comes first, so a refused chunk leaves the list and its place index untouched.
bool CMeasure::AppendChunk(CChunk& chunk)
{
    if (!AdoptChild(chunk))
        return false;
    m_chunks.push_back(&chunk);
    m_chunkPlaces.Appended(m_chunks);
    // Chunks that are no measure chunks, such as those kept as read, have no measure to set.
    if (CMeasureChunk* measureChunk = chunk.AsMeasureChunk())
        measureChunk->SetMeasure(this);
    return true;
}

bool CMeasure::SetKeySignature(CKeySignatureChunk& keySignature)
{
    // The own pointer is tested before adopting, so a refused key signature keeps its state. A key
    // reaching in from an earlier measure also counts as having one.
    if (m_pKeySignature != nullptr || !AdoptChild(keySignature))
        return false;
    m_pKeySignature = &keySignature;
    keySignature.AppendMeasure(*this);
    return true;
}

bool CMeasure::StartsKeySignature() const
{
    return m_pKeySignature != nullptr && m_pKeySignature->GetOwner() == this;
}

// Takes the measure out of its key signature's range and settles who owns the key signature
// afterwards; it is deleted once no measure is left.
void CMeasure::LeaveKeySignature()
{
    CKeySignatureChunk* keySignature = m_pKeySignature;
    if (keySignature == nullptr)
        return;
    m_pKeySignature = nullptr;
    const bool last = keySignature->RemoveMeasure(*this);
    if (keySignature->GetOwner() != this) {
        // Another owner remains responsible for the key signature; one without an owner goes with
        // its last measure.
        if (last && keySignature->GetOwner() == nullptr)
            delete keySignature;
        return;
    }
    // The key signature must be released before another parent can adopt it. The first remaining
    // measure becomes the owner, so the key then starts there.
    ReleaseChild(*keySignature);
    if (last)
        delete keySignature;
    else
        keySignature->GetMeasures().front()->AdoptChild(*keySignature);
}

// A measure without chunks is empty as well, and its key signature is not considered. The cast
// holds because AppendChunk takes nothing but CChunk objects.
bool CMeasure::IsEmpty() const
{
    return std::all_of(m_chunks.begin(), m_chunks.end(), [](const CScoreObject* object) {
        const auto* chunk = static_cast<const CChunk*>(object);
        const CMeasureChunk* measureChunk = chunk->AsMeasureChunk();
        return chunk->GetKind() == MakeKind("clef") || chunk->GetKind() == MakeKind("meta") || chunk->IsSpanMarker()
            || (measureChunk != nullptr && measureChunk->IsSpanChunk());
    });
}

CChunk* CMeasure::FindChunk(DWORD id) const
{
    // The key signature is found from each measure that points to it, not just from its owner.
    if (m_pKeySignature != nullptr && m_pKeySignature->GetId() == id)
        return m_pKeySignature;
    const auto found = std::find_if(m_chunks.begin(), m_chunks.end(),
                                    [id](const CScoreObject* chunk) { return chunk->GetId() == id; });
    return found != m_chunks.end() ? static_cast<CChunk*>(*found) : nullptr;
}

int CMeasure::GetRow() const
{
    if (m_pStaff != nullptr)
        return m_pStaff->GetIndex();
    return m_pSystem != nullptr ? m_pSystem->IndexOfMeasure(this) : -1;
}

CMeasure* CMeasure::GetNext() const
{
    const int row = GetRow();
    CSystem* next = m_pSystem != nullptr && row >= 0 ? m_pSystem->GetNext() : nullptr;
    return next != nullptr ? next->GetMeasure(row) : nullptr;
}

CMeasure* CMeasure::GetPrevious() const
{
    const int row = GetRow();
    CSystem* previous = m_pSystem != nullptr && row >= 0 ? m_pSystem->GetPrevious() : nullptr;
    return previous != nullptr ? previous->GetMeasure(row) : nullptr;
}

CMeasure* CMeasure::GetMeasureBelow(bool placedOnly) const
{
    if (m_pSystem == nullptr)
        return nullptr;
    // A measure not found in its column has index -1, so row starts at 0 and the row > 0 test ends
    // the loop at once.
    for (int row = m_pSystem->IndexOfMeasure(this) + 1; row > 0 && row < m_pSystem->GetMeasureCount(); ++row) {
        CMeasure* below = m_pSystem->GetMeasure(row);
        if (below != nullptr && (!placedOnly || below->IsPlaced()))
            return below;
    }
    return nullptr;
}

void CMeasure::CollectInto(CScoreObjectList& list)
{
    for (CScoreObject* chunk : m_chunks)
        chunk->CollectInto(list);
    // A key signature covering several measures is collected by its owner alone, so it enters the
    // list once.
    if (StartsKeySignature())
        m_pKeySignature->CollectInto(list);
}

void CMeasure::DropLinks()
{
    // Clearing deletes nothing: afterwards the destructor finds no chunks or key signature to
    // delete.
    m_chunks.clear();
    m_chunkPlaces.Invalidate();
    m_pKeySignature = nullptr;
    m_pStartClef = nullptr;
    m_pEndClef = nullptr;
    m_pStartDynamic = nullptr;
    m_pEndDynamic = nullptr;
    m_pSystem = nullptr;
    m_pStaff = nullptr;
}

void CMeasure::SetIncluded(bool included)
{
    CScoreObject::SetIncluded(included);
    for (CScoreObject* chunk : m_chunks)
        chunk->SetIncluded(included && chunk->GetKind() != MakeKind("meta"));
    if (m_pKeySignature != nullptr)
        m_pKeySignature->SetIncluded(included);
}

bool CMeasure::IncludeIfSelected()
{
    if (IsWhollySelected()) {
        SetIncluded(true);
        return true;
    }
    bool any = false;
    // The loop does not stop at the first hit, because each chunk has to settle its own flag.
    for (CScoreObject* chunk : m_chunks) {
        if (chunk->GetKind() == MakeKind("meta"))
            chunk->SetIncluded(false);
        else if (chunk->IncludeIfSelected())
            any = true;
    }
    if (m_pKeySignature != nullptr && m_pKeySignature->IncludeIfSelected())
        any = true;
    // The base version sets just the measure's own flag; the override would overwrite the chunk
    // flags settled above.
    CScoreObject::SetIncluded(any);
    return IsIncluded();
}

} // namespace ov
