// The karaoke window in the started program: the document's Karaoke command
// opens the karaoke view of its model in a karaoke window, which asks for
// the top third of the document area.

#include "MIDI/Views/Karaoke/MidiKaraokeFrame.h"

#include "MIDI/Views/Karaoke/MidiKaraokeView.h"
#include "MIDI/Views/MidiFrameTestSupport.h"
#include "Mac/MacMFC/App/AfxState.h"
#include "Mac/MacMFC/Frames/MDIFrameWnd.h"
#include "Mac/MacMFC/Input/CommandActions.h"
#include "UI/ActionRegistry.h"
#include "UI/OVQtAction.h"
#include "UI/RecordingCmdUI.h"

#include <gtest/gtest.h>

#include <QtWidgets/QMdiArea>

namespace ov {
namespace {

constexpr UINT kKaraokeCommand = 33134;

using MidiKaraokeFrameTest = test::MidiWindowFixture;

// Drives the command as the program would: find the action, pick its document entry, update, run,
// then look for the view and its frame. Each stage is asserted because the next one dereferences
// its result.
TEST_F(MidiKaraokeFrameTest, TheKaraokeCommandOpensTheViewInAWindowOfTheTopThird)
{
    COrvella4Doc* document = OpenMidi(QStringLiteral("karaoke.mid"));
    ASSERT_NE(document, nullptr);
    CActionRegistry* registry = GetActionRegistry();
    ASSERT_NE(registry, nullptr);
    OVQtAction* karaoke = registry->FindAction(kKaraokeCommand);
    ASSERT_NE(karaoke, nullptr);
    const CActionEntry* entry = nullptr;
    // One action can carry entries for several kinds of target. Only an entry of the document kind
    // whose test accepts this document may be called with it; if several match, the last one wins.
    for (const CActionEntry& candidate : karaoke->GetEntries()) {
        if (candidate.m_nKind == kActionTargetDocument && candidate.m_test(document))
            entry = &candidate;
    }
    ASSERT_NE(entry, nullptr);
    test::CRecordingCmdUI state;
    state.m_nID = kKaraokeCommand;
    entry->m_updateHandler(document, &state);
    EXPECT_TRUE(state.m_bEnabled) << "a document with a MIDI model";
    entry->m_handler(document);
    Settle();
    CMidiKaraokeView* view = nullptr;
    // GetNextView moves the position on and sets it to null after the last view, which ends the
    // loop.
    for (POSITION position = document->GetFirstViewPosition(); position != nullptr;) {
        if (auto* found = dynamic_cast<CMidiKaraokeView*>(document->GetNextView(position)))
            view = found;
    }
    ASSERT_NE(view, nullptr);
    auto* frame = dynamic_cast<CMidiKaraokeFrame*>(view->GetParentFrame());
    ASSERT_NE(frame, nullptr);
    auto* main = dynamic_cast<CMDIFrameWnd*>(AfxGetMainWnd());
    ASSERT_NE(main, nullptr);
    const QMdiArea* area = main->GetMDIArea();
    ASSERT_NE(area, nullptr);
    CREATESTRUCT placement{};
    // A start away from the origin shows that PreCreateWindow overwrites x and y too; with zeros
    // here the comparison with a rectangle at 0, 0 would prove nothing about them.
    placement.x = 40;
    placement.y = 40;
    ASSERT_TRUE(frame->PreCreateWindow(placement));
    EXPECT_EQ(CRect(placement.x, placement.y, placement.x + placement.cx, placement.y + placement.cy),
              CRect(0, 0, area->width(), area->height() / 3));
}

} // namespace
} // namespace ov
