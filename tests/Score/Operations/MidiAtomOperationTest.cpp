// MIDI id paths: capture from live objects and resolution through the MIDI
// model's lookups, over a fake model of one part.

#include "Score/Operations/MidiAtomOperation.h"

#include "Score/Operations/MidiPath.h"
#include "Score/ScoreTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <vector>

namespace ov {
namespace {

// Checks how a stored chain of ids (part, system, track, measure, event) is captured from live
// objects and turned back into objects. CFakeMidiPathModel answers the lookups from a small fixed
// tree of CFakeMidiObject nodes and counts the route by which a measure was looked up. The table
// cases give ResolveMidiPath ids and a depth, then compare the ids of the objects that came back.
// The later tests cover the capture functions and an atom that finds no target until it is
// attached to a document with a model, and that resolves its path anew on each Apply.
class CFakeMidiObject : public IMidiPathObject {
public:
    explicit CFakeMidiObject(DWORD id) : m_id(id) {}
    DWORD GetPathId() const override { return m_id; }
    IMidiPathObject* GetPathPart() const override { return part; }
    IMidiPathObject* GetPathTrack() const override { return track; }
    IMidiPathObject* GetPathSystem() const override { return system; }

    // Plain links that own nothing; null means no such owner. The measure's part link stays null
    // in the model below, so its part can be reached only through its track or system.
    CFakeMidiObject* part = nullptr;
    CFakeMidiObject* track = nullptr;
    CFakeMidiObject* system = nullptr;
    std::vector<CFakeMidiObject*> children;

private:
    DWORD m_id;
};

// Part 1 with system 10, track 20; measure 30 in both; event 40 in it.
class CFakeMidiPathModel : public IMidiPathModel {
public:
    // The measure hangs under both the system and the track, so either route ends at the same
    // object. The links and lists point at members of this very object, so a copied model would
    // still point into the original.
    CFakeMidiPathModel()
    {
        system.part = &part;
        track.part = &part;
        measure.track = &track;
        measure.system = &system;
        systems = { &system };
        tracks = { &track };
        system.children = { &measure };
        track.children = { &measure };
        measure.children = { &event };
    }

    IMidiPathObject* FindPart(DWORD id) override { return id == part.GetPathId() ? &part : nullptr; }
    IMidiPathObject* FindSystem(IMidiPathObject& /*part*/, DWORD id) override { return Find(systems, id); }
    IMidiPathObject* FindTrack(IMidiPathObject& /*part*/, DWORD id) override { return Find(tracks, id); }
    IMidiPathObject* FindSystemMeasure(IMidiPathObject& owner, DWORD id) override
    {
        // Counted before the search, so a failed lookup counts too. The cast below holds because
        // this model hands out nothing but CFakeMidiObject; an owner from another model must not
        // be passed in.
        ++systemMeasureLookups;
        return Find(static_cast<CFakeMidiObject&>(owner).children, id);
    }
    IMidiPathObject* FindTrackMeasure(IMidiPathObject& owner, DWORD id) override
    {
        ++trackMeasureLookups;
        return Find(static_cast<CFakeMidiObject&>(owner).children, id);
    }
    IMidiPathObject* FindEvent(IMidiPathObject& owner, DWORD id) override
    {
        return Find(static_cast<CFakeMidiObject&>(owner).children, id);
    }

    static IMidiPathObject* Find(const std::vector<CFakeMidiObject*>& objects, DWORD id)
    {
        for (CFakeMidiObject* object : objects) {
            if (object->GetPathId() == id)
                return object;
        }
        return nullptr;
    }

