#pragma once

// Stand-ins for the score's neighbours (the document, its progress dialog
// and its MIDI model) and a builder of whole score files, for the score
// root's tests.

#include "MIDI/NoteGroups/MidiArticulationGroup.h"
#include "Mac/MacMFC/Collections/String.h"
#include "Mac/MacMFC/WinTypes.h"
#include "Resources/Properties/PropertiesOwner.h"
#include "Score/Chunks/Durations/DurationChunk.h"
#include "Score/Chunks/Durations/StemChunk.h"
#include "Score/Chunks/MeasureChunk.h"
#include "Score/Chunks/Notes/NoteChunk.h"
#include "Score/Format/ENFTestSupport.h"
#include "Score/Format/ScoreKind.h"
#include "Score/Measures/Measure.h"
#include "Score/MidiModel.h"
#include "Score/MidiSyncObject.h"
#include "Score/Operations/OperationDocument.h"
#include "Score/Operations/OperationRecorder.h"
#include "Score/Parts/Part.h"
#include "Score/Score.h"
#include "Score/ScoreDocument.h"
#include "Score/Spans/Dynamics/DynamicCommonChunkData.h"
#include "Score/Spans/Dynamics/TempoChunkData.h"
#include "Score/Staves/Staff.h"
#include "Score/Systems/System.h"
#include "Score/Systems/SystemManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace ov::test {

// Counts steps and cancels once a given number of steps was taken.
class FakeProgress : public IProgress {
public:
    explicit FakeProgress(int cancelAfterSteps) : m_cancelAfter(cancelAfterSteps) {}

    void PushRange(int steps) override { ranges.push_back(steps); }
    double Step(int steps) override
    {
        this->steps += steps;
        return 0.0;
    }
    void PopRange() override { ++pops; }
    bool IsCancelled() const override { return m_cancelAfter >= 0 && steps >= m_cancelAfter; }

    std::vector<int> ranges;
    int steps = 0;
    int pops = 0;

private:
    int m_cancelAfter;
};

// A document that runs its progress tasks at once and records what the
// score and the editing operations ask of it.
class FakeScoreDocument : public IScoreDocument, public IOperationDocument {
public:
    // With settings, the document's option set holds the integers 8201 and
    // 8242 (the first bar's number) and the boolean 8198, its value set the
    // integer 1000.
    explicit FakeScoreDocument(bool withSettings = false)
    {
        if (!withSettings)
            return;
        settings = std::make_unique<IPropertiesOwner>();
        settings->BeginOptionDefinitions(false);
        settings->DefineInt(8201, false, 10);
        settings->DefineInt(8242, false, 1);
        settings->DefineBool(8198, false, false);
        settings->BeginValueDefinitions(false);
        settings->DefineInt(1000, false, 5);
    }

    LONG& GetIdCounter() override { return idCounter; }
    IPropertiesOwner* GetPropertiesOwner() override { return settings.get(); }
    CMidiInstrumentList* GetInstrumentList() override { return instruments; }
    void SetDrumInstrumentPanVolume(DWORD pan, DWORD volume) override { drumPanVolume = { pan, volume }; }
    ETaskResult RunProgressTask(const CString& message, const std::function<bool(IProgress&)>& task) override
    {
        messages.push_back(message.ToStdString());
        FakeProgress progress(cancelAfterSteps);
        const bool done = task(progress);
        lastSteps = progress.steps;
        balancedRanges = static_cast<int>(progress.ranges.size()) == progress.pops;
        if (progress.IsCancelled())
            return ETaskResult::Cancelled;
        return done ? ETaskResult::Succeeded : ETaskResult::Failed;
    }
    void ShowErrorMessage(UINT stringId) override { errors.push_back(stringId); }
    bool UseFirstViewContext(const std::function<void(CDC&)>& use) override
    {
        if (viewContext == nullptr)
            return false;
        ++viewContextUses;
        use(*viewContext);
        return true;
    }
    CScore* GetOperationScore() override { return score; }
    IMidiEditModel* GetMidiEditModel() override { return midi; }
    void SetModifiedFlag(bool modified) override { this->modified = modified; }
    void AutosaveTick() override { ++autosaveTicks; }

