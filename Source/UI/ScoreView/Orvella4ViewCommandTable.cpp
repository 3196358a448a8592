// COrvella4View: its command table. Every entry is a view entry: it runs in
// the active view of the active frame when that view is a score view, and
// stands before the document's, frames' and application's entries of the
// same id.

#include "UI/ScoreView/Orvella4View.h"

#include "Mac/MacMFC/Input/CommandActions.h"
#include "Mac/MacMFC/Windows/CmdUI.h"
#include "Score/Pagging/Palette/PaletteTools.h"
#include "Score/Pagging/ScoreContextCommandTable.h"
#include "UI/Frames/MainFrame.h"

#include <QtWidgets/QAction>

#include <set>
#include <utility>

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

// The view's registrations; it remembers the ids it registered, so that
// every id gets exactly one view entry.
class CViewTable {
public:
    explicit CViewTable(ICommandActions& actions) : m_actions(actions) {}

    // One id; without an update handler the command is always enabled.
    void Row(UINT nID, Handler handler, UpdateHandler update = nullptr)
    {
        Register(nID, [handler](CObject* target) { (View(target).*handler)(); }, Update(update));
    }
    // A range of ids: the handler learns which id fired; the update
    // handler reads it from the command state.
    void RangeRow(UINT nFirst, UINT nLast, RangeHandler handler, UpdateHandler update = nullptr)
    {
        for (UINT nID = nFirst; nID <= nLast; ++nID)
            Register(nID, [handler, nID](CObject* target) { (View(target).*handler)(nID); }, Update(update));
    }
    // A mode command with its radio (or check) state.
    void ModeRow(UINT nID, Handler handler, DWORD dwMode, bool bRadio = true)
    {
        Register(nID, [handler](CObject* target) { (View(target).*handler)(); },
                 [dwMode, bRadio](CObject* target, CCmdUI* pCmdUI) {
                     if (bRadio)
                         View(target).OnUpdateModeRadio(pCmdUI, dwMode);
                     else
                         View(target).OnUpdateModeCheck(pCmdUI, dwMode);
                 });
    }
    // Ids the controller's command table carries out on its own: the row
    // runs, then every view of the document is updated.
    void TableRows(UINT nFirst, UINT nLast, bool bRadio = false)
    {
        RangeRow(nFirst, nLast, &COrvella4View::OnTableCommand,
                 bRadio ? &COrvella4View::OnUpdateTableRadio : &COrvella4View::OnUpdateTableCommand);
    }
    // The controller's rows no entry above took.
    void RemainingTableRows()
    {
        for (const SScoreContextCommand& command : GetScoreContextCommands()) {
            if (m_ids.count(command.id) == 0)
                TableRows(command.id, command.id);
        }
    }
    void Register(UINT nID, ActionHandler handler, ActionUpdateHandler update)
    {
        m_ids.insert(nID);
        m_actions.RegisterCommand(nID, kActionTargetView, IsScoreView, std::move(handler), std::move(update));
    }

private:
    ICommandActions& m_actions;
    std::set<UINT> m_ids;
};

// The commands of the single-letter keys; 32853 stands twice.
constexpr UINT kKeyCommands[] = {32850, 32776, 32845, 32848, 63547, 32900, 32936, 16456, 63502,
                                 32855, 32837, 32853, 32853, 32849, 32878, 32901, 32879};

