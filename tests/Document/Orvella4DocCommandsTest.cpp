// The score document's commands: the update rules of its table for a score
// document and a MIDI-only one, the transport through a fake seam, the
// performance styles, the dialogs through a scripted seam and MIDI to score
// through a fake conversion.

#include "Document/Orvella4Doc.h"

#include "MIDI/Conversion/MidiQuantizer.h"
#include "MIDI/Model/Midi.h"
#include "MIDI/Model/MidiPart.h"
#include "MIDI/Styles/MidiRandomStyle.h"
#include "MIDI/Styles/StyleSwing.h"
#include "Mac/MacMFC/Threads/AppFlags.h"
#include "Document/Orvella4DocSeams.h"
#include "Score/Operations/OperationRecorder.h"
#include "Score/Score.h"
#include "UI/ActionRegistry.h"
#include "UI/CommandTables.h"
#include "UI/RecordingCmdUI.h"
#include "UI/ScoreWindowFixture.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace ov {
namespace {

// Stands in for the transport through SetDocTransport. Commands leave a count or a record, and the
// state queries hand back plain fields that a test sets. Play and Pause don't touch playing, so a
// test that needs the transport to be running sets that field itself.
class CFakeTransport : public IDocTransport {
public:
    void Play(CMidi&) override { ++plays; }
    void Pause(CMidi&) override { ++pauses; }
    void Rewind(CMidi&) override { ++rewinds; }
    bool IsPlaying(const CMidi&) const override { return playing; }
    bool IsPaused(const CMidi&) const override { return false; }
    bool IsJukeboxPlaying() const override { return jukebox; }
    bool IsMidiViewActive() const override { return false; }
    bool IsRecordArmed(COrvella4Doc&) const override { return armed; }
    bool IsStepTimeRecording() const override { return stepTime; }
    void SetStepTimeRecording(bool on) override { stepTime = on; }
    // Clears armed as a real switch-off would, so a later IsRecordArmed call answers false, and
    // counts the call.
    void Disarm(COrvella4Doc&) override
    {
        armed = false;
        ++disarms;
    }
    // Hands the stored start out once: with 1920 stored, the first call sets tick to 1920 and
    // returns true, and the next one returns false and leaves tick as it was.
    bool TakeStoredStart(int& tick) override
    {
        if (!storedStart)
            return false;
        tick = *storedStart;
        storedStart.reset();
        return true;
    }
    std::vector<CMidiTrack*> GetRecordTracks(COrvella4Doc&) const override { return tracks; }
    // Keeps the tracks and mode of the latest call. armed stays set, so a second Play-Pause in the
    // same test records again.
    void StartRecording(CMidi&, const std::vector<CMidiTrack*>& recorded, int mode) override
    {
        recordedTracks = recorded;
        recordMode = mode;
    }
    void EnsureController() override { ++controllers; }

    int plays = 0;
    int pauses = 0;
    int rewinds = 0;
    int disarms = 0;
    int controllers = 0;
    bool playing = false;
    bool jukebox = false;
    bool armed = false;
    bool stepTime = false;
    std::optional<int> storedStart;
    std::vector<CMidiTrack*> tracks;
    std::vector<CMidiTrack*> recordedTracks;
    // -1 until StartRecording runs, so a test can tell that no recording was started.
    int recordMode = -1;
};

// Answers the document's dialogs without showing a window. Most methods fill in the request from
// fields the test prepared and return answer, where false plays the part of Cancel. The edits are
// made on Cancel too, so a test can see whether the document drops them.
class CScriptedDialogs : public IScoreDialogs {
public:
    bool InstrumentTemplates(CWnd*, CInstrumentTemplateList& templates) override
    {
        ++templateRuns;
        // Moves the instrument name set on by one and passes the drum set back unchanged. This
        // happens before the answer is given, so a cancelled run also hands back an edited list.
        templates.SetNameSets(templates.GetInstrumentNameSet() + 1, templates.GetDrumNameSet());
        return answer;
    }
    bool Tempo(CWnd*, STempoRequest& request) override
    {
        // The request arrives holding what the document presets. It is copied before the next line
        // overwrites it with the scripted tempo.
        presetTempo = request;
        request = tempo;
        return answer;
    }
    bool MidiViews(CWnd*, CMidi&, SMidiViewRequest&) override
    {
        ++midiViewRuns;
        // Cancels whatever answer says; a test reads midiViewRuns to see whether the dialog was
        // asked for at all.
        return false;
    }
    bool MidiToScore(CWnd*, CMidi&, SMidiToScoreRequest& request) override
    {
        request = toScore;
        return answer;
    }
    bool CreateDrumTrack(CWnd*, CMidi&, SDrumTrackRequest& request) override
    {
        // Stores a copy of the request as offered, before the name and style are replaced, so each
        // entry shows what the document remembered at that run.
        offeredDrumTrack.push_back(request);
        request.patternName = recordedName;
        request.style = recordedStyle;
        return answer;
    }