    CScore* score = nullptr;
    IMidiEditModel* midi = nullptr;
    // None unless a test gives the document its instruments.
    CMidiInstrumentList* instruments = nullptr;
    bool modified = false;
    int autosaveTicks = 0;
    // The first view's device context a load measures texts with; none
    // unless a test gives one.
    CDC* viewContext = nullptr;
    int viewContextUses = 0;
    LONG idCounter = 0;
    std::unique_ptr<IPropertiesOwner> settings;
    std::pair<DWORD, DWORD> drumPanVolume{ 0xDEAD, 0xDEAD };
    std::vector<std::string> messages;
    std::vector<UINT> errors;
    int cancelAfterSteps = -1;
    int lastSteps = 0;
    bool balancedRanges = true;
};

// A fermata group as the model's own keeps its chunk: either side dropping
// the other clears both directions, so a chunk outliving its model is left
// pointing at no group.
class FakeFermataGroup : public CMidiSyncObject {
public:
    explicit FakeFermataGroup(CDurationChunk* chunk) : m_pChunk(chunk) {}
    ~FakeFermataGroup() override
    {
        if (m_pChunk != nullptr)
            m_pChunk->ForgetFermataGroup(*this);
    }
    void ForgetChunk(const CChunk& chunk) override
    {
        if (static_cast<const CChunk*>(m_pChunk) == &chunk)
            m_pChunk = nullptr;
    }

private:
    CDurationChunk* m_pChunk;
};

// A MIDI model that records what the score hands it: the note groups, the
// instrument locks, chunk updates and what the page view asks of MIDI
// events. Notes, ties and chunk events are read from a real model (CMidi).
class FakeMidiModel : public CMidiSyncObject, public IMidiModel {
public:
    FakeMidiModel()
    {
        for (int device = 0; device < kDeviceCount; ++device)
            volumes[device] = { device, 1000 + device };
    }

    void AttachScore(CScore& /*score*/) override {}
    bool IsPlaying() const override { return playing; }
    void GetDeviceVolume(int device, int& first, int& second) const override
    {
        first = volumes.at(device).first;
        second = volumes.at(device).second;
    }
    void SetDeviceVolume(int device, int first, int second) override { volumes[device] = { first, second }; }
    void SetQuarterTempo(int quarterTempo) override { tempo = quarterTempo; }
    void InsertPart(CMidiSyncObject& midiPart, int index) override { inserted.emplace_back(&midiPart, index); }
    void RemovePart(CMidiSyncObject& midiPart) override { removed.push_back(&midiPart); }
    CMidiPart* GetMidiPart(const CMidiSyncObject& /*midiObject*/) const override { return nullptr; }
    void AddScorePart(CPart& /*part*/) override {}
    void MoveDrumTrack(CMidiSyncObject* /*midiPart*/) override {}
    bool FindDrumTrackController(const CMidiSyncObject& /*midiPart*/, int controller, int& value) const override
    {
        const auto found = controllers.find(controller);
        if (found == controllers.end())
            return false;
        value = found->second;
        return true;
    }

