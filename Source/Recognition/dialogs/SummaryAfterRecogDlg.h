#pragma once

// CSummaryAfterRecogDlg: "System Report" (dialog 281), shown once on the
// score view of a recognised document: how many systems were found on how
// many pages, and the largest and smallest system with how many systems
// had that size (or the page of the one that did). "Open Orvella file"
// (OK, result 1) keeps the check box "Do no show System Reports anymore";
// "Open Image Editor" ends it with 3 without reading the controls; Esc with
// 2. "Open Super System" stays disabled. The caller copies the recognition
// statistics into the counts before DoModal. GUI thread only.

#include "Mac/MacMFC/Collections/String.h"
#include "Mac/MacMFC/Dialogs/Dialog.h"

#include <climits>

namespace ov {

struct SRecognitionStatistics;

class CSummaryAfterRecogDlg : public CDialog {
    DECLARE_DYNAMIC(CSummaryAfterRecogDlg)

public:
    enum { IDD = 281 };

    static constexpr int kIdSummary = 1190;
    static constexpr int kIdInfo = 1191;
    static constexpr int kIdDoNotShow = 1187;
    static constexpr int kIdSuperSystem = 4;
    // The result of "Open Image Editor".
    static constexpr int kResultImageEditor = 3;

    explicit CSummaryAfterRecogDlg(CWnd* pParentWnd = nullptr);

    // The counts from the run's statistics.
    void SetStatistics(const SRecognitionStatistics& statistics);
    // The report's three lines, each followed by an empty line.
    static CString FormatReport(int systems, int pages, int largestParts, int largestCount, int largestPage,
                                int smallestParts, int smallestCount, int smallestPage);

    int m_nSystems = 0;
    int m_nPages = 0;
    int m_nLargestParts = 0;
    int m_nLargestCount = 0;
    int m_nLargestPage = 0;
    int m_nSmallestParts = INT_MAX;
    int m_nSmallestCount = 0;
    int m_nSmallestPage = 0;
    int m_nDoNotShow = 0;
    CString m_strReport;
    CString m_strInfo;

    // Ends the dialog with 3; the controls are not read.
    void OnOpenImageEditor();

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
};

} // namespace ov
