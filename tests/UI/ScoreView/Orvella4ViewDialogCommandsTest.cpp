// The score view's dialog commands on the program's own score window,
// offscreen: what they need, what they hand on and what they leave alone.

#include "UI/ScoreView/Orvella4View.h"

#include "Score/Parts/DrumData.h"
#include "MIDI/Events/MidiNote.h"
#include "MIDI/Model/Midi.h"
#include "MIDI/Model/MidiMeasure.h"
#include "MIDI/Model/MidiPart.h"
#include "MIDI/Model/MidiSystem.h"
#include "MIDI/Model/MidiTrack.h"
#include "Mac/MacMFC/App/AfxState.h"
#include "Mac/MacMFC/Collections/ResString.h"
#include "Mac/MacMFC/Dialogs/ModalDriver.h"
#include "Mac/MacMFC/Document/DocTemplate.h"
#include "Mac/MacMFC/Threads/AppFlags.h"
#include "Orvella4.h"
#include "Score/Chunks/Durations/StemChunk.h"
#include "Score/Chunks/Events/VerticalEventChunk.h"
#include "Score/Chunks/KeySignatureChunk.h"
#include "Score/Chunks/Notes/NoteChunk.h"
#include "Score/Measures/Measure.h"
#include "Score/Operations/OperationHistory.h"
#include "Score/Operations/OperationRecorder.h"
#include "Score/Pagging/Properties/ScoreDialogs.h"
#include "Score/Pagging/ScoreContext.h"
#include "Score/Pagging/Transpose/TransposeJob.h"
#include "Score/Parts/Part.h"
#include "Score/Score.h"
#include "Score/ScoreTestSupport.h"
#include "Score/Staves/Staff.h"
#include "Score/Systems/System.h"
#include "Score/Systems/SystemManager.h"
#include "UI/Progress/InlineProgress.h"
#include "UI/RecordingCmdUI.h"
#include "UI/SaveDialogStep.h"
#include "UI/ScoreWindowFixture.h"

#include <gtest/gtest.h>

#include <QtCore/QFile>
#include <QtGui/QImage>
#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QScrollBar>

#include <optional>
#include <tuple>
#include <utility>
#include <algorithm>
#include <vector>

namespace ov {
namespace test {
namespace {

// The Transpose dialog answers with the scripted request (or Cancel); the
// engine keeps what it was given and answers the scripted result.
class ScriptedTransposeDialogs : public IScoreDialogs {
public:
    // The offer is copied before the answer is looked at, so a test can read what the view
    // proposed even when the dialog is cancelled. An answer replaces the whole request: fields the
    // test left alone carry the defaults of STransposeRequest, not the offered values.
    bool Transpose(CWnd*, STransposeRequest& request) override
    {
        offered = request;
        if (!answer)
            return false;
        request = *answer;
        return true;
    }
    // Recording happens here, while the view still has its undo step open, because the depth and
    // step name are gone once the call returns. The result is 1 even for a scripted failure; the
    // failure travels in job.failed. With realEngine set, none of the recorded fields change and
    // runs stays as it was.
    int RunTransposeJob(TTransposeJob& job) override
    {
        if (realEngine)
            return IScoreDialogs::RunTransposeJob(job);
        ++runs;
        measures = job.measures;
        value = job.value;
        secondValue = job.secondValue;
        voiceFilter = job.voiceFilter;
        staffFilter = job.staffFilter;
        openDepth = job.recorder->GetDepth();
        openStep = job.recorder->GetStepName();
        job.failed = fail;
        return 1;
    }
    bool PartLinking(CWnd*, ScoreContext& context) override { return Walk(context, false); }
    bool Spacing(CWnd*, ScoreContext& context) override { return Walk(context, true); }
    // The scripted settings and pattern are filled in whatever the result is, also for the default
    // IDCANCEL, so the result alone tells the caller what to do with them.
    int DrumPattern(CWnd*, SDrumPatternRequest& request) override
    {
        ++drumPatterns;
        request.settings = drumSettings;
        request.pattern = drumPattern;
        return drumResult;
    }
    // Each question is answered with OK at once, so no message box can block a test. Only the text
    // is kept; the number of texts is the number of messages shown.
    int Ask(CWnd*, const CString&, const CString& text, const CString&, UINT, bool*) override
    {
        asked.push_back(text);
        return IDOK;
    }