    // The fake mirror's tracks, systems and measures are bare MIDI objects
    // linked with their score objects; the structure is a real model's.
    void InsertTrack(CMidiSyncObject& /*midiPart*/, CStaff& staff, int /*index*/) override
    {
        auto track = std::make_unique<CMidiSyncObject>();
        staff.LinkMidiObject(track.get());
        tracks.push_back(std::move(track));
    }
    void RemoveTrack(CMidiSyncObject& /*midiPart*/, CStaff& staff) override { staff.UnlinkMidi(); }
    void InsertSystem(CMidiSyncObject& /*midiPart*/, CSystem& system, int /*index*/) override
    {
        auto midiSystem = std::make_unique<CMidiSyncObject>();
        system.LinkMidiObject(midiSystem.get());
        tracks.push_back(std::move(midiSystem));
    }
    void RemoveSystem(CMidiSyncObject& /*midiPart*/, CSystem& system) override { system.UnlinkMidi(); }
    void InsertMeasure(CMeasure& measure) override
    {
        auto midiMeasure = std::make_unique<CMidiSyncObject>();
        measure.LinkMidiObject(midiMeasure.get());
        tracks.push_back(std::move(midiMeasure));
    }
    void RemoveMeasure(CMeasure& measure) override
    {
        const auto held = std::find_if(tracks.begin(), tracks.end(), [&](const std::unique_ptr<CMidiSyncObject>& object) {
            return object.get() == measure.GetMidiObject();
        });
        if (held != tracks.end())
            tracks.erase(held);
    }
    // Chunk events are read from a real model.
    void AttachChunk(CMeasure& /*measure*/, CMeasureChunk& /*chunk*/) override {}
    void DetachChunk(CMeasure& /*measure*/, CMeasureChunk& /*chunk*/, bool /*deleteEvent*/) override {}
    void SetMeasureKey(CMeasure& /*measure*/, int /*key*/) override {}
    void RefreshMeasure(CMeasure& measure) override { refreshedMeasures.push_back(measure.GetId()); }
    void ClearMeasureEvents(CMeasure& measure, COperationRecorder& /*recorder*/) override
    {
        clearedMeasures.push_back(measure.GetId());
    }
    // A crescendo group is a bare MIDI object kept by the model with the
    // span it serves; what is asked of it is written to crescendoEvents,
    // a recomputation with the velocities the span answers.
    CMidiSyncObject* CreateCrescendoGroup(CDynamicCommonChunkData& span) override
    {
        crescendoGroups.push_back(std::make_unique<CMidiSyncObject>());
        crescendoSpans.push_back(&span);
        span.SetMidiGroup(crescendoGroups.back().get());
        crescendoEvents.push_back("create " + std::to_string(CrescendoIndex(*crescendoGroups.back())));
        return crescendoGroups.back().get();
    }
    void ClearCrescendoGroup(CMidiSyncObject& group) override
    {
        crescendoEvents.push_back("clear " + std::to_string(CrescendoIndex(group)));
    }
    void AddCrescendoNote(CMidiSyncObject& group, CChunk& note, CMeasure& measure) override
    {
        crescendoEvents.push_back("note " + std::to_string(CrescendoIndex(group)) + " " + std::to_string(note.GetId())
                                  + " in " + std::to_string(measure.GetId()));
    }
    void RecomputeCrescendoGroup(CMidiSyncObject& group) override
    {
        const int index = CrescendoIndex(group);
        const CDynamicCommonChunkData* span = index >= 0 ? crescendoSpans[static_cast<std::size_t>(index)] : nullptr;
        crescendoEvents.push_back("recompute " + std::to_string(index) + " "
                                  + std::to_string(span != nullptr ? span->GetBeginVelocity() : -1) + " "
                                  + std::to_string(span != nullptr ? span->GetEndVelocity() : -1));
    }
    void DeleteCrescendoGroup(CMidiSyncObject& group) override
    {
        crescendoEvents.push_back("delete " + std::to_string(CrescendoIndex(group)));
    }
    void RefreshTrack(CStaff& staff) override { refreshedTracks.push_back(staff.GetId()); }
    CMidiSyncObject* CreateAccelerandoGroup(CTempoChunkData& span) override
    {
        accelerandoGroups.push_back(std::make_unique<CMidiSyncObject>());
        span.SetMidiGroup(accelerandoGroups.back().get());
        accelerandoEvents.push_back("create " + std::to_string(accelerandoGroups.size() - 1));
        return accelerandoGroups.back().get();
    }
    void ClearAccelerandoGroup(CMidiSyncObject& group) override
    {
        accelerandoEvents.push_back("clear " + std::to_string(AccelerandoIndex(group)));
    }
    void AddAccelerandoNote(CMidiSyncObject& group, CChunk& note, CMeasure& measure) override
    {
        accelerandoEvents.push_back("note " + std::to_string(AccelerandoIndex(group)) + " "
                                    + std::to_string(note.GetId()) + " in " + std::to_string(measure.GetId()));
    }
    void RecomputeAccelerandoGroup(CMidiSyncObject& group) override
    {
        accelerandoEvents.push_back("recompute " + std::to_string(AccelerandoIndex(group)));
    }
    void DeleteAccelerandoGroup(CMidiSyncObject& group) override
    {
        accelerandoEvents.push_back("delete " + std::to_string(AccelerandoIndex(group)));
    }
    int AccelerandoIndex(const CMidiSyncObject& group) const
    {
        for (std::size_t index = 0; index < accelerandoGroups.size(); ++index) {
            if (accelerandoGroups[index].get() == &group)
                return static_cast<int>(index);
        }
        return -1;
    }
    // Every column lasts one 4/4 measure.
    int GetMeasureStartTick(const CMeasure& measure) const override
    {
        const CSystem* system = measure.GetMidiObject() != nullptr ? measure.GetSystem() : nullptr;
        return system != nullptr ? system->GetIndex() * 0x2A000 : 0;
    }
    // Measure ticks as above, the position's share of a whole note; the
    // program changes and deleted and edited chunk events are recorded as
    // text; the event dialogs answer programChangeAccepted.
    int GetMeasureTick(const CMeasure& measure, int position) const override
    {
        return GetMeasureStartTick(measure) + (measure.GetMidiObject() != nullptr ? position * 0x2A000 / 0x8000 : 0);
    }
    bool CreateProgramChange(COperationRecorder&, CStaff& staff, int tick) override
    {
        midiEvents.push_back("program change " + std::to_string(staff.GetId()) + " at " + std::to_string(tick));
        return programChangeAccepted;
    }
    void DeleteChunkEvent(COperationRecorder&, CChunk& chunk) override
    {
        midiEvents.push_back("delete event of " + std::to_string(chunk.GetId()));
    }
    bool EditChunkEvent(COperationRecorder&, CChunk& chunk) override
    {
        midiEvents.push_back("edit event of " + std::to_string(chunk.GetId()));
        return programChangeAccepted;
    }
    int CrescendoIndex(const CMidiSyncObject& group) const
    {
        for (std::size_t index = 0; index < crescendoGroups.size(); ++index) {
            if (crescendoGroups[index].get() == &group)
                return static_cast<int>(index);
        }
        return -1;
    }
    void UpdateChunkEvent(CMeasure& measure, CMeasureChunk& chunk) override
    {
        updatedChunks.emplace_back(measure.GetId(), chunk.GetId());
    }
    void SwapMeasures(CMeasure& /*first*/, CMeasure& /*second*/) override {}
    void SetSystemLock(CSystem& /*system*/, bool /*locked*/) override {}
    void SetSystemRepeatCount(CSystem& /*system*/, int /*count*/) override {}
    void SetMeasureRepeatLast(CMeasure& /*measure*/, bool /*repeat*/) override {}
    void MoveSystemEvents(CSystem& /*source*/, CSystem& /*target*/) override {}
    void RefreshSystemTimeSignature(CSystem& /*system*/) override {}
    // A fermata group is a FakeFermataGroup kept by the model; what is
    // asked of it is written to fermataEvents.
    CMidiSyncObject* CreateFermataGroup(CMeasure& measure, CChunk& chunk, int length) override
    {
        fermataGroups.push_back(std::make_unique<FakeFermataGroup>(dynamic_cast<CDurationChunk*>(&chunk)));
        fermataEvents.push_back("create " + std::to_string(chunk.GetId()) + " in " + std::to_string(measure.GetId())
                                + " length " + std::to_string(length));
        return fermataGroups.back().get();
    }
    void SetFermataGroupLength(CMidiSyncObject& group, int length) override
    {
        fermataEvents.push_back("length " + std::to_string(FermataIndex(group)) + " " + std::to_string(length));
    }
    void RefreshFermataGroup(CMidiSyncObject& group) override
    {
        fermataEvents.push_back("refresh " + std::to_string(FermataIndex(group)));
    }
    void DeleteFermataGroup(CMidiSyncObject& group) override
    {
        fermataEvents.push_back("delete " + std::to_string(FermataIndex(group)));
    }
    // Slur groups are bare MIDI objects kept by the model; what is asked of
    // them is written to groupEvents with the group's index.
    CMidiSyncObject* CreateSlurGroup(CScoreObject& slur) override
    {
        slurGroups.push_back(std::make_unique<CMidiSyncObject>());
        groupEvents.push_back("create " + std::to_string(slurGroups.size() - 1) + " for " + std::to_string(slur.GetId()));
        return slurGroups.back().get();
    }
    // Trill groups are kept and indexed with the slur groups.
    CMidiSyncObject* CreateTrillGroup(CScoreObject& trill) override
    {
        slurGroups.push_back(std::make_unique<CMidiSyncObject>());
        groupEvents.push_back("create trill " + std::to_string(slurGroups.size() - 1) + " for "
                              + std::to_string(trill.GetId()));
        return slurGroups.back().get();
    }
    void AddGroupNote(CMidiSyncObject& group, CChunk& note) override
    {
        groupEvents.push_back("add " + std::to_string(SlurIndex(group)) + " " + std::to_string(note.GetId()));
    }
    void RemoveGroupNote(CMidiSyncObject& group, CChunk& note) override
    {
        groupEvents.push_back("remove " + std::to_string(SlurIndex(group)) + " " + std::to_string(note.GetId()));
    }
    void ClearNoteGroup(CMidiSyncObject& group) override
    {
        groupEvents.push_back("clear " + std::to_string(SlurIndex(group)));
    }
    void RefreshGroupMeasures(CMidiSyncObject& group) override
    {
        groupEvents.push_back("refresh " + std::to_string(SlurIndex(group)));
    }
    void RefreshGroupMeasure(CMidiSyncObject& group, CMeasure& measure) override
    {
        groupEvents.push_back("refresh " + std::to_string(SlurIndex(group)) + " in " + std::to_string(measure.GetId()));
    }
    void DeleteNoteGroup(CMidiSyncObject& group) override
    {
        groupEvents.push_back("delete " + std::to_string(SlurIndex(group)));
    }
    // The groups of glissandi, tremolos and arpeggios are kept with the
    // slur groups (one index sequence); their creation names their kind.
    CMidiSyncObject* CreateGlissandoGroup(CScoreObject& glissando) override
    {
        return CreateNamedGroup("glissando", glissando);
    }
    CMidiSyncObject* CreateAltTremoloGroup(CScoreObject& tremolo) override
    {
        return CreateNamedGroup("tremolo", tremolo);
    }
    CMidiSyncObject* CreateArpeggioGroup(CScoreObject& arpeggio) override
    {
        return CreateNamedGroup("arpeggio", arpeggio);
    }
    CMidiSyncObject* CreateNamedGroup(const std::string& kind, const CScoreObject& owner)
    {
        slurGroups.push_back(std::make_unique<CMidiSyncObject>());
        groupEvents.push_back("create " + kind + " " + std::to_string(slurGroups.size() - 1) + " for "
                              + std::to_string(owner.GetId()));
        return slurGroups.back().get();
    }
    void JoinTiedMidiNotes(CChunk& /*startHead*/, CChunk& /*endHead*/) override {}
    void UnjoinTiedMidiNote(CChunk& /*head*/) override {}
    DWORD LockNoteInstrument(CChunk& /*head*/) override
    {
        if (!vstInUse)
            return 0;
        for (const DWORD number : trackInstruments) {
            const auto found = instrumentLocks.find(number);
            if (found != instrumentLocks.end() && !found->second) {
                found->second = true;
                return number;
            }
        }
        return 0;
    }
    void UnlockInstrument(DWORD number) override
    {
        const auto found = instrumentLocks.find(number);
        if (found != instrumentLocks.end())
            found->second = false;
    }
    int SlurIndex(const CMidiSyncObject& group) const
    {
        for (std::size_t index = 0; index < slurGroups.size(); ++index) {
            if (slurGroups[index].get() == &group)
                return static_cast<int>(index);
        }
        return -1;
    }
    CMidiSyncObject* CreateVelocityGroup(CMeasure& measure, CChunk& chunk) override
    {
        velocityGroups.push_back(std::make_unique<CMidiSyncObject>());
        velocityEvents.push_back("create " + std::to_string(chunk.GetId()) + " in " + std::to_string(measure.GetId()));
        return velocityGroups.back().get();
    }
    void RefreshVelocityGroup(CMidiSyncObject& group) override
    {
        velocityEvents.push_back("refresh " + std::to_string(GroupIndex(velocityGroups, group)));
    }
    void DeleteVelocityGroup(CMidiSyncObject& group) override
    {
        velocityEvents.push_back("delete " + std::to_string(GroupIndex(velocityGroups, group)));
    }
    // An articulation group is the model's own group (CMidiAccent ...)
    // attached to the chunk and kept with what the chunk asked for and how
    // often it re-read the chunk; what the group performs is the real
    // model's (tests/MIDI).
    struct ArticulationGroup {
        CDurationChunk* chunk = nullptr;
        EArticulationGroup group = kMidiAccent;
        int variant = 0;
        int refreshes = 0;
        bool deleted = false;
    };
    CMidiSyncObject* CreateArticulationGroup(CMeasure& /*measure*/, CDurationChunk& chunk, EArticulationGroup group,
                                             int variant) override
    {
        std::unique_ptr<CMidiArticulationGroup> made = CreateMidiArticulationGroup(group, variant);
        if (made == nullptr)
            return nullptr;
        made->SetChunk(&chunk);
        articulationObjects.push_back(std::move(made));
        articulationGroups.push_back({ &chunk, group, variant, 0, false });
        return articulationObjects.back().get();
    }
    void RefreshArticulationGroup(CMidiSyncObject& group) override
    {
        const int index = GroupIndex(articulationObjects, group);
        if (index >= 0)
            ++articulationGroups[static_cast<std::size_t>(index)].refreshes;
    }
    void DeleteArticulationGroup(CMidiSyncObject& group) override
    {
        const int index = GroupIndex(articulationObjects, group);
        if (index < 0)
            return;
        articulationObjects[static_cast<std::size_t>(index)]->SetChunk(nullptr);
        articulationGroups[static_cast<std::size_t>(index)].deleted = true;
    }
    int GetNoteGroupKind(const CMidiSyncObject& group) const override
    {
        const auto* articulation = dynamic_cast<const CMidiArticulationGroup*>(&group);
        return articulation != nullptr ? articulation->GetKind() : -1;
    }
    // The groups not deleted, in the order they were made.
    std::vector<ArticulationGroup> LiveArticulationGroups() const
    {
        std::vector<ArticulationGroup> live;
        for (const ArticulationGroup& group : articulationGroups) {
            if (!group.deleted)
                live.push_back(group);
        }
        return live;
    }
    template <typename Group>
    static int GroupIndex(const std::vector<std::unique_ptr<Group>>& groups, const CMidiSyncObject& group)
    {
        for (std::size_t index = 0; index < groups.size(); ++index) {
            if (groups[index].get() == &group)
                return static_cast<int>(index);
        }
        return -1;
    }
    // The index of the group among those made, -1 for another object.
    int FermataIndex(const CMidiSyncObject& group) const
    {
        for (std::size_t index = 0; index < fermataGroups.size(); ++index) {
            if (fermataGroups[index].get() == &group)
                return static_cast<int>(index);
        }
        return -1;
    }

