/*
 * Checks how a command target finds and runs the handler for a command, control notification or
 * state update. OnCmdMsg searches the message map of the object's class, then the maps of its base
 * classes, and the signature of the entry found decides how the handler is called. The test
 * classes log each handler call and let a test choose the answers that steer routing. The last
 * tests cover DoUpdate, which asks for an update handler first and then looks for a command
 * handler to decide whether an item is enabled.
 */
#include "Mac/MacMFC/Windows/CmdTarget.h"

#include "Mac/MacMFC/Windows/CmdUI.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace ov {
namespace {

// Notification code of a tab change (TCN_SELCHANGE).
constexpr int kTabChange = -551;

// The base class answers a range of commands, a single command with an
// update handler, a tab-change notification and a command that declines.
class CBaseTarget : public CCmdTarget {
    DECLARE_DYNAMIC(CBaseTarget)
public:
    // Handlers append here in the order they run; an empty list proves that none was called.
    std::vector<std::string> calls;
    UINT lastId = 0;
    int refreshes = 0;
    // Copied into the update object by both update handlers; TRUE makes OnCmdMsg answer FALSE, so
    // that routing goes on.
    BOOL continueRouting = FALSE;
    // What OnDecline returns, and so what OnCmdMsg answers for command 500.
    BOOL declineAnswer = FALSE;
    // The raw pointers are kept to check that the handler gets the caller's own records and not
    // copies.
    NMHDR* lastHeader = nullptr;
    LRESULT* lastResult = nullptr;

    // Counts the calls, so that tests can tell which commands ask for a cursor refresh.
    void RefreshCursorAfterCommand() override { ++refreshes; }

    void OnRange(UINT id)
    {
        calls.push_back("base range");
        lastId = id;
    }
    // Virtual, so the entry in the base map runs the override of a derived class.
    virtual void OnBaseOnly() { calls.push_back("base only"); }
    void OnUpdateBaseOnly(CCmdUI* pCmdUI)
    {
        calls.push_back("update base only");
        pCmdUI->Enable(FALSE);
        pCmdUI->m_bContinueRouting = continueRouting;
    }
    void OnUpdateRange(CCmdUI* pCmdUI, UINT id)
    {
        calls.push_back("update range");
        lastId = id;
        pCmdUI->m_bContinueRouting = continueRouting;
    }
    void OnTabChange(NMHDR* pHeader, LRESULT* pResult)
    {
        calls.push_back("tab change");
        lastHeader = pHeader;
        lastResult = pResult;
        *pResult = 42;
    }
    // Unlike a plain command handler, it decides by its return value whether the command counts as
    // handled.
    BOOL OnDecline(UINT id)
    {
        calls.push_back("decline");
        lastId = id;
        return declineAnswer;
    }
    void OnFileClose() { calls.push_back("file close"); }
    // Entered in the map under message 0x0F, not as a command.
    void OnNoRefresh() { calls.push_back("no refresh"); }

    DECLARE_MESSAGE_MAP()
};

IMPLEMENT_DYNAMIC(CBaseTarget, CCmdTarget)

BEGIN_MESSAGE_MAP(CBaseTarget, CCmdTarget)
    ON_COMMAND_RANGE(100, 199, &CBaseTarget::OnRange)
    ON_COMMAND(300, &CBaseTarget::OnBaseOnly)
    ON_UPDATE_COMMAND_UI(300, &CBaseTarget::OnUpdateBaseOnly)
    ON_UPDATE_COMMAND_UI_RANGE(100, 199, &CBaseTarget::OnUpdateRange)
    ON_NOTIFY(kTabChange, 1167, &CBaseTarget::OnTabChange)
    ON_COMMAND_EX(500, &CBaseTarget::OnDecline)
    ON_COMMAND(57602, &CBaseTarget::OnFileClose)
    ON_MESSAGE_VOID(0x0F, &CBaseTarget::OnNoRefresh)
END_MESSAGE_MAP()

// The derived class takes one id of the base's range, overrides a handler
// that only the base's map names, and has two entries for the same id.
class CDerivedTarget : public CBaseTarget {
    DECLARE_DYNAMIC(CDerivedTarget)
public:
    void OnDerived150() { calls.push_back("derived 150"); }
    void OnBaseOnly() override { calls.push_back("derived override"); }
    // Both this handler and the next are mapped to id 400, and the order of the entries decides
    // between them.
    void OnFirst() { calls.push_back("first"); }
    void OnSecond() { calls.push_back("second"); }
    void OnSelChange() { calls.push_back("selection change"); }

