// The MIDI windows' base frame in the started program: activation turns a
// console that follows the active document to the window's document (never
// for a second window of the same document), and a document from a MIDI
// file shows the conversion hint until it is ticked away.

#include "MIDI/Views/MidiBaseFrame.h"

#include "Document/Orvella4DocSeams.h"
#include "MIDI/Model/Midi.h"
#include "MIDI/Model/MidiPart.h"
#include "MIDI/Views/MidiFrameTestSupport.h"
#include "Mac/MacMFC/Dialogs/ModalDriver.h"
#include "Mac/MacMFC/Document/View.h"

#include <gtest/gtest.h>

#include <QtWidgets/QCheckBox>
#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QPushButton>

#include <string>
#include <vector>

namespace ov {
namespace {

// The kind of OpenMidiView of the event list, which a base frame holds.
constexpr int kEventList = 1;
// The state passed to OnActivate, equal to WA_ACTIVE.
constexpr UINT kActive = 1;

// A console that follows the active document and keeps the calls made.
class CRecordingConsole : public IDocMidiConsole {
public:
    bool Exists() const override { return true; }
    bool FollowsActiveDocument() const override { return follows; }
    bool IsShown() const override { return shown; }
    CMidi* GetShownModel() const override { return model; }
    void Close() override { calls.push_back("close"); }
    // Clears shown, as a real close would, so the Show that follows a retarget has something to
    // restore. Close, in contrast, only records its call.
    void CloseWithoutFollowUp() override
    {
        calls.push_back("close quietly");
        shown = false;
    }
    // Remembering the model matters as much as recording the call: the frame compares it with its
    // own document's model to decide whether there is anything to do.
    void PointAt(CMidi& shownModel) override
    {
        calls.push_back("point");
        model = &shownModel;
    }
    void Create(CMidi& shownModel) override
    {
        calls.push_back("create");
        model = &shownModel;
    }
    void Show() override
    {
        calls.push_back("show");
        shown = true;
    }

    // Tests set these directly to choose the console's answers. The model is borrowed from a
    // document, not owned.
    bool follows = true;
    bool shown = true;
    CMidi* model = nullptr;
    std::vector<std::string> calls;
};

class MidiBaseFrameTest : public test::MidiWindowFixture {
protected:
    // The console is a local of the test body and is already gone here, so the global pointer is
    // cleared before the base fixture takes the windows down.
    void TearDown() override
    {
        SetDocMidiConsole(nullptr);
        MidiWindowFixture::TearDown();
    }