    bool answer = true;
    int templateRuns = 0;
    int midiViewRuns = 0;
    STempoRequest tempo;
    STempoRequest presetTempo;
    SMidiToScoreRequest toScore;
    std::vector<SDrumTrackRequest> offeredDrumTrack;
    CString recordedName;
    int recordedStyle = 0;
};

// Records the steps of a MIDI to score conversion in place of doing them. BeginConversion reports
// success, so the document goes on to the new document and the end step.
class CFakeConversion : public IDocMidiConversion {
public:
    void PrepareTracks(CMidi&, bool split) override
    {
        ++prepared;
        splitByChannel = split;
    }
    bool BeginConversion(CMidi&, const SMidiConversionSettings& given) override
    {
        settings = given;
        return true;
    }
    void NewDocument() override
    {
        // The flag is read while the call runs, because the document clears it again afterwards
        // and a test could not see it later.
        flagDuringNew = (AfxGetApp()->m_dwAppFlags & kAppFlagConvertMidiIntoNewDocument) != 0;
        ++newDocuments;
    }
    void EndConversion() override { ++ended; }

    int prepared = 0;
    bool splitByChannel = false;
    SMidiConversionSettings settings;
    bool flagDuringNew = false;
    int newDocuments = 0;
    int ended = 0;
};

// The update state of the command for the document through its table entry.
test::CRecordingCmdUI StateOf(CActionRegistry& registry, UINT id, COrvella4Doc& document)
{
    test::CRecordingCmdUI state;
    state.m_nID = id;
    OVQtAction* action = registry.FindAction(id);
    EXPECT_NE(action, nullptr) << id;
    if (action == nullptr)
        return state;
    for (const CActionEntry& entry : action->GetEntries()) {
        // Several targets can share one action. The first entry of the document kind whose test
        // accepts this document supplies the handler, and the search stops there.
        if (entry.m_nKind == kActionTargetDocument && entry.m_test(&document)) {
            entry.m_updateHandler(&document, &state);
            return state;
        }
    }
    // Reached when the action exists but no entry fits the document. The failure is added here
    // because the untouched state returned below could match an expected row by chance.
    ADD_FAILURE() << "no document entry for " << id;
    return state;
}

// Runs the commands on two documents: the score document of the base fixture and a MIDI-only one
// held as a member. Both share the scripted dialogs, while transport and conversion are set
// through free functions and so must be taken back in TearDown.
class Orvella4DocCommandsTest : public test::ScoreWindowFixture {
protected:
    void SetUp() override
    {
        // The base class goes first, since m_pDocument is used below.
        test::ScoreWindowFixture::SetUp();
        SetDocTransport(&m_transport);
        SetDocMidiConversion(&m_conversion);
        m_pDocument->SetDialogs(&m_dialogs);
        ASSERT_NE(m_midiOnly.MakeMidiOnlyModel(), nullptr);
        m_midiOnly.SetDialogs(&m_dialogs);
        RunCommandTables(m_registry);
    }
    void TearDown() override
    {
        // The fakes are members of this fixture, so the pointers to them are reset before the
        // fixture goes. Doing it before the base TearDown also keeps the fakes out of the clean-up
        // there.
        SetDocTransport(nullptr);
        SetDocMidiConversion(nullptr);
        test::ScoreWindowFixture::TearDown();
    }