void RegisterEditingCommands(CViewTable& table)
{
    // Editing modes and keys.
    table.ModeRow(32834, &COrvella4View::OnInsertMode, kModeInsert);
    table.ModeRow(32845, &COrvella4View::OnInsertMode, kModeInsert);
    table.ModeRow(32836, &COrvella4View::OnDeleteMode, kModeDelete);
    table.ModeRow(33186, &COrvella4View::OnPropertiesMode, kModeProperties);
    table.ModeRow(33207, &COrvella4View::OnHandMode, kModeHandTool);
    table.ModeRow(32957, &COrvella4View::OnNudgeMode, kModeNudge);
    table.ModeRow(32855, &COrvella4View::OnSelectMode, kModeSelect);
    table.ModeRow(375, &COrvella4View::OnZoomTool, kModeZoom);
    table.ModeRow(33159, &COrvella4View::OnHiddenSymbolsMode, kModeHiddenSymbols);
    table.ModeRow(63506, &COrvella4View::OnAutoBeaming, kModeAutoBeaming, false);
    table.ModeRow(63505, &COrvella4View::OnAutoSpacing, kModeAutoSpacing, false);
    table.Row(2, &COrvella4View::OnCancelTool);
    table.Row(32848, &COrvella4View::OnDotKey);
    table.Row(32849, &COrvella4View::OnTieKey);
    table.Row(32850, &COrvella4View::OnBeamKey);
    table.Row(32879, &COrvella4View::OnClusterKeyCommand);
    table.Row(32878, &COrvella4View::OnDeleteKeyCommand);

    // Palette tools and symbol windows; the range reaches one id past the
    // tool table. The last-used-symbols switch (64703) is the recent bar's
    // own button, which answers its clicks itself.
    table.RangeRow(kFirstPaletteTool, kLastPaletteTool + 1, &COrvella4View::OnPaletteTool,
                   &COrvella4View::OnUpdatePaletteTool);
    table.Row(22464, &COrvella4View::OnProgramChange, &COrvella4View::OnUpdateProgramChange);
    table.RangeRow(kCommandFirstPalettePage, kCommandLastPalettePage, &COrvella4View::OnPalettePage);
    table.Row(kCommandSymbolSelection, &COrvella4View::OnSymbolSelection, &COrvella4View::OnUpdateSymbolSelection);

    // Clipboard, selection and undo.
    table.Row(57634, &COrvella4View::OnEditCopy);
    table.Row(57635, &COrvella4View::OnEditCut);
    table.Row(57632, &COrvella4View::OnEditErase);
    table.Row(57642, &COrvella4View::OnEditSelectAll);
    table.Row(57637, &COrvella4View::OnEditPaste);
    table.Row(57639, &COrvella4View::OnEditPasteReplace);
    table.Row(57643, &COrvella4View::OnEditUndo, &COrvella4View::OnUpdateEditUndo);
    table.Row(57644, &COrvella4View::OnEditRedo, &COrvella4View::OnUpdateEditRedo);
    table.Row(34110, &COrvella4View::OnEditUndoList, &COrvella4View::OnUpdateEditUndo);
    table.Row(34111, &COrvella4View::OnEditRedoList, &COrvella4View::OnUpdateEditRedo);

    // Editing operations on the marked content, and page navigation.
    table.Row(32837, &COrvella4View::OnFlipStem);
    for (const UINT nID : {32776u, 32936u, 32901u, 63502u, 63547u, 32900u, 63546u, 63545u, 32892u, 32853u})
        table.TableRows(nID, nID);
    table.Row(32808, &COrvella4View::OnNextPage, &COrvella4View::OnUpdateNextPage);
    table.Row(32807, &COrvella4View::OnPreviousPage, &COrvella4View::OnUpdatePreviousPage);
}

void RegisterStructureCommands(CViewTable& table)
{
    table.Row(32827, &COrvella4View::OnInsertSystemAbove);
    table.Row(32830, &COrvella4View::OnInsertSystemBelow);
    table.Row(32831, &COrvella4View::OnRemovePart, &COrvella4View::OnUpdateRemovePart);
    table.RangeRow(33213, 33214, &COrvella4View::OnInsertOssia);
    table.Row(33215, &COrvella4View::OnRemoveOssia, &COrvella4View::OnUpdateRemoveOssia);
    // Remove system, staves above and below, remove staff, parts above and
    // below, empty pages, bracketing.
    for (const UINT nID : {32833u, 64774u, 64775u, 32921u, 32828u, 32829u, 906u})
        table.TableRows(nID, nID);
    table.TableRows(32951, 32953, true);

    // Voices and graphical controllers.
    table.RangeRow(115, 117, &COrvella4View::OnVoiceColouring, &COrvella4View::OnUpdateVoiceColouring);
    table.Row(33189, &COrvella4View::OnVoiceVisibility);
    table.RangeRow(64754, 64758, &COrvella4View::OnCurrentVoice);
    table.Row(32839, &COrvella4View::OnVoiceColor, &COrvella4View::OnUpdateVoiceColor);
    table.RangeRow(32980, 32983, &COrvella4View::OnControllerDisplay, &COrvella4View::OnUpdateControllerDisplay);
    table.RangeRow(32988, 32989, &COrvella4View::OnControllerKind, &COrvella4View::OnUpdateControllerKind);
    table.RangeRow(32991, 32992, &COrvella4View::OnControllerValues);
    table.RangeRow(33140, 33143, &COrvella4View::OnControllerValues);
    table.RangeRow(33144, 33147, &COrvella4View::OnControllerValues);
}

