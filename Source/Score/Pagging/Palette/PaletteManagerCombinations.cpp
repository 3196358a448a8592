// CPaletteManager: remembered tool combinations and setting 8349.

#include "Score/Pagging/Palette/PaletteManager.h"

#include "Mac/MacMFC/WinApi/WinApiSystem.h"
#include "Resources/Properties/PropertiesOwner.h"

#include <algorithm>

namespace ov {

namespace {

// Bytes of one stored combination: four 16-bit little-endian ids.
constexpr std::size_t kStoredEntrySize = 8;

// The combinations a new user starts with.
constexpr UINT kDefaultRecentTools[CPaletteManager::kRecentCapacity] = {
    kToolMetronomeMark, kToolLegato, kToolAcciaccatura, kToolAppoggiatura, kToolCrescendoHairpin,
    kToolDecrescendoHairpin};

// Writes the low byte first and drops everything above bit 15. Tool ids end at 16577, so they fit:
// 16436 is 0x4034 and is stored as 0x34, 0x40.
void AppendId(std::vector<BYTE>& bytes, UINT nID)
{
    bytes.push_back(static_cast<BYTE>(nID & 0xFF));
    bytes.push_back(static_cast<BYTE>((nID >> 8) & 0xFF));
}

// Does no bounds check: the caller must make sure that offset + 1 lies inside the bytes.
UINT ReadId(const std::vector<BYTE>& bytes, std::size_t offset)
{
    return static_cast<UINT>(bytes[offset]) | (static_cast<UINT>(bytes[offset + 1]) << 8);
}

// The field order fixes the offsets 0, 2, 4 and 6 that LoadRecentCombinations reads, so both must
// change together. The modes are not stored; a loaded entry has dwModes 0.
void AppendEntry(std::vector<BYTE>& bytes, const TToolCombination& combination)
{
    AppendId(bytes, combination.nTool);
    AppendId(bytes, combination.nBeamTool);
    AppendId(bytes, combination.nDotTool);
    AppendId(bytes, combination.nGraceTool);
}

// A stored entry names a tool, and tools or nothing in its other fields.
bool IsValidStoredEntry(const TToolCombination& combination)
{
    const auto noneOrTool = [](UINT nID) { return nID == 0 || IsPaletteTool(nID); };
    return IsPaletteTool(combination.nTool) && noneOrTool(combination.nBeamTool) &&
           noneOrTool(combination.nDotTool) && noneOrTool(combination.nGraceTool);
}

} // namespace

TToolCombination CPaletteManager::CaptureCombination() const
{
    TToolCombination combination;
    // The mask leaves out kModeRestoring and the stem, hidden-symbols and automatic modes, but
    // keeps kModeTemporaryNudge.
    combination.dwModes = m_dwModeFlags & kExclusiveModeMask;
    combination.nTool = GetCheckedTool();
    combination.nBeamTool = FindCheckedTool(kToolRightBeam, kToolLeftBeam);
    combination.nDotTool = FindCheckedTool(kToolDot, kToolDoubleDot);
    combination.nGraceTool = FindCheckedTool(kToolAcciaccatura, kToolAppoggiatura);
    return combination;
}

// Keeps the list newest first with one entry per main tool. Remembering B when the list is A, B, C
// gives B, A, C, with B's modes and companion tools taken afresh.
void CPaletteManager::RememberCombination()
{
    const TToolCombination combination = CaptureCombination();
    if (combination.nTool == 0)
        return;
    m_recent.erase(std::remove_if(m_recent.begin(), m_recent.end(),
                                  [&](const TToolCombination& entry) { return entry.nTool == combination.nTool; }),
                   m_recent.end());
    m_recent.push_front(combination);
    if (m_recent.size() > kRecentCapacity)
        m_recent.resize(kRecentCapacity);
}

// Rewrites only the modes of the newest entry; its tools and the list order stay.
void CPaletteManager::StoreModesInLastCombination()
{
    if (!m_recent.empty())
        m_recent.front().dwModes = m_dwModeFlags & kExclusiveModeMask;
}

void CPaletteManager::ApplyRememberedModes()
{
    if (!m_recent.empty())
        SetModeFlags(kExclusiveModeMask, m_recent.front().dwModes);
}

// The argument is read up to the last statement and may be the front of m_recent itself, so
// nothing called on the way may remove that entry. Captured modes never contain kModeRestoring,
// which is why the closing call, with that bit added to its mask, ends the restoring state.
void CPaletteManager::ApplyCombination(const TToolCombination& combination)
{
    SetModeFlags(kExclusiveModeMask, combination.dwModes);
    // The windows keep their numbers while the tools come back.
    m_dwModeFlags |= kModeRestoring;
    ClearTools(true);
    ToggleTool(combination.nTool);
    if (combination.nBeamTool != 0)
        ToggleTool(combination.nBeamTool);
    // Checked only now, after the other toggles: if a dot tool is already on, it is left as it is.
    if (combination.nDotTool != 0 && FindCheckedTool(kToolDot, kToolDoubleDot) == 0)
        ToggleTool(combination.nDotTool);
    // Also ends the Shift-held Nudge, which lies within the mask.
    SetModeFlags(kExclusiveModeMask | kModeRestoring, combination.dwModes);
}

void CPaletteManager::RestoreLastCombination()
{
    if (m_recent.empty()) {
        // Nothing to go back to: leave no mode behind that only a
        // combination could end (the Shift-held Nudge).
        ClearTools(true);
        SetModeFlags(kExclusiveModeMask, kModeInsert);
        return;
    }
    ApplyCombination(m_recent.front());
}

// Returns whether nudging goes on: Shift still holds it, or Caps Lock is on, even if no temporary
// Nudge was running.
bool CPaletteManager::EndTemporaryNudge()
{
    if ((m_dwModeFlags & kModeTemporaryNudge) != 0 && (GetKeyState(VK_SHIFT) & 0x8000) == 0) {
        RestoreLastCombination();
        // The bit is within the exclusive mask, so the restored entry may bring it back; clearing
        // it has to come after the restore.
        m_dwModeFlags &= ~kModeTemporaryNudge;
    }
    return (m_dwModeFlags & kModeTemporaryNudge) != 0 || (GetKeyState(VK_CAPITAL) & 1) != 0;
}

// A single slot apart from the recent list: a second save replaces the first, and a state without
// a checked tool is saved too.
void CPaletteManager::SaveCombination()
{
    m_saved = CaptureCombination();
}

void CPaletteManager::RestoreSavedCombination()
{
    ApplyCombination(m_saved);
}

void CPaletteManager::LoadRecentCombinations()
{
    const IPropertiesOwner* pSettings = GetAppPropertiesOwner();
    if (pSettings == nullptr)
        return;
    const std::vector<BYTE> bytes = pSettings->GetBinary(kSettingRecentCombinations);
    // Cleared before the size check, so malformed data leaves an empty list, whereas missing
    // settings leave the old one.
    m_recent.clear();
    // Twelve bytes leave a remainder of 4 and are refused as a whole. Passing this test keeps
    // every ReadId below in range.
    if (bytes.size() % kStoredEntrySize != 0)
        return;
    // The capacity counts accepted entries, so a skipped invalid one takes no room from those
    // after it.
    for (std::size_t offset = 0; offset < bytes.size() && m_recent.size() < kRecentCapacity;
         offset += kStoredEntrySize) {
        TToolCombination combination;
        combination.nTool = ReadId(bytes, offset);
        combination.nBeamTool = ReadId(bytes, offset + 2);
        combination.nDotTool = ReadId(bytes, offset + 4);
        combination.nGraceTool = ReadId(bytes, offset + 6);
        if (IsValidStoredEntry(combination))
            m_recent.push_back(combination);
    }
}

void CPaletteManager::SaveRecentCombinations() const
{
    IPropertiesOwner* pSettings = GetAppPropertiesOwner();
    if (pSettings == nullptr)
        return;
    std::vector<BYTE> bytes;
    for (const TToolCombination& combination : m_recent)
        AppendEntry(bytes, combination);
    pSettings->SetBinary(kSettingRecentCombinations, bytes);
}

// Encodes the defaults with the same AppendEntry as saved lists, so loading needs no special case;
// the first default becomes the newest entry.
void CPaletteManager::RegisterRecentCombinationsSetting(IPropertiesOwner& owner)
{
    std::vector<BYTE> bytes;
    for (const UINT nTool : kDefaultRecentTools) {
        TToolCombination combination;
        combination.nTool = nTool;
        AppendEntry(bytes, combination);
    }
    owner.DefineBinary(kSettingRecentCombinations, true, bytes);
}

} // namespace ov
