#pragma once

// CDynaChunkPropDlg: the one dialog (template 270) for the playback values
// of tempo changes, crescendos and hairpins, dynamic marks, slurs and tempo
// marks: a start and an end value, or a single value in the end row, each
// a slider with a number box, kept to a constraint between the two. The
// caller fills title, captions, range, defaults, built-in ("factory")
// defaults and which rows and options appear; "Back to default" shows the
// defaults, "Reset Defaults" makes the built-in values the defaults (the
// caller stores them after OK), the none box disables the value. After OK
// the caller reads start, end, none, the two options, reset pressed and the
// custom text. GUI thread only.

#include "Mac/MacMFC/Collections/String.h"
#include "Mac/MacMFC/Dialogs/Dialog.h"

class QSlider;
class QSpinBox;

namespace ov {

class CDynaChunkPropDlg : public CDialog {
public:
    enum { IDD = 270 };
    static constexpr int kIdStartSlider = 1156;
    static constexpr int kIdEndSlider = 1157;
    static constexpr int kIdApplyToAll = 1158;
    static constexpr int kIdStartName = 1159;
    static constexpr int kIdEndName = 1160;
    static constexpr int kIdStartBox = 1162;
    static constexpr int kIdEndBox = 1163;
    static constexpr int kIdBackToDefault = 1164;
    static constexpr int kIdResetDefaults = 1165;
    static constexpr int kIdForFutureFiles = 1178;
    static constexpr int kIdCustomText = 1185;
    static constexpr int kIdNone = 1197;
    static constexpr int kIdUncommonLabel = 2075;
    static constexpr int kIdUncommonNote = 2076;

    explicit CDynaChunkPropDlg(CWnd* pParentWnd = nullptr);

    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnBackToDefault();
    void OnResetDefaults();
    // The none box toggled: the end slider is usable while it is clear.
    void OnNone();
    // A slider of the id moved.
    void OnSlider(int nID);
    void OnStartBoxChanged(int nValue);
    void OnEndBoxChanged(int nValue);

    int m_bApplyToAll = 0;
    CString m_strStartName;
    CString m_strEndName;
    int m_bForFutureFiles = 0;
    int m_bNone = 0;
    bool m_bShowApplyToAll = true;
    bool m_bShowForFutureFiles = true;
    bool m_bShowReset = true;
    CString m_strTitle;
    CString m_strApplyToAllCaption;
    CString m_strNoneCaption;
    bool m_bStartNotBelowEnd = false;
    bool m_bStartNotAboveEnd = false;
    int m_nMaximum = 100;
    int m_nMinimum = 0;
    int m_nDefaultStart = 0;
    int m_nDefaultEnd = 0;
    int m_nFactoryStart = 0;
    int m_nFactoryEnd = 0;
    bool m_bResetPressed = false;
    bool m_bHideStartRow = false;
    bool m_bHideEndRow = false;
    bool m_bHideNone = true;
    bool m_bDefaultNone = false;
    bool m_bFactoryNone = false;
    bool m_bShowCustomText = false;
    bool m_bShowPercent = false;
    int m_nStart = 0;
    int m_nEnd = 0;
    int m_nStartBox = 0;
    int m_nEndBox = 0;
    CString m_strCustomText;

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    // The start or end moved (the slider of that row last): the other
    // follows where the constraint asks.
    void KeepConstraint(bool endMoved);
    // Loads the controls without the value signals reaching the handlers.
    void LoadControls();
    bool IsNoneShown() const { return !m_bHideNone; }

    QSlider* m_pStartSlider = nullptr;
    QSlider* m_pEndSlider = nullptr;
    QSpinBox* m_pStartBox = nullptr;
    QSpinBox* m_pEndBox = nullptr;
    // False until the controls hold the values, and while the handlers load
    // them: the value signals of those loads are not the user's.
    bool m_bReady = false;
};

} // namespace ov