void RegisterDisplayCommands(CViewTable& table)
{
    table.Row(904, &COrvella4View::OnViewHorizontal, &COrvella4View::OnUpdateViewMode);
    table.Row(905, &COrvella4View::OnViewVertical, &COrvella4View::OnUpdateViewMode);
    table.Row(903, &COrvella4View::OnViewFacing, &COrvella4View::OnUpdateViewMode);
    table.Row(902, &COrvella4View::OnViewLong, &COrvella4View::OnUpdateViewMode);
    table.RangeRow(63580, 63585, &COrvella4View::OnPartNames, &COrvella4View::OnUpdatePartNames);
    table.Row(63591, &COrvella4View::OnMeasureNumbers, &COrvella4View::OnUpdateMeasureNumbers);
    table.Row(63543, &COrvella4View::OnShowLyrics, &COrvella4View::OnUpdateLyrics);
    table.Row(63544, &COrvella4View::OnHideLyrics, &COrvella4View::OnUpdateLyrics);
    table.Row(32918, &COrvella4View::OnShowActiveStaff, &COrvella4View::OnUpdateShowActiveStaff);
    table.Row(64310, &COrvella4View::OnShowMargins, &COrvella4View::OnUpdateShowMargins);
    table.Row(32960, &COrvella4View::OnShowErrorMeasures, &COrvella4View::OnUpdateShowErrorMeasures);
    table.Row(32770, &COrvella4View::OnPlayAsWritten, &COrvella4View::OnUpdatePlayAsWritten);
    table.RangeRow(285, 288, &COrvella4View::OnScanViewWindow, &COrvella4View::OnUpdateScanViewWindow);
    table.RangeRow(64776, 64777, &COrvella4View::OnZoomWindowSource, &COrvella4View::OnUpdateZoomWindowSource);
}

void RegisterDialogCommands(CViewTable& table)
{
    // Score header and percussion map run on the controller alone.
    table.TableRows(32888, 32888);
    table.TableRows(COrvella4View::kCommandPercussionMap, COrvella4View::kCommandPercussionMap);
    table.Row(33212, &COrvella4View::OnTextStyles);
    table.Row(32876, &COrvella4View::OnGoTo);
    table.Row(32851, &COrvella4View::OnTranspose);
    table.Row(32939, &COrvella4View::OnPartLinking);
    table.Row(35025, &COrvella4View::OnSpacing);
    table.Row(COrvella4View::kCommandSystemManager, &COrvella4View::OnSystemManager);
    table.RangeRow(35027, 35027, &COrvella4View::OnStaffProperties);
    table.RangeRow(33225, 33225, &COrvella4View::OnStaffProperties);
    table.Row(COrvella4View::kCommandAutomaticDrumTrack, &COrvella4View::OnAutomaticDrumTrack);
    table.Row(COrvella4View::kCommandFormatScore, &COrvella4View::OnFormatScore);
    table.Row(35024, &COrvella4View::OnDocumentPreferences);
    table.Row(32821, &COrvella4View::OnScoreProperties);
    table.Row(32814, &COrvella4View::OnAssociateImages);
    table.Row(32815, &COrvella4View::OnImageInfo, &COrvella4View::OnUpdateImageInfo);
}

void RegisterOutputCommands(CViewTable& table)
{
    // Printing, print preview, page setup and PDF.
    for (const UINT nID : {57607u, 57608u})
        table.Register(nID, [](CObject* target) { View(target).OnFilePrint(); }, {});
    table.Row(57609, &COrvella4View::OnFilePrintPreview, &COrvella4View::OnUpdateFilePrintPreview);
    table.Row(34109, &COrvella4View::OnFilePrintPreview, &COrvella4View::OnUpdateFilePrintPreview);
    table.Row(33199, &COrvella4View::OnMainView);
    table.Row(32818, &COrvella4View::OnPageSetup);
    table.Row(34106, &COrvella4View::OnFileSavePdf, &COrvella4View::OnUpdateFileSavePdf);

    // Saving and export.
    table.Row(57603, &COrvella4View::OnFileSave);
    table.Row(57604, &COrvella4View::OnFileSaveAs);
    table.Row(64719, &COrvella4View::OnFileSaveMp3);
    table.Row(32925, &COrvella4View::OnFileExportMusicXml);
}

} // namespace

void COrvella4View::RegisterCommands(ICommandActions& actions)
{
    CViewTable table(actions);
    RegisterEditingCommands(table);
    RegisterStructureCommands(table);
    RegisterDisplayCommands(table);
    RegisterDialogCommands(table);
    RegisterOutputCommands(table);
    table.RemainingTableRows();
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
