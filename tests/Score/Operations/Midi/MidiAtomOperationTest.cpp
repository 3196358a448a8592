// MIDI id paths: capture from live objects and resolution through the MIDI
// model's lookups, over a MIDI model of one part.

#include "Score/Operations/Midi/MidiAtomOperation.h"

#include "MIDI/MidiModelTestSupport.h"
#include "MIDI/Model/Midi.h"
#include "MIDI/Model/MidiMeasure.h"
#include "MIDI/Model/MidiPart.h"
#include "MIDI/Model/MidiSystem.h"
#include "MIDI/Model/MidiTrack.h"
#include "Score/Operations/Midi/MidiPath.h"
#include "Score/ScoreTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <vector>

namespace ov {
namespace {

// A model that counts the measure lookups of the path resolution.
class CountingMidi : public CMidi {
public:
    using CMidi::CMidi;

    // Counts the call and forwards it, so the path resolution gets the same answer as from a plain
    // CMidi.
    IMidiPathObject* FindSystemMeasure(IMidiPathObject& system, DWORD id) override
    {
        ++systemMeasureLookups;
        return CMidi::FindSystemMeasure(system, id);
    }
    IMidiPathObject* FindTrackMeasure(IMidiPathObject& track, DWORD id) override
    {
        ++trackMeasureLookups;
        return CMidi::FindTrackMeasure(track, id);
    }

    int systemMeasureLookups = 0;
    int trackMeasureLookups = 0;
};

// Part 1 with system 10 and, after its fixed track, track 20; measure 30
// in both; event 40 in it.
struct MidiAtomOperationModel {
    // The order matters: a track and a system need the part, and the measure needs both of them.
    // The ids differ at every level, so an object resolved at the wrong level shows up as a wrong
    // number.
    MidiAtomOperationModel()
    {
        part = model.InsertNewPart(0);
        part->SetId(1);
        model.InsertTrack(*part, 20, 1, CString());
        // Index 1, because the part already holds its fixed track at index 0.
        track = part->GetTrack(1);
        model.InsertSystem(*part, 10, 0, false);
        system = part->GetSystemAt(0);
        model.InsertMeasure(*track, *system, 30);
        measure = system->GetTrackMeasure(*track);
        event = model.AddEvent(*measure, model.CreateMidiEvent(40, 144, 0));
    }

