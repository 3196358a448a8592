/*
 * Keeps one replaceable pointer through which callers reach the scanner dialogs. It starts at the
 * built-in service, which builds each dialog on the stack for one modal run and hands the scanned
 * pages over only after OK.
 */
#include "AcquireService.h"

#include "ImageEditor/Scanning/ScanDlg.h"
#include "Mac/MacMFC/WinTypes.h"

namespace ov {

namespace {

// The scan dialogs over the SANE scanner service.
class CScanDialogService final : public IAcquireService {
public:
    void SelectScanner() override { SelectScannerCommand(); }
    bool Scan(CWnd* pParent, std::vector<CImage>& pages) override
    {
        CScanDlg dialog(pParent);
        if (dialog.DoModal() != IDOK)
            return false;
        pages = std::move(dialog.m_pages);
        return true;
    }
    int AskAfterScan(CWnd* pParent) override
    {
        static_assert(kAcquireOpenPages == CPostScanDlg::kIdOpenPages);
        CPostScanDlg dialog(pParent);
        return static_cast<int>(dialog.DoModal());
    }
};

CScanDialogService g_scanDialogs;
IAcquireService* g_pService = &g_scanDialogs;

} // namespace

IAcquireService& GetAcquireService()
{
    return *g_pService;
}

IAcquireService* SetAcquireService(IAcquireService* service)
{
    IAcquireService* previous = g_pService;
    // Null selects the built-in service, so the pointer is never null and GetAcquireService can
    // dereference it untested.
    g_pService = service != nullptr ? service : &g_scanDialogs;
    return previous;
}

} // namespace ov
