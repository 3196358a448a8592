// CPart: the clean-up of a part the recognition has just built.

#include "Score/Parts/Part.h"

#include "Mac/MacMFC/Collections/String.h"
#include "Resources/Properties/PropertiesOwner.h"
#include "Score/Measures/Measure.h"
#include "Score/Operations/OperationRecorder.h"
#include "Score/PageLayout/Drawing/DrawSettings.h"
#include "Score/Staves/Staff.h"
#include "Score/Systems/SystemManager.h"

#include <array>
#include <cstddef>
#include <vector>

namespace ov {

namespace {

// An application setting naming an instrument-template row, with the row
// taken when the setting is missing.
struct SPartRecognitionTemplate {
    UINT setting;
    // Used for a negative stored value as well as for a missing one.
    int defaultRow;
};

// The rows of the normal staves, top down, of parts of one to four staves.
const std::array<std::vector<SPartRecognitionTemplate>, 4> kPartRecognitionTemplates{ {
    { { 1872, 9 } },
    { { 1873, 0 }, { 1874, 1 } },
    { { 1875, 24 }, { 1876, 0 }, { 1877, 1 } },
    { { 1878, 66 }, { 1879, 67 }, { 1880, 0 }, { 1881, 1 } },
} };

constexpr UINT kPartRecognitionNameString = 63524; // "Part %i"
constexpr UINT kPartRecognitionAbbreviationString = 63525; // "Prt%i"
constexpr int kPartRecognitionSixStringTemplate = 9;
constexpr int kPartRecognitionOtherTablatureTemplate = 13;

// Looks the row up anew on each call. A stored -1 for setting 1874 gives its default, row 1.
int PartRecognitionTemplateRow(const SPartRecognitionTemplate& entry)
{
    const int row = CDrawSettings(GetAppPropertiesOwner()).Int(entry.setting, entry.defaultRow);
    return row >= 0 ? row : entry.defaultRow;
}

} // namespace

// Settles the staves in a fixed order inside one recorder step: general clean-up, then templates
// or names for the normal staves, then the ossia merge, then the tablature staves, and the voices
// last. Without a grid nothing happens.
void CPart::FinishRecognition(IProgress* progress)
{
    if (m_pManager == nullptr)
        return;
    COperationRecorder recorder(nullptr, nullptr, &m_pManager->GetIdCounter());
    recorder.Begin(0);
    m_pManager->CleanUpAfterRecognition(recorder, progress);

    const int normal = m_pManager->CountNormalStaves();
    // No normal staves at all also leads to the else branch, where the loop then runs zero times.
    if (normal >= 1 && normal <= static_cast<int>(kPartRecognitionTemplates.size())) {
        // The table is indexed by staff count less one: three staves read entry 2, whose default
        // rows are 24, 0 and 1 from the top down.
        const std::vector<SPartRecognitionTemplate>& rows = kPartRecognitionTemplates[static_cast<std::size_t>(normal - 1)];
        for (int n = 0; n < normal; ++n)
            m_pManager->GetNormalStaff(n)->SetTemplate(recorder, PartRecognitionTemplateRow(rows[static_cast<std::size_t>(n)]));
        if (normal >= 2)
            PanPianoStaves(recorder);
    } else {
        // With five or more staves no template row is chosen; the staves are numbered from 1, so
        // the first gets "Part 1" and "Prt1".
        for (int n = 0; n < normal; ++n) {
            CString name;
            CString abbreviation;
            name.Format(kPartRecognitionNameString, n + 1);
            abbreviation.Format(kPartRecognitionAbbreviationString, n + 1);
            m_pManager->GetNormalStaff(n)->SetNameAndAbbreviation(recorder, name, abbreviation);
        }
    }

    m_pManager->MergeAdjacentOssiaStaves(recorder);

    // Rows are counted only now, after the merge, which may have changed how many there are.
    for (int row = 0; row < m_pManager->GetStaffCount(); ++row) {
        CStaff* staff = m_pManager->GetStaff(row);
        if (!staff->IsTablature())
            continue;
        staff->SetNameAndAbbreviation(recorder, CString(), CString());
        // The first measure decides for the whole staff. Six lines take row 9; another line count,
        // or a staff without a first measure, takes row 13.
        const CMeasure* first = staff->GetMeasure(0);
        const bool sixLines = first != nullptr && first->GetParam(CMeasure::kLineCount) == 6;
        staff->SetTemplate(recorder, sixLines ? kPartRecognitionSixStringTemplate : kPartRecognitionOtherTablatureTemplate);
    }

    m_pManager->NormalizeAllVoices(recorder);
    recorder.End();
}

} // namespace ov
