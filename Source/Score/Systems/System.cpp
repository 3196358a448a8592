/*
 * Keeps a measure column tied to its measures, its two barlines and the time signature in force,
 * and answers questions about neighbours, bar number and width from those links. Neighbours are
 * looked up through the barlines first and through the manager's index only where a side has no
 * barline. The flag m_bOwnsTimeSignature decides whether the signature is deleted, collected and
 * handed back here or merely referred to. Changing a barline or signature therefore has to go
 * through the setters, which keep the other end of each link in step.
 */
#include "Score/Systems/System.h"

#include "Score/Chunks/BarlineChunk.h"
#include "Score/Chunks/TimeSignatureChunk.h"
#include "Score/Format/ObjectList.h"
#include "Score/Format/ScoreKind.h"
#include "Score/Measures/Measure.h"
#include "Score/MidiModel.h"
#include "Score/Staves/Staff.h"
#include "Score/Systems/SystemManager.h"

#include <algorithm>
#include <climits>

namespace ov {

CSystem::CSystem(DWORD id) : CScoreObject(MakeKind("syst"), id) {}

CSystem::~CSystem()
{
    ReleaseBarline(true, nullptr);
    ReleaseBarline(false, nullptr);
    // A signature owned here dies with the column; one that starts elsewhere only strikes this
    // column from its list, which would otherwise keep a dangling pointer.
    if (m_bOwnsTimeSignature)
        delete m_pTimeSignature;
    else if (auto* signature = dynamic_cast<CTimeSignatureChunk*>(m_pTimeSignature))
        signature->ForgetSystem(*this);
    // Each slot is emptied before its measure goes: a chunk going with it
    // may make the column recompute its timing over the measures left.
    for (CMeasure*& measure : m_measures) {
        CMeasure* going = measure;
        measure = nullptr;
        delete going;
    }
}

CPart* CSystem::GetPart() const
{
    return m_pManager != nullptr ? m_pManager->GetPart() : nullptr;
}

CMeasure* CSystem::GetMeasure(int row) const
{
    return row >= 0 && row < GetMeasureCount() ? m_measures[static_cast<std::size_t>(row)] : nullptr;
}

int CSystem::IndexOfMeasure(const CMeasure* measure) const
{
    const auto found = std::find(m_measures.begin(), m_measures.end(), measure);
    // Empty slots hold null, so a search for null can succeed; the extra test turns that hit into
    // -1.
    return measure != nullptr && found != m_measures.end() ? static_cast<int>(found - m_measures.begin()) : -1;
}

CMeasure* CSystem::FindMeasure(DWORD id) const
{
    const auto found = std::find_if(m_measures.begin(), m_measures.end(),
                                    [id](const CMeasure* measure) { return measure != nullptr && measure->GetId() == id; });
    return found != m_measures.end() ? *found : nullptr;
}

// Ownership passes to the caller. The slot stays in the vector as null, so the rows below keep
// their numbers.
CMeasure* CSystem::TakeMeasure(int row)
{
    CMeasure* measure = GetMeasure(row);
    if (measure != nullptr) {
        m_measures[static_cast<std::size_t>(row)] = nullptr;
        ReleaseChild(*measure);
        measure->SetSystem(nullptr);
    }
    return measure;
}

void CSystem::PutMeasure(int row, CMeasure* measure)
{
    if (row < 0)
        return;
    if (row >= GetMeasureCount())
        m_measures.resize(static_cast<std::size_t>(row) + 1, nullptr);
    // The pointer in the slot is overwritten, not deleted, so a measure standing there has to be
    // taken out with TakeMeasure beforehand.
    m_measures[static_cast<std::size_t>(row)] = measure;
    if (measure != nullptr) {
        measure->SetSystem(this);
        if (measure->GetOwner() == nullptr)
            AdoptChild(*measure);
    }
}

// Works on a fresh vector, so measures can change places without overwriting one another. With
// three rows and measures whose staves have index 2 and 0, the result is the second measure, null,
// the first. A measure without a staff, or whose staff index lies outside the row count, drops out
// of the vector without being deleted.
void CSystem::RebuildMeasureOrder(int rowCount)
{
    std::vector<CMeasure*> ordered(static_cast<std::size_t>(std::max(rowCount, 0)), nullptr);
    for (CMeasure* measure : m_measures) {
        if (measure == nullptr || measure->GetStaff() == nullptr)
            continue;
        const int row = measure->GetStaff()->GetIndex();
        if (row >= 0 && row < rowCount)
            ordered[static_cast<std::size_t>(row)] = measure;
    }
    m_measures = std::move(ordered);
}

CSystem* CSystem::GetNext() const
{
    // The barline's answer is final, even when it is null; the index is consulted only when there
    // is no right barline.
    if (m_pRightBarline != nullptr)
        return m_pRightBarline->GetRightSystem();
    return m_pManager != nullptr ? m_pManager->GetSystem(GetIndex() + 1) : nullptr;
}

CSystem* CSystem::GetPrevious() const
{
    if (m_pLeftBarline != nullptr)
        return m_pLeftBarline->GetLeftSystem();
    const int index = GetIndex();
    return m_pManager != nullptr && index > 0 ? m_pManager->GetSystem(index - 1) : nullptr;
}

int CSystem::GetIndex() const
{
    if (m_pManager == nullptr)
        return -1;
    const int index = m_pManager->GetSystemIndex(this);
    return index != CSystemManager::kNotFound ? index : -1;
}

bool CSystem::IsFirstSystem() const
{
    return m_pManager != nullptr && m_pManager->GetFirstSystem() == this;
}

int CSystem::GetBarNumber() const
{
    return m_pLeftBarline != nullptr ? m_pLeftBarline->GetMeasureNumber() : 0;
}

void CSystem::SetWidth(int width)
{
    m_width = std::max(width, 1);
    m_displayedWidth = m_width;
}

void CSystem::SetDisplayFactor(double factor)
{
    // The cast cuts the fraction off: width 10668 at factor 0.33 gives 3520. m_width stays as it
    // is, so repeated calls do not accumulate.
    m_displayedWidth = static_cast<int>(m_width * factor);
}

// Follows the right barlines as long as they keep the line. Widths 10000, 8000 and 5000, with only
// the first barline keeping the line, give 18000. The sum runs in 64 bits and is capped at
// INT_MAX.
int CSystem::GetTotalWidth() const
{
    long long total = 0;
    for (const CSystem* system = this; system != nullptr;) {
        total += system->m_width;
        const CBarlineChunk* right = system->m_pRightBarline;
        system = right != nullptr && right->GetLayoutBreak() == CBarlineChunk::kBreakKeepLine ? system->GetNext()
                                                                                                : nullptr;
    }
    return static_cast<int>(std::min<long long>(total, INT_MAX));
}

bool CSystem::StartsNewPage() const
{
    return m_pLeftBarline != nullptr && m_pLeftBarline->GetLayoutBreak() == CBarlineChunk::kBreakPage;
}

bool CSystem::KeepsLineWithPrevious() const
{
    return m_pLeftBarline != nullptr && m_pLeftBarline->GetLayoutBreak() == CBarlineChunk::kBreakKeepLine;
}

int CSystem::GetParamValue(int param) const
{
    switch (param) {
    case kLineGap:
        return m_lineGap;
    case kLeftIndent:
        return m_leftIndent;
    case kRightIndent:
        return m_rightIndent;
    case kNameOffset:
        return m_nameOffset;
    case kTopOffset:
        return m_topOffset;
    case kLock:
        return m_lock;
    default:
        return 0;
    }
}

void CSystem::SetParamValue(int param, int value)
{
    switch (param) {
    case kLineGap:
        m_lineGap = value;
        break;
    case kLeftIndent:
        m_leftIndent = value;
        break;
    case kRightIndent:
        m_rightIndent = value;
        break;
    case kNameOffset:
        m_nameOffset = value;
        break;
    case kTopOffset:
        m_topOffset = value;
        break;
    case kLock:
        // Any value other than 0 is stored as 1, and the MIDI side is told after the flag has
        // changed.
        m_lock = value != 0 ? 1 : 0;
        SyncMidiLock();
        break;
    default:
        break;
    }
}

void CSystem::SetMultiRestValue(int count)
{
    m_multiRest = count;
    if (m_pManager != nullptr)
        m_pManager->RenumberBars();
    if (IMidiModel* midi = GetLinkedMidiModel())
        midi->SetSystemRepeatCount(*this, std::max(count, 1));
}

void CSystem::SetBarline(bool left, CBarlineChunk* barline, CScoreObjectList* deleted)
{
    // Setting the barline already held must do nothing: releasing it first could destroy it before
    // it is attached again.
    if (barline == (left ? m_pLeftBarline : m_pRightBarline))
        return;
    ReleaseBarline(left, deleted);
    if (barline != nullptr)
        CBarlineChunk::SetSystem(*barline, *this, left);
}

// Normally the barline itself undoes the link, since it may stand between two columns. If it names
// this column on neither side, there is nothing to undo there and only the pointer is cleared.
void CSystem::ReleaseBarline(bool left, CScoreObjectList* deleted)
{
    CBarlineChunk* barline = left ? m_pLeftBarline : m_pRightBarline;
    if (barline == nullptr)
        return;
    // A barline held on both sides by this column lets go of both at once.
    if (barline->GetLeftSystem() != this && barline->GetRightSystem() != this) {
        (left ? m_pLeftBarline : m_pRightBarline) = nullptr;
        return;
    }
    barline->ReleaseSystem(*this, deleted);
}

CChunk* CSystem::SetTimeSignature(CChunk* timeSignature, bool starts)
{
    CChunk* released = nullptr;
    // Only a signature that started here and is being replaced is handed back; the caller must
    // then keep or delete it. A replaced signature that started elsewhere yields null.
    if (m_bOwnsTimeSignature && m_pTimeSignature != timeSignature) {
        released = m_pTimeSignature;
        ReleaseChild(*released);
    }
    // The lists of columns kept by the old and new signatures change only when the signature does,
    // so setting the same one again leaves them alone.
    if (m_pTimeSignature != timeSignature) {
        if (auto* before = dynamic_cast<CTimeSignatureChunk*>(m_pTimeSignature))
            before->ForgetSystem(*this);
        if (auto* after = dynamic_cast<CTimeSignatureChunk*>(timeSignature))
            after->NoteSystem(*this);
    }
    m_pTimeSignature = timeSignature;
    m_bOwnsTimeSignature = timeSignature != nullptr && starts;
    // If the adoption is refused, the column merely refers to the signature, so its destructor
    // will not delete an object that belongs to another owner.
    if (m_bOwnsTimeSignature && timeSignature->GetOwner() != this && !AdoptChild(*timeSignature))
        m_bOwnsTimeSignature = false;
    return released;
}

void CSystem::ForgetTimeSignature(const CChunk& timeSignature)
{
    if (m_pTimeSignature != &timeSignature)
        return;
    m_pTimeSignature = nullptr;
    // The flag goes with the pointer, so the destructor does not delete a signature that is
    // already being destroyed.
    m_bOwnsTimeSignature = false;
}

void CSystem::CollectInto(CScoreObjectList& list)
{
    for (CMeasure* measure : m_measures) {
        if (measure != nullptr)
            measure->CollectInto(list);
    }
    // A signature that only governs the column is left out; it is collected by the column that
    // owns it.
    if (StartsTimeSignature())
        m_pTimeSignature->CollectInto(list);
    list.push_back(this);
}

// Clears the pointers without deleting anything or telling the other ends. A column treated this
// way leaves its former measures and signature alone when it is destroyed.
void CSystem::DropLinks()
{
    m_measures.clear();
    m_pLeftBarline = nullptr;
    m_pRightBarline = nullptr;
    m_pTimeSignature = nullptr;
    m_bOwnsTimeSignature = false;
    m_pManager = nullptr;
}

void CSystem::SetIncluded(bool included)
{
    CScoreObject::SetIncluded(included);
    for (CMeasure* measure : m_measures) {
        if (measure != nullptr)
            measure->SetIncluded(included);
    }
    // This reaches the signature in force even when it started in an earlier column.
    if (m_pTimeSignature != nullptr)
        m_pTimeSignature->SetIncluded(included);
}

bool CSystem::IncludeIfSelected()
{
    // Each measure and the signature is asked even after one has said yes, because the call also
    // sets their own flags.
    bool any = false;
    for (CMeasure* measure : m_measures) {
        if (measure != nullptr && measure->IncludeIfSelected())
            any = true;
    }
    if (m_pTimeSignature != nullptr && m_pTimeSignature->IncludeIfSelected())
        any = true;
    // The base version is called on purpose: the column's own SetIncluded would pass the result on
    // to every measure and undo their individual choices.
    CScoreObject::SetIncluded(any);
    return IsIncluded();
}

} // namespace ov
