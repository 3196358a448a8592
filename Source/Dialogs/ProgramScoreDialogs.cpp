// The page view's dialogs as the program runs them: the defaults of the
// seam, with the dialogs built so far in place of theirs.

#include "Score/Pagging/ScoreDialogs.h"

#include "Dialogs/GotoDlg.h"
#include "Dialogs/PalCustomRestDlg.h"

namespace ov {

namespace {

class CProgramScoreDialogs : public IScoreDialogs {
public:
    // The request's kind is not read: the dialog opens on the kind it
    // remembers (or the status bar asked for).
    bool GoTo(CWnd* parent, SGoToRequest& request) override
    {
        CGotoDlg dialog(parent);
        dialog.m_nMin[CGotoDlg::kKindPart] = 1;
        dialog.m_nMax[CGotoDlg::kKindPart] = request.partCount;
        dialog.m_nNumber[CGotoDlg::kKindPart] = request.partNumber;
        dialog.m_nMin[CGotoDlg::kKindPage] = 1;
        dialog.m_nMax[CGotoDlg::kKindPage] = request.pageCount;
        dialog.m_nNumber[CGotoDlg::kKindPage] = request.pageNumber;
        dialog.m_nMin[CGotoDlg::kKindMeasure] = request.firstMeasure;
        dialog.m_nMax[CGotoDlg::kKindMeasure] = request.lastMeasure;
        dialog.m_nNumber[CGotoDlg::kKindMeasure] = request.measureNumber;
        dialog.m_nNewView = request.newViewAllowed ? 1 : 0;
        if (dialog.DoModal() != IDOK)
            return false;
        request.kind = CGotoDlg::GetRememberedKind();
        request.partNumber = dialog.m_nNumber[CGotoDlg::kKindPart];
        request.pageNumber = dialog.m_nNumber[CGotoDlg::kKindPage];
        request.measureNumber = dialog.m_nNumber[CGotoDlg::kKindMeasure];
        request.newView = dialog.m_nNewView != 0;
        return true;
    }

    bool MultiRest(CWnd* parent, int& count) override
    {
        CPalCustomRestDlg dialog(parent);
        dialog.m_nCount = count;
        dialog.m_bWithButtons = true;
        if (dialog.DoModal() != IDOK)
            return false;
        count = dialog.m_nCount;
        return true;
    }
};

} // namespace

IScoreDialogs& GetScoreDialogs()
{
    static CProgramScoreDialogs dialogs;
    return dialogs;
}

} // namespace ov
