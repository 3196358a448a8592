/*
 * Checks the palette's state machine: which tools a click checks, unchecks, enables or disables,
 * how mode flags are masked, and which cursor results. Tools live in a range of ids with a state
 * byte each, and the tests compare whole sets of checked ids so that a stray leftover shows up. A
 * combination gathers the checked tools and the current mode; it can be remembered in a short
 * recent list, saved separately, restored, or written to the application settings as bytes. The
 * settings tests swap in their own properties owner, and the toggle and cursor rules are tables of
 * cases run by one parameterised test each.
 */
#include "Score/Pagging/Palette/PaletteManager.h"

#include "Mac/MacMFC/Input/CursorRegistry.h"
#include "Resources/Properties/PropertiesOwner.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace ov {
namespace {

// Collects ids by their checked bit alone, so a tool that is checked but disabled is included.
// Eighth, right beam, then quarter gives 16403 and 16410, although the beam no longer has any
// effect.
std::set<UINT> CheckedTools(const CPaletteManager& tools)
{
    std::set<UINT> checked;
    for (UINT nID = kFirstPaletteTool; nID <= kLastPaletteTool; ++nID) {
        if ((tools.GetToolState(nID) & CPaletteManager::kToolChecked) != 0)
            checked.insert(nID);
    }
    return checked;
}

bool IsEnabled(const CPaletteManager& tools, UINT nID)
{
    return (tools.GetToolState(nID) & CPaletteManager::kToolEnabled) != 0;
}

TEST(PaletteManagerTest, StartsInInsertModeWithTheInitialToolStates)
{
    const CPaletteManager tools;
    EXPECT_EQ(tools.GetModeFlags(), kModeInsert);
    EXPECT_EQ(tools.GetCheckedTool(), 0u);
    EXPECT_EQ(tools.GetLastValueTool(), kToolNoteQuarter);
    EXPECT_EQ(tools.GetCursorId(), IDC_ARROW);
    EXPECT_NE(tools.GetCursor(), nullptr);
    for (UINT nID = kFirstPaletteTool; nID <= kLastPaletteTool; ++nID) {
        BYTE expected = 0xC0;
        // The beam tools lie in this id range. Like the two grace tools below, they start without
        // any state bit, so they are disabled until a suitable note value is checked.
        if (nID >= 16410 && nID <= 16413)
            expected = 0;
        else if (nID == kToolParenthesis || (nID >= kToolFirstHeadKind && nID <= kToolLastHeadKind))
            expected = 0x40;
        else if (nID == kToolAcciaccatura || nID == kToolAppoggiatura)
            expected = 0;
        EXPECT_EQ(tools.GetToolState(nID), expected) << nID;
    }
    EXPECT_EQ(tools.GetToolState(kFirstPaletteTool - 1), 0);
    // The loop above expects a nonzero state for such an id, so 16578 has to lie beyond
    // kLastPaletteTool. Ids outside the range answer 0 instead of reading past the states.
    EXPECT_EQ(tools.GetToolState(16578), 0) << "16578 is no tool";
    EXPECT_EQ(tools.GetCustomRestCount(), 2);
    EXPECT_EQ(tools.GetCustomNumerator(), 4);
    EXPECT_EQ(tools.GetCustomDenominator(), 4);
    EXPECT_EQ(tools.GetCustomDivisions(), 3);
    EXPECT_EQ(tools.GetCustomDivisionValue(), 1);
}

struct ToggleCase {
    // Becomes the suffix of the test name, so it has to be unique and made of letters, digits or
    // underscores, as GoogleTest requires.
    const char* name;
    std::vector<UINT> clicks;
    // One ToggleTool result for each click, in order. 0 means the click had no effect: the id is
    // no tool, or the accidental was already checked and stays so.
    std::vector<int> results;
    std::set<UINT> checked;
};

class PaletteManagerToggleTest : public testing::TestWithParam<ToggleCase> {};

TEST_P(PaletteManagerToggleTest, ClickSequenceLeavesTheCheckedTools)
{
    const ToggleCase& test = GetParam();
    CPaletteManager tools;
    std::vector<int> results;
    for (const UINT nID : test.clicks)
        results.push_back(tools.ToggleTool(nID));
    EXPECT_EQ(results, test.results);
    EXPECT_EQ(CheckedTools(tools), test.checked);
}

// Order matters for dots: 16404 then 16432 keeps both, while 16432 then 16404 leaves only the
// eighth, because choosing a value clears the dot. A breve does not stay beside a dot, but a rest
// does. Note values, beams and dots go off on a second click, whereas a sharp stays on. Beam and
// grace tools each form a group of their own, so 16411 replaces 16410 without touching the eighth.
INSTANTIATE_TEST_SUITE_P(
    Clicks, PaletteManagerToggleTest,
    testing::Values(ToggleCase{"QuarterOn", {16403}, {1}, {16403}},
                    ToggleCase{"QuarterOff", {16403, 16403}, {1, 1}, {}},
                    ToggleCase{"EighthThenDot", {16404, 16432}, {1, 1}, {16404, 16432}},
                    ToggleCase{"DotThenEighth", {16432, 16404}, {1, 1}, {16404}},
                    ToggleCase{"BreveThenDot", {16400, 16432}, {1, 1}, {16432}},
                    ToggleCase{"RestThenDoubleDot", {16425, 16433}, {1, 1}, {16425, 16433}},
                    ToggleCase{"UncheckingTheValueKeepsTheDot", {16404, 16432, 16404}, {1, 1, 1}, {16432}},
                    ToggleCase{"SharpTwice", {16416, 16416}, {1, 0}, {16416}},
                    ToggleCase{"FlatReplacesSharp", {16416, 16418}, {1, 1}, {16418}},
                    ToggleCase{"EighthToQuarterKeepsTheBeamBit", {16404, 16410, 16403}, {1, 1, 1}, {16403, 16410}},
                    ToggleCase{"BeamRadioGroup", {16404, 16410, 16411}, {1, 1, 1}, {16404, 16411}},
                    ToggleCase{"BeamOff", {16404, 16410, 16410}, {1, 1, 1}, {16404}},
                    ToggleCase{"GraceRadioGroup", {16404, 16574, 16575}, {1, 1, 1}, {16404, 16575}},
                    ToggleCase{"ParenthesisBesideAnAccidental", {16416, 16421}, {1, 1}, {16416, 16421}},
                    ToggleCase{"NoTool", {16578, 16399}, {0, 0}, {}}),
    [](const testing::TestParamInfo<ToggleCase>& info) { return std::string(info.param.name); });

TEST(PaletteManagerTest, NoteValuesEnableTheBeamAndGraceTools)
{
    CPaletteManager tools;
    tools.ToggleTool(kToolNoteEighth);
    EXPECT_TRUE(IsEnabled(tools, kToolRightBeam));
    EXPECT_TRUE(IsEnabled(tools, kToolAcciaccatura));
    tools.ToggleTool(kToolRightBeam);
    // Changing to a quarter disables the beam and grace tools but leaves the beam's checked bit
    // set. Code that asks whether a beam applies therefore needs IsToolActive, not the checked
    // bit.
    tools.ToggleTool(kToolNoteQuarter);
    for (const UINT nID : {kToolRightBeam, kToolMiddleBeam, kToolLeftBeam, kToolAcciaccatura, kToolAppoggiatura})
        EXPECT_FALSE(IsEnabled(tools, nID)) << nID;
    EXPECT_FALSE(tools.IsToolActive(kToolRightBeam)) << "checked but disabled";
    EXPECT_FALSE(IsEnabled(tools, kToolGraceNote));

    // 1/64 takes grace notes only beside a beam tool.
    CPaletteManager shortest;
    shortest.ToggleTool(16407);
    EXPECT_TRUE(IsEnabled(shortest, kToolLeftBeam));
    EXPECT_FALSE(IsEnabled(shortest, kToolAcciaccatura));
    // Grace tools depend on the beam state as well as the note value, so toggling a beam has to
    // refresh their enabled state too.
    shortest.ToggleTool(kToolLeftBeam);
    EXPECT_TRUE(IsEnabled(shortest, kToolAcciaccatura));
}

TEST(PaletteManagerTest, CheckedToolQueriesAndClearing)
{
    CPaletteManager tools;
    tools.ToggleTool(kToolNoteEighth);
    tools.ToggleTool(kToolMiddleBeam);
    tools.ToggleTool(kToolParenthesis);
    EXPECT_EQ(tools.GetCheckedTool(), kToolNoteEighth);
    EXPECT_EQ(tools.FindCheckedTool(kToolRightBeam, kToolLeftBeam), kToolMiddleBeam);
    EXPECT_EQ(tools.FindCheckedTool(kToolDot, kToolDoubleDot), 0u);
    // With false, only the main tool goes and the beam and parenthesis stay checked; true clears
    // these companions as well.
    tools.ClearTools(false);
    EXPECT_EQ(CheckedTools(tools), (std::set<UINT>{kToolMiddleBeam, kToolParenthesis}));
    tools.ClearTools(true);
    EXPECT_TRUE(CheckedTools(tools).empty());
}

TEST(PaletteManagerTest, LastValueToolFollowsNotesAndRests)
{
    CPaletteManager tools;
    tools.ToggleTool(16426);
    // Neither the dot nor the cluster is a note or rest value, so the rest 16426 must remain the
    // last value tool through both clicks.
    tools.ToggleTool(kToolDot);
    tools.ToggleTool(kToolCluster);
    EXPECT_EQ(tools.GetLastValueTool(), 16426u);
    EXPECT_EQ(tools.ToggleLastValueTool(), 1);
    EXPECT_EQ(tools.GetCheckedTool(), 16426u);
}

TEST(PaletteManagerTest, ModeFlagsFollowTheMask)
{
    CPaletteManager tools;
    tools.SetModeFlags(0xFFFFFFFF, 0x1 | 0x10 | 0x10000);
    // Bits inside the mask are replaced and the others kept: 0x10011 loses 0x10, gains 0x40 and
    // becomes 0x10041.
    tools.SetModeFlags(kExclusiveModeMask, kModeDelete);
    EXPECT_EQ(tools.GetModeFlags(), 0x1u | 0x40u | 0x10000u);
}

// ---- recent combinations ----

TEST(PaletteManagerTest, RecentListKeepsSixAndMovesARepeatedToolToTheFront)
{
    // Seven different tools go into a list of six, newest first, so 16500 drops out and 16501 is
    // the oldest left. Remembering 16503 again finds its entry by tool even though the mode is now
    // delete, so the entry moves to the front with the new mode and no other is pushed out.
    CPaletteManager tools;
    for (UINT nID = 16500; nID < 16507; ++nID) {
        tools.ToggleTool(nID);
        tools.RememberCombination();
    }
    ASSERT_EQ(tools.GetRecentCombinations().size(), 6u);
    EXPECT_EQ(tools.GetRecentCombinations().front().nTool, 16506u);
    EXPECT_EQ(tools.GetRecentCombinations().back().nTool, 16501u);

    tools.ToggleTool(16503);
    tools.SetModeFlags(kExclusiveModeMask, kModeDelete);
    tools.RememberCombination();
    ASSERT_EQ(tools.GetRecentCombinations().size(), 6u);
    EXPECT_EQ(tools.GetRecentCombinations().front().nTool, 16503u);
    EXPECT_EQ(tools.GetRecentCombinations().front().dwModes, kModeDelete);
    EXPECT_EQ(tools.GetRecentCombinations().back().nTool, 16501u) << "nothing else dropped";

    tools.ClearTools(true);
    tools.RememberCombination();
    EXPECT_EQ(tools.GetRecentCombinations().front().nTool, 16503u) << "no tool: nothing remembered";
}

TEST(PaletteManagerTest, CaptureTakesEveryKindOfTool)
{
    CPaletteManager tools;
    tools.ToggleTool(kToolNoteEighth);
    tools.ToggleTool(kToolLeftBeam);
    tools.ToggleTool(kToolDoubleDot);
    tools.ToggleTool(kToolAppoggiatura);
    // Hidden symbols and stem down are independent switches and are left out of the combination;
    // only the exclusive mode, insert, is captured.
    tools.SetModeFlags(0xFFFFFFFF, kModeInsert | kModeHiddenSymbols | kModeStemDown);
    const TToolCombination combination = tools.CaptureCombination();
    EXPECT_EQ(combination, (TToolCombination{kModeInsert, kToolNoteEighth, kToolLeftBeam, kToolDoubleDot,
                                             kToolAppoggiatura}));
}

TEST(PaletteManagerTest, RestoringBringsBackToolsAndModesButNotTheGraceTool)
{
    CPaletteManager tools;
    tools.ToggleTool(kToolNoteEighth);
    tools.ToggleTool(kToolRightBeam);
    tools.ToggleTool(kToolDot);
    tools.ToggleTool(kToolAcciaccatura);
    tools.SetModeFlags(kExclusiveModeMask, kModeDelete);
    tools.RememberCombination();
    // Clears everything and changes the mode, so whatever is checked afterwards can only come from
    // the remembered combination. The grace tool was captured with it but is not checked again.
    tools.ClearTools(true);
    tools.SetModeFlags(kExclusiveModeMask, kModeSelect);

    tools.RestoreLastCombination();
    EXPECT_EQ(CheckedTools(tools), (std::set<UINT>{kToolNoteEighth, kToolRightBeam, kToolDot}));
    EXPECT_EQ(tools.GetModeFlags(), kModeDelete);
}

TEST(PaletteManagerTest, RestoringWithAnEmptyListEndsInInsertMode)
{
    CPaletteManager tools;
    tools.ToggleTool(kToolNoteEighth);
    // Both nudge flags must go even though there is nothing to restore; otherwise the palette
    // would stay in a temporary mode with no combination to return to.
    tools.SetModeFlags(kExclusiveModeMask, kModeTemporaryNudge | kModeNudge);
    tools.RestoreLastCombination();
    EXPECT_TRUE(CheckedTools(tools).empty());
    EXPECT_EQ(tools.GetModeFlags(), kModeInsert);
}

TEST(PaletteManagerTest, SavedCombinationComesBackAfterRendering)
{
    CPaletteManager tools;
    tools.ToggleTool(16405);
    tools.ToggleTool(kToolDot);
    tools.SaveCombination();
    tools.ClearTools(true);
    tools.SetModeFlags(0xFFFFFFFF, kModeHandTool);
    // Nothing was put in the recent list here, so the tools can only come back from the separately
    // saved combination. Restoring from an empty recent list would have left none checked.
    tools.RestoreSavedCombination();
    EXPECT_EQ(CheckedTools(tools), (std::set<UINT>{16405, kToolDot}));
    EXPECT_EQ(tools.GetModeFlags(), kModeInsert);
}

TEST(PaletteManagerTest, EndTemporaryNudgeRestoresOnceShiftIsUp)
{
    CPaletteManager tools;
    tools.ToggleTool(kToolNoteHalf);
    // Has to come before the tools are cleared, because a palette without a tool remembers
    // nothing. It also records insert, the mode expected back at the end.
    tools.RememberCombination();
    tools.ClearTools(true);
    tools.SetModeFlags(kExclusiveModeMask, kModeTemporaryNudge | kModeNudge);
    EXPECT_FALSE(tools.EndTemporaryNudge()) << "Shift and Caps Lock are up offscreen";
    EXPECT_EQ(tools.GetCheckedTool(), kToolNoteHalf);
    EXPECT_EQ(tools.GetModeFlags(), kModeInsert);
}

// The recent combinations in an application settings owner of the test.
class PaletteManagerSettingTest : public testing::Test {
protected:
    void SetUp() override
    {
        // Kept before the global pointer is redirected below, so that TearDown can put it back.
        m_savedOwner = GetAppPropertiesOwner();
        m_settings.BeginValueDefinitions(false);
        CPaletteManager::RegisterRecentCombinationsSetting(m_settings);
        GetAppPropertiesOwner() = &m_settings;
    }
    // Runs before the fixture's members are destroyed, so the global pointer never refers to a
    // dead m_settings.
    void TearDown() override { GetAppPropertiesOwner() = m_savedOwner; }

