#pragma once

// IAcquireService: the scanner steps of the application's Acquire and
// Select Scanner commands: the scanner choice, the scan dialog that
// delivers the scanned pages, and the post-scan question. The program's
// service runs the scan dialogs over the SANE scanner service; tests
// install their own. GUI thread only.

#include "ImageEditor/Records/Image.h"

#include <vector>

namespace ov {

class CWnd;

class IAcquireService {
public:
    virtual ~IAcquireService() = default;

    // The scanner choice (the Select Source dialog).
    virtual void SelectScanner() = 0;
    // The modal scan dialog over the parent; on OK the scanned pages, in
    // scan order, go to the list and the answer is true.
    virtual bool Scan(CWnd* pParent, std::vector<CImage>& pages) = 0;
    // The modal post-scan question: IDOK to save and recognise,
    // kAcquireOpenPages to open the pages as a page-image document, any
    // other answer drops them.
    virtual int AskAfterScan(CWnd* pParent) = 0;
};

// The post-scan answer "Open Pages in Image Editor".
constexpr int kAcquireOpenPages = 1024;

// The installed service (the program's own unless another was installed).
IAcquireService& GetAcquireService();
// Installs the service (not owned; null puts the program's back) and
// returns the one installed before.
IAcquireService* SetAcquireService(IAcquireService* service);

} // namespace ov
