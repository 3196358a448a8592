#pragma once

// CScanSelectSourceDlg: the modal "Select Source" dialog in which the user
// picks the scanner to use. It shows the scanner service's device list,
// refreshes it in the background when asked or when it is stale, selects
// the scanner connected now, and on OK stores the chosen scanner in the
// settings (SaveSelectedScanner) without connecting it. GUI thread only.

#include "Mac/MacMFC/Dialogs/Dialog.h"

namespace ov {

class CScanSelectSourceDlg : public CDialog {
    DECLARE_DYNAMIC(CScanSelectSourceDlg)

public:
    static constexpr UINT_PTR kStatusTimer = 8;

    explicit CScanSelectSourceDlg(CWnd* pParentWnd = nullptr);

    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnTimer(UINT_PTR nIDEvent) override;
    void OnDestroy() override;

    // Shows the refreshing state and asks the service for a new list.
    void RefreshDevices();
    // Lists the service's devices, selecting the connected one.
    void FillDeviceList();
};

} // namespace ov