    bool playing = false;
    int tempo = -1;
    // The mirror's objects (kept until the model goes) and what was asked.
    std::vector<std::unique_ptr<CMidiSyncObject>> tracks;
    std::vector<std::unique_ptr<CMidiSyncObject>> fermataGroups;
    std::vector<std::string> fermataEvents;
    std::vector<std::unique_ptr<CMidiSyncObject>> slurGroups;
    std::vector<std::string> groupEvents;
    // The VST instruments of the notes' track, by number, in track order,
    // and whether each is locked; an instrument missing from the map has
    // been deleted.
    bool vstInUse = false;
    std::vector<DWORD> trackInstruments;
    std::map<DWORD, bool> instrumentLocks;
    std::vector<std::unique_ptr<CMidiSyncObject>> velocityGroups;
    std::vector<std::string> velocityEvents;
    std::vector<std::unique_ptr<CMidiArticulationGroup>> articulationObjects;
    std::vector<ArticulationGroup> articulationGroups;
    std::vector<std::unique_ptr<CMidiSyncObject>> crescendoGroups;
    std::vector<CDynamicCommonChunkData*> crescendoSpans;
    std::vector<std::string> crescendoEvents;
    std::vector<DWORD> refreshedTracks;
    std::vector<std::unique_ptr<CMidiSyncObject>> accelerandoGroups;
    std::vector<std::string> accelerandoEvents;
    // The ids of the measures whose MIDI measure was asked to refresh.
    std::vector<DWORD> refreshedMeasures;
    std::vector<DWORD> clearedMeasures;
    // (measure id, chunk id) of every chunk update asked for.
    std::vector<std::pair<DWORD, DWORD>> updatedChunks;
    std::map<int, std::pair<int, int>> volumes;
    std::vector<std::pair<CMidiSyncObject*, int>> inserted;
    std::vector<CMidiSyncObject*> removed;
    std::map<int, int> controllers;

