// ScoreContext: the structure commands that add staves and ossia staves
// next to the current row and a system after the current line, and the
// tasks that change staves and systems
// over a range of the part.

#include "Score/Pagging/ScoreContext.h"

#include "Mac/MacMFC/NotImplemented.h"
#include "Score/Format/ScoreKind.h"
#include "Score/Measures/Measure.h"
#include "Score/Operations/OperationRecorder.h"
#include "Score/Pagging/ENFPage.h"
#include "Score/Pagging/ENFStaff.h"
#include "Score/Pagging/ENFSystem.h"
#include "Score/Parts/Part.h"
#include "Score/Staves/Staff.h"
#include "Score/Systems/System.h"
#include "Score/Systems/SystemManager.h"

namespace ov {

namespace {

constexpr UINT kStructureStaffAboveStep = 44005;  // "Insert staff"
constexpr UINT kStructureStaffBelowStep = 44006;
constexpr UINT kStructureOssiaAboveStep = 44137;  // "Insert ossia"
constexpr UINT kStructureOssiaBelowStep = 44138;
constexpr UINT kStructureSystemAfterStep = 44001;  // "Insert system"
constexpr UINT kStructureSystemBeforeStep = 44002;
// A normal staff never serves by an ossia range: no x to look at.
constexpr int kStructureAnyX = 0x7FFFFFFF;
constexpr int kStructureMeasureEnd = 0x8000;

// Every measure of the part, staff by staff, normalises its voices.
void StructureNormalizeVoices(COperationRecorder& recorder, CPart& part)
{
    CSystemManager& systems = *part.GetSystemManager();
    for (int index = 0; index < systems.GetStaffCount(); ++index) {
        CStaff* staff = systems.GetStaff(index);
        for (int column = 0; column < staff->GetMeasureCount(); ++column) {
            if (CMeasure* measure = staff->GetMeasure(column))
                measure->NormalizeVoices(recorder, false, false);
        }
    }
}

} // namespace

void ScoreContext::InsertStaff(bool below)
{
    RefreshIfStale();
    if (m_pRecorder == nullptr || m_pPart == nullptr || m_pSystemLine == nullptr || m_pStaffRow == nullptr)
        return;
    m_pRecorder->Begin(below ? kStructureStaffBelowStep : kStructureStaffAboveStep);
    m_pSystemLine->AddStaffNear(*m_pRecorder, m_pStaffRow, below, CStaff::kNormal, kStructureAnyX);
    StructureNormalizeVoices(*m_pRecorder, *m_pPart);
    m_pRecorder->End();
    m_pPart->Relayout();
    RefreshIfStale();
}

void ScoreContext::InsertOssia(CPoint devicePoint, bool above)
{
    const PointerRecord pointer = MakePointerRecord(devicePoint);
    const CPoint layoutPoint(pointer.layoutX, pointer.layoutY);
    SelectPageAt(layoutPoint);
    TrackPoint(layoutPoint, false, 0);
    if (m_pRecorder == nullptr || m_pPart == nullptr || m_pSystemLine == nullptr || m_pStaffRow == nullptr)
        return;
    int offset = 0;
    CMeasure* clicked = m_pStaffRow->FindMeasureAt(layoutPoint.x, false, offset);
    if (clicked == nullptr)
        return;
    const CStaff* rowStaff = m_pStaffRow->GetStaff();
    const int kind = rowStaff != nullptr && rowStaff->IsOssia() ? rowStaff->GetOssiaKind()
        : above                                                  ? CStaff::kOssiaAbove
                                                                 : CStaff::kOssiaBelow;
    const int column = clicked->GetSystem() != nullptr ? clicked->GetSystem()->GetIndex() : clicked->GetIndexInRow();
    m_pRecorder->Begin(above ? kStructureOssiaAboveStep : kStructureOssiaBelowStep);
    CStaff* ossia =
        m_pSystemLine->AddStaffNear(*m_pRecorder, m_pStaffRow, !above, kind, layoutPoint.x - m_pStaffRow->GetLeftX());
    if (CMeasure* measure = ossia != nullptr ? ossia->GetMeasure(column) : nullptr) {
        CreateSpan(MakeKind("oss-"), MakeKind("oss["), MakeKind("oss]"), *measure, 0, *measure, kStructureMeasureEnd,
                   0);
        if (!measure->IsVisible())
            measure->SetVisible(*m_pRecorder, true);
    }
    m_pRecorder->End();
    m_pPart->Relayout();
    RefreshIfStale();
}

void ScoreContext::InsertSystemAfter()
{
    RefreshIfStale();
    CSystem* last = m_pSystemLine != nullptr ? m_pSystemLine->GetLastColumn() : nullptr;
    if (m_pRecorder == nullptr || m_pPart == nullptr || m_pPage == nullptr || last == nullptr)
        return;
    m_pRecorder->Begin(kStructureSystemAfterStep);
    if (CSystem* added = m_pPart->GetSystemManager()->AddSystem(*m_pRecorder, last->GetIndex() + 1, false)) {
        last->TakeOverAttributes(*added, *m_pRecorder, false);
        const CPageTemplate& format = m_pPage->GetTemplate();
        added->Resize(*m_pRecorder, format.width - format.leftMargin - format.rightMargin);
    }
    StructureNormalizeVoices(*m_pRecorder, *m_pPart);
    m_pRecorder->End();
}

void ScoreContext::InsertSystemBefore()
{
    RefreshIfStale();
    CSystem* first = m_pSystemLine != nullptr ? m_pSystemLine->GetColumn(0) : nullptr;
    if (m_pRecorder == nullptr || m_pPart == nullptr || m_pPage == nullptr || first == nullptr)
        return;
    m_pRecorder->Begin(kStructureSystemBeforeStep);
    if (CSystem* added = m_pPart->GetSystemManager()->AddSystem(*m_pRecorder, first->GetIndex(), true)) {
        first->TakeOverAttributes(*added, *m_pRecorder, false);
        first->MoveOpeningSignatures(*m_pRecorder, *added);
        const CPageTemplate& format = m_pPage->GetTemplate();
        added->Resize(*m_pRecorder, format.width - format.leftMargin - format.rightMargin);
    }
    StructureNormalizeVoices(*m_pRecorder, *m_pPart);
    m_pRecorder->End();
}

void ScoreContext::ApplyStaffPropertiesTask(IProgress&, CStaff&, CENFStaff*, CENFSystem*,
                                            const SStaffPropertiesRequest&)
{
    NotImplementedWarn("ScoreContext::ApplyStaffPropertiesTask: the staff dialog's values over staves and systems",
                       __FILE__, __LINE__);
}

} // namespace ov
