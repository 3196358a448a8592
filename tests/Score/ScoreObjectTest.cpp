/*
 * Checks the base class of the score's objects: marks, collection, pending references, ownership
 * and the link to a MIDI counterpart. Loading leaves rows of ids in m_pendingIds, and
 * ResolveReferences looks them up in an id map and offers each object found to the virtual
 * ResolveReference. Referrer just records these offers, while Container adopts the objects, which
 * shows that linking refuses second owners and cycles.
 */
#include "Score/ScoreObject.h"

#include "Score/Format/ScoreKind.h"
#include "Score/MidiSyncObject.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace ov {
namespace {

// Remembers the objects offered to it.
class Referrer : public CScoreObject {
public:
    explicit Referrer(std::vector<std::vector<DWORD>> rows) : CScoreObject(MakeKind("part"), 1)
    {
        // The rows are put straight into the protected member, in place of those that a load would
        // leave there.
        m_pendingIds = std::move(rows);
    }
    void ResolveReference(CScoreObject* object) override { resolved.push_back(object); }

    std::vector<CScoreObject*> resolved;
};

TEST(ScoreObjectTest, NewObjectHasItsKindAndIdAndNoMarks)
{
    CScoreObject object(MakeKind("scor"), 0);
    // The four letters are packed with the first in the highest byte: s is 73, c is 63, o is 6F
    // and r is 72.
    EXPECT_EQ(object.GetKind(), 0x73636F72u);
    EXPECT_EQ(object.GetId(), 0u);
    EXPECT_FALSE(object.IsSelected());
    EXPECT_FALSE(object.IsMarked());
    EXPECT_FALSE(object.IsIncluded());
    EXPECT_TRUE(object.GetPendingIds().empty());
    EXPECT_EQ(object.GetMidiSubType(), 0);
}

TEST(ScoreObjectTest, MarksAreIndependent)
{
    CScoreObject object(MakeKind("note"), 3);
    object.Select();
    object.Mark();
    EXPECT_TRUE(object.IsSelected());
    EXPECT_TRUE(object.IsMarked());
    EXPECT_FALSE(object.IsIncluded());
    object.Unmark();
    EXPECT_TRUE(object.IsSelected());
    EXPECT_FALSE(object.IsMarked());
    object.SetIncluded(true);
    object.Deselect();
    EXPECT_FALSE(object.IncludeIfSelected()) << "included follows selected, even when it was set";
    EXPECT_FALSE(object.IsIncluded());
    object.Select();
    EXPECT_TRUE(object.IncludeIfSelected());
}

TEST(ScoreObjectTest, CollectIntoAppendsTheObject)
{
    CScoreObject first(MakeKind("note"), 1);
    CScoreObject second(MakeKind("rest"), 2);
    CScoreObjectList list;
    first.CollectInto(list);
    second.CollectInto(list);
    EXPECT_EQ(list, (CScoreObjectList{ &first, &second }));
    // A plain object does not count as empty, so it reports false and leaves the list as it is.
    EXPECT_FALSE(first.RemoveIfEmpty(&list));
    EXPECT_EQ(list.size(), 2u);
}

TEST(ScoreObjectTest, ResolveReferencesOffersEveryMappedIdInRowOrder)
{
    CScoreObject a(MakeKind("staf"), 10);
    CScoreObject b(MakeKind("syst"), 20);
    CScoreObject zero(MakeKind("note"), 0);
    // Id 0 has an object here, so its absence from the result shows that 0 itself is skipped and
    // not merely missing from the map.
    const CScoreObjectIdMap map{ { 10, &a }, { 20, &b }, { 0, &zero }, { 30, nullptr } };
    // The first row offers b, passes over 99 and offers a; the third passes over 0 and 30 and
    // offers a again, as repeats are not filtered out.
    Referrer referrer({ { 20, 99, 10 }, {}, { 0, 30, 10 } });
    referrer.ResolveReferences(map);
    EXPECT_EQ(referrer.resolved, (std::vector<CScoreObject*>{ &b, &a, &a }))
        << "unknown ids, 0 and ids without an object are skipped";
}

TEST(ScoreObjectTest, IsPendingReferenceLooksInOneRow)
{
    const Referrer referrer({ { 5, 6 }, { 7 } });
    EXPECT_TRUE(referrer.IsPendingReference(0, 6));
    EXPECT_FALSE(referrer.IsPendingReference(0, 7));
    EXPECT_TRUE(referrer.IsPendingReference(1, 7));
    // There are rows 0 and 1, so 2 and -1 name no row and give false, even for ids that occur
    // elsewhere.
    EXPECT_FALSE(referrer.IsPendingReference(2, 7));
    EXPECT_FALSE(referrer.IsPendingReference(-1, 5));
}

// Takes every object its pending rows name into its keeping, as a
// container does while a load is linked.
class Container : public CScoreObject {
public:
    Container(DWORD id, std::vector<DWORD> children) : CScoreObject(MakeKind("syst"), id)
    {
        m_pendingIds.push_back(std::move(children));
    }
    void ResolveReference(CScoreObject* object) override
    {
        // AdoptChild refuses an object that already has an owner or would close a cycle, and only
        // adopted objects enter the list. The refusal reaches the caller through the result of
        // ResolveReferences, since this method returns nothing.
        if (AdoptChild(*object))
            children.push_back(object);
    }

