// CPart: the recorded settings of the part, ids of old files, raw staff
// insertion, staff groups and appending another part.

#include "Score/Parts/Part.h"

#include "Score/ModelOperations/PartOperations.h"
#include "Score/Operations/OperationRecorder.h"
#include "Score/PageLayout/Pages/Justifier.h"
#include "Score/Progress.h"
#include "Score/Score.h"
#include "Score/Staves/Staff.h"
#include "Score/Staves/StaffGroupTable.h"
#include "Score/Systems/SystemManager.h"

namespace ov {

// The two lambdas carry the same change: the first builds it as an operation object for the
// recorder, the second makes it directly. A change to one has to be matched in the other.
void CPart::SetParam(COperationRecorder& recorder, int param, int value)
{
    RecordOrApply(
        &recorder, [&] { return std::make_unique<COpPartParam>(*this, param, value); },
        [&] { ApplyParam(param, value); });
}

void CPart::SetName(COperationRecorder& recorder, const CString& name)
{
    RecordOrApply(
        &recorder, [&] { return std::make_unique<COpPartName>(*this, name); }, [&] { m_name = name; });
}

// Replaces the page templates between the two halves of a justification round trip: the justifier
// records under the old templates and applies once the new ones are in. The progress range is 3
// because each phase is followed by one step, taken even when the justifier has nothing to keep.
void CPart::ApplyPageTemplates(COperationRecorder& recorder, const CPageTemplateList& templates,
                               bool keepJustification, IProgress* progress)
{
    if (progress != nullptr)
        progress->PushRange(3);
    CJustifier justifier(progress, *this);
    if (keepJustification)
        justifier.Record(true);
    if (progress != nullptr)
        progress->Step(1);
    RecordOrApply(
        &recorder, [&] { return std::make_unique<COpPartPageTemplates>(*this, templates); },
        [&] { m_pageTemplates = templates; });
    if (progress != nullptr)
        progress->Step(1);
    if (keepJustification)
        justifier.Apply(recorder);
    if (progress != nullptr) {
        progress->Step(1);
        progress->PopRange();
    }
}

void CPart::AddStaffId(DWORD id)
{
    // Slot 0 holds staff ids and slot 1 system ids. Whichever kind arrives first creates both
    // slots, so neither method depends on the other having run.
    if (m_pendingIds.size() < 2)
        m_pendingIds.resize(2);
    m_pendingIds[0].push_back(id);
}

void CPart::AddSystemId(DWORD id)
{
    if (m_pendingIds.size() < 2)
        m_pendingIds.resize(2);
    m_pendingIds[1].push_back(id);
}

void CPart::AdvanceScoreGeneration()
{
    if (m_pScore != nullptr)
        m_pScore->AdvanceLayoutGeneration();
}

void CPart::Relayout()
{
    if (m_pScore != nullptr)
        m_pScore->Relayout(this);
}

// Takes no recorder, so the caller gets a bare insertion; null comes back when the part has no
// grid.
CStaff* CPart::AddStaffRaw(int row, DWORD id, int ossiaKind)
{
    return m_pManager != nullptr ? m_pManager->InsertStaff(id, ossiaKind, row) : nullptr;
}

void CPart::UpdateStaffGroups(COperationRecorder& recorder)
{
    if (m_pManager == nullptr)
        return;
    CStaffGroupTable groups(*this);
    groups.Normalize();
    groups.Apply(recorder);
}

void CPart::AppendPart(CPart& other, bool fromBottom)
{
    CSystemManager* source = other.GetSystemManager();
    // Comparing the grids also catches a part appended to itself, where the image loop below would
    // push into the vector it is walking. On return here neither part has changed.
    if (m_pManager == nullptr || source == nullptr || source == m_pManager.get())
        return;
    // Recognition page indices of the other part count from its first page
    // image, which goes behind this part's images.
    source->ShiftPageIndex(static_cast<int>(m_pageImages.size()));
    // The shift above has to read the image count before this loop grows it: with 3 images here,
    // the other part's first image lands at index 3.
    for (SPageImageRef& image : other.m_pageImages)
        m_pageImages.push_back(std::move(image));
    other.m_pageImages.clear();
    m_pageTemplates.AppendFrom(other.m_pageTemplates);
    m_pManager->AppendPart(*source, fromBottom);
}

} // namespace ov
