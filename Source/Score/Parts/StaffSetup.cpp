/*
 * Fills the record that describes a new score's staves, either with the first state or from one of
 * the system templates. Values are narrowed to the width of the record's fields by masking, so a
 * value that is too large loses its high bits instead of being limited.
 */
#include "Score/Parts/StaffSetup.h"

#include <algorithm>
#include <cstddef>

namespace ov {

namespace {

// A template staff's values in the order they are kept.
enum ETemplateValue : std::size_t {
    kFirstLineSpacing = 0,
    kSecondLineSpacing = 1,
    kTemplateRow = 2,
    kFirstSpacingBelow = 3,
    kSecondSpacingBelow = 4,
    kGroupingFlags = 5,
    kClef = 6,
    kKey = 7,
};

constexpr WORD kSetupInitialStaves = 1;
constexpr WORD kSetupInitialHeaderB = 3;
constexpr DWORD kSetupLow16 = 0xFFFF;
constexpr int kSetupLow8 = 0xFF;

} // namespace

// Sets these two values only; header value A and the staff entries stay as they are.
void InitStaffSetup(SStaffSetupRecord& record)
{
    record.staffCount = kSetupInitialStaves;
    record.headerB = kSetupInitialHeaderB;
}

int CopySystemTemplate(SStaffSetupRecord& record, const std::vector<SSystemTemplate>& templates, int index,
                       int variant)
{
    if (index < 0 || index >= static_cast<int>(templates.size()))
        return 0;
    const SSystemTemplate& source = templates[static_cast<std::size_t>(index)];
    const bool second = variant == 1;
    // A damaged template list may name more staves than a template holds.
    const int staves = std::clamp(source.staffCount, 0, SSystemTemplate::kMaxStaves);
    record.headerA = static_cast<WORD>(source.headerVariants[second ? 1 : 0] & kSetupLow16);
    record.staffCount = static_cast<WORD>(staves);
    record.headerB = static_cast<WORD>(source.headerB & kSetupLow16);
    // Runs over all of the record's entries, more than a template has, so nothing of an earlier
    // choice remains.
    for (std::size_t staff = 0; staff < record.staves.size(); ++staff) {
        SNewStaffSetup& entry = record.staves[staff];
        // Also keeps the read below inside the template, as the count is at most 32 by now.
        if (static_cast<int>(staff) >= staves) {
            entry = SNewStaffSetup();
            entry.groupingFlags = 0;
            continue;
        }
        const auto& values = source.staves[staff];
        // Only the low byte is kept: 300 would become 44.
        entry.lineSpacing = static_cast<BYTE>(values[second ? kSecondLineSpacing : kFirstLineSpacing] & kSetupLow8);
        entry.templateRow = values[kTemplateRow] & kSetupLow8;
        entry.spacingBelow = static_cast<WORD>(values[second ? kSecondSpacingBelow : kFirstSpacingBelow] & kSetupLow16);
        entry.groupingFlags = static_cast<DWORD>(values[kGroupingFlags]) & kSetupLow16;
        entry.clef = values[kClef];
        entry.key = values[kKey];
    }
    return 1;
}

} // namespace ov
