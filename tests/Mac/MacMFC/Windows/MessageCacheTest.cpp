#include "Mac/MacMFC/Windows/MessageCache.h"

#include "Mac/MacMFC/Windows/CmdTarget.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace ov {
namespace {

constexpr UINT WM_SIZE = 0x0005;
constexpr UINT WM_PAINT = 0x000F;
constexpr UINT WM_TIMER = 0x0113;

class CHandlers : public CCmdTarget {
public:
    void OnPaint() {}
    void OnTimer(UINT) {}
    LRESULT OnRegistered(WPARAM, LPARAM) { return 1; }
};

const MessageMapFunctions kPaint = OV_MSG_HANDLER(void (CCmdTarget::*)(), &CHandlers::OnPaint);
const MessageMapFunctions kTimer = OV_MSG_HANDLER(void (CCmdTarget::*)(UINT), &CHandlers::OnTimer);

// Tables of the tests are writable, so a test can change an entry after a
// lookup and see whether the second lookup searched the tables again. Each
// test uses tables of its own: the cache is one table of the process.
struct TestMaps {
    AFX_MSGMAP_ENTRY baseEntries[3];
    AFX_MSGMAP_ENTRY derivedEntries[2];
    AFX_MSGMAP baseMap;
    AFX_MSGMAP derivedMap;

    TestMaps()
        : baseEntries{{WM_PAINT, 0, 0, 0, AfxSig_vv, kPaint},
                      {WM_COMMAND, 0, 5, 5, AfxSigCmd_v, kPaint},
                      {0, 0, 0, 0, AfxSig_end, nullptr}}
        , derivedEntries{{WM_SIZE, 0, 0, 0, AfxSig_vw, kTimer}, {0, 0, 0, 0, AfxSig_end, nullptr}}
        , baseMap{&CCmdTarget::messageMap, baseEntries}
        , derivedMap{&baseMap, derivedEntries}
    {
    }
};

TEST(MessageCacheTest, FindsTheEntryInTheBaseMaps)
{
    static TestMaps maps;
    EXPECT_EQ(AfxLookupMessageEntry(&maps.derivedMap, WM_SIZE), &maps.derivedEntries[0]);
    EXPECT_EQ(AfxLookupMessageEntry(&maps.derivedMap, WM_PAINT), &maps.baseEntries[0]);
    EXPECT_EQ(AfxLookupMessageEntry(&maps.baseMap, WM_SIZE), nullptr);
    // Command entries have an id; a window message looks for id 0 only.
    EXPECT_EQ(AfxLookupMessageEntry(&maps.derivedMap, WM_COMMAND), nullptr);
    EXPECT_EQ(AfxLookupMessageEntry(nullptr, WM_PAINT), nullptr);
}

TEST(MessageCacheTest, RepeatedMessageOfTheSameClassIsNotSearchedAgain)
{
    static TestMaps maps;
    const AFX_MSGMAP_ENTRY* first = AfxLookupMessageEntry(&maps.derivedMap, WM_PAINT);
    ASSERT_EQ(first, &maps.baseEntries[0]);
    maps.baseEntries[0].nMessage = WM_TIMER; // a fresh search would miss now
    EXPECT_EQ(AfxLookupMessageEntry(&maps.derivedMap, WM_PAINT), first);
    // Another class (map) is searched on its own.
    EXPECT_EQ(AfxLookupMessageEntry(&maps.baseMap, WM_PAINT), nullptr);
}

TEST(MessageCacheTest, MessageWithoutHandlerIsAnsweredFromTheCache)
{
    static TestMaps maps;
    EXPECT_EQ(AfxLookupMessageEntry(&maps.derivedMap, WM_TIMER), nullptr);
    maps.baseEntries[0].nMessage = WM_TIMER;
    EXPECT_EQ(AfxLookupMessageEntry(&maps.derivedMap, WM_TIMER), nullptr);
}

TEST(MessageCacheTest, CollidingClassesAlternateInOneEntryAndStayCorrect)
{
    static TestMaps first;
    static TestMaps second;
    // Choose second's message so that both land on the same cache entry.
    const auto identity = [](const AFX_MSGMAP* map) {
        return static_cast<UINT>(reinterpret_cast<std::uintptr_t>(map));
    };
    const UINT firstMessage = WM_PAINT;
    const UINT secondMessage = (identity(&first.derivedMap) ^ firstMessage ^ identity(&second.derivedMap)) & 0x1FF;
    ASSERT_EQ((identity(&first.derivedMap) ^ firstMessage) & 0x1FF,
              (identity(&second.derivedMap) ^ secondMessage) & 0x1FF);
    second.derivedEntries[0].nMessage = secondMessage;

    for (int round = 0; round < 3; ++round) {
        EXPECT_EQ(AfxLookupMessageEntry(&first.derivedMap, firstMessage), &first.baseEntries[0]);
        EXPECT_EQ(AfxLookupMessageEntry(&second.derivedMap, secondMessage), &second.derivedEntries[0]);
    }
}

TEST(MessageCacheTest, RegisteredMessagesMatchByTheirVariable)
{
    static UINT registeredA = 0xC123;
    static UINT registeredB = 0xC456;
    static const AFX_MSGMAP_ENTRY entries[] = {
        ON_REGISTERED_MESSAGE(registeredA, &CHandlers::OnRegistered)
        ON_REGISTERED_MESSAGE(registeredB, &CHandlers::OnRegistered)
        {0, 0, 0, 0, AfxSig_end, nullptr},
    };
    static const AFX_MSGMAP map = {&CCmdTarget::messageMap, entries};
    EXPECT_EQ(AfxLookupMessageEntry(&map, 0xC456), &entries[1]);
    EXPECT_EQ(AfxLookupMessageEntry(&map, 0xC123), &entries[0]);
    EXPECT_EQ(AfxLookupMessageEntry(&map, 0xC000), nullptr);
}

} // namespace
} // namespace ov