    CFakeMidiObject part{ 1 };
    CFakeMidiObject system{ 10 };
    CFakeMidiObject track{ 20 };
    CFakeMidiObject measure{ 30 };
    CFakeMidiObject event{ 40 };
    std::vector<CFakeMidiObject*> systems;
    std::vector<CFakeMidiObject*> tracks;
    int systemMeasureLookups = 0;
    int trackMeasureLookups = 0;
};

struct MidiPathCase {
    const char* name;
    std::vector<DWORD> ids; // part, system, track, measure, event
    // Index of the deepest level to resolve: 0 stops at the part, 4 goes down to the event, and a
    // negative depth resolves nothing yet succeeds.
    int depth;
    bool resolves;
    // Ids expected among the resolved objects, per level (0: none).
    std::vector<DWORD> resolved;
};

class MidiAtomOperationPathTest : public testing::TestWithParam<MidiPathCase> {};

TEST_P(MidiAtomOperationPathTest, ResolvesAsTheLookupsSay)
{
    CFakeMidiPathModel model;
    SMidiPath path;
    // A case may list fewer than five ids; the levels left out keep their initial value, as in
    // UnknownPart. More than five would write past the end of the array.
    for (size_t level = 0; level < GetParam().ids.size(); ++level)
        path.ids[level] = GetParam().ids[level];
    ASSERT_EQ(ResolveMidiPath(&model, GetParam().depth, path), GetParam().resolves);
    if (!GetParam().resolves)
        return;
    std::vector<DWORD> resolved;
    for (IMidiPathObject* object : path.objects)
        resolved.push_back(object != nullptr ? object->GetPathId() : 0);
    EXPECT_EQ(resolved, GetParam().resolved);
}

// An id of 0 leaves its level null: in MeasureThroughTheTrack, system and event stay null and
// measure 30 is found under track 20. With system and track both 0 there is no owner to search, so
// measure 30 fails. Levels beyond the depth do not matter: unknown track 21 fails at depth 4 but
// passes at depth 1. Part id 0 leaves every level null and still succeeds.
const MidiPathCase kMidiPathCases[] = {
    { "PartIdZero", { 0, 10, 20, 30, 40 }, 4, true, { 0, 0, 0, 0, 0 } },
    { "NegativeDepth", { 1, 10, 20, 30, 40 }, -1, true, { 0, 0, 0, 0, 0 } },
    { "UnknownPart", { 2 }, 4, false, {} },
    { "Event", { 1, 10, 20, 30, 40 }, 4, true, { 1, 10, 20, 30, 40 } },
    { "MeasureDepth", { 1, 10, 20, 30, 40 }, 3, true, { 1, 10, 20, 30, 0 } },
    { "TrackDepth", { 1, 10, 20, 30, 40 }, 2, true, { 1, 10, 20, 0, 0 } },
    { "SystemDepth", { 1, 10, 20, 30, 40 }, 1, true, { 1, 10, 0, 0, 0 } },
    { "PartDepth", { 1, 10, 20, 30, 40 }, 0, true, { 1, 0, 0, 0, 0 } },
    { "MeasureThroughTheTrack", { 1, 0, 20, 30, 0 }, 4, true, { 1, 0, 20, 30, 0 } },
    { "MeasureWithoutSystemOrTrack", { 1, 0, 0, 30, 0 }, 4, false, {} },
    { "UnknownSystem", { 1, 11, 20, 30, 40 }, 4, false, {} },
    { "UnknownTrack", { 1, 10, 21, 30, 40 }, 4, false, {} },
    { "UnknownTrackAboveItsDepth", { 1, 10, 21, 30, 40 }, 1, true, { 1, 10, 0, 0, 0 } },
    { "UnknownMeasure", { 1, 10, 20, 31, 40 }, 4, false, {} },
    { "UnknownEvent", { 1, 10, 20, 30, 41 }, 4, false, {} },
};

INSTANTIATE_TEST_SUITE_P(Paths, MidiAtomOperationPathTest, testing::ValuesIn(kMidiPathCases),
                         [](const testing::TestParamInfo<MidiPathCase>& info) { return info.param.name; });

TEST(MidiAtomOperationTest, NoModelDoesNotResolve)
{
    // The untouched path has part id 0, which resolves when a model is present (PartIdZero), so
    // the failure here comes from the null model.
    SMidiPath path;
    EXPECT_FALSE(ResolveMidiPath(nullptr, 4, path));
}

TEST(MidiAtomOperationTest, SystemMeasuresComeFirst)
{
    CFakeMidiPathModel model;
    SMidiPath path;
    path.ids = { 1, 10, 20, 30, 0 };
    ASSERT_TRUE(ResolveMidiPath(&model, 4, path));
    // Measure 30 hangs under both owners; once the system yields it, the track is not asked.
    EXPECT_EQ(model.systemMeasureLookups, 1);
    EXPECT_EQ(model.trackMeasureLookups, 0);
}

TEST(MidiAtomOperationTest, CapturesTakeTheOwnersIds)
{
    CFakeMidiPathModel model;
    SMidiPath path;
    CMidiAtomOperation::CaptureMidiMeasurePath(model.measure, path);
    EXPECT_EQ(path.ids, (std::array<DWORD, SMidiPath::kLevelCount>{ 1, 10, 20, 30, 0 }));

    SMidiPath system;
    // The flag decides whether the owning part is recorded: without it the part level stays 0, and
    // a second capture into the same path fills it in with 1.
    CMidiAtomOperation::CaptureMidiSystem(model.system, system, false);
    EXPECT_EQ(system.ids, (std::array<DWORD, SMidiPath::kLevelCount>{ 0, 10, 0, 0, 0 }));
    CMidiAtomOperation::CaptureMidiSystem(model.system, system, true);
    EXPECT_EQ(system.ids, (std::array<DWORD, SMidiPath::kLevelCount>{ 1, 10, 0, 0, 0 }));

    SMidiPath track;
    CMidiAtomOperation::CaptureMidiTrack(model.track, track);
    EXPECT_EQ(track.ids, (std::array<DWORD, SMidiPath::kLevelCount>{ 1, 0, 20, 0, 0 }));
    SMidiPath part;
    CMidiAtomOperation::CaptureMidiPart(model.part, part);
    EXPECT_EQ(part.ids, (std::array<DWORD, SMidiPath::kLevelCount>{ 1, 0, 0, 0, 0 }));
}

// Remembers the event it resolved; merges by the note-parameter kind.
class CTestMidiAtom : public CMidiAtomOperation {
public:
    CTestMidiAtom() : CMidiAtomOperation(0u) { SetMergeKind(kMergeNoteParam); }