    // Declared before the model, which takes its address. Members are destroyed in reverse order,
    // so the document outlives the model.
    test::FakeMidiDocument document;
    CountingMidi model{ &document };
    CMidiPart* part = nullptr;
    CMidiTrack* track = nullptr;
    CMidiSystem* system = nullptr;
    CMidiMeasure* measure = nullptr;
    IMidiPathObject* event = nullptr;
};

struct MidiPathCase {
    const char* name;
    std::vector<DWORD> ids; // part, system, track, measure, event
    // The deepest level to resolve, counted from the part at 0 to the event at 4. A negative depth
    // resolves nothing and still succeeds.
    int depth;
    bool resolves;
    // Ids expected among the resolved objects, per level (0: none).
    std::vector<DWORD> resolved;
};

class MidiAtomOperationPathTest : public testing::TestWithParam<MidiPathCase> {};

// Resolves each case's path and compares the ids of the objects found, level by level, with the
// expected list.
TEST_P(MidiAtomOperationPathTest, ResolvesAsTheLookupsSay)
{
    MidiAtomOperationModel fixture;
    CMidi& model = fixture.model;
    SMidiPath path;
    // A case may give fewer than five ids, as UnknownPart does; the levels it leaves out keep the
    // path's initial 0.
    for (size_t level = 0; level < GetParam().ids.size(); ++level)
        path.ids[level] = GetParam().ids[level];
    ASSERT_EQ(ResolveMidiPath(&model, GetParam().depth, path), GetParam().resolves);
    // A failed resolution says nothing about the objects in the path, so those are not compared.
    if (!GetParam().resolves)
        return;
    std::vector<DWORD> resolved;
    // A level without an object counts as 0, which no object of the fixture uses as its id.
    for (IMidiPathObject* object : path.objects)
        resolved.push_back(object != nullptr ? object->GetPathId() : 0);
    EXPECT_EQ(resolved, GetParam().resolved);
}

// An id of 0 means the level is not named. With part 0 nothing is looked up and the result is
// still true; with system 0 the measure is found through track 20; with neither system nor track,
// measure 30 cannot be found. Levels below the depth are ignored: the unknown track 21 fails at
// depth 4 but does no harm at depth 1.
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

// The case name becomes the test's suffix, so it has to be unique and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(Paths, MidiAtomOperationPathTest, testing::ValuesIn(kMidiPathCases),
                         [](const testing::TestParamInfo<MidiPathCase>& info) { return info.param.name; });

TEST(MidiAtomOperationTest, NoModelDoesNotResolve)
{
    SMidiPath path;
    EXPECT_FALSE(ResolveMidiPath(nullptr, 4, path));
}

// Measure 30 can be reached through the system and through the track. One system lookup and no
// track lookup show that the track is asked only when the system does not give the measure.
TEST(MidiAtomOperationTest, SystemMeasuresComeFirst)
{
    MidiAtomOperationModel fixture;
    CountingMidi& model = fixture.model;
    SMidiPath path;
    path.ids = { 1, 10, 20, 30, 0 };
    ASSERT_TRUE(ResolveMidiPath(&model, 4, path));
    EXPECT_EQ(model.systemMeasureLookups, 1);
    EXPECT_EQ(model.trackMeasureLookups, 0);
}

// Each capture fills in the levels above its object from the object's owners and leaves deeper
// levels at 0. A track has no single system, so that level stays 0 too.
TEST(MidiAtomOperationTest, CapturesTakeTheOwnersIds)
{
    MidiAtomOperationModel model;
    SMidiPath path;
    CMidiAtomOperation::CaptureMidiMeasurePath(*model.measure, path);
    EXPECT_EQ(path.ids, (std::array<DWORD, SMidiPath::kLevelCount>{ 1, 10, 20, 30, 0 }));

    SMidiPath system;
    // The flag decides whether the part's id is written as well: false leaves level 0 at 0, true
    // stores 1.
    CMidiAtomOperation::CaptureMidiSystem(*model.system, system, false);
    EXPECT_EQ(system.ids, (std::array<DWORD, SMidiPath::kLevelCount>{ 0, 10, 0, 0, 0 }));
    CMidiAtomOperation::CaptureMidiSystem(*model.system, system, true);
    EXPECT_EQ(system.ids, (std::array<DWORD, SMidiPath::kLevelCount>{ 1, 10, 0, 0, 0 }));

    SMidiPath track;
    CMidiAtomOperation::CaptureMidiTrack(*model.track, track);
    EXPECT_EQ(track.ids, (std::array<DWORD, SMidiPath::kLevelCount>{ 1, 0, 20, 0, 0 }));
    SMidiPath part;
    CMidiAtomOperation::CaptureMidiPart(*model.part, part);
    EXPECT_EQ(part.ids, (std::array<DWORD, SMidiPath::kLevelCount>{ 1, 0, 0, 0, 0 }));
}

// Remembers the event it resolved; merges by the note-parameter kind.
class CTestMidiAtom : public CMidiAtomOperation {
public:
    CTestMidiAtom() : CMidiAtomOperation(0u) { SetMergeKind(kMergeNoteParam); }

    // The inverse aims at the same path. The test reads ids, model, depth and merge kind back from
    // it.
    std::unique_ptr<CAtomOperation> CreateAtomInverse() const override
    {
        auto inverse = std::make_unique<CTestMidiAtom>();
        CopyPathInto(*inverse);
        return inverse;
    }
    // On failure the event keeps its earlier value. On success it can still be null, when the
    // depth ends above the event level.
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

// An atom stores ids, not pointers, and looks them up again at each Apply. It therefore needs a
// document with a MIDI model, and it fails once its target is gone.
TEST(MidiAtomOperationTest, AtomsResolveInTheDocumentsModelAtEveryApplication)
{
    MidiAtomOperationModel fixture;
    CMidi& model = fixture.model;
    test::FakeScoreDocument document;
    document.midi = &model;
    CTestMidiAtom atom;
    CMidiAtomOperation::CaptureMidiMeasurePath(*fixture.measure, atom.Path());
    // The measure capture leaves the event level at 0, so the event's id is added by hand.
    atom.Path().ids[SMidiPath::kEvent] = fixture.event->GetPathId();
    EXPECT_FALSE(atom.Apply()) << "no model yet";
    atom.AttachToDocument(&document);
    EXPECT_EQ(atom.GetMidiModel(), &model);
    EXPECT_TRUE(atom.Apply());
    EXPECT_EQ(atom.event, fixture.event);

    // Set before the inverse is made, so that the copy can be seen to take the changed depth
    // along.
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

    // Back to the event level: at depth 3 the removed event would not be looked up and Apply would
    // still succeed.
    atom.SetDepth(CMidiAtomOperation::kEventDepth);
    fixture.measure->RemoveEvent(*dynamic_cast<CMidiTrackEvent*>(fixture.event), true);
    EXPECT_FALSE(atom.Apply()) << "the event is looked up again";
    inverted.Path().ids[SMidiPath::kTrack] = 99;
    EXPECT_FALSE(atom.IsSameTarget(inverted));
}

} // namespace
} // namespace ov