    // ---- The MIDI notes of note heads and tablature notes: none ----
    void AttachMidiNote(CMeasure& /*measure*/, CChunk& /*note*/) override {}
    void DetachMidiNote(CMeasure& /*measure*/, CChunk& /*note*/) override {}
    void DeleteMidiNote(CChunk& /*note*/) override {}
    int GetMidiNotePitch(const CMidiSyncObject& /*midiNote*/) const override { return -1; }
    void SetMidiNotePitch(CMidiSyncObject& /*midiNote*/, int /*pitch*/) override {}
    void SetMidiNoteVelocity(CMidiSyncObject& /*midiNote*/, int /*velocity*/, bool /*withTied*/) override {}
    void PlayMidiNotePreview(const CMidiSyncObject& /*midiNote*/) override {}
    std::vector<std::string> midiEvents;
    bool programChangeAccepted = true;
};

// The fields of a hand-built score record; Body() lays them out as a file
// of the version stores them.
struct ScoreRecordFields {
    WORD version = 586;
    std::vector<DWORD> partIds;
    std::string title = "Title";
    std::string composer = "Composer";
    unsigned tempoUnit = 3;
    unsigned tempoDotted = 1;
    unsigned tempoBeatsPerMinute = 72;
    // Two empty settings blocks, as a score without settings writes them.
    std::vector<BYTE> settings = ByteBuilder().U32(0).U32(0).Get();
    // From 581: the legacy block (one byte 0 is the empty block).
    std::vector<BYTE> legacy = { 0 };
    // The drum-pattern block; none by default.
    std::vector<BYTE> drumPatterns = { 0, 0 };
    DWORD drumTrackPartId = 0;
    BYTE percussionKey = 42; // below 576: the 25 keys
    unsigned volumeA = 0x1234;
    unsigned volumeB = 0x5678;
    DWORD drumPan = 20;
    DWORD drumVolume = 90;
    BYTE recognised = 1;