    std::unique_ptr<CAtomOperation> CreateAtomInverse() const override
    {
        // CopyPathInto carries ids, depth and model over; the merge kind comes from the
        // constructor, and the remembered event starts out null.
        auto inverse = std::make_unique<CTestMidiAtom>();
        CopyPathInto(*inverse);
        return inverse;
    }
    bool Apply() override
    {
        if (!ResolveTargets())
            return false;
        event = GetPath().objects[SMidiPath::kEvent];
        return true;
    }
    using CMidiAtomOperation::Path;

    IMidiPathObject* event = nullptr;
};

TEST(MidiAtomOperationTest, AtomsResolveInTheDocumentsModelAtEveryApplication)
{
    CFakeMidiPathModel model;
    test::FakeScoreDocument document;
    document.midi = &model;
    CTestMidiAtom atom;
    CMidiAtomOperation::CaptureMidiMeasurePath(model.measure, atom.Path());
    atom.Path().ids[SMidiPath::kEvent] = model.event.GetPathId();
    EXPECT_FALSE(atom.Apply()) << "no model yet";
    atom.AttachToDocument(&document);
    EXPECT_EQ(atom.GetMidiModel(), &model);
    EXPECT_TRUE(atom.Apply());
    EXPECT_EQ(atom.event, &model.event);

    // Depth 3 is set before the inverse is made, so the inverse resolves only as far as the
    // measure.
    atom.SetDepth(3);
    const std::unique_ptr<CAtomOperation> inverse = atom.CreateAtomInverse();
    auto& inverted = static_cast<CTestMidiAtom&>(*inverse);
    EXPECT_EQ(inverted.GetPath().ids, atom.GetPath().ids);
    EXPECT_EQ(inverted.GetMidiModel(), &model);
    EXPECT_EQ(inverted.GetDepth(), 3);
    EXPECT_EQ(inverted.GetMergeKind(), COperation::kMergeNoteParam);
    EXPECT_TRUE(atom.IsSameTarget(inverted));
    EXPECT_TRUE(inverted.Apply());
    EXPECT_EQ(inverted.event, nullptr) << "the depth stops above the event";

    atom.SetDepth(CMidiAtomOperation::kEventDepth);
    model.measure.children.clear();
    EXPECT_FALSE(atom.Apply()) << "the event is looked up again";
    inverted.Path().ids[SMidiPath::kTrack] = 99;
    EXPECT_FALSE(atom.IsSameTarget(inverted));
}

} // namespace
} // namespace ov