    // Gives null for a missing view and for a parent of another class, so callers need a single
    // check.
    static CMidiBaseFrame* FrameOf(CView* view)
    {
        return view != nullptr ? dynamic_cast<CMidiBaseFrame*>(view->GetParentFrame()) : nullptr;
    }
    // Opens an event list on track 1 of the first part. A second call for the same document gives
    // a further window, which the retargeting test depends on.
    static CMidiBaseFrame* OpenList(COrvella4Doc& document)
    {
        CMidiPart* part = document.GetMidiModel()->GetPart(0);
        CMidiBaseFrame* frame = FrameOf(document.OpenMidiView(kEventList, part, part->GetTrack(1)));
        Settle();
        return frame;
    }
};

// Calls OnActivate directly with the window losing activation as second argument, so each case has
// a known pair of frames and does not depend on the window system's focus.
TEST_F(MidiBaseFrameTest, AnotherDocumentsWindowRetargetsTheConsoleAndASecondWindowNever)
{
    COrvella4Doc* first = OpenMidi(QStringLiteral("first.mid"));
    COrvella4Doc* second = OpenMidi(QStringLiteral("second.mid"));
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    CMidiBaseFrame* firstFrame = OpenList(*first);
    CMidiBaseFrame* againFrame = OpenList(*first);
    CMidiBaseFrame* secondFrame = OpenList(*second);
    ASSERT_NE(firstFrame, nullptr);
    ASSERT_NE(againFrame, nullptr);
    ASSERT_NE(secondFrame, nullptr);

    CRecordingConsole console;
    // The console is registered after the windows are open, so that opening them leaves no calls
    // in its list. It starts on the first document's model.
    console.model = first->GetMidiModel();
    SetDocMidiConsole(&console);
    againFrame->OnActivate(kActive, firstFrame, FALSE);
    EXPECT_TRUE(console.calls.empty()) << "a second window of one document never touches the console";

    secondFrame->OnActivate(kActive, firstFrame, FALSE);
    EXPECT_EQ(console.calls, (std::vector<std::string>{"close quietly", "point", "show"}));
    EXPECT_EQ(console.model, second->GetMidiModel());

    console.calls.clear();
    // Activated twice on purpose. The first call points the console at this model; the second
    // finds it there and adds nothing, so the list holds one round of three calls.
    firstFrame->OnActivate(kActive, secondFrame, FALSE);
    firstFrame->OnActivate(kActive, secondFrame, FALSE);
    EXPECT_EQ(console.calls, (std::vector<std::string>{"close quietly", "point", "show"}))
        << "a console already showing the model stays";

    console.calls.clear();
    console.follows = false;
    secondFrame->OnActivate(kActive, firstFrame, FALSE);
    EXPECT_TRUE(console.calls.empty()) << "a console that does not follow stays";
}

// Opens a window three times: the hint is answered with the box unticked, then with it left
// ticked, and then must stay away. The setting is true while the hint is still wanted, the
// opposite of the tick.
TEST_F(MidiBaseFrameTest, TheConversionHintShowsForAMidiDocumentUntilTickedAway)
{
    COrvella4Doc* document = OpenMidi(QStringLiteral("hint.mid"));
    ASSERT_NE(document, nullptr);
    ASSERT_FALSE(document->OwnsScore());
    test::StartedApp().SetBool(CMidiBaseFrame::kSettingConversionHint, true);

    QString caption;
    bool ticked = false;
    // Makes the answer to one dialog. The inner lambda copies untick, because that parameter is
    // gone by the time the dialog runs it; caption and ticked are locals of the test and can be
    // held by reference.
    const auto answer = [&](bool untick) {
        return [&, untick](QWidget* modal) {
            caption = modal->windowTitle();
            auto* check = modal->findChild<QCheckBox*>(QStringLiteral("checkBox1"));
            ASSERT_NE(check, nullptr);
            // Read before the box is changed, so it records the state in which the dialog opened.
            ticked = check->isChecked();
            if (untick)
                check->setChecked(false);
            modal->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"))->button(QDialogButtonBox::Ok)->click();
        };
    };
    {
        // The driver must exist before the window is opened, since the modal dialog appears during
        // OpenList and would otherwise wait for an answer. Finished tells that its single answer
        // was used up.
        test::ModalDriver driver({answer(true)});
        OpenList(*document);
        EXPECT_TRUE(driver.Finished());
    }
    EXPECT_EQ(caption, QStringLiteral("Convert MIDI to ENF information"));
    EXPECT_TRUE(ticked) << "the box starts ticked";
    EXPECT_TRUE(test::StartedApp().GetBool(CMidiBaseFrame::kSettingConversionHint)) << "unticked, it comes again";
    {
        test::ModalDriver driver({answer(false)});
        OpenList(*document);
        EXPECT_TRUE(driver.Finished());
    }
    EXPECT_FALSE(test::StartedApp().GetBool(CMidiBaseFrame::kSettingConversionHint));
    {
        // The answer is supplied again so that an unexpected dialog would be closed and not block;
        // that it stays unused is the proof that no hint came.
        test::ModalDriver driver({answer(false)});
        OpenList(*document);
        EXPECT_FALSE(driver.Finished()) << "ticked away, the hint never shows again";
    }
}

} // namespace
} // namespace ov