    ByteBuilder& String(ByteBuilder& bytes, const std::string& text) const
    {
        if (version >= 583)
            bytes.U8(3);
        return bytes.U16(static_cast<unsigned>(text.size())).Text(text);
    }

    std::vector<BYTE> Body() const
    {
        ByteBuilder body;
        body.U16(static_cast<unsigned>(partIds.size()));
        for (DWORD id : partIds)
            body.U32(id);
        String(body, title);
        String(body, composer);
        body.U16(tempoUnit).U8(tempoDotted).U16(tempoBeatsPerMinute);
        body.U16(0).U16(0); // no instrument templates, name set 0
        body.U32(0); // no text styles: the built-in ones stand
        body.Bytes(settings);
        if (version >= 581)
            body.Bytes(legacy);
        body.Bytes(drumPatterns);
        if (version >= 513)
            body.U32(drumTrackPartId);
        if (version < 576)
            body.Bytes(std::vector<BYTE>(25, percussionKey));
        if (version >= 528) {
            for (int device = 0; device < 32; ++device)
                body.U16(volumeA).U16(volumeB);
        }
        if (version >= 525)
            body.U32(drumPan).U32(drumVolume);
        if (version >= 516)
            body.U8(recognised);
        return body.Get();
    }

    // Header and score record; the caller appends the other records.
    ByteBuilder File() const
    {
        return ByteBuilder().Header(MakeKind("ENF "), version).Record(MakeKind("scor"), 0, Body());
    }
};