    // Takes the flags at the moment the dialog would be on screen. Reading them after the command
    // returns would show them already off.
    bool Walk(ScoreContext& context, bool spacing)
    {
        walks.push_back({ spacing, context.IsSystemEmphasisOn(), context.AreSpacingGuidesOn() });
        return true;
    }

    // Left empty, it stands for Cancel, which is what a test gets when it sets nothing.
    std::optional<STransposeRequest> answer;
    // Hands the job to the transposition engine instead of keeping it.
    bool realEngine = false;
    bool fail = false;
    STransposeRequest offered;
    // Counts scripted runs only; a job passed on to the real engine is not included.
    int runs = 0;
    std::vector<CMeasure*> measures;
    int value = 0;
    int secondValue = 0;
    int voiceFilter = 0;
    int staffFilter = 0;
    int openDepth = 0;
    UINT openStep = 0;
    std::vector<CString> asked;
    // Which dialog ran and the emphasis and guide flags while it ran.
    std::vector<std::tuple<bool, bool, bool>> walks;
    int drumPatterns = 0;
    int drumResult = IDCANCEL;
    CDrumTrackSettings drumSettings;
    CDrumData drumPattern;
};

// A window-less view of the document that keeps who sent each update.
class SenderRecordingView : public CView {
public:
    void OnDraw(CDC*) override {}
    // One entry is added for each update, so the length shows how often the document called and
    // the entry shows who asked for it.
    void OnUpdate(CView* sender, LPARAM, CObject*) override { senders.push_back(sender); }
    std::vector<CView*> senders;
};

class Orvella4ViewDialogCommandsTest : public ScorePaneFixture {
protected:
    void SetUp() override
    {
        ScorePaneFixture::SetUp();
        // A fatal assertion in the base SetUp leaves only that function, so without this check the
        // next line would reach for a score pane that may not exist.
        if (HasFatalFailure())
            return;
        // The context gets a pointer to a member of this fixture. TearDown takes it away before
        // the window goes, so the context does not hold it longer than the member lives.
        Context().SetDialogs(&m_dialogs);
    }
    void TearDown() override
    {
        Context().SetDialogs(nullptr);
        ScorePaneFixture::TearDown();
    }

    ScoreContext& Context() { return *m_pScore->GetContext(); }
    int UndoSteps() { return Context().GetRecorder()->GetHistory()->GetUndoCount(); }

    // A request choosing the pitch change by semitones over the measures.
    static STransposeRequest PitchOver(int from, int through, int staff)
    {
        // Measures are counted from 1 with both ends included. Staff is also counted from 1, and 0
        // means all staves: staff 2 reaches the job as filter 1, while staff 0 over one bar of the
        // piano part hands over two measures.
        STransposeRequest request;
        request.changeType = TTransposeJob::kChangePitch;
        request.range = STransposeRequest::kRangeMeasures;
        request.measureFrom = from;
        request.measureThrough = through;
        request.staff = staff;
        request.semitones = 2;
        return request;
    }

