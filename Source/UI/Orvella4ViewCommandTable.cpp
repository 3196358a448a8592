// COrvella4View: its command table. Every entry is a view entry: it runs in
// the active view of the active frame when that view is a score view, and
// stands before the document's, frames' and application's entries of the
// same id.

#include "UI/Orvella4View.h"

#include "Mac/MacMFC/Input/CommandActions.h"
#include "Mac/MacMFC/Windows/CmdUI.h"
#include "Score/Pagging/PaletteTools.h"
#include "Score/Pagging/ScoreContextCommandTable.h"
#include "UI/MainFrame.h"

#include <QtWidgets/QAction>

namespace ov {

namespace {

using Handler = void (COrvella4View::*)();
using RangeHandler = void (COrvella4View::*)(UINT);
using UpdateHandler = void (COrvella4View::*)(CCmdUI*);

bool IsScoreView(CObject* target)
{
    return dynamic_cast<COrvella4View*>(target) != nullptr;
}

COrvella4View& View(CObject* target)
{
    return *static_cast<COrvella4View*>(target);
}

ActionUpdateHandler Update(UpdateHandler update)
{
    if (update == nullptr)
        return {};
    return [update](CObject* target, CCmdUI* pCmdUI) { (View(target).*update)(pCmdUI); };
}

// One id; without an update handler the command is always enabled.
void Row(ICommandActions& actions, UINT nID, Handler handler, UpdateHandler update = nullptr)
{
    actions.RegisterCommand(
        nID, kActionTargetView, IsScoreView, [handler](CObject* target) { (View(target).*handler)(); },
        Update(update));
}

// A range of ids: the handler learns which id fired; the update handler
// reads it from the command state.
void RangeRow(ICommandActions& actions, UINT nFirst, UINT nLast, RangeHandler handler,
              UpdateHandler update = nullptr)
{
    for (UINT nID = nFirst; nID <= nLast; ++nID) {
        actions.RegisterCommand(
            nID, kActionTargetView, IsScoreView, [handler, nID](CObject* target) { (View(target).*handler)(nID); },
            Update(update));
    }
}

// A mode command with its radio (or check) state.
void ModeRow(ICommandActions& actions, UINT nID, Handler handler, DWORD dwMode, bool bRadio = true)
{
    actions.RegisterCommand(
        nID, kActionTargetView, IsScoreView, [handler](CObject* target) { (View(target).*handler)(); },
        [dwMode, bRadio](CObject* target, CCmdUI* pCmdUI) {
            if (bRadio)
                View(target).OnUpdateModeRadio(pCmdUI, dwMode);
            else
                View(target).OnUpdateModeCheck(pCmdUI, dwMode);
        });
}

// The commands of the single-letter keys; 32853 stands twice.
constexpr UINT kKeyCommands[] = {32850, 32776, 32845, 32848, 63547, 32900, 32936, 16456, 63502,
                                 32855, 32837, 32853, 32853, 32849, 32878, 32901, 32879};

} // namespace

void COrvella4View::RegisterCommands(ICommandActions& actions)
{
    // Editing modes and keys.
    ModeRow(actions, 32834, &COrvella4View::OnInsertMode, kModeInsert);
    ModeRow(actions, 32845, &COrvella4View::OnInsertMode, kModeInsert);
    ModeRow(actions, 32836, &COrvella4View::OnDeleteMode, kModeDelete);
    ModeRow(actions, 33186, &COrvella4View::OnPropertiesMode, kModeProperties);
    ModeRow(actions, 33207, &COrvella4View::OnHandMode, kModeHandTool);
    ModeRow(actions, 32957, &COrvella4View::OnNudgeMode, kModeNudge);
    ModeRow(actions, 32855, &COrvella4View::OnSelectMode, kModeSelect);
    ModeRow(actions, 375, &COrvella4View::OnZoomTool, kModeZoom);
    ModeRow(actions, 33159, &COrvella4View::OnHiddenSymbolsMode, kModeHiddenSymbols);
    ModeRow(actions, 63506, &COrvella4View::OnAutoBeaming, kModeAutoBeaming, false);
    ModeRow(actions, 63505, &COrvella4View::OnAutoSpacing, kModeAutoSpacing, false);
    Row(actions, 2, &COrvella4View::OnCancelTool);
    Row(actions, 32848, &COrvella4View::OnDotKey);
    Row(actions, 32849, &COrvella4View::OnTieKey);
    Row(actions, 32850, &COrvella4View::OnBeamKey);
    Row(actions, 32879, &COrvella4View::OnClusterKeyCommand);
    Row(actions, 32878, &COrvella4View::OnDeleteKeyCommand);

    // Palette tools and symbol windows; the range reaches one id past the
    // tool table. The last-used-symbols switch (64703) is the recent bar's
    // own button, which answers its clicks itself.
    RangeRow(actions, kFirstPaletteTool, kLastPaletteTool + 1, &COrvella4View::OnPaletteTool,
             &COrvella4View::OnUpdatePaletteTool);
    Row(actions, 22464, &COrvella4View::OnProgramChange, &COrvella4View::OnUpdateProgramChange);
    RangeRow(actions, kCommandFirstPalettePage, kCommandLastPalettePage, &COrvella4View::OnPalettePage);
    Row(actions, kCommandSymbolSelection, &COrvella4View::OnSymbolSelection,
        &COrvella4View::OnUpdateSymbolSelection);

    // Clipboard, selection and undo.
    Row(actions, 57634, &COrvella4View::OnEditCopy);
    Row(actions, 57635, &COrvella4View::OnEditCut);
    Row(actions, 57632, &COrvella4View::OnEditErase);
    Row(actions, 57642, &COrvella4View::OnEditSelectAll);
    Row(actions, 57637, &COrvella4View::OnEditPaste);
    Row(actions, 57639, &COrvella4View::OnEditPasteReplace);
    Row(actions, 57643, &COrvella4View::OnEditUndo, &COrvella4View::OnUpdateEditUndo);
    Row(actions, 57644, &COrvella4View::OnEditRedo, &COrvella4View::OnUpdateEditRedo);
    Row(actions, 34110, &COrvella4View::OnEditUndoList, &COrvella4View::OnUpdateEditUndo);
    Row(actions, 34111, &COrvella4View::OnEditRedoList, &COrvella4View::OnUpdateEditRedo);

    // Editing operations of the controller.
    Row(actions, 32837, &COrvella4View::OnFlipStem);
    for (const SScoreContextCommand& command : GetScoreContextCommands()) {
        const auto run = command.run;
        actions.RegisterCommand(command.id, kActionTargetView, IsScoreView,
                                [run](CObject* target) { View(target).RunContextCommand(run); });
    }

    // Page navigation.
    Row(actions, 32808, &COrvella4View::OnNextPage, &COrvella4View::OnUpdateNextPage);
    Row(actions, 32807, &COrvella4View::OnPreviousPage, &COrvella4View::OnUpdatePreviousPage);

    // Printing, print preview, page setup and PDF.
    for (const UINT nID : {57607u, 57608u})
        actions.RegisterCommand(nID, kActionTargetView, IsScoreView, [](CObject* target) { View(target).OnFilePrint(); });
    Row(actions, 57609, &COrvella4View::OnFilePrintPreview, &COrvella4View::OnUpdateFilePrintPreview);
    Row(actions, 34109, &COrvella4View::OnFilePrintPreview, &COrvella4View::OnUpdateFilePrintPreview);
    Row(actions, 33199, &COrvella4View::OnMainView);
    Row(actions, 32818, &COrvella4View::OnPageSetup);
    Row(actions, 34106, &COrvella4View::OnFileSavePdf, &COrvella4View::OnUpdateFileSavePdf);

    // Saving and export.
    Row(actions, 57603, &COrvella4View::OnFileSave);
    Row(actions, 57604, &COrvella4View::OnFileSaveAs);
    Row(actions, 64719, &COrvella4View::OnFileSaveMp3);
    Row(actions, 32925, &COrvella4View::OnFileExportMusicXml);

    ConnectKeyCommandTabs(actions);
}

void COrvella4View::ConnectKeyCommandTabs(ICommandActions& actions)
{
    for (const UINT nID : kKeyCommands) {
        QAction* action = actions.FindAction(nID);
        if (action == nullptr)
            continue;
        QObject::connect(action, &QAction::triggered, action, [] { ShowScoreEditingTab(); });
    }
}

} // namespace ov
