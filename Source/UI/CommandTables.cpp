/*
 * Feeds one ICommandActions object to a fixed list of static registration functions, through which
 * the listed classes add their command handlers. The array alone sets the order, and the order
 * decides which class's entry wins within a target kind. A new class with commands therefore needs
 * its function listed here, below those of its bases.
 */
#include "UI/CommandTables.h"

#include "ImageEditor/Document/ImageDoc.h"
#include "ImageEditor/Document/ImageView.h"
#include "MIDI/Views/Controllers/MidiControllersView.h"
#include "MIDI/Views/EventList/MidiEventList.h"
#include "MIDI/Views/MidiFormView.h"
#include "MIDI/Views/Karaoke/MidiKaraokeView.h"
#include "MIDI/Views/Overview/MidiOverView.h"
#include "MIDI/Views/MidiScrView.h"
#include "MIDI/Views/PianoRoll/MidiPianoRoll.h"
#include "MIDI/Views/MidiViewBase.h"
#include "Mac/MacMFC/Document/Document.h"
#include "Mac/MacMFC/Frames/FrameWnd.h"
#include "Mac/MacMFC/Frames/MDIFrameWnd.h"
#include "Mac/MacMFC/Input/CommandActions.h"
#include "Mac/MacMFC/Threads/WinApp.h"
#include "Orvella4.h"
#include "Document/Orvella4Doc.h"
#include "UI/EmfFrm.h"
#include "UI/Frames/MainFrame.h"
#include "UI/ScoreView/Orvella4View.h"
#include "UI/ScrollZoomView.h"

namespace ov {

namespace {

// In registration order: the application, the frames, the documents, the
// views. A class's table comes after those of its bases, so that within one
// target kind the derived class's entry stands first.
const CommandTableFunction kCommandTables[] = {
    &CWinApp::RegisterCommands,
    &COrvella4App::RegisterAppCommands,
    &CFrameWnd::RegisterCommands,
    &CMDIFrameWnd::RegisterMDIFrameCommands,
    &CMainFrame::RegisterCommands,
    &CEMFFrame::RegisterCommands,
    &CDocument::RegisterCommands,
    &CImageDoc::RegisterCommands,
    &COrvella4Doc::RegisterDocCommands,
    &CScrollZoomView::RegisterCommands,
    &CImageView::RegisterCommands,
    &COrvella4View::RegisterCommands,
    &CMidiScrView::RegisterCommands,
    &CMidiViewBase::RegisterViewBaseCommands,
    &CMidiPianoRoll::RegisterPianoRollCommands,
    &CMidiControllersView::RegisterControllersViewCommands,
    &CMidiFormView::RegisterCommands,
    &CMidiEventList::RegisterEventListCommands,
    &CMidiKaraokeView::RegisterKaraokeCommands,
    &CMidiOverView::RegisterOverViewCommands,
};

} // namespace

void RunCommandTables(ICommandActions& actions)
{
    // Every function gets the same actions object, so a later one adds to what the earlier ones
    // registered. Nothing here remembers that a run took place: a second call would run all the
    // registrations again on the object it is given.
    for (CommandTableFunction table : kCommandTables)
        table(actions);
}

} // namespace ov