// Bodies of the grid's records as a file of the version stores them: a
// part, a staff, a column, a measure and a barline with the fields the
// tests care about; every other field takes a fixed value.
struct GridRecords {
    WORD version = 586;

    ByteBuilder& String(ByteBuilder& bytes, const std::string& text) const
    {
        if (version >= 583)
            bytes.U8(3);
        return bytes.U16(static_cast<unsigned>(text.size())).Text(text);
    }
    static ByteBuilder& IdList(ByteBuilder& bytes, const std::vector<DWORD>& ids)
    {
        bytes.U16(static_cast<unsigned>(ids.size()));
        for (DWORD id : ids)
            bytes.U32(id);
        return bytes;
    }
    void PageTemplate(ByteBuilder& bytes) const
    {
        bytes.U32(77724).U32(100584);
        for (int margin = 0; margin < 4; ++margin) {
            if (version >= 518)
                bytes.U32(4572);
            else
                bytes.U16(4572);
        }
        bytes.U8(4).U8(2);
        String(bytes, "Page");
        bytes.U8(5);
        if (version >= 518)
            bytes.U32(0).U32(0);
        if (version >= 578)
            bytes.U32(0).U32(0);
    }
    std::vector<BYTE> Part(const std::vector<DWORD>& staves, const std::vector<DWORD>& systems,
                           const std::string& name = "Part") const
    {
        ByteBuilder bytes;
        String(bytes, name).U8(1).U8(0);
        if (version >= 523)
            bytes.U32(7).U32(9);
        bytes.U16(1).U16(0).U16(0);
        for (int slot = 0; slot < 4; ++slot)
            PageTemplate(bytes);
        bytes.U32(1);
        PageTemplate(bytes);
        IdList(bytes, staves);
        IdList(bytes, systems);
        bytes.U16(1);
        String(bytes, "page.tif").U16(2);
        return bytes.Get();
    }
    // The voice blocks and drum map as the version stores them.
    std::vector<BYTE> Staff(DWORD part, const std::vector<DWORD>& measures, const std::vector<DWORD>& spans = {},
                            int templateRow = 0, int ossiaKind = 0) const
    {
        ByteBuilder bytes;
        bytes.U32(part).U32(0);
        String(bytes, "Violin");
        String(bytes, "Vl.");
        bytes.U32(7).U32(static_cast<DWORD>(templateRow)).U8(static_cast<unsigned>(ossiaKind));
        if (version >= 521) {
            for (int voice = 0; voice < 4; ++voice) {
                bytes.U32(1).U8(voice).U8(0).U32(100).U8(40 + voice);
                if (version >= 530)
                    bytes.U8(1).U8(90);
                else if (version >= 527)
                    bytes.U8(90).U8(30);
                if (version >= 527)
                    bytes.U8(0).U8(0);
            }
        }
        if (version >= 576)
            bytes.Bytes(std::vector<BYTE>(125, 35));
        IdList(bytes, measures);
        IdList(bytes, spans);
        return bytes.Get();
    }
    std::vector<BYTE> System(DWORD part, DWORD left, DWORD right, const std::vector<DWORD>& measures,
                             DWORD timeSignature = 0) const
    {
        ByteBuilder bytes;
        bytes.U32(part).U32(left).U32(right).U32(timeSignature).U32(0);
        IdList(bytes, measures);
        bytes.U32(10668).U16(0xFFF0).U32(100).U32(0).U32(50).U32(0).U8(1);
        return bytes.Get();
    }
    std::vector<BYTE> Measure(DWORD system, DWORD staff, const std::vector<DWORD>& chunks = {}, DWORD key = 0,
                              int lineCount = 5) const
    {
        ByteBuilder bytes;
        bytes.U32(system).U32(staff).U32(key).U32(2286).U32(2000).U16(609);
        if (version >= 518)
            bytes.U32(0x87FF800);
        if (version >= 576)
            bytes.U32(0x8000).U32(static_cast<DWORD>(lineCount));
        if (version >= 580)
            bytes.U32(0);
        bytes.U16(0xFFFF).U8(1).U8(0);
        IdList(bytes, chunks);
        return bytes.Get();
    }
    std::vector<BYTE> Barline(DWORD left, DWORD right, DWORD part, const std::vector<DWORD>& jumps = {}) const
    {
        ByteBuilder bytes;
        bytes.U32(1).U32(left).U32(right).U32(part);
        IdList(bytes, jumps);
        bytes.U32(0).U8(0);
        if (version >= 518)
            bytes.U8(2);
        bytes.U8(0).U8(0);
        return bytes.Get();
    }
};

// A new part of the score with one staff and one column, then more, built
// through a recorder without history.
inline CPart* AddBuiltPart(CScore& score, FakeScoreDocument& document, int staves, int columns)
{
    auto* part = new CPart(static_cast<DWORD>(++document.idCounter));
    EXPECT_TRUE(score.AddPart(part));
    part->AttachNew(&score);
    COperationRecorder recorder(&document, nullptr, &document.idCounter);
    CSystemManager* grid = part->GetSystemManager();
    for (int staff = 1; staff < staves; ++staff)
        grid->AddStaff(recorder, CStaff::kNormal, staff);
    for (int column = 1; column < columns; ++column)
        grid->AddSystem(recorder, column, false);
    return part;
}

// The score saved as a file; a save that fails fails the test.
inline std::vector<BYTE> SavedScoreBytes(CScore& score, bool includedOnly = false)
{
    std::vector<BYTE> bytes;
    EXPECT_TRUE(SaveScoreBytes(score, bytes, includedOnly));
    return bytes;
}

} // namespace ov::test
