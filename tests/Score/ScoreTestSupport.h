#pragma once

// Stand-ins for the score's neighbours (the document, its progress dialog
// and its MIDI model) and a builder of whole score files, for the score
// root's tests.

#include "Mac/MacMFC/String.h"
#include "Mac/MacMFC/WinTypes.h"
#include "Resources/PropertiesOwner.h"
#include "Score/ENFTestSupport.h"
#include "Score/MidiModel.h"
#include "Score/MidiSyncObject.h"
#include "Score/ScoreDocument.h"
#include "Score/ScoreKind.h"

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
    void Step(int steps) override { this->steps += steps; }
    void PopRange() override { ++pops; }
    bool IsCancelled() const override { return m_cancelAfter >= 0 && steps >= m_cancelAfter; }

    std::vector<int> ranges;
    int steps = 0;
    int pops = 0;

private:
    int m_cancelAfter;
};

// A document that runs its progress tasks at once and records what the
// score asks of it.
class FakeScoreDocument : public IScoreDocument {
public:
    // With settings, the document's option set holds the integer 8201 and
    // the boolean 8198, its value set the integer 1000.
    explicit FakeScoreDocument(bool withSettings = false)
    {
        if (!withSettings)
            return;
        settings = std::make_unique<IPropertiesOwner>();
        settings->BeginOptionDefinitions(false);
        settings->DefineInt(8201, false, 10);
        settings->DefineBool(8198, false, false);
        settings->BeginValueDefinitions(false);
        settings->DefineInt(1000, false, 5);
    }

    LONG& GetIdCounter() override { return idCounter; }
    IPropertiesOwner* GetPropertiesOwner() override { return settings.get(); }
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

    LONG idCounter = 0;
    std::unique_ptr<IPropertiesOwner> settings;
    std::pair<DWORD, DWORD> drumPanVolume{ 0xDEAD, 0xDEAD };
    std::vector<std::string> messages;
    std::vector<UINT> errors;
    int cancelAfterSteps = -1;
    int lastSteps = 0;
    bool balancedRanges = true;
};

// A MIDI model that records what the score hands it.
class FakeMidiModel : public CMidiSyncObject, public IMidiModel {
public:
    FakeMidiModel()
    {
        for (int device = 0; device < kDeviceCount; ++device)
            volumes[device] = { device, 1000 + device };
    }

    void AttachScore(CScore& /*score*/) override { ++attached; }
    void GetDeviceVolume(int device, int& first, int& second) const override
    {
        first = volumes.at(device).first;
        second = volumes.at(device).second;
    }
    void SetDeviceVolume(int device, int first, int second) override { volumes[device] = { first, second }; }
    void SetQuarterTempo(int quarterTempo) override { tempo = quarterTempo; }
    void InsertPart(CMidiSyncObject& midiPart, int index) override { inserted.emplace_back(&midiPart, index); }
    void RemovePart(CMidiSyncObject& midiPart) override { removed.push_back(&midiPart); }
    bool FindDrumTrackController(const CMidiSyncObject& /*midiPart*/, int controller, int& value) const override
    {
        const auto found = controllers.find(controller);
        if (found == controllers.end())
            return false;
        value = found->second;
        return true;
    }

    int attached = 0;
    int tempo = -1;
    std::map<int, std::pair<int, int>> volumes;
    std::vector<std::pair<CMidiSyncObject*, int>> inserted;
    std::vector<CMidiSyncObject*> removed;
    std::map<int, int> controllers;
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

} // namespace ov::test