    ScriptedTransposeDialogs m_dialogs;
};

TEST_F(Orvella4ViewDialogCommandsTest, APianoPartShowsNoDrumPatternBanner)
{
    EXPECT_EQ(m_pScore->GetDrumPatternBanner(), nullptr);
}

TEST_F(Orvella4ViewDialogCommandsTest, ImageInfoNeedsAPageImage)
{
    CRecordingCmdUI state;
    // The recorder starts enabled, so the false below comes from the update handler.
    state.m_nID = 32815;
    m_pScore->OnUpdateImageInfo(&state);
    EXPECT_FALSE(state.m_bEnabled);
}

TEST_F(Orvella4ViewDialogCommandsTest, TransposeOverAMeasureRangeHandsOnlyThoseMeasuresOfTheStaff)
{
    m_dialogs.answer = PitchOver(3, 5, 2);
    m_pScore->OnTranspose();

    ASSERT_EQ(m_dialogs.runs, 1);
    // Bars 3, 4 and 5 on one staff of the two give three measures; without the staff filter there
    // would be six.
    ASSERT_EQ(m_dialogs.measures.size(), 3u);
    for (std::size_t i = 0; i < m_dialogs.measures.size(); ++i) {
        EXPECT_EQ(m_dialogs.measures[i]->GetSystem()->GetBarNumber(), 3 + static_cast<int>(i));
        // Staff 2 of the request is index 1 in the system, the same number the job carries as its
        // staff filter.
        EXPECT_EQ(m_dialogs.measures[i], m_dialogs.measures[i]->GetSystem()->GetMeasure(1));
    }
    EXPECT_EQ(m_dialogs.staffFilter, 1);
    EXPECT_EQ(m_dialogs.voiceFilter, -1);
    // Depth 1 shows that the undo step was open while the job ran, so what the engine changes is
    // recorded. Depth 0 at the end shows that the view closed it again.
    EXPECT_EQ(m_dialogs.openDepth, 1);
    EXPECT_EQ(m_dialogs.openStep, 44184u);
    EXPECT_EQ(Context().GetRecorder()->GetDepth(), 0);
}

TEST_F(Orvella4ViewDialogCommandsTest, TransposeChangesTheScoreInOneUndoStep)
{
    CScore& score = *Context().GetScore();
    // The saved form of the whole score is the yardstick: equal bytes after the undo mean that
    // nothing which gets saved was left changed.
    const std::vector<BYTE> before = test::SavedScoreBytes(score);
    STransposeRequest request;
    request.changeType = TTransposeJob::kChangeKey;
    request.range = STransposeRequest::kRangeWholePart;
    request.startingKey = 0;
    request.key = 2;
    request.direction = 2;
    m_dialogs.answer = request;
    // The real engine runs, since a kept job would change no notes and there would be nothing to
    // undo.
    m_dialogs.realEngine = true;
    m_pScore->OnTranspose();

    ASSERT_EQ(UndoSteps(), 1);
    const CMeasure* first = score.GetPart(0)->GetSystemManager()->GetStaff(0)->GetMeasure(0);
    ASSERT_NE(first->GetKeySignature(), nullptr);
    // The new key is 2, two sharps, and is read from the first measure of the first staff, where
    // the part's opening key signature stands.
    EXPECT_EQ(first->GetKeySignature()->GetMidiKey(), 2);
    EXPECT_TRUE(m_dialogs.asked.empty());
    ASSERT_EQ(Context().GetRecorder()->GetHistory()->Undo(), COperationHistory::EStepResult::Done);
    EXPECT_EQ(test::SavedScoreBytes(score), before);
}

// The staff steps of every head of the part's first staff, in order.
std::vector<int> HeadSteps(const CScore& score)
{
    std::vector<int> steps;
    const CStaff& staff = *score.GetPart(0)->GetSystemManager()->GetStaff(0);
    // Walks bar by bar, then event by event, voice by voice and head by head, so two lists taken
    // from the same score can be compared place by place. The first missing measure ends the walk.
    for (int column = 0; staff.GetMeasure(column) != nullptr; ++column) {
        for (CScoreObject* object : staff.GetMeasure(column)->GetChunks()) {
            const CVerticalEventChunk* event = AsVerticalEvent(object);
            // Chunks that are not vertical events give null and skip the loop; a voice slot
            // without a stem does the same one level down. Only the low 16 bits of a head's
            // position are kept.
            for (int slot = 0; event != nullptr && slot < CVerticalEventChunk::kVoiceCount; ++slot) {
                const CStemChunk* stem = AsStem(event->GetVoiceChunk(slot));
                for (int index = 0; stem != nullptr && index < stem->GetNoteCount(); ++index)
                    steps.push_back(stem->GetNoteHead(index)->GetPosition() & 0xFFFF);
            }
        }
    }
    return steps;
}

// A C-major scale in two measures of quarter notes.
constexpr char kScaleXml[] =
    "<?xml version=\"1.0\"?><score-partwise version=\"3.1\"><part-list><score-part id=\"P1\">"
    "<part-name>Music</part-name></score-part></part-list><part id=\"P1\"><measure number=\"1\"><attributes>"
    "<divisions>1</divisions><key><fifths>0</fifths></key><time><beats>4</beats><beat-type>4</beat-type></time>"
    "<clef><sign>G</sign><line>2</line></clef></attributes>"
    "<note><pitch><step>C</step><octave>5</octave></pitch><duration>1</duration><type>quarter</type></note>"
    "<note><pitch><step>D</step><octave>5</octave></pitch><duration>1</duration><type>quarter</type></note>"
    "<note><pitch><step>E</step><octave>5</octave></pitch><duration>1</duration><type>quarter</type></note>"
    "<note><pitch><step>F</step><octave>5</octave></pitch><duration>1</duration><type>quarter</type></note>"
    "</measure><measure number=\"2\">"
    "<note><pitch><step>G</step><octave>4</octave></pitch><duration>1</duration><type>quarter</type></note>"
    "<note><pitch><step>A</step><octave>4</octave></pitch><duration>1</duration><type>quarter</type></note>"
    "<note><pitch><step>B</step><octave>4</octave></pitch><duration>1</duration><type>quarter</type></note>"
    "<note><pitch><step>C</step><octave>5</octave></pitch><duration>1</duration><type>quarter</type></note>"
    "</measure></part></score-partwise>";

TEST_F(Orvella4ViewDialogCommandsTest, TheTransposeDialogsKeyOfDMovesTheNotesInOneUndoStep)
{
    const QString path = m_dir.filePath("scale.xml");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(kScaleXml);
    // The file is closed before it is opened as a document, so that buffered text has reached the
    // disk.
    file.close();
    auto* document = dynamic_cast<COrvella4Doc*>(App().GetTemplate(1)->OpenDocumentFile(path.toUtf8().constData()));
    ASSERT_NE(document, nullptr);
    POSITION position = document->GetFirstViewPosition();
    CView* view = document->GetNextView(position);
    ASSERT_NE(view, nullptr);
    auto* frame = dynamic_cast<CEMFFrame*>(view->GetParentFrame());
    ASSERT_NE(frame, nullptr);
    // The splitter's row 1, column 0 holds the score pane. The commands are run on it because its
    // context owns the score and the undo history read below.
    auto* pane = dynamic_cast<COrvella4View*>(frame->GetSplitter().GetPane(1, 0));
    ASSERT_NE(pane, nullptr);
    ScoreContext& context = *pane->GetContext();
    // This document has its own context, which the fixture's scripted dialogs were not given to.
    // The program's real dialogs are set so that the Qt dialog comes up for the driver.
    context.SetDialogs(&GetScoreDialogs());
    CScore& score = *context.GetScore();
    const std::vector<BYTE> before = test::SavedScoreBytes(score);
    const std::vector<int> steps = HeadSteps(score);
    // Two bars of four quarter notes. The count guards the later comparison, which two empty lists
    // would also pass.
    ASSERT_EQ(steps.size(), 8u);

    // The transposition runs inline: its progress window, left up after the
    // driver's step, would be closed by the driver, cancelling the work
    // whenever it is slow.
    const InlineProgressScope inlineRuns(true);
    // The driver has to exist before the command starts, because OnTranspose does not return until
    // its modal dialog is closed.
    ModalDriver driver({ [](QWidget* modal) {
        auto* bar = modal->findChild<QScrollBar*>(QStringLiteral("scrollBar"));
        ASSERT_NE(bar, nullptr);
        // Each action moves the bar by a single step. Two of them take the key from C to D, which
        // the key signature check below reads as 2.
        bar->triggerAction(QAbstractSlider::SliderSingleStepSub);
        bar->triggerAction(QAbstractSlider::SliderSingleStepSub);
        modal->findChild<QRadioButton*>(QStringLiteral("radioButtonMoveClosest"))->click();
        modal->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
    } });
    pane->OnTranspose();
    // Finished shows that the step ran, so the dialog did come up; Stalled would show that the
    // driver got stuck on a modal window.
    EXPECT_TRUE(driver.Finished());
    EXPECT_FALSE(driver.Stalled());
    context.SetDialogs(nullptr);

    COperationHistory& history = *context.GetRecorder()->GetHistory();
    ASSERT_EQ(history.GetUndoCount(), 1);
    const CMeasure* first = score.GetPart(0)->GetSystemManager()->GetStaff(0)->GetMeasure(0);
    ASSERT_NE(first->GetKeySignature(), nullptr);
    EXPECT_EQ(first->GetKeySignature()->GetMidiKey(), 2);
    std::vector<int> moved = steps;
    // From C major to D major each note moves to the next letter, also where the sharps come in: E
    // goes to F sharp and B to C sharp. In staff steps that is 1 for each head.
    for (int& step : moved)
        ++step;
    EXPECT_EQ(HeadSteps(score), moved) << "C to D, closest: every head a second up";
    ASSERT_EQ(history.Undo(), COperationHistory::EStepResult::Done);
    EXPECT_EQ(test::SavedScoreBytes(score), before);
}

TEST_F(Orvella4ViewDialogCommandsTest, TransposeOffersThePartsBarsWithoutASelection)
{
    // No answer is set, so the dialog is cancelled, but the offer was copied before that and can
    // be checked.
    m_pScore->OnTranspose();
    EXPECT_FALSE(m_dialogs.offered.useSelection);
    EXPECT_EQ(m_dialogs.offered.range, STransposeRequest::kRangeWholePart);
    EXPECT_EQ(m_dialogs.offered.measureFrom, m_dialogs.offered.lowestMeasure);
    EXPECT_EQ(m_dialogs.offered.measureThrough, m_dialogs.offered.highestMeasure);
    // Strictly less, because with a single bar the two checks above could not tell the ends of the
    // range apart.
    EXPECT_LT(m_dialogs.offered.lowestMeasure, m_dialogs.offered.highestMeasure);
}

TEST_F(Orvella4ViewDialogCommandsTest, TransposeClampsTheShifts)
{
    struct Case {
        int changeType;
        int octaves;
        int semitones;
        std::pair<int, int> amounts;
    };
    // Octaves stop at 2 either way and arrive as the second value: 5 becomes 2, -3 becomes -2.
    // Semitones stop at 12 either way and arrive as the first value: 20 becomes 12, -13 becomes
    // -12.
    const Case cases[] = {
        { TTransposeJob::kChangeClef, 5, 0, { 1, 2 } },
        { TTransposeJob::kChangeClef, -3, 0, { 1, -2 } },
        { TTransposeJob::kChangePitch, 0, 20, { 12, 1 } },
        { TTransposeJob::kChangePitch, 0, -13, { -12, 1 } },
    };
    for (const Case& c : cases) {
        STransposeRequest request = PitchOver(1, 2, 0);
        request.changeType = c.changeType;
        request.octaves = c.octaves;
        request.semitones = c.semitones;
        request.direction = 1;
        m_dialogs.answer = request;
        // Each run overwrites the recorded values, so the pair compared next belongs to this case
        // alone.
        m_pScore->OnTranspose();
        EXPECT_EQ(std::make_pair(m_dialogs.value, m_dialogs.secondValue), c.amounts)
            << "change " << c.changeType << " octaves " << c.octaves << " semitones " << c.semitones;
    }
}

TEST_F(Orvella4ViewDialogCommandsTest, TransposeKeyChangeHandsTheDifferenceInFifths)
{
    STransposeRequest request = PitchOver(1, 1, 0);
    request.changeType = TTransposeJob::kChangeKey;
    request.startingKey = -1;
    request.key = 3;
    request.direction = -1;
    m_dialogs.answer = request;
    m_pScore->OnTranspose();
    // The difference is the new key minus the starting one on the line of fifths: 3 - (-1) = 4,
    // from one flat to three sharps. The direction is handed on unchanged as the second value.
    EXPECT_EQ(m_dialogs.value, 4);
    EXPECT_EQ(m_dialogs.secondValue, -1);
    // One bar with staff 0 covers both staves of the piano part, hence two measures.
    EXPECT_EQ(m_dialogs.measures.size(), 2u);
}

TEST_F(Orvella4ViewDialogCommandsTest, CancelledTransposeRecordsNothing)
{
    m_pScore->OnTranspose();
    // Cancel stops the command before the job is run, and the undo count shows that no empty step
    // was left behind.
    EXPECT_EQ(m_dialogs.runs, 0);
    EXPECT_EQ(UndoSteps(), 0);
}

TEST_F(Orvella4ViewDialogCommandsTest, AFailedTranspositionIsReported)
{
    m_dialogs.answer = PitchOver(1, 1, 0);
    m_dialogs.fail = true;
    m_pScore->OnTranspose();
    ASSERT_EQ(m_dialogs.asked.size(), 1u);
    // The message is compared with the string resource itself, so the test holds whatever the
    // wording is.
    EXPECT_EQ(m_dialogs.asked[0], LoadResString(24744));

    m_dialogs.fail = false;
    m_pScore->OnTranspose();
    // The second run succeeds and adds no message; the one still in the list is from the failed
    // run.
    EXPECT_EQ(m_dialogs.asked.size(), 1u);
}

TEST_F(Orvella4ViewDialogCommandsTest, ScoreWalkingDialogsHoldTheControllersDialogFlagsWhileTheyRun)
{
    m_pScore->OnPartLinking();
    m_pScore->OnSpacing();
    // Each entry reads: spacing dialog or not, system emphasis, spacing guides. Part linking runs
    // with emphasis alone, spacing with both, and the two checks below see both flags off again.
    const std::vector<std::tuple<bool, bool, bool>> expected = { { false, true, false }, { true, true, true } };
    EXPECT_EQ(m_dialogs.walks, expected);
    EXPECT_FALSE(Context().IsSystemEmphasisOn());
    EXPECT_FALSE(Context().AreSpacingGuidesOn());
}

TEST_F(Orvella4ViewDialogCommandsTest, TheImagePaneHandsScoreWalkingDialogsToTheScorePane)
{
    // The image pane sits in row 0. The scripted dialogs were set on the score pane's context, so
    // a recorded walk shows that the call went through there.
    Pane(0, 0)->OnSpacing();
    ASSERT_EQ(m_dialogs.walks.size(), 1u);
    EXPECT_TRUE(std::get<0>(m_dialogs.walks[0]));
}

TEST_F(Orvella4ViewDialogCommandsTest, TheAutomaticDrumTrackUpdatesTheOtherViewsNotTheSender)
{
    SenderRecordingView other;
    // The extra view lives on the stack, so it is taken off the document again before the checks;
    // the document must not keep a pointer to it past this test.
    m_pDocument->AddView(&other);
    m_pScore->OnAutomaticDrumTrack();
    m_pDocument->RemoveView(&other);
    EXPECT_EQ(m_dialogs.drumPatterns, 1);
    // The scripted result is still the default IDCANCEL, so the update goes out once even when the
    // dialog is cancelled. Its sender is the score pane, the view that is left out of the update.
    ASSERT_EQ(other.senders.size(), 1u);
    EXPECT_EQ(other.senders[0], m_pScore);
}

TEST_F(Orvella4ViewDialogCommandsTest, TheDrumTrackDialogsModifyResultOpensThePatternAsAMidiDocument)
{
    // The pattern to edit, handed over whole: no file holds it. Three
    // measures of three beats, a note in each measure and two in the last.
    CDrumData edited;
    edited.SetName("Edited Waltz");
    edited.SetStyle(5);
    edited.SetBeats(3);
    // Measure and beat count from 0. The notes fall one in the first measure, one in the second
    // and two in the third, which gives the 1, 1, 2 expected at the end.
    for (const auto& [measure, beat, key] : { std::tuple<WORD, BYTE, BYTE>{ 0, 0, 36 }, { 1, 1, 38 }, { 2, 0, 36 },
                                              { 2, 2, 42 } }) {
        TDrumNote note;
        note.measure = measure;
        note.beat = beat;
        note.key = key;
        note.duration = 500;
        note.velocity = 100;
        edited.AddNote(note);
    }
    edited.SetMinMeasures(3);
    m_dialogs.drumPattern = edited;
    m_dialogs.drumResult = IScoreDialogs::kDrumPatternNewDocumentResult;
    CDocTemplate* scoreTemplate = App().GetTemplate(1);
    ASSERT_NE(scoreTemplate, nullptr);
    // The open documents are listed first, because the command returns no document: the new one is
    // found as the one missing from this list.
    std::vector<CDocument*> before;
    for (POSITION position = scoreTemplate->GetFirstDocPosition(); position != nullptr;)
        before.push_back(scoreTemplate->GetNextDoc(position));
    m_pScore->OnAutomaticDrumTrack();
    Settle();
    EXPECT_STREQ(App().GetDrumPattern().GetName(), "Edited Waltz");
    EXPECT_EQ(App().GetDrumPattern().GetNotes(), edited.GetNotes());
    // Both drum track flags are off once the command is done, so documents opened later are not
    // taken for drum tracks.
    EXPECT_EQ(AfxGetApp()->m_dwAppFlags & (kAppFlagMidiDrumTrack | kAppFlagScoreDrumTrack), 0u);

    COrvella4Doc* made = nullptr;
    for (POSITION position = scoreTemplate->GetFirstDocPosition(); position != nullptr;) {
        CDocument* document = scoreTemplate->GetNextDoc(position);
        if (std::find(before.begin(), before.end(), document) == before.end())
            made = dynamic_cast<COrvella4Doc*>(document);
    }
    ASSERT_NE(made, nullptr);
    // The document carries only a MIDI model, so the rest is checked there and not in a score.
    EXPECT_EQ(made->GetScore(), nullptr) << "MIDI only";
    // Recording the pattern again offers its name, style and length.
    EXPECT_STREQ(made->GetDrumTrackChoice().patternName, "Edited Waltz");
    EXPECT_EQ(made->GetDrumTrackChoice().style, 5);
    EXPECT_EQ(made->GetDrumTrackChoice().measureCount, 3);
    CMidi* model = made->GetMidiModel();
    ASSERT_NE(model, nullptr);
    ASSERT_EQ(model->GetPartCount(), 1);
    CMidiPart* part = model->GetPart(0);
    ASSERT_EQ(part->GetSystemCount(), 3);
    std::vector<int> numerators;
    std::vector<std::size_t> notes;
    // Follows one track from measure to measure, adding a note count of 0 for each and raising it
    // for each note event. Other kinds of events are passed over, so they cannot upset the counts.
    for (const CMidiMeasure* measure = part->GetTrack(1)->GetFirstMeasure(); measure != nullptr;
         measure = measure->GetNext()) {
        numerators.push_back(measure->GetSystem()->GetNumerator());
        notes.push_back(0);
        for (const CMidiTrackEvent* event : measure->GetEvents())
            notes.back() += dynamic_cast<const CMidiNote*>(event) != nullptr ? 1 : 0;
    }
    // Three beats in each measure come from the pattern's SetBeats(3), not from a default metre.
    EXPECT_EQ(numerators, (std::vector<int>{ 3, 3, 3 }));
    EXPECT_EQ(notes, (std::vector<std::size_t>{ 1, 1, 2 })) << "every measure filled from the pattern";
    // The command opened this document beside the fixture's own, so the test closes it itself.
    made->OnCloseDocument();
}

TEST_F(Orvella4ViewDialogCommandsTest, TheDrumTrackDialogsNewPatternResultMakesADrumScore)
{
    m_dialogs.drumResult = IScoreDialogs::kDrumPatternNewCommandResult;
    CDocTemplate* scores = App().GetTemplate(1);
    const auto count = [scores] {
        int documents = 0;
        // GetNextDoc moves the position on and turns it null after the last document, which ends
        // the loop; the document it returns is not needed.
        for (POSITION position = scores->GetFirstDocPosition(); position != nullptr; scores->GetNextDoc(position))
            ++documents;
        return documents;
    };
    const int before = count();
    m_pScore->OnAutomaticDrumTrack();
    // Exactly one document more. No modal driver is set up here, so a dialog waiting for an answer
    // would hold the test up.
    EXPECT_EQ(count(), before + 1) << "the drum type's score, without a dialog";
    EXPECT_EQ(AfxGetApp()->m_dwAppFlags & (kAppFlagMidiDrumTrack | kAppFlagScoreDrumTrack), 0u);
}

TEST_F(Orvella4ViewDialogCommandsTest, AssociatingAnImageOnOkGivesTheScorePageItsImage)
{
    const QString image = m_dir.filePath("page.bmp");
    QImage picture(80, 60, QImage::Format_Mono);
    picture.fill(1);
    ASSERT_TRUE(picture.save(image, "BMP"));
    // Makes a driver step that presses the named button. Only the pointer to the name is captured,
    // which is enough because the names are string literals.
    auto click = [](const char* name) {
        return [name](QWidget* modal) { modal->findChild<QPushButton*>(QLatin1String(name))->click(); };
    };
    // The steps follow the order in which the windows come up: pushButton1 brings up the file
    // dialog, the second step answers it with the image's path, and the third is back in the first
    // dialog, where pushButton2 is pressed before OK.
    ModalDriver driver({ click("pushButton1"), AnswerSaveDialog(image), [](QWidget* modal) {
                            modal->findChild<QPushButton*>(QStringLiteral("pushButton2"))->click();
                            modal->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
                        } });
    m_pScore->OnAssociateImages();
    EXPECT_TRUE(driver.Finished());
    EXPECT_FALSE(driver.Stalled());

    CString path;
    // Starts at -1, so the 0 checked below must have been written by GetPageImage.
    int pageInFile = -1;
    ASSERT_TRUE(m_pDocument->GetScore()->GetPart(0)->GetPageImage(0, path, pageInFile));
    EXPECT_EQ(path.ToQString(), image);
    EXPECT_EQ(pageInFile, 0);
    // Associating an image counts as a change to the document, so it is marked as modified.
    EXPECT_TRUE(m_pDocument->IsModified());
}

} // namespace
} // namespace test
} // namespace ov