    CFakeTransport m_transport;
    CFakeConversion m_conversion;
    CScriptedDialogs m_dialogs;
    // Declared after m_dialogs and therefore destroyed before it, so the dialog pointer given in
    // SetUp stays valid for this document's whole life.
    COrvella4Doc m_midiOnly;
    CActionRegistry m_registry;
};

// Each row sets the document kind and three inputs, then reads the command's state through its
// table entry. Enabled and checked are judged apart: Swing on a MIDI-only document with 8322 on is
// disabled yet checked, and so is Record when armed.
TEST_F(Orvella4DocCommandsTest, UpdateRulesForScoreAndMidiOnlyDocuments)
{
    struct SCase {
        const char* what;
        UINT id;
        bool midiOnly;
        bool swingOption;
        bool jukebox;
        bool armed;
        BOOL enabled;
        int check;
    };
    const SCase cases[] = {
        {"Convert MIDI: not for a score", 32890, false, false, false, false, FALSE, -1},
        {"Convert MIDI: MIDI-only", 32890, true, false, false, false, TRUE, -1},
        {"Swing: score", 32794, false, false, false, false, TRUE, 0},
        {"Swing: MIDI-only disabled", 32794, true, false, false, false, FALSE, 0},
        {"Swing: MIDI-only checked by 8322", 32794, true, true, false, false, FALSE, 1},
        {"Swing: score checked by 8322", 32794, false, true, false, false, TRUE, 1},
        {"Karaoke: score", 33134, false, false, false, false, TRUE, -1},
        {"Karaoke: MIDI-only", 33134, true, false, false, false, TRUE, -1},
        {"Karaoke while the jukebox plays", 33134, true, false, true, false, FALSE, -1},
        {"Play-Pause", 32869, false, false, false, false, TRUE, -1},
        {"Play-Pause while the jukebox plays", 32869, false, false, true, false, FALSE, -1},
        {"Overview while the jukebox plays", 33133, true, false, true, false, FALSE, -1},
        {"Playback Console: no console", 32872, false, false, false, false, TRUE, 0},
        {"Record: not armed", 22442, false, false, false, false, FALSE, 0},
        {"Record: armed", 22442, false, false, false, true, FALSE, 1},
        {"Instrument Templates: default rule", 32816, false, false, false, false, TRUE, -1},
    };
    for (const SCase& c : cases) {
        COrvella4Doc& document = c.midiOnly ? m_midiOnly : *m_pDocument;
        // All three inputs are written for every row, so nothing carries over: the jukebox flag
        // set for one Karaoke row is off again for the Play-Pause row after it.
        document.SetOptionBool(8322, c.swingOption);
        m_transport.jukebox = c.jukebox;
        m_transport.armed = c.armed;
        const test::CRecordingCmdUI state = StateOf(m_registry, c.id, document);
        EXPECT_EQ(state.m_bEnabled, c.enabled) << c.what;
        EXPECT_EQ(state.m_nCheck, c.check) << c.what;
    }
}

TEST_F(Orvella4DocCommandsTest, SpaceWithoutADocumentDoesNothing)
{
    App().CloseAllDocuments(TRUE);
    Settle();
    // Takes the action from the program's registry, not from m_registry, since this case is about
    // triggering the action itself rather than asking an entry for its state.
    OVQtAction* playPause = GetActionRegistry()->FindAction(32869);
    ASSERT_NE(playPause, nullptr);
    playPause->trigger();
    EXPECT_EQ(m_transport.plays, 0);
    EXPECT_EQ(m_transport.pauses, 0);
}

TEST_F(Orvella4DocCommandsTest, PlaybackWaitsWhileATaskChangesTheScore)
{
    m_transport.playing = true;
    // -1 can't be a count, so a task body that was not run would fail the checks below.
    int pausesInside = -1;
    int playsInside = -1;
    const ETaskResult result = m_pDocument->RunProgressTask(CString("Changing the score"), [&](IProgress&) {
        // The counters are read inside the task, which shows the order: one pause and no play so
        // far, then one play once RunProgressTask has returned.
        pausesInside = m_transport.pauses;
        playsInside = m_transport.plays;
        return true;
    });
    EXPECT_EQ(result, ETaskResult::Succeeded);
    EXPECT_EQ(pausesInside, 1) << "paused before the task";
    EXPECT_EQ(playsInside, 0);
    EXPECT_EQ(m_transport.plays, 1) << "going on after it";

    // With the transport stopped, a second task must add neither a pause nor a play, so both
    // counts stay at 1 from the first run.
    m_transport.playing = false;
    m_pDocument->RunProgressTask(CString("Changing the score"), [](IProgress&) { return true; });
    EXPECT_EQ(m_transport.pauses, 1) << "nothing to pause";
    EXPECT_EQ(m_transport.plays, 1);
}

TEST_F(Orvella4DocCommandsTest, RewindWaitsForTheJukeboxButStopRewinds)
{
    CMidi* model = m_midiOnly.GetMidiModel();
    // A start other than -1 makes a rewind visible: the blocked OnRewind leaves 960, and the last
    // one sets -1.
    model->SetStartTick(960);
    m_transport.jukebox = true;
    m_midiOnly.OnRewind();
    EXPECT_EQ(m_transport.rewinds, 0);
    EXPECT_EQ(model->GetStartTick(), 960) << "the cursor stays";
    m_midiOnly.OnStop();
    EXPECT_EQ(m_transport.rewinds, 1);
    m_transport.jukebox = false;
    m_midiOnly.OnRewind();
    EXPECT_EQ(m_transport.rewinds, 2);
    EXPECT_EQ(model->GetStartTick(), -1);
}

// A console that shows a model and counts the hints it hears.
class CCountingConsole : public IDocMidiConsole {
public:
    bool Exists() const override { return true; }
    CMidi* GetShownModel() const override { return shown; }
    void Notify(CMidi&, int hint) override { hints.push_back(hint); }

