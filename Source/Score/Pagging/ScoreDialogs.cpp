// IScoreDialogs: the defaults, which run each dialog by its template id.

#include "Score/Pagging/ScoreDialogs.h"

#include "Mac/MacMFC/App/AfxMessageBox.h"
#include "Mac/MacMFC/Dialogs/Dialog.h"
#include "Mac/MacMFC/NotImplemented.h"

namespace ov {

bool IScoreDialogs::GoTo(CWnd* parent, SGoToRequest&)
{
    return RunByTemplate(kGoToTemplate, parent);
}

bool IScoreDialogs::NewScore(CWnd*, SNewScoreRequest& request)
{
    NotImplementedWarn("IScoreDialogs::NewScore: the New score dialog", __FILE__, __LINE__);
    request.params = CNewScoreParams();
    request.staffSetup.assign(static_cast<std::size_t>(request.params.staffCount), SNewStaffSetup());
    return true;
}

int IScoreDialogs::Ask(CWnd*, const CString&, const CString& text, const CString& checkText, UINT style,
                       bool* checked)
{
    // The plain box has no check box: the flag keeps its preset.
    if (checked != nullptr && !checkText.IsEmpty())
        NotImplementedWarn("the check box of a question box", __FILE__, __LINE__);
    return AfxMessageBox(text, style);
}

bool IScoreDialogs::RunByTemplate(UINT templateId, CWnd* parent)
{
    CDialog dialog(templateId, parent);
    return dialog.DoModal() == IDOK;
}

IScoreDialogs& GetScoreDialogs()
{
    static IScoreDialogs dialogs;
    return dialogs;
}

} // namespace ov
