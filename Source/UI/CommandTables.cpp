#include "UI/CommandTables.h"

#include "Mac/MacMFC/Document/Document.h"
#include "Mac/MacMFC/Frames/FrameWnd.h"
#include "Mac/MacMFC/Frames/MDIFrameWnd.h"
#include "Mac/MacMFC/Input/CommandActions.h"
#include "Mac/MacMFC/Threads/WinApp.h"
#include "UI/MainFrame.h"

namespace ov {

namespace {

// In registration order; a class's table comes after those of its bases.
const CommandTableFunction kCommandTables[] = {
    &CWinApp::RegisterCommands,
    &CDocument::RegisterCommands,
    &CFrameWnd::RegisterCommands,
    &CMDIFrameWnd::RegisterMDIFrameCommands,
    &CMainFrame::RegisterCommands,
};

} // namespace

void RunCommandTables(ICommandActions& actions)
{
    for (CommandTableFunction table : kCommandTables)
        table(actions);
}

} // namespace ov