    CMidi* shown = nullptr;
    std::vector<int> hints;
};

TEST_F(Orvella4DocCommandsTest, RewindTellsTheConsoleOnce)
{
    CCountingConsole console;
    console.shown = m_midiOnly.GetMidiModel();
    SetDocMidiConsole(&console);
    m_midiOnly.OnRewind();
    // The console is a local object, so it is unhooked before the check and before it goes out of
    // scope.
    SetDocMidiConsole(nullptr);
    // Compares the whole list, so a second notification, giving 12 twice, would fail as well as a
    // missing one.
    EXPECT_EQ(console.hints, std::vector<int>{12});
}

TEST_F(Orvella4DocCommandsTest, PlayPausePlaysPausesOrRecords)
{
    m_midiOnly.OnPlayPause();
    EXPECT_EQ(m_transport.plays, 1);
    // The fake's Play leaves playing false, so the test sets it to make the next OnPlayPause see a
    // running transport.
    m_transport.playing = true;
    m_midiOnly.OnPlayPause();
    EXPECT_EQ(m_transport.pauses, 1);
    m_transport.jukebox = true;
    m_transport.playing = false;
    m_midiOnly.OnPlayPause();
    EXPECT_EQ(m_transport.plays, 1) << "the jukebox plays";
    m_transport.jukebox = false;

    // The score's model has the tracks the armed views would record into.
    CMidi* model = m_pDocument->GetMidiModel();
    ASSERT_NE(model, nullptr);
    CMidiPart* part = model->GetPart(0);
    ASSERT_GE(part->GetTrackCount(), 2);
    // Track 1 is put before track 0 on purpose for the comparison below: a document that sorted
    // the list or collected the tracks itself would hand over another order.
    CMidiTrack* first = part->GetTrack(1);
    CMidiTrack* second = part->GetTrack(0);
    m_transport.tracks = {first, second};
    m_transport.armed = true;
    m_transport.storedStart = 1920;
    m_pDocument->OnPlayPause();
    EXPECT_EQ(m_transport.plays, 1) << "recording, not playing";
    EXPECT_EQ(m_transport.recordedTracks, (std::vector<CMidiTrack*>{first, second}));
    EXPECT_EQ(m_transport.recordMode, IDocTransport::kRecordNormal);
    EXPECT_EQ(model->GetStartTick(), 1920) << "the stored start";
    EXPECT_FALSE(m_transport.storedStart.has_value());

    // The second recording starts with armed still set and the stored start already taken, so step
    // time is the one input switched on by hand.
    m_transport.stepTime = true;
    m_pDocument->OnPlayPause();
    EXPECT_EQ(m_transport.recordMode, IDocTransport::kRecordStepTime);
}

TEST_F(Orvella4DocCommandsTest, RecordingSwitches)
{
    // Follows the controller count: 1 after Record while not armed, still 1 after the disarm, 2
    // when step time goes on, and unchanged when it goes off.
    m_midiOnly.OnRecord();
    EXPECT_EQ(m_transport.controllers, 1) << "not armed: the controller";
    m_transport.armed = true;
    m_midiOnly.OnRecordNewTrack();
    EXPECT_EQ(m_transport.disarms, 1);
    EXPECT_FALSE(m_transport.armed);

    m_midiOnly.OnStepTimeRecording();
    EXPECT_TRUE(m_transport.stepTime);
    EXPECT_EQ(m_transport.controllers, 2) << "switched on: Record runs too";
    m_midiOnly.OnStepTimeRecording();
    EXPECT_FALSE(m_transport.stepTime);
    EXPECT_EQ(m_transport.controllers, 2);
}

TEST_F(Orvella4DocCommandsTest, SwingOnAddsOneStyleAndOffRemovesIt)
{
    CMidi* model = m_midiOnly.GetMidiModel();
    // OnSwing toggles the option, so it is set to a known value first.
    m_midiOnly.SetOptionBool(8322, false);
    m_midiOnly.OnSwing();
    EXPECT_TRUE(m_midiOnly.GetOptionBool(8322));
    ASSERT_NE(dynamic_cast<CStyleSwing*>(model->GetStyles().FindStyle(CMidiNoteGroup::kSwing)), nullptr);
    // Applying the styles again must find the swing style already there; adding another would make
    // the count 2.
    m_midiOnly.ApplyStyles();
    EXPECT_EQ(model->GetStyles().GetCount(), 1) << "one swing style";
    m_midiOnly.OnSwing();
    EXPECT_FALSE(m_midiOnly.GetOptionBool(8322));
    EXPECT_EQ(model->GetStyles().FindStyle(CMidiNoteGroup::kSwing), nullptr);
}

TEST_F(Orvella4DocCommandsTest, RandomizerUpdatesTheExistingStyle)
{
    CMidi* model = m_midiOnly.GetMidiModel();
    m_midiOnly.SetOptionBool(8323, false);
    m_midiOnly.OnRandomizer();
    auto* random = dynamic_cast<CMidiRandomStyle*>(model->GetStyles().FindStyle(CMidiNoteGroup::kRandom));
    ASSERT_NE(random, nullptr);
    EXPECT_EQ(random->GetTimeSpread(), 5);
    EXPECT_EQ(random->GetVelocitySpread(), 15);
    // The options change while the style exists. The pointer comparison below shows that
    // ApplyStyles updates that object rather than replacing it, with spreads going from 5 and 15
    // to 30 and 40.
    m_midiOnly.SetOptionInt(8324, 30);
    m_midiOnly.SetOptionInt(8326, 40);
    m_midiOnly.ApplyStyles();
    EXPECT_EQ(model->GetStyles().FindStyle(CMidiNoteGroup::kRandom), random) << "the same style";
    EXPECT_EQ(random->GetTimeSpread(), 30);
    EXPECT_EQ(random->GetVelocitySpread(), 40);
    m_midiOnly.OnRandomizer();
    EXPECT_EQ(model->GetStyles().FindStyle(CMidiNoteGroup::kRandom), nullptr);
}

TEST_F(Orvella4DocCommandsTest, InstrumentTemplatesOkIsOneUndoStepAndCancelNone)
{
    CScore* score = m_pDocument->GetScore();
    const int nameSet = score->GetInstrumentTemplates().GetInstrumentNameSet();
    COperationHistory& history = m_pDocument->GetHistory();
    // Steps are compared with this starting count, so the case doesn't depend on what the fixture
    // left in the history.
    const int steps = history.GetUndoCount();

    // The scripted dialog edits its list even when it answers false, so an unchanged name set
    // shows that a cancelled edit does not reach the score.
    m_dialogs.answer = false;
    m_pDocument->OnInstrumentTemplates();
    EXPECT_EQ(m_dialogs.templateRuns, 1);
    EXPECT_EQ(history.GetUndoCount(), steps);
    EXPECT_EQ(score->GetInstrumentTemplates().GetInstrumentNameSet(), nameSet);

    m_dialogs.answer = true;
    m_pDocument->OnInstrumentTemplates();
    EXPECT_EQ(history.GetUndoCount(), steps + 1);
    EXPECT_EQ(score->GetInstrumentTemplates().GetInstrumentNameSet(), nameSet + 1);
    history.Undo();
    EXPECT_EQ(score->GetInstrumentTemplates().GetInstrumentNameSet(), nameSet);
}

TEST_F(Orvella4DocCommandsTest, DefaultTempoChangesTheScoresDefaultTempo)
{
    CScore* score = m_pDocument->GetScore();
    int unit = 0;
    int dotted = 0;
    int bpm = 0;
    // Read before the command, as the tempo the dialog should be offered; the same variables are
    // filled again afterwards with the new tempo.
    score->GetDefaultTempo(unit, dotted, bpm);
    m_dialogs.tempo.beatUnit = 3;
    m_dialogs.tempo.dots = 1;
    m_dialogs.tempo.beatsPerMinute = 72;
    m_pDocument->OnDefaultTempo();
    EXPECT_EQ(m_dialogs.presetTempo.beatsPerMinute, bpm) << "the dialog starts from the score's tempo";
    score->GetDefaultTempo(unit, dotted, bpm);
    EXPECT_EQ(unit, 3);
    EXPECT_EQ(dotted, 1);
    EXPECT_EQ(bpm, 72);
}

TEST_F(Orvella4DocCommandsTest, OverviewOfOnePartOpensWithoutTheDialog)
{
    CMidi* model = m_pDocument->GetMidiModel();
    ASSERT_NE(model, nullptr);
    ASSERT_EQ(model->GetPartCount(), 1);
    int views = 0;
    // GetNextView moves position on and sets it to null after the last view, so the loop step only
    // has to count.
    for (POSITION position = m_pDocument->GetFirstViewPosition(); position != nullptr; ++views)
        m_pDocument->GetNextView(position);
    m_pDocument->OnOverview();
    Settle();
    int viewsAfter = 0;
    for (POSITION position = m_pDocument->GetFirstViewPosition(); position != nullptr; ++viewsAfter)
        m_pDocument->GetNextView(position);
    EXPECT_EQ(m_dialogs.midiViewRuns, 0);
    EXPECT_EQ(viewsAfter, views + 1) << "the overview's frame";
}

TEST_F(Orvella4DocCommandsTest, QuantizerToleranceFollowsTheGrids)
{
    const struct {
        LONG start;
        LONG length;
        LONG tolerance;
    } cases[] = {{1, 3, 1}, {12, 8, 2}, {30, 60, 10}, {2, 2, 1}};
    for (const auto& c : cases) {
        SMidiToScoreRequest request;
        request.startGrid = c.start;
        request.lengthGrid = c.length;
        request.mode = 1;
        request.tupletGroups = true;
        CMidiQuantizer quantizer;
        COrvella4Doc::SetUpQuantizer(quantizer, request);
        EXPECT_EQ(quantizer.GetTolerance(), c.tolerance) << c.start << ", " << c.length;
        EXPECT_EQ(quantizer.GetMode(), 1);
        EXPECT_TRUE(quantizer.GetTupletGroups());
    }
}

// Three runs: the first is accepted with Groove and 6, the second is offered these and cancelled
// after the fake wrote Dropped and 2, and the third shows that the cancelled values were not kept.
TEST_F(Orvella4DocCommandsTest, TheDrumPatternDialogRemembersTheRecordedNameAndStyle)
{
    m_dialogs.recordedName = "Groove";
    m_dialogs.recordedStyle = 6;
    m_midiOnly.OnCreateDrumTrack();
    m_dialogs.answer = false;
    m_dialogs.recordedName = "Dropped";
    m_dialogs.recordedStyle = 2;
    m_midiOnly.OnCreateDrumTrack();
    m_midiOnly.OnCreateDrumTrack();
    ASSERT_EQ(m_dialogs.offeredDrumTrack.size(), 3u);
    EXPECT_STREQ(m_dialogs.offeredDrumTrack[0].patternName, "");
    EXPECT_EQ(m_dialogs.offeredDrumTrack[0].style, 0);
    for (std::size_t run = 1; run < 3; ++run) {
        EXPECT_STREQ(m_dialogs.offeredDrumTrack[run].patternName, "Groove") << run;
        EXPECT_EQ(m_dialogs.offeredDrumTrack[run].style, 6) << "Cancel keeps the memory; run " << run;
        EXPECT_EQ(m_dialogs.offeredDrumTrack[run].measureCount, 1);
    }
}

// Follows one accepted conversion through the fake: the tracks are prepared, the settings passed
// on, a new document made while the application flag is set, and the conversion ended.
TEST_F(Orvella4DocCommandsTest, MidiToScoreConvertsIntoANewDocumentWithTheFlagSet)
{
    m_dialogs.toScore.startGrid = 12;
    m_dialogs.toScore.lengthGrid = 8;
    m_dialogs.toScore.voiceCount = 2;
    m_dialogs.toScore.measuresPerLine = 4;
    m_dialogs.toScore.splitByChannel = true;
    m_midiOnly.OnMidiToScore();
    EXPECT_EQ(m_conversion.prepared, 1);
    EXPECT_TRUE(m_conversion.splitByChannel);
    EXPECT_EQ(m_conversion.settings.voiceCount, 2);
    EXPECT_EQ(m_conversion.settings.measuresPerLine, 4);
    EXPECT_EQ(m_conversion.newDocuments, 1);
    EXPECT_TRUE(m_conversion.flagDuringNew);
    EXPECT_EQ(AfxGetApp()->m_dwAppFlags & kAppFlagConvertMidiIntoNewDocument, 0u) << "clear after";
    EXPECT_EQ(m_conversion.ended, 1);

    // The fake still fills in the request on Cancel, so the unchanged document count shows that
    // the answer decides, not the contents of the request.
    m_dialogs.answer = false;
    m_midiOnly.OnMidiToScore();
    EXPECT_EQ(m_conversion.newDocuments, 1) << "Cancel converts nothing";
}

} // namespace
} // namespace ov
