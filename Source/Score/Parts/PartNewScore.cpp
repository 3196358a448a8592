// CPart: the set-up of a new part from the New score parameters, and the
// pan of piano staves.

#include "Score/Parts/Part.h"

#include "Score/Chunks/ClefChunk.h"
#include "Score/Chunks/KeySignatureChunk.h"
#include "Score/Measures/Measure.h"
#include "Score/Operations/OperationRecorder.h"
#include "Score/Parts/NewScoreParams.h"
#include "Score/Parts/StaffSetup.h"
#include "Score/Staves/Staff.h"
#include "Score/Systems/System.h"
#include "Score/Systems/SystemManager.h"

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <vector>

namespace ov {

namespace {

// Layout units (9144 per inch) of the first line's indent and of the
// staff-name offset of a new part's columns.
constexpr int kNewPartFirstIndent = 6705;
constexpr int kNewPartNameOffset = -4572;
// The common-time symbol: four beats, denominator 0.
constexpr int kCommonTimeNumerator = 4;
constexpr int kCommonTimeDenominator = 0;
constexpr int kPianoTemplate = 1;
constexpr int kPianoUpperTemplate = 0;
constexpr int kPianoLowerTemplate = 1;

// Tenths of a millimetre of the New score dialog into layout units
// (127 per millimetre), truncated toward zero.
int NewPartLayoutUnits(double tenths)
{
    // The cast drops the fraction: 75 gives 7.5 * 127 = 952.5 and so 952.
    return static_cast<int>(tenths / 10.0 * 127.0);
}

} // namespace

// Turns the fixed record into a vector and forwards to the overload below. The count is cut to the
// size of the staves array, so a larger staffCount cannot take the end iterator past it.
void CPart::ApplyNewScoreParams(COperationRecorder& recorder, const CNewScoreParams& params,
                                const SStaffSetupRecord& staffSetup, const CPageTemplateList& templates)
{
    const std::size_t count = std::min<std::size_t>(staffSetup.staffCount, staffSetup.staves.size());
    ApplyNewScoreParams(recorder, params,
                        std::vector<SNewStaffSetup>(staffSetup.staves.begin(),
                                                    staffSetup.staves.begin() + static_cast<std::ptrdiff_t>(count)),
                        templates);
}

// Expects a part that already has its first column and first staff: both are reused and only the
// others are added. The order matters: columns, then staves with their measures, then values set
// on those measures, then the layout, and last the widths that are read from that layout.
void CPart::ApplyNewScoreParams(COperationRecorder& recorder, const CNewScoreParams& params,
                                const std::vector<SNewStaffSetup>& staffSetup, const CPageTemplateList& templates)
{
    if (m_pManager == nullptr || m_pManager->GetSystemCount() == 0)
        return;
    SetParam(recorder, kFirstHeader, params.firstHeader ? 1 : 0);
    SetParam(recorder, kSecondHeader, params.secondHeader ? 1 : 0);
    SetName(recorder, params.partName);

    // One operand is widened before the multiplication, so the product is formed in 64 bits.
    const long long columns = static_cast<long long>(params.lineCount) * params.systemsPerLine;
    const int gap = (params.systemSpacing - params.staffSpacing) * 127 / 2;
    for (long long column = 0; column < columns; ++column) {
        // 12 lines of 4 columns make 48, of which 47 are added here. Each goes in at position 1,
        // behind column 0, which therefore stays first and keeps the indent. The added columns get
        // identical values, so their order among themselves does not matter.
        CSystem* system = column == 0 ? m_pManager->GetSystem(0) : m_pManager->AddSystem(recorder, 1, false);
        if (system == nullptr)
            break;
        system->SetParam(recorder, CSystem::kLeftIndent, column == 0 ? kNewPartFirstIndent : 0);
        system->SetParam(recorder, CSystem::kNameOffset, kNewPartNameOffset);
        system->SetParam(recorder, CSystem::kLineGap, gap);
    }

    // The count is held between 0 and kMaxStaves. With 0 the loop is skipped and the existing
    // staff stays as it is.
    const int staves = std::clamp(params.staffCount, 0, CNewScoreParams::kMaxStaves);
    for (int row = 0; row < staves; ++row) {
        CStaff* staff = row == 0 ? m_pManager->GetStaff(0)
                                 : m_pManager->AddStaff(recorder, CStaff::kNormal, m_pManager->GetStaffCount());
        if (staff == nullptr)
            break;
        // Comes after the column loop, so that the staff's measures are made against the full set
        // of columns, and before the loop that makes them visible.
        staff->CreateMissingMeasures(recorder, m_pManager->GetIdCounter());
        for (int column = 0; column < staff->GetMeasureCount(); ++column) {
            if (CMeasure* measure = staff->GetMeasure(column))
                measure->SetVisible(recorder, true);
        }
        // A row beyond the end of the given set-up falls back to a default SNewStaffSetup, so a
        // short list is allowed.
        const SNewStaffSetup setup =
            row < static_cast<int>(staffSetup.size()) ? staffSetup[static_cast<std::size_t>(row)] : SNewStaffSetup();
        staff->SetGroupingFlags(recorder, setup.groupingFlags);
        staff->SetTemplate(recorder, setup.templateRow);
    }

    m_pManager->GetSystem(0)->SetTimeSignature(recorder, kCommonTimeNumerator, kCommonTimeDenominator);
    ApplyStaffParams(recorder, params);

    // SetSystemsPerLine looks up lines on the laid-out pages, so the templates and a layout must
    // come before it. Without pages it would find no line for column 0 and stop at once.
    ApplyPageTemplates(recorder, templates, false, nullptr);
    Relayout();
    SetSystemsPerLine(recorder, 0, m_pManager->GetSystemCount() - 1, params.systemsPerLine);

    if (params.templateIndex == kPianoTemplate && m_pManager->CountNormalStaves() == 2)
        m_pManager->SetTwoStaffPan(recorder, *m_pManager->GetNormalStaff(1), *m_pManager->GetNormalStaff(0));
}

// Sets the spacing on every existing measure of each staff, and puts clefs and key signatures into
// the first measure only, when params.clefs asks for them.
void CPart::ApplyStaffParams(COperationRecorder& recorder, const CNewScoreParams& params)
{
    if (m_pManager == nullptr)
        return;
    // Half the staff spacing goes above and half below each staff, so two neighbouring staves
    // together supply the whole of it.
    const int space = NewPartLayoutUnits(params.staffSpacing * 0.5);
    const int lineSpacing = NewPartLayoutUnits(params.staffSize);
    for (int row = 0; row < m_pManager->GetStaffCount(); ++row) {
        CStaff* staff = m_pManager->GetStaff(row);
        for (int column = 0; column < staff->GetMeasureCount(); ++column) {
            CMeasure* measure = staff->GetMeasure(column);
            if (measure == nullptr)
                continue;
            measure->SetParamDirect(CMeasure::kSpaceAbove, space);
            measure->SetParamDirect(CMeasure::kSpaceBelow, space);
            measure->SetParamDirect(CMeasure::kLineSpacing, lineSpacing);
        }
        CMeasure* first = staff->GetMeasure(0);
        if (params.clefs && first != nullptr) {
            // Rows beyond the parameter arrays share the last entry instead of reading past the
            // end.
            const auto entry = static_cast<std::size_t>(std::min(row, CNewScoreParams::kMaxStaves - 1));
            if (CClefChunk* clef = CClefChunk::Insert(recorder, *first, 0, recorder.NewId()))
                clef->SetKind(&recorder, params.staffClefs[entry]);
            // The sign selects the accidental and the magnitude the count: 2 gives two sharps, -3
            // gives three flats, and 0 gives a count of zero passed with kFlats.
            const int key = params.staffKeys[entry];
            if (CKeySignatureChunk* signature = CKeySignatureChunk::Insert(recorder, recorder.NewId(), *first))
                signature->Change(recorder, std::abs(key),
                                  key > 0 ? CKeySignatureChunk::kSharps : CKeySignatureChunk::kFlats, true);
        }
        // Relinking follows the insertions, so that the links take in the new clef and key
        // signature. It also runs when none were inserted.
        staff->RelinkKeySignatures();
        staff->RelinkClefs();
        staff->RelinkDynamics();
    }
}

void CPart::PanPianoStaves(COperationRecorder& recorder)
{
    if (m_pManager == nullptr)
        return;
    const int normal = m_pManager->CountNormalStaves();
    // Tests each pair of neighbouring normal staves. Template rows 0, 1, 0, 1 match at n = 0 and n
    // = 2 but not at n = 1. As the two wanted rows differ, no staff can fall into two matching
    // pairs.
    for (int n = 0; n + 1 < normal; ++n) {
        CStaff* upper = m_pManager->GetNormalStaff(n);
        CStaff* lower = m_pManager->GetNormalStaff(n + 1);
        if (upper->GetTemplateRow() == kPianoUpperTemplate && lower->GetTemplateRow() == kPianoLowerTemplate)
            m_pManager->SetTwoStaffPan(recorder, *upper, *lower);
    }
    // The grouping depends only on there being exactly two normal staves, not on their template
    // rows.
    if (normal == 2)
        m_pManager->SetTwoStaffGroup(recorder);
}

} // namespace ov
