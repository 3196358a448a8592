#include "UI/TaskWindow.h"

#include "Mac/MacMFC/Dialogs/Dialog.h"

#include <QtWidgets/QDialog>

namespace ov {

namespace {

// Set once the Task Window's initialisation succeeded, cleared when it
// closes or goes.
CDialog* g_pTaskWindowOnScreen = nullptr;

} // namespace

CDialog* GetTaskWindowOnScreen()
{
    return g_pTaskWindowOnScreen;
}

void SetTaskWindowOnScreen(CDialog* window)
{
    g_pTaskWindowOnScreen = window;
}

void CloseTaskWindow()
{
    CDialog* pTaskWindow = g_pTaskWindowOnScreen;
    if (pTaskWindow == nullptr)
        return;
    g_pTaskWindowOnScreen = nullptr;
    if (QDialog* pWidget = pTaskWindow->GetDialogWidget())
        pWidget->close();
}

} // namespace ov