    DECLARE_MESSAGE_MAP()
};

IMPLEMENT_DYNAMIC(CDerivedTarget, CBaseTarget)

BEGIN_MESSAGE_MAP(CDerivedTarget, CBaseTarget)
    ON_COMMAND(150, &CDerivedTarget::OnDerived150)
    ON_COMMAND(400, &CDerivedTarget::OnFirst)
    ON_COMMAND(400, &CDerivedTarget::OnSecond)
    ON_CONTROL(1, 1120, &CDerivedTarget::OnSelChange)
END_MESSAGE_MAP()

// A class without a map of its own answers through its base's.
class CPlainTarget : public CBaseTarget {
};

TEST(CmdTargetTest, CommandRoutesThroughTheDerivedMapToTheBaseHandler)
{
    CPlainTarget plain;
    // 120 lies in the base range 100 to 199; the class adds no map, so the search starts at the
    // base's.
    EXPECT_TRUE(plain.OnCmdMsg(120, CN_COMMAND, nullptr, nullptr));
    EXPECT_EQ(plain.calls, std::vector<std::string>{"base range"});
    EXPECT_EQ(plain.lastId, 120u);

    CDerivedTarget derived;
    // The derived map has no entry for 120, so the search moves on to the base map.
    EXPECT_TRUE(derived.OnCmdMsg(120, CN_COMMAND, nullptr, nullptr));
    EXPECT_EQ(derived.lastId, 120u);
    // The base's entry reaches the most derived override of its handler.
    EXPECT_TRUE(derived.OnCmdMsg(300, CN_COMMAND, nullptr, nullptr));
    EXPECT_EQ(derived.calls, (std::vector<std::string>{"base range", "derived override"}));
}

// Id 150 matches both the derived entry and the base range. The derived table is searched to its
// end first, so the range is not reached.
TEST(CmdTargetTest, DerivedSingleEntryWinsOverTheBaseRange)
{
    CDerivedTarget derived;
    EXPECT_TRUE(derived.OnCmdMsg(150, CN_COMMAND, nullptr, nullptr));
    EXPECT_EQ(derived.calls, std::vector<std::string>{"derived 150"});
}

TEST(CmdTargetTest, EarlierEntryOfOneTableWins)
{
    CDerivedTarget derived;
    EXPECT_TRUE(derived.OnCmdMsg(400, CN_COMMAND, nullptr, nullptr));
    EXPECT_EQ(derived.calls, std::vector<std::string>{"first"});
}

TEST(CmdTargetTest, CommandWithoutHandlerIsFalse)
{
    CDerivedTarget derived;
    // 99 and 200 lie just outside the range. 150 fails with code 1 since its entry is for
    // CN_COMMAND, 1120 fails with CN_COMMAND since its entry wants code 1, and 1167 has a handler
    // only for the tab change.
    const struct {
        UINT id;
        int code;
    } cases[] = {
        {99, CN_COMMAND}, {200, CN_COMMAND}, {150, 1}, {1120, CN_COMMAND}, {1167, (WM_NOTIFY << 16) | 1},
    };
    for (const auto& c : cases)
        EXPECT_FALSE(derived.OnCmdMsg(c.id, c.code, nullptr, nullptr)) << c.id;
    EXPECT_TRUE(derived.calls.empty());
    EXPECT_EQ(derived.refreshes, 0);
}

TEST(CmdTargetTest, ControlNotificationUsesTheLowWordAsCode)
{
    CDerivedTarget derived;
    // The high word of the code names the message, and 0 there stands for a command message; the
    // low word, 1, is the notification code.
    EXPECT_TRUE(derived.OnCmdMsg(1120, 1, nullptr, nullptr));
    EXPECT_EQ(derived.calls, std::vector<std::string>{"selection change"});
}

TEST(CmdTargetTest, NotificationReachesItsHandlerWithTheRecord)
{
    CDerivedTarget derived;
    NMHDR header = {nullptr, 1167, static_cast<UINT>(kTabChange)};
    LRESULT result = 0;
    AFX_NOTIFY notify = {&result, &header};
    // Only the low 16 bits of the notification fit beside the message number: 65536 - 551 is
    // 64985, or 0xFDD9. The map entry therefore has to match in 16 bits.
    EXPECT_TRUE(derived.OnCmdMsg(1167, static_cast<int>((WM_NOTIFY << 16) | 0xFDD9), &notify, nullptr));
    EXPECT_EQ(derived.calls, std::vector<std::string>{"tab change"});
    EXPECT_EQ(derived.lastHeader, &header);
    EXPECT_EQ(derived.lastResult, &result);
    EXPECT_EQ(result, 42);
    EXPECT_EQ(derived.refreshes, 0) << "notifications do not refresh the cursor";
}

// The handler writes through the pointers of the record, so without one the call must fail before
// it is reached.
TEST(CmdTargetTest, NotificationWithoutRecordIsNotDispatched)
{
    CDerivedTarget derived;
    EXPECT_FALSE(derived.OnCmdMsg(1167, static_cast<int>((WM_NOTIFY << 16) | 0xFDD9), nullptr, nullptr));
    EXPECT_TRUE(derived.calls.empty());
}

TEST(CmdTargetTest, UpdateAnswersByTheContinueRoutingFlag)
{
    for (const BOOL continueRouting : {FALSE, TRUE}) {
        CDerivedTarget derived;
        derived.continueRouting = continueRouting;
        CTestCmdUI state;
        state.m_nID = 300;
        // A handler that asks for further routing has run all the same, but the answer is FALSE so
        // that the next target is asked.
        EXPECT_EQ(derived.OnCmdMsg(300, CN_UPDATE_COMMAND_UI, &state, nullptr), !continueRouting);
        EXPECT_FALSE(state.m_bContinueRouting) << "the flag is cleared for the next target";
        EXPECT_FALSE(state.m_bEnabled);

        CTestCmdUI rangeState;
        // The id comes from the argument of OnCmdMsg; the state object's own id is not set here.
        EXPECT_EQ(derived.OnCmdMsg(170, CN_UPDATE_COMMAND_UI, &rangeState, nullptr), !continueRouting);
        EXPECT_EQ(derived.lastId, 170u);
        EXPECT_FALSE(rangeState.m_bContinueRouting);
        EXPECT_EQ(derived.refreshes, 0);
    }
}

// The update handlers write through the state pointer, so they must not be called with null. The
// answer is still TRUE, because an entry exists.
TEST(CmdTargetTest, UpdateWithoutStateObjectIsAnsweredWithoutCall)
{
    CDerivedTarget derived;
    EXPECT_TRUE(derived.OnCmdMsg(300, CN_UPDATE_COMMAND_UI, nullptr, nullptr));
    EXPECT_TRUE(derived.OnCmdMsg(120, CN_UPDATE_COMMAND_UI, nullptr, nullptr));
    EXPECT_TRUE(derived.calls.empty());
}

// Passing an info record turns the call into a question: the target and handler are written to it
// and the command does not run. DoUpdate depends on this.
TEST(CmdTargetTest, HandlerQueryReportsWithoutCalling)
{
    CDerivedTarget derived;
    AFX_CMDHANDLERINFO info = {nullptr, nullptr};
    EXPECT_TRUE(derived.OnCmdMsg(150, CN_COMMAND, nullptr, &info));
    EXPECT_EQ(info.pTarget, &derived);
    EXPECT_TRUE(info.pmf.pfn == static_cast<AFX_PMSG>(&CDerivedTarget::OnDerived150));
    EXPECT_TRUE(derived.calls.empty());

    // When no entry is found, the record stays as it was.
    AFX_CMDHANDLERINFO none = {nullptr, nullptr};
    EXPECT_FALSE(derived.OnCmdMsg(99, CN_COMMAND, nullptr, &none));
    EXPECT_EQ(none.pTarget, nullptr);
}

TEST(CmdTargetTest, ExtendedCommandAnswersWithItsResult)
{
    for (const BOOL answer : {FALSE, TRUE}) {
        CDerivedTarget derived;
        derived.declineAnswer = answer;
        // FALSE does not mean that no handler was found: the id recorded below shows that it ran
        // and declined.
        EXPECT_EQ(derived.OnCmdMsg(500, CN_COMMAND, nullptr, nullptr), answer);
        EXPECT_EQ(derived.lastId, 500u);
    }
}

// Command 500 refreshes the cursor even though its handler answers FALSE, raising the count to 2.
// Id 57602 leaves the count alone. The last call puts message 0x0F in the high word, with code 0
// and id 0, to reach the entry outside the commands.
TEST(CmdTargetTest, CursorRefreshFollowsCommandsExceptFileCloseAndPlainHandlers)
{
    CDerivedTarget derived;
    derived.OnCmdMsg(150, CN_COMMAND, nullptr, nullptr);
    EXPECT_EQ(derived.refreshes, 1);
    derived.OnCmdMsg(500, CN_COMMAND, nullptr, nullptr);
    EXPECT_EQ(derived.refreshes, 2);
    derived.OnCmdMsg(57602, CN_COMMAND, nullptr, nullptr);
    EXPECT_EQ(derived.refreshes, 2);
    // A signature-16 entry answers a command without a refresh.
    EXPECT_TRUE(derived.OnCmdMsg(0, static_cast<int>(0x0F << 16), nullptr, nullptr));
    EXPECT_EQ(derived.refreshes, 2);
    EXPECT_EQ(derived.calls, (std::vector<std::string>{"derived 150", "decline", "file close", "no refresh"}));
}

TEST(CmdTargetTest, UnknownSignatureIsFalse)
{
    // A table built by hand, because the map macros choose a fitting signature themselves. The
    // last row ends the search.
    static const AFX_MSGMAP_ENTRY entries[] = {
        {WM_COMMAND, 0, 7, 7, 99, OV_MSG_HANDLER(void (CCmdTarget::*)(), &CBaseTarget::OnFileClose)},
        {0, 0, 0, 0, AfxSig_end, nullptr},
    };
    const AFX_MSGMAP_ENTRY* entry = AfxFindMessageEntry(entries, WM_COMMAND, 0, 7);
    ASSERT_EQ(entry, &entries[0]);
    CBaseTarget target;
    // The entry is found, but signature 99 does not say which arguments the handler takes, so it
    // must not be called.
    EXPECT_FALSE(AfxDispatchCmdMsg(&target, 7, 0, entry->pfn, nullptr, entry->nSig, nullptr));
    EXPECT_TRUE(target.calls.empty());
}

// Each map points to the one of its base class, and the null after CCmdTarget ends the search. A
// wrong link would hide every handler above it.
TEST(CmdTargetTest, MapsChainFromDerivedToCommandTarget)
{
    CDerivedTarget derived;
    const AFX_MSGMAP* map = derived.GetMessageMap();
    ASSERT_EQ(map, &CDerivedTarget::messageMap);
    ASSERT_EQ(map->pBaseMap, &CBaseTarget::messageMap);
    ASSERT_EQ(map->pBaseMap->pBaseMap, &CCmdTarget::messageMap);
    EXPECT_EQ(map->pBaseMap->pBaseMap->pBaseMap, nullptr);
    // A class without a map inherits GetMessageMap and so hands out the base's map.
    EXPECT_EQ(CPlainTarget().GetMessageMap(), &CBaseTarget::messageMap);
    EXPECT_TRUE(derived.IsKindOf(RUNTIME_CLASS(CCmdTarget)));
}

TEST(CmdUITest, DoUpdateIgnoresIdsZeroAndFFFF)
{
    CDerivedTarget derived;
    // 0x1FFFF has 0xFFFF in its low word, so only the low 16 bits are compared. The answer is TRUE
    // without any target being asked.
    for (const UINT id : {0u, 0xFFFFu, 0x1FFFFu}) {
        CTestCmdUI state;
        state.m_nID = id;
        EXPECT_TRUE(state.DoUpdate(&derived, TRUE));
        EXPECT_FALSE(state.m_bEnableChanged);
    }
    EXPECT_TRUE(derived.calls.empty());
}

TEST(CmdUITest, DoUpdateEnablesByHandlerWhenNoUpdateHandlerSpoke)
{
    // The answer tells whether an update handler spoke; enabled is the state left afterwards. The
    // two can differ, as for id 400.
    struct Case {
        UINT id;
        BOOL disableIfNoHandler;
        BOOL answer;
        BOOL enabled;
    };
    // For 400 no update handler answers, so the handler query finds the command and the item stays
    // enabled while the answer is FALSE. For 99 the query finds nothing, and the item is disabled
    // only if the caller asked for that.
    const Case cases[] = {
        {300, TRUE, TRUE, FALSE},  // the update handler disables it
        {170, TRUE, TRUE, TRUE},   // an update handler that leaves the state alone
        {400, TRUE, FALSE, TRUE},  // no update handler, but a command handler
        {99, TRUE, FALSE, FALSE},  // no handler at all
        {99, FALSE, FALSE, TRUE},  // left as it was
    };
    for (const Case& c : cases) {
        CDerivedTarget derived;
        CTestCmdUI state;
        state.m_nID = c.id;
        EXPECT_EQ(state.DoUpdate(&derived, c.disableIfNoHandler), c.answer) << c.id;
        EXPECT_EQ(state.m_bEnabled, c.enabled) << c.id;
        EXPECT_TRUE(std::find(derived.calls.begin(), derived.calls.end(), "first") == derived.calls.end())
            << "the handler query must not run the command";
    }
}

} // namespace
} // namespace ov
