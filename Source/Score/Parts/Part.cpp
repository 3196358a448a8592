/*
 * Ties a part to its score and hands whole-part work to the grid it owns. For a part read from a
 * record, JoinScore sizes the grid from the listed ids, ResolveReferenceAt then puts each staff
 * and column in its slot, and SortChildren runs the passes over the filled grid. The order
 * matters, because without a grid the later steps do nothing. A new part instead gets a fresh grid
 * from one of the AttachNew methods.
 */
#include "Score/Parts/Part.h"

#include "Score/Format/ScoreKind.h"
#include "Score/Parts/PageImageStore.h"
#include "Score/Score.h"
#include "Score/Staves/Staff.h"
#include "Score/Systems/System.h"
#include "Score/Systems/SystemManager.h"

namespace ov {

CPart::CPart(DWORD id) : CScoreObject(MakeKind("part"), id) {}

CPart::~CPart() = default;

void CPart::MakeGrid()
{
    if (m_pManager == nullptr)
        m_pManager = std::make_unique<CSystemManager>(this);
}

void CPart::JoinScore(CScore* score)
{
    m_pScore = score;
    if (m_pManager != nullptr)
        return;
    MakeGrid();
    // Makes both id rows exist before they are indexed, even if no record filled them. With 3
    // staff ids and 40 column ids the grid is sized 3 by 40.
    m_pendingIds.resize(2);
    m_pManager->Resize(this, static_cast<int>(m_pendingIds[0].size()), static_cast<int>(m_pendingIds[1].size()));
}

void CPart::AttachNew(CScore* score)
{
    m_pScore = score;
    // MakeGrid keeps an existing grid, so the old one has to go first; pointers to it are invalid
    // afterwards.
    m_pManager.reset();
    MakeGrid();
    m_pManager->CreateInitialGrid(this);
}

void CPart::AttachNewWithIds(CScore* score, DWORD staffId, DWORD systemId, DWORD measureId, DWORD leftBarlineId,
                             DWORD rightBarlineId)
{
    m_pScore = score;
    m_pManager.reset();
    MakeGrid();
    m_pManager->CreateGrid(this, staffId, systemId, measureId, leftBarlineId, rightBarlineId);
}

int CPart::GetParam(int param) const
{
    switch (param) {
    case kFirstHeader:
        return m_firstHeader;
    case kSecondHeader:
        return m_secondHeader;
    case kFirstHeaderOffset:
        return m_firstHeaderOffset;
    case kSecondHeaderOffset:
        return m_secondHeaderOffset;
    default:
        return 0;
    }
}

void CPart::ApplyParam(int param, int value)
{
    switch (param) {
    case kFirstHeader:
        m_firstHeader = value != 0 ? 1 : 0;
        break;
    case kSecondHeader:
        m_secondHeader = value != 0 ? 1 : 0;
        break;
    case kFirstHeaderOffset:
        m_firstHeaderOffset = value;
        break;
    case kSecondHeaderOffset:
        m_secondHeaderOffset = value;
        break;
    default:
        break;
    }
}

void CPart::SetPageImageRef(int index, const SPageImageRef& image)
{
    if (index < 0)
        return;
    // Setting index 4 in a list of 2 grows it to 5, leaving entries 2 and 3 empty.
    if (static_cast<std::size_t>(index) >= m_pageImages.size())
        m_pageImages.resize(static_cast<std::size_t>(index) + 1);
    m_pageImages[static_cast<std::size_t>(index)] = image;
}

void CPart::SetIncluded(bool included)
{
    CScoreObject::SetIncluded(included);
    if (m_pManager != nullptr)
        m_pManager->SetIncluded(included);
}

bool CPart::IncludeIfSelected()
{
    // Calls the base setter, since the part's own SetIncluded would pass the flag down and
    // overwrite what the grid's objects have just answered.
    CScoreObject::SetIncluded(m_pManager != nullptr && m_pManager->IncludeIfSelected());
    return IsIncluded();
}

void CPart::ResolveReferenceAt(std::size_t row, std::size_t index, CScoreObject* object)
{
    if (m_pManager == nullptr)
        return;
    // The kind decides both the row expected and the static_cast below, so other kinds must be
    // turned away before either.
    const bool isStaff = object->GetKind() == MakeKind("staf");
    if (!isStaff && object->GetKind() != MakeKind("syst"))
        return;
    // An id listed twice places its object at the first place only: the
    // second finds it adopted.
    if (row != (isStaff ? 0u : 1u) || !AdoptChild(*object))
        return;
    if (isStaff)
        m_pManager->SetStaffAt(static_cast<int>(index), static_cast<CStaff*>(object));
    else
        m_pManager->SetSystemAt(static_cast<int>(index), static_cast<CSystem*>(object));
}

void CPart::SortChildren()
{
    if (m_pManager == nullptr)
        return;
    m_pManager->RenumberBars();
    m_pManager->PropagateTimeSignatures();
}

void CPart::CollectInto(CScoreObjectList& list)
{
    if (m_pManager != nullptr)
        m_pManager->CollectInto(list);
    // The part goes in last, after everything its grid has added, and is listed even without a
    // grid.
    list.push_back(this);
}

void CPart::DropLinks()
{
    if (m_pManager != nullptr)
        m_pManager->DropLinks();
}

} // namespace ov
