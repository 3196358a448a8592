#pragma once

// CDrumTrackCreateDialog: "Generate Automatic Drumtrack Pattern" (template
// 274) records a drum pattern from the MIDI performance of a document: the
// percussion notes of a region of measures, of one track or of all tracks,
// become the notes of a named pattern of the chosen style, saved in the
// user's pattern folder. The opener presets the name and the length and
// reads them back after OK. GUI thread only.

#include "Mac/MacMFC/Collections/String.h"
#include "Mac/MacMFC/Controls/ComboBox.h"
#include "Mac/MacMFC/Controls/SpinButtonCtrl.h"
#include "Mac/MacMFC/Dialogs/Dialog.h"

namespace ov {

class CDrumData;
class CMidi;
class CMidiPart;
class CMidiTrack;

class CDrumTrackCreateDialog : public CDialog {
public:
    enum { IDD = 274 };
    static constexpr int kIdBeginSpin = 1168;
    static constexpr int kIdBegin = 1167;
    static constexpr int kIdLengthSpin = 1170;
    static constexpr int kIdLength = 1169;
    static constexpr int kIdStyle = 1171;
    static constexpr int kIdName = 1172;
    static constexpr int kIdTrack = 20996;

    CDrumTrackCreateDialog(CMidi* model, CWnd* pParentWnd = nullptr);

    BOOL OnInitDialog() override;
    // "Generate >>>": records and saves the pattern; the dialog stays open
    // with a message for a missing name, a declined overwrite, a region
    // without drum notes or a failed save.
    void OnOK() override;
    // A spin box or the track choice changed.
    void OnChange();
    // Keeps the region inside the chosen track's (or the longest) part.
    void UpdateRanges();

    // 1-based.
    UINT m_nBegin = 1;
    UINT m_nLength = 1;
    int m_nTrack = -1;
    CString m_strName;
    int m_nStyle = 0;

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    CMidiTrack* ChosenTrack() const;
    int ChosenMeasureCount() const;
    // The percussion notes of the region into the pattern; the part whose
    // systems measure the region.
    void Record(CDrumData& pattern, CMidiPart& part, CMidiTrack* track) const;

    CMidi* m_pMidi;
    bool m_bInitialised = false;
    bool m_bUpdating = false;
    CComboBox m_styleList;
    CComboBox m_trackList;
    CSpinButtonCtrl m_beginSpin;
    CSpinButtonCtrl m_lengthSpin;
};

} // namespace ov