    std::vector<CScoreObject*> children;
};

struct LinkCase {
    const char* name;
    // Each container's id and the ids it names; linked in this order.
    std::vector<std::pair<DWORD, std::vector<DWORD>>> containers;
    bool linked;
};

class LinkingTest : public testing::TestWithParam<LinkCase> {};

TEST_P(LinkingTest, RefusesASecondOwnerAndCycles)
{
    std::vector<std::unique_ptr<Container>> containers;
    CScoreObjectIdMap map;
    CScoreObject leaf(MakeKind("note"), 100);
    map[100] = &leaf;
    // The whole map is filled before anything is linked, so a container can name one that comes
    // after it.
    for (const auto& [id, children] : GetParam().containers) {
        containers.push_back(std::make_unique<Container>(id, children));
        map[id] = containers.back().get();
    }
    bool linked = true;
    // The call stands on the left of the and, so the remaining containers are still linked after
    // one has failed.
    for (const auto& container : containers)
        linked = container->ResolveReferences(map) && linked;
    EXPECT_EQ(linked, GetParam().linked);
    // Following the owners from any object ends.
    for (const auto& container : containers) {
        // Bounds the walk, so that a cycle fails the test and does not loop for ever. The leaf
        // owns nothing, so a chain of owners holds containers alone: in LongCycle, 4, 3, 2, 1
        // reaches the limit of four.
        int depth = 0;
        for (const CScoreObject* owner = container.get(); owner != nullptr; owner = owner->GetOwner())
            ASSERT_LE(++depth, static_cast<int>(containers.size()));
    }
}

// An adoption is refused even when the same owner names the object twice. In LongCycle the first
// three links succeed; 4 then names 1, which already stands above it, and that last link is the
// one refused.
INSTANTIATE_TEST_SUITE_P(
    Links, LinkingTest,
    testing::Values(LinkCase{ "Tree", { { 1, { 2, 3 } }, { 2, { 100 } }, { 3, {} } }, true },
                    LinkCase{ "NamedTwiceByOneOwner", { { 1, { 100, 100 } } }, false },
                    LinkCase{ "NamedByTwoOwners", { { 1, { 100 } }, { 2, { 100 } } }, false },
                    LinkCase{ "ItsOwnChild", { { 1, { 1 } } }, false },
                    LinkCase{ "TwoObjectCycle", { { 1, { 2 } }, { 2, { 1 } } }, false },
                    LinkCase{ "LongCycle", { { 1, { 2 } }, { 2, { 3 } }, { 3, { 4 } }, { 4, { 1 } } }, false }),
    [](const testing::TestParamInfo<LinkCase>& info) { return std::string(info.param.name); });

TEST(ScoreObjectTest, ReleasedChildCanBeAdoptedAgain)
{
    CScoreObject first(MakeKind("part"), 1);
    CScoreObject second(MakeKind("part"), 2);
    CScoreObject child(MakeKind("staf"), 3);
    ASSERT_TRUE(first.AdoptChild(child));
    EXPECT_EQ(child.GetOwner(), &first);
    // The second part does not own the child, so the call must leave the link to the first one
    // alone.
    second.ReleaseChild(child);
    EXPECT_EQ(child.GetOwner(), &first) << "only the owner releases";
    first.ReleaseChild(child);
    EXPECT_TRUE(second.AdoptChild(child));
    EXPECT_EQ(child.GetOwner(), &second);
}

TEST(ScoreObjectTest, SetMidiGroupLinksAndNoneClearsOnlyTheObject)
{
    CScoreObject span(MakeKind("slu-"), 4);
    CMidiSyncObject group;
    span.SetMidiGroup(&group);
    EXPECT_EQ(span.GetMidiObject(), &group);
    EXPECT_EQ(group.GetScoreObject(), &span);
    // Passing null clears the object's side only. The group still points at the span, so whoever
    // unlinks this way must not rely on the group's pointer being cleared.
    span.SetMidiGroup(nullptr);
    EXPECT_EQ(span.GetMidiObject(), nullptr);
    EXPECT_EQ(group.GetScoreObject(), &span);
}

TEST(ScoreObjectTest, DestroyingAnObjectClearsItsCounterpartsLink)
{
    // Declared outside the inner scope so that it outlives the object. The object's destructor has
    // to clear the pointer held here, which would otherwise name a destroyed object.
    CMidiSyncObject measure;
    {
        CScoreObject object(MakeKind("meas"), 5);
        object.LinkMidiObject(&measure);
    }
    EXPECT_EQ(measure.GetScoreObject(), nullptr);
}

} // namespace
} // namespace ov
