// CStaff: names and template, recording a voice program, drum map,
// grouping, the track name and the measure slots.

#include "Score/Staves/Staff.h"

#include "Score/Chunks/ClefChunk.h"
#include "Score/Format/ScoreKind.h"
#include "Score/Measures/Measure.h"
#include "Score/ModelOperations/StaffOperations.h"
#include "Score/Operations/OperationRecorder.h"
#include "Score/Parts/InstrumentTemplateList.h"
#include "Score/Parts/Part.h"
#include "Score/Score.h"
#include "Score/Systems/System.h"
#include "Score/Systems/SystemManager.h"

#include <cstring>
#include <memory>

namespace ov {

namespace {

// Keeps a staff's own values apart from those of its instrument template. A name, abbreviation or
// voice program equal to the template's is stored as empty or as kFollowTemplateProgram, and the
// name getters fall back to the template, so a later change of template shows through. The setters
// hand RecordOrApply both an operation and the direct change; those for names and template then
// sync the track name. The rest reads the staff's kind from its first clef, tests grouping and
// fills the measure slots.
constexpr UINT kOssiaAboveName = 63065;
constexpr UINT kOssiaBelowName = 63066;
constexpr DWORD kGroupMember = 0x100;
constexpr DWORD kGroupFirst = 0x200;
constexpr DWORD kGroupLast = 0x400;

// The clef that opens the measure: the last clef at position 0.
const CClefChunk* OpeningClef(const CMeasure* measure)
{
    const CClefChunk* opening = nullptr;
    if (measure == nullptr)
        return nullptr;
    // The clefs alone are visited: a long measure need not be walked.
    for (const CScoreObject* object : measure->GetChunksOfKind(MakeKind("clef"))) {
        const auto* clef = AsClef(object);
        // No break here: of several clefs at position 0 the later one wins.
        if (clef != nullptr && clef->GetPosition() == 0)
            opening = clef;
    }
    return opening;
}

} // namespace

// False as well when the first measure is missing or has no clef at position 0; such a staff is
// neither percussion nor tablature.
bool CStaff::IsPercussion() const
{
    const CClefChunk* clef = OpeningClef(GetMeasure(0));
    return clef != nullptr && clef->GetClefKind() == CClefChunk::kPercussion;
}

bool CStaff::IsTablature() const
{
    const CClefChunk* clef = OpeningClef(GetMeasure(0));
    return clef != nullptr && clef->GetClefKind() == CClefChunk::kTablature;
}

const TInstrumentTemplate* CStaff::GetTemplate() const
{
    const CPart* part = GetPart();
    const CScore* score = part != nullptr ? part->GetScore() : nullptr;
    if (score == nullptr)
        return nullptr;
    const CInstrumentTemplateList& templates = score->GetInstrumentTemplates();
    // A null result covers a row outside the list as well as a staff without part or score, so
    // callers have to test it.
    return m_templateRow >= 0 && m_templateRow < templates.GetCount() ? &templates.GetTemplate(m_templateRow)
                                                                      : nullptr;
}

CString CStaff::GetName() const
{
    // An ossia staff is named by its kind alone; its own name and its template are not consulted.
    if (m_ossiaKind != kNormal) {
        CString name;
        name.LoadString(m_ossiaKind == kOssiaAbove ? kOssiaAboveName : kOssiaBelowName);
        return name;
    }
    if (!m_name.IsEmpty())
        return m_name;
    const TInstrumentTemplate* row = GetTemplate();
    return row != nullptr ? TemplateName(*row) : CString();
}

CString CStaff::GetAbbreviation() const
{
    if (m_ossiaKind != kNormal)
        return CString();
    if (!m_abbreviation.IsEmpty())
        return m_abbreviation;
    const TInstrumentTemplate* row = GetTemplate();
    return row != nullptr ? TemplateAbbreviation(*row) : CString();
}

void CStaff::SetNameAndAbbreviation(COperationRecorder& recorder, const CString& name, const CString& abbreviation)
{
    const TInstrumentTemplate* row = GetTemplate();
    // If the template is called Violin and Violin is passed in, an empty name is stored. An empty
    // name passed in also ends up showing the template's.
    const bool nameFromTemplate = row != nullptr && name == TemplateName(*row);
    const bool abbreviationFromTemplate =
        row != nullptr && abbreviation == TemplateAbbreviation(*row);
    const CString ownName = nameFromTemplate ? CString() : name;
    const CString ownAbbreviation = abbreviationFromTemplate ? CString() : abbreviation;
    RecordOrApply(
        &recorder, [&] { return std::make_unique<COpStaffNameAbbr>(*this, ownName, ownAbbreviation); },
        [&] {
            m_name = ownName;
            m_abbreviation = ownAbbreviation;
        });
    SyncTrackName(&recorder);
}

void CStaff::SetTemplate(COperationRecorder& recorder, int row)
{
    RecordOrApply(
        &recorder, [&] { return std::make_unique<COpStaffTemplate>(*this, row); }, [&] { ApplyTemplate(row); });
    SyncTrackName(&recorder);
}

// Returns the number of templates, not whether the row was taken. A row outside 0 to count - 1
// leaves the old one in place, and without a part or score the count is 0, so no row is accepted.
int CStaff::ApplyTemplate(int row)
{
    const CPart* part = GetPart();
    const CScore* score = part != nullptr ? part->GetScore() : nullptr;
    const int count = score != nullptr ? score->GetInstrumentTemplates().GetCount() : 0;
    if (row >= 0 && row < count)
        m_templateRow = row;
    return count;
}

void CStaff::SetVoiceProgram(COperationRecorder& recorder, int voice, int program)
{
    const TInstrumentTemplate* row = GetTemplate();
    // With a template program of 40, passing 40 stores the follow marker, while 41 is kept as the
    // voice's own.
    const int own = row != nullptr && row->program == program ? kFollowTemplateProgram : program;
    RecordOrApply(
        &recorder, [&] { return std::make_unique<COpStaffVoiceInstr>(*this, voice, own); },
        [&] { ApplyVoiceProgram(voice, own); });
}

void CStaff::SetPercussionMap(COperationRecorder& recorder, const CDrumMap& map)
{
    RecordOrApply(
        &recorder, [&] { return std::make_unique<COpStaffDrumSet>(*this, map); }, [&] { m_drumMap = map; });
}

void CStaff::SetGroupingFlags(COperationRecorder& recorder, DWORD flags)
{
    RecordOrApply(
        &recorder, [&] { return std::make_unique<COpStaffBracketing>(*this, flags); },
        [&] { m_groupingFlags = flags; });
}

bool CStaff::IsGroupedWith(const CStaff& other) const
{
    if ((m_groupingFlags & (kGroupMember | kGroupFirst | kGroupLast)) == 0)
        return false;
    // With itself a staff is grouped only as a member; a first or last mark alone is not enough.
    if (&other == this)
        return (m_groupingFlags & kGroupMember) != 0;
    if (m_pManager == nullptr || other.m_pManager != m_pManager)
        return false;
    const int from = m_row;
    const int to = other.m_row;
    // The mark that closes the group on the side of the other staff.
    const DWORD end = to > from ? kGroupLast : kGroupFirst;
    if ((m_groupingFlags & end) != 0)
        return false;
    const int step = to > from ? 1 : -1;
    // Only the staves strictly between are checked here. Say rows 2 to 4 form a group and row 4
    // carries kGroupLast: from 2 to 4 only row 3 is tested and the result is true, but from 2 to 5
    // the mark on row 4 stops the walk.
    for (int row = from + step; row != to; row += step) {
        const CStaff* between = m_pManager->GetStaff(row);
        if (between == nullptr || (between->m_groupingFlags & kGroupMember) == 0
            || (between->m_groupingFlags & end) != 0)
            return false;
    }
    return true;
}

// Makes one slot per system and fills the empty ones, without recording, unlike
// CreateMissingMeasures. Slots already filled stay as they are, so a repeated call adds nothing to
// them.
void CStaff::ResizeToSystems()
{
    if (m_pManager == nullptr)
        return;
    const int columns = m_pManager->GetSystemCount();
    // The slots are plain pointers: shrinking drops the surplus ones without destroying their
    // measures, and growing adds null slots for the loop below.
    m_measures.resize(static_cast<std::size_t>(columns), nullptr);
    for (int column = 0; column < columns; ++column) {
        if (m_measures[static_cast<std::size_t>(column)] != nullptr)
            continue;
        CSystem* system = m_pManager->GetSystem(column);
        // The system may already hold a measure in this row; it is taken over, so that no second
        // one is made for the same place.
        if (CMeasure* held = system->GetMeasure(m_row)) {
            SetMeasure(column, held);
            continue;
        }
        auto* measure = new CMeasure(m_pManager->NewId());
        measure->AttachToSystem(*system, *this);
    }
}

void CStaff::CreateMissingMeasures(COperationRecorder& recorder, LONG& idCounter)
{
    // The manager does the work for this staff's row; a staff without a manager is left unchanged.
    if (m_pManager != nullptr)
        m_pManager->FillMissingMeasures(m_row, recorder, idCounter);
}

} // namespace ov