    std::vector<UINT> LoadedTools()
    {
        // A new manager has an empty recent list, so the ids returned come from the setting alone,
        // newest first.
        CPaletteManager tools;
        tools.LoadRecentCombinations();
        std::vector<UINT> loaded;
        for (const TToolCombination& combination : tools.GetRecentCombinations())
            loaded.push_back(combination.nTool);
        return loaded;
    }

    IPropertiesOwner m_settings;
    IPropertiesOwner* m_savedOwner = nullptr;
};

TEST_F(PaletteManagerSettingTest, DefaultHoldsSixCombinations)
{
    const std::vector<BYTE> bytes = m_settings.GetBinary(kSettingRecentCombinations);
    // Six entries of eight bytes each. Ids are stored low byte first, so 16528, which is 0x4090,
    // begins with 0x90 and 0x40.
    ASSERT_EQ(bytes.size(), 48u);
    EXPECT_EQ(bytes[0], 16528 & 0xFF);
    EXPECT_EQ(bytes[1], 16528 >> 8);
    EXPECT_EQ(LoadedTools(), (std::vector<UINT>{16528, 16436, 16574, 16575, 16504, 16505}));
}

TEST_F(PaletteManagerSettingTest, RoundTripKeepsTheToolsAndDropsTheModes)
{
    CPaletteManager tools;
    tools.ToggleTool(kToolNoteEighth);
    tools.ToggleTool(kToolMiddleBeam);
    tools.ToggleTool(kToolDot);
    tools.ToggleTool(kToolAppoggiatura);
    tools.SetModeFlags(kExclusiveModeMask, kModeDelete);
    tools.RememberCombination();
    tools.ToggleTool(16520);
    tools.RememberCombination();
    tools.SaveRecentCombinations();

    // The beam and grace bits stay checked beside the second tool.
    const std::vector<BYTE> expected = {0x88, 0x40, 0x1B, 0x40, 0, 0, 0xBF, 0x40,
                                        0x14, 0x40, 0x1B, 0x40, 0x30, 0x40, 0xBF, 0x40};
    // An entry is four 16-bit ids: tool, beam, dot and grace, with 0 for none. The newest comes
    // first: 0x4088 is 16520, 0x401B is the middle beam 16411 and 0x40BF is 16575. Its dot is 0
    // because choosing 16520 cleared it. No mode is written, so a loaded entry has dwModes 0.
    EXPECT_EQ(m_settings.GetBinary(kSettingRecentCombinations), expected);

    CPaletteManager loaded;
    loaded.LoadRecentCombinations();
    ASSERT_EQ(loaded.GetRecentCombinations().size(), 2u);
    EXPECT_EQ(loaded.GetRecentCombinations()[1],
              (TToolCombination{0, kToolNoteEighth, kToolMiddleBeam, kToolDot, kToolAppoggiatura}));
}

TEST_F(PaletteManagerSettingTest, MalformedValuesLoadWhatIsSound)
{
    // Packs one stored entry low byte first, leaving the dot and grace ids at 0, meaning none.
    const auto entry = [](UINT nTool, UINT nBeam) {
        return std::vector<BYTE>{static_cast<BYTE>(nTool & 0xFF), static_cast<BYTE>(nTool >> 8),
                                 static_cast<BYTE>(nBeam & 0xFF), static_cast<BYTE>(nBeam >> 8), 0, 0, 0, 0};
    };
    std::vector<BYTE> bytes;
    // Only the first and fourth entries survive. A beam of 0 is accepted as none, but the unknown
    // beam 99 drops its whole entry, so 16405 is lost although it is a valid tool.
    for (const auto& part : {entry(16403, 0), entry(16578, 0), entry(0, 0), entry(16404, 16410), entry(16405, 99),
                             entry(15000, 0)})
        bytes.insert(bytes.end(), part.begin(), part.end());
    m_settings.SetBinary(kSettingRecentCombinations, bytes);
    EXPECT_EQ(LoadedTools(), (std::vector<UINT>{16403, 16404})) << "ids that are no tools drop their entries";

    // One and a half entries: nothing is taken from such a value, not even the first eight bytes.
    m_settings.SetBinary(kSettingRecentCombinations, std::vector<BYTE>(12, 0x40));
    EXPECT_TRUE(LoadedTools().empty()) << "12 bytes";

    std::vector<BYTE> many;
    // Ten valid entries are cut to the first six, so the limit of the recent list also holds for
    // stored values.
    for (UINT nID = 16400; nID < 16410; ++nID) {
        const std::vector<BYTE> part = entry(nID, 0);
        many.insert(many.end(), part.begin(), part.end());
    }
    m_settings.SetBinary(kSettingRecentCombinations, many);
    EXPECT_EQ(LoadedTools(), (std::vector<UINT>{16400, 16401, 16402, 16403, 16404, 16405}));
}

// ---- cursor ----

struct CursorCase {
    const char* name;
    DWORD modes;
    // 0 means that no tool is clicked; the same value is then passed to UpdateCursor as the tool.
    UINT tool;
    UINT beam;
    bool busy;
    bool busyAlternate;
    bool handPressed;
    int cursorId;
};

class PaletteManagerCursorTest : public testing::TestWithParam<CursorCase> {};

TEST_P(PaletteManagerCursorTest, ChoosesTheCursor)
{
    const CursorCase& test = GetParam();
    CPaletteManager tools;
    if (test.tool != 0)
        tools.ToggleTool(test.tool);
    if (test.beam != 0)
        tools.ToggleTool(test.beam);
    // The full mask also removes the insert mode a new manager starts with, so the case's modes
    // are the only ones set.
    tools.SetModeFlags(0xFFFFFFFF, test.modes);
    tools.UpdateCursor(test.tool, test.busy, test.busyAlternate, test.handPressed);
    EXPECT_EQ(tools.GetCursorId(), test.cursorId);
    EXPECT_EQ(tools.GetCursor(), LoadCursorA(nullptr, static_cast<UINT_PTR>(test.cursorId)));
}

// Tool cursors are the tool id plus an offset: delete adds 512 (16403 gives 16915), stem down adds
// 2048 (18451), and the beams add 768, 832 or 896 (16404 gives 17172, 17236 or 17300). The whole
// note ignores stem down. Zoom and properties override a checked tool, and so does a controller
// edit. The hidden-symbols cursor appears only in insert mode with no tool, and a tool without a
// cursor of its own falls back to the arrow.
INSTANTIATE_TEST_SUITE_P(
    Modes, PaletteManagerCursorTest,
    testing::Values(CursorCase{"Quarter", kModeInsert, 16403, 0, false, false, false, 16403},
                    CursorCase{"QuarterStemDown", kModeInsert | kModeStemDown, 16403, 0, false, false, false, 18451},
                    CursorCase{"WholeStemDownKeepsItsCursor", kModeInsert | kModeStemDown, 16401, 0, false, false,
                               false, 16401},
                    CursorCase{"DeleteQuarter", kModeDelete, 16403, 0, false, false, false, 16915},
                    CursorCase{"EighthRightBeam", kModeInsert, 16404, 16410, false, false, false, 17172},
                    CursorCase{"EighthMiddleBeam", kModeInsert, 16404, 16411, false, false, false, 17236},
                    CursorCase{"EighthLeftBeam", kModeInsert, 16404, 16412, false, false, false, 17300},
                    CursorCase{"DeleteAny", kModeDelete, 0, 0, false, false, false, 20602},
                    CursorCase{"Zoom", kModeZoom, 16403, 0, false, false, false, 20603},
                    CursorCase{"Paste", kModePasteReplace, 0, 0, false, false, false, 165},
                    CursorCase{"Select", kModeSelect, 0, 0, false, false, false, 19353},
                    CursorCase{"Properties", kModeProperties, 16403, 0, false, false, false, IDC_ARROW},
                    CursorCase{"Hand", kModeHandTool, 0, 0, false, false, false, 342},
                    CursorCase{"HandPressed", kModeHandTool, 0, 0, false, false, true, 343},
                    CursorCase{"Nudge", kModeNudge | kModeTemporaryNudge, 0, 0, false, false, false, 212},
                    CursorCase{"HiddenSymbols", kModeInsert | kModeHiddenSymbols, 0, 0, false, false, false, 20607},
                    CursorCase{"HiddenSymbolsInSelect", kModeSelect | kModeHiddenSymbols, 0, 0, false, false, false,
                               19353},
                    CursorCase{"HiddenSymbolsWithTool", kModeInsert | kModeHiddenSymbols, 16403, 0, false, false,
                               false, 16403},
                    CursorCase{"NoCursorFile", kModeInsert, kToolFirstHeadKind, 0, false, false, false, IDC_ARROW},
                    CursorCase{"InsertNoTool", kModeInsert, 0, 0, false, false, false, IDC_ARROW},
                    CursorCase{"ControllerEdit", kModeInsert, 16403, 0, true, false, false, IDC_ARROW},
                    CursorCase{"ControllerEditAlternate", kModeInsert, 16403, 0, true, true, false, 221}),
    [](const testing::TestParamInfo<CursorCase>& info) { return std::string(info.param.name); });

TEST(PaletteManagerTest, DisabledBeamToolLeavesTheCursorAlone)
{
    CPaletteManager tools;
    tools.ToggleTool(kToolNoteEighth);
    tools.ToggleTool(kToolRightBeam);
    // The right beam stays checked but is now disabled, so the cursor is the plain quarter 16403
    // and not 16403 plus the beam offset of 768.
    tools.ToggleTool(kToolNoteQuarter);
    tools.UpdateCursorForCheckedTool(false, false, false);
    EXPECT_EQ(tools.GetCursorId(), 16403);
}

} // namespace
} // namespace ov
