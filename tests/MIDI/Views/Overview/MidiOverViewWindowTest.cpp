// The overview in the started program: the document's Overview opens it in
// a MIDI window, a double click on a row header opens a piano roll on that
// track, and a MIDI file opened to be converted asks for its conversion
// once.

#include "MIDI/Views/Overview/MidiOverView.h"

#include "MIDI/MidiRect.h"
#include "MIDI/Model/Midi.h"
#include "MIDI/Model/MidiPart.h"
#include "MIDI/Views/MidiBaseFrame.h"
#include "MIDI/Views/MidiFrameTestSupport.h"
#include "MIDI/Views/MidiMeasureRect.h"
#include "MIDI/Views/PianoRoll/MidiPianoRoll.h"
#include "Mac/MacMFC/Threads/AppFlags.h"
#include "Score/Pagging/Properties/ScoreDialogs.h"

#include <gtest/gtest.h>

#include <vector>

namespace ov {
namespace {

// The kind of OpenMidiView of the overview.
constexpr int kOverview = 2;

// The MIDI To ENF dialog counts its runs and cancels.
class CCountingDialogs : public IScoreDialogs {
public:
    // Returning false stands for a cancelled dialog, so the request is never filled in and only
    // the count tells that it was asked.
    bool MidiToScore(CWnd*, CMidi&, SMidiToScoreRequest&) override
    {
        ++conversions;
        return false;
    }
    int conversions = 0;
};

class MidiOverViewWindowTest : public test::MidiWindowFixture {
protected:
    // Collects the piano rolls among the document's views; GetNextView also advances the position,
    // so it is called exactly once a round.
    static std::vector<CMidiPianoRoll*> PianoRolls(COrvella4Doc& document)
    {
        std::vector<CMidiPianoRoll*> rolls;
        for (POSITION position = document.GetFirstViewPosition(); position != nullptr;) {
            if (auto* roll = dynamic_cast<CMidiPianoRoll*>(document.GetNextView(position)))
                rolls.push_back(roll);
        }
        return rolls;
    }

    // A member and not a local of the test, as the document keeps being given this object and it
    // has to outlast the test body into TearDown.
    CCountingDialogs dialogs;
};

TEST_F(MidiOverViewWindowTest, OverviewOpensInAMidiWindowAndAHeaderDoubleClickOpensAPianoRoll)
{
    COrvella4Doc* document = OpenMidi(QStringLiteral("overview.mid"));
    ASSERT_NE(document, nullptr);
    document->OnOverview();
    Settle();
    CMidiOverView* overview = nullptr;
    for (POSITION position = document->GetFirstViewPosition(); position != nullptr;) {
        if (auto* found = dynamic_cast<CMidiOverView*>(document->GetNextView(position)))
            overview = found;
    }
    ASSERT_NE(overview, nullptr) << "the one part opens without the dialog";
    EXPECT_NE(dynamic_cast<CMidiBaseFrame*>(overview->GetParentFrame()), nullptr);
    CMidiPart* part = document->GetMidiModel()->GetPart(0);
    ASSERT_EQ(overview->GetPart(), part);
    ASSERT_GE(part->GetTrackCount(), 3);

    // The rectangles are built and laid out explicitly, since the header's point below is worked
    // out from the row's first one.
    overview->RebuildRects();
    overview->RecalcLayout();
    const int row = 2;
    const auto& rects = overview->GetRows()[static_cast<std::size_t>(row)];
    ASSERT_FALSE(rects.empty());
    // The x is the middle of the header and the y the middle of the row, taken from its first
    // rectangle and turned into client pixels.
    const CPoint header(overview->GetRowHeaderWidth() / 2,
                        overview->ModelToClient(0, (rects.front()->top + rects.front()->bottom) / 2).y);
    // Everything is marked beforehand, so that the clearing done by the double click can be seen.
    part->GetTrack(row)->MarkAll(true);
    overview->OnLButtonDblClk(0, header);
    Settle();
    EXPECT_FALSE(part->GetTrack(row)->IsMarked()) << "the track's marks are cleared";
    const std::vector<CMidiPianoRoll*> rolls = PianoRolls(*document);
    ASSERT_EQ(rolls.size(), 1u);
    EXPECT_EQ(rolls[0]->GetTrack(), part->GetTrack(row));
}

TEST_F(MidiOverViewWindowTest, AMidiFileOpenedToBeConvertedAsksForItsConversionOnce)
{
    COrvella4Doc* document = OpenMidi(QStringLiteral("convert.mid"));
    ASSERT_NE(document, nullptr);
    document->SetDialogs(&dialogs);
    // The flag is raised only after the file is open and the counting dialogs are in place, so the
    // first overview opened is the one that takes the request.
    test::StartedApp().m_dwAppFlags |= kAppFlagConvertOpenedMidi;
    CMidiPart* part = document->GetMidiModel()->GetPart(0);
    ASSERT_NE(document->OpenMidiView(kOverview, part, nullptr), nullptr);
    Settle();
    EXPECT_EQ(dialogs.conversions, 1) << "Convert MIDI to ENF follows the overview";
    EXPECT_EQ(test::StartedApp().m_dwAppFlags & kAppFlagConvertOpenedMidi, 0u) << "the request is taken";
    // A second overview of the same part finds the flag already cleared, so the count must stay at
    // 1 even after the window has settled.
    ASSERT_NE(document->OpenMidiView(kOverview, part, nullptr), nullptr);
    Settle();
    EXPECT_EQ(dialogs.conversions, 1) << "once";
}

} // namespace
} // namespace ov
