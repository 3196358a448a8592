/*
 * Produces the bytes of an empty score for one entry of the system type list. The entry's name
 * selects a measure count, its staff setup becomes the parameters of a new score, and spacings and
 * special staff kinds are applied to the grid once it exists. The result is saved, loaded into a
 * second score and saved again. An empty vector stands for each failure and for a type without a
 * template.
 */
#include "TemplateScores.h"

#include "Score/Format/ENFReader.h"
#include "Score/Format/ENFWriter.h"
#include "Score/HeadlessScoreDocument.h"
#include "Score/Measures/Measure.h"
#include "Score/Operations/OperationRecorder.h"
#include "Score/Parts/InstrumentTemplateDefaults.h"
#include "Score/Parts/InstrumentTemplateList.h"
#include "Score/Parts/NewScoreParams.h"
#include "Score/Parts/PageTemplateList.h"
#include "Score/Parts/Part.h"
#include "Score/Parts/StaffSetup.h"
#include "Score/Parts/SystemTemplateList.h"
#include "Score/Score.h"
#include "Score/Staves/Staff.h"
#include "Score/Systems/SystemManager.h"

#include <algorithm>
#include <cstddef>
#include <iterator>

namespace ov::templates {

namespace {

struct TTemplateMeasures {
    const char* name;
    int measures;
};

// Keyed by the name of the list entry. A type left out of this table counts 0 measures and so gets
// no score.
constexpr TTemplateMeasures kTemplateMeasures[] = {
    { "IDR_ST_SYSTEM_SOLO_PART", 76 },
    { "IDR_ST_SYSTEM_PIANO", 44 },
    { "IDR_ST_SYSTEM_VOCAL_PIANO", 28 },
    { "IDR_ST_SYSTEM_SOLO_PIANO", 32 },
    { "IDR_TAB", 76 },
    { "IDR_GUITAR_TAB", 76 },
    { "IDR_ST_SYSTEM_SA_TB", 32 },
    { "IDR_ST_SYSTEM_SA_TB_PIANO", 24 },
    { "IDR_ST_SYSTEM_S_A_T_B", 24 },
    { "IDR_ST_SYSTEM_S_A_T_B_PIANO", 16 },
    { "IDR_ST_SYSTEM_DUET", 40 },
    { "IDR_ST_SYSTEM_ORGAN", 24 },
    { "IDR_ST_SYSTEM_QUARTET", 24 },
    { "IDR_ST_SYSTEM_QUINTET", 16 },
    { "IDR_ST_SYSTEM_SMALL_ORCHESTRA", 10 },
    { "IDR_ST_SYSTEM_ORCHESTRA", 12 },
    { "IDR_ST_SYSTEM_DRUM", 76 },
};

constexpr int kTablatureStrings = 6;
// Layout units per tenth of a point (9144 per inch, 72 points per inch).
constexpr double kUnitsPerTenthPoint = 127.0 / 10.0;

// The cast drops the fraction: 75 tenths are 952.5 units and become 952.
int LayoutUnits(int tenthsOfPoint)
{
    return static_cast<int>(tenthsOfPoint * kUnitsPerTenthPoint);
}

// The New score parameters of the type: its staves, clefs and keys, its
// Letter line spacing and spacings, and lines of its measures per system.
CNewScoreParams ParamsOf(const SStaffSetupRecord& setup, int index, int measures)
{
    CNewScoreParams params;
    params.title.Empty();
    params.templateIndex = index;
    params.staffCount = setup.staffCount;
    // At least 1, because the next line divides by it. With 4 measures to a system, 44 measures
    // make 11 lines; the division drops a remainder, and the outer max keeps one line.
    params.systemsPerLine = std::max(1, static_cast<int>(setup.headerB));
    params.lineCount = std::max(1, measures / params.systemsPerLine);
    params.firstHeader = true;
    params.secondHeader = true;
    const SNewStaffSetup& first = setup.staves[0];
    // The clamp keeps the index from going below 0 when the setup has no staves.
    const SNewStaffSetup& last = setup.staves[static_cast<std::size_t>(std::max(0, setup.staffCount - 1))];
    params.staffSize = first.lineSpacing;
    params.staffSpacing = first.spacingBelow;
    params.systemSpacing = std::max<int>(last.spacingBelow, first.spacingBelow);
    for (std::size_t staff = 0; staff < setup.staffCount; ++staff) {
        params.staffClefs[staff] = setup.staves[staff].clef;
        params.staffKeys[staff] = setup.staves[staff].key;
    }
    return params;
}

// Each staff takes its own line spacing; the gap below a staff is shared
// by it and the staff beneath.
void ApplyStaffSpacings(CSystemManager& grid, const SStaffSetupRecord& setup)
{
    // Stops at the shorter of the two, so neither a grid row nor a setup entry is read past its
    // end.
    for (int row = 0; row < grid.GetStaffCount() && row < setup.staffCount; ++row) {
        const SNewStaffSetup& entry = setup.staves[static_cast<std::size_t>(row)];
        // Each side takes half of a gap, so neighbours add up to the whole. For three staves with
        // spacings 200, 100 and any third, the halves above and below are 1270 and 1270, then 1270
        // and 635, then 635 and 1270. The first staff has none above it and uses its own spacing;
        // the last uses the first staff's below.
        const int above = LayoutUnits(setup.staves[static_cast<std::size_t>(std::max(0, row - 1))].spacingBelow) / 2;
        const int below = row + 1 < setup.staffCount ? LayoutUnits(entry.spacingBelow) / 2
                                                     : LayoutUnits(setup.staves[0].spacingBelow) / 2;
        CStaff* staff = grid.GetStaff(row);
        for (int column = 0; column < staff->GetMeasureCount(); ++column) {
            CMeasure* measure = staff->GetMeasure(column);
            if (measure == nullptr)
                continue;
            measure->SetParamDirect(CMeasure::kSpaceAbove, above);
            measure->SetParamDirect(CMeasure::kSpaceBelow, below);
            measure->SetParamDirect(CMeasure::kLineSpacing, LayoutUnits(entry.lineSpacing));
        }
    }
}

std::vector<BYTE> SavedBytes(CScore& score)
{
    // The bytes are copied out because the writer, with its buffer, ends with this function.
    CENFWriter writer;
    if (!score.Save(writer, false))
        return {};
    return std::vector<BYTE>(writer.GetData(), writer.GetData() + writer.GetPosition());
}

} // namespace

int TemplateScoreMeasures(const CString& name)
{
    // A linear search for the exact name; 0 for an unknown one makes BuildTemplateScore stop
    // before it builds anything.
    const auto* found = std::find_if(std::begin(kTemplateMeasures), std::end(kTemplateMeasures),
                                     [&name](const TTemplateMeasures& entry) { return name == entry.name; });
    return found != std::end(kTemplateMeasures) ? found->measures : 0;
}

std::vector<BYTE> BuildTemplateScore(const CSystemTemplateList& list, int index)
{
    const SSystemTemplate* entry = list.GetAt(index);
    if (entry == nullptr)
        return {};
    const int measures = TemplateScoreMeasures(entry->name);
    if (measures <= 0)
        return {};
    SStaffSetupRecord setup;
    InitStaffSetup(setup);
    CopySystemTemplate(setup, list.GetTemplates(), index, 0);
    // From here on there is at least one staff, which the last-staff lookup further down relies
    // on.
    if (setup.staffCount == 0)
        return {};

    // Declared before the score created over it, so that it is destroyed after it.
    CHeadlessScoreDocument builder;
    CScore built;
    // The staves name their rows of the built-in instrument templates.
    CInstrumentTemplateList instruments;
    LoadDefaultInstrumentTemplates(instruments);
    built.SetInstrumentTemplates(instruments);
    const CNewScoreParams params = ParamsOf(setup, index, measures);
    // Only the entries in use are passed on, the first staffCount of the setup.
    const std::vector<SNewStaffSetup> staves(setup.staves.begin(), setup.staves.begin() + setup.staffCount);
    if (!built.CreateFromParams(&builder, params, staves, CPageTemplateList()))
        return {};
    CPart* part = built.GetPart(0);
    CSystemManager* grid = part->GetSystemManager();
    ApplyStaffSpacings(*grid, setup);
    // Shares the score's id counter, so objects made by the conversions get ids from the same
    // sequence.
    COperationRecorder recorder(nullptr, nullptr, built.GetIdCounter());
    const bool tablature = entry->flags[0];
    const bool percussion = entry->flags[1];
    // Both conversions act on the last staff alone; in a type of one staff that is the whole
    // system.
    CStaff* last = grid->GetStaff(grid->GetStaffCount() - 1);
    if (tablature)
        last->ConvertToTablature(recorder, kTablatureStrings, {}, false, nullptr);
    if (percussion)
        last->ConvertToPercussion(recorder, nullptr);
    // Comes after the spacings and conversions, so that the saved layout reflects them.
    built.Relayout(nullptr);

    // The load numbers the objects afresh: what it saves is the file.
    const std::vector<BYTE> first = SavedBytes(built);
    if (first.empty())
        return {};
    CHeadlessScoreDocument document;
    CScore loaded;
    // Reads straight from the first save's buffer, which therefore has to stay alive and unchanged
    // until the load is done.
    CENFReader reader(first.data(), static_cast<int>(first.size()), &document);
    if (!loaded.Load(&document, reader))
        return {};
    return SavedBytes(loaded);
}

} // namespace ov::templates
