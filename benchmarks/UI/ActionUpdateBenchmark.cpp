// Refreshing the state of every command action (UpdateAllActions) with a
// document window open and the score menus shown. The refresh runs after
// every handled input event, mouse moves included, so it must stay far below
// a frame's time.
//
// Every program command of the string table gets a view entry (no view is
// active, so its test never runs) and a child-frame entry that the open
// document window answers, as the command tables of the views and frames
// will register them.

#include "Mac/MacMFC/Document/View.h"
#include "Mac/MacMFC/Frames/MDIChildWnd.h"
#include "QtKit/Views/OVQtMdiArea.h"
#include "Resources/StringTableData.h"
#include "UI/ActionRegistry.h"
#include "UI/Frames/MainFrame.h"

#include <QtCore/QCoreApplication>
#include <QtWidgets/QMdiSubWindow>

#include <benchmark/benchmark.h>

namespace {

using namespace ov;

constexpr UINT kMainMenuBar = 128;
constexpr UINT kScoreMenuBar = 129;
constexpr DWORD kMainFrameStyle = 0xCF8000;

void RegisterEveryCommand(CActionRegistry& registry)
{
    for (std::size_t i = 0; i < g_stringTableCommands.count; ++i) {
        const UINT nID = g_stringTableCommands.entries[i].id;
        registry.RegisterCommand(
            nID, kActionTargetView, [](CObject* target) { return target->IsKindOf(RUNTIME_CLASS(CView)) != FALSE; },
            [](CObject*) {});
        registry.RegisterCommand(
            nID, kActionTargetChildFrame,
            [](CObject* target) { return target->IsKindOf(RUNTIME_CLASS(CMDIChildWnd)) != FALSE; }, [](CObject*) {});
    }
}

void BM_UpdateAllActionsWithADocumentWindow(benchmark::State& state)
{
    CActionRegistry* registry = GetActionRegistry();
    // The library calls the function more than once; the entries stay.
    static const bool s_registered = (RegisterEveryCommand(*registry), true);
    benchmark::DoNotOptimize(s_registered);
    auto* pFrame = new CMainFrame;
    pFrame->LoadFrame(kMainMenuBar, kMainFrameStyle, nullptr, nullptr);
    pFrame->show();
    auto* pChild = new CMDIChildWnd;
    pChild->Create(nullptr, "Score", WS_CHILD | WS_VISIBLE, CRect(0, 0, 300, 200), pFrame, nullptr, 0, nullptr);
    auto* pSubWindow = qobject_cast<QMdiSubWindow*>(pChild->GetSafeHwnd());
    pFrame->GetMdiArea()->addSubWindow(pSubWindow);
    pSubWindow->show();
    pFrame->GetMdiArea()->setActiveSubWindow(pSubWindow);
    pFrame->SetMenuBar(kScoreMenuBar);
    QCoreApplication::processEvents();

    for (auto _ : state)
        registry->UpdateAllActions();
    state.counters["actions"] = static_cast<double>(registry->GetActions().size());

    delete pFrame;
    delete pChild;
}
BENCHMARK(BM_UpdateAllActionsWithADocumentWindow)->Unit(benchmark::kMicrosecond);

} // namespace
